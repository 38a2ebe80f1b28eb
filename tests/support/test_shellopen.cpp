/*
 * Checks that ShellOpen hands files and links to whichever shell is current, and that it reports
 * failures. Most tests install a TRecordingShell through a scoped TShellOverride, then compare the
 * targets it received and the error text that came back. Two tests instead build a private desktop
 * in a temporary directory and let the real xdg-open run. They watch ShellNotifier's noProgram
 * signal, and a recorder script notes the file it was handed. Nested overrides are checked to give
 * back, on leaving scope, the shell that was current before them.
 */
#include "TestDoubles.h"
#include "support/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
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
    void desktopWithoutProgramTellsSo();
    void desktopProgramGetsTheFile();

private:
    // A desktop of its own under dir: no programs but those the test registers, no desktop environment to
    // ask, and no browser to fall back on. False when xdg-open is not installed.
    static bool isolateDesktop(const QTemporaryDir& dir);
    // A file whose content no detector names, so only a program registered for any data would take it.
    static QString writeUnknownFile(const QTemporaryDir& dir);
};

bool TestShellOpen::isolateDesktop(const QTemporaryDir& dir)
{
    // Returns before any variable is changed, so a skipped test leaves the environment as it was.
    if (QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty())
        return false;
    // The folders must exist before the variables name them; data/applications and config later
    // receive the test's desktop entry and mimeapps.list.
    for (const char* folder : {"home", "config", "data/applications", "sysconfig", "sysdata"})
        QDir().mkpath(dir.filePath(QString::fromLatin1(folder)));
    // HOME is redirected too, so files kept under the real home directory play no part.
    qputenv("HOME", dir.filePath(u"home"_s).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toLocal8Bit());
    qputenv("XDG_DATA_HOME", dir.filePath(u"data"_s).toLocal8Bit());
    // The system-wide search paths point at empty folders, so programs registered on the machine
    // are hidden.
    qputenv("XDG_CONFIG_DIRS", dir.filePath(u"sysconfig"_s).toLocal8Bit());
    qputenv("XDG_DATA_DIRS", dir.filePath(u"sysdata"_s).toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "X-Generic");
    // xdg-open looks for registered programs only with a display; it never connects to it.
    qputenv("DISPLAY", ":97");
    // The path under dir is never created, so a browser fallback has nothing to run.
    qputenv("BROWSER", dir.filePath(u"no-browser"_s).toLocal8Bit());
    return true;
}

QString TestShellOpen::writeUnknownFile(const QTemporaryDir& dir)
{
    // The blanks in the name check that the path reaches the program as one argument.
    const QString path = dir.filePath(u"bracket with spaces.brk"_s);
    QFile file(path);
    // The length is given as 13 because the literal begins with a NUL byte and would otherwise be
    // cut short. An empty return marks a failed open or write.
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("\x00\x01\x02\xff brackora", 13)) != 13)
        return {};
    return path;
}

void TestShellOpen::desktopWithoutProgramTellsSo()
{
    QTemporaryDir dir;
    if (!isolateDesktop(dir))
        QSKIP("xdg-open is not installed");
    const QString path = writeUnknownFile(dir);
    // The spy is attached before ShellOpen so that a signal sent during the call is not missed.
    QSignalSpy noProgram(&ShellNotifier(), &TShellNotifier::noProgram);
    // The helper starts, so the open counts as begun; only its end tells that nothing took the file.
    QString error;
    QVERIFY2(ShellOpen(path, {}, {}, {}, SW_SHOW, &error), qPrintable(error));
    // Waits up to 20 seconds for the helper to finish and emit noProgram.
    QVERIFY(noProgram.wait(20000));
    // The first argument of the first emission is the path that found no program.
    QCOMPARE(noProgram.constFirst().constFirst().toString(), path);
}

