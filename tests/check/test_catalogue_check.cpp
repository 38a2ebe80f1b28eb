/*
 * Tests the catalogue checker on the catalogues CheckFixtures writes and on small catalogues built
 * per test. The broken catalogue is written and checked once in initTestCase. brokenCatalogue then
 * looks up each row of BrokenFindings in that result, and brokenCatalogueHasNothingElse requires
 * that the result hold nothing else, be sorted by FindingLess and repeat on a second run. The
 * other tests build a fresh fixture per data row, run CheckDataFolders and compare codes, paths,
 * lines, texts and entry counts. Their cases cover the loader's own count, folders without read
 * permission, lone files without thumbnails and the fields of PDF forms.
 */
#include "catalogue/CatalogueLoader.h"
#include "check/CatalogueCheck.h"

#include "CheckFixtures.h"
#include "FixtureBuilder.h"
#include "FormPdf.h"
#include "PermissionBits.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <iterator>

using namespace CatalogueCheck;

namespace {

// One expected finding: code, file, line and column must match exactly, while the text only has to
// contain the fragment.
struct TExpected
{
    const char* code;
    // Folder findings end the path in a slash, as EN/s1/t1/999/; the path is appended to
    // programDir() with no separator added.
    const char* file; // below the program folder
    // Line and column are 0 for findings about a whole file or folder rather than a place in an
    // XML file.
    int line;
    int column;
    const char* fragment; // of the text
};

// Every defect of CheckFixtures::WriteBrokenCatalogue, where it is reported.
const TExpected BrokenFindings[] = {
    // What the load stops at, takes as missing or passes over.
    {"xml-not-well-formed", "CS/styles.xml", 3, 34, "tag mismatch"},
    {"xml-doctype", "CS/themes.xml", 2, 1, "document type declaration"},
    {"xml-stray-text", "CS/templates.xml", 9, 9, "the text \"the rest follows\""},
    {"xml-stray-text", "EN/themes.xml", 6, 37, "a CDATA section"},
    {"catalogue-file-missing", "DE/templates.xml", 0, 0, "templates.xml is missing"},
    {"catalogue-file-unreadable", "DE/themes.xml", 0, 0, "not a regular file"},
    {"no-styles", "DE/styles.xml", 0, 0, "no usable style"},
    // Identifiers the load skips, cuts or doubles.
    {"id-skipped", "EN/styles.xml", 6, 3, "\"a/b\" holds a path separator"},
    {"id-skipped", "EN/themes.xml", 5, 3, "is blank"},
    {"id-skipped", "EN/templates.xml", 9, 9, "\"../x\" holds a path separator"},
    {"name-missing", "EN/styles.xml", 7, 3, "\"s3\" has no display name"},
    {"id-with-equals", "EN/styles.xml", 8, 3, "reads it as \"x\""},
    {"kind-skipped", "EN/templates.xml", 13, 3, "\"Nameless\""},
    {"duplicate-style-id", "EN/styles.xml", 5, 3, "first at line 3"},
    {"duplicate-theme-id", "EN/themes.xml", 6, 3, "first at line 3"},
    {"duplicate-template-id", "EN/templates.xml", 8, 9, "first at line 6"},
    // Templates, styles and themes without files.
    {"template-without-files", "EN/templates.xml", 7, 9, "\"101\""},
    {"style-folder-missing", "EN/styles.xml", 4, 3, "s2/"},
    {"theme-folder-missing", "EN/themes.xml", 4, 3, "\"t2\""},
    // Files and folders no entry reaches.
    {"unreachable-file", "EN/s1/t1/100/100-EN-s1-t1-B5.pdf", 0, 0, "unknown paper code \"B5\""},
    {"unreachable-file", "EN/s1/t1/100/100-EN-s1-t1-a4.odt", 0, 0, "letter case"},
    {"unreachable-file", "EN/s1/t1/100/100-CS-s1-t1-A4.pdf", 0, 0, "language code CS"},
    {"unreachable-file", "EN/s1/t1/100/100-EN-s1-t1-A4.docx", 0, 0, "unknown format extension \"docx\""},
    {"unreachable-file", "EN/s1/t1/100/100-EN-s1-t1-A4#1.pdf", 0, 0, "only EPS and SVG"},
    {"unreachable-file", "EN/s1/t1/100/_thumbs/100-EN-s1-t1-A4.png", 0, 0, "GIF pictures"},
    {"unreachable-file", "EN/s1/stray.txt", 0, 0, "style folder"},
    {"unreachable-folder", "EN/s1/t1/100/old/", 0, 0, "template folder holds only"},
    {"unreachable-folder", "EN/s1/t1/999/", 0, 0, "no template has the id \"999\""},
    {"unreachable-folder", "EN/zz/", 0, 0, "no style has the id \"zz\""},
    // Page series.
    {"page-series-gap", "EN/s1/t1/100/100-EN-s1-t1-A4#4.eps", 0, 0, "page 3"},
    {"page-series-mixed", "EN/s1/t1/100/100-EN-s1-t1-A4#02.svg", 0, 0, "#02 beside #1"},
    {"page-series-numbering", "EN/s1/t1/100/100-EN-s1-t1-A4-L#001.eps", 0, 0, "#001"},
    // Thumbnails.
    {"thumbnail-missing", "EN/s1/t1/100/", 0, 0, "for A4 landscape:"},
    {"thumbnail-not-gif", "EN/s1/t1/100/_thumbs/100-EN-s1-t1-A3.gif", 0, 0, "not a GIF picture"},
    {"thumbnail-series-mismatch", "EN/s1/t1/100/_thumbs/100-EN-s1-t1-A5#1.gif", 0, 0, "1 page, the file series EPS 2"},
    // Language files.
    {"lang-not-found", "DE/res/Langs/", 0, 0, "Language not found"},
    {"lang-file-unreadable", "CS/res/Langs/big.CS.lng", 0, 0, "larger than"},
    {"lang-file-unreadable", "CS/res/Langs/nul.CS.lngu", 0, 0, "line 2: the file holds a NUL character"},
    {"lang-missing-constant", "CS/res/Langs/main.CS.lng", 0, 0, "STR_SCREEN, which EN sets"},
    {"lang-missing-text", "EN/res/Langs/main.EN.lng", 0, 0, "TFRMBKVIEW.IMGABOUT.HINT, which CS sets"},
};

} // namespace

