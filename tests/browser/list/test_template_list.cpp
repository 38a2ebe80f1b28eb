/*
 * Tests the template list model, the texts it shows, its sorting, and the filter and location-text
 * rules, all without a window. A fixed catalogue of six rows gives exact expected id orders. A
 * larger generated catalogue full of case-only differences is checked against a plain stable sort
 * in referenceOrder. Each model test fills a TCatalogue, wraps it in TTemplateListModel and calls
 * attach before sorting or filtering through RunFilter. Because attach and setSort reorder the
 * catalogue's own items, expected orders are read through idsInRowOrder. Tie-breaking, case-blind
 * comparison and which updates re-sort are the recurring themes.
 */
#include "browser/list/FilterRules.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateTexts.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(TFilterConditions)

using namespace Qt::StringLiterals;

namespace {

// One fixture template as plain C strings; fillCatalogue copies each field into a TTemplateItem in
// array order, so ids 1 to 6 start in that order.
struct Row
{
    const char* id;
    const char* kind;
    const char* group;
    const char* sub;
    const char* name;
    const char* text;
    const char* style;
    const char* theme;
    bool favourite;
};

// Six rows chosen so that every sort column orders them differently and ties need the tie-break.
const Row FixtureRows[] = {
    {"1", "Bracket", "Single", "Eight", "Knockout", " eight", "Classic", "Blue", false},
    {"2", "Bracket", "Double", "", "Knockout", "", "modern", "Green", true},
    {"3", "Round-robin", "Round-robin", "Groups", "Table", " four", "Classic", "Green", false},
    {"4", "Set", "Tennis", "Score", "Sheet", "", "Modern", "blue", true},
    {"5", "Bracket", "Single", "Eight", "Knockout", " eight", "modern", "Blue", false},
    {"6", "Set", "Tennis", "", "Sheet", "", "Classic", "Blue", false},
};

// Clears first, so a catalogue can be refilled. The style and theme lists give modern and Modern,
// and Blue and blue, separate codes. That is why row 4 (Modern, blue) gets the identifier
// 4-EN-s3-t3 in its hint.
void fillCatalogue(TCatalogue& catalogue)
{
    catalogue.Clear();
    catalogue.StyleList = {QStringLiteral("s1=Classic"), QStringLiteral("s2=modern"), QStringLiteral("s3=Modern")};
    catalogue.ThemeList = {QStringLiteral("t1=Blue"), QStringLiteral("t2=Green"), QStringLiteral("t3=blue")};
    for (const Row& row : FixtureRows) {
        TTemplateItem* item = catalogue.AddItem();
        item->ID = QLatin1String(row.id);
        item->KindName = QLatin1String(row.kind);
        item->GroupName = QLatin1String(row.group);
        item->SubName = QLatin1String(row.sub);
        item->Name = QLatin1String(row.name);
        item->Text = QLatin1String(row.text);
        item->Style = QLatin1String(row.style);
        item->Theme = QLatin1String(row.theme);
        item->Favourite = row.favourite;
    }
}

// Many rows from small pools of words that differ in letter case only, so that most sort texts tie with
// another row's and many rows tie on every text; ids count up, so ids tell the rows apart.
void fillTieCatalogue(TCatalogue& catalogue)
{
    const char* const kinds[] = {"Bracket", "bracket", "Set", "\u00c4rger"};
    const char* const groups[] = {"Single", "single", "Double", "\u00e4rger"};
    const char* const subs[] = {"", "Eight", "eight", "Score"};
    const char* const names[] = {"Knockout", "knockout", "Sheet", "Table"};
    const char* const styles[] = {"Classic", "classic", "Modern", "MODERN"};
    const char* const themes[] = {"Blue", "blue", "Green"};
    catalogue.Clear();
    // A fixed seed and a linear congruential step make the rows the same on every run, so a
    // failing order can be reproduced. The step wraps modulo 2^32, as unsigned arithmetic does,
    // and the bits above the shift pick the pool entry.
    quint32 seed = 7;
    auto pick = [&seed](const auto& pool) {
        seed = seed * 1103515245u + 12345u;
        return QString::fromUtf8(pool[(seed >> 16) % std::size(pool)]);
    };
    // Eighty rows with ids 100 to 179 and every third one a favourite, so the star column has
    // large tie groups too.
    for (int i = 0; i < 80; ++i) {
        TTemplateItem* item = catalogue.AddItem();
        item->ID = QString::number(100 + i);
        item->KindName = pick(kinds);
        item->GroupName = pick(groups);
        item->SubName = pick(subs);
        item->Name = pick(names);
        item->Style = pick(styles);
        item->Theme = pick(themes);
        item->Favourite = i % 3 == 0;
    }
}

// The order a header click must give, the plain way: a stable sort of the rows as they stand, comparing the
// texts with a case-blind collator at every comparison.
QStringList referenceOrder(const TCatalogue& catalogue, int column, Qt::SortOrder order)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Any column without a case here, the template column among them, yields an empty text, so its
    // order comes from the tie-break alone.
    auto text = [column](const TTemplateItem& item) {
        switch (column) {
        case TTemplateListModel::ColStyle:
            return item.Style;
        case TTemplateListModel::ColTheme:
            return item.Theme;
        case TTemplateListModel::ColTags:
            return TemplateTexts::TagsKey(item);
        default:
            return QString();
        }
    };
    std::vector<const TTemplateItem*> rows;
    for (const auto& item : catalogue.Items)
        rows.push_back(item.get());
    // Descending negates the comparison rather than reversing the result, so rows that tie on both
    // the column and the tie-break keep their current order in both directions.
    std::stable_sort(rows.begin(), rows.end(), [&](const TTemplateItem* a, const TTemplateItem* b) {
        // For the star column, favourites sort first when ascending: b minus a is negative when
        // only a is a favourite.
        int result = column == TTemplateListModel::ColStar ? int(b->Favourite) - int(a->Favourite)
                                                           : collator.compare(text(*a), text(*b));
        if (result == 0)
            result = collator.compare(TemplateTexts::TieBreakKey(*a), TemplateTexts::TieBreakKey(*b));
        return (order == Qt::DescendingOrder ? -result : result) < 0;
    });
    QStringList ids;
    for (const TTemplateItem* item : rows)
        ids << item->ID;
    return ids;
}

