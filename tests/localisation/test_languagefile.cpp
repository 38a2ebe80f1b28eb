/*
 * Checks LanguageFile: ParseText's split of the text into a language name, constants, component
 * properties and message pairs, ExpandEscapes, and ReadFile's encoding detection, its refusal of
 * NUL characters and of files it cannot or will not read, FindLanguageFiles' search order, and
 * FilterByFileNames' masks. The file tests write raw bytes under a TFixtureBuilder folder and read
 * them back through ReadFile, so detection is tested on bytes rather than on a QString. lookUp and
 * keys flatten TContent's entry lists, so that a row can name an entry by its table and key. The
 * fifo and link cases rely on POSIX mkfifo and symbolic links.
 */
#include "FixtureBuilder.h"
#include "localisation/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding)
{
    // WriteBom puts the byte order mark first; the rows without a mark drop it again with
    // sliced(2), which is the mark's size in UTF-16.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// The value of the last entry of key in table ("constants" or "properties"), or "languagename".
std::optional<QString> lookUp(const LanguageFile::TContent& content, const QString& table, const QString& key)
{
    // For "languagename" the key is ignored and the language name is returned.
    if (table == u"languagename")
        return content.languageName;
    const QList<LanguageFile::TEntry>& entries = table == u"constants" ? content.constants : content.properties;
    std::optional<QString> value;
    for (const LanguageFile::TEntry& entry : entries) {
        // Later entries overwrite earlier ones, so when a key repeats, the last value is returned.
        if (entry.key == key)
            value = entry.value;
    }
    return value;
}

// The bytes of a literal, zero bytes included.
template <qsizetype N> QByteArray bytes(const char (&literal)[N])
{
    // N counts the literal's closing zero, so N - 1 keeps every byte, including any embedded \x00
    // that a plain const char* constructor would cut off; bytes("a\x00b") has N = 4 and gives 3
    // bytes.
    return QByteArray(literal, N - 1);
}

// Keeps the entries' order, so componentSectionsInNameOrder can compare it.
QStringList keys(const QList<LanguageFile::TEntry>& entries)
{
    QStringList list;
    for (const LanguageFile::TEntry& entry : entries)
        list.append(entry.key);
    return list;
}

} // namespace

class TestLanguageFile final : public QObject
{
    Q_OBJECT

private slots:
    void parsing_data();
    void parsing();
    void messagePairs();
    void componentSectionsInNameOrder();
    void expandEscapes_data();
    void expandEscapes();
    void encodings_data();
    void encodings();
    void nulCharacters_data();
    void nulCharacters();
    void findLanguageFiles_data();
    void findLanguageFiles();
    void filterByFileNames_data();
    void filterByFileNames();
    void refusedFiles();
};

