/*
 * Qt unit tests for template file naming: thumbnail paths, page suffixes, full template file
 * names, the availability scan that fills an item's packed flags, and preview lookup with page
 * listing. The helpers build an item whose file base comes from TFixtureBuilder and read its set
 * flags back as slot indices. Availability is computed two ways, by a folder-listing parser
 * (CheckAvailability, ScanAvailability) and by existence probes (the ByProbe variants). Most
 * availability tests run both on copies of one fresh item and require the same counts and flags.
 * Each slot works in its own TFixtureBuilder folder tree.
 */
#include "catalogue/FileNaming.h"

#include "ChoiceCodes.h"
#include "FixtureBuilder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace FileNaming;

namespace {

// Returns an item with only ID and a whole FileBase set. Its availability is unchecked, so each
// scan starts from an empty table.
TTemplateItem entry(const QString& style, const QString& theme, const QString& id)
{
    TTemplateItem item;
    item.ID = id;
    item.SetFileBase(TFixtureBuilder::fileBase(style, theme, id));
    return item;
}

// Lists the set flag indices in ascending order, for comparison with lists built by slot().
QList<int> trueSlots(const TTemplateItem& item)
{
    QList<int> setSlots;
    for (int i = 0; i < CatalogueCodes::AvailCount; ++i) {
        if (item.AvailFlags().test(i))
            setSlots.append(i);
    }
    return setSlots;
}

// Uses the same packing as the item's availability table, six papers of eight formats per
// orientation, so slot(1, 5, 4) is 48 + 40 + 4 = 92.
constexpr int slot(int orient, int paper, int format)
{
    return orient * 48 + paper * 8 + format;
}

// Every name the availability check probes, as suffixes after the base path.
QStringList allProbeSuffixes()
{
    // Paper 5 has no paper part, and only its portrait pass is kept because its names carry no
    // orientation mark. That gives (2 * 6 - 1) * 8 = 88 names. Formats 1 and 2 are listed only in
    // their first-page form "#1.".
    QStringList suffixes;
    for (int o = 0; o < 2; ++o) {
        for (int p = 0; p < 6; ++p) {
            if (p == 5 && o == 1)
                continue;
            // Other papers add "-", the paper name and the orientation mark; the data rows show
            // this gives names such as "-A4" and "-A4-L".
            const QString stem = p == 5 ? QString()
                                        : QLatin1Char('-') + CatalogueCodes::PaperNames[p].toString() +
                                              CatalogueCodes::OrientMarks[o].toString();
            for (int f = 0; f < 8; ++f) {
                const QString ext = CatalogueCodes::FormatExts[f].toString();
                suffixes.append(stem + (f == 1 || f == 2 ? QStringLiteral("#1.") : QStringLiteral(".")) + ext);
            }
        }
    }
    return suffixes;
}

} // namespace

class TestFileNaming final : public QObject
{
    Q_OBJECT

private slots:
    void thumbPath_data();
    void thumbPath();
    void pageSuffix_data();
    void pageSuffix();
    void templateFileName_data();
    void templateFileName();
    void baseName();

    void availability_data();
    void availability();
    void availabilityFilesOnly();
    void availabilityMissingOrEmptyFolder();
    void availabilityAgreesWithProbes();
    void ensureAvailabilityRunsOnce();

    void findPreview_data();
    void findPreview();
    void previewOfIdInsideStyle();
    void listPagesOrder();
};

void TestFileNaming::thumbPath_data()
{
    QTest::addColumn<QString>("fileBase");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("normal") << "s1\\t2\\104\\104-EN-s1-t2"
                            << "104"
                            << "s1\\t2\\104\\_thumbs\\104-EN-s1-t2";
    // ThumbPath inserts "_thumbs\\" after every occurrence of the id followed by a backslash, so a
    // style folder ending in the id gets it as well.
    QTest::newRow("style ends with id") << "X12\\t\\12\\12-EN-X12-t"
                                        << "12"
                                        << "X12\\_thumbs\\t\\12\\_thumbs\\12-EN-X12-t";
    // In "s\\7\\7\\7-EN-s-7" both "7\\" folders gain "_thumbs", while the file name "7-EN" has no
    // backslash after the id and is left alone.
    QTest::newRow("theme equals id") << "s\\7\\7\\7-EN-s-7"
                                     << "7"
                                     << "s\\7\\_thumbs\\7\\_thumbs\\7-EN-s-7";
    // "a12" is not changed for id "A12" because the match keeps letter case.
    QTest::newRow("case counts") << "a12\\t\\A12\\A12-EN-a12-t"
                                 << "A12"
                                 << "a12\\t\\A12\\_thumbs\\A12-EN-a12-t";
}