// Reads the ids of the model's visible rows, which are fewer than the catalogue's items after a
// filter, joined by commas to match the expected strings.
QString idsInRowOrder(const TTemplateListModel& model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.item(row)->ID;
    return ids.join(QLatin1Char(','));
}

} // namespace

// The list model, its texts, sorting and the filter rules, without a window.
class TestTemplateList : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void modelPassesTester();
    void sorting_data();
    void sorting();
    void sortingMatchesPlainCollation_data();
    void sortingMatchesPlainCollation();
    void favouriteSortAppliesAtNextFiltering();
    void filterConditions_data();
    void filterConditions();
    void locationText_data();
    void locationText();
    void searchReadsTheHint();
    void persistentRowFollowsItsItem();
    void preparedCatalogueShowsAsAttached_data();
    void preparedCatalogueShowsAsAttached();
};

// The heading joins kind and group with " - " unless they are equal; the comparison is
// case-sensitive, so "set" and "Set" both show. The detail is the name followed directly by the
// text, then ", " and the sub-group only when there is one, e.g. Knockout + " for 8" + ", Eight".
void TestTemplateList::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("detail");

    QTest::newRow("all parts") << "Bracket"
                               << "Single"
                               << "Knockout"
                               << " for 8"
                               << "Eight"
                               << "Bracket - Single"
                               << "Knockout for 8, Eight";
    QTest::newRow("kind equals group") << "Set"
                                       << "Set"
                                       << "Sheet"
                                       << ""
                                       << ""
                                       << "Set"
                                       << "Sheet";
    QTest::newRow("no text") << "A"
                             << "B"
                             << "Name"
                             << ""
                             << "Sub"
                             << "A - B"
                             << "Name, Sub";
    QTest::newRow("no sub") << "A"
                            << "B"
                            << "Name"
                            << "Text"
                            << ""
                            << "A - B"
                            << "NameText";
    QTest::newRow("kind differs only in case") << "set"
                                               << "Set"
                                               << ""
                                               << ""
                                               << ""
                                               << "set - Set"
                                               << "";
}