void TestLanguageFile::parsing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("table"); // constants, properties or languagename
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // null: no such entry

    const QString c = u"constants"_s;
    const QString p = u"properties"_s;
    QTest::newRow("value and key trimmed")
        << u"[constants]\r\n  ls_empty  =  Loading data ...  \r\n"_s << c << u"LS_EMPTY"_s << u"Loading data ..."_s;
    // Trimming drops spaces, tabs and control characters such as \x01 and \x1f.
    QTest::newRow("tabs and control characters trimmed")
        << u"[constants]\r\n\t\x01k\t=\x1f v \t\r\n"_s << c << u"K"_s << u"v"_s;
    // U+00A0 survives trimming, so the trim is not Unicode whitespace trimming.
    QTest::newRow("no-break space is text, not a blank")
        << u"[constants]\r\nk=\u00A0v\u00A0\r\n"_s << c << u"K"_s << u"\u00A0v\u00A0"_s;
    QTest::newRow("blanks inside a value stay") << u"[constants]\nk=a  b\n"_s << c << u"K"_s << u"a  b"_s;
    QTest::newRow("value after the first =") << u"[constants]\nk = a = b\n"_s << c << u"K"_s << u"a = b"_s;
    // In constants, \n becomes CR LF.
    QTest::newRow("constant value unescaped") << u"[constants]\nk=A\\nB\n"_s << c << u"K"_s << u"A\r\nB"_s;
    // A property key is the section name, a dot and the line's key, all upper-cased.
    QTest::newRow("component key upper-cased, value unescaped")
        << u"[TfrmBKView]\nlbStatus.Caption=A\\tB\n"_s << p << u"TFRMBKVIEW.LBSTATUS.CAPTION"_s << u"A\tB"_s;
    QTest::newRow("section names without regard to case") << u"[CONSTANTS]\nk=1\n"_s << c << u"K"_s << u"1"_s;
    QTest::newRow("section name trimmed") << u"[  constants\t]\nk=1\n"_s << c << u"K"_s << u"1"_s;
    // Text after the closing bracket means the line is not a header, and without an '=' it is no
    // entry either, so x.y=1 stays in TfrmBKView.
    QTest::newRow("header with a comment is a plain line of the section before")
        << u"[TfrmBKView]\n[constants] ;comment\nx.y=1\n"_s << p << u"TFRMBKVIEW.X.Y"_s << u"1"_s;
    QTest::newRow("... and opens no constants section")
        << u"[TfrmBKView]\n[constants] ;comment\nx.y=1\n"_s << c << u"X.Y"_s << QString();
    QTest::newRow("unclosed header is a plain line") << u"[constants]\n[TfrmBKView\nk=1\n"_s << c << u"K"_s << u"1"_s;
    // Entries before the first header belong to no section and are dropped.
    QTest::newRow("lines before the first section ignored") << u"k=1\n[constants]\n"_s << c << u"K"_s << QString();
    QTest::newRow("comment line") << u"[constants]\n;k=1\n"_s << c << u";K"_s << QString();
    // The second [Constants] replaces the first, so b=2 is lost while a=3 is kept, as the next row
    // shows.
    QTest::newRow("repeated section: the earlier one is never read")
        << u"[constants]\na=1\nb=2\n[TfrmBKView]\n[Constants]\na=3\n"_s << c << u"B"_s << QString();
    QTest::newRow("repeated section: the later one counts")
        << u"[constants]\na=1\n[TfrmBKView]\n[Constants]\na=3\n"_s << c << u"A"_s << u"3"_s;
    // Only lbB from the later section remains.
    QTest::newRow("repeated component section") << u"[TfrmBKView]\nlbA.Caption=1\n[tfrmbkview]\nlbB.Caption=2\n"_s << p
                                                << u"TFRMBKVIEW.LBA.CAPTION"_s << QString();
    // A reserved section name such as constants yields constants only, even for keys with dots.
    QTest::newRow("reserved sections give no properties")
        << u"[constants]\na.b=1\n"_s << p << u"CONSTANTS.A.B"_s << QString();
    QTest::newRow("LF line ends") << u"[constants]\nk=1\nj=2"_s << c << u"J"_s << u"2"_s;
    // A lone CR ends a line just as LF does.
    QTest::newRow("CR line ends") << u"[constants]\rk=1\rj=2\r"_s << c << u"K"_s << u"1"_s;
    // The header section's name matches without regard to case, and its language name is kept raw,
    // with no escape expansion.
    QTest::newRow("language name not unescaped")
        << u"[quorvanta language file]\nlanguagename=A\\nB\n"_s << u"languagename"_s << QString() << u"A\\nB"_s;
    QTest::newRow("language name: key any case, last one counts")
        << u"[Quorvanta Language File]\nLanguageName=One\nlanguagename=Two\nother=x\n"_s << u"languagename"_s
        << QString() << u"Two"_s;
    // Under [constants], languagename is a plain constant, and the language name stays empty.
    QTest::newRow("no header section: no language name")
        << u"[constants]\nlanguagename=x\n"_s << u"languagename"_s << QString() << u""_s;
}

void TestLanguageFile::parsing()
{
    QFETCH(QString, text);
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // A null expected means the entry must be absent; the failure message shows any value that was
    // found instead.
    const std::optional<QString> value = lookUp(LanguageFile::ParseText(text), table, key);
    if (expected.isNull())
        QVERIFY2(!value, qPrintable(u"unexpected value "_s + value.value_or(QString())));
    else
        QCOMPARE(value.value_or(u"<missing>"_s), expected);
}

void TestLanguageFile::messagePairs()
{
    // In [messages], comment and blank lines are skipped and the other lines pair up as original
    // then translation. "  key  =  value  " loses its blanks around '=' and at both ends, the
    // translation's \n becomes CR LF, and the odd "Unpaired" line is dropped, which leaves 2
    // pairs.
    const QString text = u"[messages]\r\n"
                         "; a heading\r\n"
                         "Original one\r\n"
                         "; a comment does not break the pair\r\n"
                         "\r\n"
                         "Translation one\r\n"
                         "  key  =  value  \r\n"
                         "A\\nB\r\n"
                         "Unpaired\r\n"_s;
    const LanguageFile::TContent content = LanguageFile::ParseText(text);
    QCOMPARE(content.messages.size(), 2);
    QCOMPARE(content.messages[0].key, u"Original one"_s);
    QCOMPARE(content.messages[0].value, u"Translation one"_s);
    QCOMPARE(content.messages[1].key, u"key=value"_s);
    QCOMPARE(content.messages[1].value, u"A\r\nB"_s);
    QVERIFY(content.constants.isEmpty());
    QVERIFY(content.properties.isEmpty());
}

