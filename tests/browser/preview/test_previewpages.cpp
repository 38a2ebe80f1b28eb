// The preview's pages without a window: which files a choice draws from, the sizes of fits and zooms, the
// drawing of a page on a worker thread, and the renderer that answers only the newest request from its cache.
#include "ChoiceCodes.h"
#include "FixtureBuilder.h"
#include "TestPdf.h"
#include "browser/preview/PageRenderer.h"
#include "browser/preview/PreviewPages.h"
#include "catalogue/Catalogue.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace Qt::StringLiterals;
using namespace PreviewPages;

// Registers the three enums with Qt's meta-type system, which QTest::addColumn and QFETCH need
// before rows can carry them as data.
Q_DECLARE_METATYPE(PreviewPages::TPreviewKind)
Q_DECLARE_METATYPE(PreviewPages::TFitMode)
Q_DECLARE_METATYPE(PreviewPages::TPageProblem)

class TestPreviewPages final : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so every test starts with a fresh fixture folder and a
    // freshly reset item 104 and sees no files written by another test.
    void init();
    void sourceForChoice_data();
    void sourceForChoice();
    void pageSizes_data();
    void pageSizes();
    void zoomSteps_data();
    void zoomSteps();
    void pdfPageDrawn();
    void problems_data();
    void problems();
    void svgImagesStayInTheTemplateFolder_data();
    void svgImagesStayInTheTemplateFolder();
    void supersededRequestIsSkipped();
    void onlyTheNewestRequestIsAnswered();
    void cacheAnswersAtOnceUntilTheFileChanges();
    void longDocumentAnyPage();
    void destructionDoesNotWaitForTheDrawing();

private:
    // Builds a choice for item 104 on A4 paper in the fixture's data folder. The format comes from
    // ChooseFormat with the checked code and the enabled codes, so an unavailable checked format
    // can fall back.
    TemplateCommands::TTemplateChoice choiceFor(const QString& checked, const QStringList& enabled) const;
    // The path prefix that every expected file of item 104 starts with; rows append a suffix such
    // as "-A4.pdf".
    QString base() const { return m_fixture->dataDir() + u"s1/t1/104/104-EN-s1-t1"_s; }
    // Writes a generated PDF with one page per listed size, in points, into the fixture and
    // returns its path.
    QString writePdf(const QString& name, const QList<QSizeF>& pages) const;

    // Recreated in init, so each test gets its own temporary tree.
    std::unique_ptr<TFixtureBuilder> m_fixture;
    // Reset in init; choiceFor stores its address in the choice, so the item must outlive every
    // choice built from it.
    TTemplateItem m_item;
};

namespace {

// Two portrait pages and a landscape third, in points; pdfPageDrawn checks the measured sizes and
// image against the third.
const QList<QSizeF> ThreePages{{600, 800}, {600, 800}, {800, 600}};

// Only the viewport is set; every other field keeps TPageLayout's defaults. pdfPageDrawn's
// expected 476 x 357 for an 800 x 600 page in 500 x 500 matches a fit to the window.
TPageLayout fitWindow(QSize viewport)
{
    TPageLayout layout;
    layout.viewport = viewport;
    return layout;
}

// Counts a pixel as black when its lightness is below 40 of 255, so the edges of drawn squares
// still pass.
bool isBlack(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).lightness() < 40;
}

} // namespace

void TestPreviewPages::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    QVERIFY(m_fixture->isValid());
    m_item = TTemplateItem{};
    m_item.ID = u"104"_s;
    m_item.SetFileBase(TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, u"104"_s));
}

TemplateCommands::TTemplateChoice TestPreviewPages::choiceFor(const QString& checked, const QStringList& enabled) const
{
    TemplateCommands::TTemplateChoice choice;
    choice.item = &m_item;
    choice.dataDir = m_fixture->dataDir();
    choice.paper = CatalogueCodes::TPaper::A4;
    choice.format = TemplateCommands::ChooseFormat(ChoiceCodes::Format(checked), ChoiceCodes::Formats(enabled));
    return choice;
}

QString TestPreviewPages::writePdf(const QString& name, const QList<QSizeF>& pages) const
{
    return m_fixture->writeFile(name, MakeTestPdf(pages));
}

