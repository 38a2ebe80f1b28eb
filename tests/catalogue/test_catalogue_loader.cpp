/*
 * Builds small catalogue folders on disk with TFixtureBuilder, loads them with LoadCatalogueData
 * and checks what the loader keeps, skips, counts and reports. Each test writes styles.xml,
 * themes.xml and templates.xml plus template files named from the style, theme and id, then loads
 * one language folder, sometimes with TLoadHooks for progress, cancelling, favourites, probing and
 * serial listing. The result is read back from the TCatalogue: items and their file bases, the
 * kind tree, tag names, counts and unreadable folders. The helpers in the anonymous namespace turn
 * a catalogue into string lists, so a whole load compares in one QCOMPARE. Some tests call
 * XmlAccess directly to pin down white space, entities and the depth and size limits.
 */
#include "catalogue/CatalogueLoader.h"
#include "catalogue/XmlAccess.h"

#include "FixtureBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Collects each node's Caption in the order given, so a test compares one level of the tree as one
// list.
QStringList captions(const std::vector<std::unique_ptr<TCatNode>>& nodes)
{
    QStringList out;
    for (const auto& node : nodes)
        out << node->Caption;
    return out;
}

// Lists the file bases in catalogue order; tests that expect style-major order, such as s1 before
// s2, depend on keeping this order.
QStringList fileBases(const TCatalogue& cat)
{
    QStringList out;
    for (const auto& item : cat.Items)
        out << item->FileBase();
    return out;
}

// Everything a load yields, one line per item and the catalogue's totals, for comparing two loads whole.
QStringList describe(const TCatalogue& cat)
{
    QStringList out;
    for (const auto& item : cat.Items) {
        QString flags;
        // One character per availability slot, in slot order: an item that has only slot 0 gives
        // "1" followed by AvailCount - 1 zeros.
        for (int i = 0; i < CatalogueCodes::AvailCount; ++i)
            flags += item->AvailFlags().test(i) ? u'1' : u'0';
        out << QStringList{item->FileBase(),
                           item->Style,
                           item->Theme,
                           item->ID,
                           item->KindName,
                           item->GroupName,
                           item->SubName,
                           item->Name,
                           item->Text,
                           flags,
                           QString::number(item->AvailChecked)}
                   .join(u'|');
    }
    // Sorted so that two loads compare equal whatever order the folders were recorded in, which
    // matters when listing threads finish in different orders.
    QStringList unreadable(cat.UnreadableFolders.cbegin(), cat.UnreadableFolders.cend());
    unreadable.sort();
    out << u"unreadable: "_s + unreadable.join(u' ');
    // Totals close the list, so two loads that yield the same items but count files or patterns
    // differently still compare unequal.
    out << u"files %1, patterns %2, tags %3"_s.arg(cat.TemplateFileCount)
               .arg(cat.PatternCount)
               .arg(cat.TagNames.join(u','));
    return out;
}

// Threads of this process; the load's listing threads must be gone when it returns.
int threadCount()
{
    // Each entry in /proc/self/task is one thread of this process, so the count before and after a
    // load shows whether it left a thread behind.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// One style and one theme, with a PDF of every listed template id.
void writeSimpleData(TFixtureBuilder& fixture, const QStringList& ids)
{
    // Writes no templates.xml; each caller writes its own, and every listed id gets one portrait
    // A4 PDF in s1/t1.
    fixture.writeStyles({{"s1", "Classic"}});
    fixture.writeThemes({{"t1", "Plain"}});
    for (const QString& id : ids)
        fixture.addTemplateFiles(QStringLiteral("s1"), QStringLiteral("t1"), id, {"-A4.pdf"});
}

} // namespace

// QTest runs the private slots in declaration order; none relies on state from another, since each
// test that touches the disk builds its own fixture.
class TestCatalogueLoader final : public QObject
{
    Q_OBJECT

private slots:
    void xmlWhiteSpaceAndText();
    void xmlUnreadable_data();
    void xmlUnreadable();

    void sixItemsStyleMajor();
    void labelsAndNames();
    void treeAndTagNames();
    void missingFoldersAndVariants();
    void missingCatalogueFiles_data();
    void missingCatalogueFiles();
    void entityBombReadsAsMissing();
    void emptyStylesRoot();
    void duplicatedIds();
    void safePathSegment_data();
    void safePathSegment();
    void unsafeIdsSkipped_data();
    void unsafeIdsSkipped();
    void nodesBetweenElementsPassedOver_data();
    void nodesBetweenElementsPassedOver();
    void notWellFormedStopsAtItsPlace_data();
    void notWellFormedStopsAtItsPlace();
    void loadErrorText();
    void progressAndFavourites();
    void loadTwiceGivesSameCatalogue();

    void xmlNestingLimit();
    void deepTreeNeedsNoRecursion();
    void deepNesting_data();
    void deepNesting();
    void catalogueFileKinds_data();
    void catalogueFileKinds();
    void unreadableFolders_data();
    void unreadableFolders();
    void parallelListingMatchesSerial_data();
    void parallelListingMatchesSerial();
    void abandonedLoadLeavesNoThread_data();
    void abandonedLoadLeavesNoThread();
};

void TestCatalogueLoader::xmlWhiteSpaceAndText()
{
    TFixtureBuilder fixture;
    // One element mixes an entity reference, a nested element, a CDATA section, an inner comment
    // and a character reference, so each kind of text node meets the text walk.
    const QString path =
        fixture.writeFile(QStringLiteral("a.xml"),
                          "<?xml version=\"1.0\"?>\n<!-- prolog comment -->\n<r a=\"1\" B=\"x &amp; y\">\n"
                          "  <e>  Round <b>robin</b>\n <![CDATA[ <six> ]]><!-- no -->&#65;  </e>\n  <f/>\n</r>\n");
    const XmlAccess::TXmlDocument document = XmlAccess::LoadXmlDocument(path);
    const XmlAccess::TXmlNode* root = document.Root();
    // The checks below dereference root, so a failed parse stops the test here rather than
    // crashing it.
    QVERIFY(root);
    // Blank text between elements is no node; the prolog comment is outside the root.
    QCOMPARE(root->Children.size(), size_t(2));
    QVERIFY(root->Children[0]->IsElement() && root->Children[1]->IsElement());
    // Attribute values come back with entities decoded: "x &amp; y" reads as "x & y".
    QCOMPARE(XmlAttr(*root, u"a"), QStringLiteral("1"));
    QCOMPARE(XmlAttr(*root, u"B"), QStringLiteral("x & y"));
    QCOMPARE(XmlAttr(*root, u"b"), QString()); // names are case-sensitive
    // The blank run between </b> and the CDATA section is dropped like any white-space-only text.
    QCOMPARE(TextContent(*root->Children[0]), QStringLiteral("Round robin <six> A"));
    // An element with no content gives empty text.
    QCOMPARE(TextContent(*root->Children[1]), QString());
}