void TestLanguageFile::componentSectionsInNameOrder()
{
    // Sections come out by name without regard to case (alpha, Beta, Zeta), while the entries of a
    // section keep their file order, so X.B comes before X.A.
    const LanguageFile::TContent content =
        LanguageFile::ParseText(u"[Zeta]\nx.a=1\n[alpha]\nx.b=2\nx.a=3\n[Beta]\nx.c=4\n"_s);
    QCOMPARE(keys(content.properties), (QStringList{u"ALPHA.X.B"_s, u"ALPHA.X.A"_s, u"BETA.X.C"_s, u"ZETA.X.A"_s}));
}

void TestLanguageFile::expandEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line break") << u"A\\nB"_s << u"A\r\nB"_s;
    QTest::newRow("tab") << u"A\\tB"_s << u"A\tB"_s;
    // Every \n is expanded, so "C:\new" becomes "C:", CR LF, "ew".
    QTest::newRow("a path is not spared") << u"C:\\new"_s << u"C:\r\new"_s;
    // The text is a\\nb: the first backslash stays as it is, and the second one with n becomes CR
    // LF.
    QTest::newRow("doubled backslash then n") << u"a\\\\nb"_s << u"a\\\r\nb"_s;
    // Only a lower-case \n or \t expands; upper case, other letters and a trailing backslash stay
    // as they are.
    QTest::newRow("other escapes stay") << u"\\x \\N \\T \\"_s << u"\\x \\N \\T \\"_s;
    QTest::newRow("several") << u"\\n\\t\\n"_s << u"\r\n\t\r\n"_s;
}

void TestLanguageFile::expandEscapes()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // ExpandEscapes changes its argument in place.
    LanguageFile::ExpandEscapes(text);
    QCOMPARE(text, expected);
}

void TestLanguageFile::encodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const QString text = u"[constants]\r\nk=Šablona čeština\r\n"_s;
    const QString value = u"Šablona čeština"_s;
    QTest::newRow("UTF-16 LE with mark") << encoded(text, QStringConverter::Utf16LE) << value;
    QTest::newRow("UTF-16 BE with mark") << encoded(text, QStringConverter::Utf16BE) << value;
    QTest::newRow("UTF-8 with mark") << encoded(text, QStringConverter::Utf8) << value;
    // Saved by an editor that dropped the mark: the zero bytes still tell UTF-16 and its byte order.
    QTest::newRow("UTF-16 LE without mark") << encoded(text, QStringConverter::Utf16LE).sliced(2) << value;
    QTest::newRow("UTF-16 BE without mark") << encoded(text, QStringConverter::Utf16BE).sliced(2) << value;
    // Unlike the rows above, this holds only the text's bytes, with no mark at all.
    QTest::newRow("UTF-8 without mark") << text.toUtf8() << value;
    // š = 0x9A, č = 0xE8, ž = 0x9E in windows-1250; Latin-1 would give control characters and "è".
    QTest::newRow("windows-1250 without mark") << QByteArray("[constants]\r\nk=\x9a\xe8\x9e\r\n") << u"ščž"_s;
    // ASCII bytes read the same under every candidate encoding.
    QTest::newRow("plain ASCII") << QByteArray("[constants]\nk=abc\n") << u"abc"_s;
    // Letters beyond Latin-1 have no zero byte in UTF-16; the Latin ones of the syntax still tell it.
    QTest::newRow("UTF-16 LE without mark, mostly Czech")
        << encoded(u"[constants]\r\nk=čšžřďťňěůáíé\r\n"_s, QStringConverter::Utf16LE).sliced(2) << u"čšžřďťňěůáíé"_s;
}

