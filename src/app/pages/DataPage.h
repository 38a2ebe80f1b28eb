#pragma once

#include <QWidget>

class TClickLabel;
class TDetailPanel;
class TTemplateListModel;
class TTemplateListView;

// The page of a filtered list: the template list, the detail panel of its focused row, and the link that
// offers to search all templates when a category holds no match.
class TDataPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDataPage)

public:
    TDataPage(TTemplateListModel* model, QWidget* parent);

    TTemplateListView* vstList() const { return m_vstList; }
    TDetailPanel* pDetail() const { return m_pDetail; }
    TClickLabel* stSearchAll() const { return m_stSearchAll; }

private:
    TTemplateListView* m_vstList = nullptr;
    TDetailPanel* m_pDetail = nullptr;
    TClickLabel* m_stSearchAll = nullptr;
};