void TestCatalogueLoader::xmlUnreadable_data()
{
    QTest::addColumn<QByteArray>("content");
    // Each row is a file the reader refuses: mismatched end tags, a missing end, a DOCTYPE even
    // without entities, an undeclared entity and a file with no bytes.
    QTest::newRow("malformed") << QByteArray("<r><a></r>");
    QTest::newRow("truncated") << QByteArray("<r><a/>");
    QTest::newRow("doctype") << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r>\n<r><a/></r>");
    QTest::newRow("undeclared entity") << QByteArray("<r>&nope;</r>");
    QTest::newRow("empty file") << QByteArray();
}

void TestCatalogueLoader::xmlUnreadable()
{
    QFETCH(QByteArray, content);
    TFixtureBuilder fixture;
    // A refused file and a missing file both give a document with no root, so callers handle them
    // by the same test of Root().
    QVERIFY(!XmlAccess::LoadXmlDocument(fixture.writeFile(QStringLiteral("a.xml"), content)).Root());
    QVERIFY(!XmlAccess::LoadXmlDocument(fixture.programDir() + QStringLiteral("missing.xml")).Root());
}

void TestCatalogueLoader::sixItemsStyleMajor()
{
    TFixtureBuilder fixture;
    // Two styles and three themes give six style and theme folders for template 104, each holding
    // the same three files.
    fixture.writeStyles({{"s1", "Classic"}, {"s2", "Bold"}});
    fixture.writeThemes({{"t1", "Plain"}, {"t2", "Blue"}, {"t3", "Red"}});
    fixture.writeTemplates(
        QStringLiteral("<kind name=\"Bracket\"><group name=\"Single\"><sub name=\"Sixteen\">"
                       "<t id=\"104\" name=\"Draw \">for 16 <i>players</i></t></sub></group></kind>"));
    for (const char* style : {"s1", "s2"}) {
        for (const char* theme : {"t1", "t2", "t3"})
            fixture.addTemplateFiles(style, theme, QStringLiteral("104"), {"-A4.pdf", "-A4-L.pdf", ".ppt"});
    }
    TCatalogue cat;
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"));
    QVERIFY(result.ok);
    // Items run style-major: all themes of s1, then all of s2, each base built as
    // style\theme\id\id-LANG-style-theme.
    QCOMPARE(fileBases(cat),
             QStringList({"s1\\t1\\104\\104-EN-s1-t1", "s1\\t2\\104\\104-EN-s1-t2", "s1\\t3\\104\\104-EN-s1-t3",
                          "s2\\t1\\104\\104-EN-s2-t1", "s2\\t2\\104\\104-EN-s2-t2", "s2\\t3\\104\\104-EN-s2-t3"}));
    // Index 4 is the second theme of the second style, s2 and t2, so its captions are Bold and
    // Blue.
    const TTemplateItem& item = *cat.Items[4];
    QCOMPARE(item.Style, QStringLiteral("Bold"));
    QCOMPARE(item.Theme, QStringLiteral("Blue"));
    QCOMPARE(item.ID, QStringLiteral("104"));
    QCOMPARE(item.KindName, QStringLiteral("Bracket"));
    QCOMPARE(item.GroupName, QStringLiteral("Single"));
    QCOMPARE(item.SubName, QStringLiteral("Sixteen"));
    // The name attribute keeps its trailing blank; only element text is trimmed and joined.
    QCOMPARE(item.Name, QStringLiteral("Draw "));
    QCOMPARE(item.Text, QStringLiteral("for 16 players"));
    QVERIFY(item.AvailChecked);
    // Arguments read orientation, paper, format: -A4-L.pdf sets (1, 1, 0), and the one .ppt file
    // sets format 4 in both orientations, (0, 5, 4) and (1, 5, 4).
    QVERIFY(item.AvailAt(1, 1, 0) && item.AvailAt(0, 5, 4) && item.AvailAt(1, 5, 4));
    QVERIFY(!item.Favourite);
    QCOMPARE(cat.PatternCount, 1);
    // Six folders times three files: every file in every listed folder is counted.
    QCOMPARE(cat.TemplateFileCount, 6 * 3);
    // Style and theme lists keep "id=caption" pairs in file order.
    QCOMPARE(cat.StyleList, QStringList({"s1=Classic", "s2=Bold"}));
    QCOMPARE(cat.ThemeList, QStringList({"t1=Plain", "t2=Blue", "t3=Red"}));
}

void TestCatalogueLoader::labelsAndNames()
{
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1", "2", "3"});
    // Four kinds: one labelled, one with an empty name, one with no name and one with a group but
    // no templates; only the first and last survive.
    fixture.writeTemplates(
        QStringLiteral("<k name=\"Bracket\" label=\"Brackets\"><g name=\"\"><s><t id=\"1\"/></s></g></k>\n"
                       "<k name=\"\" label=\"Hidden\"><g name=\"G\"><s name=\"HiddenSub\"><t id=\"2\" "
                       "name=\"HiddenName\"/></s></g></k>\n"
                       "<k label=\"Also hidden\"><g name=\"G\"><s><t id=\"3\"/></s></g></k>\n"
                       "<k name=\"Set\"><g name=\"G\"/></k>"));
    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    // A label replaces the name as caption, while Key stays the name attribute, so lookups by name
    // still work.
    QCOMPARE(captions(cat.Kinds), QStringList({"Brackets", "Set"}));
    QCOMPARE(cat.Kinds[0]->Item.Key, QStringLiteral("Bracket"));
    QCOMPARE(cat.Kinds[1]->Item.Key, QStringLiteral("Set"));
    // A group with an empty name still has its node.
    QCOMPARE(cat.Kinds[0]->Children.size(), size_t(1));
    QCOMPARE(cat.Kinds[0]->Children[0]->Caption, QString());
    // Templates 2 and 3 have files on disk yet give no item, because their kinds are skipped.
    QCOMPARE(cat.Items.size(), size_t(1));
    QCOMPARE(cat.Items[0]->KindName, QStringLiteral("Bracket"));
    QCOMPARE(cat.Items[0]->SubName, QString());
    QCOMPARE(cat.PatternCount, 1); // templates of skipped kinds are not counted
    // The only names in the loaded kinds belong to a group, and group names are not tag values.
    QVERIFY(cat.TagNames.isEmpty());
}

