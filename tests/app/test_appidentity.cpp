#include "app/AppIdentity.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>

using namespace Qt::StringLiterals;

// What main() gives the application before the window exists: the desktop matches the window to its entry
// and shows the program's own icon, in the portable folder as well, where no icon theme knows the program.
class TestAppIdentity final : public QObject
{
    Q_OBJECT

private slots:
    void identity();
};

void TestAppIdentity::identity()
{
    QVERIFY(QApplication::windowIcon().isNull());
    ApplyApplicationIdentity(*qApp);

    QCOMPARE(QGuiApplication::desktopFileName(), u"io.github.brackora.Brackora"_s);
    QCOMPARE(QCoreApplication::applicationName(), u"Brackora"_s);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    // The window manager asks for sizes of its own; the picture must be drawn at them, not left empty.
    for (const int size : {16, 48, 256}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY2(image.pixelColor(size / 2, size / 2).alpha() > 0, qPrintable(u"nothing drawn at %1 px"_s.arg(size)));
    }
}

QTEST_MAIN(TestAppIdentity)
#include "test_appidentity.moc"
