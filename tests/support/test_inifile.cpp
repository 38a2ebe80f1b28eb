/*
 * Tests TIniFile, which holds an INI text read from a file or set directly, looks up sections and
 * keys without regard to letter case, and writes values back. Writes keep the order and lines of
 * existing sections, add new keys and sections at the end, and drop lines before the first
 * section; the text then uses CR LF, with a blank line after each section. updateFile saves with a
 * UTF-8 mark and, when it fails, leaves the previous file and no temporary one behind; a save also
 * removes some leftover temporary files of earlier saves.
 */
#include "FileSizeLimit.h"
#include "FixtureBuilder.h"
#include "support/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <string_view>

using namespace Qt::StringLiterals;

class TestIniFile final : public QObject
{
    Q_OBJECT

private slots:
    void reading_data();
    void reading();
    void integers_data();
    void integers();
    void writingKeepsShapeAndOrder();
    void newKeysAndSections();
    void eraseSection();
    void savedFileHasMarkAndCrLf();
    void writtenAsRead_data();
    void writtenAsRead();
    void missingFileReadsEmpty();
    void failedSaveKeepsPreviousFile();
    void saveIntoMissingFolderCreatesNothing();
    void unreadableFileIsNeverReplaced();
    void saveIntoReadOnlyFolderFails();
    void staleSaveFilesRemoved();
};

// Gives whole UTF-16 LE text with its mark, for the UTF-16 read row.
static QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// UTF-16 LE with its mark, unit by unit, so that a test can write halves of surrogate pairs.
static QByteArray utf16leUnits(std::u16string_view units)
{
    // The low byte comes first: unit 0x0041 becomes 0x41 then 0x00.
    QByteArray bytes("\xFF\xFE");
    for (const char16_t unit : units)
        bytes.append(char(unit & 0xFF)).append(char(unit >> 8));
    return bytes;
}

void TestIniFile::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // null: missing

    const QByteArray basic = "[Main]\nLeft=10\n";
    QTest::newRow("plain") << basic << u"Main"_s << u"Left"_s << u"10"_s;
    // Section and key names match in any letter case.
    QTest::newRow("letter case ignored") << QByteArray("[main]\nleft=10\n") << u"MAIN"_s << u"Left"_s << u"10"_s;
    QTest::newRow("blanks around name and =")
        << QByteArray("  [ Main ]  \n  Left  =  10  \n") << u"Main"_s << u"Left"_s << u"10"_s;
    // Only the first '=' splits, so the rest stays in the value.
    QTest::newRow("value after the first =") << QByteArray("[S]\nk=a=b\n") << u"S"_s << u"k"_s << u"a=b"_s;
    QTest::newRow("CR LF") << QByteArray("[S]\r\nk=v\r\nj=w\r\n") << u"S"_s << u"k"_s << u"v"_s;
    QTest::newRow("CR alone") << QByteArray("[S]\rk=v\rj=w\r") << u"S"_s << u"j"_s << u"w"_s;
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=v\n") << u"S"_s << u";k"_s << QString();
    // A key line before any section belongs to none and cannot be found.
    QTest::newRow("line before first section dropped") << QByteArray("k=v\n[S]\n") << u"S"_s << u"k"_s << QString();
    // Keys compare without case, so "K=2" repeats k and the first value wins.
    QTest::newRow("first of duplicate keys") << QByteArray("[S]\nk=1\nK=2\n") << u"S"_s << u"k"_s << u"1"_s;
    // A section named again, in any case, adds its keys to the earlier one.
    QTest::newRow("repeated section continues")
        << QByteArray("[S]\na=1\n[T]\n[s]\nb=2\n") << u"S"_s << u"b"_s << u"2"_s;
    // An empty but non-null expected string means the key is present with an empty value.
    QTest::newRow("empty value") << QByteArray("[S]\nk=\n") << u"S"_s << u"k"_s << u""_s;
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF[S]\nk=\xC5\xA1\n") << u"S"_s << u"k"_s << u"š"_s;
    QTest::newRow("UTF-16 mark") << utf16le(u"[S]\r\nk=čš\r\n"_s) << u"S"_s << u"k"_s << u"čš"_s;
    QTest::newRow("no mark, UTF-8") << QByteArray("[S]\nk=\xC5\xA1\n") << u"S"_s << u"k"_s << u"š"_s;
    // Bytes without a mark that are not valid UTF-8 are read as 8-bit text.
    QTest::newRow("no mark, 8-bit") << QByteArray("[S]\nk=\xE9\n") << u"S"_s << u"k"_s << u"é"_s;
}

