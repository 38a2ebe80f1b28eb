/*
 * Table-driven check of FieldNames. Each row gives a field name, the kind and number Parse should
 * return, and whether LooksReserved should flag it. Every name Parse recognises must come back
 * unchanged from Compose, so parsing and composing stay inverse.
 */
#include "forms/FieldNames.h"

#include <QTest>

using FieldNames::TKind;

class TestFieldNames final : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
};

void TestFieldNames::parse_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("reserved"); // looks like one of ours but is not

    QTest::newRow("event") << "event" << int(TKind::Event) << 0 << false;
    QTest::newRow("date") << "date" << int(TKind::Date) << 0 << false;
    QTest::newRow("place") << "place" << int(TKind::Place) << 0 << false;
    QTest::newRow("home") << "team.home" << int(TKind::TeamHome) << 0 << false;
    QTest::newRow("away") << "team.away" << int(TKind::TeamAway) << 0 << false;
    QTest::newRow("slot.1") << "slot.1" << int(TKind::Slot) << 1 << false;
    QTest::newRow("slot.128") << "slot.128" << int(TKind::Slot) << 128 << false;
    QTest::newRow("player.10") << "player.10" << int(TKind::Player) << 10 << false;
    // These rows mark the number range: 1 to 999 parse, while 0, 1000, leading zeros, a sign and
    // non-ASCII digits fall to Other and count as reserved.
    QTest::newRow("highest number") << "slot.999" << int(TKind::Slot) << 999 << false;
    QTest::newRow("beyond") << "slot.1000" << int(TKind::Other) << 0 << true;
    QTest::newRow("huge") << "slot.99999999999999999999" << int(TKind::Other) << 0 << true;
    QTest::newRow("zero") << "slot.0" << int(TKind::Other) << 0 << true;
    QTest::newRow("leading zero") << "slot.01" << int(TKind::Other) << 0 << true;
    QTest::newRow("sign") << "player.+2" << int(TKind::Other) << 0 << true;
    QTest::newRow("no number") << "slot." << int(TKind::Other) << 0 << true;
    QTest::newRow("letter case") << "Event" << int(TKind::Other) << 0 << true;
    QTest::newRow("other team") << "team.guest" << int(TKind::Other) << 0 << true;
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("slot.\u0661") << int(TKind::Other) << 0 << true;
    // Names outside the scheme, even a bare prefix with no period, are Other but not reserved.
    QTest::newRow("someone else's") << "Umpire" << int(TKind::Other) << 0 << false;
    QTest::newRow("prefix alone") << "slot" << int(TKind::Other) << 0 << false;
}

void TestFieldNames::parse()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(bool, reserved);

    const FieldNames::TName parsed = FieldNames::Parse(name);
    QCOMPARE(int(parsed.kind), kind);
    QCOMPARE(parsed.number, number);
    QCOMPARE(FieldNames::LooksReserved(name), reserved);
    // Other names have no composed form, so only recognised kinds are checked for the round trip.
    if (parsed.kind != TKind::Other) {
        QCOMPARE(FieldNames::Compose(parsed.kind, parsed.number), name);
    }
}

// No application object is made; parsing needs none.
QTEST_APPLESS_MAIN(TestFieldNames)
#include "test_fieldnames.moc"
