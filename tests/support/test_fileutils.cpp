/*
 * Tests the file helpers on real files in temporary folders: turning backslash paths into
 * forward-slash ones, listing a folder's files by wildcard mask into a caller's list, and saving
 * text with a chosen encoding or the code page of the process's LC_CTYPE. The two local helpers
 * write fixture files and read results back. Each save test starts from an existing file, so the
 * checks show whether a save replaced it, appended to it, or left it whole after failing.
 */
#include "support/FileUtils.h"

#include "FileSizeLimit.h"
#include "TestLocale.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

using namespace Qt::StringLiterals;

namespace {

// A failing QVERIFY or QCOMPARE here returns only from this helper; the test is still marked
// failed, but the caller goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The marker keeps a missing file apart from an empty one, which the empty-text row expects.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestFileUtils final : public QObject
{
    Q_OBJECT

private slots:
    void nativePath();
    void findFiles_data();
    void findFiles();
    void findFilesKeepsListAndPrefixesFolder();
    void findFilesMissingFolder();
    void saveTextEncodings_data();
    void saveTextEncodings();
    void saveTextAppends();
    void saveTextFailureKeepsOldFile();
};

void TestFileUtils::nativePath()
{
    // Only the separators change; the letters and their case stay as given.
    QCOMPARE(FileUtils::NativePath(u"cls\\blue\\rr\\rr-EN-c-b"_s), u"cls/blue/rr/rr-EN-c-b"_s);
}

// The fixture's folder rr-A4#dir.gif matches "rr-A4*.gif", yet no row lists it, so only files are
// found; an empty mask and "*.*" both include .hidden and README.
void TestFileUtils::findFiles_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("prefix and gif, folder not listed")
        << u"rr-A4*.gif"_s << QStringList{u"rr-A4#01.gif"_s, u"rr-A4#02.gif"_s};
    QTest::newRow("question mark") << u"rr-A4#0?.gif"_s << QStringList{u"rr-A4#01.gif"_s, u"rr-A4#02.gif"_s};
    QTest::newRow("empty mask: every file, hidden too")
        << QString() << QStringList{u".hidden"_s, u"README"_s, u"rr-A4#01.gif"_s, u"rr-A4#02.gif"_s, u"rr-A4.pdf"_s};
    QTest::newRow("star dot star includes names without dot")
        << u"*.*"_s << QStringList{u".hidden"_s, u"README"_s, u"rr-A4#01.gif"_s, u"rr-A4#02.gif"_s, u"rr-A4.pdf"_s};
    QTest::newRow("letter case counts") << u"RR-A4*.GIF"_s << QStringList{};
    QTest::newRow("bracket is no class") << u"[r]*"_s << QStringList{};
    QTest::newRow("exact name") << u"README"_s << QStringList{u"README"_s};
}

void TestFileUtils::findFiles()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, names);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const QString& name : {u"rr-A4#01.gif"_s, u"rr-A4#02.gif"_s, u"rr-A4.pdf"_s, u"README"_s, u".hidden"_s})
        writeFile(dir.filePath(name), "x");
    QVERIFY(QDir(dir.path()).mkdir(u"rr-A4#dir.gif"_s));

    QStringList list;
    // In each row the result equals whether the list is non-empty afterwards, since the list
    // starts empty.
    QCOMPARE(FileUtils::FindFiles(dir.path(), list, mask), !names.isEmpty());
    // The rows give no order for the listing, so both sides are compared sorted.
    list.sort();
    QStringList expected;
    for (const QString& name : names)
        expected.append(dir.path() + u'/' + name);
    QCOMPARE(list, expected);
}

void TestFileUtils::findFilesKeepsListAndPrefixesFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFile(dir.filePath(u"a.gif"_s), "x");

    // Earlier entries stay, and the folder given with its trailing '/' yields "/a.gif", with no
    // doubled separator.
    QStringList list{u"earlier"_s};
    // This succeeds although nothing matches "*.pdf": the list still holds "earlier".
    QVERIFY(FileUtils::FindFiles(dir.path() + u'/', list, u"*.pdf"_s));
    QCOMPARE(list, QStringList{u"earlier"_s});

    QVERIFY(FileUtils::FindFiles(dir.path() + u'/', list, u"*.gif"_s));
    QCOMPARE(list, (QStringList{u"earlier"_s, dir.path() + u"/a.gif"_s}));
}

void TestFileUtils::findFilesMissingFolder()
{
    QTemporaryDir dir;
    QStringList list;
    // A missing folder fails and adds nothing to the list.
    QVERIFY(!FileUtils::FindFiles(dir.filePath(u"missing"_s), list, QString()));
    QVERIFY(list.isEmpty());
}

