/*
 * A flat, single-selection QTreeView of template rows. setListModel must run first: the width
 * rule, the hot-row updates, the empty message and drag offers all do nothing while m_model is
 * null. The mouse handlers share a small state: a press records m_pressRow and m_pressPos, a move
 * past the drag distance starts one drag, and a release or double click clears it. m_inDoubleClick
 * keeps the release that ends a double click from also counting as a star click. Column widths are
 * recomputed on every resize and whenever the vertical scroll bar shows or hides.
 */
#include "browser/list/TemplateListView.h"
#include "support/widgets/HeaderColumns.h"

#include "browser/Colours.h"
#include "browser/list/TemplateListDelegate.h"
#include "browser/list/TemplateListModel.h"
#include "support/widgets/DrawText.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>

#include <utility>

TTemplateListView::TTemplateListView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("vstList"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setFrameShape(QFrame::NoFrame);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The delegate is parented to the view, so Qt deletes it with the view.
    setItemDelegate(new TTemplateListDelegate(this));

    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    // The Active colours apply only while the list has focus, because drawRow clears State_Active
    // when it does not; otherwise the Inactive pair below is used.
    pal.setColor(QPalette::Active, QPalette::Highlight, QColor(0xBC, 0xD7, 0xF3));
    pal.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xD7, 0xE2, 0xEE));
    pal.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    setPalette(pal);

    QHeaderView* head = header();
    head->setSectionsMovable(true);
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(true);
    head->setStretchLastSection(false);
    head->setMinimumSectionSize(16);
    head->setFixedHeight(24);
    // The width rule depends on the vertical scroll bar, which comes and goes with the rows, not with a resize.
    verticalScrollBar()->installEventFilter(this);
}

bool TTemplateListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        applyColumnWidths();
    // The filter only watches the scroll bar and passes every event on.
    return QTreeView::eventFilter(watched, event);
}

void TTemplateListView::setListModel(TTemplateListModel* model)
{
    m_model = model;
    setModel(model);
    // The old column captions were bound to the previous model; on the first call the pointer is
    // null and the delete does nothing.
    delete m_headerColumns;
    m_headerColumns = new THeaderColumns(model, this);
    QHeaderView* head = header();
    // Only the star column is fixed. The other widths are starting values that applyColumnWidths
    // at the end overwrites.
    head->resizeSection(TTemplateListModel::ColStar, 24);
    head->setSectionResizeMode(TTemplateListModel::ColStar, QHeaderView::Fixed);
    head->resizeSection(TTemplateListModel::ColTemplate, 199);
    head->resizeSection(TTemplateListModel::ColStyle, 80);
    head->resizeSection(TTemplateListModel::ColTheme, 80);
    head->resizeSection(TTemplateListModel::ColTags, 80);
    head->setSortIndicator(model->sortColumn(), model->sortOrder());
    const int fontHeight = QFontInfo(font()).pixelSize();
    // Two text lines plus four cell margins: with a 13-pixel font this is 26 + 4 × CellMargin.
    m_rowHeight = 2 * fontHeight + 4 * TTemplateListDelegate::CellMargin;
    applyColumnWidths();
}

void TTemplateListView::setEmptyTextSource(std::function<QString()> source)
{
    m_emptyText = std::move(source);
}

bool TTemplateListView::inStarArea(const QPoint& viewportPos) const
{
    // Only the width of the star section is tested. indexAt then rejects points below the last
    // row.
    if (viewportPos.x() >= header()->sectionSize(TTemplateListModel::ColStar))
        return false;
    return indexAt(viewportPos).isValid();
}

void TTemplateListView::applyColumnWidths()
{
    if (!m_model)
        return;
    QHeaderView* head = header();
    const int listWidth = width();
    // Example: a 1000-pixel list with frameWidth 0 gives w = 170 and rest = 1000 - 510 - 24 = 466,
    // or 451 with a 15-pixel scroll bar. At 60 pixels rest becomes 6 and is raised to the 16-pixel
    // minimum, so the columns overflow and scroll.
    const int w = int(listWidth * 0.17);
    int rest = listWidth - 3 * w - head->sectionSize(TTemplateListModel::ColStar) - 2 * frameWidth();
    if (verticalScrollBar()->isVisible())
        rest -= verticalScrollBar()->width();
    head->resizeSection(TTemplateListModel::ColStyle, w);
    head->resizeSection(TTemplateListModel::ColTheme, w);
    head->resizeSection(TTemplateListModel::ColTags, w);
    head->resizeSection(TTemplateListModel::ColTemplate, qMax(rest, head->minimumSectionSize()));
}