void TestCatalogueLoader::treeAndTagNames()
{
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1", "2", "3", "4", "5"});
    // Names vary only by case across templates and sub-groups, and one template has an empty id,
    // to show folding and skipping in one tree.
    fixture.writeTemplates(
        QStringLiteral("<k name=\"K\"><g name=\"G\">"
                       "<s name=\"Pool\"><t id=\"1\" name=\"Sixteen\"/><t id=\"2\" name=\"SIXTEEN\"/><t id=\"3\"/></s>"
                       "<s name=\"pool\"><t id=\"4\" name=\"Eight\"/><t id=\"\" name=\"NoId\"/></s>"
                       "</g><g name=\"H\"><s name=\"Cup\"><t id=\"5\" name=\"sixteen\"/></s></g></k>"));
    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    QCOMPARE(cat.Kinds.size(), size_t(1));
    const TCatNode& kind = *cat.Kinds[0];
    QCOMPARE(captions(kind.Children), QStringList({"G", "H"}));
    // Case-folded duplicates share one node captioned by the first form; each group has its own names.
    QCOMPARE(captions(kind.Children[0]->Children), QStringList({"Sixteen", "Eight"}));
    QCOMPARE(kind.Children[0]->Children[0]->Item.Key, QStringLiteral("Sixteen"));
    // Level counts from the kind: kind 0, group 1, template name 2.
    QCOMPARE(kind.Children[0]->Children[0]->Level(), 2);
    QCOMPARE(captions(kind.Children[1]->Children), QStringList({"sixteen"}));
    // Tag values: sub-group and template names, first form met, load order; a nameless template adds none.
    QCOMPARE(cat.TagNames, QStringList({"Pool", "Sixteen", "Eight", "Cup"}));
    // Five, not six: the template with an empty id is not counted and gives no item.
    QCOMPARE(cat.PatternCount, 5);
    QCOMPARE(cat.Items.size(), size_t(5));
    QCOMPARE(cat.Items[2]->ID, QStringLiteral("3"));
    QCOMPARE(cat.Items[2]->Name, QString());
}

void TestCatalogueLoader::missingFoldersAndVariants()
{
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}, {"s2", "Bold"}});
    fixture.writeThemes({{"t1", "Plain"}});
    // Three templates: 1 has a folder only in s2, 2 only in s1, 3 has none.
    fixture.writeTemplates(QStringLiteral("<k name=\"K\"><g name=\"G\"><s>"
                                          "<t id=\"1\"/><t id=\"2\"/><t id=\"3\"/></s></g></k>"));
    // A page mark of two digits after #, as "#01", makes a valid page-series name.
    fixture.addTemplateFiles(QStringLiteral("s2"), QStringLiteral("t1"), QStringLiteral("1"), {"-A4#01.eps"});
    // Template 2: folder only in s1 and it holds no variant.
    fixture.addTemplateFiles(QStringLiteral("s1"), QStringLiteral("t1"), QStringLiteral("2"), {"-A4#001.eps"});
    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    // Only template 1 in s2 gives an item: template 2's only file carries a three-digit page mark
    // and so is no variant, and template 3 has no folder.
    QCOMPARE(fileBases(cat), QStringList({"s2\\t1\\1\\1-EN-s2-t1"}));
    // Patterns count every template in templates.xml, whether or not any item comes of it.
    QCOMPARE(cat.PatternCount, 3);
    // The #001 file is not counted, so only files read as variants count.
    QCOMPARE(cat.TemplateFileCount, 1);
    // Portrait, A4, EPS: the slot set by "-A4#01.eps".
    QVERIFY(cat.Items[0]->AvailAt(0, 1, 1));
}

void TestCatalogueLoader::missingCatalogueFiles_data()
{
    QTest::addColumn<QString>("file");
    // Empty content removes the fixture's own copy of the file rather than writing an empty one.
    QTest::addColumn<QByteArray>("content"); // empty: the file is removed
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("styles");
    QTest::addColumn<int>("themes");
    QTest::newRow("styles missing") << "styles.xml" << QByteArray() << 1 << 0 << 1;
    QTest::newRow("styles with doctype") << "styles.xml"
                                         << QByteArray(
                                                "<!DOCTYPE r [<!ENTITY n \"Classic\">]><r><s id=\"s1\">&n;</s></r>")
                                         << 1 << 0 << 1;
    QTest::newRow("templates missing") << "templates.xml" << QByteArray() << 0 << 1 << 1;
    QTest::newRow("templates with doctype")
        << "templates.xml" << QByteArray("<!DOCTYPE r><r><k name=\"K\"><g><s><t id=\"1\"/></s></g></k></r>") << 0 << 1
        << 1;
}

void TestCatalogueLoader::missingCatalogueFiles()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, kinds);
    QFETCH(int, styles);
    QFETCH(int, themes);
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1"});
    fixture.writeTemplates(QStringLiteral("<k name=\"K\"><g name=\"G\"><s><t id=\"1\"/></s></g></k>"));
    // Empty content removes the file the fixture wrote; otherwise the row's content overwrites it.
    if (content.isEmpty())
        QVERIFY(QFile::remove(fixture.dataDir() + file));
    else
        fixture.writeFile(QStringLiteral("EN/") + file, content);
    TCatalogue cat;
    bool favouritesApplied = false;
    TLoadHooks hooks;
    hooks.loadFavourites = [&](TCatalogue&) { favouritesApplied = true; };
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"), hooks);
    QVERIFY(result.ok); // a missing or unreadable file is no error
    QVERIFY(result.error.isEmpty());
    // The favourites hook still runs after a load that read a file as missing.
    QVERIFY(favouritesApplied);
    QCOMPARE(int(cat.Kinds.size()), kinds);
    QCOMPARE(cat.StyleCount(), styles);
    QCOMPARE(cat.ThemeCount(), themes);
    // No item in any row: without styles there is no folder to list, and without templates there
    // is no id to look for.
    QVERIFY(cat.Items.empty());
    // Each loaded kind here holds exactly one template, so patterns equal kinds.
    QCOMPARE(cat.PatternCount, kinds);
}