// Qt Test runs each private slot as a test, and a slot named X_data supplies the rows of X.
class TestCatalogueCheck final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void brokenCatalogue_data();
    void brokenCatalogue();
    void brokenCatalogueHasNothingElse();
    void cleanCatalogue();
    void entriesAsTheLoadMakesThem_data();
    void entriesAsTheLoadMakesThem();
    void loadStopHidesUnreachedFolders_data();
    void loadStopHidesUnreachedFolders();
    void onlyFileNeedsThumbnail_data();
    void onlyFileNeedsThumbnail();
    void unreadableFolderIsAnError_data();
    void unreadableFolderIsAnError();
    void findingKindsInTheirOrder();
    void formFields_data();
    void formFields();

private:
    // The plain dataDir() is the EN folder, as the EN/ paths of BrokenFindings show.
    QStringList brokenFolders() const { return {m_broken.dataDir(), m_broken.dataDir("CS"), m_broken.dataDir("DE")}; }

    // The broken catalogue is built and checked once; the tests only read the result.
    TFixtureBuilder m_broken;
    // Filled in initTestCase before any test slot runs; the two broken-catalogue tests only read
    // it.
    TCheckResult m_brokenResult;
};

void TestCatalogueCheck::initTestCase()
{
    // If this fails, Qt Test runs none of the test slots.
    QVERIFY(m_broken.isValid());
    CheckFixtures::WriteBrokenCatalogue(m_broken);
    m_brokenResult = CheckDataFolders(brokenFolders());
}