// The hint stacks the heading, the detail, then style and theme, then the label with an identifier
// built from the id, the language and the codes StyleList and ThemeList give Classic and Blue (s1
// and t2), with lines joined by CRLF.
void TestTemplateList::texts()
{
    QFETCH(QString, kind);
    QFETCH(QString, group);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, sub);
    QFETCH(QString, heading);
    QFETCH(QString, detail);
    TTemplateItem item;
    item.KindName = kind;
    item.GroupName = group;
    item.Name = name;
    item.Text = text;
    item.SubName = sub;
    item.ID = QStringLiteral("104");
    item.Style = QStringLiteral("Classic");
    item.Theme = QStringLiteral("Blue");
    QCOMPARE(TemplateTexts::Heading(item), heading);
    QCOMPARE(TemplateTexts::DetailLine(item), detail);

    TCatalogue catalogue;
    catalogue.StyleList = {QStringLiteral("s1=Classic")};
    catalogue.ThemeList = {QStringLiteral("t2=Blue")};
    QCOMPARE(TemplateTexts::Hint(item, catalogue, QStringLiteral("EN"), QStringLiteral("Template ID:")),
             heading + QStringLiteral("\r\n") + detail +
                 QStringLiteral("\r\nClassic Blue\r\nTemplate ID: 104-EN-s1-t2"));
}

// The tester is attached before the catalogue is filled, so it checks the signals of attach,
// filtering, sorting, a favourite toggle and detach as they happen. "knockout" matches rows 1, 2
// and 5, and detach leaves no rows.
void TestTemplateList::modelPassesTester()
{
    TCatalogue catalogue;
    TTemplateListModel model(catalogue);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fillCatalogue(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    QCOMPARE(model.rowCount(), 6);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Template"));

    RunFilter(model, {}, QStringLiteral("knockout"));
    QCOMPARE(model.rowCount(), 3);
    model.setSort(TTemplateListModel::ColStyle, Qt::DescendingOrder);
    model.toggleFavourite(0);
    RunFilter(model, {}, QStringLiteral("nothing matches this"));
    QCOMPARE(model.rowCount(), 0);
    RunFilter(model, {}, QString());
    QCOMPARE(model.rowCount(), 6);
    model.detach();
    QCOMPARE(model.rowCount(), 0);
}

void TestTemplateList::sorting_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("ids");

    // Tie-break: kind - group, style, theme, name, sub-group; case-blind.
    QTest::newRow("template ascending") << 1 << int(Qt::AscendingOrder) << "2,1,5,3,6,4";
    QTest::newRow("template descending") << 1 << int(Qt::DescendingOrder) << "4,6,3,5,1,2";
    // Star ascending puts favourites 2 and 4 first, each group in tie-break order. Descending
    // gives the exact reverse here because no two rows tie on everything.
    QTest::newRow("star ascending: favourites first") << 0 << int(Qt::AscendingOrder) << "2,4,1,5,3,6";
    QTest::newRow("star descending: favourites last") << 0 << int(Qt::DescendingOrder) << "6,3,5,1,4,2";
    // Style compares case-blind, so modern and Modern tie and 2, 5, 4 follow their tie-break; Blue
    // and blue tie the same way for the theme column.
    QTest::newRow("style ascending") << 2 << int(Qt::AscendingOrder) << "1,3,6,2,5,4";
    QTest::newRow("theme ascending") << 3 << int(Qt::AscendingOrder) << "1,5,6,4,2,3";
    QTest::newRow("tags ascending, ties by tie-break") << 4 << int(Qt::AscendingOrder) << "2,1,5,6,4,3";
}

