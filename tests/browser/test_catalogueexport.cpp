/*
 * Checks CatalogueExport against a three-entry catalogue whose template and thumbnail files
 * TFixtureBuilder lays out in a data folder. BuildFragment turns the catalogue and that folder
 * into category links, a blank gap and one table row per entry, which is compared with golden().
 * ExportCatalogue writes the same text to the path ExportFileName names. The writing tests check
 * that an old file is replaced whole, that a link at that name is replaced rather than written
 * through, that each failure returns false and leaves earlier files as they were, and that an
 * 8-bit locale loses no character.
 */
#include "FileSizeLimit.h"
#include "FixtureBuilder.h"
#include "TestLocale.h"
#include "browser/CatalogueExport.h"
#include "catalogue/Catalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using CatalogueExport::TFormatHint;

class TestCatalogueExport final : public QObject
{
    Q_OBJECT

private slots:
    void fragment();
    void writesFileReplacingOldOne();
    void failuresWriteNothing();
    void eightBitLocaleKeepsEveryCharacter();
    void linkAtTheNameIsReplacedNotFollowed();
    void emptyCatalogue();
};

namespace {

// The language code goes into every file base, so row 101's base reads "101-CS-cl-bl", and into
// the export name "Test.CS.htm".
const QString Lang = u"CS"_s;
// Holds an apostrophe, angle brackets, an ampersand and double quotes, so the golden text shows
// each escape as an entity in captions and cells.
const QString KindCaption = u"Tom's <B&B> \"Plans\""_s;

// The window's own hints, in the order of the buttons.
const QList<TFormatHint> Formats = {
    {CatalogueCodes::TFormat::Pdf, u"Adobe Pdf"_s},
    {CatalogueCodes::TFormat::Eps, u"Adobe Eps"_s},
    {CatalogueCodes::TFormat::Svg, u"SVG (Scalable Vector Graphic)"_s},
    {CatalogueCodes::TFormat::Doc, u"Microsoft Office Word"_s},
    {CatalogueCodes::TFormat::Ppt, u"Microsoft Office PowerPoint"_s},
    {CatalogueCodes::TFormat::Odg, u"OpenOffice Draw"_s},
    {CatalogueCodes::TFormat::Odp, u"OpenOffice Impress"_s},
    {CatalogueCodes::TFormat::Odt, u"OpenOffice Write"_s},
};

// Every item gets the same style and theme display names, and a file base built from the codes
// "cl" and "bl", its ID and Lang.
TTemplateItem* addItem(TCatalogue& catalogue, const QString& id, const QString& kind, const QString& group)
{
    TTemplateItem* item = catalogue.AddItem();
    item->ID = id;
    item->Style = u"Classic & Co"_s;
    item->Theme = u"Blue"_s;
    item->KindName = kind;
    item->GroupName = group;
    item->SetFileBase(TFixtureBuilder::fileBase(u"cl"_s, u"bl"_s, id, Lang));
    return item;
}

// Builds one thumbnail name per page, zero-padded to at least digits places: stem "-A3", count 12,
// digits 1 gives "-A3#1.gif" to "-A3#12.gif"; an empty stem, count 3, digits 2 gives "#01.gif" to
// "#03.gif".
QStringList seriesSuffixes(const QString& stem, int count, int digits)
{
    QStringList suffixes;
    for (int page = 1; page <= count; ++page)
        suffixes.append(stem + u'#' + u"%1"_s.arg(page, digits, 10, QLatin1Char('0')) + u".gif"_s);
    return suffixes;
}

// Three entries, the middle one hidden by a filter: one with A4 and screen files and a 12-page A3 series
// beside a generic thumbnail that must not count; one with A3 and Letter files only and a generic 3-page
// series; one already probed (its Avail set by hand, no files at all) with a landscape series only.
void buildCatalogue(TFixtureBuilder& fixture, TCatalogue& catalogue)
{
    catalogue.StyleList = {u"cl=Classic & Co"_s};
    catalogue.ThemeList = {u"bl=Blue"_s};
    catalogue.AddKind(u"Calendars"_s, u"cal"_s);
    catalogue.AddKind(KindCaption, u"k'1\\<&>\""_s);

    TTemplateItem* year = addItem(catalogue, u"101"_s, u"Calendars"_s, u"Wall"_s);
    year->Name = u"Year"_s;
    // Name and Text are joined with nothing between, hence the leading space: the cell reads "Year
    // 2024, A &amp; B", with SubName after a comma.
    year->Text = u" 2024"_s;
    year->SubName = u"A & B"_s;
    // Of these three files, golden expects the format cell to name only Adobe Pdf and Microsoft
    // Office PowerPoint.
    fixture.addTemplateFiles(u"cl"_s, u"bl"_s, u"101"_s, {u"-A4.pdf"_s, u".ppt"_s, u"-A4-L.doc"_s}, Lang);
    // Twelve "-A3#n" pages plus a single landscape thumbnail and the generic "#01.gif"; golden
    // expects "12|0".
    fixture.addThumbs(u"cl"_s, u"bl"_s, u"101"_s,
                      seriesSuffixes(u"-A3"_s, 12, 1) + QStringList{u"-A3-L.gif"_s, u"#01.gif"_s}, Lang);

    // Group equal to kind: golden shows "<b>Planners</b>" alone, not "Planners - Planners", and
    // with no SubName no comma follows the name.
    TTemplateItem* week = addItem(catalogue, u"102"_s, u"Planners"_s, u"Planners"_s);
    week->Name = u"Week"_s;
    week->Visible = false;
    fixture.addTemplateFiles(u"cl"_s, u"bl"_s, u"102"_s, {u"-A3.pdf"_s, u"-Letter.doc"_s, u"-Letter-L.ppt"_s}, Lang);
    // A generic two-digit series "#01" to "#03"; golden expects "3|0" and, for the files above, an
    // empty format cell.
    fixture.addThumbs(u"cl"_s, u"bl"_s, u"102"_s, seriesSuffixes(QString(), 3, 2), Lang);

    TTemplateItem* day = addItem(catalogue, u"103"_s, KindCaption, u"Daily"_s);
    day->Name = u"Day"_s;
    // Marked as already probed, its availability set by hand to Svg, so the format cell shows the
    // SVG hint though no template file exists.
    day->AvailChecked = true;
    day->SetAvail(0, 1, CatalogueCodes::FormatCode(u"svg"), true);
    // A two-page "-L" series only; golden expects "0|2", the count after the bar.
    fixture.addThumbs(u"cl"_s, u"bl"_s, u"103"_s, seriesSuffixes(u"-L"_s, 2, 1), Lang);
}

// The whole fragment, written with LF here; every line of the file ends with CR LF.
QString golden()
{
    // The two empty lines between links and rows belong to the output; an empty catalogue yields
    // only these line ends.
    return uR"html(<li><a href="javascript:filter('cal');">Calendars</a></li>
<li><a href="javascript:filter('k\u00271\u005c\u003c\u0026\u003e\u0022');">Tom&#39;s &lt;B&amp;B&gt; &quot;Plans&quot;</a></li>


<tr onmousemove="showDetail(this,false)">
  <td>101</td>
  <td><b>Calendars - Wall</b><br />Year 2024, A &amp; B</td>
  <td>Classic &amp; Co</td>
  <td>Blue</td>
  <td style="display:none">101-CS-cl-bl</td>
  <td style="display:none">Adobe Pdf, Microsoft Office PowerPoint</td>
  <td style="display:none">12|0</td>
  <td style="display:none">Calendars</td>
</tr>
<tr onmousemove="showDetail(this,false)">
  <td>102</td>
  <td><b>Planners</b><br />Week</td>
  <td>Classic &amp; Co</td>
  <td>Blue</td>
  <td style="display:none">102-CS-cl-bl</td>
  <td style="display:none"></td>
  <td style="display:none">3|0</td>
  <td style="display:none">Planners</td>
</tr>
<tr onmousemove="showDetail(this,false)">
  <td>103</td>
  <td><b>Tom&#39;s &lt;B&amp;B&gt; &quot;Plans&quot; - Daily</b><br />Day</td>
  <td>Classic &amp; Co</td>
  <td>Blue</td>
  <td style="display:none">103-CS-cl-bl</td>
  <td style="display:none">SVG (Scalable Vector Graphic)</td>
  <td style="display:none">0|2</td>
  <td style="display:none">Tom&#39;s &lt;B&amp;B&gt; &quot;Plans&quot;</td>
</tr>
)html"_s.replace(u'\n', u"\r\n"_s);
}

