#include "browser/WindowPlacement.h"

#include <QTest>
#include <QWidget>

using Settings::TPlacement;

// The stored placement applied to a real window and read back from it.
class TestWindowPlacement final : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void maximisedKeepsRestoredRectangle();
    void placementOffScreenIsBroughtBack();
};

void TestWindowPlacement::roundTrip()
{
    QWidget window;
    const QRect area = WindowPlacement::WorkArea(window);
    window.setGeometry(area.left() + 50, area.top() + 60, 700, 500);
    const TPlacement stored = WindowPlacement::CurrentPlacement(window);
    QCOMPARE(stored, (TPlacement{50, 60, 750, 560, Settings::StateNormal}));

    QWidget other;
    WindowPlacement::ApplyPlacement(other, stored);
    QCOMPARE(other.geometry(), QRect(area.left() + 50, area.top() + 60, 700, 500));
}

void TestWindowPlacement::maximisedKeepsRestoredRectangle()
{
    QWidget window;
    const QRect area = WindowPlacement::WorkArea(window);
    WindowPlacement::ApplyPlacement(window, TPlacement{40, 30, 40 + 600, 30 + 400, Settings::StateMaximised});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.isMaximized());
    const TPlacement stored = WindowPlacement::CurrentPlacement(window);
    QCOMPARE(stored, (TPlacement{40, 30, 640, 430, Settings::StateMaximised}));
    window.showNormal();
    QTRY_COMPARE(window.geometry(), QRect(area.left() + 40, area.top() + 30, 600, 400));
}

void TestWindowPlacement::placementOffScreenIsBroughtBack()
{
    QWidget window;
    const QRect area = WindowPlacement::WorkArea(window);
    WindowPlacement::ApplyPlacement(window, TPlacement{-20000, -20000, -20000 + 600, -20000 + 400, 0});
    QCOMPARE(window.geometry(), QRect(area.topLeft(), QSize(600, 400)));
    WindowPlacement::ApplyPlacement(window, TPlacement{-100, 10, 500, 410, 0}); // partly visible: as stored
    QCOMPARE(window.geometry(), QRect(area.left() - 100, area.top() + 10, 600, 400));
}

QTEST_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