void TestTemplateList::sorting()
{
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QString, ids);
    TCatalogue catalogue;
    fillCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    model.setSort(column, Qt::SortOrder(order));
    QCOMPARE(idsInRowOrder(model), ids);
    // Sorting reorders the catalogue's items themselves.
    QCOMPARE(catalogue.Items.front()->ID, ids.section(QLatin1Char(','), 0, 0));
}

// One row per column and direction: ColumnCount columns times two.
void TestTemplateList::sortingMatchesPlainCollation_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    for (int column = 0; column < TTemplateListModel::ColumnCount; ++column) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            const QByteArray name =
                "column " + QByteArray::number(column) + (order == Qt::AscendingOrder ? " ascending" : " descending");
            QTest::newRow(name.constData()) << column << int(order);
        }
    }
}

void TestTemplateList::sortingMatchesPlainCollation()
{
    QFETCH(int, column);
    QFETCH(int, order);
    TCatalogue catalogue;
    fillTieCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    // Rows that tie keep the order they stand in, so each click is checked against the order left by the one
    // before it: first one that shuffles the ties of the clicked column, then the clicked column itself.
    const int before =
        column == TTemplateListModel::ColTags ? TTemplateListModel::ColStyle : TTemplateListModel::ColTags;
    // Each pass compares against referenceOrder computed from the catalogue as the previous click
    // left it, which holds because setSort reorders the catalogue's items themselves.
    for (const auto& [sortColumn, sortOrder] : {std::pair{before, int(Qt::DescendingOrder)}, {column, order}}) {
        const QStringList expected = referenceOrder(catalogue, sortColumn, Qt::SortOrder(sortOrder));
        model.setSort(sortColumn, Qt::SortOrder(sortOrder));
        QCOMPARE(idsInRowOrder(model), expected.join(u','));
    }
}

void TestTemplateList::favouriteSortAppliesAtNextFiltering()
{
    TCatalogue catalogue;
    fillCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    model.setSort(TTemplateListModel::ColStar, Qt::AscendingOrder);
    const int row = model.rowOf(catalogue.Items.back().get()); // "6", not a favourite, last
    QCOMPARE(row, 5);
    QSignalSpy changed(&model, &TTemplateListModel::favouriteChanged);
    model.toggleFavourite(row);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.item(5)->ID, QStringLiteral("6")); // the list re-sorts only at the end of an update
    RunFilter(model, {}, QString());
    // Row 6 is now a favourite: favourites 2, 6, 4 come first in tie-break order (Bracket -
    // Double, then Set - Tennis split by style Classic before Modern), then 1, 5, 3.
    QCOMPARE(idsInRowOrder(model), QStringLiteral("2,6,4,1,5,3"));
}

// Kind, group, style and theme match whole values case-blind, and tag matches either the name or
// the sub-group. count is -1 in every row without a search, and all is true exactly in the rows
// with no condition set.
void TestTemplateList::filterConditions_data()
{
    QTest::addColumn<TFilterConditions>("conditions");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("all");

    // Builds conditions from a setter, so each row states only the fields it turns on.
    auto with = [](auto setter) {
        TFilterConditions c;
        setter(c);
        return c;
    };
    QTest::newRow("nothing on") << TFilterConditions{} << ""
                                << "2,1,5,3,6,4" << -1 << true;
    QTest::newRow("kind, case-blind") << with([](auto& c) { c.kind = QStringLiteral("BRACKET"); }) << ""
                                      << "2,1,5" << -1 << false;
    QTest::newRow("kind and group") << with([](auto& c) {
        c.kind = QStringLiteral("bracket");
        c.group = QStringLiteral("single");
    }) << ""
                                    << "1,5" << -1 << false;
    // "score" finds row 4 by its sub-group, while "sheet" finds rows 4 and 6 by their name.
    QTest::newRow("tag matches the sub-group") << with([](auto& c) { c.tag = QStringLiteral("score"); }) << ""
                                               << "4" << -1 << false;
    QTest::newRow("tag matches the name") << with([](auto& c) { c.tag = QStringLiteral("sheet"); }) << ""
                                          << "6,4" << -1 << false;
    QTest::newRow("style: equality, not prefix") << with([](auto& c) { c.style = QStringLiteral("Class"); }) << ""
                                                 << "" << -1 << false;
    QTest::newRow("style and theme") << with([](auto& c) {
        c.style = QStringLiteral("MODERN");
        c.theme = QStringLiteral("blue");
    }) << ""
                                     << "5,4" << -1 << false;
    QTest::newRow("favourites") << with([](auto& c) { c.favourites = true; }) << ""
                                << "2,4" << -1 << false;
    QTest::newRow("search then kind") << with([](auto& c) { c.kind = QStringLiteral("Set"); }) << "sheet"
                                      << "6,4" << 2 << false;
    // Both words must be found: row 2 has Knockout but not eight, so only 1 and 5 remain.
    QTest::newRow("search alone") << TFilterConditions{} << "knockout eight"
                                  << "1,5" << 2 << true;
    QTest::newRow("search leaves nothing for the kind")
        << with([](auto& c) { c.kind = QStringLiteral("Set"); }) << "knockout"
        << "" << -1 << false;
}