void TestIniFile::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    TFixtureBuilder fixture;
    const TIniFile ini(fixture.writeFile(u"b.ini"_s, content));
    // An absent key gives an empty optional, which the null expected string stands for.
    const std::optional<QString> value = ini.value(section, key);
    QCOMPARE(value.has_value(), !expected.isNull());
    if (value)
        QCOMPARE(*value, expected);
}

void TestIniFile::integers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << u"12"_s << 12;
    QTest::newRow("negative") << u"-1"_s << -1;
    QTest::newRow("blanks trimmed") << u"  7 "_s << 7;
    // Text that is not a whole number in range, empty text included, gives the default 99.
    QTest::newRow("letters") << u"abc"_s << 99;
    QTest::newRow("trailing junk") << u"1x"_s << 99;
    QTest::newRow("empty") << u""_s << 99;
    QTest::newRow("too large") << u"99999999999"_s << 99;
}

void TestIniFile::integers()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    // An empty name makes a text-only instance; setText supplies the content.
    TIniFile ini(QString{});
    ini.setText(u"[S]\nk="_s + text);
    // Written as "k", read as "K": the lookup ignores case.
    QCOMPARE(ini.readInteger(u"S"_s, u"K"_s, 99), expected);
    QCOMPARE(ini.readInteger(u"S"_s, u"missing"_s, 99), 99);
}

void TestIniFile::writingKeepsShapeAndOrder()
{
    TIniFile ini(QString{});
    // The stray key and the comment come before the first section, so the written text no longer
    // has them.
    ini.setText(u"stray=1\n"
                "; a comment\n"
                "[main]\n"
                "left=5\n"
                "Custom=keep me\n"
                "a line without key\n"
                "\n"
                "[Other]\n"
                "x=y\n"_s);
    ini.writeInteger(u"Main"_s, u"Left"_s, 100);
    ini.writeString(u"MAIN"_s, u"Top"_s, u"20"_s);
    // The section keeps its stored "[main]", the key takes the written spelling "Left", and Top is
    // added after the section's last non-blank line, before its blank one.
    QCOMPARE(ini.text(), u"[main]\r\n"
                         "Left=100\r\n"
                         "Custom=keep me\r\n"
                         "a line without key\r\n"
                         "Top=20\r\n"
                         "\r\n"
                         "[Other]\r\n"
                         "x=y\r\n"
                         "\r\n"_s);
}

void TestIniFile::newKeysAndSections()
{
    TIniFile ini(QString{});
    ini.writeInteger(u"Main"_s, u"State"_s, 0);
    ini.writeString(u"Settings"_s, u"Language"_s, u"EN"_s);
    ini.writeInteger(u"Main"_s, u"Left"_s, 3);
    // Sections appear in the order of their first write, each followed by a blank line.
    QCOMPARE(ini.text(), u"[Main]\r\nState=0\r\nLeft=3\r\n\r\n[Settings]\r\nLanguage=EN\r\n\r\n"_s);
    // readSection gives the pairs in file order, found under any letter case.
    QCOMPARE(ini.readSection(u"main"_s), (QList<QPair<QString, QString>>{{u"State"_s, u"0"_s}, {u"Left"_s, u"3"_s}}));
}