void TestCatalogueCheck::brokenCatalogue_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file"); // below the program folder
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("fragment");
    // Each row's name joins code, file and line, as "xml-doctype CS/themes.xml:2", so a failing
    // row names its defect.
    for (const TExpected& expected : BrokenFindings)
        QTest::addRow("%s %s:%d", expected.code, expected.file, expected.line)
            << QString::fromLatin1(expected.code) << QString::fromLatin1(expected.file) << expected.line
            << expected.column << QString::fromUtf8(expected.fragment);
}

void TestCatalogueCheck::brokenCatalogue()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, fragment);
    // Findings carry absolute paths, so the table's relative path is prefixed with the program
    // folder.
    const QString path = m_broken.programDir() + file;
    QStringList matching;
    for (const TFinding& finding : m_brokenResult.findings) {
        if (finding.code == code && finding.file == path && finding.line == line && finding.column == column)
            matching << finding.text;
    }
    // Exactly one: a defect reported twice fails here just like one never reported; on failure the
    // whole text is printed.
    QCOMPARE(matching.size(), 1);
    QVERIFY2(matching.first().contains(fragment), qPrintable(matching.first()));
}

// One finding per defect: every finding is one of the table's, and the report is in its order.
void TestCatalogueCheck::brokenCatalogueHasNothingElse()
{
    QStringList unexpected;
    for (const TFinding& finding : m_brokenResult.findings) {
        // A finding counts as listed when a row has its code, path, line and column; texts are
        // left to brokenCatalogue.
        const bool listed = std::any_of(std::begin(BrokenFindings), std::end(BrokenFindings), [&](const TExpected& e) {
            return finding.code == QLatin1String(e.code) && finding.file == m_broken.programDir() + e.file &&
                   finding.line == e.line && finding.column == e.column;
        });
        if (!listed)
            unexpected << FormatFinding(finding);
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    // With every finding listed, equal counts mean no two findings share a row, even when this
    // slot runs alone.
    QCOMPARE(m_brokenResult.findings.size(), std::size(BrokenFindings));
    // FindingLess is the order the report must keep, so any finding out of place fails here.
    QVERIFY(std::is_sorted(m_brokenResult.findings.cbegin(), m_brokenResult.findings.cend(), FindingLess));
    // A second run reports the same, whatever the threads did.
    QCOMPARE(CheckDataFolders(brokenFolders()).findings, m_brokenResult.findings);
}

void TestCatalogueCheck::cleanCatalogue()
{
    TFixtureBuilder fixture;
    CheckFixtures::WriteCleanCatalogue(fixture);
    // The clean catalogue has no DE folder; both folders checked must come out without findings.
    const TCheckResult result = CheckDataFolders({fixture.dataDir(), fixture.dataDir("CS")});
    QStringList findings;
    // Formatted so that a failure prints each finding in full.
    for (const TFinding& finding : result.findings)
        findings << FormatFinding(finding);
    QVERIFY2(findings.isEmpty(), qPrintable(findings.join(u'\n')));
    // Entries are counted over both folders together.
    QCOMPARE(result.entries, 8);
}

// The entries counted are those the load makes: duplicates, cut ids and a load that stops included.
void TestCatalogueCheck::entriesAsTheLoadMakesThem_data()
{
    QTest::addColumn<bool>("broken");
    QTest::addColumn<QString>("lang");
    QTest::newRow("clean EN") << false << QStringLiteral("EN");
    QTest::newRow("broken EN") << true << QStringLiteral("EN");
    QTest::newRow("broken CS") << true << QStringLiteral("CS");
}

void TestCatalogueCheck::entriesAsTheLoadMakesThem()
{
    QFETCH(bool, broken);
    QFETCH(QString, lang);
    TFixtureBuilder fixture;
    if (broken)
        CheckFixtures::WriteBrokenCatalogue(fixture);
    else
        CheckFixtures::WriteCleanCatalogue(fixture);
    TCatalogue catalogue;
    // The check gets that single folder, so its count can be compared with the loader's Items for
    // the same language, broken CS included.
    LoadCatalogueData(catalogue, fixture.dataDir(lang), lang);
    QCOMPARE(CheckDataFolders({fixture.dataDir(lang)}).entries, qint64(catalogue.Items.size()));
}

void TestCatalogueCheck::loadStopHidesUnreachedFolders_data()
{
    QTest::addColumn<QString>("templates");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("entries");
    // %1 falls between templates 100 and 101, so 101 is read only when the load gets past what is
    // inserted there.
    const QString body = QStringLiteral("<kind name=\"K\"><group name=\"G\"><sub name=\"S\">\n"
                                        "<template id=\"100\"/>\n%1\n<template id=\"101\"/>\n"
                                        "</sub></group></kind>");
    // The load reads the whole file: the folders no entry reaches are news.
    QTest::newRow("comment and processing instruction")
        << body.arg(QStringLiteral("<!-- a note --><?editor fold?>"))
        << QStringList{QStringLiteral("lang-not-found EN/res/Langs/ 0"),
                       QStringLiteral("unreachable-file EN/s1/t1/100/100-EN-s1-t1-A4.PDF 0"),
                       QStringLiteral("unreachable-folder EN/s1/t1/999/ 0")}
        << 2;
    // Stray text is reported, but the load goes on: both templates become entries and the folder
    // findings remain.
    QTest::newRow("stray text") << body.arg(QStringLiteral("  text"))
                                << QStringList{QStringLiteral("lang-not-found EN/res/Langs/ 0"),
                                               QStringLiteral("unreachable-file EN/s1/t1/100/100-EN-s1-t1-A4.PDF 0"),
                                               QStringLiteral("unreachable-folder EN/s1/t1/999/ 0"),
                                               QStringLiteral("xml-stray-text EN/templates.xml 5")}
                                << 2;
    // The load stops before it reads a template: no entry, and which folders it would reach is unknown.
    QTest::newRow("not well-formed") << body.arg(QStringLiteral("<template id=\"x\">"))
                                     << QStringList{QStringLiteral("lang-not-found EN/res/Langs/ 0"),
                                                    QStringLiteral("xml-not-well-formed EN/templates.xml 7")}
                                     << 0;
}

// A stop of the load leaves what it did not read unchecked; what it passes over hides nothing.
void TestCatalogueCheck::loadStopHidesUnreachedFolders()
{
    QFETCH(QString, templates);
    QFETCH(QStringList, codes);
    QFETCH(int, entries);
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}});
    fixture.writeThemes({{"t1", "Plain"}});
    fixture.writeTemplates(templates);
    // Template 100 has both -A4.pdf and -A4.PDF; the upper-case extension is the unreachable file
    // whenever the load completes.
    fixture.addTemplateFiles("s1", "t1", "100", {"-A4.pdf", "-A4.PDF"});
    fixture.addThumbs("s1", "t1", "100", {".gif"});
    fixture.addTemplateFiles("s1", "t1", "101", {"-A4.pdf"});
    fixture.addThumbs("s1", "t1", "101", {".gif"});
    // Folder 999 matches no template id, so it is reported only when the templates were read.
    fixture.makeFolder("EN/s1/t1/999");
    const TCheckResult result = CheckDataFolders({fixture.dataDir()});
    QStringList found;
    // Each finding becomes "code path line" with the path cut below the program folder; lists are
    // compared in the report's order, so each row gives its codes in that order.
    for (const TFinding& finding : result.findings)
        found << finding.code + u' ' + finding.file.mid(fixture.programDir().size()) + u' ' +
                     QString::number(finding.line);
    QCOMPARE(found, codes);
    // 2 entries when the load reads the whole file, 0 when it stops.
    QCOMPARE(result.entries, entries);
}