// Gives "<missing>" when the file cannot be opened, so a comparison fails visibly instead of
// matching an empty text.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

void TestCatalogueExport::fragment()
{
    TFixtureBuilder fixture;
    TCatalogue catalogue;
    buildCatalogue(fixture, catalogue);
    QCOMPARE(CatalogueExport::BuildFragment(catalogue, fixture.dataDir(Lang), Lang, Formats), golden());
}

void TestCatalogueExport::writesFileReplacingOldOne()
{
    TFixtureBuilder fixture;
    TCatalogue catalogue;
    buildCatalogue(fixture, catalogue);
    QTemporaryDir out;
    const QString path = CatalogueExport::ExportFileName(out.path(), Lang);
    QCOMPARE(path, out.path() + u"/Test.CS.htm"_s);
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // An old file far longer than the fragment: any of its bytes left after the new text would
    // fail the comparison below.
    old.write(QByteArray(64 * 1024, 'x'));
    old.close();

    QVERIFY(CatalogueExport::ExportCatalogue(out.path(), catalogue, fixture.dataDir(Lang), Lang, Formats));
    // The fixture's texts are ASCII, so the bytes are the same in every 8-bit code page.
    QCOMPARE(readFile(path), golden().toLatin1());
    // A single entry shows that no temporary file is left beside the export.
    QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Test.CS.htm"_s});
}