void TestPreviewPages::sourceForChoice_data()
{
    // One row per choice. The columns give the checked and enabled formats, the stepper position,
    // and what SourceForChoice should return.
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<int>("position"); // of the panel's page stepper; 0: no stepper
    QTest::addColumn<TPreviewKind>("kind");
    QTest::addColumn<QStringList>("files"); // relative to the template's base name, or to its thumbnails
    QTest::addColumn<int>("startPage");
    // All three formats enabled, so only the checked code decides the kind.
    const QStringList all{u"PDF"_s, u"EPS"_s, u"SVG"_s};
    // Position 2 gives startPage 1: the stepper counts from 1 and startPage from 0. A PDF is one
    // file whatever its page count.
    QTest::newRow("PDF: the one file, from the panel's page")
        << u"PDF"_s << all << 2 << TPreviewKind::Pdf << QStringList{u"-A4.pdf"_s} << 1;
    // One SVG per page up to pageMaximum 3, numbered from 1 after '#'. Position 3 gives startPage
    // 2.
    QTest::newRow("SVG: a file per page, named as Open names it")
        << u"SVG"_s << all << 3 << TPreviewKind::Svg << QStringList{u"-A4#1.svg"_s, u"-A4#2.svg"_s, u"-A4#3.svg"_s}
        << 2;
    // Position 0 clears pagesShown, and pagePosition is clamped to 1, so only the first page's
    // file is listed and the start is 0.
    QTest::newRow("SVG without stepper: page 1")
        << u"SVG"_s << all << 0 << TPreviewKind::Svg << QStringList{u"-A4#1.svg"_s} << 0;
    // EPS is previewed from the thumbnail pictures with two-digit page numbers. The '@' prefix
    // marks a name relative to the thumbnails folder.
    QTest::newRow("EPS: the thumbnail pages") << u"EPS"_s << all << 2 << TPreviewKind::Thumbnails
                                              << QStringList{u"@-A4#01.gif"_s, u"@-A4#02.gif"_s, u"@-A4#03.gif"_s} << 1;
    // A checked code not among the enabled ones falls back to the first enabled format, PDF here.
    // Position 1 gives start 0.
    QTest::newRow("checked format unavailable: the first available")
        << u"DOC"_s << all << 1 << TPreviewKind::Pdf << QStringList{u"-A4.pdf"_s} << 0;
    // With nothing enabled the kind is None, with no files and start 0, whatever was checked.
    QTest::newRow("no format available: nothing")
        << u"PDF"_s << QStringList{} << 1 << TPreviewKind::None << QStringList{} << 0;
}

void TestPreviewPages::sourceForChoice()
{
    QFETCH(QString, checked);
    QFETCH(QStringList, enabled);
    QFETCH(int, position);
    QFETCH(TPreviewKind, kind);
    QFETCH(QStringList, files);
    QFETCH(int, startPage);
    // Thumbnails exist in every row, so the PDF and SVG rows show they are ignored unless EPS is
    // chosen.
    m_fixture->addThumbs(u"s1"_s, u"t1"_s, u"104"_s, {u"-A4#01.gif"_s, u"-A4#02.gif"_s, u"-A4#03.gif"_s});
    TemplateCommands::TTemplateChoice choice = choiceFor(checked, enabled);
    // Position 0 stands for a panel without a stepper. qMax keeps pagePosition at least 1 even
    // then.
    choice.pagesShown = position > 0;
    choice.pagePosition = qMax(1, position);
    choice.pageMaximum = 3;

    const TPreviewSource source = SourceForChoice(choice);
    QCOMPARE(source.kind, kind);
    QStringList expected;
    const QString thumbs = m_fixture->dataDir() + u"s1/t1/104/_thumbs/104-EN-s1-t1"_s;
    // Expands each row's suffix: '@' names go under _thumbs, all others under base().
    for (const QString& file : std::as_const(files))
        expected << (file.startsWith(u'@') ? thumbs + file.mid(1) : base() + file);
    QCOMPARE(source.files, expected);
    QCOMPARE(source.startPage, startPage);
    // A source of kind None carries no template path. Any other kind carries the same path
    // TemplatePath gives for the choice.
    QCOMPARE(source.templatePath, kind == TPreviewKind::None ? QString() : TemplateCommands::TemplatePath(choice));
}