void TestTemplateList::filterConditions()
{
    QFETCH(TFilterConditions, conditions);
    QFETCH(QString, search);
    QFETCH(QString, ids);
    QFETCH(int, count);
    QFETCH(bool, all);
    TCatalogue catalogue;
    fillCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    const TFilterPass pass = RunFilter(model, conditions, search);
    QCOMPARE(idsInRowOrder(model), ids);
    QCOMPARE(pass.count, count);
    QCOMPARE(pass.all, all);
    // first stays null when nothing is shown, or when no condition and no search are on; otherwise
    // it is the item in the top row.
    if (ids.isEmpty() || (all && search.isEmpty()))
        QVERIFY(!pass.first);
    else
        QCOMPARE(pass.first, model.item(0));
}

// The kind appears as the label passed in (Brackets), not as its own value. The path parts are
// joined with chevrons, while style, theme and search are joined with bars. With favourites on,
// only the favourites label and the search show.
void TestTemplateList::locationText_data()
{
    QTest::addColumn<TFilterConditions>("conditions");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("text");

    const QString k = QStringLiteral("Brackets");
    TFilterConditions kind;
    kind.kind = QStringLiteral("Bracket");
    TFilterConditions group = kind;
    group.group = QStringLiteral("Single");
    TFilterConditions tag = group;
    tag.tag = QStringLiteral("Knockout");
    TFilterConditions styled = group;
    styled.style = QStringLiteral("Classic");
    TFilterConditions styleTheme;
    styleTheme.style = QStringLiteral("Classic");
    styleTheme.theme = QStringLiteral("Blue");
    TFilterConditions favs = styleTheme;
    favs.favourites = true;

    QTest::newRow("kind") << kind << "" << k;
    QTest::newRow("group") << group << "" << QStringLiteral("Brackets \u00bb Single");
    QTest::newRow("template name") << tag << "" << QStringLiteral("Brackets \u00bb Single \u00bb Knockout");
    QTest::newRow("group, style, search")
        << styled << "two words" << QStringLiteral("Brackets \u00bb Single | Classic | two words");
    QTest::newRow("style and theme") << styleTheme << "" << QStringLiteral("Classic | Blue");
    QTest::newRow("favourites say only that") << favs << "x" << QStringLiteral("Favorites | x");
    QTest::newRow("nothing but search") << TFilterConditions{} << "x" << QStringLiteral("All templates | x");
    QTest::newRow("nothing") << TFilterConditions{} << "" << QStringLiteral("All templates");
}

void TestTemplateList::locationText()
{
    QFETCH(TFilterConditions, conditions);
    QFETCH(QString, search);
    QFETCH(QString, text);
    QCOMPARE(LocationText(conditions, QStringLiteral("Brackets"), QStringLiteral("Favorites"),
                          QStringLiteral("All templates"), search),
             text);
}