void TestCatalogueLoader::entityBombReadsAsMissing()
{
    // Ten levels of ten references: a billion copies if anything ever expanded it.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n<!ENTITY e0 \"lol\">\n";
    for (int level = 1; level < 10; ++level) {
        bomb += "<!ENTITY e" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i)
            bomb += "&e" + QByteArray::number(level - 1) + ';';
        bomb += "\">\n";
    }
    // The entity is used in both an attribute and text, so neither path may expand it; e9 would
    // stand for 10^9 copies of the three-letter e0, about three billion characters.
    bomb += "]>\n<r><k name=\"&e9;\"><g><s><t id=\"1\">&e9;</t></s></g></k></r>\n";
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1"});
    fixture.writeFile(QStringLiteral("EN/templates.xml"), bomb);
    TCatalogue cat;
    // The load succeeds: the DOCTYPE makes the file read as missing, so nothing is expanded and no
    // kind is built.
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    QVERIFY(cat.Kinds.empty());
    QCOMPARE(cat.PatternCount, 0);
}

void TestCatalogueLoader::emptyStylesRoot()
{
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1"});
    // An empty list writes a root with no styles, which differs from a missing or refused file.
    fixture.writeStyles({});
    fixture.writeTemplates(QStringLiteral("<k name=\"K\"><g name=\"G\"><s><t id=\"1\" name=\"N\"/></s></g></k>"));
    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    // With no style there is no folder to combine with a theme, so no item, yet the tree and the
    // pattern count come from templates.xml alone.
    QVERIFY(cat.Items.empty());
    QCOMPARE(cat.Kinds.size(), size_t(1));
    QCOMPARE(captions(cat.Kinds[0]->Children[0]->Children), QStringList({"N"}));
    QCOMPARE(cat.PatternCount, 1);
}

void TestCatalogueLoader::duplicatedIds()
{
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"7"});
    // The folder of template 7 now holds two files, -A4.pdf and .odp.
    fixture.addTemplateFiles(QStringLiteral("s1"), QStringLiteral("t1"), QStringLiteral("7"), {".odp"});
    fixture.writeTemplates(QStringLiteral("<k name=\"K\"><g name=\"G1\"><s><t id=\"7\"/></s></g>"
                                          "<g name=\"G2\"><s><t id=\"7\"/></s></g></k>"));
    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    // Both uses of id 7 become items with the same file base, each carrying its own group.
    QCOMPARE(cat.Items.size(), size_t(2));
    QCOMPARE(cat.Items[0]->FileBase(), cat.Items[1]->FileBase());
    QCOMPARE(cat.Items[1]->GroupName, QStringLiteral("G2"));
    QCOMPARE(cat.PatternCount, 2);
    // Two items times two files: files are counted per item, not once per folder.
    QCOMPARE(cat.TemplateFileCount, 4);
    // Lookup ignores case, and with two items on one base it returns the first.
    QCOMPARE(cat.FindByFileBase(QStringLiteral("S1\\T1\\7\\7-en-s1-t1")), cat.Items[0].get());
}

void TestCatalogueLoader::safePathSegment_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "104" << true;
    // Dots are refused only when the whole segment, without blanks around it, is "." or ".."; any
    // other run of dots, even "...", is allowed.
    QTest::newRow("dots inside") << "a.b..c" << true;
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("inner blank") << "a b" << true;
    // Empty and blank-only ids are refused, as are any with a slash, a backslash or a NUL.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " \t" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("padded dot dot") << " .. " << false;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b")) << false;
}

void TestCatalogueLoader::safePathSegment()
{
    QFETCH(QString, id);
    QFETCH(bool, safe);
    QCOMPARE(IsSafePathSegment(id), safe);
}

void TestCatalogueLoader::unsafeIdsSkipped_data()
{
    QTest::addColumn<QString>("styleId");
    QTest::addColumn<QString>("themeId");
    QTest::addColumn<QString>("templateId");
    // Each row would reach real files outside the entry's own folder if the id were used.
    QTest::newRow("template ..") << "s1"
                                 << "t1"
                                 << "..";
    QTest::newRow("template .") << "s1"
                                << "t1"
                                << ".";
    // With bases built as style\theme\id\id-LANG-style-theme, this id leads to
    // s1/t1/../t1/1/../t1/1-EN-s1-t1, which resolves to s1/t1/t1/1-EN-s1-t1, one of the files
    // written below.
    QTest::newRow("template with slash") << "s1"
                                         << "t1"
                                         << "../t1/1";
    QTest::newRow("template with backslash") << "s1"
                                             << "t1"
                                             << "..\\t1";
    QTest::newRow("template blank") << "s1"
                                    << "t1"
                                    << "  ";
    QTest::newRow("template padded ..") << "s1"
                                        << "t1"
                                        << " .. ";
    QTest::newRow("style ..") << ".."
                              << "t1"
                              << "1";
    QTest::newRow("theme with slash") << "s1"
                                      << "t1/../t1"
                                      << "1";
}

void TestCatalogueLoader::unsafeIdsSkipped()
{
    QFETCH(QString, styleId);
    QFETCH(QString, themeId);
    QFETCH(QString, templateId);
    // Every row holds at least one unsafe id; otherwise the checks below would test nothing.
    QVERIFY(!IsSafePathSegment(styleId) || !IsSafePathSegment(themeId) || !IsSafePathSegment(templateId));
    TFixtureBuilder fixture;
    // The files each unsafe combination above would find if its id were used as a path segment.
    for (const char* path :
         {"EN/s1/..-EN-s1-t1.ppt", "EN/s1/t1/.-EN-s1-t1.ppt", "EN/s1/t1/t1/1-EN-s1-t1.ppt", "EN/s1/t1-EN-s1-t1.ppt",
          "EN/s1/t1/  /  -EN-s1-t1.ppt", "t1/1/1-EN-..-t1.ppt", "EN/s1/t1/1/t1.ppt"})
        fixture.writeFile(QString::fromUtf8(path));
    // Styles and themes are written directly, with the row's id placed inside the attribute
    // unchanged.
    fixture.writeFile(QStringLiteral("EN/styles.xml"), "<r><s id=\"" + styleId.toUtf8() + "\">S</s></r>");
    fixture.writeFile(QStringLiteral("EN/themes.xml"), "<r><t id=\"" + themeId.toUtf8() + "\">T</t></r>");
    fixture.writeTemplates(
        QStringLiteral("<k name=\"K\"><g name=\"G\"><s><t id=\"%1\" name=\"N\"/></s></g></k>").arg(templateId));
    TCatalogue cat;
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"));
    QVERIFY(result.ok);
    // Not one of the files written above becomes an item in any row.
    QVERIFY(cat.Items.empty());
    // An entry with an unsafe id is dropped from its own list, while entries with safe ids in the
    // other files stay counted.
    QCOMPARE(cat.PatternCount, IsSafePathSegment(templateId) ? 1 : 0);
    QCOMPARE(cat.StyleCount(), IsSafePathSegment(styleId) ? 1 : 0);
    QCOMPARE(cat.ThemeCount(), IsSafePathSegment(themeId) ? 1 : 0);
}

