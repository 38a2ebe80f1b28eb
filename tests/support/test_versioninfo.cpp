/*
 * Tests TVersionInfo, which reads a version block from a file. The block starts at
 * VersionBlockMarker and holds NUL-terminated "path=value" entries, closed by an empty entry.
 * fileWithBlock wraps such entries in unrelated bytes, and writeFixture stores them as a temporary
 * file. Tests cover parsing, the fixed version as two 32-bit words, the file date, the release
 * text and FormatVersion. ownExecutable reads the test program's own file, which must carry a
 * block of its own.
 */
#include "support/VersionInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A file of some binary bytes around a version block made of the given "path=value" entries.
QByteArray fileWithBlock(const QStringList& entries, bool terminated = true)
{
    // Bytes before the marker, so the reader has to search for the block rather than expect it at
    // the start.
    QByteArray content = QByteArray::fromHex("7f454c460000") + "junk before";
    content += VersionBlockMarker();
    for (const QString& entry : entries)
        content += entry.toUtf8() + '\0';
    if (terminated)
        content += '\0';
    content += QByteArray::fromHex("6a756e6b00ff"); // "junk", NUL, 0xFF
    return content;
}

QString writeFixture(const QTemporaryDir& dir, const QByteArray& content)
{
    // Every fixture uses the same file name in its own temporary directory. An empty return marks
    // a failed write.
    const QString path = dir.filePath(u"program"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    return path;
}

} // namespace

class TestVersionInfo final : public QObject
{
    Q_OBJECT

private slots:
    void readsBlock_data();
    void readsBlock();
    void fixedFileVersion();
    void ownExecutable();
    void fileDate();
    void releaseText_data();
    void releaseText();
    void formatVersion_data();
    void formatVersion();
};

void TestVersionInfo::readsBlock_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("fileVersion");

    // The entry at path "\" holds the fixed version. The Translation value chooses which
    // StringFileInfo subtree the strings are read from.
    const QString fixed = u"\\=1.0.2.3"_s;
    const QString translation = u"\\VarFileInfo\\Translation=040904B0"_s;
    // The value "Demo = Tool" shows that only the first '=' splits path from value.
    QTest::newRow("full block") << fileWithBlock({fixed, translation,
                                                  u"\\StringFileInfo\\040904B0\\ProductName=Demo = Tool"_s,
                                                  u"\\StringFileInfo\\040904B0\\FileVersion=9.8.7.6"_s})
                                << true << u"040904B0"_s << u"Demo = Tool"_s << u"9.8.7.6"_s;
    // With no FileVersion string, FileVersion falls back to the fixed version, written as text.
    QTest::newRow("no FileVersion string: fixed version")
        << fileWithBlock({fixed, translation, u"\\StringFileInfo\\040904B0\\ProductName=Demo"_s}) << true
        << u"040904B0"_s << u"Demo"_s << u"1.0.2.3"_s;
    // Strings filed under a different translation are ignored, so ProductName is empty.
    QTest::newRow("strings of another translation")
        << fileWithBlock({fixed, translation, u"\\StringFileInfo\\040504E2\\ProductName=Demo"_s}) << true
        << u"040904B0"_s << QString() << u"1.0.2.3"_s;
    // Without a translation no strings are read at all, yet the block is still valid and the fixed
    // version is still found.
    QTest::newRow("no translation") << fileWithBlock({fixed, u"\\StringFileInfo\\040904B0\\ProductName=Demo"_s}) << true
                                    << QString() << QString() << u"1.0.2.3"_s;
    QTest::newRow("no block") << QByteArray("plain text file\n") << false << QString() << QString() << QString();
    // chopped(6) removes the six trailing bytes, so the file ends right after the last entry's
    // NUL, with no closing empty entry. That makes the whole block invalid.
    QTest::newRow("block without end") << fileWithBlock({fixed, translation}, false).chopped(6) << false << QString()
                                       << QString() << QString();
    QTest::newRow("empty file") << QByteArray() << false << QString() << QString() << QString();
}

void TestVersionInfo::readsBlock()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QFETCH(QString, translation);
    QFETCH(QString, productName);
    QFETCH(QString, fileVersion);
    QTemporaryDir dir;
    const QString path = writeFixture(dir, content);
    QVERIFY(!path.isEmpty());

    const TVersionInfo info(path);
    QCOMPARE(info.FileName(), path);
    QCOMPARE(info.Valid(), valid);
    QCOMPARE(info.Translation(), translation);
    QCOMPARE(info.ProductName(), productName);
    QCOMPARE(info.FileVersion(), fileVersion);
}

