/*
 * Tests the printing of templates: which formats print at all, that PDF pages print with their own
 * paper and honour the page range, copies, collation and order, that SVG prints as one vector
 * page, that raster sizes stay bounded, how progress is reported, and that a cancelled or failed
 * print leaves an earlier printout untouched. Test documents are written with QPdfWriter, each
 * page in its own colour with a black square, and readColours turns a printout back into letters.
 * Before each test, init installs a scripted print dialog that sends output to a PDF in a
 * temporary folder, and cleanup removes that dialog before the fixture goes.
 */
#include "ChoiceCodes.h"
#include "FixtureBuilder.h"
#include "TestPdf.h"
#include "browser/detail/TemplateCommands.h"
#include "browser/print/TemplatePrinting.h"
#include "catalogue/Catalogue.h"
#include "localisation/UIConstants.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TemplateCommands;
using namespace TemplatePrinting;

// Lets these two enums serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(TPrintSupport)
Q_DECLARE_METATYPE(TCommandResult)

namespace {

// Every format caption printSupport tries; its data rows expect only PDF and SVG to be printable.
const QStringList Captions{u"PDF"_s, u"EPS"_s, u"SVG"_s, u"DOC"_s, u"PPT"_s, u"ODG"_s, u"ODP"_s, u"ODT"_s};

// Each page of a test document is filled with its own colour and carries a black square near its top left
// corner, so a printed page tells which page it came from and whether it was turned or stretched.
const QList<QColor> PageColours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
// Indexed like PageColours, so letter i names colour i; writePdf also indexes PageColours by page,
// so its documents have at most four pages.
const QString ColourLetters = u"RGBY"_s;

// "A4" is portrait, "A3-L" landscape.
QPageLayout layoutOf(const QString& code)
{
    // For example "A3-L" is landscape and chopped(2) leaves "A3"; any paper other than A3 or A5
    // falls back to A4.
    const bool landscape = code.endsWith(u"-L"_s);
    const QString paper = landscape ? code.chopped(2) : code;
    const QPageSize size(paper == u"A3"_s ? QPageSize::A3 : paper == u"A5"_s ? QPageSize::A5 : QPageSize::A4);
    // Zero margins, so the full rectangle and the paint rectangle are the same.
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

QSizeF pointsOf(const QString& code)
{
    // The full size in points with the orientation applied: about 595 x 842 for "A4" and about
    // 1191 x 842 for "A3-L".
    return layoutOf(code).fullRect(QPageLayout::Point).size();
}

bool writePdf(const QString& path, const QStringList& pages)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QPdfWriter writer(path);
    // At 72 dpi the writer's device units are points, so width() and height() below give the page
    // size in points.
    writer.setResolution(72);
    // The first page's layout must be set before the painter begins; value(0) gives an empty code,
    // and so A4, when the list is empty.
    writer.setPageLayout(layoutOf(pages.value(0)));
    QPainter painter(&writer);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // The next page's paper is set before newPage so that the new page takes it.
            writer.setPageLayout(layoutOf(pages[i]));
            writer.newPage();
        }
        const QRect page(0, 0, writer.width(), writer.height());
        painter.fillRect(page, PageColours[i]);
        // The square is placed in proportion to the page: on the 100 x 100 render used by
        // readColours it covers about 5 to 25 on both axes whatever the paper, so pixel (15, 15)
        // falls inside it unless the page was turned or mirrored.
        painter.fillRect(QRect(page.width() / 20, page.height() / 20, page.width() / 5, page.height() / 5), Qt::black);
    }
    // end() returns false when the file could not be written, and that becomes the result.
    return painter.end();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // The marker makes a comparison with the expected bytes fail visibly when the file is absent.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The colour letter of each printed page (its centre), followed by "?" where the black square is missing from