// Each row feeds a page size and layout to PageLogicalSize and PagePixelSize. Logical sizes are in
// screen units; pixel sizes are multiplied by the pixel ratio and bounded by MaxPagePixels.
void TestPreviewPages::pageSizes_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<TFitMode>("mode");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QSize>("viewport");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<QSize>("pixels");
    const QSizeF portrait(600, 800);
    // Margins of 12 on each side; a scroll bar of 15.
    QTest::newRow("window: the height limits")
        << portrait << TFitMode::Window << 1.0 << QSize(800, 500) << 1.0 << QSize(357, 476) << QSize(357, 476);
    // 400 - 24 leaves 376 wide; 800 / 600 x 376 = 501.3, rounded to 501, which fits within 900 -
    // 24.
    QTest::newRow("window: the width limits")
        << portrait << TFitMode::Window << 1.0 << QSize(400, 900) << 1.0 << QSize(376, 501) << QSize(376, 501);
    // The height at 600 - 24 = 576 wide would overflow 400 - 24, so the bar's 15 is taken as well:
    // 561 wide, 748 high.
    QTest::newRow("width: a taller page leaves room for the scroll bar")
        << portrait << TFitMode::Width << 1.0 << QSize(600, 400) << 1.0 << QSize(561, 748) << QSize(561, 748);
    // 576 wide gives 432 high, within 776, so the whole 600 - 24 width is used.
    QTest::newRow("width: a page that fits needs no scroll bar")
        << QSizeF(800, 600) << TFitMode::Width << 1.0 << QSize(600, 800) << 1.0 << QSize(576, 432) << QSize(576, 432);
    // Points are 1/72 inch: 600 x 96 / 72 = 800 and 800 x 96 / 72 = 1066.7, rounded to 1067. The
    // viewport plays no part in Zoom mode.
    QTest::newRow("zoom 1: 96 pixels per inch")
        << portrait << TFitMode::Zoom << 1.0 << QSize(300, 300) << 1.0 << QSize(800, 1067) << QSize(800, 1067);
    QTest::newRow("high-density screen: twice the pixels")
        << portrait << TFitMode::Window << 1.0 << QSize(800, 500) << 2.0 << QSize(357, 476) << QSize(714, 952);
    // Unbounded, the pixels would be 6400 x 8534. They are scaled down in proportion to 4242 x
    // 5657 under the limit, while the logical size keeps 3200 x 4267.
    QTest::newRow("zoom 4 at ratio 2: pixels bounded, size kept")
        << portrait << TFitMode::Zoom << 4.0 << QSize(300, 300) << 2.0 << QSize(3200, 4267) << QSize(4242, 5657);
    // 5.3e9 pixels at 400 % would overflow every size on the way; the page stays on screen at its largest.
    const QSizeF huge(1e9, 1e9);
    // The logical size is capped at 100000 a side, and the pixels are scaled to 4898 a side to
    // stay within MaxPagePixels.
    QTest::newRow("a MediaBox of 1e9 points at 400 %: the largest page shown")
        << huge << TFitMode::Zoom << 4.0 << QSize(300, 300) << 1.0 << QSize(100000, 100000) << QSize(4898, 4898);
    // The width is capped at 100000 and the height scaled with it to below one, then held at 1 so
    // the page never vanishes.
    QTest::newRow("a MediaBox of 1e9 x 10 points at 400 %")
        << QSizeF(1e9, 10) << TFitMode::Zoom << 4.0 << QSize(300, 300) << 1.0 << QSize(100000, 1) << QSize(100000, 1);
    // A fit ignores the page's scale: 424 - 24 = 400 a side.
    QTest::newRow("a MediaBox of 1e9 points fitted")
        << huge << TFitMode::Window << 1.0 << QSize(424, 424) << 1.0 << QSize(400, 400) << QSize(400, 400);
}

void TestPreviewPages::pageSizes()
{
    QFETCH(QSizeF, page);
    QFETCH(TFitMode, mode);
    QFETCH(qreal, zoom);
    QFETCH(QSize, viewport);
    QFETCH(qreal, ratio);
    QFETCH(QSize, logical);
    QFETCH(QSize, pixels);
    TPageLayout layout;
    layout.mode = mode;
    layout.zoom = zoom;
    layout.viewport = viewport;
    // The scroll bar's thickness that the Width rows subtract when the page would scroll.
    layout.scrollBarExtent = 15;
    layout.pixelRatio = ratio;
    QCOMPARE(PageLogicalSize(page, layout), logical);
    QCOMPARE(PagePixelSize(page, layout), pixels);
    // Every row's pixel count stays within the bound, checked in 64 bits so the product cannot
    // overflow.
    QVERIFY(qint64(pixels.width()) * pixels.height() <= MaxPagePixels);
    // A page of unknown size gets an empty logical size rather than a division by zero.
    QCOMPARE(PageLogicalSize(QSizeF(), layout), QSize());
}

