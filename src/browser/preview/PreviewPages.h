#pragma once

#include "browser/detail/TemplateCommands.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// The pages of the chosen template variant as the preview shows them, without any window: which files a
// choice draws from, how large a page is shown for a fit or a zoom, and the drawing of one page into an
// image, which runs on any thread.
namespace PreviewPages {

// How the pages are drawn, by the extension of the file Open opens: PDF and SVG themselves; for the formats
// Qt cannot draw (EPS, ODF, DOC, PPT) the thumbnail pictures.
enum class TPreviewKind { None, Pdf, Svg, Thumbnails };

struct TPreviewSource
{
    TPreviewKind kind = TPreviewKind::None;
    QString templatePath; // the file Open opens for the choice
    QStringList files;    // Pdf: the template file; Svg: one file per page; Thumbnails: one picture per page
    int startPage = 0;    // the page the detail panel shows, counted from 0

    // The same document, wherever it starts.
    bool sameDocument(const TPreviewSource& other) const
    {
        return kind == other.kind && templatePath == other.templatePath && files == other.files;
    }
};

TPreviewSource SourceForChoice(const TemplateCommands::TTemplateChoice& choice);

enum class TFitMode { Window, Width, Zoom };

// Where and how large a page is shown.
struct TPageLayout
{
    TFitMode mode = TFitMode::Window;
    qreal zoom = 1.0;        // Zoom: 1 shows the page at its natural size at 96 pixels per inch
    QSize viewport;          // the visible area in logical pixels, without scroll bars
    int scrollBarExtent = 0; // what a vertical scroll bar takes from the width when the page is taller
    qreal pixelRatio = 1.0;  // device pixels per logical pixel

    bool operator==(const TPageLayout&) const = default;
};

// The grey border around a page, in logical pixels.
inline constexpr int PageMargin = 12;
inline constexpr qreal MinZoom = 0.1;
inline constexpr qreal MaxZoom = 4.0;
// A page is drawn with at most this many device pixels (96 MB): a 400 % A3 page on a high-density screen
// would take gigabytes. Beyond it the page keeps its size on screen and loses sharpness.
inline constexpr qint64 MaxPagePixels = 24'000'000;

// A page is shown at most this many logical pixels wide or high: a page a few kilometres across (a MediaBox
// of 1e9 points) zoomed to 400 % would exceed what a widget, a scroll bar or an int can hold. Such a page is
// shown at the largest scale that keeps it within this size, and zooming in stops there.
inline constexpr qreal MaxPageSide = 100'000;

// Logical pixels per point of a page of pointSize in layout.
qreal PageScale(QSizeF pointSize, const TPageLayout& layout);
// The zoom factor a scale stands for (1 = natural size).
qreal ZoomOfScale(qreal scale);
// The size the page is shown at, in logical pixels (at least 1 x 1); empty when pointSize is empty.
QSize PageLogicalSize(QSizeF pointSize, const TPageLayout& layout);
// The size of the page's image in device pixels.
QSize PagePixelSize(QSizeF pointSize, const TPageLayout& layout);
// The next zoom step above (direction > 0) or below current, within MinZoom and MaxZoom.
qreal NextZoom(qreal current, int direction);

struct TPageRequest
{
    TPreviewKind kind = TPreviewKind::None;
    QStringList files;
    int page = 0;
    TPageLayout layout;
    quint64 serial = 0; // compared with the newest one when drawn; 0: never skipped
};

enum class TPageProblem { None, Missing, Unreadable };

struct TRenderedPage
{
    quint64 serial = 0;
    int page = 0;
    int pageCount = 0;
    QList<QSizeF> pageSizes; // in points, one per page; an empty size is one not read yet
    QImage image;            // in device pixels with its pixel ratio set; null when skipped or failed
    TPageProblem problem = TPageProblem::None;
    QString problemFile;  // the file of the problem
    bool skipped = false; // a newer request had replaced this one before it was drawn
};

// A PDF document kept open between the pages drawn from it: Qt reads a document's whole page list when it
// opens it, which for a long document takes longer than drawing any page. Calls that share one take turns;
// it may be used and released on any thread.
class TOpenPdf;
std::shared_ptr<TOpenPdf> NewOpenPdf();

// Reads the document of the request and draws its page; calls may run on several threads at once. Only
// regular files are opened (a fifo would never answer), and of a PDF only the page drawn is measured.
// latest, when given, holds the serial of the newest request: an older request is skipped instead of drawn.
// pdf, when given, keeps the PDF open for the next call; without it each call opens its own. A thumbnail
// picture that cannot be read gives a page without image and no problem: the template file itself may be
// fine.
TRenderedPage RenderPage(const TPageRequest& request, const std::atomic<quint64>* latest = nullptr,
                         TOpenPdf* pdf = nullptr);

} // namespace PreviewPages