// Each format alone offers its paper size, which then needs a thumbnail: the first and the last format of the
// table count as much as those between.
void TestCatalogueCheck::onlyFileNeedsThumbnail_data()
{
    QTest::addColumn<QString>("tail"); // after the base name
    QTest::addColumn<QString>("size");
    QTest::newRow("pdf") << "-A4.pdf"
                         << "A4";
    QTest::newRow("eps") << "-A5-L#1.eps"
                         << "A5 landscape";
    QTest::newRow("svg") << "-Letter#01.svg"
                         << "Letter";
    QTest::newRow("doc") << "-Legal.doc"
                         << "Legal";
    // Formats without a paper code ask for both screen thumbnails.
    QTest::newRow("ppt") << ".ppt"
                         << "screen and screen landscape";
    QTest::newRow("odg") << "-A3-L.odg"
                         << "A3 landscape";
    QTest::newRow("odt") << "-A4-L.odt"
                         << "A4 landscape";
    QTest::newRow("odp") << ".odp"
                         << "screen and screen landscape";
}

void TestCatalogueCheck::onlyFileNeedsThumbnail()
{
    QFETCH(QString, tail);
    QFETCH(QString, size);
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}});
    fixture.writeThemes({{"t1", "Plain"}});
    fixture.writeTemplates(QStringLiteral("<kind name=\"K\"><group name=\"G\"><sub name=\"S\">"
                                          "<template id=\"100\"/></sub></group></kind>"));
    // One file and no thumbnail at all, so the only thumbnail-missing finding must name this
    // file's size.
    fixture.addTemplateFiles("s1", "t1", "100", {tail});
    const TCheckResult result = CheckDataFolders({fixture.dataDir()});
    QStringList missing;
    for (const TFinding& finding : result.findings) {
        if (finding.code == u"thumbnail-missing")
            missing << finding.text;
    }
    QCOMPARE(missing.size(), 1);
    // The size is followed by a colon, as "no thumbnail for A5 landscape:", so "A4" cannot match a
    // text about "A4 landscape".
    QVERIFY2(missing.first().startsWith(QStringLiteral("no thumbnail for ") + size + u':'),
             qPrintable(missing.first()));
    // A missing thumbnail does not remove the entry: the template still counts once.
    QCOMPARE(result.entries, 1);
}