void TestPreviewPages::zoomSteps_data()
{
    // The current zoom, the direction (+1 up, -1 down) and the step NextZoom should give.
    QTest::addColumn<qreal>("current");
    QTest::addColumn<int>("direction");
    QTest::addColumn<qreal>("next");
    // A fitted zoom between steps moves to the next step above it, not by a fixed factor.
    QTest::newRow("from a fit to the next step") << 0.396 << 1 << 0.5;
    QTest::newRow("from a step to the next") << 0.5 << 1 << 0.67;
    // 0.498 is close enough to the 0.5 step to count as it, so going up skips to 0.67 rather than
    // repeating 50 %.
    QTest::newRow("a fit shown as 50 % counts as 50 %") << 0.498 << 1 << 0.67;
    QTest::newRow("down from 100 %") << 1.0 << -1 << 0.75;
    QTest::newRow("down from a fit") << 0.6 << -1 << 0.5;
    // The ends hold: 4.0 cannot go higher and 0.1 cannot go lower.
    QTest::newRow("at the largest") << 4.0 << 1 << 4.0;
    QTest::newRow("at the smallest") << 0.1 << -1 << 0.1;
}

void TestPreviewPages::zoomSteps()
{
    QFETCH(qreal, current);
    QFETCH(int, direction);
    QFETCH(qreal, next);
    QCOMPARE(NextZoom(current, direction), next);
}

void TestPreviewPages::pdfPageDrawn()
{
    const QString path = writePdf(u"three.pdf"_s, ThreePages);
    // Page index 2 of the file, fitted in a 500 x 500 window, with request serial 1.
    const TRenderedPage page = RenderPage({TPreviewKind::Pdf, {path}, 2, fitWindow(QSize(500, 500)), 1});
    QCOMPARE(page.problem, TPageProblem::None);
    QCOMPARE(page.pageCount, 3);
    // Measuring a page reads it: only the page drawn is measured, however long the document.
    QCOMPARE(page.pageSizes, (QList<QSizeF>{{}, {}, ThreePages.at(2)}));
    // The page index is zero based.
    QCOMPARE(page.page, 2);
    // 476 / 800 of a point per pixel: the third page's square reaches 83 pixels, the first page's 36.
    QCOMPARE(page.image.size(), QSize(476, 357));
    QCOMPARE(page.image.devicePixelRatio(), 1.0);
    // (30, 30) lies inside the 83-pixel square and (100, 100) outside it. (70, 70) is black only
    // because this is the third page's larger square.
    QVERIFY(isBlack(page.image, 30, 30));
    QVERIFY(isBlack(page.image, 70, 70));
    QVERIFY(!isBlack(page.image, 100, 100));
    // What the document leaves transparent is paper.
    QCOMPARE(page.image.pixelColor(400, 300), QColor(Qt::white));

    // A page beyond the document is its last.
    QCOMPARE(RenderPage({TPreviewKind::Pdf, {path}, 7, fitWindow(QSize(500, 500)), 1}).page, 2);
}

void TestPreviewPages::problems_data()
{
    QTest::addColumn<TPreviewKind>("kind");
    // "-" means no file is written; "fifo" means a named pipe stands in the file's place.
    QTest::addColumn<QByteArray>("content"); // "-": no file
    QTest::addColumn<TPageProblem>("problem");
    QTest::newRow("PDF missing") << TPreviewKind::Pdf << QByteArray("-") << TPageProblem::Missing;
    QTest::newRow("PDF of garbage") << TPreviewKind::Pdf << QByteArray("%PDF-1.4 but nothing else \x01\x02")
                                    << TPageProblem::Unreadable;
    QTest::newRow("PDF empty") << TPreviewKind::Pdf << QByteArray() << TPageProblem::Unreadable;
    QTest::newRow("SVG page missing") << TPreviewKind::Svg << QByteArray("-") << TPageProblem::Missing;
    QTest::newRow("SVG of garbage") << TPreviewKind::Svg << QByteArray("<svg unclosed") << TPageProblem::Unreadable;
    // A fifo would keep the drawing thread waiting for a writer, and the program's end waiting for the thread.
    QTest::newRow("PDF that is a fifo") << TPreviewKind::Pdf << QByteArray("fifo") << TPageProblem::Unreadable;
    QTest::newRow("SVG that is a fifo") << TPreviewKind::Svg << QByteArray("fifo") << TPageProblem::Unreadable;
    // Thumbnail pages report no problem even when unreadable. The image is still null, as problems
    // checks for every row.
    QTest::newRow("thumbnail that is a fifo") << TPreviewKind::Thumbnails << QByteArray("fifo") << TPageProblem::None;
    // The picture is only a stand-in: the template file itself may be fine.
    QTest::newRow("thumbnail of garbage") << TPreviewKind::Thumbnails << QByteArray("GIF89a?") << TPageProblem::None;
}

