#include "browser/preview/PreviewPages.h"

#include "browser/preview/TemplateSvg.h"
#include "catalogue/FileNaming.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <functional>

namespace PreviewPages {

class TOpenPdf
{
public:
    QMutex mutex;
    std::unique_ptr<QPdfDocument> document;
    QString file;
    bool loaded = false;
};

namespace {

constexpr qreal PixelsPerPoint = 96.0 / 72.0;
// Qt SVG turns absolute units into pixels at 90 per inch, whatever the screen.
constexpr qreal SvgPointsPerPixel = 72.0 / 90.0;
// A thumbnail stands for a whole sheet: its long side counts as the long side of A4, so its zoom reads about
// as the real page's would.
constexpr qreal ThumbnailLongSide = 842;

constexpr std::array<qreal, 12> ZoomSteps{0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

bool superseded(const TPageRequest& request, const std::atomic<quint64>* latest)
{
    return latest && request.serial != 0 && latest->load(std::memory_order_relaxed) != request.serial;
}

// Pages are paper: what a document leaves transparent is white.
QImage whitePage(QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void setPixelRatio(QImage& image, QSizeF pointSize, const TPageLayout& layout)
{
    const QSize logical = PageLogicalSize(pointSize, layout);
    image.setDevicePixelRatio(qreal(image.width()) / logical.width());
}

void fail(TRenderedPage& result, TPageProblem problem, const QString& file)
{
    result.problem = problem;
    result.problemFile = file;
}

// Notes the page's size in points and, unless a newer request has replaced this one, draws the page with draw
// onto a white page of the layout's size.
void paintPage(const TPageRequest& request, const std::atomic<quint64>* latest, QSizeF points, TRenderedPage& result,
               const std::function<void(QPainter&, const QRectF&)>& draw)
{
    result.pageSizes[result.page] = points;
    if (superseded(request, latest)) {
        result.skipped = true;
        return;
    }
    const QSize pixels = PagePixelSize(points, request.layout);
    result.image = whitePage(pixels);
    {
        QPainter painter(&result.image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    }
    setPixelRatio(result.image, points, request.layout);
}

void renderPdf(const TPageRequest& request, const std::atomic<quint64>* latest, TOpenPdf& open, TRenderedPage& result)
{
    const QString file = request.files.value(0);
    const QFileInfo info(file);
    if (!info.exists())
        return fail(result, TPageProblem::Missing, file);
    // Qt's PDF engine opens the file itself and would wait for ever on a fifo.
    if (!info.isFile())
        return fail(result, TPageProblem::Unreadable, file);
    const QMutexLocker lock(&open.mutex);
    if (!open.document || open.file != file) {
        open.document = std::make_unique<QPdfDocument>();
        open.file = file;
        open.loaded = open.document->load(file) == QPdfDocument::Error::None && open.document->pageCount() > 0;
    }
    if (!open.loaded)
        return fail(result, TPageProblem::Unreadable, file);
    QPdfDocument& document = *open.document;
    result.pageCount = document.pageCount();
    result.pageSizes.resize(result.pageCount);
    result.page = qBound(0, request.page, result.pageCount - 1);
    // Measuring a page reads it: only the one drawn is measured, however long the document.
    const QSizeF points = document.pagePointSize(result.page);
    result.pageSizes[result.page] = points;
    if (superseded(request, latest)) {
        result.skipped = true;
        return;
    }
    const QSize pixels = PagePixelSize(points, request.layout);
    if (pixels.isEmpty())
        return fail(result, TPageProblem::Unreadable, file);
    // Form fields are annotations: a fillable form shows its fields only with them.
    QPdfDocumentRenderOptions options;
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    const QImage drawn = document.render(result.page, pixels, options);
    if (drawn.isNull())
        return fail(result, TPageProblem::Unreadable, file);
    result.image = whitePage(pixels);
    QPainter(&result.image).drawImage(0, 0, drawn);
    setPixelRatio(result.image, points, request.layout);
}

void renderSvg(const TPageRequest& request, const std::atomic<quint64>* latest, TRenderedPage& result)
{
    result.pageCount = int(request.files.size());
    result.pageSizes.resize(result.pageCount);
    result.page = qBound(0, request.page, result.pageCount - 1);
    const QString file = request.files.at(result.page);
    QSvgRenderer renderer;
    switch (TemplateSvg::Load(renderer, file)) {
    case TemplateSvg::TLoad::Loaded:
        break;
    case TemplateSvg::TLoad::Missing:
        return fail(result, TPageProblem::Missing, file);
    case TemplateSvg::TLoad::Unreadable:
        return fail(result, TPageProblem::Unreadable, file);
    }
    QSizeF size = renderer.defaultSize();
    if (size.isEmpty())
        size = renderer.viewBoxF().size();
    if (size.isEmpty())
        return fail(result, TPageProblem::Unreadable, file);
    paintPage(request, latest, size * SvgPointsPerPixel, result, [&renderer](QPainter& painter, const QRectF& page) {
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, page);
    });
}

void renderThumbnail(const TPageRequest& request, const std::atomic<quint64>* latest, TRenderedPage& result)
{
    result.pageCount = int(request.files.size());
    result.pageSizes.resize(result.pageCount);
    result.page = qBound(0, request.page, result.pageCount - 1);
    const QString file = request.files.at(result.page);
    if (!QFileInfo(file).isFile())
        return;
    // Named for its format, so that Qt does not ask every image plugin about the file first.
    QImageReader reader(file, "gif");
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    const QSizeF points = QSizeF(picture.size()) * (ThumbnailLongSide / qMax(picture.width(), picture.height()));
    paintPage(request, latest, points, result,
              [&picture](QPainter& painter, const QRectF& page) { painter.drawImage(page, picture); });
}

} // namespace

std::shared_ptr<TOpenPdf> NewOpenPdf()
{
    return std::make_shared<TOpenPdf>();
}

TPreviewSource SourceForChoice(const TemplateCommands::TTemplateChoice& choice)
{
    TPreviewSource source;
    if (!choice.item || !choice.format)
        return source;
    const CatalogueCodes::TFormat format = *choice.format;
    source.templatePath = TemplateCommands::TemplatePath(choice);
    const int position = choice.pagesShown ? choice.pagePosition : 1;
    source.startPage = qMax(0, position - 1);

    if (format == CatalogueCodes::TFormat::Pdf) {
        source.kind = TPreviewKind::Pdf;
        source.files = QStringList{source.templatePath};
    } else if (format == CatalogueCodes::TFormat::Svg) {
        // One file per page, named as Open names the page it opens.
        source.kind = TPreviewKind::Svg;
        TemplateCommands::TTemplateChoice page = choice;
        const int count = choice.pagesShown ? qMax(1, choice.pageMaximum) : 1;
        for (int number = 1; number <= count; ++number) {
            page.pagePosition = number;
            source.files.append(TemplateCommands::TemplatePath(page));
        }
    } else {
        source.kind = TPreviewKind::Thumbnails;
        const FileNaming::TPreview preview =
            FileNaming::FindPreview(choice.dataDir, *choice.item, int(choice.paper), choice.landscape);
        if (preview.kind == FileNaming::TPreviewKind::Single)
            source.files = QStringList{preview.path};
        else if (preview.kind == FileNaming::TPreviewKind::Series)
            source.files = FileNaming::ListPages(preview.path);
    }
    // A PDF tells its length only when read; the drawing keeps its start within the document.
    if (source.kind != TPreviewKind::Pdf)
        source.startPage = qMin(source.startPage, qMax(0, int(source.files.size()) - 1));
    return source;
}

qreal PageScale(QSizeF pointSize, const TPageLayout& layout)
{
    if (pointSize.isEmpty())
        return 0;
    const qreal roomWidth = layout.viewport.width() - 2 * PageMargin;
    const qreal roomHeight = layout.viewport.height() - 2 * PageMargin;
    const qreal longSide = qMax(pointSize.width(), pointSize.height());
    qreal scale = 0;
    switch (layout.mode) {
    case TFitMode::Zoom:
        scale = qBound(MinZoom, layout.zoom, MaxZoom) * PixelsPerPoint;
        break;
    case TFitMode::Width:
        scale = roomWidth / pointSize.width();
        // A page taller than the window brings a scroll bar, which takes its share of the width.
        if (pointSize.height() * scale > roomHeight)
            scale = (roomWidth - layout.scrollBarExtent) / pointSize.width();
        break;
    case TFitMode::Window:
        scale = qMin(roomWidth / pointSize.width(), roomHeight / pointSize.height());
        break;
    }
    // A window smaller than its margins still shows a dot of a page rather than nothing.
    return qBound(1.0 / longSide, scale, MaxPageSide / longSide);
}

qreal ZoomOfScale(qreal scale)
{
    return scale / PixelsPerPoint;
}

QSize PageLogicalSize(QSizeF pointSize, const TPageLayout& layout)
{
    const qreal scale = PageScale(pointSize, layout);
    if (scale <= 0)
        return {};
    return QSize(qMax(1, qRound(pointSize.width() * scale)), qMax(1, qRound(pointSize.height() * scale)));
}

QSize PagePixelSize(QSizeF pointSize, const TPageLayout& layout)
{
    const QSize logical = PageLogicalSize(pointSize, layout);
    if (logical.isEmpty())
        return {};
    const qreal ratio = layout.pixelRatio > 0 ? layout.pixelRatio : 1.0;
    qreal width = logical.width() * ratio;
    qreal height = logical.height() * ratio;
    if (width * height > qreal(MaxPagePixels)) {
        const qreal shrink = std::sqrt(qreal(MaxPagePixels) / (width * height));
        width = std::floor(width * shrink);
        height = std::floor(height * shrink);
    }
    return QSize(qMax(1, qRound(width)), qMax(1, qRound(height)));
}

qreal NextZoom(qreal current, int direction)
{
    // A fit seldom lands on a step exactly; one within half a percent counts as reached.
    if (direction > 0) {
        for (const qreal step : ZoomSteps) {
            if (step > current * 1.005)
                return step;
        }
        return MaxZoom;
    }
    for (auto step = ZoomSteps.crbegin(); step != ZoomSteps.crend(); ++step) {
        if (*step < current * 0.995)
            return *step;
    }
    return MinZoom;
}

TRenderedPage RenderPage(const TPageRequest& request, const std::atomic<quint64>* latest, TOpenPdf* pdf)
{
    TRenderedPage result;
    result.serial = request.serial;
    result.page = request.page;
    if (superseded(request, latest)) {
        result.skipped = true;
        return result;
    }
    if (request.files.isEmpty())
        return result;
    switch (request.kind) {
    case TPreviewKind::Pdf: {
        TOpenPdf own;
        renderPdf(request, latest, pdf ? *pdf : own, result);
        break;
    }
    case TPreviewKind::Svg:
        renderSvg(request, latest, result);
        break;
    case TPreviewKind::Thumbnails:
        renderThumbnail(request, latest, result);
        break;
    case TPreviewKind::None:
        break;
    }
    return result;
}

} // namespace PreviewPages