void TestCatalogueLoader::nodesBetweenElementsPassedOver_data()
{
    QTest::addColumn<QString>("file");
    // The body replaces the whole content of the root element of the named file.
    QTest::addColumn<QString>("body"); // inside the root element

    // These two kinds match the default templates, so templates rows must still load both A and B.
    const QString kindA = u"<k name=\"A\"><g name=\"G\"><s><t id=\"1\"/></s></g></k>\n"_s;
    const QString kindB = u"<k name=\"B\"><g name=\"G\"><s><t id=\"2\"/></s></g></k>\n"_s;
    QTest::newRow("comment between kinds") << "templates.xml" << kindA + u"<!-- later -->\n"_s + kindB;
    QTest::newRow("comment in group") << "templates.xml"
                                      << kindA +
                                             u"<k name=\"B\"><g name=\"G\"><!-- note --><s><t id=\"2\"/></s></g></k>"_s;
    QTest::newRow("processing instruction in kind")
        << "templates.xml" << kindA + u"<k name=\"B\"><?pi x?><g name=\"G\"><s><t id=\"2\"/></s></g></k>"_s;
    QTest::newRow("text in group") << "templates.xml"
                                   << kindA + u"<k name=\"B\"><g name=\"G\">oops<s><t id=\"2\"/></s></g></k>"_s;
    QTest::newRow("CDATA in sub-group")
        << "templates.xml" << kindA + u"<k name=\"B\"><g name=\"G\"><s><![CDATA[x]]><t id=\"2\"/></s></g></k>"_s;
    QTest::newRow("all of them between templates")
        << "templates.xml"
        << u"<k name=\"A\"><g name=\"G\"><s><t id=\"1\"/><!-- a --><?pi x?>text<![CDATA[y]]></s></g></k>\n"_s + kindB;
    // Styles and themes rows keep the ids and captions that writeSimpleData wrote, so the expected
    // lists stay the same for every row.
    QTest::newRow("comment in styles root") << "styles.xml" << u"<!-- x --><s id=\"s1\">Classic</s>"_s;
    QTest::newRow("text and CDATA in themes root") << "themes.xml" << u"text<![CDATA[c]]><t id=\"t1\">Plain</t>"_s;
}

// Only elements make the catalogue: a comment or a processing instruction is legal XML that people write into
// files they edit by hand, and stray text is never shown. Everything after them loads.
void TestCatalogueLoader::nodesBetweenElementsPassedOver()
{
    QFETCH(QString, file);
    QFETCH(QString, body);
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1", "2"});
    // Written first, so rows that replace styles.xml or themes.xml still load both kinds.
    fixture.writeTemplates(u"<k name=\"A\"><g name=\"G\"><s><t id=\"1\"/></s></g></k>"
                           "<k name=\"B\"><g name=\"G\"><s><t id=\"2\"/></s></g></k>"_s);
    // Overwrites the file just written by the fixture with the row's body inside a root element.
    fixture.writeFile(u"EN/"_s + file, "<?xml version=\"1.0\"?>\n<root>\n" + body.toUtf8() + "\n</root>");
    TCatalogue cat;
    bool favouritesApplied = false;
    TLoadHooks hooks;
    hooks.loadFavourites = [&](TCatalogue&) { favouritesApplied = true; };
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), u"EN"_s, hooks);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(favouritesApplied);
    QCOMPARE(cat.StyleList, QStringList{u"s1=Classic"_s});
    QCOMPARE(cat.ThemeList, QStringList{u"t1=Plain"_s});
    QCOMPARE(captions(cat.Kinds), (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(fileBases(cat),
             (QStringList{TFixtureBuilder::fileBase("s1", "t1", "1"), TFixtureBuilder::fileBase("s1", "t1", "2")}));
    // Stray text is not part of anything the load shows.
    for (const auto& item : cat.Items)
        QCOMPARE(item->Text, QString());
}

void TestCatalogueLoader::notWellFormedStopsAtItsPlace_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // Rows show the load order: a stop in styles.xml keeps no style, while a stop in themes.xml or
    // templates.xml keeps the style read before it.
    QTest::addColumn<int>("styles"); // what was read before the stop stays
    QTest::addColumn<int>("kinds");
    QTest::newRow("styles: unclosed element")
        << "styles.xml" << QByteArray("<r>\n  <s id=\"s1\">Classic</r>") << 2 << 25 << 0 << 0;
    QTest::newRow("themes: stray ampersand")
        << "themes.xml" << QByteArray("<?xml version=\"1.0\"?>\n<r>\n<t id=\"t1\">Black & white</t></r>") << 3 << 20
        << 1 << 0;
    QTest::newRow("templates: cut off") << "templates.xml" << QByteArray("<r><k name=\"K\"><g name=\"G\">") << 1 << 28
                                        << 1 << 0;
    QTest::newRow("templates: empty") << "templates.xml" << QByteArray("") << 1 << 1 << 1 << 0;
}

// A file that is not well-formed is a file someone is editing: the load stops before reading it and says which
// file and where, rather than showing an empty catalogue without a word.
void TestCatalogueLoader::notWellFormedStopsAtItsPlace()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, styles);
    QFETCH(int, kinds);
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1"});
    fixture.writeTemplates(u"<k name=\"K\"><g name=\"G\"><s><t id=\"1\"/></s></g></k>"_s);
    const QString path = fixture.writeFile(u"EN/"_s + file, content);
    TCatalogue cat;
    bool favouritesApplied = false;
    TLoadHooks hooks;
    hooks.loadFavourites = [&](TCatalogue&) { favouritesApplied = true; };
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), u"EN"_s, hooks);
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    // The favourites hook does not run when the load stops on a file.
    QVERIFY(!favouritesApplied);
    // The stop names the full path that writeFile returned.
    QCOMPARE(result.stop.file, path);
    QCOMPARE(result.stop.line, line);
    QCOMPARE(result.stop.column, column);
    QVERIFY(!result.stop.reason.isEmpty());
    // The English message joins file, line, column and reason in this order.
    QCOMPARE(result.error,
             u"The file %1 cannot be loaded: line %2, column %3: %4"_s.arg(path).arg(line).arg(column).arg(
                 result.stop.reason));
    QCOMPARE(cat.StyleCount(), styles);
    QCOMPARE(int(cat.Kinds.size()), kinds);
    // No item comes of a stopped load, even when styles and themes were read.
    QVERIFY(cat.Items.empty());
}