void TTemplateListView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    // The message appears only over a model with zero rows, and only once a text source is set. It
    // is painted after the base class so it sits on top.
    if (!m_model || m_model->rowCount() > 0 || !m_emptyText)
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    DrawTextCentered(painter, m_emptyText(), viewport()->rect(), true);
}

void TTemplateListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Qt picks the selection colour by whether the window is active; the list shows whether it has the focus.
    QStyleOptionViewItem opt = option;
    // Clearing State_Active makes the style pick the Inactive highlight colours set in the
    // constructor.
    if (!hasFocus())
        opt.state &= ~QStyle::State_Active;
    QTreeView::drawRow(painter, opt, index);
    if (!hasFocus() || index.row() != currentIndex().row())
        return;
    // The frame spans the header's full length from the scrolled-off left edge, so it covers every
    // column. Clipping to the viewport and shrinking by one pixel keeps the 1-pixel right and
    // bottom edges visible.
    const QRect row(-horizontalOffset(), option.rect.top(), header()->length(), option.rect.height());
    painter->save();
    painter->setPen(QPen(Colours::Navy, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(row.intersected(viewport()->rect()).adjusted(0, 0, -1, -1));
    painter->restore();
}

void TTemplateListView::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Both the selection colour and the frame depend on hasFocus, so every row must repaint when
    // focus changes.
    viewport()->update();
}

void TTemplateListView::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    viewport()->update();
}

void TTemplateListView::setHotRow(int row)
{
    // Only the old and new rows' star cells are repainted. A value of -1 or a row past the end is
    // skipped.
    if (row == m_hotRow)
        return;
    const int old = m_hotRow;
    m_hotRow = row;
    if (!m_model)
        return;
    for (int r : {old, row}) {
        if (r >= 0 && r < m_model->rowCount())
            viewport()->update(visualRect(m_model->index(r, TTemplateListModel::ColStar)));
    }
}

void TTemplateListView::updateCursor(const QPoint& viewportPos)
{
    if (inStarArea(viewportPos))
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
}

void TTemplateListView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pressRow >= 0 && !(event->buttons() & Qt::LeftButton))
        m_pressRow = -1; // the release went elsewhere
    // Example: with a drag distance of 10, a move of (6, 5) has a Manhattan length of 11 and
    // starts the drag.
    if (m_pressRow >= 0 && (pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // One try per press: a row that offers nothing goes on selecting as before.
        if (startRowDrag(std::exchange(m_pressRow, -1))) {
            // exec has returned by now, so the cursor may be far from this event's position. The
            // hot row is therefore taken from the current global cursor.
            setHotRow(indexAt(viewport()->mapFromGlobal(QCursor::pos())).row());
            return;
        }
    }
    // Reached when no drag started, so the normal selecting by mouse goes on.
    QTreeView::mouseMoveEvent(event);
    setHotRow(indexAt(pos).row());
    updateCursor(pos);
}

void TTemplateListView::mousePressEvent(QMouseEvent* event)
{
    // A double click whose release never came (a message box took it) must not swallow the next click.
    m_inDoubleClick = false;
    const QPoint pos = event->position().toPoint();
    // The star strip is a button: a press there toggles the star and never drags.
    const bool mayDrag = event->button() == Qt::LeftButton && m_dragSource && !inStarArea(pos);
    // A press below the last row gives -1, so nothing will drag.
    m_pressRow = mayDrag ? indexAt(pos).row() : -1;
    m_pressPos = pos;
    QTreeView::mousePressEvent(event);
}

void TTemplateListView::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    QTreeView::mouseReleaseEvent(event);
    // The release that ends a double click is no second click: the star flips once, as for the first click.
    const bool endsDoubleClick = std::exchange(m_inDoubleClick, false);
    const QPoint pos = event->position().toPoint();
    // Whether the star is hit is decided by the release position alone.
    if (event->button() == Qt::LeftButton && !endsDoubleClick && inStarArea(pos))
        emit starClicked(indexAt(pos).row());
}

void TTemplateListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pressRow = -1;
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        // The flag is set before the signal, so a modal dialog opened by openRequested that
        // swallows the release leaves it set until the next press clears it.
        m_inDoubleClick = true;
        emit openRequested();
    }
}

void TTemplateListView::leaveEvent(QEvent* event)
{
    QTreeView::leaveEvent(event);
    // Moving from the viewport onto the header leaves the viewport but not the view, so
    // viewportEvent also clears the hot row.
    setHotRow(-1);
}

bool TTemplateListView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Leave)
        setHotRow(-1);
    return QTreeView::viewportEvent(event);
}

void TTemplateListView::keyPressEvent(QKeyEvent* event)
{
    // Accepted keys never reach QTreeView's own handling. Every other key, arrows included, keeps
    // its normal navigation.
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        emit categoryUpRequested();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit openRequested();
        event->accept();
        return;
    case Qt::Key_Space:
        emit previewRequested();
        event->accept();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void TTemplateListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    applyColumnWidths();
    // The signal is emitted after the widths are applied, so listeners see the new layout.
    emit resized();
}

QObject* TTemplateListView::headerColumns() const
{
    return m_headerColumns;
}

void TTemplateListView::setDragSource(std::function<TDragFile(int row)> source)
{
    m_dragSource = std::move(source);
}

namespace {

constexpr int DragPictureSize = 96;

// The picture under the cursor: the thumbnail at most DragPictureSize large, else a plain page with the
// file's extension.
QPixmap dragPicture(const QPixmap& thumbnail, const QString& suffix, const QFont& font)
{
    if (!thumbnail.isNull()) {
        // A thumbnail that fits within 96 × 96 is used as it is.
        if (thumbnail.width() <= DragPictureSize && thumbnail.height() <= DragPictureSize)
            return thumbnail;
        // Example: 300 × 200 scales to 96 × 64.
        return thumbnail.scaled(DragPictureSize, DragPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A 64 × 84 blank page.
    QPixmap page(DragPictureSize * 2 / 3, DragPictureSize * 7 / 8);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setPen(Qt::gray);
    painter.drawRect(page.rect().adjusted(0, 0, -1, -1));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(page.rect(), Qt::AlignCenter, suffix.toUpper());
    return page;
}

} // namespace

std::optional<TDragOffer> TTemplateListView::dragOffer(int row) const
{
    // Nothing is offered without a source, a model, or a row in range.
    if (!m_dragSource || !m_model || row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    const TDragFile file = m_dragSource(row);
    const QFileInfo info(file.path);
    // An empty path, a missing file or a directory offers nothing.
    if (file.path.isEmpty() || !info.isFile())
        return std::nullopt;
    TDragOffer offer;
    offer.mimeData = std::make_unique<QMimeData>();
    offer.mimeData->setUrls({QUrl::fromLocalFile(info.absoluteFilePath())});
    // Copy only: a file manager that moved the file, or a source that deleted it after a move, would take
    // it out of the catalogue.
    offer.actions = Qt::CopyAction;
    offer.pixmap = dragPicture(file.thumbnail, info.suffix(), font());
    // Centred: the 64 × 84 page gets a hot spot of (32, 42).
    offer.hotSpot = QPoint(offer.pixmap.width() / 2, offer.pixmap.height() / 2);
    return offer;
}

bool TTemplateListView::startRowDrag(int row)
{
    std::optional<TDragOffer> offer = dragOffer(row);
    if (!offer)
        return false;
    // Qt deletes the drag once it ended.
    auto* drag = new QDrag(this);
    // release hands ownership of the MIME data to the QDrag.
    drag->setMimeData(offer->mimeData.release());
    drag->setPixmap(offer->pixmap);
    drag->setHotSpot(offer->hotSpot);
    // exec blocks until the drop ends. Copy is both the only allowed action and the default.
    drag->exec(offer->actions, Qt::CopyAction);
    // The drag took the release: the press's selecting by mouse ends here.
    setState(NoState);
    // Ends any auto-scroll that the press's drag-selection began.
    stopAutoScroll();
    return true;
}