void TestFileUtils::saveTextEncodings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("writeMark");
    QTest::addColumn<int>("encoding"); // -1: none given
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("locale"); // LC_CTYPE while writing; empty: as the application set it
    const int utf8 = QStringConverter::Utf8;
    // Empty text writes no bytes at all, not even the mark that writeMark asks for.
    QTest::newRow("empty text, no mark") << QString() << true << utf8 << QByteArray() << QByteArray();
    QTest::newRow("utf-8 with mark") << u"Grüße"_s << true << utf8 << QByteArray::fromHex("efbbbf4772c3bcc39f65")
                                     << QByteArray();
    QTest::newRow("utf-8 without mark") << u"Grüße"_s << false << utf8 << QByteArray::fromHex("4772c3bcc39f65")
                                        << QByteArray();
    QTest::newRow("utf-16le with mark") << u"Aé"_s << true << int(QStringConverter::Utf16LE)
                                        << QByteArray::fromHex("fffe4100e900") << QByteArray();
    // Encoding -1 leaves the choice to the code page of LC_CTYPE; an 8-bit code page writes no
    // mark, and a character it lacks becomes '?'.
    QTest::newRow("8-bit code page has no mark")
        << u"Grüße"_s << true << -1 << QByteArray::fromHex("4772fcdf65") << QByteArray("C");
    QTest::newRow("8-bit code page replaces the rest")
        << u"Čas"_s << true << -1 << QByteArray("?as") << QByteArray("C");
    QTest::newRow("UTF-8 code page: every character, no mark")
        << u"Čas"_s << true << -1 << QByteArray::fromHex("c48c6173") << QByteArray("C.UTF-8");
    QTest::newRow("Central European code page: its own letters, '?' for the rest")
        << u"Čas žluť €"_s << true << -1 << QByteArray::fromHex("c8617320be6c75bb203f")
        << QByteArray("cs_CZ/ISO-8859-2");
}

void TestFileUtils::saveTextEncodings()
{
    QFETCH(QString, text);
    QFETCH(bool, writeMark);
    QFETCH(int, encoding);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, locale);
    // The code page follows the process's LC_CTYPE; each row runs under the one it names, whatever the
    // environment, and puts the previous one back.
    const QByteArray previous(setlocale(LC_CTYPE, nullptr));
    // setlocale's returned string may be overwritten by the next call, so it is copied first; the
    // guard also runs when a row skips.
    const auto restore = qScopeGuard([&previous] { setlocale(LC_CTYPE, previous.constData()); });
    // "language/charset": a locale made for the test.
    std::optional<TTestLocale> made;
    // The language and charset on either side of '/' are handed to TTestLocale, and the locale it
    // makes must not count as UTF-8.
    if (locale.contains('/')) {
        made.emplace(locale.left(locale.indexOf('/')).constData(), locale.mid(locale.indexOf('/') + 1).constData());
        if (!made->Active())
            QSKIP("localedef or the locale's sources are missing");
        QVERIFY(!FileUtils::SystemCodePageIsUtf8());
    } else if (!locale.isEmpty()) {
        // A plain name is set directly, and the UTF-8 check must agree with whether the name ends
        // in "UTF-8".
        if (!setlocale(LC_CTYPE, locale.constData()))
            QSKIP("locale not available on this system");
        QCOMPARE(FileUtils::SystemCodePageIsUtf8(), locale.endsWith("UTF-8"));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.txt"_s);
    // Old content longer than most expected outputs shows that Truncate removed it.
    writeFile(path, "previous content that must go");

    // No encoding given leaves the optional empty, so the code page decides.
    std::optional<QStringConverter::Encoding> chosen;
    if (encoding >= 0)
        chosen = QStringConverter::Encoding(encoding);
    QVERIFY(FileUtils::SaveTextToFile(text, path, QIODevice::WriteOnly | QIODevice::Truncate, writeMark, chosen));
    QCOMPARE(readFile(path), bytes);
}

void TestFileUtils::saveTextAppends()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"out.txt"_s);
    writeFile(path, "one ");
    // Append mode keeps "one " and adds the new text after it, with no mark in between.
    QVERIFY(FileUtils::SaveTextToFile(u"two"_s, path, QIODevice::WriteOnly | QIODevice::Append, false,
                                      QStringConverter::Utf8));
    QCOMPARE(readFile(path), QByteArray("one two"));
}

void TestFileUtils::saveTextFailureKeepsOldFile()
{
    QTemporaryDir dir;
    // A save into a missing folder fails without creating the folder or the file.
    QVERIFY(!FileUtils::SaveTextToFile(u"text"_s, dir.filePath(u"missing/out.txt"_s)));
    QVERIFY(!QFile::exists(dir.filePath(u"missing/out.txt"_s)));
    // A folder as the target path fails too.
    QVERIFY(!FileUtils::SaveTextToFile(u"text"_s, dir.path()));

    const QString path = dir.filePath(u"keep.txt"_s);
    writeFile(path, "old content");
    {
        // The 64 KiB text cannot be written whole while this limit is in force.
        const TFileSizeLimit limit(1024);
        QVERIFY(!FileUtils::SaveTextToFile(QString(64 * 1024, u'x'), path));
    }
    QCOMPARE(readFile(path), QByteArray("old content"));
    // The failed save leaves no temporary file beside the kept one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"keep.txt"_s});
}

QTEST_GUILESS_MAIN(TestFileUtils)
#include "test_fileutils.moc"