void TestCatalogueCheck::unreadableFolderIsAnError_data()
{
    QTest::addColumn<QString>("folder"); // below the program folder
    QTest::newRow("style folder") << QStringLiteral("EN/s1/");
    QTest::newRow("theme folder") << QStringLiteral("EN/s1/t1/");
    QTest::newRow("template folder") << QStringLiteral("EN/s1/t1/100/");
    QTest::newRow("thumbnail folder") << QStringLiteral("EN/s1/t1/100/_thumbs/");
}

// A folder that cannot be read is reported, and nothing it might hold is said to be missing: not the
// themes, the template's files nor its thumbnails.
void TestCatalogueCheck::unreadableFolderIsAnError()
{
    QFETCH(QString, folder);
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}});
    fixture.writeThemes({{"t1", "Plain"}});
    fixture.writeTemplates(QStringLiteral("<kind name=\"K\"><group name=\"G\"><sub name=\"S\">"
                                          "<template id=\"100\"/></sub></group></kind>"));
    fixture.addTemplateFiles("s1", "t1", "100", {"-A4.pdf"});
    fixture.addThumbs("s1", "t1", "100", {".gif"});
    // Both runs below use these options, so the folder's permissions are the only difference
    // between them.
    TCheckOptions onThisThread;
    onThisThread.threads = 0;
    const auto check = [&] {
        QStringList found;
        for (const TFinding& finding : CheckDataFolders({fixture.dataDir()}, onThisThread).findings)
            found << FormatFinding(finding).mid(fixture.programDir().size());
        return found;
    };
    // Only the language file is missing.
    const QStringList readable = check();
    QCOMPARE(readable.size(), 1);

    QStringList found;
    {
        // Both guards live only inside the braces, and the check runs while they do; when bite()
        // returns false the test is skipped, since a process reading through permission bits would
        // see the folder.
        const TPermissionsOff off(fixture.programDir() + folder);
        const TPermissionBitsBite bits;
        if (!TPermissionBitsBite::bite())
            QSKIP("Root reads through permission bits here and CAP_DAC_READ_SEARCH could not be dropped");
        found = check();
    }
    // Each baseline line is removed once, so found keeps only what the closed folder added: the
    // folder-unreadable line alone, with no missing theme, file or thumbnail.
    for (const QString& line : readable)
        QVERIFY2(found.removeOne(line), qPrintable(line));
    QCOMPARE(found,
             QStringList{folder + QStringLiteral(": error: the folder cannot be read (Permission denied): what it "
                                                 "holds is not checked [folder-unreadable]")});
}