void TestPreviewPages::problems()
{
    QFETCH(TPreviewKind, kind);
    QFETCH(QByteArray, content);
    QFETCH(TPageProblem, problem);
    // Every row uses the same path under the program folder, written, piped or left absent as
    // content says.
    const QString path = m_fixture->programDir() + u"page.file"_s;
    if (content == "fifo")
        m_fixture->makeFifo(u"page.file"_s);
    else if (content != "-")
        m_fixture->writeFile(u"page.file"_s, content);
    const TRenderedPage page = RenderPage({kind, {path}, 0, fitWindow(QSize(400, 400)), 1});
    QCOMPARE(page.problem, problem);
    // problemFile names the path exactly when a problem is reported.
    QCOMPARE(page.problemFile, problem == TPageProblem::None ? QString() : path);
    // A failed or skipped drawing leaves the image null in every row, including the thumbnail rows
    // that report no problem.
    QVERIFY(page.image.isNull());
}

void TestPreviewPages::svgImagesStayInTheTemplateFolder_data()
{
    // {in}: the template's folder, {out}: a folder beside the catalogue. The blue picture lies in the
    // template's folder, the red one outside it.
    QTest::addColumn<QString>("reference");
    // Whether the blue picture shows in the middle of the page; false means the middle stays
    // white.
    QTest::addColumn<bool>("shown");
    QTest::newRow("beside the page") << u"blue.png"_s << true;
    QTest::newRow("in a subfolder") << u"img/blue.png"_s << true;
    QTest::newRow("absolute, inside") << u"{in}/blue.png"_s << true;
    QTest::newRow("file: URL, inside") << u"file://{in}/blue.png"_s << true;
    QTest::newRow("data: URI of a picture") << u"data:image/png;base64,{png}"_s << true;
    QTest::newRow("absolute, outside") << u"{out}/red.png"_s << false;
    QTest::newRow("file: URL, outside") << u"file://{out}/red.png"_s << false;
    QTest::newRow("../ out of the folder") << u"../../../../outside/red.png"_s << false;
    QTest::newRow("a link leading out") << u"link.png"_s << false;
    QTest::newRow("a fifo") << u"fifo.png"_s << false;
    // A device file is refused even though its path is absolute.
    QTest::newRow("a device") << u"/dev/zero"_s << false;
    QTest::newRow("a web address") << u"http://127.0.0.1:9/red.png"_s << false;
    // A drawing inside a data URI is refused as a whole, since it could name the red file by its
    // own path.
    QTest::newRow("data: URI of a drawing, which could name files itself")
        << u"data:image/svg+xml;base64,{svg}"_s << false;
}

