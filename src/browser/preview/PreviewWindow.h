#pragma once

#include "localisation/UIConstants.h"

#include "browser/detail/TemplateCommands.h"
#include "browser/preview/PreviewPages.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>

class QAction;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QTimer;
class QToolBar;
class QWheelEvent;
class TPageRenderer;
class TPreviewPageView;
enum class TSmallImage;

// The quick look at the chosen template variant (objectName "frmPreview"): its pages, drawn off the window's
// thread, on a neutral stage, fitted to the window (the default), to its width or zoomed in steps, one page
// at a time. A file that is missing or cannot be read is reported as Open reports it, and the window stays
// usable with no page. It only shows what it is handed: the main window passes each new choice.
class TPreviewWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPreviewWindow)
    // The caption before the file's name, and the reason given for a file that cannot be drawn; the language
    // files set both.
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString damagedText READ damagedText WRITE setDamagedText)

public:
    explicit TPreviewWindow(QWidget* parent = nullptr);

    // The caption of the messages it shows: the program's title in the language shown.
    void setMessageTitle(const QString& title) { m_messageTitle = title; }
    ~TPreviewWindow() override;

    // Shows the pages of the choice, starting at the page the detail panel shows; the document already shown
    // keeps its page and zoom.
    void showChoice(const TemplateCommands::TTemplateChoice& choice);
    void showSource(const PreviewPages::TPreviewSource& source);
    const PreviewPages::TPreviewSource& source() const { return m_source; }

    // 0 while there is no page to show (and while the first page of a PDF is being read).
    int pageCount() const;
    int currentPage() const { return m_page; } // from 0
    QString pageText() const;                  // "n / m"
    void goToPage(int page);
    void nextPage();
    void previousPage();

    PreviewPages::TFitMode fitMode() const { return m_mode; }
    // The zoom the page is shown at, whatever the mode (1: natural size).
    qreal zoom() const;
    void fitToWindow();
    void fitToWidth();
    void zoomIn();
    void zoomOut();

    // The page as shown: its size in logical pixels (empty without a page) and its image, which may still be
    // the previous one while the page is drawn.
    QSize pageSize() const;
    QImage pageImage() const;
    bool isRendering() const;
    // Forgets the drawn pages, so the next page is drawn again.
    void clearCache();

    // Print ... only asks (printRequested); it starts disabled, for the one who prints to enable.
    QAction* printAction() const { return m_acPrint; }
    // Fill in ... only asks too (fillInRequested), and starts disabled.
    QAction* fillInAction() const { return m_acFillIn; }

    // A panel shown to the right of the pages, hidden until asked; the window takes it over. Closing the window
    // hides it again.
    void setSidePanel(QWidget* panel);
    QWidget* sidePanel() const { return m_side; }
    // Shows the document in file in place of the source's own file, keeping the page and the zoom: a filled
    // copy of the template whose name stays in the title.
    void showCopy(const QString& file);
    // The file dragging the page out offers; none: the page is not dragged.
    std::function<QString()> dragFile;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString damagedText() const { return m_damagedText; }
    void setDamagedText(const QString& text) { m_damagedText = text; }

signals:
    // The page image answering the latest request was painted for the first time.
    void pageDrawn(int page);
    void printRequested();
    void fillInRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* addCommand(const char* name, const QString& caption, TSmallImage image, const QList<QKeySequence>& keys);
    PreviewPages::TPageLayout currentLayout() const;
    void layoutPage();
    void requestPage();
    void pageRendered(const PreviewPages::TRenderedPage& page);
    void showProblem(const PreviewPages::TRenderedPage& page);
    void showNoPage();
    void setMode(PreviewPages::TFitMode mode);
    void updateControls();
    void updateTitle();
    bool wheelOverPage(QWheelEvent* event);

    TPageRenderer* m_renderer = nullptr;
    PreviewPages::TPreviewSource m_source;
    int m_page = 0;
    bool m_failed = false;
    PreviewPages::TFitMode m_mode = PreviewPages::TFitMode::Window;
    qreal m_zoom = 1.0;
    int m_wheelZoom = 0;
    int m_wheelPages = 0;
    QString m_title;
    QString m_messageTitle = TUiTexts().app_title;
    QString m_damagedText;

    QToolBar* m_toolBar = nullptr;
    QLabel* m_lbPage = nullptr;
    QLabel* m_lbZoom = nullptr;
    QLabel* m_lbThumbNote = nullptr;
    QScrollArea* m_scroll = nullptr;
    TPreviewPageView* m_view = nullptr;
    QTimer* m_resizeTimer = nullptr;
    QAction* m_acPrevious = nullptr;
    QAction* m_acNext = nullptr;
    QAction* m_acFirst = nullptr;
    QAction* m_acLast = nullptr;
    QAction* m_acFitWindow = nullptr;
    QAction* m_acFitWidth = nullptr;
    QAction* m_acZoomIn = nullptr;
    QAction* m_acZoomOut = nullptr;
    QAction* m_acPrint = nullptr;
    QAction* m_acFillIn = nullptr;
    QWidget* m_side = nullptr;
    QHBoxLayout* m_stage = nullptr;
    QPoint m_pressAt;
    QAction* m_acClose = nullptr;
};