// its top left corner.
QString readColours(QPdfDocument& printed)
{
    QString letters;
    for (int page = 0; page < printed.pageCount(); ++page) {
        const QImage image = printed.render(page, QSize(100, 100));
        // The centre lies away from the black square, so it shows the page colour.
        const QColor centre = image.pixelColor(50, 50);
        QChar letter = u'?';
        for (int i = 0; i < PageColours.size(); ++i) {
            const QColor wanted = PageColours[i];
            // Each channel must lie within 40 of the wanted colour; if no colour matches, the
            // letter stays "?".
            if (qAbs(centre.red() - wanted.red()) < 40 && qAbs(centre.green() - wanted.green()) < 40 &&
                qAbs(centre.blue() - wanted.blue()) < 40)
                letter = ColourLetters[i];
        }
        letters += letter;
        // A light pixel here means the square is not in the top left corner; for example, a page
        // printed upside down reads "R?".
        if (image.pixelColor(15, 15).lightness() > 60)
            letters += u'?';
    }
    return letters;
}

// The print dialog's stand-in: records what it was offered and answers as told, setting the printer up for a
// file the way a person choosing "print to file" would.
class TScriptedPrintDialog final : public IPrintDialog
{
public:
    bool exec(QWidget*, QPrinter& printer, int pageCount) override
    {
        // The page count and the layout are recorded before the printer is changed, so they show
        // what the caller offered.
        offeredPages << pageCount;
        offeredLayouts << printer.pageLayout();
        // The output is redirected to outputFile at 72 dpi, as a person choosing to print to a
        // file would do.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(outputFile);
        printer.setResolution(72);
        return accept;
    }

    // False by default, so the dialog cancels unless a test says otherwise.
    bool accept = false;
    QString outputFile;
    QList<int> offeredPages;
    QList<QPageLayout> offeredLayouts;
};

// The progress of a print as a person would work it: records each step and presses Cancel at step cancelAt.
class TRecordingProgress final : public IPrintProgress
{
public:
    bool step(int done, int steps, int page, int pages) override
    {
        calls << QList<int>{done, steps, page, pages};
        // Returning false cancels the print. With cancelAt 1, the call with done 0 goes on and the
        // call with done 1 cancels, so two calls are recorded; cancelAt 0 cancels at the first
        // call, and the default never cancels.
        return done < cancelAt;
    }

    int cancelAt = std::numeric_limits<int>::max();
    QList<QList<int>> calls;
};

} // namespace

class TestTemplatePrinting final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void printSupport_data();
    void printSupport();
    void printsPdfPages_data();
    void printsPdfPages();
    void bandsMeetWithoutSeams();
    void printsSvgAsOneVectorPage();
    void svgImagesStayInTheTemplateFolder();
    void rasterSize_data();
    void rasterSize();
    void progressCountsPagesAndBands();
    void hugePageCancelledLeavesNoFile();
    void unreadableFilePrintsNothing_data();
    void unreadableFilePrintsNothing();
    void dialogCancelledPrintsNothing();
    void dialogOffersTheDocumentsPages();

private:
    TTemplateChoice choiceFor(const QString& format, const QString& paper = u"A4"_s, bool landscape = false);
    // m_out lives as long as the test object, so every test writes to the same path; init deletes
    // what the test before left there.
    QString output() const { return m_out.filePath(u"printed.pdf"_s); }
    // Unlike the scripted dialog, this keeps the printer's own resolution, which some tests then
    // change.
    void preparePrinter(QPrinter& printer) const;

    std::unique_ptr<TFixtureBuilder> m_fixture;
    QTemporaryDir m_out;
    TTemplateItem m_item;
    TScriptedPrintDialog m_dialog;
};

void TestTemplatePrinting::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    QVERIFY(m_out.isValid());
    // Removes a printout left by the previous test function, so checks that the file does not
    // exist start from nothing.
    QFile::remove(output());
    m_item = TTemplateItem{};
    m_item.ID = u"104"_s;
    m_item.SetFileBase(TFixtureBuilder::fileBase(u"s1"_s, u"t2"_s, u"104"_s));
    // A fresh dialog, so accept and the recorded offers do not carry over between tests.
    m_dialog = TScriptedPrintDialog{};
    m_dialog.outputFile = output();
    SetPrintDialog(&m_dialog);
}

void TestTemplatePrinting::cleanup()
{
    // The dialog is removed first, since m_dialog must not stay installed once the test ends.
    SetPrintDialog(nullptr);
    m_fixture.reset();
}

