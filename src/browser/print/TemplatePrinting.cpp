#include "browser/print/TemplatePrinting.h"

#include "browser/preview/TemplateSvg.h"
#include "catalogue/Catalogue.h"
#include "localisation/UIConstants.h"
#include "support/TextFormat.h"

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QSvgRenderer>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TemplatePrinting {

using TemplateCommands::TCommandOutcome;
using TemplateCommands::TCommandResult;
using TemplateCommands::TTemplateChoice;

namespace {

// A rendered band of a page holds at most this many pixels, so that a large page at a printer's resolution
// (an A3 page at 1200 dpi has 280 million) never needs one image of its own.
constexpr qint64 BandPixels = qint64(4) << 20;

class TDesktopPrintDialog final : public IPrintDialog
{
public:
    bool exec(QWidget* parent, QPrinter& printer, int pageCount) override
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, pageCount);
        return dialog.exec() == QDialog::Accepted;
    }
};

TDesktopPrintDialog g_desktopDialog;
IPrintDialog* g_dialog = &g_desktopDialog;

// The paper of one page as the printer takes it.
struct TPageFormat
{
    QPageSize size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

// A paper size in points with the orientation its sides show; a standard size within Qt's tolerance becomes
// that size, so an A4 page prints on the printer's A4 paper.
std::optional<TPageFormat> formatOfPoints(const QSizeF& points)
{
    if (points.isEmpty())
        return std::nullopt;
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? points.transposed() : points;
    return TPageFormat{QPageSize(portrait, QPageSize::Point),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait};
}

// What can be printed: the pages of a PDF document or one SVG drawing.
class TPrintSource
{
public:
    virtual ~TPrintSource() = default;
    virtual int pageCount() const = 0;
    // The paper a page asks for; nothing keeps the printer's.
    virtual std::optional<TPageFormat> pageFormat(int page) const = 0;
    // The page's proportions.
    virtual QSizeF pageSize(int page) const = 0;
    // Whether every page in pages can be drawn, checked before anything reaches the printer.
    virtual bool readable(const std::vector<int>& pages, QString* errorText) = 0;
    // The steps of drawing a page into target: one per band.
    virtual int steps(const QRect&) const { return 1; }
    // Draws a page into target (device pixels), calling band after each step; false when it could not be
    // drawn or band answered false (then errorText stays empty).
    virtual bool draw(QPainter& painter, int page, const QRect& target, QString* errorText,
                      const std::function<bool()>& band) = 0;
};

int bandHeight(const QSize& raster)
{
    return int(std::clamp<qint64>(BandPixels / qMax(1, raster.width()), 1, qMax(1, raster.height())));
}

class TPdfSource final : public TPrintSource
{
public:
    // errorText is empty when the file was loaded.
    TPdfSource(const QString& path, const TUiTexts& texts, QString* errorText) : m_texts(texts)
    {
        switch (m_document.load(path)) {
        case QPdfDocument::Error::None:
            if (m_document.pageCount() < 1)
                *errorText = m_texts.msg_print_damagedpdf;
            break;
        case QPdfDocument::Error::IncorrectPassword:
        case QPdfDocument::Error::UnsupportedSecurityScheme:
            *errorText = m_texts.msg_print_protected;
            break;
        default:
            *errorText = m_texts.msg_print_damagedpdf;
        }
    }

    int pageCount() const override { return m_document.pageCount(); }
    std::optional<TPageFormat> pageFormat(int page) const override { return formatOfPoints(pageSize(page)); }
    QSizeF pageSize(int page) const override { return m_document.pagePointSize(page); }

    bool readable(const std::vector<int>& pages, QString* errorText) override
    {
        // Loading a page parses its content, which is what fails in a damaged file; one pixel is enough.
        std::vector<bool> checked(size_t(pageCount()), false);
        for (int page : pages) {
            if (checked[size_t(page)])
                continue;
            checked[size_t(page)] = true;
            if (pageSize(page).isEmpty() || m_document.render(page, QSize(1, 1)).isNull()) {
                *errorText = m_texts.msg_print_damagedpage;
                return false;
            }
        }
        return true;
    }