void TestTemplateList::searchReadsTheHint()
{
    TCatalogue catalogue;
    fillCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    // Every line of the hint is searched: the identifier line with its ids and label too.
    RunFilter(model, {}, QStringLiteral("4-en-s3-t3"));
    QCOMPARE(idsInRowOrder(model), QStringLiteral("4"));
    RunFilter(model, {}, QStringLiteral("template id:"));
    QCOMPARE(model.rowCount(), 6);
    // A changed label is searched after the texts are refreshed.
    model.refreshTexts(QStringLiteral("CS"), QStringLiteral("ID šablony:"));
    // The upper-case accented search still matches the refreshed label, and 6-cs- matches only row
    // 6's identifier, so the language code in the identifier changed along with the label.
    RunFilter(model, {}, QStringLiteral("ŠABLONY 6-cs-"));
    QCOMPARE(idsInRowOrder(model), QStringLiteral("6"));
}

// Each row prepares with a column or label that may differ from what the model uses at attach.
// Whatever was prepared, the row order and the search results must equal those of a plain attach.
void TestTemplateList::preparedCatalogueShowsAsAttached_data()
{
    QTest::addColumn<int>("preparedColumn");
    QTest::addColumn<QString>("preparedLabel");
    QTest::addColumn<int>("modelColumn");
    QTest::newRow("made for the list's sort")
        << int(TTemplateListModel::ColStyle) << u"Template ID:"_s << int(TTemplateListModel::ColStyle);
    QTest::newRow("header clicked during the load")
        << int(TTemplateListModel::ColTemplate) << u"Template ID:"_s << int(TTemplateListModel::ColTheme);
    QTest::newRow("made for another label")
        << int(TTemplateListModel::ColTags) << u"ID:"_s << int(TTemplateListModel::ColTags);
}

void TestTemplateList::preparedCatalogueShowsAsAttached()
{
    // The load prepares its catalogue on a worker; the list must show exactly what its own attach would.
    QFETCH(int, preparedColumn);
    QFETCH(QString, preparedLabel);
    QFETCH(int, modelColumn);
    const QString label = u"Template ID:"_s;
    TCatalogue reference;
    fillCatalogue(reference);
    TTemplateListModel plain(reference);
    plain.setSort(modelColumn, Qt::DescendingOrder);
    plain.attach(u"EN"_s, label);

    TCatalogue catalogue;
    fillCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.setSort(modelColumn, Qt::DescendingOrder);
    model.attach(u"EN"_s, label,
                 TTemplateListModel::Prepare(catalogue, u"EN"_s, preparedLabel, preparedColumn, Qt::DescendingOrder));
    QCOMPARE(idsInRowOrder(model), idsInRowOrder(plain));
    for (const QString& search : {u"template id:"_s, u"4-en-s3-t3"_s}) {
        RunFilter(plain, {}, search);
        RunFilter(model, {}, search);
        QCOMPARE(idsInRowOrder(model), idsInRowOrder(plain));
    }
}

void TestTemplateList::persistentRowFollowsItsItem()
{
    TCatalogue catalogue;
    fillCatalogue(catalogue);
    TTemplateListModel model(catalogue);
    model.attach(QStringLiteral("EN"), QStringLiteral("Template ID:"));
    // Attach sorted the catalogue in the default order 2,1,5,3,6,4, the same as the template
    // ascending row, so index 3 holds id 3.
    TTemplateItem* table = catalogue.Items[3].get();
    QCOMPARE(table->ID, QStringLiteral("3"));
    const QPersistentModelIndex focused = model.index(model.rowOf(table), 1);
    // Filtering to "table" leaves only row 3, and the persistent index moves with it to row 0.
    // After a new sort and a full list it still points at the same item, and a filter that hides
    // the item invalidates it.
    RunFilter(model, {}, QStringLiteral("table"));
    QCOMPARE(focused.row(), 0);
    QCOMPARE(model.item(focused), table);
    model.setSort(TTemplateListModel::ColStyle, Qt::DescendingOrder);
    RunFilter(model, {}, QString());
    QCOMPARE(model.item(focused), table);
    RunFilter(model, {}, QStringLiteral("sheet"));
    QVERIFY(!focused.isValid());
}

QTEST_MAIN(TestTemplateList)
#include "test_template_list.moc"
