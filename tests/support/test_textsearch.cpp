/*
 * Tests the TextSearch helpers: lower-casing, case-blind sorting, character counting, quote-aware
 * splitting and all-words matching. It also tests SearchRows, which shows or hides the rows of an
 * ISearchableList according to a search text. TTestList keeps rows and column visibility in plain
 * containers. It also counts beginUpdate and endUpdate calls, so a test can see that every
 * visibility change falls between them. Each row is matched as lower-cased text built from its
 * visible cells, with the hint placed after the first visible cell.
 */
#include "support/TextSearch.h"

#include <QTest>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One row of the fake list. visible starts true and is changed only through setRowVisible.
struct TRow
{
    QStringList cells;
    QString hint;
    bool visible = true;
};

// A list that records how the search drives it, so a test sees every visibility change and bracket.
class TTestList final : public ISearchableList
{
public:
    std::vector<TRow> rows;
    QList<bool> columnsVisible;
    int begins = 0;
    int ends = 0;
    // Counts visibility changes made while every beginUpdate had already been matched by an
    // endUpdate.
    int changesOutsideBracket = 0;

    int rowCount() const override { return static_cast<int>(rows.size()); }
    int columnCount() const override { return static_cast<int>(columnsVisible.size()); }
    // Indexes columnsVisible directly, so column must be below columnCount.
    bool isColumnVisible(int column) const override { return columnsVisible[column]; }
    // QStringList::value gives an empty string past the end, so a row may have fewer cells than
    // there are columns.
    QString cellText(int row, int column) const override { return rows[size_t(row)].cells.value(column); }
    QString hintText(int row) const override { return rows[size_t(row)].hint; }
    void setRowVisible(int row, bool visible) override
    {
        if (begins == ends)
            ++changesOutsideBracket;
        rows[size_t(row)].visible = visible;
    }
    void beginUpdate() override { ++begins; }
    void endUpdate() override { ++ends; }

    // Row indexes in ascending order, the form the tests compare against.
    QList<int> visibleRows() const
    {
        QList<int> result;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].visible)
                result.append(int(i));
        }
        return result;
    }
};

// Four template rows the way the template list shows them: a visible first column, a hidden second one,
// the four-line hint.
TTestList templateRows()
{
    TTestList list;
    // The second column is hidden, so its texts, such as "secret", must never match.
    list.columnsVisible = {true, false};
    // The last row is in accented Czech, to exercise lower-casing beyond ASCII.
    list.rows = {
        {{QStringLiteral("Alpha"), QStringLiteral("secret")},
         QStringLiteral("Bracket - Tennis\nRound Robin Table, Small\nClassic, Blue\nTemplate ID: rr-EN-c-b")},
        {{QStringLiteral("Beta"), QStringLiteral("x")},
         QStringLiteral("Bracket - Football\nKnockout Bracket 16, Large\nModern, Red\nTemplate ID: ko-EN-m-r")},
        {{QStringLiteral("Gamma"), QString()},
         QStringLiteral("Set Sheet - Volleyball\nScore Sheet, Child's\nClassic, Green\nTemplate ID: ss-EN-c-g")},
        {{QStringLiteral("Delta"), QString()},
         QStringLiteral("Žebříček - Šachy\nTabulka ČTYŘ, Velká\nKlasický, Modrý\nTemplate ID: zb-CS-k-m")},
    };
    return list;
}

} // namespace

class TestTextSearch final : public QObject
{
    Q_OBJECT

private slots:
    void countChar_data();
    void countChar();
    void splitQuoted_data();
    void splitQuoted();
    void containsAllWords_data();
    void containsAllWords();
    void loweredRowText_data();
    void loweredRowText();
    void searchRows_data();
    void searchRows();
    void searchRowsBracketsOnceAndResetsEarlierState();
    void sortCaseBlind_data();
    void sortCaseBlind();
    void loweredAsQt_data();
    void loweredAsQt();
};

void TestTextSearch::loweredAsQt_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("already lower") << u"draw 16 players"_s;
    QTest::newRow("ASCII letters at the alphabet's ends") << u"AZ az Draw-16"_s;
    QTest::newRow("ASCII next to the letters") << u"@[`{ ^_ 09"_s;
    QTest::newRow("accented capitals") << u"ŽLUŤOUČKÝ KŮŇ"_s;
    QTest::newRow("ASCII, then one accented capital at the end") << u"Round Robin Č"_s;
    QTest::newRow("Greek and a capital sharp s") << u"ΣΟΦΊΑ ẞ"_s;
    QTest::newRow("capital I with a dot") << u"İSTANBUL"_s;
}