TTemplateChoice TestTemplatePrinting::choiceFor(const QString& format, const QString& paper, bool landscape)
{
    TTemplateChoice choice;
    choice.item = &m_item;
    choice.dataDir = m_fixture->dataDir();
    choice.paper = ChoiceCodes::Paper(paper);
    choice.landscape = landscape;
    choice.format = ChoiceCodes::Format(format);
    return choice;
}

void TestTemplatePrinting::preparePrinter(QPrinter& printer) const
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output());
}

void TestTemplatePrinting::printSupport_data()
{
    QTest::addColumn<QString>("format"); // the only enabled button; "-": none, "no item": no focused row
    QTest::addColumn<TPrintSupport>("expected");
    for (const QString& caption : Captions) {
        // Every other caption in Captions is expected to be an unsupported format.
        const bool printable = caption == u"PDF"_s || caption == u"SVG"_s;
        QTest::newRow(qPrintable(caption))
            << caption << (printable ? TPrintSupport::Printable : TPrintSupport::UnsupportedFormat);
    }
    QTest::newRow("no format available") << u"-"_s << TPrintSupport::NoTemplate;
    QTest::newRow("no item") << u"no item"_s << TPrintSupport::NoTemplate;
}

void TestTemplatePrinting::printSupport()
{
    QFETCH(QString, format);
    QFETCH(TPrintSupport, expected);
    const bool noItem = format == u"no item"_s;
    TTemplateChoice choice = choiceFor(noItem ? u"PDF"_s : format);
    if (noItem)
        choice.item = nullptr;
    QCOMPARE(PrintSupport(choice), expected);
}

void TestTemplatePrinting::printsPdfPages_data()
{
    QTest::addColumn<QStringList>("pages"); // the document's pages, e.g. "A4", "A3-L"
    QTest::addColumn<QString>("range");     // "from-to", "": all
    QTest::addColumn<int>("copies");        // the PDF printer makes no copies itself
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastFirst");
    QTest::addColumn<QStringList>("expected"); // the printed pages' paper
    QTest::addColumn<QString>("colours");      // which document page each printed page shows

    const QStringList a4{u"A4"_s, u"A4"_s, u"A4"_s};
    const QStringList a3l{u"A3-L"_s, u"A3-L"_s};
    QTest::newRow("A4 portrait, three pages") << a4 << QString() << 1 << true << false << a4 << u"RGB"_s;
    QTest::newRow("A3 landscape, two pages") << a3l << QString() << 1 << true << false << a3l << u"RG"_s;
    QTest::newRow("pages 2 to 3") << a4 << u"2-3"_s << 1 << true << false << a4.mid(1) << u"GB"_s;
    // The range runs past the last page, so only page 3 is printed.
    QTest::newRow("range past the end") << a4 << u"3-9"_s << 1 << true << false << a4.mid(2) << u"B"_s;
    QTest::newRow("last page first") << a4 << QString() << 1 << true << true << a4 << u"BGR"_s;
    // Collated copies repeat the whole document (RGRG); the next row repeats each page instead
    // (RRGG).
    QTest::newRow("copies collated") << a3l << QString() << 2 << true << false << a3l + a3l << u"RGRG"_s;
    QTest::newRow("copies uncollated") << a3l << QString() << 2 << false << false << a3l + a3l << u"RRGG"_s;
    QTest::newRow("mixed papers") << QStringList{u"A4"_s, u"A3-L"_s, u"A5"_s} << QString() << 1 << true << false
                                  << QStringList{u"A4"_s, u"A3-L"_s, u"A5"_s} << u"RGB"_s;
}

