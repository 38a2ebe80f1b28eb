/*
 * A sidebar tree of catalogue categories built from TCatNode trees, with each row keeping its node
 * key under KeyRole. Only one branch stays open: singleExpand collapses the previous item's
 * ancestors that do not also lead to the new item and expands the new item's path. After a user's
 * change it runs deferred; selectNode runs it directly. The delegate bolds top-level rows and
 * underlines the row under the mouse (m_hot), while drawRow draws its own focus ring instead of
 * the style's focus frame. Left-button releases and Return or Enter are passed on as signals.
 */
#include "browser/list/CategoryTree.h"

#include "browser/Colours.h"

#include "catalogue/Catalogue.h"
#include "support/widgets/FocusRing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

namespace {

// One role above UserRole holds each row's catalogue key.
constexpr int KeyRole = Qt::UserRole + 1;

class TCategoryDelegate final : public QStyledItemDelegate
{
public:
    explicit TCategoryDelegate(TCategoryTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base options come first, so the changes below override the style's.
        QStyledItemDelegate::initStyleOption(option, index);
        const QTreeWidgetItem* item = m_tree->itemFromIndex(index);
        if (!item)
            return;
        // Rows without a parent are the top-level kinds and are drawn bold.
        if (!item->parent())
            option->font.setBold(true);
        // The row under the mouse is underlined and gets one fixed text colour whether or not it
        // is selected.
        if (item == m_tree->hotItem()) {
            option->font.setUnderline(true);
            const QColor hot(254, 255, 255);
            option->palette.setColor(QPalette::Text, hot);
            option->palette.setColor(QPalette::HighlightedText, hot);
        }
        // The focus state is removed so the style draws no focus frame; drawRow draws a ring
        // instead.
        option->state &= ~QStyle::State_HasFocus;
    }

private:
    TCategoryTree* m_tree;
};

// Recurses through every level, giving each row the key of its node.
void addChildren(QTreeWidgetItem* parent, const TCatNode& node)
{
    for (const auto& child : node.Children) {
        auto* item = new QTreeWidgetItem(parent, QStringList{child->Caption});
        item->setData(0, KeyRole, child->Item.Key);
        addChildren(item, *child);
    }
}

} // namespace

TCategoryTree::TCategoryTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvCats"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(16);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
    setItemDelegate(new TCategoryDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Colours::Navy);
    pal.setColor(QPalette::Window, Colours::Navy);
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Highlight, Colours::Highlight);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(pal);

    // Expanding and collapsing moves the rows under the mouse, so it waits until the click that moved the
    // selection has been handled.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
        // Persistent indexes become invalid if the items are removed, for example by fill, before
        // the deferred call runs.
        const QPersistentModelIndex now(indexFromItem(current));
        const QPersistentModelIndex before(indexFromItem(previous));
        QTimer::singleShot(0, this, [this, now, before] {
            // Only the latest change acts: if the current item has moved on by then, this call
            // does nothing.
            if (now.isValid() && itemFromIndex(now) == currentItem())
                singleExpand(itemFromIndex(now), before.isValid() ? itemFromIndex(before) : nullptr);
        });
    });
}

void TCategoryTree::fill(const std::vector<std::unique_ptr<TCatNode>>& kinds)
{
    // Updates are held back during the rebuild, and with signals blocked clearing emits no
    // currentItemChanged, so no deferred expansion is queued.
    setUpdatesEnabled(false);
    const QSignalBlocker blocker(this);
    // m_hot is reset before clear deletes the items it could point to.
    m_hot = nullptr;
    clear();
    for (const auto& kind : kinds) {
        auto* item = new QTreeWidgetItem(this, QStringList{kind->Caption});
        item->setData(0, KeyRole, kind->Item.Key);
        addChildren(item, *kind);
    }
    setUpdatesEnabled(true);
}

QString TCategoryTree::nodeKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, KeyRole).toString() : QString();
}

int TCategoryTree::nodeLevel(const QTreeWidgetItem* item)
{
    // Counts the steps up to the top: a top-level row gives 0, its child 1, and a null item -1.
    int level = -1;
    for (; item; item = item->parent())
        ++level;
    return level;
}

void TCategoryTree::selectNode(QTreeWidgetItem* item)
{
    QTreeWidgetItem* previous = currentItem();
    {
        // Signals are blocked so the deferred expansion does not also run; it is done directly
        // below.
        const QSignalBlocker blocker(this);
        setCurrentItem(item);
    }
    singleExpand(item, previous);
}

void TCategoryTree::singleExpand(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    // Collapse the previous branch up to where it meets the new one, then open the new node's path.
    auto isAncestorOrSelf = [](const QTreeWidgetItem* ancestor, const QTreeWidgetItem* item) {
        for (; item; item = item->parent()) {
            if (item == ancestor)
                return true;
        }
        return false;
    };
    // With previous A/B/C and current A/D, C and B collapse, A stays open as D's ancestor, then D
    // and A are expanded.
    for (QTreeWidgetItem* node = previous; node; node = node->parent()) {
        if (!isAncestorOrSelf(node, current))
            node->setExpanded(false);
    }
    for (QTreeWidgetItem* node = current; node; node = node->parent())
        node->setExpanded(true);
}

// Left empty so that nothing is drawn in the indentation.
void TCategoryTree::drawBranches(QPainter*, const QRect&, const QModelIndex&) const
{
    // No expand buttons and no lines.
}

void TCategoryTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    // The ring is drawn only on the current row while the tree has focus.
    if (!hasFocus() || index != currentIndex())
        return;
    // The style's own focus frame is drawn in the highlight colour, which is lost on the navy sidebar.
    FocusRing::Draw(*painter, QRect(0, option.rect.top(), viewport()->width(), option.rect.height()),
                    FocusRing::BackgroundBehind(*viewport()), 1);
}

void TCategoryTree::focusInEvent(QFocusEvent* event)
{
    // The viewport is repainted so the ring appears or disappears at once.
    QTreeWidget::focusInEvent(event);
    viewport()->update();
}

void TCategoryTree::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    viewport()->update();
}

void TCategoryTree::setHot(QTreeWidgetItem* item)
{
    // Repaints only when the row under the mouse changes, not on every movement.
    if (item == m_hot)
        return;
    m_hot = item;
    viewport()->update();
}

void TCategoryTree::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    // itemAt gives null over the empty area below the rows, which clears the hot row.
    setHot(itemAt(event->position().toPoint()));
    viewport()->setCursor(m_hot ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TCategoryTree::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    // Emitted after the base class has handled the click, so the new current item is already set.
    if (event->button() == Qt::LeftButton)
        emit treeClicked();
}

void TCategoryTree::leaveEvent(QEvent* event)
{
    QTreeWidget::leaveEvent(event);
    setHot(nullptr);
}

void TCategoryTree::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are taken here and never reach the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit enterPressed();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