void TestTextSearch::loweredAsQt()
{
    QFETCH(QString, text);
    const QString kept = text;
    QCOMPARE(TextSearch::Lowered(text), text.toLower());
    // The caller's copy is left as it was.
    QCOMPARE(text, kept);
}

void TestTextSearch::sortCaseBlind_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("letter case mixed") << QStringList{u"modern"_s, u"Classic"_s, u"beta"_s, u"Alpha"_s}
                                       << QStringList{u"Alpha"_s, u"beta"_s, u"Classic"_s, u"modern"_s};
    // Equal but for letter case: a stable sort keeps the order they came in.
    QTest::newRow("case-only differences keep their order") << QStringList{u"Beta"_s, u"beta"_s, u"BETA"_s, u"alpha"_s}
                                                            << QStringList{u"alpha"_s, u"Beta"_s, u"beta"_s, u"BETA"_s};
}

void TestTextSearch::sortCaseBlind()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, sorted);
    TextSearch::SortCaseBlind(texts);
    QCOMPARE(texts, sorted);
}

void TestTextSearch::countChar_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("ch");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << QString() << QChar(u'a') << 0;
    QTest::newRow("two apostrophes") << QStringLiteral("'round robin'") << QChar(u'\'') << 2;
    // Counts code units equal to ch, so 'A' and 'á' are not counted: "aAaá" gives 2.
    QTest::newRow("code units, not letters") << QStringLiteral("aAaá") << QChar(u'a') << 2;
    QTest::newRow("none") << QStringLiteral("child") << QChar(u'\'') << 0;
}

void TestTextSearch::countChar()
{
    QFETCH(QString, text);
    QFETCH(QChar, ch);
    QFETCH(int, count);
    QCOMPARE(TextSearch::CountChar(text, ch), count);
}

void TestTextSearch::splitQuoted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("delimiter");
    QTest::addColumn<QStringList>("tokens");
    const QChar blank(u' ');
    const QChar comma(u',');
    // With a blank as delimiter, runs of blanks produce no empty tokens, so "one  \"two words\"
    // four" gives three tokens.
    QTest::newRow("phrase between words")
        << QStringLiteral("one  \"two words\" four") << blank << QStringList{u"one"_s, u"two words"_s, u"four"_s};
    // Inside a phrase, a doubled quote stands for one quote character.
    QTest::newRow("doubled quote in phrase")
        << QStringLiteral("\"say \"\"hi\"\" now\"") << blank << QStringList{u"say \"hi\" now"_s};
    // A phrase left open drops its last character: "def ghi" becomes "def gh".
    QTest::newRow("unclosed quote loses last char")
        << QStringLiteral("abc \"def ghi") << blank << QStringList{u"abc"_s, u"def gh"_s};
    QTest::newRow("unclosed with doubled quote") << QStringLiteral("\"ab\"\"cd") << blank << QStringList{u"ab\"c"_s};
    QTest::newRow("trailing lone quote") << QStringLiteral("word \"") << blank << QStringList{u"word"_s, u""_s};
    QTest::newRow("quote and one char") << QStringLiteral("\"x") << blank << QStringList{u""_s};
    QTest::newRow("empty phrase") << QStringLiteral("\"\"") << blank << QStringList{u""_s};
    // A closing quote also ends the token, so the text after it starts a new one.
    QTest::newRow("text goes on after phrase") << QStringLiteral("\"ab\"cd") << blank << QStringList{u"ab"_s, u"cd"_s};
    QTest::newRow("blanks only") << QStringLiteral(" \t  ") << blank << QStringList{};
    QTest::newRow("empty") << QString() << blank << QStringList{};
    QTest::newRow("control char ends a word")
        << QStringLiteral("a\tb\nc") << blank << QStringList{u"a"_s, u"b"_s, u"c"_s};
    // With a comma as delimiter, blanks before a field are skipped but blanks inside and after it
    // are kept, as "two words " shows.
    QTest::newRow("blank kept with other delimiter")
        << QStringLiteral(" two words , x") << comma << QStringList{u"two words "_s, u"x"_s};
    // Unlike blanks, a delimiter right after another gives an empty field.
    QTest::newRow("empty field between delimiters")
        << QStringLiteral("a,,b") << comma << QStringList{u"a"_s, u""_s, u"b"_s};
    // The view's length of 5 keeps the NUL inside the string; splitting stops at it.
    QTest::newRow("text ends at NUL") << QStringView(u"ab\0cd", 5).toString() << blank << QStringList{u"ab"_s};
}