void TestCatalogueCheck::findingKindsInTheirOrder()
{
    QSet<QString> names;
    // Each kind's code must equal its index, so a code can index FindingKinds() directly.
    for (size_t i = 0; i < FindingKinds().size(); ++i) {
        QCOMPARE(size_t(FindingKinds()[i].code), i);
        names.insert(QString::fromLatin1(FindingKinds()[i].name));
    }
    // A repeated name would leave the set smaller than the table.
    QCOMPARE(size_t(names.size()), FindingKinds().size());
}

namespace {

// The A4 form of the fixture's bracket: event and place, and the lines slot.1 to slot.count.
FormPdf::TPdfRecipe bracketForm(int count)
{
    FormPdf::TPdfRecipe recipe;
    recipe.fields << FormPdf::Field(QStringLiteral("event")) << FormPdf::Field(QStringLiteral("place"));
    // Event and place come first with no boxes, so slot.i sits at index i + 1, with a 150 by 20
    // box at y = 100 + 30 i: slot.1 at 130, slot.4 at 220.
    for (int i = 1; i <= count; ++i)
        recipe.fields << FormPdf::Field(QStringLiteral("slot.%1").arg(i), {}, {QRectF(40, 100 + 30 * i, 150, 20)});
    return recipe;
}

} // namespace