void TestFileNaming::thumbPath()
{
    QFETCH(QString, fileBase);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QCOMPARE(ThumbPath(fileBase, id), expected);
}

void TestFileNaming::pageSuffix_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("expected");
    // pdf and an empty format get no suffix, while eps and svg always get one. With the stepper
    // hidden the suffix is "#1" whatever the position. When the stepper is shown, the page is
    // padded to two digits once the maximum reaches ten and never to more: page 5 of 120 is "#05",
    // page 100 is "#100".
    QTest::newRow("pdf has none") << "pdf" << true << 3 << 5 << "";
    QTest::newRow("no format has none") << "" << false << 1 << 1 << "";
    QTest::newRow("single page eps") << "eps" << false << 1 << 1 << "#1";
    QTest::newRow("hidden stepper ignores position") << "svg" << false << 4 << 12 << "#1";
    QTest::newRow("fewer than ten") << "svg" << true << 3 << 9 << "#3";
    QTest::newRow("ten or more, low page") << "eps" << true << 7 << 10 << "#07";
    QTest::newRow("ten or more, page ten") << "eps" << true << 10 << 10 << "#10";
    QTest::newRow("hundred pages, page five") << "eps" << true << 5 << 120 << "#05";
    QTest::newRow("hundred pages, page 100") << "svg" << true << 100 << 120 << "#100";
}

void TestFileNaming::pageSuffix()
{
    QFETCH(QString, format);
    QFETCH(bool, shown);
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(QString, expected);
    QCOMPARE(PageSuffix(ChoiceCodes::Format(format), shown, position, maximum), expected);
}

void TestFileNaming::templateFileName_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    // A paper-based name is the base plus "-" and the paper, then "-L" when landscape, then the
    // page suffix, a dot and the extension.
    QTest::newRow("pdf A4") << "pdf"
                            << "A4" << false << ""
                            << "-A4.pdf";
    QTest::newRow("doc Legal landscape") << "doc"
                                         << "Legal" << true << ""
                                         << "-Legal-L.doc";
    QTest::newRow("eps single page") << "eps"
                                     << "A4" << false << "#1"
                                     << "-A4#1.eps";
    QTest::newRow("svg page 3") << "svg"
                                << "A4" << true << "#3"
                                << "-A4-L#3.svg";
    QTest::newRow("eps page 7 of ten") << "eps"
                                       << "A3" << false << "#07"
                                       << "-A3#07.eps";
    // odp and ppt drop paper, orientation and the page suffix, leaving the base plus the
    // extension.
    QTest::newRow("odp ignores paper") << "odp"
                                       << "A3" << true << "#2"
                                       << ".odp";
    QTest::newRow("ppt ignores paper") << "ppt"
                                       << "Screen" << false << ""
                                       << ".ppt";
    // The screen size: one file for both orientations, without paper part, as availability finds it.
    QTest::newRow("screen has no paper part") << "pdf"
                                              << "Screen" << true << ""
                                              << ".pdf";
    QTest::newRow("screen page series") << "eps"
                                        << "Screen" << false << "#2"
                                        << "#2.eps";
    // An empty format still ends in the dot, so the name has no extension.
    QTest::newRow("no format ends in the dot") << ""
                                               << "Letter" << true << ""
                                               << "-Letter-L.";
}

void TestFileNaming::templateFileName()
{
    QFETCH(QString, format);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    const TTemplateItem item = entry(QStringLiteral("s1"), QStringLiteral("t2"), QStringLiteral("104"));
    // The expected path is the data folder, then the item's folders and base name, then the part
    // from the row.
    QCOMPARE(TemplateFileName(QStringLiteral("/data/EN/"), item, ChoiceCodes::Format(format), ChoiceCodes::Paper(paper),
                              landscape, suffix),
             QStringLiteral("/data/EN/s1/t2/104/104-EN-s1-t2") + expected);
}