void TestIniFile::eraseSection()
{
    TIniFile ini(QString{});
    ini.setText(u"[A]\nk=1\n[Favorites.EN]\n0=x\n[B]\nk=2\n"_s);
    // Erasing ignores case too.
    ini.eraseSection(u"favorites.en"_s);
    QVERIFY(!ini.sectionExists(u"Favorites.EN"_s));
    ini.writeString(u"Favorites.EN"_s, u"0"_s, u"y"_s);
    // An erased section that is written again comes at the end.
    QCOMPARE(ini.text(), u"[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n\r\n[Favorites.EN]\r\n0=y\r\n\r\n"_s);
}

void TestIniFile::savedFileHasMarkAndCrLf()
{
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"b.ini"_s, "[Settings]\nLanguage=CS\n");
    TIniFile ini(path);
    ini.writeString(u"Settings"_s, u"Language"_s, u"Čeština"_s);
    // The save adds the UTF-8 mark and turns LF into CR LF.
    QVERIFY(ini.updateFile());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF[Settings]\r\nLanguage=\xC4\x8C"
                                        "e\xC5\xA1tina\r\n\r\n"));
    // A fresh read of the saved file gives the written text back.
    QCOMPARE(TIniFile(path).readString(u"settings"_s, u"language"_s), u"Čeština"_s);
}

void TestIniFile::writtenAsRead_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value"); // of [S] k, in both reads
    // A half of a surrogate pair without its partner reads as U+FFFD; a whole pair reads as one
    // character.
    QTest::newRow("UTF-16, second half alone") << utf16leUnits(u"[S]\r\nk=a\xDCDC-\r\n") << u"a\uFFFD-"_s;
    QTest::newRow("UTF-16, first half alone") << utf16leUnits(u"[S]\r\nk=\xD83D-\r\n") << u"\uFFFD-"_s;
    QTest::newRow("UTF-16, first half at the end") << utf16leUnits(u"[S]\r\nk=z\xD83D") << u"z\uFFFD"_s;
    QTest::newRow("UTF-16, whole pair") << utf16leUnits(u"[S]\r\nk=\xD83D\xDE00\r\n") << u"\U0001F600"_s;
}

void TestIniFile::writtenAsRead()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"b.ini"_s, content);
    TIniFile first(path);
    QCOMPARE(first.readString(u"S"_s, u"k"_s), value);
    QVERIFY(first.updateFile());
    const TIniFile second(path);
    // The saved file must read back as the same text, so the save writes what was read, not the
    // broken halves.
    QCOMPARE(second.text(), first.text());
}

void TestIniFile::missingFileReadsEmpty()
{
    TFixtureBuilder fixture;
    TIniFile ini(fixture.programDir() + u"none.ini"_s);
    // A missing file reads as empty: no sections, and the defaults are returned.
    QVERIFY(!ini.sectionExists(u"Main"_s));
    QCOMPARE(ini.readString(u"Main"_s, u"Left"_s, u"d"_s), u"d"_s);
    ini.writeInteger(u"Main"_s, u"Left"_s, 1);
    // The first save creates the file.
    QVERIFY(ini.updateFile());
    QVERIFY(QFile::exists(ini.fileName()));
}

