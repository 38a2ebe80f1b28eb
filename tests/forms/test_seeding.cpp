/*
 * Checks the Seeding routines with Qt Test's data-driven slots: StandardOrder's order of seeds
 * down the draw, Arrange's placement of names with byes or blanks, and ParseParticipants'
 * splitting of pasted text into names. Each _data slot fills a table, and QTest runs the paired
 * slot once for every row of it. The helpers build names P1..Pn and turn arranged lines back into
 * seed numbers, so that whole draws compare as integer lists.
 */
#include "forms/Seeding.h"

#include <QTest>

#include <algorithm>
#include <numeric>

using Seeding::TMode;

class TestSeeding final : public QObject
{
    Q_OBJECT

private slots:
    void standardOrder_data();
    void standardOrder();
    void outsideTheRange();
    void arrange_data();
    void arrange();
    void participants_data();
    void participants();
};

namespace {

// Maps each line back to its seed: "P7" gives 7, while any line not starting with P, such as the
// bye word or an empty string, gives 0, which matches the 0 entries in arrange_data.
QList<int> seedsOf(const QStringList& lines)
{
    QList<int> seeds;
    for (const QString& l : lines) {
        seeds << (l.startsWith(u'P') ? l.mid(1).toInt() : 0);
    }
    return seeds;
}

// A name's number equals its list position counted from 1, which is the seed Arrange should give
// it in seeded mode.
QStringList players(int n)
{
    QStringList names;
    for (int i = 1; i <= n; ++i) {
        names << QStringLiteral("P%1").arg(i);
    }
    return names;
}

} // namespace

void TestSeeding::standardOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected"); // empty: checked by the rule alone

    QTest::newRow("2") << 2 << QList<int>{1, 2};
    QTest::newRow("3: seed 1 alone, 2 meets 3") << 3 << QList<int>{1, 2, 3};
    QTest::newRow("4") << 4 << QList<int>{1, 4, 2, 3};
    QTest::newRow("5: 4 meets 5, the others go on") << 5 << QList<int>{1, 4, 5, 3, 2};
    QTest::newRow("8") << 8 << QList<int>{1, 8, 4, 5, 3, 6, 2, 7};
    QTest::newRow("12: the order of 16 without 13..16") << 12 << QList<int>{1, 8, 9, 5, 12, 4, 6, 11, 3, 7, 10, 2};
    QTest::newRow("16") << 16 << QList<int>{1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    // These sizes have no written order, so only the permutation and halves checks below apply to
    // them.
    QTest::newRow("32") << 32 << QList<int>{};
    QTest::newRow("64") << 64 << QList<int>{};
    QTest::newRow("128") << 128 << QList<int>{};
}

void TestSeeding::standardOrder()
{
    QFETCH(int, count);
    QFETCH(QList<int>, expected);

    const QList<int> order = Seeding::StandardOrder(count);
    if (!expected.isEmpty()) {
        QCOMPARE(order, expected);
    }
    // Sorting the order and comparing it with iota's 1, 2, ..., count catches both a duplicated
    // and a missing seed.
    QList<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    QList<int> all(count);
    std::iota(all.begin(), all.end(), 1);
    QCOMPARE(sorted, all);
    QCOMPARE(order.front(), 1);
    // count & (count - 1) is zero only for powers of two; for 12 it is 12 & 11 = 8, so rows 3, 5
    // and 12 stop here because their blocks would not split into equal halves.
    if ((count & (count - 1)) != 0) {
        return;
    }
    // In every block of lines, if the better seed always wins, the two halves send seeds that add up to the
    // round's count of players + 1: 1 meets the last seed first, 1 and 2 can meet only in the final.
    for (int block = 2; block <= count; block *= 2) {
        // For count 8 and block 4, the lines {1, 8, 4, 5} give halves led by 1 and 4, and 1 + 4 =
        // 5 = 4 + 1; for block 8 the halves are led by 1 and 2, and 1 + 2 = 3 = 2 + 1.
        const int players = 2 * count / block;
        for (int start = 0; start < count; start += block) {
            // The lowest seed in the block / 2 lines from this one is the player who comes out of
            // that half.
            const auto half = [&](int from) {
                return *std::min_element(order.begin() + from, order.begin() + from + block / 2);
            };
            QVERIFY2(half(start) + half(start + block / 2) == players + 1,
                     qPrintable(QStringLiteral("block of %1 at line %2").arg(block).arg(start + 1)));
        }
    }
}