void TestCatalogueExport::eightBitLocaleKeepsEveryCharacter()
{
    TFixtureBuilder fixture;
    TCatalogue catalogue;
    buildCatalogue(fixture, catalogue);
    // Czech letters the Central European set holds, and a sign it lacks.
    catalogue.Items.front()->Name = u"Pavouk \u010Dty\u0159i \u20AC"_s;
    // The fragment is a QString and keeps every character; only the written file depends on the
    // locale's code page.
    const QString fragment = CatalogueExport::BuildFragment(catalogue, fixture.dataDir(Lang), Lang, Formats);
    QVERIFY(fragment.contains(u"Pavouk \u010Dty\u0159i \u20AC"_s));

    // Where this Czech locale with the ISO-8859-2 code page cannot be made active, the rest is
    // skipped.
    const TTestLocale locale("cs_CZ", "ISO-8859-2");
    if (!locale.Active())
        QSKIP("localedef or the locale's sources are missing");
    QTemporaryDir out;
    QVERIFY(CatalogueExport::ExportCatalogue(out.path(), catalogue, fixture.dataDir(Lang), Lang, Formats));
    const QByteArray bytes = readFile(CatalogueExport::ExportFileName(out.path(), Lang));
    // The two Czech letters must arrive as single bytes of that code page, and the euro sign,
    // which it lacks, as the numeric reference for U+20AC.
    QVERIFY2(bytes.contains("Pavouk \xE8ty\xF8i &#8364;"), bytes.constData());
}

