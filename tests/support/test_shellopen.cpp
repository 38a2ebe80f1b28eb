#include "TestDoubles.h"
#include "support/ShellOpen.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestShellOpen final : public QObject
{
    Q_OBJECT

private slots:
    void missingFileFailsWithoutDesktop();
    void existingFileAndLinksReachShell_data();
    void existingFileAndLinksReachShell();
    void shellRefusalPassesItsText();
    void overrideRestoresPreviousShell();
};

void TestShellOpen::missingFileFailsWithoutDesktop()
{
    TRecordingShell shell;
    const TShellOverride use(shell);
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ShellOpen(dir.filePath(u"missing.pdf"_s), {}, {}, {}, SW_SHOW, &error));
    QCOMPARE(error, u"No such file or directory"_s);
    QVERIFY(shell.targets().isEmpty());
}

void TestShellOpen::existingFileAndLinksReachShell_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("mail link") << u"mailto:info@example.org"_s;
    QTest::newRow("web link") << u"https://example.org/brackets"_s;
    QTest::newRow("plain web link, upper case") << u"HTTP://example.org"_s;
    QTest::newRow("file") << QString(); // filled in with a real file
    QTest::newRow("name with a dollar is not expanded") << u"$HOME"_s;
}

void TestShellOpen::existingFileAndLinksReachShell()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    if (target.isEmpty() || target.startsWith(u'$')) {
        target = dir.filePath(target.isEmpty() ? u"bracket.pdf"_s : target);
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TRecordingShell shell;
    const TShellOverride use(shell);
    QVERIFY(ShellOpen(target));
    QCOMPARE(shell.targets(), QStringList{target});
}

void TestShellOpen::shellRefusalPassesItsText()
{
    TRecordingShell shell;
    shell.queueAnswer(false, u"No application"_s);
    const TShellOverride use(shell);
    QString error;
    QVERIFY(!ShellOpen(u"https://example.org"_s, {}, {}, {}, SW_SHOW, &error));
    QCOMPARE(error, u"No application"_s);
    // The queue is used up: the fixed answer takes over.
    QVERIFY(ShellOpen(u"mailto:a@example.org"_s));
    QCOMPARE(shell.targets().size(), 2);
}

void TestShellOpen::overrideRestoresPreviousShell()
{
    IShell* const desktop = &CurrentShell();
    TRecordingShell outer;
    {
        const TShellOverride useOuter(outer);
        {
            TRecordingShell inner;
            const TShellOverride useInner(inner);
            QCOMPARE(&CurrentShell(), &inner);
        }
        QCOMPARE(&CurrentShell(), &outer);
    }
    QCOMPARE(&CurrentShell(), desktop);
}

QTEST_GUILESS_MAIN(TestShellOpen)
#include "test_shellopen.moc"