void TestTemplatePrinting::printsPdfPages()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, range);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastFirst);
    QFETCH(QStringList, expected);
    QFETCH(QString, colours);

    const TTemplateChoice choice = choiceFor(u"PDF"_s);
    // The document goes where PrintTemplate will look for it.
    QVERIFY(writePdf(TemplatePath(choice), pages));
    QPrinter printer;
    preparePrinter(printer);
    // The PDF printer makes no copies itself, so any repeated pages in the printout come from
    // PrintTemplate.
    QVERIFY(!printer.supportsMultipleCopies());
    if (!range.isEmpty()) {
        printer.setPrintRange(QPrinter::PageRange);
        // For example "2-3" gives from 2 to 3.
        printer.setFromTo(range.section(u'-', 0, 0).toInt(), range.section(u'-', 1, 1).toInt());
    }
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    printer.setPageOrder(lastFirst ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);

    const TCommandOutcome outcome = PrintTemplate(choice, printer);
    QCOMPARE(outcome.result, TCommandResult::Printed);
    QVERIFY(outcome.message.isEmpty());
    // The printer keeps its file name; the temporary file it wrote meanwhile is gone.
    QCOMPARE(printer.outputFileName(), output());
    // Hidden files are listed too, so a leftover temporary file would show here.
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"printed.pdf"_s});

    QPdfDocument printed;
    QCOMPARE(printed.load(output()), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), expected.size());
    for (int page = 0; page < printed.pageCount(); ++page) {
        const QSizeF size = printed.pagePointSize(page);
        const QSizeF wanted = pointsOf(expected[page]);
        // A point of tolerance allows for rounding of the paper sizes.
        if (qAbs(size.width() - wanted.width()) > 1 || qAbs(size.height() - wanted.height()) > 1)
            QFAIL(qPrintable(u"page %1 is %2 x %3 pt, not %4"_s.arg(page + 1)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(expected[page])));
    }
    QCOMPARE(readColours(printed), colours);
}

void TestTemplatePrinting::bandsMeetWithoutSeams()
{
    // At 600 dpi an A4 page is rendered in several bands; any gap or overlap between them shows as a pale
    // line across the black page.
    const TTemplateChoice choice = choiceFor(u"PDF"_s);
    const QString path = TemplatePath(choice);
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QPdfWriter writer(path);
        writer.setPageLayout(layoutOf(u"A4"_s));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), Qt::black);
    }
    QPrinter printer;
    preparePrinter(printer);
    printer.setResolution(600);
    QCOMPARE(PrintTemplate(choice, printer).result, TCommandResult::Printed);

    QPdfDocument printed;
    QCOMPARE(printed.load(output()), QPdfDocument::Error::None);
    // Points times 600 / 72 give the page in pixels at 600 dpi, about 7017 rows for an A4 height
    // of 842 points.
    const QSize pixels = (printed.pagePointSize(0) * 600 / 72).toSize();
    // Only the rows matter, so 8 columns at the full 600 dpi height keep the render cheap.
    const QImage image = printed.render(0, QSize(8, pixels.height()));
    // The printable area on the same 600 dpi grid as the render, offset from the page edge by the
    // printer's margins.
    const QRect area = printer.pageLayout().paintRectPixels(600);
    // The rows well inside the printable area; its edges may blend with the white margin.
    for (int y = area.top() + 4; y < area.bottom() - 4; ++y) {
        if (image.pixelColor(4, y).lightness() > 60)
            QFAIL(qPrintable(u"pale row %1"_s.arg(y)));
    }
}

void TestTemplatePrinting::printsSvgAsOneVectorPage()
{
    // A landscape drawing in the A4 variant: one A4 landscape page.
    const TTemplateChoice choice = choiceFor(u"SVG"_s, u"A4"_s, true);
    // The viewBox is in millimetres; the blue rectangle spans 10 to 110 mm across and 10 to 60 mm
    // down.
    writeBytes(TemplatePath(choice), R"(<svg xmlns="http://www.w3.org/2000/svg" width="297mm" height="210mm"
        viewBox="0 0 297 210"><rect x="10" y="10" width="100" height="50" fill="blue"/></svg>)");
    QPrinter printer;
    preparePrinter(printer);
    QCOMPARE(PrintTemplate(choice, printer).result, TCommandResult::Printed);

    QPdfDocument printed;
    QCOMPARE(printed.load(output()), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), 1);
    const QSizeF size = printed.pagePointSize(0);
    // 842 x 595 points is A4 landscape.
    QVERIFY2(qAbs(size.width() - 842) <= 1 && qAbs(size.height() - 595) <= 1,
             qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
    // Drawn in place, as vectors: no picture of the page went into the printout.
    QCOMPARE(printed.render(0, QSize(842, 595)).pixelColor(170, 99), QColor(Qt::blue));
    // The raw PDF holds no image object, so the drawing went out as vectors.
    QVERIFY(!contentOf(output()).contains("/Subtype /Image"));
}