void TestCatalogueExport::linkAtTheNameIsReplacedNotFollowed()
{
    TFixtureBuilder fixture;
    TCatalogue catalogue;
    buildCatalogue(fixture, catalogue);
    // Someone else's link in a shared folder, at the export's name, pointing at a file of the person's.
    QTemporaryDir shared;
    QTemporaryDir home;
    const QString profile = home.filePath(u".profile"_s);
    QFile victim(profile);
    QVERIFY(victim.open(QIODevice::WriteOnly));
    victim.write("PATH=$HOME/bin:$PATH\n");
    victim.close();
    const QString name = CatalogueExport::ExportFileName(shared.path(), Lang);
    QVERIFY(QFile::link(profile, name));

    QVERIFY(CatalogueExport::ExportCatalogue(shared.path(), catalogue, fixture.dataDir(Lang), Lang, Formats));
    // The link's target must keep its content byte for byte.
    QCOMPARE(readFile(profile), QByteArray("PATH=$HOME/bin:$PATH\n"));
    const QFileInfo written(name);
    // The name no longer is a link but a regular file holding the fragment.
    QVERIFY(!written.isSymLink());
    QVERIFY(written.isFile());
    QCOMPARE(readFile(name), golden().toLatin1());
    QCOMPARE(QDir(shared.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Test.CS.htm"_s});
}

void TestCatalogueExport::failuresWriteNothing()
{
    TFixtureBuilder fixture;
    TCatalogue catalogue;
    buildCatalogue(fixture, catalogue);
    QTemporaryDir out;
    const QString missing = out.filePath(u"missing"_s);
    // An output folder that does not exist: the call fails and does not create it.
    QVERIFY(!CatalogueExport::ExportCatalogue(missing, catalogue, fixture.dataDir(Lang), Lang, Formats));
    QVERIFY(!QFileInfo::exists(missing));

    const QString notAFolder = fixture.writeFile(u"plain.txt"_s, "keep");
    // A plain file given as the folder: the call fails and the file keeps its content.
    QVERIFY(!CatalogueExport::ExportCatalogue(notAFolder, catalogue, fixture.dataDir(Lang), Lang, Formats));
    QCOMPARE(readFile(notAFolder), QByteArray("keep"));

    // A disk that fills up under a small fragment: the old export stays whole, and no temporary file is left.
    {
        const QString previous = CatalogueExport::ExportFileName(out.path(), Lang);
        QFile old(previous);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous export");
        old.close();
        const TFileSizeLimit limit(16);
        // With the limit of 16 in force, far below the fragment's size, the export must fail.
        QVERIFY(!CatalogueExport::ExportCatalogue(out.path(), catalogue, fixture.dataDir(Lang), Lang, Formats));
        QCOMPARE(readFile(previous), QByteArray("previous export"));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"Test.CS.htm"_s});
        // Removed so a folder of the same name can be made below.
        QVERIFY(QFile::remove(previous));
    }

    // A folder in the way of the file: the write fails and says so.
    QVERIFY(QDir(out.path()).mkdir(u"Test.CS.htm"_s));
    QVERIFY(!CatalogueExport::ExportCatalogue(out.path(), catalogue, fixture.dataDir(Lang), Lang, Formats));
    QVERIFY(QFileInfo(out.filePath(u"Test.CS.htm"_s)).isDir());
}

void TestCatalogueExport::emptyCatalogue()
{
    TCatalogue catalogue;
    QTemporaryDir out;
    // With no kinds and no items the fragment is just the gap's two line ends; the data folder is
    // the empty output folder itself.
    QCOMPARE(CatalogueExport::BuildFragment(catalogue, out.path() + u'/', Lang, Formats), u"\r\n\r\n"_s);
    QVERIFY(CatalogueExport::ExportCatalogue(out.path(), catalogue, out.path() + u'/', Lang, Formats));
    QCOMPARE(readFile(CatalogueExport::ExportFileName(out.path(), Lang)), QByteArray("\r\n\r\n"));
}

QTEST_GUILESS_MAIN(TestCatalogueExport)
#include "test_catalogueexport.moc"