void TestSeeding::outsideTheRange()
{
    // Arrange gets four names here, so an empty result can only come from count.
    for (int count : {-1, 0, 1, 129, 256}) {
        QVERIFY(Seeding::StandardOrder(count).isEmpty());
        QVERIFY(Seeding::Arrange(players(4), count, TMode::Seeded, QStringLiteral("bye")).isEmpty());
    }
}

void TestSeeding::arrange_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("expected"); // the seed (list position) on each line; 0 the bye word or empty

    QTest::newRow("16 of 16 seeded") << 16 << 16 << int(TMode::Seeded)
                                     << QList<int>{1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15};
    // The lines that held seeds 16, 14 and 15 in the full order of 16 stay without a player, so
    // seeds 1, 3 and 2 are the ones who face a bye.
    QTest::newRow("13 of 16: the top three get byes")
        << 13 << 16 << int(TMode::Seeded) << QList<int>{1, 0, 8, 9, 5, 12, 4, 13, 6, 11, 3, 0, 7, 10, 2, 0};
    QTest::newRow("5 of 8") << 5 << 8 << int(TMode::Seeded) << QList<int>{1, 0, 4, 5, 3, 0, 2, 0};
    // Only P1..P8 are placed; the other twelve names are left out.
    QTest::newRow("20 for 8: the first eight") << 20 << 8 << int(TMode::Seeded) << QList<int>{1, 8, 4, 5, 3, 6, 2, 7};
    QTest::newRow("as listed") << 8 << 8 << int(TMode::AsListed) << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    // In listed order the unfilled last line is 0 in the seed list, and the loop in arrange
    // requires it to be empty rather than the bye word.
    QTest::newRow("as listed, 3 of 4") << 3 << 4 << int(TMode::AsListed) << QList<int>{1, 2, 3, 0};
}

void TestSeeding::arrange()
{
    QFETCH(int, names);
    QFETCH(int, count);
    QFETCH(int, mode);
    QFETCH(QList<int>, expected);

    // The bye word does not start with P, so seedsOf maps it to 0.
    const QString bye = QStringLiteral("volný los");
    const QStringList lines = Seeding::Arrange(players(names), count, TMode(mode), bye);
    QCOMPARE(seedsOf(lines), expected);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (expected[i] == 0) {
            QCOMPARE(lines[i], TMode(mode) == TMode::Seeded ? bye : QString());
        }
    }
}

void TestSeeding::participants_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one a line") << QStringLiteral("Anna\nBedřich\nČeněk")
                                << QStringList{QStringLiteral("Anna"), QStringLiteral("Bedřich"),
                                               QStringLiteral("Čeněk")};
    QTest::newRow("spreadsheet column, CR LF, trailing break")
        << QStringLiteral("Anna\t\r\nBob\t\r\n") << QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")};
    // The cells of a row join with one space, blanks around the tab collapse, and a row made only
    // of tabs is dropped.
    QTest::newRow("cells of a row joined")
        << QStringLiteral("Nováková\tJana\r\n\t\t\r\nSvoboda \t Petr")
        << QStringList{QStringLiteral("Nováková Jana"), QStringLiteral("Svoboda Petr")};
    // A lone CR also ends a line, and lines that are blank after trimming give no name.
    QTest::newRow("blank lines and spaces dropped, CR alone")
        << QStringLiteral("\n  Anna  \r\r   \n\tBob\n") << QStringList{QStringLiteral("Anna"), QStringLiteral("Bob")};
    QTest::newRow("nothing") << QStringLiteral(" \n\t\r\n") << QStringList{};
}

void TestSeeding::participants()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(Seeding::ParseParticipants(text), expected);
}

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestSeeding)
#include "test_seeding.moc"