void TestTextSearch::splitQuoted()
{
    QFETCH(QString, text);
    QFETCH(QChar, delimiter);
    QFETCH(QStringList, tokens);
    // Seeded with a stale entry, so the check proves SplitQuoted replaces the list rather than
    // appending to it.
    QStringList result{QStringLiteral("stale")};
    TextSearch::SplitQuoted(text, delimiter, result);
    QCOMPARE(result, tokens);
}

void TestTextSearch::containsAllWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<bool>("found");
    QTest::newRow("text lower-cased") << QStringLiteral("Round ROBIN") << QStringList{u"robin"_s, u"round"_s} << true;
    // Only the text is lower-cased, so callers must pass tokens that are already in lower case.
    QTest::newRow("tokens used as given") << QStringLiteral("round robin") << QStringList{u"Robin"_s} << false;
    QTest::newRow("inside a word") << QStringLiteral("Knockout") << QStringList{u"ckou"_s} << true;
    QTest::newRow("one missing") << QStringLiteral("round robin") << QStringList{u"round"_s, u"table"_s} << false;
    QTest::newRow("accented upper") << QStringLiteral("TABULKA ČTYŘ") << QStringList{u"čtyř"_s} << true;
    QTest::newRow("no folding of accents") << QStringLiteral("čtyř") << QStringList{u"ctyr"_s} << false;
    // One empty token fails the whole match, while an empty token list matches any text.
    QTest::newRow("empty token") << QStringLiteral("anything") << QStringList{u"any"_s, u""_s} << false;
    QTest::newRow("no tokens") << QStringLiteral("anything") << QStringList{} << true;
}

void TestTextSearch::containsAllWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    QFETCH(bool, found);
    QCOMPARE(TextSearch::ContainsAllWords(text, tokens), found);
    // The variant for text that is already lower-cased must agree with the one that lowers it.
    QCOMPARE(TextSearch::ContainsAllWordsLowered(text.toLower(), tokens), found);
}

void TestTextSearch::loweredRowText_data()
{
    QTest::addColumn<QList<bool>>("columnsVisible");
    QTest::addColumn<QString>("text");
    // Each visible cell is lowered and followed by a blank, and the hint comes right after the
    // first visible cell. With all three visible, "A", "Hint", "B", "C" give "a hint b c ".
    QTest::newRow("hint after first column") << QList<bool>{true, true, true} << QStringLiteral("a hint b c ");
    QTest::newRow("first column hidden") << QList<bool>{false, true, true} << QStringLiteral("b hint c ");
    QTest::newRow("middle column hidden") << QList<bool>{true, false, true} << QStringLiteral("a hint c ");
    // With no visible column the hint is left out too, giving an empty text.
    QTest::newRow("no column visible") << QList<bool>{false, false, false} << QString();
}