void TestCatalogueCheck::formFields_data()
{
    QTest::addColumn<QByteArray>("portrait");  // 100-EN-s1-t1-A4.pdf
    QTest::addColumn<QByteArray>("landscape"); // 100-EN-s1-t1-A4-L.pdf, the variant the others are compared with
    QTest::addColumn<QStringList>("expected"); // "code file-suffix fragment"

    // The four-slot form is made once and shared by several rows.
    const QByteArray four = FormPdf::Make(bracketForm(4));
    QTest::newRow("alike") << four << four << QStringList{};
    // The portrait has no fields and the landscape bytes are no valid PDF; the row expects that
    // neither is reported.
    QTest::newRow("no fields beside none") << FormPdf::Make({}) << QByteArray("%PDF-1.4 broken") << QStringList{};

    // Both variants lack the same slot, so each file reports the gap although they do not differ.
    FormPdf::TPdfRecipe gap = bracketForm(4);
    gap.fields.removeAt(4); // slot.3
    QTest::newRow("a gap") << FormPdf::Make(gap) << FormPdf::Make(gap)
                           << QStringList{"form-slot-numbers A4.pdf lack 3", "form-slot-numbers A4-L.pdf lack 3"};
    FormPdf::TPdfRecipe twice = bracketForm(2);
    // fields[3] is slot.2; a second box elsewhere gives that slot two boxes.
    twice.fields[3].boxes << QRectF(300, 100, 100, 20);
    QTest::newRow("a slot twice") << FormPdf::Make(twice) << FormPdf::Make(twice)
                                  << QStringList{"form-slot-numbers A4.pdf slot 2 has more than one box",
                                                 "form-slot-numbers A4-L.pdf slot 2 has more than one box"};
    FormPdf::TPdfRecipe outside = bracketForm(2);
    // fields[1] is place, whose only box now runs from x 500 to 700 at y 800. The landscape also
    // has two slots against the portrait's four, so the portrait reports slot.3 and slot.4 as only
    // here.
    outside.fields[1].boxes = {QRectF(500, 800, 200, 20)};
    QTest::newRow("off the page") << four << FormPdf::Make(outside)
                                  << QStringList{"form-field-outside-page A4-L.pdf \"place\" lies outside page 1",
                                                 "form-fields-differ A4.pdf only here: \"slot.3\", \"slot.4\""};
    // The reverse of the row before: the portrait lacks slot.3 and slot.4, reported as only there.
    QTest::newRow("variants differ") << FormPdf::Make(bracketForm(2)) << four
                                     << QStringList{"form-fields-differ A4.pdf only there: \"slot.3\", \"slot.4\""};
    FormPdf::TPdfRecipe unknown = bracketForm(2);
    // Slot.3 differs from a slot name only in letter case and is reported as looking like one;
    // Umpire matches no known name. Both variants carry both, so they do not differ.
    unknown.fields << FormPdf::Field(QStringLiteral("Slot.3")) << FormPdf::Field(QStringLiteral("Umpire"));
    QTest::newRow("unknown names") << FormPdf::Make(unknown) << FormPdf::Make(unknown)
                                   << QStringList{"form-field-unknown A4.pdf \"Slot.3\" looks like",
                                                  "form-field-unknown A4.pdf \"Umpire\" is not one",
                                                  "form-field-unknown A4-L.pdf \"Slot.3\" looks like",
                                                  "form-field-unknown A4-L.pdf \"Umpire\" is not one"};
}

void TestCatalogueCheck::formFields()
{
    QFETCH(QByteArray, portrait);
    QFETCH(QByteArray, landscape);
    QFETCH(QStringList, expected);

    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    CheckFixtures::WriteCleanCatalogue(fixture);
    // The common prefix of template 100's two PDFs in s1/t1; each expected line is also matched
    // against it with its suffix and a colon.
    const QString folder = QStringLiteral("EN/s1/t1/100/100-EN-s1-t1-");
    // These overwrite the clean catalogue's PDFs, so any finding can only come from these forms.
    fixture.writeFile(folder + QStringLiteral("A4.pdf"), portrait);
    fixture.writeFile(folder + QStringLiteral("A4-L.pdf"), landscape);

    QStringList found;
    for (const TFinding& f : CheckDataFolders({fixture.dataDir(), fixture.dataDir("CS")}).findings) {
        // The rest of the clean catalogue yields nothing, so any finding not about forms fails at
        // once and is printed in full.
        QVERIFY2(f.code.startsWith(u"form-"), qPrintable(FormatFinding(f)));
        found << FormatFinding(f);
    }
    // Equal counts plus each expected line found mean nothing more was reported.
    QCOMPARE(found.size(), expected.size());
    for (const QString& e : expected) {
        // An expected entry reads "code suffix fragment": the first two words are split off and
        // the rest, spaces included, is the fragment.
        const QStringList parts = e.split(u' ');
        const QString fragment = parts.mid(2).join(u' ');
        const bool there = std::any_of(found.cbegin(), found.cend(), [&](const QString& line) {
            // A line matches when it holds the code in brackets, the file followed by a colon, and
            // the fragment.
            return line.contains(u'[' + parts[0] + u']') && line.contains(folder + parts[1] + u':') &&
                   line.contains(fragment);
        });
        QVERIFY2(there, qPrintable(e + QStringLiteral(" not in:\n") + found.join(u'\n')));
    }
}

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestCatalogueCheck)
#include "test_catalogue_check.moc"