void TestPreviewPages::svgImagesStayInTheTemplateFolder()
{
    QFETCH(QString, reference);
    QFETCH(bool, shown);
    // The red picture lies outside the template's folder; no allowed reference should ever draw
    // it.
    const QString outside = m_fixture->writeFile(u"outside/red.png"_s, MakeTestPng(Qt::red));
    const QString folder = QFileInfo(base()).absolutePath();
    // writeFile takes paths under the program folder, so the template folder is made relative to
    // it.
    const QString relative = QDir(m_fixture->programDir()).relativeFilePath(folder) + u'/';
    m_fixture->writeFile(relative + u"blue.png"_s, MakeTestPng(Qt::blue));
    m_fixture->writeFile(relative + u"img/blue.png"_s, MakeTestPng(Qt::blue));
    // A link inside the folder that points at the red picture outside it.
    QVERIFY(QFile::link(outside, folder + u"/link.png"_s));
    m_fixture->makeFifo(relative + u"fifo.png"_s);
    // A small SVG whose image names the red file by absolute path, for the data-URI drawing row.
    const QByteArray redDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
        width="8" height="8"><image width="8" height="8" xlink:href=")" +
                                  outside.toUtf8() + R"("/></svg>)";
    // Fills in the row's placeholders with the real folders and base64 content.
    reference.replace(u"{in}"_s, folder)
        .replace(u"{out}"_s, QFileInfo(outside).absolutePath())
        .replace(u"{png}"_s, QString::fromLatin1(MakeTestPng(Qt::blue).toBase64()))
        .replace(u"{svg}"_s, QString::fromLatin1(redDrawing.toBase64()));
    // A white 100 x 100 page with the referenced picture over its middle square (25 to 75) and a
    // black square in the top-left corner. The reference is escaped to sit inside the attribute.
    const QString page = m_fixture->writeFile(
        relative + u"page.svg"_s,
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="100" height="100">
             <rect width="100" height="100" fill="white"/>
             <image x="25" y="25" width="50" height="50" xlink:href=")" +
            reference.toHtmlEscaped().toUtf8() + R"("/>
             <rect x="0" y="0" width="10" height="10" fill="black"/></svg>)");
    TPageLayout layout;
    layout.mode = TFitMode::Zoom;
    // Serial 1 with no latest counter, so the request is drawn as is.
    const TRenderedPage drawn = RenderPage({TPreviewKind::Svg, {page}, 0, layout, 1});
    QCOMPARE(drawn.problem, TPageProblem::None);
    QVERIFY(isBlack(drawn.image, 3, 3)); // the rest of the page is drawn either way
    const QColor centre = drawn.image.pixelColor(drawn.image.width() / 2, drawn.image.height() / 2);
    // The centre pixel lies inside the picture's square, so it is blue only when the picture was
    // loaded.
    QCOMPARE(centre, shown ? QColor(Qt::blue) : QColor(Qt::white));
}

void TestPreviewPages::supersededRequestIsSkipped()
{
    const QString path = writePdf(u"one.pdf"_s, {{600, 800}});
    // The newest serial is 5, so the request with serial 4 is out of date before drawing starts.
    const std::atomic<quint64> latest{5};
    const TRenderedPage old = RenderPage({TPreviewKind::Pdf, {path}, 0, fitWindow(QSize(400, 400)), 4}, &latest);
    QVERIFY(old.skipped);
    QVERIFY(old.image.isNull());
    // A request without a serial is never skipped.
    QVERIFY(!RenderPage({TPreviewKind::Pdf, {path}, 0, fitWindow(QSize(400, 400)), 0}, &latest).image.isNull());
}

void TestPreviewPages::onlyTheNewestRequestIsAnswered()
{
    TPageRenderer renderer;
    QSignalSpy answers(&renderer, &TPageRenderer::pageRendered);
    // A PDF source with an empty template path, starting at page 0.
    renderer.setSource({TPreviewKind::Pdf, {}, {writePdf(u"three.pdf"_s, ThreePages)}, 0});
    renderer.requestPage(0, fitWindow(QSize(400, 400)));
    // Asked at once after page 0, so page 0's answer must be dropped.
    renderer.requestPage(2, fitWindow(QSize(400, 400)));
    QTRY_VERIFY(!renderer.isPending());
    // The first page, drawn or not, arrived after the person had moved on.
    QTRY_COMPARE(answers.count(), 1);
    // A short pause to show no late answer for page 0 arrives after the one for page 2.
    QTest::qWait(50);
    QCOMPARE(answers.count(), 1);
    const auto page = answers.first().first().value<TRenderedPage>();
    QCOMPARE(page.page, 2);
    QCOMPARE(page.pageCount, 3);
    // The renderer keeps the size measured while drawing page 2.
    QCOMPARE(renderer.pageSize(2), QSizeF(800, 600));

    // A new document drops what was asked of the previous one.
    answers.clear();
    renderer.requestPage(1, fitWindow(QSize(400, 400)));
    // Replacing the source before page 1 is drawn discards that request.
    renderer.setSource({TPreviewKind::Pdf, {}, {writePdf(u"other.pdf"_s, {{600, 800}})}, 0});
    QTest::qWait(100);
    QCOMPARE(answers.count(), 0);
    // -1: the new document's page count is not yet known.
    QCOMPARE(renderer.pageCount(), -1);
}

