/*
 * Checks WindowPlacement, which converts between a widget's geometry and a stored TPlacement of
 * left, top, right and bottom, relative to the work area, plus a state. CurrentPlacement reads a
 * window and ApplyPlacement sets one. FittedPlacement, tested alone with a fixed area and screen
 * list, decides how a stored rectangle that is too large, inverted or off every screen is brought
 * onto the work area.
 */
#include "browser/WindowPlacement.h"

#include <QTest>
#include <QWidget>

#include <climits>

using Settings::TPlacement;

// The stored placement applied to a real window and read back from it.
class TestWindowPlacement final : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void maximisedKeepsRestoredRectangle();
    void placementOffScreenIsBroughtBack();
    void fittedPlacement_data();
    void fittedPlacement();
    void absurdRectangleFitsTheWorkArea_data();
    void absurdRectangleFitsTheWorkArea();
};

void TestWindowPlacement::roundTrip()
{
    QWidget window;
    const QRect area = WindowPlacement::WorkArea(window);
    window.setGeometry(area.left() + 50, area.top() + 60, 700, 500);
    const TPlacement stored = WindowPlacement::CurrentPlacement(window);
    // A 700 by 500 window 50 and 60 pixels into the area is stored as 50, 60, 750, 560: right is
    // left plus width, bottom is top plus height.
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
    // While maximised, the stored rectangle is the restored one, so showNormal returns to 600 by
    // 400 at the stored place.
    QCOMPARE(stored, (TPlacement{40, 30, 640, 430, Settings::StateMaximised}));
    window.showNormal();
    QTRY_COMPARE(window.geometry(), QRect(area.left() + 40, area.top() + 30, 600, 400));
}

void TestWindowPlacement::placementOffScreenIsBroughtBack()
{
    QWidget window;
    const QRect area = WindowPlacement::WorkArea(window);
    WindowPlacement::ApplyPlacement(window, TPlacement{-20000, -20000, -20000 + 600, -20000 + 400, 0});
    // Off every screen, the size is kept and the window moves to the area's top-left corner.
    QCOMPARE(window.geometry(), QRect(area.topLeft(), QSize(600, 400)));
    WindowPlacement::ApplyPlacement(window, TPlacement{-100, 10, 500, 410, 0}); // partly visible: as stored
    QCOMPARE(window.geometry(), QRect(area.left() - 100, area.top() + 10, 600, 400));
}

void TestWindowPlacement::fittedPlacement_data()
{
    QTest::addColumn<TPlacement>("stored");
    QTest::addColumn<QSize>("minimum"); // the window's smallest size
    QTest::addColumn<TPlacement>("fitted");
    const int max = Settings::StateMaximised;
    const QSize none;
    QTest::newRow("fits: as stored") << TPlacement{100, 50, 900, 650, 0} << none << TPlacement{100, 50, 900, 650, 0};
    QTest::newRow("30,000 pixels square")
        << TPlacement{0, 0, 30000, 30000, 0} << none << TPlacement{0, 0, 1920, 1040, 0};
    // Only the width is too large: it shrinks to 1920 and left moves to 0, while top, bottom and
    // the maximised state stay.
    QTest::newRow("30,000 pixels wide, maximised")
        << TPlacement{300, 40, 30300, 540, max} << none << TPlacement{0, 40, 1920, 540, max};
    QTest::newRow("30,000 pixels tall") << TPlacement{300, 40, 900, 30040, 0} << none
                                        << TPlacement{300, 0, 900, 1040, 0};
    // Right minus left does not fit in an int here; the expected result is still the whole area.
    QTest::newRow("the whole integer range")
        << TPlacement{INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0} << none << TPlacement{0, 0, 1920, 1040, 0};
    // Right and bottom lie before left and top; the expected result is an empty rectangle at the
    // origin.
    QTest::newRow("far edges before near ones")
        << TPlacement{500, 500, 100, 100, 0} << none << TPlacement{0, 0, 0, 0, 0};
    // Inside the second screen, or crossing into the area below, the rectangle is kept as stored.
    QTest::newRow("on the second screen")
        << TPlacement{2000, 100, 2800, 700, 0} << none << TPlacement{2000, 100, 2800, 700, 0};
    QTest::newRow("partly on a screen") << TPlacement{-100, 10, 500, 410, 0} << none
                                        << TPlacement{-100, 10, 500, 410, 0};
    QTest::newRow("on no screen") << TPlacement{INT_MAX - 600, 10, INT_MAX, 410, 0} << none
                                  << TPlacement{0, 0, 600, 400, 0};
    // A window that cannot be as small as the screen keeps its smallest size, and no more.
    QTest::newRow("larger than the screen, at the smallest size")
        << TPlacement{40, 30, 2040, 1130, 0} << QSize(2000, 1100) << TPlacement{40, 30, 2040, 1130, 0};
    // Too large for the screen, the window shrinks to its smallest size, not to the area.
    QTest::newRow("30,000 pixels, a smallest size larger than the screen")
        << TPlacement{40, 30, 30040, 30030, 0} << QSize(2000, 1100) << TPlacement{0, 0, 2000, 1100, 0};
}

// A work area beside a second screen, as the settings file's coordinates see them.
void TestWindowPlacement::fittedPlacement()
{
    QFETCH(TPlacement, stored);
    QFETCH(QSize, minimum);
    QFETCH(TPlacement, fitted);
    // The area fills the first screen; the second lies to its right, starting at x 1920.
    const QRect area(0, 0, 1920, 1040);
    QCOMPARE(WindowPlacement::FittedPlacement(stored, area, {area, QRect(1920, 0, 1280, 1000)}, minimum), fitted);
}

void TestWindowPlacement::absurdRectangleFitsTheWorkArea_data()
{
    QTest::addColumn<TPlacement>("stored");
    QTest::newRow("30,000 pixels square") << TPlacement{0, 0, 30000, 30000, 0};
    QTest::newRow("the whole integer range") << TPlacement{INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0};
}

// The real window, never shown: a window of the stored size would take gigabytes for its pixels, and the
// placement read back is what the settings file gets.
void TestWindowPlacement::absurdRectangleFitsTheWorkArea()
{
    QFETCH(TPlacement, stored);
    QWidget window;
    const QRect area = WindowPlacement::WorkArea(window);
    WindowPlacement::ApplyPlacement(window, stored);
    // The widget ends exactly on the area and reads back as 0, 0, width, height in the normal
    // state.
    QCOMPARE(window.geometry(), area);
    QCOMPARE(WindowPlacement::CurrentPlacement(window), (TPlacement{0, 0, area.width(), area.height(), 0}));
}

QTEST_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
