/*
 * Shows one template page at a time in its own window: TPreviewPageView paints the sheet, and
 * TPreviewWindow keeps the source, the current page (m_page), the fit mode, the zoom and a failed
 * flag, and asks a TPageRenderer for pages. A choice becomes a source in showSource, which hands
 * it to the renderer and calls requestPage; requestPage sizes the sheet and asks for the page, and
 * the answer comes back through pageRendered, which puts the image on the sheet. Once that image
 * is painted, pageDrawn is emitted and the next page is fetched ahead. Every change ends in
 * updateControls, which derives the toolbar state from the same fields, and closeEvent clears them
 * for the next opening.
 */
#include "browser/preview/PreviewWindow.h"

#include "browser/InterfaceFont.h"
#include "browser/SmallImages.h"
#include "browser/preview/PageRenderer.h"
#include "localisation/UIConstants.h"
#include "support/widgets/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>
#include <utility>

using namespace PreviewPages;

// The sheet on the stage: the page image inside a grey margin, or a light placeholder of the page's size
// until its first image arrives. It reports the first painting of each new image.
class TPreviewPageView final : public QWidget
{
public:
    // The view starts at 0 x 0, so the scroll area has nothing to show or scroll until a page size
    // is set.
    explicit TPreviewPageView(QWidget* parent) : QWidget(parent) { setFixedSize(0, 0); }

    QSize pageSize() const { return m_page; }
    // The widget's fixed size is the page plus a margin on each side, so a 595 x 842 sheet makes a
    // 619 x 866 widget; an empty size collapses it to 0 x 0 and paintEvent then draws nothing. An
    // unchanged size returns early and causes no relayout.
    void setPageSize(QSize page)
    {
        if (page == m_page)
            return;
        m_page = page;
        setFixedSize(page.isEmpty() ? QSize(0, 0) : page + QSize(2 * PageMargin, 2 * PageMargin));
        update();
    }
    const QImage& image() const { return m_image; }
    // Only a real image arms the report, so clearing the image never calls drawn.
    void setImage(const QImage& image)
    {
        m_image = image;
        m_reportDrawn = !image.isNull();
        update();
    }
    // Leaves the view as it was built: no image, no pending report, 0 x 0.
    void clear()
    {
        m_image = QImage();
        m_reportDrawn = false;
        setPageSize({});
    }

    // Called from paintEvent once for each non-null image set, after it has been painted.
    std::function<void()> drawn;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_page.isEmpty())
            return;
        QPainter painter(this);
        const QRect page(QPoint(PageMargin, PageMargin), m_page);
        // A soft shadow lifts the sheet off the stage.
        painter.fillRect(page.translated(0, 2), QColor(0, 0, 0, 50));
        if (m_image.isNull()) {
            painter.fillRect(page, QColor(0xEE, 0xF0, 0xF3));
            return;
        }
        // The previous image stands in, stretched, while the page is drawn at a new size.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, m_image.deviceIndependentSize() != QSizeF(m_page));
        painter.drawImage(QRectF(page), m_image);
        // The flag is cleared before the call, so later repaints of the same image, from scrolling
        // or uncovering, do not report again.
        if (std::exchange(m_reportDrawn, false) && drawn)
            drawn();
    }

private:
    QSize m_page;
    QImage m_image;
    bool m_reportDrawn = false;
};

namespace {

// Each resize restarts the single-shot timer, so only the size that has held for this long is
// drawn sharp.
constexpr int ResizeSettleMs = 60;
const QColor Stage(0x5B, 0x61, 0x6B);

} // namespace