void TestFileNaming::baseName()
{
    // BaseName keeps the text after the last backslash, or the whole text when there is none.
    QCOMPARE(BaseName(QStringLiteral("s1\\t2\\104\\104-EN-s1-t2")), QStringLiteral("104-EN-s1-t2"));
    QCOMPARE(BaseName(QStringLiteral("plain")), QStringLiteral("plain"));
}

void TestFileNaming::availability_data()
{
    // count is the returned number of variants found and setSlots the expected flags. They differ
    // for the screen size, where one file sets both orientations' flags but counts once.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("setSlots");
    QTest::newRow("screen ppt only") << QStringList{".ppt"} << 1 << QList<int>{slot(0, 5, 4), slot(1, 5, 4)};
    QTest::newRow("both orientations") << QStringList{"-A4.pdf", "-A4-L.pdf"} << 2
                                       << QList<int>{slot(0, 1, 0), slot(1, 1, 0)};
    QTest::newRow("eps series #1") << QStringList{"-Letter#1.eps", "-Letter#2.eps"} << 1 << QList<int>{slot(0, 3, 1)};
    QTest::newRow("svg series #01") << QStringList{"-A3-L#01.svg", "-A3-L#02.svg"} << 1 << QList<int>{slot(1, 0, 2)};
    // The "#1" and "#01" forms of a first page are both accepted and land in one slot, counted
    // once; "#001" is not probed.
    QTest::newRow("#1 and #01 count once") << QStringList{"-A4#1.eps", "-A4#01.eps"} << 1 << QList<int>{slot(0, 1, 1)};
    QTest::newRow("screen series") << QStringList{"#01.svg"} << 1 << QList<int>{slot(0, 5, 2), slot(1, 5, 2)};
    QTest::newRow("#001 not probed") << QStringList{"-A4#001.eps"} << 0 << QList<int>{};
    QTest::newRow("page form only for eps and svg")
        << QStringList{"-A4.eps", "-A4#1.pdf", "#1.ppt", "-A5.svg"} << 0 << QList<int>{};
    QTest::newRow("letter case counts") << QStringList{"-a4.pdf", "-A4.PDF", "-A4-l.pdf", "-LETTER.doc"} << 0
                                        << QList<int>{};
    // Every near miss is rejected: a doubled mark, an extra extension, trailing text, an unknown
    // paper, a missing dot or extension, a blank before the dot, or text before the screen base.
    QTest::newRow("near misses") << QStringList{"-A4-L-L.pdf", "-A4.pdf.bak", "-A4x.pdf", "-B5.pdf", "-A4",
                                                ".",           "-.pdf",       "--A4.pdf", "-A4-L",   "#1",
                                                "#1.",         "-A4#1eps",    "x.ppt",    "-A4 .pdf"}
                                 << 0 << QList<int>{};
    // Screen names carry no orientation mark, so "-L" forms of them are not variants.
    QTest::newRow("landscape screen name is not a variant") << QStringList{"-L.ppt", "-L.pdf"} << 0 << QList<int>{};
    // With every probed name present the count reaches the maximum of 88; setSlots stays empty and
    // is not compared for this row.
    QTest::newRow("every variant") << allProbeSuffixes() << 88 << QList<int>{};
}

void TestFileNaming::availability()
{
    QFETCH(QStringList, files);
    QFETCH(int, count);
    QFETCH(QList<int>, setSlots);
    TFixtureBuilder fixture;
    fixture.addTemplateFiles(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("9"), files);
    // Files of other entries whose base names share a prefix with this one must not count.
    fixture.writeFile(QStringLiteral("EN/s/t/9/99-EN-s-t-A4.pdf"));
    // "9-EN-s-t2-…" begins with this entry's base and "99-EN-s-t-…" contains it, so a parser that
    // matched a bare prefix or substring would count them.
    fixture.writeFile(QStringLiteral("EN/s/t/9/9-EN-s-t2-A4.pdf"));
    fixture.writeFile(QStringLiteral("EN/s/t/9/9-EN-s-t2.ppt"));

    TTemplateItem fast = entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("9"));
    // probe is copied before any scan, so both copies start unchecked and empty.
    TTemplateItem probe = fast;
    QCOMPARE(CheckAvailability(fixture.dataDir(), fast), count);
    QVERIFY(fast.AvailChecked);
    QCOMPARE(CheckAvailabilityByProbe(fixture.dataDir(), probe), count);
    QVERIFY(probe.AvailChecked);
    QCOMPARE(trueSlots(fast), trueSlots(probe));
    if (count != 88)
        QCOMPARE(trueSlots(fast), setSlots);
    // The screen size holds one answer for both orientations.
    for (int f = 0; f < 8; ++f)
        QCOMPARE(fast.AvailAt(1, 5, f), fast.AvailAt(0, 5, f));
}