void TestIniFile::failedSaveKeepsPreviousFile()
{
    TFixtureBuilder fixture;
    const QByteArray previous = "[Main]\nLeft=1\n[Favorites.EN]\n0=s1\\t1\\1\\1-EN-s1-t1\n";
    const QString path = fixture.writeFile(u"b.ini"_s, previous);
    TIniFile ini(path);
    // 500 entries make the text far larger than the limit below.
    for (int i = 0; i < 500; ++i)
        ini.writeString(u"Favorites.EN"_s, QString::number(i), u"s1\\t1\\%1\\%1-EN-s1-t1"_s.arg(i));
    QString error;
    {
        const TFileSizeLimit limit(256); // the write breaks off part-way
        // The write breaks off under the limit, and updateFile reports the failure.
        QVERIFY(!ini.updateFile(&error));
    }
    // The message names the file.
    QVERIFY2(error.contains(path), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
    // The previous bytes remain exactly, and no temporary file is left beside them.
    QCOMPARE(QDir(fixture.programDir()).entryList(QDir::Files), QStringList{u"b.ini"_s});
}

void TestIniFile::saveIntoMissingFolderCreatesNothing()
{
    TFixtureBuilder fixture;
    // The folder "gone" is never created.
    TIniFile ini(fixture.programDir() + u"gone/b.ini"_s);
    ini.writeInteger(u"Main"_s, u"Left"_s, 1);
    QString error;
    QVERIFY(!ini.updateFile(&error));
    QVERIFY2(error.contains(ini.fileName()), qPrintable(error));
    // The failed save creates neither the folder nor the file.
    QVERIFY(!QFile::exists(fixture.programDir() + u"gone"_s));
}

void TestIniFile::unreadableFileIsNeverReplaced()
{
    TFixtureBuilder fixture;
    // A folder where the file should be cannot be read as a file, and must not be replaced by one.
    QVERIFY(QDir().mkpath(fixture.programDir() + u"b.ini"_s));
    // A folder stands where the file should be.
    TIniFile ini(fixture.programDir() + u"b.ini"_s);
    ini.writeInteger(u"Main"_s, u"Left"_s, 1);
    QString error;
    QVERIFY(!ini.updateFile(&error));
    QVERIFY2(error.contains(u"not a regular file"_s), qPrintable(error));
    QVERIFY(QFileInfo(fixture.programDir() + u"b.ini"_s).isDir());
}

void TestIniFile::saveIntoReadOnlyFolderFails()
{
    // Checked before any fixture exists, so skipping leaves nothing to clean up.
    if (!TPermissionsOff::bites())
        QSKIP("permissions do not stop root");
    TFixtureBuilder fixture;
    const QByteArray previous = "[Main]\r\nLeft=1\r\n";
    const QString path = fixture.writeFile(u"ro/b.ini"_s, previous);
    TIniFile ini(path);
    ini.writeInteger(u"Main"_s, u"Left"_s, 2);
    QString error;
    {
        // Permissions are off only inside this block, so the fixture can be removed afterwards.
        const TPermissionsOff off(fixture.programDir() + u"ro"_s);
        QVERIFY(!ini.updateFile(&error));
    }
    QVERIFY2(error.contains(path), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), previous);
}

void TestIniFile::staleSaveFilesRemoved()
{
    // A save killed between writing its temporary file and renaming it leaves the file beside ours, named
    // like it plus "." and six letters of either case.
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"b.ini"_s, "[Main]\r\nLeft=1\r\n");
    // Two minutes old; the expected listing treats such a file as stale, but not one just written.
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-120);
    // QFile::setFileTime works only on an open file, hence the ReadWrite open.
    const auto leave = [&](const QString& name, const QDateTime& modified) {
        QFile file(fixture.writeFile(name, "[Main]\r\n"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    leave(u"b.ini.kTrWqZ"_s, longAgo);
    leave(u"b.ini.PmdXaE"_s, QDateTime::currentDateTime()); // a save of another copy, under way
    leave(u"b.ini.backup"_s, longAgo);                      // made by hand
    leave(u"b.ini.Backup"_s, longAgo);
    leave(u"b.ini.kTrWq1"_s, longAgo);
    leave(u"b.ini.kTrWqZx"_s, longAgo);
    leave(u"c.ini.kTrWqZ"_s, longAgo);

    TIniFile ini(path);
    ini.writeInteger(u"Main"_s, u"Left"_s, 2);
    QVERIFY(ini.updateFile());
    // Only the old b.ini.kTrWqZ is expected to go; the fresh name, the digit, the seventh letter,
    // the other file's name and both backup names stay.
    QCOMPARE(QDir(fixture.programDir()).entryList(QDir::Files, QDir::Name),
             (QStringList{u"b.ini"_s, u"b.ini.Backup"_s, u"b.ini.PmdXaE"_s, u"b.ini.backup"_s, u"b.ini.kTrWq1"_s,
                          u"b.ini.kTrWqZx"_s, u"c.ini.kTrWqZ"_s}));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