void TestLanguageFile::nulCharacters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line"); // of the NUL, from 1

    const QByteArray text = bytes("[constants]\r\nk=Text\r\nj=\xc5\xa1\x00x\r\nl=more\r\n"); // "š", NUL on line 3
    // One stray zero byte in UTF-8 text, on an even or an odd position: read as UTF-16 it was garbage.
    QTest::newRow("UTF-8, even position") << text << 3;
    QTest::newRow("UTF-8, odd position") << QByteArray("x") + text << 3;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text << 3;
    // The lines are [constants], k=1, j=2 (ended by CR) and the NUL, so CR and LF both count when
    // numbering lines.
    QTest::newRow("LF and CR line ends") << bytes("[constants]\nk=1\rj=2\n\x00") << 4;
    QTest::newRow("several zero bytes, not in pairs") << bytes("[constants]\n\x00\x00k=1\x00\n\x00\x00\x00\x00") << 2;
    // U+0000 in real UTF-16 is refused as well.
    QTest::newRow("UTF-16 with mark holding U+0000")
        << encoded(u"[constants]\r\nk=a\r\nj=b"_s + QChar(0) + u"\r\n"_s, QStringConverter::Utf16LE) << 3;
}

void TestLanguageFile::nulCharacters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    const QString path = fixture.writeFile(u"Langs/main.EN.lng"_s, bytes);

    LanguageFile::TContent content;
    QString error;
    // The error starts with the quoted path and the line, and the content stays empty.
    QVERIFY(!LanguageFile::ReadFile(path, content, error));
    QVERIFY2(error.startsWith(u"\"%1\", line %2: "_s.arg(path).arg(line)) && error.contains(u"NUL"_s),
             qPrintable(error));
    QVERIFY(content.constants.isEmpty());
}

void TestLanguageFile::encodings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    const QString path = fixture.writeFile(u"Langs/main.CS.lng"_s, bytes);

    LanguageFile::TContent content;
    QString error;
    QVERIFY2(LanguageFile::ReadFile(path, content, error), qPrintable(error));
    QCOMPARE(lookUp(content, u"constants"_s, u"K"_s).value_or(u"<missing>"_s), expected);
}

void TestLanguageFile::findLanguageFiles_data()
{
    QTest::addColumn<QString>("folder"); // relative to the program folder
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("baseFiles");
    QTest::addColumn<QStringList>("updateFiles");

    // The order a, main, MAIN2 ignores case: "main." sorts before "MAIN2" because '.' comes before
    // '2', while a case-sensitive order would put MAIN2 first.
    const QStringList topBase{u"Langs/a.EN.lng"_s, u"Langs/main.EN.lng"_s, u"Langs/MAIN2.en.LNG"_s};
    // .lng files are base files and .lngu files are updates; the code and extensions match in any
    // case, while main.EN.lng.bak, xEN.lng and main.EN.lngux match neither.
    QTest::newRow("folder only, any letter case")
        << u"Langs"_s << false << u"EN"_s << topBase << QStringList{u"Langs/fix.EN.lngu"_s};
    QTest::newRow("trailing separator") << u"Langs/"_s << false << u"en"_s << topBase
                                        << QStringList{u"Langs/fix.EN.lngu"_s};
    // Files in subfolders come before the folder's own files; dir.EN.lng is a folder, so it is
    // entered, not listed.
    QTest::newRow("subfolders first, depth first")
        << u"Langs"_s << true << u"EN"_s
        << QStringList{u"Langs/dir.EN.lng/inner.EN.lng"_s, u"Langs/sub/b.EN.lng"_s} + topBase
        << QStringList{u"Langs/sub/deeper/c.EN.lngu"_s, u"Langs/fix.EN.lngu"_s};
    QTest::newRow("other code") << u"Langs"_s << false << u"CS"_s << QStringList{u"Langs/main.CS.lng"_s}
                                << QStringList{};
    // A folder that does not exist gives two empty lists.
    QTest::newRow("missing folder") << u"Nothing"_s << true << u"EN"_s << QStringList{} << QStringList{};
}