void TestTemplatePrinting::svgImagesStayInTheTemplateFolder()
{
    // The printer loads the drawing as the preview does: a picture outside the template's folder and a fifo
    // are left out (the fifo would block the window), the picture beside it is printed.
    const TTemplateChoice choice = choiceFor(u"SVG"_s);
    const QString path = TemplatePath(choice);
    const QString folder = QFileInfo(path).absolutePath();
    const QString outside = m_fixture->writeFile(u"outside/red.png"_s, MakeTestPng(Qt::red));
    writeBytes(folder + u"/blue.png"_s, MakeTestPng(Qt::blue));
    // makeFifo takes a path relative to the program folder, so the absolute path is converted
    // first.
    m_fixture->makeFifo(QDir(m_fixture->programDir()).relativeFilePath(folder + u"/fifo.png"_s));
    // The picture from outside sits at 0,0, the picture beside it at 110,0, and the fifo at 0,150,
    // all 100 mm squares.
    writeBytes(path, R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
        width="210mm" height="297mm" viewBox="0 0 210 297">
        <image x="0" y="0" width="100" height="100" xlink:href=")" +
                         outside.toUtf8() + R"("/>
        <image x="110" y="0" width="100" height="100" xlink:href="blue.png"/>
        <image x="0" y="150" width="100" height="100" xlink:href="fifo.png"/></svg>)");
    QPrinter printer;
    preparePrinter(printer);
    // With no margins, the 210 x 297 render maps one pixel to each millimetre of the drawing.
    printer.setPageMargins({});
    QCOMPARE(PrintTemplate(choice, printer).result, TCommandResult::Printed);

    QPdfDocument printed;
    QCOMPARE(printed.load(output()), QPdfDocument::Error::None);
    const QImage page = printed.render(0, QSize(210, 297));
    // This point falls inside the outside picture; an unprinted part of the page renders
    // transparent.
    QCOMPARE(page.pixelColor(50, 50).alpha(), 0); // nothing printed there
    const QColor beside = page.pixelColor(160, 50);
    QVERIFY2(beside.blue() > 240 && beside.red() < 16, qPrintable(beside.name()));
    // This point falls inside the fifo's picture.
    QCOMPARE(page.pixelColor(50, 200).alpha(), 0);
}

void TestTemplatePrinting::rasterSize_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QSize>("raster");
    // 9921 x 14031 is about 139 million pixels and is kept whole.
    QTest::newRow("A4 at 1200 dpi: whole") << QSize(9921, 14031) << QSize(9921, 14031);
    // The reduced size keeps the aspect ratio (10298 / 14564 and 14031 / 19843 both come to about
    // 0.707) and comes just under 150 million pixels; 1200 x 10298 / 14031 is about 880 dpi.
    QTest::newRow("A3 at 1200 dpi: some 880 dpi") << QSize(14031, 19843) << QSize(10298, 14564);
    // Reduced evenly to 12247 on each side, about 150 million pixels.
    QTest::newRow("200 x 200 inches at 1200 dpi: some 51 dpi") << QSize(240000, 240000) << QSize(12247, 12247);
    // Even scaling would make the height less than one pixel; it stays at 1, and the width takes
    // the whole budget.
    QTest::newRow("a strip: its height kept at one pixel") << QSize(2'000'000'000, 1) << QSize(150'000'000, 1);
    QTest::newRow("empty") << QSize() << QSize();
}

void TestTemplatePrinting::rasterSize()
{
    QFETCH(QSize, target);
    QFETCH(QSize, raster);
    QCOMPARE(RasterSize(target), raster);
    // The product is taken in qint64 because, for example, 240000 x 240000 would overflow an int.
    QVERIFY(qint64(raster.width()) * raster.height() <= MaxPagePixels);
}