void TestFileNaming::availabilityFilesOnly()
{
    TFixtureBuilder fixture;
    // dataDir() + "s/t/9/" is the folder that writeFile reaches through "EN/s/t/9/", which is why
    // those paths carry the extra "EN/".
    const QString folder = fixture.dataDir() + QStringLiteral("s/t/9/");
    const QString base = folder + QStringLiteral("9-EN-s-t");
    fixture.addTemplateFiles(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("9"), {"-A5.odt"});
    QVERIFY(QDir().mkpath(base + QStringLiteral("-A4.pdf")));   // a folder is no variant
    QVERIFY(QDir().mkpath(base + QStringLiteral("-A3#1.eps"))); // nor does it hide the second page form
    fixture.writeFile(QStringLiteral("EN/s/t/9/9-EN-s-t-A3#01.eps"));
    QVERIFY(QFile::link(base + QStringLiteral("-A5.odt"), base + QStringLiteral("-A5.odg")));   // link to a file
    QVERIFY(QFile::link(base + QStringLiteral("-gone.pdf"), base + QStringLiteral("-A5.pdf"))); // dangling
    QVERIFY(QFile::link(folder, base + QStringLiteral(".odp")));                                // link to a folder

    TTemplateItem fast = entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("9"));
    TTemplateItem probe = fast;
    // Three variants count: the A3 "#01" eps page, the A5 odt file and the link to it named odg.
    // Folders named like variants, the dangling link and the link to a folder do not count.
    QCOMPARE(CheckAvailability(fixture.dataDir(), fast), 3);
    QCOMPARE(CheckAvailabilityByProbe(fixture.dataDir(), probe), 3);
    QCOMPARE(trueSlots(fast), (QList<int>{slot(0, 0, 1), slot(0, 2, 5), slot(0, 2, 6)}));
    QCOMPARE(trueSlots(probe), trueSlots(fast));
}

void TestFileNaming::availabilityMissingOrEmptyFolder()
{
    TFixtureBuilder fixture;
    TTemplateItem missing = entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("1"));
    TAvailFlags stale;
    for (int i = 0; i < CatalogueCodes::AvailCount; ++i)
        stale.set(i, true);
    missing.SetAvailFlags(stale); // stale answers must not survive
    // The scan reports whether the template folder exists separately from the count, so a missing
    // folder and an empty one both count 0 but differ in folderFound. The missing one is still
    // marked checked, with every flag cleared.
    const TAvailScan none = ScanAvailability(fixture.dataDir(), missing);
    QVERIFY(!none.folderFound);
    QCOMPARE(none.count, 0);
    QVERIFY(missing.AvailChecked);
    QVERIFY(trueSlots(missing).isEmpty());
    QVERIFY(!ScanAvailabilityByProbe(fixture.dataDir(), missing).folderFound);

    fixture.addTemplateFiles(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("1"), {});
    TTemplateItem empty = entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("1"));
    const TAvailScan found = ScanAvailability(fixture.dataDir(), empty);
    QVERIFY(found.folderFound);
    QCOMPARE(found.count, 0);
    const TAvailScan probed = ScanAvailabilityByProbe(fixture.dataDir(), empty);
    QVERIFY(probed.folderFound);
    QCOMPARE(probed.count, 0);
}