void TestVersionInfo::fixedFileVersion()
{
    QTemporaryDir dir;
    const TVersionInfo info(writeFixture(dir, fileWithBlock({u"\\=1.0.2.3"_s})));
    // Seeded with nonzero values so that a call which left them untouched would fail.
    uint32_t most = 1;
    uint32_t least = 1;
    info.FixedFileVersion(most, least);
    QCOMPARE(most, 0x00010000u);
    QCOMPARE(least, 0x00020003u);
}

void TestVersionInfo::ownExecutable()
{
    const QString self = QCoreApplication::applicationFilePath();
    const TVersionInfo info(self);
    QVERIFY(info.Valid());
    QCOMPARE(info.ProductName(), u"Brackora"_s);
    QCOMPARE(info.Translation(), u"040904B0"_s);
    // The string version is the build's version with ".0" appended.
    QCOMPARE(info.FileVersion(), QStringLiteral(BRACKORA_VERSION) + u".0"_s);
    uint32_t most = 0;
    uint32_t least = 0;
    info.FixedFileVersion(most, least);
    // Formatting the fixed version must give back the FileVersion string.
    QCOMPARE(FormatVersion(most, least), info.FileVersion());
    // The header's release is the package's version, whatever day the program was built.
    QCOMPARE(info.ReleaseText(), u"%1.%2"_s.arg(BRACKORA_VERSION_MAJOR).arg(BRACKORA_VERSION_MINOR));
    // Asked again, as the window does, the program's own file gives the same data.
    const TVersionInfo again(self);
    QVERIFY(again.Valid());
    QCOMPARE(again.FileVersion(), info.FileVersion());

    // Only the block itself may hold the marker, or the scan could stop at the code that looks for it.
    QFile file(self);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count(VersionBlockMarker()), 1);
}

void TestVersionInfo::fileDate()
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir, "no version");
    const QDateTime stamp(QDate(2021, 3, 14), QTime(15, 9, 26));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const TVersionInfo info(path);
    // FileDate is the file's modification time, given in local time.
    QCOMPARE(info.FileDate(), stamp);
    QCOMPARE(info.FileDate().timeSpec(), Qt::LocalTime);

    // A file that does not exist gives a null date rather than failing.
    QVERIFY(TVersionInfo(dir.filePath(u"missing"_s)).FileDate().isNull());
}

void TestVersionInfo::releaseText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");
    // Every fixture was last written in March 2010, so a text from the file date is told from the version's.
    QTest::newRow("year and month of the version") << fileWithBlock({u"\\=2026.12.0.0"_s}) << u"2026.12"_s;
    // The first two parts of the version become the text, without zero padding: 2027.3.1.4 gives
    // "2027.3".
    QTest::newRow("month without leading zero") << fileWithBlock({u"\\=2027.3.1.4"_s}) << u"2027.3"_s;
    QTest::newRow("no block: file date") << QByteArray("plain text file\n") << u"2010.3"_s;
    // A version of all zeros, or one with only two parts, counts as absent, and the file date's
    // year and month are used instead.
    QTest::newRow("zero version: file date") << fileWithBlock({u"\\=0.0.0.0"_s}) << u"2010.3"_s;
    QTest::newRow("malformed version: file date") << fileWithBlock({u"\\=2026.12"_s}) << u"2010.3"_s;
}

void TestVersionInfo::releaseText()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = writeFixture(dir, content);
    QVERIFY(!path.isEmpty());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2010, 3, 14), QTime(12, 0)), QFileDevice::FileModificationTime));
    }
    QCOMPARE(TVersionInfo(path).ReleaseText(), text);
    // A file that does not exist gives an empty text, with no date to fall back on.
    QCOMPARE(TVersionInfo(dir.filePath(u"missing"_s)).ReleaseText(), QString());
}

void TestVersionInfo::formatVersion_data()
{
    QTest::addColumn<uint>("most");
    QTest::addColumn<uint>("least");
    QTest::addColumn<QString>("text");
    QTest::newRow("example") << 0x00010000u << 0x00020003u << u"1.0.2.3"_s;
    QTest::newRow("zero") << 0u << 0u << u"0.0.0.0"_s;
    // Each word splits into its high and low 16 bits, printed as unsigned decimals: 0xFFFF000A
    // gives 65535 and 10, and 0x00640001 gives 100 and 1.
    QTest::newRow("unsigned, no padding") << 0xFFFF000Au << 0x00640001u << u"65535.10.100.1"_s;
}

void TestVersionInfo::formatVersion()
{
    QFETCH(uint, most);
    QFETCH(uint, least);
    QFETCH(QString, text);
    QCOMPARE(FormatVersion(most, least), text);
}

QTEST_GUILESS_MAIN(TestVersionInfo)
#include "test_versioninfo.moc"
