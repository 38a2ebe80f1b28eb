/*
 * Paints each cell of the template list itself. The style draws the background and selection with
 * the model's text and icon removed; the delegate then adds a grid line and the cell's contents,
 * taken from the TTemplateItem behind the row. The star column shows a filled star for favourites
 * and a grey one on the view's hot row, and the text columns draw one or two elided lines.
 * sizeHint reserves room for two lines per row.
 */
#include "browser/list/TemplateListDelegate.h"

#include "browser/SmallImages.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/list/TemplateTexts.h"

#include <QApplication>
#include <QPainter>

namespace {

// One line of text from the top left of rect: ampersands literal, elided at the end, no wrap.
// Returns the height the line took.
int drawLine(QPainter* painter, const QRect& rect, const QString& text, const QFont& font, Qt::LayoutDirection dir)
{
    // The returned height is the font's line height, not the drawn text's; callers add 2 pixels to
    // it to place a second line.
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    // Right-to-left cells align the line to the right edge, while the elision still cuts at the
    // end of the text.
    const Qt::Alignment align = (dir == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    painter->drawText(rect, int(align | Qt::TextSingleLine), shown);
    return metrics.height();
}

} // namespace

// The view is both the Qt parent and the source of the hot row; both star icons are fetched once
// here.
TTemplateListDelegate::TTemplateListDelegate(TTemplateListView* view)
    : QStyledItemDelegate(view), m_view(view), m_favourite(SmallImageIcon(TSmallImage::Favourite)),
      m_hotStar(SmallImageIcon(TSmallImage::FavouriteGrey))
{}

void TTemplateListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Text and icon are cleared so that the style draws only background and selection; all content
    // is painted below.
    opt.text.clear();
    opt.icon = QIcon();
    opt.state &= ~QStyle::State_HasFocus; // no focus rectangle
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    // save/restore brackets the pen and font changes, and every return path below restores first.
    painter->save();
    // Horizontal grid line under every row.
    painter->setPen(QColor(0xE3, 0xE3, 0xE3));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());

    const auto* model = qobject_cast<const TTemplateListModel*>(index.model());
    // qobject_cast yields null for any other model type, such as a proxy, so those cells get only
    // the background and the grid line.
    const TTemplateItem* item = model ? model->item(index) : nullptr;
    if (!item) {
        painter->restore();
        return;
    }

    if (index.column() == TTemplateListModel::ColStar) {
        const QIcon* star = nullptr;
        // A non-favourite shows the grey star only while its row is the view's hotRow.
        if (item->Favourite)
            star = &m_favourite;
        else if (m_view && m_view->hotRow() == index.row())
            star = &m_hotStar;
        if (star) {
            // The 16×16 icon is centred: a cell 24 wide and 40 high places it 4 pixels in from the
            // left and 12 down.
            const QSize size(16, 16);
            const QRect target(option.rect.left() + (option.rect.width() - size.width()) / 2,
                               option.rect.top() + (option.rect.height() - size.height()) / 2, size.width(),
                               size.height());
            star->paint(painter, target);
        }
        painter->restore();
        return;
    }

    // The text keeps 4 pixels from each side of the cell.
    const QRect rect = option.rect.adjusted(TextMargin, CellMargin, -TextMargin, -CellMargin);
    const Qt::LayoutDirection dir = option.direction;
    const bool selected = option.state & QStyle::State_Selected;
    // Selected rows use HighlightedText so that the text stays readable on the highlight.
    painter->setPen(option.palette.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    const QFont regular = option.font;
    QFont bold = regular;
    bold.setBold(true);

    switch (index.column()) {
    case TTemplateListModel::ColTemplate: {
        const int used = drawLine(painter, rect, TemplateTexts::Heading(*item), bold, dir);
        // The detail line starts 2 pixels below the heading's line height, in the regular font.
        drawLine(painter, rect.adjusted(0, used + 2, 0, 0), TemplateTexts::DetailLine(*item), regular, dir);
        break;
    }
    case TTemplateListModel::ColStyle:
        drawLine(painter, rect, item->Style, regular, dir);
        break;
    case TTemplateListModel::ColTheme:
        drawLine(painter, rect, item->Theme, regular, dir);
        break;
    case TTemplateListModel::ColTags: {
        const int used = drawLine(painter, rect, item->Name, regular, dir);
        // Tag cells get a second line only when the item has a SubName.
        if (!item->SubName.isEmpty())
            drawLine(painter, rect.adjusted(0, used + 2, 0, 0), item->SubName, regular, dir);
        break;
    }
    // ColStar has already returned above; any other column draws nothing beyond the background and
    // the grid line.
    default:
        break;
    }
    painter->restore();
}

QSize TTemplateListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(index);
    // Two text lines: twice the font's pixel height plus the cell margins above, below and between.
    const int fontHeight = QFontInfo(option.font).pixelSize();
    // With a 13-pixel font the row is 2×13 + 4×4 = 42 pixels high; before the cell has a width,
    // the hint falls back to 80.
    return {option.rect.width() > 0 ? option.rect.width() : 80, 2 * fontHeight + 4 * CellMargin};
}
