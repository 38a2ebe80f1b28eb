// The application's style hands out the picture of a tool bar's overflow button late; whenever it is asked
// for, it must be the base style's picture for the same direction, and a tool bar must show it.
#include "support/widgets/FocusRing.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <memory>

class TestFocusRing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void overflowPictureAsTheBaseStyles_data();
    void overflowPictureAsTheBaseStyles();
    void toolBarShowsTheBaseStylesPicture();
};

namespace {

QImage imageOf(const QIcon& icon, int size)
{
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

void TestFocusRing::initTestCase()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TFocusRingStyle::Install();
    QVERIFY(qobject_cast<TFocusRingStyle*>(QApplication::style()));
}

void TestFocusRing::overflowPictureAsTheBaseStyles_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("direction");
    QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << int(Qt::LeftToRight);
    QTest::newRow("horizontal, right to left")
        << int(QStyle::SP_ToolBarHorizontalExtensionButton) << int(Qt::RightToLeft);
    QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << int(Qt::LeftToRight);
    QTest::newRow("another standard icon") << int(QStyle::SP_DialogOpenButton) << int(Qt::LeftToRight);
}

void TestFocusRing::overflowPictureAsTheBaseStyles()
{
    QFETCH(int, which);
    QFETCH(int, direction);
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOption option;
    option.direction = Qt::LayoutDirection(direction);
    const auto pixmap = QStyle::StandardPixmap(which);
    const QIcon expected = base->standardIcon(pixmap, &option);
    QIcon icon = QApplication::style()->standardIcon(pixmap, &option);
    // A copy made before the picture is, as a widget keeps it.
    const QIcon copy = icon;
    QVERIFY(!expected.isNull());
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes(), expected.availableSizes());
    QCOMPARE(icon.actualSize(QSize(64, 64)), expected.actualSize(QSize(64, 64)));
    for (const int size : {16, 32})
        QCOMPARE(imageOf(icon, size), imageOf(expected, size));
    QCOMPARE(imageOf(copy, 16), imageOf(expected, 16));
}

void TestFocusRing::toolBarShowsTheBaseStylesPicture()
{
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    QToolBar bar;
    auto* overflow = bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(overflow);
    QStyleOption option;
    option.initFrom(overflow);
    QCOMPARE(imageOf(overflow->icon(), 16),
             imageOf(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option), 16));
    // Too narrow for its buttons, the bar shows the overflow button, drawn with the picture.
    for (int i = 0; i < 10; ++i)
        bar.addAction(QStringLiteral("Command %1").arg(i));
    bar.resize(60, 30);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTRY_VERIFY(overflow->isVisible());
    QVERIFY(!overflow->grab().isNull());
}

QTEST_MAIN(TestFocusRing)
#include "test_focusring.moc"
