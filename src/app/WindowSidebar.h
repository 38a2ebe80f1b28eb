#pragma once

#include <QWidget>

class QCheckBox;
class QToolButton;
class TCategoryTree;
class TQvButtonedEdit;
class TQvComboBox;

// The column at the window's left: the category tree above, the filter boxes below. The category
// conditions (kind, tag, favourites) are hidden controls here too, so the filter reads one state.
class TWindowSidebar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TWindowSidebar)

public:
    explicit TWindowSidebar(QWidget* parent);

    TCategoryTree* tvCats() const { return m_tvCats; }
    TQvButtonedEdit* edSearch() const { return m_edSearch; }
    TQvComboBox* cbStyle() const { return m_cbStyle; }
    TQvComboBox* cbTheme() const { return m_cbTheme; }
    TQvComboBox* cbKind() const { return m_cbKind; }
    TQvComboBox* cbTag() const { return m_cbTag; }
    QCheckBox* cbFavs() const { return m_cbFavs; }
    QToolButton* btnClearFilter() const { return m_btnClearFilter; }

private:
    TCategoryTree* m_tvCats = nullptr;
    TQvButtonedEdit* m_edSearch = nullptr;
    TQvComboBox* m_cbStyle = nullptr;
    TQvComboBox* m_cbTheme = nullptr;
    TQvComboBox* m_cbKind = nullptr;
    TQvComboBox* m_cbTag = nullptr;
    QCheckBox* m_cbFavs = nullptr;
    QToolButton* m_btnClearFilter = nullptr;
};
