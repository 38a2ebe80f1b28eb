#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

class TTemplateListView;

// Paints the list's cells from their template record: the star, the bold heading over the detail line, the
// style and theme, and the two tag lines. The model's cell texts stay empty.
class TTemplateListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTemplateListDelegate)

public:
    explicit TTemplateListDelegate(TTemplateListView* view);

    static constexpr int CellMargin = 4;
    static constexpr int TextMargin = 4;
    static constexpr int StarMargin = 1;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TTemplateListView* m_view;
    const QIcon m_favourite;
    const QIcon m_hotStar;
};