    int steps(const QRect& target) const override
    {
        const QSize raster = RasterSize(target.size());
        return raster.isEmpty() ? 1 : (raster.height() + bandHeight(raster) - 1) / bandHeight(raster);
    }

    bool draw(QPainter& painter, int page, const QRect& target, QString* errorText,
              const std::function<bool()>& band) override
    {
        if (target.isEmpty())
            return band();
        // A huge page is rasterised at a lower resolution and drawn scaled onto its place.
        const QSize raster = RasterSize(target.size());
        const int height = bandHeight(raster);
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(qreal(target.width()) / raster.width(), qreal(target.height()) / raster.height());
        bool ok = true;
        for (int top = 0; ok && top < raster.height(); top += height) {
            const QSize bandSize(raster.width(), std::min(height, raster.height() - top));
            QPdfDocumentRenderOptions options;
            options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
            options.setScaledSize(raster);
            // QPdfDocument scales a clipped render by (right - left) / width of the clip, which QRect makes one
            // pixel short; a clip one pixel larger than the band gives the page's true scale, so the bands
            // meet without a seam or a drift.
            options.setScaledClipRect(QRect(QPoint(0, top), bandSize + QSize(1, 1)));
            const QImage rendered = m_document.render(page, bandSize, options);
            // The page comes on a transparent ground: laid on white it prints as the file shows, without a
            // mask the printer would have to apply.
            QImage opaque = rendered.isNull() ? QImage() : QImage(bandSize, QImage::Format_RGB32);
            if (opaque.isNull()) {
                *errorText = m_texts.msg_print_renderfailed;
                ok = false;
                break;
            }
            opaque.fill(Qt::white);
            QPainter(&opaque).drawImage(0, 0, rendered);
            painter.drawImage(QPoint(0, top), opaque);
            ok = band();
        }
        painter.restore();
        return ok;
    }

private:
    const TUiTexts& m_texts;
    QPdfDocument m_document;
};

class TSvgSource final : public TPrintSource
{
public:
    TSvgSource(const QString& path, const TTemplateChoice& choice, const TUiTexts& texts, QString* errorText)
    {
        // Through the same loading as the preview: the drawing's images are confined to its folder.
        if (TemplateSvg::Load(m_renderer, path) != TemplateSvg::TLoad::Loaded || pageSize(0).isEmpty()) {
            *errorText = texts.msg_print_damagedsvg;
            return;
        }
        const QSizeF size = pageSize(0);
        const int paper = int(choice.paper);
        // In the order of the paper codes.
        static const std::array<QPageSize::PageSizeId, CatalogueCodes::ScreenPaper> ids{
            QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::Letter, QPageSize::Legal};
        // The screen variant names no paper: it goes onto the printer's own.
        if (paper < CatalogueCodes::ScreenPaper) {
            const bool landscape = size.width() != size.height() ? size.width() > size.height() : choice.landscape;
            m_format =
                TPageFormat{QPageSize(ids[size_t(paper)]), landscape ? QPageLayout::Landscape : QPageLayout::Portrait};
        }
    }