void TestTemplatePrinting::progressCountsPagesAndBands()
{
    // Three A4 pages at 600 dpi, several bands of 4 million pixels each.
    const TTemplateChoice choice = choiceFor(u"PDF"_s);
    QVERIFY(writePdf(TemplatePath(choice), {u"A4"_s, u"A4"_s, u"A4"_s}));
    QPrinter printer;
    preparePrinter(printer);
    // At 600 dpi each page needs several bands, so there are more calls than pages.
    printer.setResolution(600);
    TRecordingProgress progress;
    QCOMPARE(PrintTemplate(choice, printer, &progress).result, TCommandResult::Printed);
    QVERIFY(progress.calls.size() > 3);
    const int steps = progress.calls.first().at(1);
    // The first call comes before any band is drawn: nothing done, page 1 of 3.
    QCOMPARE(progress.calls.first(), (QList<int>{0, steps, 1, 3}));
    QCOMPARE(progress.calls.last(), (QList<int>{steps, steps, 3, 3}));
    // One call before the first band and one after each band, so there are steps + 1 calls.
    QCOMPARE(progress.calls.size(), steps + 1);
    // The three pages are alike, so each one needs the same number of bands.
    QCOMPARE(steps % 3, 0);
}

void TestTemplatePrinting::hugePageCancelledLeavesNoFile()
{
    // A page of 200 x 200 inches at the printer's 1200 dpi: 58 billion pixels unbounded, hours of bands.
    const TTemplateChoice choice = choiceFor(u"PDF"_s);
    // 14400 points is 200 inches, so 240000 pixels a side at 1200 dpi.
    writeBytes(TemplatePath(choice), MakeTestPdf({QSizeF(14400, 14400)}));
    // The earlier printout must survive the cancelled print.
    writeBytes(output(), "earlier printout");
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer);
    QCOMPARE(printer.resolution(), 1200);
    TRecordingProgress progress;
    progress.cancelAt = 1; // Cancel pressed once the first band is printed
    const TCommandOutcome outcome = PrintTemplate(choice, printer, &progress);
    QCOMPARE(outcome.result, TCommandResult::Cancelled);
    QCOMPARE(outcome.message, TUiTexts().msg_print_cancelled);
    QCOMPARE(progress.calls.size(), 2);
    // Bounded: a few dozen bands of 4 million pixels.
    QVERIFY2(progress.calls.first().at(1) <= MaxPagePixels / (4 << 20) + 2,
             qPrintable(QString::number(progress.calls.first().at(1))));
    QCOMPARE(contentOf(output()), QByteArray("earlier printout"));
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"printed.pdf"_s});

    // Without an earlier printout, a cancelled print leaves no file at all.
    QVERIFY(QFile::remove(output()));
    progress.calls.clear();
    progress.cancelAt = 0; // Cancel pressed before the first band
    QCOMPARE(PrintTemplate(choice, printer, &progress).result, TCommandResult::Cancelled);
    // With no earlier file, neither a printout nor a temporary file remains.
    QVERIFY(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestTemplatePrinting::unreadableFilePrintsNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<TCommandResult>("result");

    QTest::newRow("missing PDF") << u"PDF"_s << QByteArray() << TCommandResult::SourceMissing;
    QTest::newRow("missing SVG") << u"SVG"_s << QByteArray() << TCommandResult::SourceMissing;
    // A header followed by a truncated catalogue object.
    QTest::newRow("damaged PDF") << u"PDF"_s << QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Cat")
                                 << TCommandResult::PrintFailed;
    // A single space: the file exists, but it is no PDF.
    QTest::newRow("empty PDF") << u"PDF"_s << QByteArray(" ") << TCommandResult::PrintFailed;
    QTest::newRow("damaged SVG") << u"SVG"_s << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")
                                 << TCommandResult::PrintFailed;
    // A marker, not content: the test puts a named pipe at the template path, and the print must
    // fail rather than wait on it.
    QTest::newRow("fifo") << u"PDF"_s << QByteArray("fifo") << TCommandResult::PrintFailed;
    // A document that loads, whose second page object is no page: found only when that page is drawn.
    QTest::newRow("damaged page") << u"PDF"_s << QByteArray("page 2") << TCommandResult::PrintFailed;
}