void TestShellOpen::desktopProgramGetsTheFile()
{
    QTemporaryDir dir;
    if (!isolateDesktop(dir))
        QSKIP("xdg-open is not installed");
    const QString path = writeUnknownFile(dir);
    // The recorder writes the file name it was given, then its end.
    const QString recorder = dir.filePath(u"recorder.sh"_s);
    const QString record = dir.filePath(u"record.txt"_s);
    {
        QFile script(recorder);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The name goes to a .part file and is then renamed, so the polling below never reads a
        // half-written record.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >\"" + record.toLocal8Bit() + ".part\"\nmv \"" +
                     record.toLocal8Bit() + ".part\" \"" + record.toLocal8Bit() + "\"\n");
        script.close();
        // The desktop entry runs the script directly, so it needs the owner's execute bit.
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
        QFile entry(dir.filePath(u"data/applications/brackora-recorder.desktop"_s));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        // %f passes the local file name as one argument. The entry claims
        // application/octet-stream, the type the unknown file is expected to get.
        entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + recorder.toLocal8Bit() +
                    " %f\nMimeType=application/octet-stream;\n");
        QFile defaults(dir.filePath(u"config/mimeapps.list"_s));
        QVERIFY(defaults.open(QIODevice::WriteOnly));
        // Makes the recorder the default program for that type, so xdg-open picks it without
        // asking.
        defaults.write("[Default Applications]\napplication/octet-stream=brackora-recorder.desktop\n");
    }
    QSignalSpy noProgram(&ShellNotifier(), &TShellNotifier::noProgram);
    QVERIFY(ShellOpen(path));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(record), 20000);
    QFile got(record);
    QVERIFY(got.open(QIODevice::ReadOnly));
    // The trailing newline comes from the script's printf. A path that arrives intact, blanks
    // included, shows it was passed as one argument.
    QCOMPARE(QString::fromLocal8Bit(got.readAll()), path + u'\n');
    // The helper ends once the program has, and reports nothing missing.
    QTRY_VERIFY_WITH_TIMEOUT(QCoreApplication::instance()->findChildren<QProcess*>().isEmpty(), 20000);
    // Checked only after the helper process is gone, so a late noProgram would have been counted.
    QCOMPARE(noProgram.count(), 0);
}

void TestShellOpen::missingFileFailsWithoutDesktop()
{
    // A recording shell is installed so that any call reaching the shell is captured rather than
    // opening something.
    TRecordingShell shell;
    const TShellOverride use(shell);
    QTemporaryDir dir;
    QString error;
    QVERIFY(!ShellOpen(dir.filePath(u"missing.pdf"_s), {}, {}, {}, SW_SHOW, &error));
    QCOMPARE(error, u"No such file or directory"_s);
    // No target was recorded, so the missing file was caught before the shell was asked.
    QVERIFY(shell.targets().isEmpty());
}

void TestShellOpen::existingFileAndLinksReachShell_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("mail link") << u"mailto:info@example.org"_s;
    QTest::newRow("web link") << u"https://example.org/brackets"_s;
    QTest::newRow("plain web link, upper case") << u"HTTP://example.org"_s;
    QTest::newRow("file") << QString(); // filled in with a real file
    // Made into a real file below, so the row checks that the name reaches the shell unchanged,
    // with $HOME left as written.
    QTest::newRow("name with a dollar is not expanded") << u"$HOME"_s;
}

void TestShellOpen::existingFileAndLinksReachShell()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    // The empty row and the '$' row are turned into paths inside dir. For example, "$HOME" becomes
    // dir/$HOME, created as an empty file, since only its existence matters.
    if (target.isEmpty() || target.startsWith(u'$')) {
        target = dir.filePath(target.isEmpty() ? u"bracket.pdf"_s : target);
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    TRecordingShell shell;
    const TShellOverride use(shell);
    QVERIFY(ShellOpen(target));
    // The shell gets exactly one call, with the target exactly as given, upper-case scheme
    // included.
    QCOMPARE(shell.targets(), QStringList{target});
}

void TestShellOpen::shellRefusalPassesItsText()
{
    TRecordingShell shell;
    // The queued refusal answers the next call only. Its text is what ShellOpen must pass back as
    // the error.
    shell.queueAnswer(false, u"No application"_s);
    const TShellOverride use(shell);
    QString error;
    QVERIFY(!ShellOpen(u"https://example.org"_s, {}, {}, {}, SW_SHOW, &error));
    QCOMPARE(error, u"No application"_s);
    // The queue is used up: the fixed answer takes over.
    QVERIFY(ShellOpen(u"mailto:a@example.org"_s));
    // The refused call is recorded as well, so two targets are listed.
    QCOMPARE(shell.targets().size(), 2);
}

void TestShellOpen::overrideRestoresPreviousShell()
{
    // Taken before any override, so the last check can tell that the original shell is back.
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