    int pageCount() const override { return 1; }
    std::optional<TPageFormat> pageFormat(int) const override { return m_format; }
    QSizeF pageSize(int) const override
    {
        const QSizeF box = m_renderer.viewBoxF().size();
        return box.isEmpty() ? QSizeF(m_renderer.defaultSize()) : box;
    }
    bool readable(const std::vector<int>&, QString*) override { return true; }
    bool draw(QPainter& painter, int, const QRect& target, QString*, const std::function<bool()>& band) override
    {
        m_renderer.render(&painter, target);
        return band();
    }

private:
    QSvgRenderer m_renderer;
    std::optional<TPageFormat> m_format;
};

// The source of a printable choice and its path; nothing, with the outcome to report, when there is none or
// its file cannot be read.
std::unique_ptr<TPrintSource> openChoice(const TTemplateChoice& choice, const TUiTexts& texts, QString* path,
                                         TCommandOutcome* outcome)
{
    switch (PrintSupport(choice)) {
    case TPrintSupport::NoTemplate:
        *outcome = {TCommandResult::NoTemplate, {}};
        return nullptr;
    case TPrintSupport::UnsupportedFormat:
        *outcome = {TCommandResult::PrintFailed, {}};
        return nullptr;
    case TPrintSupport::Printable:
        break;
    }
    *path = TemplateCommands::TemplatePath(choice);
    QString errorText;
    std::unique_ptr<TPrintSource> source;
    const bool svg = choice.format == CatalogueCodes::TFormat::Svg;
    // Regular files only, as for Save as: a fifo under a template's name would block the reader.
    if (!QFileInfo(*path).isFile())
        errorText = svg ? texts.msg_print_damagedsvg : texts.msg_print_damagedpdf;
    else if (svg)
        source = std::make_unique<TSvgSource>(*path, choice, texts, &errorText);
    else
        source = std::make_unique<TPdfSource>(*path, texts, &errorText);
    if (errorText.isEmpty())
        return source;
    // Asked after the failure, so that a file gone meanwhile is reported as missing too.
    const QString missing = TemplateCommands::MissingFileMessage(*path);
    if (!missing.isEmpty())
        *outcome = {TCommandResult::SourceMissing, missing};
    else
        *outcome = {TCommandResult::PrintFailed, TemplateCommands::ErrorMessage(errorText, *path)};
    return nullptr;
}

// The pages in the order they go to the printer, 0-based, copies included where the printer does not make
// them itself (a printer that does gets each page once, or the copies would multiply).
std::vector<int> printSequence(const QPrinter& printer, int pageCount)
{
    std::vector<int> pages;
    const QPageRanges ranges = printer.pageRanges();
    for (int page = 1; page <= pageCount; ++page) {
        if (ranges.isEmpty() || ranges.contains(page))
            pages.push_back(page - 1);
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> sequence;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            sequence.insert(sequence.end(), pages.begin(), pages.end());
    } else {
        for (int page : pages)
            sequence.insert(sequence.end(), size_t(copies), page);
    }
    return sequence;
}

// A printer that lacks the paper keeps its own: the page is fitted onto it.
void applyFormat(QPrinter& printer, const std::optional<TPageFormat>& format)
{
    if (!format)
        return;
    const QPageLayout current = printer.pageLayout();
    if (current.pageSize().isEquivalentTo(format->size) && current.orientation() == format->orientation)
        return;
    printer.setPageSize(format->size);
    printer.setPageOrientation(format->orientation);
}

// The page's proportions fitted into the printable area of layout, centred, in the printer's device pixels.
QRect targetRect(const QPageLayout& layout, int resolution, const QSizeF& pageSize)
{
    const QSize area = layout.paintRectPixels(resolution).size();
    const QSize size = pageSize.scaled(QSizeF(area), Qt::KeepAspectRatio).toSize().boundedTo(area);
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

// The printer's layout as applyFormat leaves it for a page of format.
QPageLayout layoutFor(const QPrinter& printer, const std::optional<TPageFormat>& format)
{
    QPageLayout layout = printer.pageLayout();
    if (format) {
        layout.setPageSize(format->size);
        layout.setOrientation(format->orientation);
    }
    return layout;
}

// While printing into a file, the printer writes a temporary file beside it, which replaces the file only
// once the printing completed and is removed however the print ends; the printer gets its file name back in
// any case.
class TFileOutput final
{
public:
    explicit TFileOutput(QPrinter& printer) : m_printer(printer), m_target(printer.outputFileName()) {}
    ~TFileOutput()
    {
        if (m_temporary)
            QFile::remove(m_temporary->fileName());
        if (!m_target.isEmpty())
            m_printer.setOutputFileName(m_target);
    }
    TFileOutput(const TFileOutput&) = delete;
    TFileOutput& operator=(const TFileOutput&) = delete;

    const QString& target() const { return m_target; }

    bool divert(QString* errorText)
    {
        if (m_target.isEmpty())
            return true;
        const QFileInfo info(m_target);
        m_temporary = std::make_unique<QTemporaryFile>(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                                                       QStringLiteral(".XXXXXX"));
        if (!m_temporary->open()) {
            *errorText = m_temporary->errorString();
            return false;
        }
        m_temporary->close();
        // A name without the .pdf suffix leaves the output format as the caller set it.
        m_printer.setOutputFileName(m_temporary->fileName());
        return true;
    }

    bool commit(QString* errorText)
    {
        // A copy rather than a rename, so that the file gets the permissions a new or replaced file gets.
        return !m_temporary || TemplateCommands::CopyReplacing(m_temporary->fileName(), m_target, errorText);
    }

private:
    QPrinter& m_printer;
    const QString m_target;
    std::unique_ptr<QTemporaryFile> m_temporary;
};

TCommandOutcome printSource(TPrintSource& source, QPrinter& printer, const QString& path, IPrintProgress* progress,
                            const TUiTexts& texts)
{
    auto failed = [](const QString& text, const QString& about) {
        return TCommandOutcome{TCommandResult::PrintFailed, TemplateCommands::ErrorMessage(text, about)};
    };
    const std::vector<int> sequence = printSequence(printer, source.pageCount());
    if (sequence.empty())
        return failed(texts.msg_print_nopages, path);
    QString errorText;
    if (!source.readable(sequence, &errorText))
        return failed(errorText, path);
    std::vector<QRect> targets;
    int steps = 0;
    for (const int page : sequence) {
        targets.push_back(
            targetRect(layoutFor(printer, source.pageFormat(page)), printer.resolution(), source.pageSize(page)));
        steps += source.steps(targets.back());
    }
    const int pages = int(sequence.size());
    int done = 0;
    auto advance = [&](int index) { return !progress || progress->step(done, steps, index + 1, pages); };
    if (!advance(0))
        return {TCommandResult::Cancelled, texts.msg_print_cancelled};

    TFileOutput output(printer);
    if (!output.divert(&errorText))
        return failed(errorText, output.target());
    if (printer.docName().isEmpty())
        printer.setDocName(QFileInfo(path).fileName());
    // The paper is set before begin() for the first page and before newPage() for a page that differs.
    applyFormat(printer, source.pageFormat(sequence.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        return failed(texts.msg_print_printerfailed,
                      output.target().isEmpty() ? printer.printerName() : output.target());
    bool ok = true;
    for (int i = 0; ok && i < pages; ++i) {
        const int page = sequence[size_t(i)];
        if (i > 0) {
            applyFormat(printer, source.pageFormat(page));
            ok = printer.newPage();
            if (!ok)
                errorText = texts.msg_print_printerfailed;
        }
        if (ok)
            ok = source.draw(painter, page, targets[size_t(i)], &errorText, [&] {
                ++done;
                return advance(i);
            });
    }
    const bool cancelled = !ok && errorText.isEmpty();
    // Qt's PDF and CUPS engines cannot abort, so a job broken off still ends (a printer of the desktop gets
    // the pages sent so far); checking every page before the first keeps a failure to a failed allocation. A
    // file is not committed either way.
    if (!ok)
        printer.abort();
    if (!painter.end() && ok) {
        ok = false;
        errorText = texts.msg_print_printerfailed;
    }
    if (cancelled)
        return {TCommandResult::Cancelled, texts.msg_print_cancelled};
    if (ok && !output.commit(&errorText))
        return failed(errorText, output.target());
    if (!ok)
        return failed(errorText, path);
    return {TCommandResult::Printed, {}};
}

// The progress dialog of a print started from a window: modal to that window, so its Cancel is the one thing
// to click there, while the print's steps let it repaint and take the click.
class TDialogProgress final : public IPrintProgress
{
public:
    TDialogProgress(QWidget* parent, const TUiTexts& texts) : m_texts(texts), m_dialog(parent)
    {
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setWindowTitle(m_texts.app_title);
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        m_dialog.setMinimumDuration(500);
    }

    bool step(int done, int steps, int page, int pages) override
    {
        m_dialog.setMaximum(steps);
        m_dialog.setLabelText(
            TextFormat::FillPlaceholders(m_texts.msg_print_progress, {QString::number(page), QString::number(pages)}));
        // A modal dialog handles the pending events in setValue, the click on Cancel among them.
        m_dialog.setValue(done);
        return !m_dialog.wasCanceled();
    }

private:
    const TUiTexts& m_texts;
    QProgressDialog m_dialog;
};

} // namespace

TPrintSupport PrintSupport(const TTemplateChoice& choice)
{
    if (!choice.item)
        return TPrintSupport::NoTemplate;
    if (!choice.format)
        return TPrintSupport::NoTemplate;
    return *choice.format == CatalogueCodes::TFormat::Pdf || *choice.format == CatalogueCodes::TFormat::Svg
               ? TPrintSupport::Printable
               : TPrintSupport::UnsupportedFormat;
}

IPrintDialog& CurrentPrintDialog()
{
    return *g_dialog;
}

void SetPrintDialog(IPrintDialog* dialog)
{
    g_dialog = dialog ? dialog : &g_desktopDialog;
}

QSize RasterSize(const QSize& target, qint64 maxPixels)
{
    const qreal pixels = qreal(target.width()) * target.height();
    if (target.isEmpty() || pixels <= qreal(maxPixels))
        return target;
    const qreal shrink = std::sqrt(qreal(maxPixels) / pixels);
    int width = qMax(1, int(target.width() * shrink));
    int height = qMax(1, int(target.height() * shrink));
    // A strip one pixel high keeps that pixel and gives up more of its length.
    if (height == 1)
        width = int(qMin<qint64>(target.width(), maxPixels));
    else if (width == 1)
        height = int(qMin<qint64>(target.height(), maxPixels));
    return QSize(width, height);
}

TCommandOutcome PrintTemplate(const TTemplateChoice& choice, QPrinter& printer, IPrintProgress* progress,
                              const TUiTexts& texts)
{
    QString path;
    TCommandOutcome outcome;
    const std::unique_ptr<TPrintSource> source = openChoice(choice, texts, &path, &outcome);
    if (!source)
        return outcome;
    return printSource(*source, printer, path, progress, texts);
}

namespace {

TCommandOutcome printWithDialog(TPrintSource& source, const QString& path, QWidget* parent, const TUiTexts& texts)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(path).fileName());
    // The dialog shows the paper of the first page; its page fields accept the document's pages only.
    applyFormat(printer, source.pageFormat(0));
    if (!CurrentPrintDialog().exec(parent, printer, source.pageCount()))
        return {TCommandResult::Cancelled, {}};
    TDialogProgress progress(parent, texts);
    return printSource(source, printer, path, &progress, texts);
}

} // namespace

TCommandOutcome PrintWithDialog(const TTemplateChoice& choice, QWidget* parent, const TUiTexts& texts)
{
    QString path;
    TCommandOutcome outcome;
    const std::unique_ptr<TPrintSource> source = openChoice(choice, texts, &path, &outcome);
    if (!source)
        return outcome;
    return printWithDialog(*source, path, parent, texts);
}

TCommandOutcome PrintPdfWithDialog(const QString& path, QWidget* parent, const TUiTexts& texts)
{
    QString errorText;
    TPdfSource source(path, texts, &errorText);
    if (!errorText.isEmpty())
        return {TCommandResult::PrintFailed, TemplateCommands::ErrorMessage(errorText, path)};
    return printWithDialog(source, path, parent, texts);
}

} // namespace TemplatePrinting