void TestCatalogueLoader::loadErrorText()
{
    TLoadResult result;
    result.ok = false;
    result.error = u"\"/d/EN/templates.xml\" is larger than 64 MiB"_s;
    // The translated text uses printf-style placeholders: %s for file and reason, %d for line and
    // column.
    const QString czech = u"Soubor %s nelze na\u010D\u00EDst: \u0159\u00E1dek %d, sloupec %d: %s"_s;
    // Refused for its size: there is no place to name, and the message stays the load's own.
    QCOMPARE(LoadErrorText(result, czech), result.error);
    // With a stop set, its four parts fill the placeholders in order: path, 3, 14, then the
    // reason.
    result.stop = TLoadStop{u"/d/CS/styles.xml"_s, 3, 14, u"Premature end of document."_s};
    QCOMPARE(LoadErrorText(result, czech),
             u"Soubor /d/CS/styles.xml nelze na\u010D\u00EDst: \u0159\u00E1dek 3, sloupec 14: "
             "Premature end of document."_s);
    // A translation that leaves a placeholder out, or adds a percent sign of its own, breaks nothing.
    QCOMPARE(LoadErrorText(result, u"%s: 100%% %d"_s), u"/d/CS/styles.xml: 100% 3"_s);
}

void TestCatalogueLoader::progressAndFavourites()
{
    const QString cs = QStringLiteral("CS");
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}}, cs);
    fixture.writeThemes({{"t1", "Plain"}}, cs);
    fixture.writeTemplates(
        QStringLiteral("<k name=\"Bracket\" label=\"Brackets\">\n  <g name=\"Single\">\n    <s>\n"
                       "      <t id=\"1\">A<!-- inside a template --></t>\n      <t id=\"\"/>\n      <t id=\"2\"/>\n"
                       "    </s>\n  </g>\n</k>\n<k name=\"Set\"><g name=\"Sheets\"><s><t id=\"3\"/></s></g></k>"),
        cs);
    for (const char* id : {"1", "2", "3"})
        fixture.addTemplateFiles(QStringLiteral("s1"), QStringLiteral("t1"), id, {"-A4.pdf"}, cs);
    QStringList texts;
    QList<QPair<int, int>> steps;
    TLoadHooks hooks;
    // Called once per template with an id, with the count done so far and the total.
    hooks.progress = [&](const QString& text, int done, int total) {
        texts << text;
        steps << qMakePair(done, total);
    };
    // Runs after items exist; it finds template 2 by a base written in another case than the
    // stored one.
    hooks.loadFavourites = [](TCatalogue& cat) {
        if (TTemplateItem* item = cat.FindByFileBase(QStringLiteral("S1\\T1\\2\\2-cs-S1-T1")))
            item->Favourite = true;
    };

    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(cs), cs, hooks).ok);
    // The progress text uses the kind's name, "Bracket", not its label "Brackets", followed by the
    // group name.
    QCOMPARE(texts, QStringList({"1-CS: Bracket - Single", "2-CS: Bracket - Single", "3-CS: Set - Sheets"}));
    // The total is 3: the template with the empty id is not counted.
    QCOMPARE(steps, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    QCOMPARE(cat.Items.size(), size_t(3));
    // The comment inside template 1 adds nothing to its text.
    QCOMPARE(cat.Items[0]->Text, QStringLiteral("A"));
    QVERIFY(!cat.Items[0]->Favourite);
    QVERIFY(cat.Items[1]->Favourite);
}

void TestCatalogueLoader::loadTwiceGivesSameCatalogue()
{
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1", "2"});
    fixture.writeTemplates(QStringLiteral("<k name=\"K\"><g name=\"G\"><s name=\"S\"><t id=\"1\" name=\"N\"/>"
                                          "<t id=\"2\" name=\"M\"/></s></g></k>"));
    // The same catalogue object is loaded twice to show that the second load replaces its contents
    // rather than adding to them.
    TCatalogue cat;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    cat.Items[0]->Favourite = true; // marks live only until the next load
    const QStringList bases = fileBases(cat);
    const QStringList tags = cat.TagNames;
    QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN")).ok);
    QCOMPARE(fileBases(cat), bases);
    QCOMPARE(cat.TagNames, tags);
    // One kind and counts of two show that the second load did not add to the first.
    QCOMPARE(cat.Kinds.size(), size_t(1));
    QCOMPARE(cat.PatternCount, 2);
    QCOMPARE(cat.TemplateFileCount, 2);
    // The mark set above is gone, since no favourites hook was given.
    QVERIFY(!cat.Items[0]->Favourite);
}

namespace {

QByteArray nested(int depth, const QByteArray& inner)
{
    // Depth copies of "<d>" around inner, then as many end tags: nested(2, "x") is
    // "<d><d>x</d></d>".
    return QByteArray("<d>").repeated(depth) + inner + QByteArray("</d>").repeated(depth);
}

} // namespace

void TestCatalogueLoader::xmlNestingLimit()
{
    TFixtureBuilder fixture;
    // Exactly MaxDepth levels are accepted and read in full.
    const QString deepest = fixture.writeFile(QStringLiteral("a.xml"), nested(XmlAccess::MaxDepth, "x"));
    const XmlAccess::TXmlDocument read = XmlAccess::LoadXmlDocument(deepest);
    QVERIFY(read.Root());
    QVERIFY(read.Error().isEmpty());
    QCOMPARE(TextContent(*read.Root()), QStringLiteral("x"));

    // One level more is refused, and the error names the file and the limit.
    const QString tooDeep = fixture.writeFile(QStringLiteral("b.xml"), nested(XmlAccess::MaxDepth + 1, "x"));
    const XmlAccess::TXmlDocument refused = XmlAccess::LoadXmlDocument(tooDeep);
    QVERIFY(!refused.Root());
    QVERIFY2(refused.Error().contains(tooDeep) && refused.Error().contains(QStringLiteral("10000 levels")),
             qPrintable(refused.Error()));
}

void TestCatalogueLoader::deepTreeNeedsNoRecursion()
{
    // Deeper than any parsed document can be, so the text walk and the teardown show they use no call
    // stack per level: either would overflow it here if they recursed.
    auto root = std::make_unique<XmlAccess::TXmlNode>();
    // last walks down the chain so each new node goes one level deeper.
    XmlAccess::TXmlNode* last = root.get();
    for (int level = 0; level < 1000000; ++level) {
        last->Children.push_back(std::make_unique<XmlAccess::TXmlNode>());
        last = last->Children.back().get();
    }
    auto text = std::make_unique<XmlAccess::TXmlNode>();
    text->Kind = XmlAccess::TXmlNodeKind::Text;
    text->Value = QStringLiteral(" deep ");
    last->Children.push_back(std::move(text));
    // The walk must come back from the deep branch and still visit this sibling; its empty element
    // adds no text.
    root->Children.push_back(std::make_unique<XmlAccess::TXmlNode>()); // a sibling after the deep branch
    // The blanks around the text are trimmed, as for any text run.
    QCOMPARE(TextContent(*root), QStringLiteral("deep"));
    // Reset here so the teardown of the million-level chain happens inside the test.
    root.reset();
}