void TestTemplatePrinting::unreadableFilePrintsNothing()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, content);
    QFETCH(TCommandResult, result);

    const TTemplateChoice choice = choiceFor(format);
    const QString path = TemplatePath(choice);
    if (content == "page 2") {
        QVERIFY(writePdf(path, {u"A4"_s, u"A4"_s, u"A4"_s}));
        QByteArray pdf = contentOf(path);
        // The newline after "/Type /Page" rules out "/Type /Pages"; searching from just past the
        // first match finds the second page object.
        const qsizetype second = pdf.indexOf("/Type /Page\n", pdf.indexOf("/Type /Page\n") + 1);
        // The object's body starts after the "obj\n" that comes before that page entry.
        const qsizetype start = pdf.lastIndexOf("obj\n", second) + 4;
        const qsizetype end = pdf.indexOf("endobj", second);
        QVERIFY(second > 0 && start > 4 && end > start);
        // Same length, so the cross-reference table stays right.
        pdf.replace(start, end - start, QByteArray('(' + QByteArray(end - start - 3, 'x') + ")\n"));
        writeBytes(path, pdf);
    } else if (content == "fifo") {
        m_fixture->makeFifo(QDir(m_fixture->programDir()).relativeFilePath(path));
        QVERIFY(QFileInfo::exists(path));
    } else if (!content.isEmpty()) {
        writeBytes(path, content);
    }
    // An earlier printout in the output file stays as it was.
    writeBytes(output(), "earlier printout");

    QPrinter printer;
    preparePrinter(printer);
    const TCommandOutcome outcome = PrintTemplate(choice, printer);
    QCOMPARE(outcome.result, result);
    // A missing file gives the exact missing-file message; any other failure must end with the
    // quoted path and carry more than ten further characters before it.
    if (result == TCommandResult::SourceMissing)
        QCOMPARE(outcome.message, MissingFileMessage(path));
    else
        QVERIFY2(outcome.message.endsWith(u'"' + path + u'"') && outcome.message.size() > path.size() + 10,
                 qPrintable(outcome.message));
    // The output file keeps its earlier bytes, and no temporary file is left beside it.
    QCOMPARE(contentOf(output()), QByteArray("earlier printout"));
    QCOMPARE(QDir(m_out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"printed.pdf"_s});
}

void TestTemplatePrinting::dialogCancelledPrintsNothing()
{
    const TTemplateChoice choice = choiceFor(u"PDF"_s);
    QVERIFY(writePdf(TemplatePath(choice), {u"A4"_s, u"A4"_s, u"A4"_s}));
    // The dialog refuses, so nothing may be printed.
    m_dialog.accept = false;
    const TCommandOutcome outcome = PrintWithDialog(choice);
    QCOMPARE(outcome.result, TCommandResult::Cancelled);
    QVERIFY(outcome.message.isEmpty());
    // The dialog was shown once and offered the document's three pages.
    QCOMPARE(m_dialog.offeredPages, QList<int>{3});
    // init removed any earlier output, so the file can only have come from this print.
    QVERIFY(!QFileInfo::exists(output()));
}

void TestTemplatePrinting::dialogOffersTheDocumentsPages()
{
    const TTemplateChoice choice = choiceFor(u"PDF"_s, u"A3"_s, true);
    QVERIFY(writePdf(TemplatePath(choice), {u"A3-L"_s, u"A3-L"_s}));
    m_dialog.accept = true;
    // The dialog accepts and redirects the printer to output().
    QCOMPARE(PrintWithDialog(choice).result, TCommandResult::Printed);
    QCOMPARE(m_dialog.offeredPages, QList<int>{2});
    // The dialog proposes the document's paper.
    QCOMPARE(m_dialog.offeredLayouts.value(0).pageSize().id(), QPageSize::A3);
    QCOMPARE(m_dialog.offeredLayouts.value(0).orientation(), QPageLayout::Landscape);
    QPdfDocument printed;
    QCOMPARE(printed.load(output()), QPdfDocument::Error::None);
    QCOMPARE(printed.pageCount(), 2);

    // A missing file is reported without asking.
    QVERIFY(QFile::remove(TemplatePath(choice)));
    // The missing file is reported without the dialog being shown again, so only the first offer
    // stays recorded.
    QCOMPARE(PrintWithDialog(choice).result, TCommandResult::SourceMissing);
    QCOMPARE(m_dialog.offeredPages.size(), 1);
}

// The test class is declared in this .cpp file, so its moc output is included here.
QTEST_MAIN(TestTemplatePrinting)
#include "test_templateprinting.moc"