void TestFileNaming::availabilityAgreesWithProbes()
{
    // Names near the probed ones: the listing parser must answer exactly as the existence tests do.
    QStringList pool = allProbeSuffixes();
    // probes holds a copy, so appending to pool inside the loop does not disturb the iteration.
    const QStringList probes = pool;
    for (const QString& probe : probes) {
        QString variant = probe;
        variant.replace(QStringLiteral("#1."), QStringLiteral("#01."));
        // For each probed name the pool gains its "#01" and "#001" forms, an upper-case copy, a
        // trailing "x", a leading "-L" and a lower-case "-a" paper initial, so the near-miss kinds
        // of the data rows are mixed with real names.
        pool << variant << QString(probe).replace(QStringLiteral("#1."), QStringLiteral("#001.")) << probe.toUpper()
             << probe + QStringLiteral("x") << QStringLiteral("-L") + probe
             << QString(probe).replace(QStringLiteral("-A"), QStringLiteral("-a"));
    }
    pool.removeDuplicates();

    TFixtureBuilder fixture;
    // A fixed seed makes every run generate the same file sets, so a failure can be reproduced.
    QRandomGenerator random(20260315);
    for (int e = 0; e < 40; ++e) {
        const QString id = QString::number(e);
        QStringList files;
        // wanted can be 0, which gives an empty folder. Names are drawn with replacement, so the
        // same name can be picked twice.
        const int wanted = int(random.bounded(pool.size()));
        for (int i = 0; i < wanted; ++i)
            files << pool[random.bounded(pool.size())];
        // Each entry has its own id and therefore its own folder, so earlier entries' files stay
        // out of later scans.
        fixture.addTemplateFiles(QStringLiteral("s"), QStringLiteral("t"), id, files);
        TTemplateItem fast = entry(QStringLiteral("s"), QStringLiteral("t"), id);
        TTemplateItem probe = fast;
        const int fastCount = CheckAvailability(fixture.dataDir(), fast);
        QCOMPARE(fastCount, CheckAvailabilityByProbe(fixture.dataDir(), probe));
        QCOMPARE(trueSlots(fast), trueSlots(probe));
        // No scan can find more than the 88 probed names.
        QVERIFY(fastCount <= 88);
    }
}

void TestFileNaming::ensureAvailabilityRunsOnce()
{
    TFixtureBuilder fixture;
    fixture.addTemplateFiles(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("1"), {"-A4.pdf"});
    TTemplateItem item = entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("1"));
    // The item is unchecked, so this call scans and sets slot (0, 1, 0) for "-A4.pdf".
    EnsureAvailability(fixture.dataDir(), item);
    QVERIFY(item.AvailChecked);
    QVERIFY(item.AvailAt(0, 1, 0));
    // A filled table is trusted and never re-read.
    QVERIFY(QFile::remove(fixture.dataDir() + QStringLiteral("s/t/1/1-EN-s-t-A4.pdf")));
    EnsureAvailability(fixture.dataDir(), item);
    // The flag survives although the file is gone, which shows the second call did not scan.
    QVERIFY(item.AvailAt(0, 1, 0));
}

void TestFileNaming::findPreview_data()
{
    QTest::addColumn<QStringList>("thumbs");
    QTest::addColumn<int>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path"); // after the thumbnail base

    const int none = int(TPreviewKind::None);
    const int single = int(TPreviewKind::Single);
    const int series = int(TPreviewKind::Series);
    // As the rows expect, a single image "-A4.gif" for the chosen paper and orientation wins over
    // a page series "-A4#n.gif", and a sized series wins over any generic image. A series is found
    // by its first page as "#1", "#01" or "#001", and its path stops at "#".
    QTest::newRow("sized single") << QStringList{"-A4.gif", ".gif"} << 1 << false << single << "-A4.gif";
    QTest::newRow("single beats series") << QStringList{"-A4#1.gif", "-A4.gif"} << 1 << false << single << "-A4.gif";
    QTest::newRow("series #1") << QStringList{"-A4#1.gif", "-A4#2.gif"} << 1 << false << series << "-A4#";
    QTest::newRow("series #01") << QStringList{"-A4#01.gif"} << 1 << false << series << "-A4#";
    QTest::newRow("series #001") << QStringList{"-A4#001.gif"} << 1 << false << series << "-A4#";
    QTest::newRow("series #0001 not") << QStringList{"-A4#0001.gif"} << 1 << false << none << "";
    QTest::newRow("sized series beats generic single")
        << QStringList{"-A3-L#1.gif", "-L.gif"} << 0 << true << series << "-A3-L#";
    QTest::newRow("generic fallback") << QStringList{".gif"} << 1 << false << single << ".gif";
    // The generic fallback follows orientation, "-L.gif" for landscape and ".gif" for portrait; a
    // sized image of the other orientation is never used.
    QTest::newRow("generic landscape fallback") << QStringList{".gif", "-L.gif"} << 2 << true << single << "-L.gif";
    QTest::newRow("generic series fallback") << QStringList{"#1.gif"} << 4 << false << series << "#";
    QTest::newRow("other orientation not used") << QStringList{"-A4-L.gif"} << 1 << false << none << "";
    // For paper 5 a portrait request takes "-L.gif" before ".gif", and a landscape request does
    // not fall back to ".gif" at all.
    QTest::newRow("screen uses landscape mark") << QStringList{"-L.gif", ".gif"} << 5 << false << single << "-L.gif";
    QTest::newRow("screen falls back by orientation") << QStringList{".gif"} << 5 << false << single << ".gif";
    QTest::newRow("screen landscape without -L") << QStringList{".gif"} << 5 << true << none << "";
    QTest::newRow("nothing") << QStringList{} << 1 << false << none << "";
}