void TestCatalogueLoader::deepNesting_data()
{
    QTest::addColumn<QByteArray>("templates");
    // Both rows pass the parser's depth limit: one deep inside a template, one right at the root.
    QTest::newRow("500000 levels inside a template")
        << "<r><k name=\"K\"><g name=\"G\"><s><t id=\"1\">" + nested(500000, "text") + "</t></s></g></k></r>";
    QTest::newRow("1000000 levels at the root") << nested(1000000, {});
}

void TestCatalogueLoader::deepNesting()
{
    QFETCH(QByteArray, templates);
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1"});
    const QString path = fixture.writeFile(QStringLiteral("EN/templates.xml"), templates);
    TCatalogue cat;
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"));
    // Unlike a DOCTYPE, too much depth stops the load with an error naming the file.
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(path) && result.error.contains(QStringLiteral("levels deep")),
             qPrintable(result.error));
    QVERIFY(cat.Kinds.empty());
    // The style read before templates.xml stays loaded.
    QCOMPARE(cat.StyleCount(), 1);
}

void TestCatalogueLoader::catalogueFileKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("kinds");     // kinds loaded from templates.xml
    QTest::addColumn<QString>("error"); // part of the load's error; empty: the load succeeds
    // Only a regular file, or a link to one, is read; other kinds of file read as missing, and a
    // fifo must not make the load wait for a writer.
    QTest::newRow("fifo reads as missing, without waiting for a writer") << "fifo" << 0 << "";
    QTest::newRow("folder reads as missing") << "folder" << 0 << "";
    QTest::newRow("link to an endless device reads as missing") << "device link" << 0 << "";
    QTest::newRow("link to a regular file is read") << "file link" << 1 << "";
    QTest::newRow("larger than the limit is refused") << "large" << 0 << "is larger than 64 MiB";
}

void TestCatalogueLoader::catalogueFileKinds()
{
    QFETCH(QString, kind);
    QFETCH(int, kinds);
    QFETCH(QString, error);
    TFixtureBuilder fixture;
    writeSimpleData(fixture, {"1"});
    const QString name = QStringLiteral("EN/templates.xml");
    const QByteArray body = "<r><k name=\"K\"><g name=\"G\"><s><t id=\"1\"/></s></g></k></r>";
    // Each branch puts another kind of file system entry at EN/templates.xml.
    if (kind == u"fifo") {
        fixture.makeFifo(name);
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(fixture.programDir() + name));
    } else if (kind == u"device link") {
        // A link to /dev/zero would never end if it were read.
        fixture.makeLink(name, QStringLiteral("/dev/zero"));
    } else if (kind == u"file link") {
        fixture.writeFile(QStringLiteral("EN/real.xml"), body);
        fixture.makeLink(name, QStringLiteral("real.xml"));
    } else {
        QFile file(fixture.writeFile(name, body));
        // One byte past MaxFileSize, so the size check is met exactly at its edge.
        QVERIFY(file.resize(XmlAccess::MaxFileSize + 1)); // sparse, so cheap
    }
    TCatalogue cat;
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"));
    QCOMPARE(result.ok, error.isEmpty());
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QCOMPARE(int(cat.Kinds.size()), kinds);
    // The one template has an A4 PDF, so items match kinds in every row.
    QCOMPARE(int(cat.Items.size()), kinds);
}

void TestCatalogueLoader::unreadableFolders_data()
{
    QTest::addColumn<QString>("folder");   // below the data folder
    QTest::addColumn<bool>("permissions"); // true: its permissions are taken off; false: it is a link loop
    QTest::newRow("style folder without permissions") << "s1" << true;
    QTest::newRow("template folder without permissions") << "s1/t1/2" << true;
    QTest::newRow("style folder in a loop of links") << "s1" << false;
    QTest::newRow("theme folder in a loop of links") << "s1/t1" << false;
}

void TestCatalogueLoader::unreadableFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, permissions);
    // When permissions do not stop access, as for root, those rows cannot make a folder
    // unreadable.
    if (permissions && !TPermissionsOff::bites())
        QSKIP("permissions do not stop root");
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}, {"s2", "Bold"}});
    fixture.writeThemes({{"t1", "Plain"}});
    // Template 2 has folders in both styles; template 3 has none.
    fixture.writeTemplates(QStringLiteral("<k name=\"K\"><g name=\"G\"><s><t id=\"2\"/><t id=\"3\"/></s></g></k>"));
    for (const char* style : {"s1", "s2"})
        fixture.addTemplateFiles(style, QStringLiteral("t1"), QStringLiteral("2"), {"-A4.pdf"});
    // Template 3 has no folder in any style.
    std::optional<TPermissionsOff> off;
    if (permissions) {
        off.emplace(fixture.dataDir() + folder);
    } else {
        QVERIFY(QDir(fixture.dataDir() + folder).removeRecursively());
        // The folder is replaced by a link to its own name, for example EN/s1 pointing to s1, so
        // it cannot be opened.
        fixture.makeLink(QStringLiteral("EN/") + folder, QFileInfo(folder).fileName());
    }
    // Both listing modes must give the same item and the same unreadable marks.
    for (const bool probe : {false, true}) {
        TCatalogue cat;
        TLoadHooks hooks;
        hooks.probeAvailability = probe;
        QVERIFY(LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"), hooks).ok);
        // Only s2 yields an item, since s1/t1/2 cannot be reached in any row.
        QCOMPARE(fileBases(cat), QStringList{TFixtureBuilder::fileBase("s2", "t1", "2")});
        // The unreadable check ignores case, as the upper-case style and theme show.
        QVERIFY(cat.InUnreadableFolder(TFixtureBuilder::fileBase("S1", "T1", "2")));
        QVERIFY(!cat.InUnreadableFolder(TFixtureBuilder::fileBase("s2", "t1", "2")));
        QVERIFY(!cat.InUnreadableFolder(TFixtureBuilder::fileBase("s2", "t1", "3")));
        // Below an unreadable style or theme folder, even a template without a folder cannot be told missing.
        QCOMPARE(cat.InUnreadableFolder(TFixtureBuilder::fileBase("s1", "t1", "3")), folder != u"s1/t1/2");
    }
}