void TestTextSearch::loweredRowText()
{
    QFETCH(QList<bool>, columnsVisible);
    QFETCH(QString, text);
    TTestList list;
    list.columnsVisible = columnsVisible;
    list.rows = {{{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("Hint")}};
    QCOMPARE(list.loweredRowText(0), text);
}

void TestTextSearch::searchRows_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<int>("firstMatch");
    QTest::addColumn<int>("count");
    const QList<int> all{0, 1, 2, 3};
    // An empty search shows every row and reports -1 for both fields, while a search of only
    // blanks counts all 4 rows, first match 0.
    QTest::newRow("empty shows all") << QString() << all << -1 << -1;
    QTest::newRow("blanks only match every row") << QStringLiteral("   ") << all << 0 << 4;
    QTest::newRow("one word, two rows") << QStringLiteral("bracket") << QList<int>{0, 1} << 0 << 2;
    QTest::newRow("first match later") << QStringLiteral("classic green") << QList<int>{2} << 2 << 1;
    QTest::newRow("both words, any order") << QStringLiteral("table robin") << QList<int>{0} << 0 << 1;
    QTest::newRow("words in different rows") << QStringLiteral("tennis football") << QList<int>{} << -1 << 0;
    QTest::newRow("case-blind") << QStringLiteral("ROBIN Table") << QList<int>{0} << 0 << 1;
    QTest::newRow("phrase") << QStringLiteral("\"round robin\"") << QList<int>{0} << 0 << 1;
    QTest::newRow("phrase in other order") << QStringLiteral("\"robin round\"") << QList<int>{} << -1 << 0;
    // A pair of apostrophes quotes a phrase like double quotes, so word order matters.
    QTest::newRow("apostrophe pair is a phrase") << QStringLiteral("'round robin'") << QList<int>{0} << 0 << 1;
    QTest::newRow("apostrophe pair, other order") << QStringLiteral("'robin round'") << QList<int>{} << -1 << 0;
    QTest::newRow("single apostrophe literal") << QStringLiteral("child's") << QList<int>{2} << 2 << 1;
    // With three apostrophes none of them quote, and "'child's'" is not found in any hint.
    QTest::newRow("three apostrophes literal") << QStringLiteral("'child's'") << QList<int>{} << -1 << 0;
    QTest::newRow("apostrophe kept beside quotes")
        << QStringLiteral("\"score sheet\" child's") << QList<int>{2} << 2 << 1;
    // The "" phrase adds an empty token, which matches no row.
    QTest::newRow("empty token matches nothing") << QStringLiteral("bracket \"\"") << QList<int>{} << -1 << 0;
    QTest::newRow("hidden column not searched") << QStringLiteral("secret") << QList<int>{} << -1 << 0;
    QTest::newRow("visible cell searched") << QStringLiteral("beta") << QList<int>{1} << 1 << 1;
    // The hint text follows "alpha " directly, so a phrase can span the cell and the hint's first
    // line.
    QTest::newRow("hint follows first cell") << QStringLiteral("\"alpha bracket - tennis\"") << QList<int>{0} << 0 << 1;
    QTest::newRow("last hint line") << QStringLiteral("id: ko-en") << QList<int>{1} << 1 << 1;
    // The upper-case accented search is lowered to match the lowered row. "zebricek" below fails
    // because accents are not folded away.
    QTest::newRow("accented, upper-case search") << QStringLiteral("ŽEBŘÍČEK čtyř") << QList<int>{3} << 3 << 1;
    QTest::newRow("accents not folded") << QStringLiteral("zebricek") << QList<int>{} << -1 << 0;
}

void TestTextSearch::searchRows()
{
    QFETCH(QString, search);
    QFETCH(QList<int>, visible);
    QFETCH(int, firstMatch);
    QFETCH(int, count);
    TTestList list = templateRows();
    // firstMatch is the index of the first shown row and count is the number of shown rows.
    const TSearchResult result = SearchRows(list, search);
    QCOMPARE(list.visibleRows(), visible);
    QCOMPARE(result.firstMatch, firstMatch);
    QCOMPARE(result.count, count);
}

void TestTextSearch::searchRowsBracketsOnceAndResetsEarlierState()
{
    // Three searches run on the same list below, each expected to use exactly one begin/end pair.
    TTestList list = templateRows();
    SearchRows(list, QStringLiteral("bracket"));
    QCOMPARE(list.visibleRows(), (QList<int>{0, 1}));

    // A new search starts from scratch: rows hidden by the last one come back.
    const TSearchResult narrowed = SearchRows(list, QStringLiteral("classic"));
    QCOMPARE(list.visibleRows(), (QList<int>{0, 2}));
    QCOMPARE(narrowed.count, 2);

    SearchRows(list, QString());
    QCOMPARE(list.visibleRows(), (QList<int>{0, 1, 2, 3}));
    // One pair per call, even for the empty search that only shows everything again.
    QCOMPARE(list.begins, 3);
    QCOMPARE(list.ends, 3);
    QCOMPARE(list.changesOutsideBracket, 0);
}

QTEST_GUILESS_MAIN(TestTextSearch)
#include "test_textsearch.moc"