TPreviewWindow::TPreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_title(QStringLiteral("Preview")),
      m_damagedText(QStringLiteral("The file is damaged or is not a document of its kind."))
{
    setObjectName(QStringLiteral("frmPreview"));
    // Closing only hides the window; closeEvent resets its state so the same object can be shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(InterfaceFont());
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(360, 300);
    resize(760, 900);

    m_renderer = new TPageRenderer(this);
    connect(m_renderer, &TPageRenderer::pageRendered, this, &TPreviewWindow::pageRendered);
    m_resizeTimer = new QTimer(this);
    m_resizeTimer->setSingleShot(true);
    m_resizeTimer->setInterval(ResizeSettleMs);
    // requestPage stops this timer itself, so a page asked for in the meantime cancels the pending
    // resize drawing.
    connect(m_resizeTimer, &QTimer::timeout, this, &TPreviewWindow::requestPage);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbPreview"));
    m_toolBar->setIconSize(QSize(18, 18));
    m_toolBar->setFocusPolicy(Qt::NoFocus);
    m_toolBar->setStyleSheet(QStringLiteral(
        "QToolBar#tbPreview { background: #f5f6f8; border: none; border-bottom: 1px solid #d8dce2;"
        " padding: 3px 6px; spacing: 2px; }"
        "QToolBar#tbPreview QToolButton { border: 1px solid transparent; border-radius: 4px; padding: 3px; }"
        "QToolBar#tbPreview QToolButton:hover { background: #e7ebf1; border-color: #d3d9e1; }"
        "QToolBar#tbPreview QToolButton:checked { background: #dce6f4; border-color: #b9c9e1; }"
        "QToolBar#tbPreview QLabel { color: #39424e; padding: 0 6px; }"));
    layout->addWidget(m_toolBar);

    m_acPrevious = addCommand("acPreviewPrevious", QStringLiteral("Previous page"), TSmallImage::PagePrevious,
                              {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageUp});
    m_lbPage = new QLabel(m_toolBar);
    m_lbPage->setObjectName(QStringLiteral("lbPreviewPage"));
    m_lbPage->setTextFormat(Qt::PlainText);
    m_lbPage->setAlignment(Qt::AlignCenter);
    // Wide enough for a four-digit counter, so the toolbar does not shift while paging.
    m_lbPage->setMinimumWidth(m_lbPage->fontMetrics().horizontalAdvance(QStringLiteral("9999 / 9999")));
    m_toolBar->addAction(m_acPrevious);
    m_toolBar->addWidget(m_lbPage);
    m_acNext = addCommand("acPreviewNext", QStringLiteral("Next page"), TSmallImage::PageNext,
                          {Qt::Key_Right, Qt::Key_Down, Qt::Key_PageDown});
    m_toolBar->addAction(m_acNext);
    m_toolBar->addSeparator();

    m_acFitWindow = addCommand("acPreviewFitWindow", QStringLiteral("Fit to window"), TSmallImage::FitWindow,
                               {QKeySequence(Qt::CTRL | Qt::Key_0)});
    m_acFitWidth = addCommand("acPreviewFitWidth", QStringLiteral("Fit to width"), TSmallImage::FitWidth, {});
    // Checkable so updateControls can mark which fit is active; the zoom commands switch the mode
    // to Zoom and both marks go off.
    for (QAction* action : {m_acFitWindow, m_acFitWidth}) {
        action->setCheckable(true);
        m_toolBar->addAction(action);
    }
    m_toolBar->addSeparator();
    m_acZoomOut = addCommand("acPreviewZoomOut", QStringLiteral("Zoom out"), TSmallImage::ZoomOut,
                             {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    m_lbZoom = new QLabel(m_toolBar);
    m_lbZoom->setObjectName(QStringLiteral("lbPreviewZoom"));
    m_lbZoom->setTextFormat(Qt::PlainText);
    m_lbZoom->setAlignment(Qt::AlignCenter);
    m_lbZoom->setMinimumWidth(m_lbZoom->fontMetrics().horizontalAdvance(QStringLiteral("400 %")) + 12);
    // Ctrl+= is Ctrl+plus without Shift on keyboards that put plus above the equals sign.
    m_acZoomIn = addCommand("acPreviewZoomIn", QStringLiteral("Zoom in"), TSmallImage::ZoomIn,
                            {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    m_toolBar->addAction(m_acZoomOut);
    m_toolBar->addWidget(m_lbZoom);
    m_toolBar->addAction(m_acZoomIn);

    auto* spring = new QWidget(m_toolBar);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spring);
    m_acFillIn = addCommand("acPreviewFillIn", QStringLiteral("Fill in ..."), TSmallImage::None,
                            {QKeySequence(Qt::CTRL | Qt::Key_E)});
    m_acFillIn->setEnabled(false);
    m_toolBar->addAction(m_acFillIn);
    m_acPrint = addCommand("acPreviewPrint", QStringLiteral("Print ..."), TSmallImage::Print,
                           {QKeySequence(Qt::CTRL | Qt::Key_P)});
    m_acPrint->setEnabled(false);
    m_toolBar->addAction(m_acPrint);
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_acPrint)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // These three are not on the toolbar; addCommand adds them to the window, so their shortcuts
    // still work.
    m_acFirst = addCommand("acPreviewFirst", QStringLiteral("First page"), TSmallImage::None, {Qt::Key_Home});
    m_acLast = addCommand("acPreviewLast", QStringLiteral("Last page"), TSmallImage::None, {Qt::Key_End});
    m_acClose =
        addCommand("acPreviewClose", QStringLiteral("Close"), TSmallImage::None, {Qt::Key_Escape, Qt::Key_Space});

    connect(m_acPrevious, &QAction::triggered, this, &TPreviewWindow::previousPage);
    connect(m_acNext, &QAction::triggered, this, &TPreviewWindow::nextPage);
    connect(m_acFirst, &QAction::triggered, this, [this] { goToPage(0); });
    // With no pages, pageCount() - 1 is -1, and goToPage returns before using it.
    connect(m_acLast, &QAction::triggered, this, [this] { goToPage(pageCount() - 1); });
    connect(m_acFitWindow, &QAction::triggered, this, &TPreviewWindow::fitToWindow);
    connect(m_acFitWidth, &QAction::triggered, this, &TPreviewWindow::fitToWidth);
    connect(m_acZoomIn, &QAction::triggered, this, &TPreviewWindow::zoomIn);
    connect(m_acZoomOut, &QAction::triggered, this, &TPreviewWindow::zoomOut);
    connect(m_acPrint, &QAction::triggered, this, &TPreviewWindow::printRequested);
    connect(m_acFillIn, &QAction::triggered, this, &TPreviewWindow::fillInRequested);
    connect(m_acClose, &QAction::triggered, this, &QWidget::close);

    m_lbThumbNote = new QLabel(QStringLiteral("This is the thumbnail; open the file to see the real page."), this);
    m_lbThumbNote->setObjectName(QStringLiteral("lbPreviewThumbNote"));
    m_lbThumbNote->setTextFormat(Qt::PlainText);
    m_lbThumbNote->setWordWrap(true);
    m_lbThumbNote->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff4cc; color: #5c4b00; padding: 5px 10px; border-bottom: 1px solid #e6d59a; }"));
    m_lbThumbNote->hide();
    layout->addWidget(m_lbThumbNote);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("sbxPreview"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The view keeps its own fixed size: a sheet larger than the viewport scrolls and a smaller
    // one is centred.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    QPalette stage = m_scroll->viewport()->palette();
    stage.setColor(QPalette::Window, Stage);
    m_scroll->viewport()->setPalette(stage);
    m_scroll->viewport()->setBackgroundRole(QPalette::Window);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_view = new TPreviewPageView(m_scroll);
    // The page is captured when the painting happens, not when the queued call runs, so the check
    // below can tell whether the user has moved on since.
    m_view->drawn = [this] {
        // Told after the painting, so that whoever listens may close or step the window.
        QMetaObject::invokeMethod(
            this,
            [this, page = m_page] {
                emit pageDrawn(page);
                // The next page is the likely next wish; it is drawn ahead once this one is on screen.
                if (page == m_page && page + 1 < pageCount())
                    m_renderer->prefetchPage(page + 1, currentLayout());
            },
            Qt::QueuedConnection);
    };
    m_scroll->setWidget(m_view);
    // The scroll area reports resizes, its viewport the wheel, and the view the mouse presses and
    // moves that start a drag.
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    // A horizontal row, so setSidePanel can put a panel to the right of the scroll area.
    m_stage = new QHBoxLayout;
    m_stage->setContentsMargins(0, 0, 0, 0);
    m_stage->setSpacing(0);
    m_stage->addWidget(m_scroll, 1);
    layout->addLayout(m_stage, 1);

    updateTitle();
    updateControls();
}

TPreviewWindow::~TPreviewWindow() = default;

// WindowShortcut with the action added to the window makes its keys work anywhere in the window,
// whether or not the action is on the toolbar.
QAction* TPreviewWindow::addCommand(const char* name, const QString& caption, TSmallImage image,
                                    const QList<QKeySequence>& keys)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (image != TSmallImage::None)
        action->setIcon(SmallImageIcon(image));
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
    return action;
}

void TPreviewWindow::setTitle(const QString& title)
{
    m_title = title;
    updateTitle();
}

void TPreviewWindow::updateTitle()
{
    const QString name = QFileInfo(m_source.templatePath).fileName();
    // With a template path the title reads, for example, "Preview – form.pdf"; without one it is
    // the title alone.
    setWindowTitle(name.isEmpty() ? m_title : m_title + QStringLiteral(" \u2013 ") + name);
}

void TPreviewWindow::showChoice(const TemplateCommands::TTemplateChoice& choice)
{
    showSource(SourceForChoice(choice));
}

// The panel is reparented and hidden; this file only ever hides it again, in closeEvent.
void TPreviewWindow::setSidePanel(QWidget* panel)
{
    m_side = panel;
    panel->setParent(this);
    panel->hide();
    m_stage->addWidget(panel);
}

// Only a PDF source with a template path takes a copy. templatePath stays while files changes, so
// a later showSource of the original choice no longer counts as the same document and is shown
// again.
void TPreviewWindow::showCopy(const QString& file)
{
    if (m_source.kind != TPreviewKind::Pdf || m_source.templatePath.isEmpty())
        return;
    m_source.files = {file};
    m_failed = false;
    // The copy has the template's pages: the page and the zoom stay, and the old image stands in meanwhile.
    m_renderer->setSource(m_source);
    requestPage();
}

// The same document returns at once, keeping the page, scroll and zoom. Otherwise the page, the
// failed flag and the wheel count are reset, while the fit mode and zoom carry over to the new
// document.
void TPreviewWindow::showSource(const TPreviewSource& source)
{
    if (source.sameDocument(m_source))
        return;
    m_source = source;
    m_failed = false;
    m_wheelPages = 0;
    m_renderer->setSource(source);
    m_page = source.startPage;
    m_lbThumbNote->setVisible(source.kind == TPreviewKind::Thumbnails);
    updateTitle();
    if (source.kind == TPreviewKind::None) {
        showNoPage();
        return;
    }
    // A missing template file is reported before anything is drawn; m_failed makes pageCount
    // report 0, which disables paging and zoom.
    const QString missing = TemplateCommands::MissingFileMessage(source.templatePath);
    if (!missing.isEmpty()) {
        m_failed = true;
        showNoPage();
        CurrentMessageBox().show(this, m_messageTitle, missing);
        return;
    }
    if (source.files.isEmpty()) {
        showNoPage();
        return;
    }
    m_scroll->verticalScrollBar()->setValue(0);
    requestPage();
}

int TPreviewWindow::pageCount() const
{
    // The renderer's count may be negative; it is clamped to 0, and a failed source always counts
    // 0.
    return m_failed ? 0 : qMax(0, m_renderer->pageCount());
}

QString TPreviewWindow::pageText() const
{
    const int count = pageCount();
    // A PDF tells its length with its first page, a few milliseconds on.
    if (count == 0 && !m_failed && m_source.kind == TPreviewKind::Pdf && m_renderer->pageCount() < 0)
        return {};
    // Shown from 1: m_page 2 of five pages reads "3 / 5".
    return count == 0 ? QStringLiteral("0 / 0") : QStringLiteral("%1 / %2").arg(m_page + 1).arg(count);
}

void TPreviewWindow::goToPage(int page)
{
    const int count = pageCount();
    if (count <= 0)
        return;
    // Out-of-range pages are clamped, so 7 in a five-page document goes to page 4; the same page
    // does nothing.
    page = qBound(0, page, count - 1);
    if (page == m_page)
        return;
    m_page = page;
    m_scroll->verticalScrollBar()->setValue(0);
    requestPage();
}

void TPreviewWindow::nextPage()
{
    goToPage(m_page + 1);
}

void TPreviewWindow::previousPage()
{
    goToPage(m_page - 1);
}

TPageLayout TPreviewWindow::currentLayout() const
{
    TPageLayout layout;
    layout.mode = m_mode;
    layout.zoom = m_zoom;
    layout.viewport = m_scroll->contentsRect().size();
    // The scroll bar's width is passed along so the Width fit can give it up when the page turns
    // out taller than the viewport.
    layout.scrollBarExtent = m_scroll->verticalScrollBar()->sizeHint().width();
    layout.pixelRatio = devicePixelRatioF();
    return layout;
}

// Before the page's size is known this is the stored zoom in Zoom mode and 1 otherwise; after it,
// the zoom the layout really gives, so a Window fit of 0.9 pixels per point reads 0.9 / (96 / 72)
// = 0.675.
qreal TPreviewWindow::zoom() const
{
    const QSizeF size = m_renderer->pageSize(m_page);
    if (size.isEmpty())
        return m_mode == TFitMode::Zoom ? m_zoom : 1.0;
    return ZoomOfScale(PageScale(size, currentLayout()));
}

// Keeps the point at the centre of the view in place. Each axis stores the centre as a fraction of
// the whole range: value 100, page step 200 and maximum 600 give (100 + 100) / 800 = 0.25; with a
// new maximum of 1400 the value becomes 0.25 * 1600 - 100 = 300.
void TPreviewWindow::setMode(TFitMode mode)
{
    // The point at the centre of the view stays there.
    QScrollBar* bars[] = {m_scroll->horizontalScrollBar(), m_scroll->verticalScrollBar()};
    qreal centres[2];
    for (int axis = 0; axis < 2; ++axis) {
        const QScrollBar* bar = bars[axis];
        // qMax keeps the division away from zero when a bar has no range.
        centres[axis] = (bar->value() + bar->pageStep() / 2.0) / qMax(1, bar->maximum() + bar->pageStep());
    }
    m_mode = mode;
    layoutPage();
    for (int axis = 0; axis < 2; ++axis) {
        QScrollBar* bar = bars[axis];
        bar->setValue(qRound(centres[axis] * (bar->maximum() + bar->pageStep()) - bar->pageStep() / 2.0));
    }
    requestPage();
    updateControls();
}

void TPreviewWindow::fitToWindow()
{
    setMode(TFitMode::Window);
}

void TPreviewWindow::fitToWidth()
{
    setMode(TFitMode::Width);
}

void TPreviewWindow::zoomIn()
{
    if (pageCount() == 0)
        return;
    // Steps from the zoom actually shown, so zooming in from a 67.5 % fit goes to 75 % rather than
    // from the stored zoom.
    m_zoom = NextZoom(zoom(), 1);
    setMode(TFitMode::Zoom);
}

void TPreviewWindow::zoomOut()
{
    if (pageCount() == 0)
        return;
    m_zoom = NextZoom(zoom(), -1);
    setMode(TFitMode::Zoom);
}

QSize TPreviewWindow::pageSize() const
{
    return m_view->pageSize();
}

QImage TPreviewWindow::pageImage() const
{
    return m_view->image();
}

bool TPreviewWindow::isRendering() const
{
    return m_renderer->isPending();
}

void TPreviewWindow::clearCache()
{
    m_renderer->clearCache();
}

// An empty size means the page has not been measured; the sheet then keeps its previous size.
void TPreviewWindow::layoutPage()
{
    // A page not read yet keeps the sheet of the page before, so the stage does not jump.
    const QSize size = PageLogicalSize(m_renderer->pageSize(m_page), currentLayout());
    if (!size.isEmpty())
        m_view->setPageSize(size);
}

void TPreviewWindow::requestPage()
{
    m_resizeTimer->stop();
    // A failed, empty or fileless source asks for nothing; the stopped timer cannot fire later
    // either.
    if (m_failed || m_source.kind == TPreviewKind::None || m_source.files.isEmpty())
        return;
    layoutPage();
    m_renderer->requestPage(m_page, currentLayout());
    updateControls();
}

void TPreviewWindow::pageRendered(const TRenderedPage& page)
{
    // A problem leaves m_page and the sheet's size as they are.
    if (page.problem != TPageProblem::None) {
        showProblem(page);
        return;
    }
    // The result carries the page it drew, bounded to the document, which can differ from the one
    // asked for.
    m_page = page.page;
    layoutPage();
    // A thumbnail picture that cannot be read leaves the light placeholder, of A4 size when no page came before.
    if (page.image.isNull() && m_view->pageSize().isEmpty())
        m_view->setPageSize(PageLogicalSize(QSizeF(595, 842), currentLayout()));
    m_view->setImage(page.image);
    updateControls();
}

void TPreviewWindow::showProblem(const TRenderedPage& page)
{
    QString message;
    if (page.problem == TPageProblem::Missing)
        message = TemplateCommands::MissingFileMessage(page.problemFile);
    // Falls back to the damaged-file text when the file is not missing or no missing message is
    // given for it.
    if (message.isEmpty())
        message = TemplateCommands::ErrorMessage(m_damagedText, page.problemFile);
    // A PDF is one file: none of its pages can be shown. A page of a series is one file of several.
    if (m_source.kind == TPreviewKind::Pdf) {
        m_failed = true;
        showNoPage();
    } else {
        // For a series only this page goes blank; the page counter and navigation stay usable.
        m_view->setImage({});
        updateControls();
    }
    CurrentMessageBox().show(this, m_messageTitle, message);
}

void TPreviewWindow::showNoPage()
{
    // Cancels pending drawing first, so no late result refills the cleared sheet.
    m_renderer->cancel();
    m_view->clear();
    updateControls();
}

void TPreviewWindow::updateControls()
{
    const int count = pageCount();
    m_lbPage->setText(pageText());
    m_acPrevious->setEnabled(count > 0 && m_page > 0);
    m_acFirst->setEnabled(m_acPrevious->isEnabled());
    m_acNext->setEnabled(count > 0 && m_page < count - 1);
    m_acLast->setEnabled(m_acNext->isEnabled());
    // Zoom commands need a measured page; the percentage label stays blank without one.
    const bool sized = count > 0 && !m_renderer->pageSize(m_page).isEmpty();
    const qreal shown = zoom();
    // A page shown as large as it can be (MaxPageSide) zooms in no further.
    TPageLayout larger = currentLayout();
    larger.mode = TFitMode::Zoom;
    larger.zoom = NextZoom(shown, 1);
    const QSizeF points = m_renderer->pageSize(m_page);
    // Zoom in stays enabled only if the next step would really enlarge the page by more than half
    // a percent: PageScale caps a huge page at MaxPageSide, where both scales come out equal.
    m_acZoomIn->setEnabled(sized && shown < MaxZoom * 0.995 &&
                           PageScale(points, larger) > PageScale(points, currentLayout()) * 1.005);
    m_acZoomOut->setEnabled(sized && shown > MinZoom * 1.005);
    m_acFitWindow->setChecked(m_mode == TFitMode::Window);
    m_acFitWidth->setChecked(m_mode == TFitMode::Width);
    // A page kilometres long is shown at a small fraction of a percent, which is not 0 %.
    const QString percent =
        shown * 100 >= 0.995 ? QString::number(qRound(shown * 100)) : QString::number(shown * 100, 'g', 1);
    m_lbZoom->setText(sized ? percent + QStringLiteral(" %") : QString());
}

void TPreviewWindow::closeEvent(QCloseEvent* event)
{
    // The next opening starts afresh, fitted to the window, with the page the detail panel shows.
    m_renderer->setSource({});
    m_source = {};
    m_failed = false;
    m_mode = TFitMode::Window;
    m_view->clear();
    m_lbThumbNote->hide();
    if (m_side)
        m_side->hide();
    updateTitle();
    updateControls();
    QWidget::closeEvent(event);
}

bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll && event->type() == QEvent::Resize) {
        layoutPage();
        // The stretched image stands in while the size settles; then the page is drawn sharp.
        if (m_mode != TFitMode::Zoom && !m_source.files.isEmpty() && !m_failed)
            m_resizeTimer->start();
        updateControls();
    } else if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        return wheelOverPage(static_cast<QWheelEvent*>(event));
    } else if (watched == m_view && event->type() == QEvent::MouseButtonPress) {
        // The press position is the reference for the drag threshold below.
        m_pressAt = static_cast<QMouseEvent*>(event)->position().toPoint();
    } else if (watched == m_view && event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A drag starts only with the left button held, a dragFile callback set and the mouse
        // moved at least the platform's drag distance.
        if ((mouse->buttons() & Qt::LeftButton) && dragFile &&
            (mouse->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
            const QString file = dragFile();
            if (!file.isEmpty()) {
                auto* drag = new QDrag(this);
                auto* data = new QMimeData;
                data->setUrls({QUrl::fromLocalFile(file)});
                drag->setMimeData(data);
                // The drag shows the current page image shrunk to fit 96 x 96.
                drag->setPixmap(QPixmap::fromImage(m_view->image()).scaled(96, 96, Qt::KeepAspectRatio));
                drag->exec(Qt::CopyAction);
            }
            // Once past the threshold the move is consumed, even when dragFile gives no file.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Wheel deltas are summed across events, so a high-resolution wheel sending small deltas still
// zooms one step per 120 units, and the remainder is kept for the next event.
bool TPreviewWindow::wheelOverPage(QWheelEvent* event)
{
    constexpr int Notch = 120;
    const int delta = event->angleDelta().y();
    if (event->modifiers() & Qt::ControlModifier) {
        m_wheelZoom += delta;
        for (; m_wheelZoom >= Notch; m_wheelZoom -= Notch)
            zoomIn();
        for (; m_wheelZoom <= -Notch; m_wheelZoom += Notch)
            zoomOut();
        return true;
    }
    // Within the page the wheel scrolls; past its top or bottom edge it turns the page.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const bool pastBottom = delta < 0 && bar->value() >= bar->maximum();
    const bool pastTop = delta > 0 && bar->value() <= bar->minimum();
    // Inside the page the count resets, and returning false lets the scroll area scroll as usual.
    if (!pastBottom && !pastTop) {
        m_wheelPages = 0;
        return false;
    }
    // Three 40-unit turns past the bottom add up to -120 and turn to the next page.
    m_wheelPages += delta;
    if (m_wheelPages <= -Notch) {
        m_wheelPages = 0;
        nextPage();
    } else if (m_wheelPages >= Notch) {
        m_wheelPages = 0;
        // At the first page the count is reset and nothing else happens.
        if (m_page > 0) {
            previousPage();
            bar->setValue(bar->maximum()); // the previous page is entered from its bottom
        }
    }
    return true;
}