void TestCatalogueLoader::parallelListingMatchesSerial_data()
{
    QTest::addColumn<bool>("probe");
    QTest::newRow("one listing per folder") << false;
    QTest::newRow("one existence test per name") << true;
}

void TestCatalogueLoader::parallelListingMatchesSerial()
{
    QFETCH(bool, probe);
    TFixtureBuilder fixture;
    fixture.writeStyles({{"s1", "Classic"}, {"s2", "Bold"}, {"s3", "Plain"}});
    fixture.writeThemes({{"t1", "Blue"}, {"t2", "Red"}});
    QString body = u"<k name=\"Bracket\"><g name=\"Single\"><s name=\"Pool\">"_s;
    // Forty templates, with id 21 opening a second kind, "Set".
    for (int id = 1; id <= 40; ++id) {
        if (id == 21)
            body += u"</s></g></k><k name=\"Set\"><g name=\"Sheets\"><s>"_s;
        // Names N0, N1, N2 repeat every third id, so tag folding meets duplicates in both kinds.
        body += u"<t id=\"%1\" name=\"N%2\">text %1</t>"_s.arg(id).arg(id % 3);
    }
    // A repeated id and one that could leave the data folder.
    body += u"<t id=\"7\" name=\"Again\"/><t id=\"..\"/></s></g></k>"_s;
    fixture.writeTemplates(body);
    // The four variant sets include an empty one, which gives a folder with no variant.
    const QList<QStringList> variants = {{"-A4.pdf"}, {"-A4-L#01.eps", "-A4-L#02.eps", ".ppt"}, {"-Letter.doc"}, {}};
    int combination = 0;
    for (const char* style : {"s1", "s2", "s3"}) {
        for (const char* theme : {"t1", "t2"}) {
            ++combination;
            for (int id = 1; id <= 40; ++id) {
                // Some folders are missing, some hold no variant.
                if ((id + combination) % 5 != 0)
                    fixture.addTemplateFiles(style, theme, QString::number(id), variants[(id * combination) % 4]);
            }
        }
    }
    // A theme folder and a template folder that cannot be read: loops of links.
    QVERIFY(QDir(fixture.dataDir() + u"s3/t2"_s).removeRecursively());
    // Each link points to its own name, making a loop, so s3/t2 and s1/t1/6 cannot be listed.
    fixture.makeLink(u"EN/s3/t2"_s, u"t2"_s);
    QVERIFY(QDir(fixture.dataDir() + u"s1/t1/6"_s).removeRecursively());
    fixture.makeLink(u"EN/s1/t1/6"_s, u"6"_s);

    const auto load = [&](bool serial, QStringList& progress) {
        TCatalogue cat;
        TLoadHooks hooks;
        hooks.probeAvailability = probe;
        hooks.serialListing = serial;
        hooks.progress = [&progress](const QString& text, int done, int total) {
            progress << u"%1 %2/%3"_s.arg(text).arg(done).arg(total);
        };
        const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"), hooks);
        // A failed load turns into its error, so a failure in one mode still compares against the
        // other.
        return result.ok ? describe(cat) : QStringList{result.error};
    };
    QStringList serialProgress;
    const QStringList serial = load(true, serialProgress);
    // 41 steps: 40 ids plus the repeated 7, while ".." is skipped as unsafe.
    QCOMPARE(serialProgress.size(), 41);
    // Loose bounds confirm that the load produced items without fixing their exact number.
    QVERIFY(serial.size() > 60 && serial.size() < 200);
    QVERIFY(serial.contains(u"unreadable: s1\\t1\\6\\ "_s + [] {
        QStringList all;
        for (int id = 1; id <= 40; ++id)
            all << u"s3\\t2\\%1\\"_s.arg(id);
        all.sort();
        return all.join(u' ');
    }()));
    // Several runs, so that threads finishing in another order would show.
    for (int run = 0; run < 3; ++run) {
        QStringList progress;
        QCOMPARE(load(false, progress), serial);
        // Progress must also come in serial order, not in the order threads finish.
        QCOMPARE(progress, serialProgress);
    }
}

void TestCatalogueLoader::abandonedLoadLeavesNoThread_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("cancelled at the third element") << true;
    QTest::newRow("a comment after the second element, read to the end") << false;
}

void TestCatalogueLoader::abandonedLoadLeavesNoThread()
{
    QFETCH(bool, cancel);
    TFixtureBuilder fixture;
    QStringList ids;
    QString body;
    // Four hundred templates give the load work well past the third step.
    for (int id = 1; id <= 400; ++id) {
        ids << QString::number(id);
        body += u"<t id=\"%1\"/>"_s.arg(id);
        // A comment after the second element shows that the full load passes over it and still
        // reads all 400.
        if (id == 2)
            body += u"<!-- passed over -->"_s;
    }
    writeSimpleData(fixture, ids);
    fixture.writeTemplates(u"<k name=\"K\"><g name=\"G\"><s>"_s + body + u"</s></g></k>"_s);

    const int before = threadCount();
    TCatalogue cat;
    TLoadHooks hooks;
    int steps = 0;
    hooks.progress = [&steps](const QString&, int done, int) { steps = done; };
    if (cancel)
        hooks.cancelled = [&steps] { return steps == 3; };
    bool favouritesMarked = false;
    hooks.loadFavourites = [&favouritesMarked](TCatalogue&) { favouritesMarked = true; };
    const TLoadResult result = LoadCatalogueData(cat, fixture.dataDir(), QStringLiteral("EN"), hooks);
    // The thread count matches the one taken before, whether the load was cancelled or finished.
    QCOMPARE(threadCount(), before);
    QCOMPARE(result.ok, !cancel);
    QCOMPARE(result.cancelled, cancel);
    // Cancelling is no error: the error text stays empty.
    QCOMPARE(result.error, QString());
    QCOMPARE(favouritesMarked, !cancel);
    // Progress reaches 3 before the cancel is seen, so the third step is reported but its item is
    // not kept.
    QCOMPARE(steps, cancel ? 3 : 400);
    if (!cancel) {
        QCOMPARE(int(cat.Items.size()), 400);
        return;
    }
    // The items of the elements before the stop, and none of the element it stopped at.
    QCOMPARE(fileBases(cat),
             (QStringList{TFixtureBuilder::fileBase("s1", "t1", "1"), TFixtureBuilder::fileBase("s1", "t1", "2")}));
}

QTEST_GUILESS_MAIN(TestCatalogueLoader)
#include "test_catalogue_loader.moc"
