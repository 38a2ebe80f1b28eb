/*
 * Qt unit tests for the catalogue model. They cover format-name codes and the button-tag order,
 * the packed availability table of a template item, lookup of items by file base, id lookup from
 * "id=name" list lines, deletion and clearing, tree levels, and the stats text formatter. Each
 * slot builds its own TCatalogue or TTemplateItem, so no state passes between slots and they can
 * run in any order. formatCode is data-driven: formatCode_data supplies rows that QFETCH reads
 * back by column name and type.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLoader.h"

#include <QTest>

using namespace CatalogueCodes;

class TestCatalogueModel final : public QObject
{
    Q_OBJECT

private slots:
    void formatCode_data();
    void formatCode();
    void formatButtonsMapToFormats();
    void availLayout();
    void findByFileBaseIgnoresCase();
    void fileBaseFromSharedParts();
    void idOfDisplayName();
    void deleteAndClear();
    void treeLevels();
    void statsText();
};

void TestCatalogueModel::formatCode_data()
{
    // Column names and types must match the QFETCH calls in formatCode, or QtTest fails the row at
    // run time.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("PDF caption") << "PDF" << 0;
    QTest::newRow("eps") << "eps" << 1;
    QTest::newRow("odp mixed case") << "oDp" << 7;
    QTest::newRow("PPT") << "PPT" << 4;
    // Names that are not recognised, the empty name included, give 0, the same code as "PDF".
    QTest::newRow("unknown") << "xls" << 0;
    QTest::newRow("empty") << "" << 0;
    // Matching ignores letter case but trims nothing, so a leading blank or dot makes the name
    // unknown.
    QTest::newRow("surrounding blank") << " eps" << 0;
    QTest::newRow("with dot") << ".eps" << 0;
}

void TestCatalogueModel::formatCode()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QCOMPARE(FormatCode(name), code);
}

void TestCatalogueModel::formatButtonsMapToFormats()
{
    // The buttons' Tag order is not the format order.
    const int expected[] = {0, 1, 2, 5, 6, 7, 3, 4};
    // Tag t holds format expected[t]: for example, tag 3 is format 5 and tag 6 is format 3. The
    // second check proves that TagOfFormat is the inverse of FormatsByTag for every tag.
    for (int tag = 0; tag < FormatCount; ++tag) {
        QCOMPARE(int(FormatsByTag[tag]), expected[tag]);
        QCOMPARE(TagOfFormat(FormatsByTag[tag]), tag);
    }
}

void TestCatalogueModel::availLayout()
{
    // Collects the indices of all set flags in ascending order, so comparing with a list checks
    // both which slots are set and that no others are.
    const auto setFlags = [](const TTemplateItem& item) {
        QList<int> set;
        for (int i = 0; i < AvailCount; ++i) {
            if (item.AvailFlags().test(i))
                set.append(i);
        }
        return set;
    };
    TTemplateItem item;
    QVERIFY(!item.AvailChecked);
    QVERIFY(setFlags(item).isEmpty());
    item.SetAvail(1, 2, 3, true);
    // A slot index is orient * 48 + paper * 8 + format, so (1, 2, 3) lands at 48 + 16 + 3 = 67 and
    // no other flag changes.
    QCOMPARE(setFlags(item), QList<int>{1 * 48 + 2 * 8 + 3});
    QVERIFY(item.AvailAt(1, 2, 3));
    QVERIFY(!item.AvailAt(0, 2, 3));
    // Out-of-range indices read false and write nothing rather than touching another slot.
    QVERIFY(!item.AvailAt(2, 0, 0));
    QVERIFY(!item.AvailAt(0, 6, 0));
    QVERIFY(!item.AvailAt(0, 0, -1));
    // Unchecked, format 8 would alias slot 8, the first format of paper 1; the count staying at 1
    // shows the write was dropped.
    item.SetAvail(0, 0, 8, true);
    QCOMPARE(setFlags(item).size(), 1);
    // The flags straddle three words: the last flag and the first of each word stand alone.
    for (const int i : {0, 31, 32, 63, 64, AvailCount - 1}) {
        // Each bit is set and cleared on a fresh TAvailFlags. Equality with a default-constructed
        // value afterwards shows that no neighbouring bit in any word was touched.
        TAvailFlags flags;
        flags.set(i, true);
        for (int j = 0; j < AvailCount; ++j)
            QCOMPARE(flags.test(j), j == i);
        flags.set(i, false);
        QVERIFY(flags == TAvailFlags());
    }
    item.SetAvail(1, 2, 3, false);
    QVERIFY(setFlags(item).isEmpty());
}

void TestCatalogueModel::findByFileBaseIgnoresCase()
{
    TCatalogue cat;
    TTemplateItem* first = cat.AddItem();
    first->SetFileBase(QStringLiteral("s1\\t2\\104\\104-EN-s1-t2"));
    TTemplateItem* second = cat.AddItem();
    second->SetFileBase(QStringLiteral("S1\\T2\\104\\104-en-S1-T2"));
    second->Visible = false;
    TTemplateItem* accented = cat.AddItem();
    accented->SetFileBase(QStringLiteral("\u00C9t\\x\\1\\1-CS-\u00C9t-x"));

    // The first two items differ only in letter case, so both match; the earlier one in Items is
    // returned.
    QCOMPARE(cat.FindByFileBase(QStringLiteral("S1\\T2\\104\\104-EN-S1-T2")), first);
    // Case folding also covers non-ASCII letters: É in the stored path matches é in the query.
    QCOMPARE(cat.FindByFileBase(QStringLiteral("\u00E9T\\X\\1\\1-cs-\u00E9t-X")), accented);
    // Only a whole file base matches; a leading folder part returns null.
    QCOMPARE(cat.FindByFileBase(QStringLiteral("s1\\t2\\104")), nullptr);
    // Hidden items are found too: the first in Items order wins.
    cat.DeleteItem(first);
    QCOMPARE(cat.FindByFileBase(QStringLiteral("s1\\t2\\104\\104-EN-s1-t2")), second);
    // No folding of accents.
    QCOMPARE(cat.FindByFileBase(QStringLiteral("Et\\x\\1\\1-CS-Et-x")), nullptr);
}

void TestCatalogueModel::fileBaseFromSharedParts()
{
    TCatalogue cat;
    // A new item has neither a whole FileBase nor parts, so its FileBase is empty.
    QVERIFY(cat.AddItem()->FileBase().isEmpty());
    auto* parts = new TFileBaseParts;
    parts->folders = QStringLiteral("s1\\T2\\");
    parts->tail = QStringLiteral("-EN-s1-T2");
    // One parts object is shared by two items. FileBase is folders + ID + "\\" + ID + tail, so ID
    // "104" yields "s1\\T2\\104\\104-EN-s1-T2".
    const QExplicitlySharedDataPointer<const TFileBaseParts> shared(parts);
    TTemplateItem* first = cat.AddItem();
    first->ID = QStringLiteral("104");
    first->SetFileBaseParts(shared);
    TTemplateItem* second = cat.AddItem();
    second->ID = QStringLiteral("7");
    second->SetFileBaseParts(shared);
    QCOMPARE(first->FileBase(), QStringLiteral("s1\\T2\\104\\104-EN-s1-T2"));
    QCOMPARE(second->FileBase(), QStringLiteral("s1\\T2\\7\\7-EN-s1-T2"));
    // A copy of the item keeps the parts and gives the same FileBase.
    QCOMPARE(TTemplateItem(*second).FileBase(), second->FileBase());
    QCOMPARE(cat.FindByFileBase(QStringLiteral("S1\\t2\\7\\7-en-S1-t2")), second);
    // Changing only the ID changes the computed FileBase, and the lookup folds case across the
    // non-ASCII id, matching Ä with ä.
    second->ID = QStringLiteral("\u00C47");
    QCOMPARE(cat.FindByFileBase(QStringLiteral("s1\\t2\\\u00E47\\\u00C47-EN-S1-T2")), second);
    // One extra trailing character makes the lookup fail, so the computed base must match in full.
    QCOMPARE(cat.FindByFileBase(QStringLiteral("s1\\t2\\\u00E47\\\u00C47-EN-S1-T2x")), nullptr);
    // A FileBase given whole takes the place of the parts and no longer follows the id.
    first->SetFileBase(QStringLiteral("a\\b\\c\\d"));
    first->ID = QStringLiteral("9");
    QCOMPARE(first->FileBase(), QStringLiteral("a\\b\\c\\d"));
    // second still combines the shared parts with its own id; giving first a whole base left the
    // shared parts unchanged.
    QCOMPARE(second->FileBase(), QStringLiteral("s1\\T2\\\u00C47\\\u00C47-EN-s1-T2"));
}

void TestCatalogueModel::idOfDisplayName()
{
    TCatalogue cat;
    // Each line is "id=display name", split at the first '=', so "s2=Blue=Green" has id s2 and
    // display name "Blue=Green".
    cat.StyleList = {"s1=Classic", "s2=Blue=Green", "s3=Classic", "s4=classic"};
    cat.ThemeList = {"t1=Plain"};
    // Names compare with case: "Classic" matches s1 and s3 and the first wins, while "classic"
    // matches only s4.
    QCOMPARE(cat.StyleIdOf(QStringLiteral("Classic")), QStringLiteral("s1"));
    QCOMPARE(cat.StyleIdOf(QStringLiteral("classic")), QStringLiteral("s4"));
    QCOMPARE(cat.StyleIdOf(QStringLiteral("Blue=Green")), QStringLiteral("s2"));
    QCOMPARE(cat.StyleIdOf(QStringLiteral("Blue")), QString());
    QCOMPARE(cat.ThemeIdOf(QStringLiteral("Plain")), QStringLiteral("t1"));
    // Styles and themes are searched separately, so a name present only among styles gives
    // ThemeIdOf an empty result.
    QCOMPARE(cat.ThemeIdOf(QStringLiteral("Classic")), QString());
    QCOMPARE(LineId(QStringLiteral("a=b=c")), QStringLiteral("a"));
    QCOMPARE(LineDisplayName(QStringLiteral("a=b=c")), QStringLiteral("b=c"));
}

void TestCatalogueModel::deleteAndClear()
{
    TCatalogue cat;
    TTemplateItem* a = cat.AddItem();
    TTemplateItem* b = cat.AddItem();
    TTemplateItem* c = cat.AddItem();
    // Deleting keeps the remaining items in their order.
    cat.DeleteItem(b);
    QCOMPARE(cat.Items.size(), size_t(2));
    QCOMPARE(cat.Items[0].get(), a);
    QCOMPARE(cat.Items[1].get(), c);
    cat.DeleteItem(b); // no longer there: nothing happens
    QCOMPARE(cat.Items.size(), size_t(2));

    cat.AddKind(QStringLiteral("K"), QStringLiteral("k"))->AddChild(QStringLiteral("G"), QStringLiteral("g"));
    cat.StyleList = {"s=S"};
    cat.ThemeList = {"t=T"};
    cat.TagNames = {"tag"};
    cat.PatternCount = 3;
    cat.TemplateFileCount = 9;
    // Clear empties items, kinds and all three lists and sets both counters to zero.
    cat.Clear();
    QVERIFY(cat.Items.empty());
    QVERIFY(cat.Kinds.empty());
    QVERIFY(cat.StyleList.isEmpty() && cat.ThemeList.isEmpty() && cat.TagNames.isEmpty());
    QCOMPARE(cat.PatternCount, 0);
    QCOMPARE(cat.TemplateFileCount, 0);
}

void TestCatalogueModel::treeLevels()
{
    TCatalogue cat;
    // AddKind takes the caption first and the key second. Level counts the steps up through
    // Parent: a kind is 0, its child 1, a grandchild 2.
    TCatNode* kind = cat.AddKind(QStringLiteral("Brackets"), QStringLiteral("Bracket"));
    TCatNode* group = kind->AddChild(QStringLiteral("Single"), QStringLiteral("Single"));
    TCatNode* name = group->AddChild(QStringLiteral("Sixteen"), QStringLiteral("Sixteen"));
    QCOMPARE(kind->Level(), 0);
    QCOMPARE(group->Level(), 1);
    QCOMPARE(name->Level(), 2);
    QCOMPARE(name->Parent, group);
    QCOMPARE(kind->Item.Key, QStringLiteral("Bracket"));
    QCOMPARE(kind->Caption, QStringLiteral("Brackets"));
}

void TestCatalogueModel::statsText()
{
    TCatalogue cat;
    cat.TemplateFileCount = 1234;
    cat.PatternCount = 56;
    cat.StyleList = {"a=A", "b=B"};
    cat.ThemeList = {"t=T"};
    // Placeholders are filled in order: the three %s take the name, version and release texts, and
    // the four %d take TemplateFileCount, PatternCount, the number of styles and the number of
    // themes.
    const QString format =
        QStringLiteral("%s\n\nVersion:\t\t%s\nReleased:\t%s\n\nTotal templates:\t%d\nPatterns:\t\t%d\n"
                       "Styles:\t\t%d\nThemes:\t\t%d");
    // In the last check the seven values run together: a, b, c, 1234, 56, 2 and 1 give
    // "abc12345621", and the eighth %d stays as typed.
    QCOMPARE(
        FormatStatsText(format, QStringLiteral("Brackora"), QStringLiteral("2026.3"), QStringLiteral("1.0.0"), cat),
        QStringLiteral("Brackora\n\nVersion:\t\t2026.3\nReleased:\t1.0.0\n\nTotal templates:\t1234\nPatterns:\t\t56\n"
                       "Styles:\t\t2\nThemes:\t\t1"));
    // A literal percent sign, and an argument text that itself holds a placeholder, are not expanded again.
    QCOMPARE(FormatStatsText(QStringLiteral("100%% %s%s%s %d"), QStringLiteral("%d"), {}, {}, cat),
             QStringLiteral("100% %d 1234"));
    // More placeholders than arguments are left as they stand.
    QCOMPARE(FormatStatsText(QStringLiteral("%s%s%s%d%d%d%d %d"), QStringLiteral("a"), QStringLiteral("b"),
                             QStringLiteral("c"), cat),
             QStringLiteral("abc12345621 %d"));
}

// QTEST_GUILESS_MAIN builds a main that runs every private slot without a GUI application. The
// .moc include is needed because this source file declares the Q_OBJECT class.
QTEST_GUILESS_MAIN(TestCatalogueModel)
#include "test_catalogue_model.moc"