void TestLanguageFile::findLanguageFiles()
{
    QFETCH(QString, folder);
    QFETCH(bool, recursive);
    QFETCH(QString, code);
    QFETCH(QStringList, baseFiles);
    QFETCH(QStringList, updateFiles);

    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    for (const char* name :
         {"main.EN.lng", "MAIN2.en.LNG", "a.EN.lng", "fix.EN.lngu", "main.CS.lng", "main.EN.lng.bak", "xEN.lng",
          "main.EN.lngux", "dir.EN.lng/inner.EN.lng", "sub/b.EN.lng", "sub/deeper/c.EN.lngu"})
        fixture.writeFile(u"Langs/"_s + QLatin1String(name), "[constants]\n");
    const QString root = fixture.programDir();
    // A link back up the tree and a fifo must neither loop nor block nor be listed.
    QVERIFY(QFile::link(root + u"Langs"_s, root + u"Langs/sub/loop"_s));
    QCOMPARE(mkfifo(QFile::encodeName(root + u"Langs/pipe.EN.lng"_s).constData(), 0600), 0);

    const auto full = [&root](const QStringList& relative) {
        QStringList paths;
        for (const QString& path : relative)
            paths.append(root + path);
        return paths;
    };
    // Both lists are checked as full paths, in order.
    const LanguageFile::TFoundFiles found = LanguageFile::FindLanguageFiles(root + folder, recursive, code);
    QCOMPARE(found.baseFiles, full(baseFiles));
    QCOMPARE(found.updateFiles, full(updateFiles));
}

void TestLanguageFile::filterByFileNames_data()
{
    QTest::addColumn<QStringList>("masks");
    QTest::addColumn<QStringList>("kept");

    // other.EN.lng lies under a folder named main.d, to show that folder names are not matched.
    const QStringList all{u"/p/Langs/main.EN.lng"_s, u"/p/Langs/main.EN.lngu"_s, u"/p/Langs/extra.EN.lng"_s,
                          u"/p/Langs/mainx.EN.lng"_s, u"/p/main.d/other.EN.lng"_s};
    QTest::newRow("no masks keep everything") << QStringList{} << all;
    // A mask matches the part of the name before the code and extension, so mainx is not kept.
    QTest::newRow("base name") << QStringList{u"main"_s}
                               << QStringList{u"/p/Langs/main.EN.lng"_s, u"/p/Langs/main.EN.lngu"_s};
    QTest::newRow("without regard to case")
        << QStringList{u"MAIN"_s} << QStringList{u"/p/Langs/main.EN.lng"_s, u"/p/Langs/main.EN.lngu"_s};
    // ? stands for one character and * for any run of them; a file is kept when any mask matches.
    QTest::newRow("wildcards, several masks")
        << QStringList{u"ext?a"_s, u"*x"_s} << QStringList{u"/p/Langs/extra.EN.lng"_s, u"/p/Langs/mainx.EN.lng"_s};
    QTest::newRow("folder names do not count") << QStringList{u"main.d*"_s} << QStringList{};
}

void TestLanguageFile::filterByFileNames()
{
    QFETCH(QStringList, masks);
    QFETCH(QStringList, kept);
    const QStringList all{u"/p/Langs/main.EN.lng"_s, u"/p/Langs/main.EN.lngu"_s, u"/p/Langs/extra.EN.lng"_s,
                          u"/p/Langs/mainx.EN.lng"_s, u"/p/main.d/other.EN.lng"_s};
    QCOMPARE(LanguageFile::FilterByFileNames(all, masks), kept);
}

void TestLanguageFile::refusedFiles()
{
    // Each case has ReadFile fail, name the path and the reason, and empty the content, which is
    // why "stale" is set first.
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    const QString root = fixture.programDir();
    QVERIFY(QDir(root).mkdir(u"folder.EN.lng"_s));
    QCOMPARE(mkfifo(QFile::encodeName(root + u"pipe.EN.lng"_s).constData(), 0600), 0);
    const QString large = fixture.writeFile(u"large.EN.lng"_s, "[constants]\nk=1\n");
    {
        QFile file(large);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(LanguageFile::MaxFileSize + 1)); // sparse, so cheap
    }

    const QList<QPair<QString, QString>> cases{
        {root + u"missing.EN.lng"_s, u"Cannot open"_s},
        {root + u"folder.EN.lng"_s, u"is not a regular file"_s},
        {root + u"pipe.EN.lng"_s, u"is not a regular file"_s},
        {large, u"is larger than 16 MiB"_s},
    };
    for (const auto& [path, reason] : cases) {
        LanguageFile::TContent content;
        content.languageName = u"stale"_s;
        QString error;
        QVERIFY2(!LanguageFile::ReadFile(path, content, error), qPrintable(path));
        QVERIFY2(error.contains(path) && error.contains(reason), qPrintable(error));
        QVERIFY(content.languageName.isEmpty() && content.constants.isEmpty());
    }
}

// Runs the slots with only a core application, without a GUI.
QTEST_GUILESS_MAIN(TestLanguageFile)
#include "test_languagefile.moc"