void TestPreviewPages::cacheAnswersAtOnceUntilTheFileChanges()
{
    const QString path = writePdf(u"one.pdf"_s, {{600, 800}});
    TPageRenderer renderer;
    QSignalSpy answers(&renderer, &TPageRenderer::pageRendered);
    // The template path and the single file are the same PDF.
    const TPreviewSource source{TPreviewKind::Pdf, path, {path}, 0};
    renderer.setSource(source);
    renderer.requestPage(0, fitWindow(QSize(400, 400)));
    // The first answer never comes synchronously; it comes from a worker.
    QCOMPARE(answers.count(), 0);
    QTRY_COMPARE(answers.count(), 1);

    renderer.requestPage(0, fitWindow(QSize(400, 400)));
    QCOMPARE(answers.count(), 2); // from the cache, without a worker
    renderer.requestPage(0, fitWindow(QSize(300, 400)));
    QCOMPARE(answers.count(), 2); // another size is drawn anew
    QTRY_COMPARE(answers.count(), 3);

    // The same path with other content (and a later time) is another key.
    QTest::qWait(20);
    // Rewritten as a landscape page after a short pause, so the file's content and time both
    // change.
    writePdf(u"one.pdf"_s, {{800, 600}});
    renderer.setSource(source);
    renderer.requestPage(0, fitWindow(QSize(400, 400)));
    QCOMPARE(answers.count(), 3);
    QTRY_COMPARE(answers.count(), 4);
    // 800 x 600 fitted to 376 wide gives 282 high, so the new content was drawn rather than the
    // cached portrait.
    QCOMPARE(answers.last().first().value<TRenderedPage>().image.size(), QSize(376, 282));

    // After clearCache even an identical request goes back to a worker.
    renderer.clearCache();
    renderer.requestPage(0, fitWindow(QSize(400, 400)));
    QCOMPARE(answers.count(), 4);
    QTRY_COMPARE(answers.count(), 5);
}

void TestPreviewPages::longDocumentAnyPage()
{
    // 100,000 pages: every page is reachable, the last as well as the first. How long a page takes is the
    // benchmark's to measure; that only the drawn page is measured is pdfPageDrawn's.
    const QString path = m_fixture->writeFile(u"long.pdf"_s, MakeLongTestPdf(100'000));
    TPageRenderer renderer;
    QSignalSpy answers(&renderer, &TPageRenderer::pageRendered);
    renderer.setSource({TPreviewKind::Pdf, path, {path}, 0});
    // The last page first, then the middle, then the second, so no request relies on an earlier
    // page having been reached.
    for (const int page : {99'999, 50'000, 1}) {
        answers.clear();
        renderer.requestPage(page, fitWindow(QSize(400, 400)));
        // Long timeout: opening 100,000 pages takes a while.
        QTRY_COMPARE_WITH_TIMEOUT(answers.count(), 1, 60000);
        const auto drawn = answers.first().first().value<TRenderedPage>();
        QCOMPARE(drawn.problem, TPageProblem::None);
        QCOMPARE(drawn.page, page);
        QCOMPARE(drawn.pageCount, 100'000);
        // Checked near the bottom-left corner of each page.
        QVERIFY(isBlack(drawn.image, 40, drawn.image.height() - 40));
    }
}

void TestPreviewPages::destructionDoesNotWaitForTheDrawing()
{
    // Opening a document of 100,000 pages keeps Qt's PDF engine busy for a while, which no one can break off.
    const QString path = m_fixture->writeFile(u"long.pdf"_s, MakeLongTestPdf(100'000));
    // The pool is shared by every renderer, so drawings from earlier tests could still be running.
    QThreadPool& pool = TPageRenderer::pool();
    // Lets earlier work finish, so the active count below belongs only to this renderer.
    QVERIFY(pool.waitForDone(30000));
    {
        TPageRenderer renderer;
        renderer.setSource({TPreviewKind::Pdf, path, {path}, 0});
        renderer.requestPage(0, fitWindow(QSize(400, 400)));
        // Waits until the drawing has started before the renderer leaves scope.
        QTRY_VERIFY(pool.activeThreadCount() > 0);
    }
    // The renderer is gone and the drawing goes on: the destructor did not wait for it.
    QVERIFY(pool.activeThreadCount() > 0);
    // Lets the drawing end before the test finishes, so no worker outlives the test's files.
    QVERIFY(pool.waitForDone(30000));
}

QTEST_MAIN(TestPreviewPages)
#include "test_previewpages.moc"