void TestFileNaming::findPreview()
{
    QFETCH(QStringList, thumbs);
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(int, kind);
    QFETCH(QString, path);
    TFixtureBuilder fixture;
    fixture.addThumbs(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("5"), thumbs);
    const TTemplateItem item = entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("5"));
    const TPreview preview = FindPreview(fixture.dataDir(), item, paper, landscape);
    QCOMPARE(int(preview.kind), kind);
    // On success path is the full path in the entry's _thumbs folder; when nothing is found it is
    // empty.
    QCOMPARE(preview.path, kind == int(TPreviewKind::None)
                               ? QString()
                               : fixture.dataDir() + QStringLiteral("s/t/5/_thumbs/5-EN-s-t") + path);
}

void TestFileNaming::previewOfIdInsideStyle()
{
    // Style X12 ends with template id 12: its name gets "_thumbs" too, so the real thumbnails are not found.
    TFixtureBuilder fixture;
    fixture.addThumbs(QStringLiteral("X12"), QStringLiteral("t"), QStringLiteral("12"), {"-A4.gif"});
    const TTemplateItem item = entry(QStringLiteral("X12"), QStringLiteral("t"), QStringLiteral("12"));
    // The thumbnail path built for this item also inserts "_thumbs" under X12, as in the thumbPath
    // rows, so the image written under the template folder is never looked at.
    QCOMPARE(int(FindPreview(fixture.dataDir(), item, 1, false).kind), int(TPreviewKind::None));
}

void TestFileNaming::listPagesOrder()
{
    TFixtureBuilder fixture;
    QStringList thumbs;
    // Twelve pages make two-digit numbers and so show the text sort order below.
    for (int page = 1; page <= 12; ++page)
        thumbs << QStringLiteral("-A4#%1.gif").arg(page);
    thumbs << "-A4-L#1.gif"
           << "-A4.gif"
           << "-A3#1.gif";
    fixture.addThumbs(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("5"), thumbs);
    const QString base = fixture.dataDir() + QStringLiteral("s/t/5/_thumbs/5-EN-s-t");
    QVERIFY(QDir().mkpath(base + QStringLiteral("-A4#13.gif"))); // folders are no pages

    const TPreview preview =
        FindPreview(fixture.dataDir(), entry(QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("5")), 1, false);
    QCOMPARE(int(preview.kind), int(TPreviewKind::Single)); // the single image wins over the series
    QStringList expected;
    // ListPages sorts the names as plain text, so pages 10 to 12 come before 2. It returns only
    // files of this series: the landscape series, the single image, the A3 series and the folder
    // named like page 13 are left out.
    for (const char* page : {"1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"})
        expected << base + QStringLiteral("-A4#") + QLatin1String(page) + QStringLiteral(".gif");
    QCOMPARE(ListPages(base + QStringLiteral("-A4#")), expected);
    // A series with no pages, or a folder that does not exist, gives an empty list.
    QVERIFY(ListPages(base + QStringLiteral("-Legal#")).isEmpty());
    QVERIFY(ListPages(fixture.dataDir() + QStringLiteral("nowhere/x#")).isEmpty());
}

// QTEST_GUILESS_MAIN builds a main that runs every private slot without a GUI application; the
// .moc include serves the Q_OBJECT class declared here.
QTEST_GUILESS_MAIN(TestFileNaming)
#include "test_file_naming.moc"
