#include "FixtureBuilder.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"
#include "localisation/UIConstants.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Small stand-ins for the browser widgets, exposing what the language files address the way the real
// widgets do: an object-valued Header, a collection of columns with ids, a string list of items.
class TColumn final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int id READ id CONSTANT)
    Q_PROPERTY(QString text MEMBER m_text)

public:
    // The id is a CONSTANT property with no setter, so a file can pick a column by it but cannot
    // change it; text is the member that a Text entry writes.
    TColumn(int id, const QString& text, QObject* parent) : QObject(parent), m_id(id), m_text(text) {}
    int id() const { return m_id; }

private:
    int m_id;
    QString m_text;
};

// Columns is a QObjectList property, the shape that a Columns[n] step of a translate row walks;
// shortcut lets the ShortCut rows check that a text shortcut is refused below the root's direct
// components.
class THeader final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObjectList Columns READ Columns)
    Q_PROPERTY(QString text MEMBER m_text)
    Q_PROPERTY(QKeySequence shortcut MEMBER m_shortcut)

public:
    explicit THeader(QObject* parent) : QObject(parent) {}
    QObjectList Columns() const { return m_columns; }
    // Public so TListView can fill it directly; Columns has no setter, so a file can index the
    // list but not replace it.
    QObjectList m_columns;

private:
    QString m_text;
    QKeySequence m_shortcut;
};

// Header yields an object and Footer yields a null pointer, so the rows can tell a path that runs
// through no object (skipped) from one that ends at no object (reported).
class TListView final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(THeader* Header READ Header)
    Q_PROPERTY(THeader* Footer READ Footer)

public:
    explicit TListView(QWidget* parent) : QWidget(parent), m_header(new THeader(this))
    {
        // The name "header" lets component() find the header for the checks of the translate rows.
        m_header->setObjectName(u"header"_s);
        // Ids differ from positions, so a look-up by id and one by position give different columns.
        const int ids[] = {10, 11, 1, 13, 14};
        // Column i gets the object name coli and the text ci. With the ids {10, 11, 1, 13, 14},
        // Columns[1] finds col2 by its id, while Columns[3] matches no id and so falls back to
        // position 3, col3.
        for (int i = 0; i < 5; ++i) {
            // Parented to the header, so a recursive findChild from the window still reaches each
            // column.
            auto* column = new TColumn(ids[i], u"c%1"_s.arg(i), m_header);
            column->setObjectName(u"col%1"_s.arg(i));
            m_header->m_columns.append(column);
        }
    }
    THeader* Header() const { return m_header; }
    // Always null: a path through Footer has nothing to descend into.
    THeader* Footer() const { return nullptr; }

private:
    THeader* m_header;
};

// Items is a writable string list that a file may replace; Fixed is a read-only one that a file
// may not.
class TRadioGroup final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList Items MEMBER m_items)
    Q_PROPERTY(QStringList Fixed READ Fixed)

public:
    explicit TRadioGroup(QWidget* parent) : QWidget(parent) {}
    // Always {"x"}, so the row that tries to set Fixed expects "x" afterwards.
    QStringList Fixed() const { return {u"x"_s}; }

private:
    // The row expectations use these two items as the proof that a refused list left the control
    // unchanged.
    QStringList m_items{u"A4"_s, u"Letter"_s};
};

// Properties of every kind: the colour and the texts a language file may set, and others it may not.
class TProbe final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(uint BorderColor MEMBER m_borderColor)
    Q_PROPERTY(QString DamagedText MEMBER m_damagedText)
    Q_PROPERTY(QString Caption READ Caption)
    Q_PROPERTY(int Count MEMBER m_count)
    Q_PROPERTY(bool Flag MEMBER m_flag)
    Q_PROPERTY(double Ratio MEMBER m_ratio)
    Q_PROPERTY(TMode Mode MEMBER m_mode)
    Q_PROPERTY(QString Style MEMBER m_style)

public:
    // Q_ENUM makes Mode an enumeration property; the "enumeration" row shows that a file may not
    // set it even by an enumerator name.
    enum TMode { First, Second, Third };
    Q_ENUM(TMode)
    explicit TProbe(QObject* parent) : QObject(parent) {}
    // Caption has no WRITE, which gives the row that expects the read-only report.
    QString Caption() const { return u"fixed"_s; }

private:
    // An unsigned colour: per the rows, the only numeric property here that a file may set.
    uint m_borderColor = 0;
    QString m_damagedText;
    int m_count = 0;
    bool m_flag = false;
    double m_ratio = 0;
    TMode m_mode = First;
    QString m_style;
};

// The root window of the translations; its class name is the section name.
class TfrmBKView final : public QWidget
{
    Q_OBJECT

public:
    // Builds a tree of named components for the rows to address; the class name TfrmBKView is the
    // section that Translate applies by default.
    TfrmBKView()
    {
        // A row whose entry must change nothing expects this title afterwards.
        setWindowTitle(u"Window"_s);
        const auto named = [](QObject* object, const QString& name) { object->setObjectName(name); };
        // "Old" is the text the rows check when an entry must leave the label alone.
        auto* lbStatus = new QLabel(u"Old"_s, this);
        named(lbStatus, u"lbStatus"_s);
        // The title "Format" shows in translateSectionsAndTargets that a section without a gbFF
        // entry keeps it.
        auto* gbFF = new QGroupBox(u"Format"_s, this);
        named(gbFF, u"gbFF"_s);
        // Nested below the group box: the components of a window are found at any depth.
        named(new TRadioGroup(gbFF), u"rgPaper"_s);
        // acSearch starts with no shortcut, so the rows that refuse one of its shortcuts expect an
        // empty sequence.
        named(new QAction(u"Find"_s, this), u"acSearch"_s);
        auto* acExport = new QAction(u"Export"_s, this);
        named(acExport, u"acExport"_s);
        // This key is what the refused acExport rows expect to remain, and it is the key that
        // acSearch may not take over.
        acExport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
        auto* acPrint = new QAction(u"Print"_s, this);
        named(acPrint, u"acPrint"_s);
        // Ctrl+P is the key owned by another command in the "another command's key" row.
        acPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
        // Like the preview's Close: two keys, one of them a key the window answers itself.
        auto* acClose = new QAction(u"Close"_s, this);
        named(acClose, u"acClose"_s);
        // Escape and Space are the keys the window answers; because acClose owns Escape, it may be
        // given Escape again.
        acClose->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_Space)});
        // A QPlainTextEdit, so its Text, TextHint and Lines entries map to plainText and
        // placeholderText.
        named(new QPlainTextEdit(this), u"mLic"_s);
        named(new TListView(this), u"vstList"_s);
        // The probe supplies properties of each type, so the rows can test which of them a file
        // may write.
        named(new TProbe(this), u"probe"_s);
    }
};

namespace {

// relativePath is below the program folder. The text is written as UTF-8 with no byte-order mark,
// and loadUIConstants shows that accented text still reads back whole.
void writeLanguageFile(TFixtureBuilder& fixture, const QString& relativePath, const QString& text)
{
    fixture.writeFile(relativePath, text.toUtf8());
}

// A property value as the table rows spell it.
QString shown(const QVariant& value)
{
    // String lists are joined with '|', which is how the rows write their expected lists, for
    // example "A3|A4".
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return value.toStringList().join(u'|');
    // PortableText keeps the expected "Ctrl+F" the same on every platform.
    if (value.metaType() == QMetaType::fromType<QKeySequence>())
        return value.value<QKeySequence>().toString(QKeySequence::PortableText);
    // Alignment flags become their integer value, so they compare as plain numbers.
    if (value.metaType() == QMetaType::fromType<Qt::Alignment>())
        return QString::number(value.value<Qt::Alignment>().toInt());
    // Enumerations compare as their number, so an unchanged Mode reads "0" (First).
    if (value.metaType().flags().testFlag(QMetaType::IsEnumeration))
        return QString::number(value.toInt());
    // Everything else uses QVariant::toString: bool gives "true" or "false", and a double 1.0
    // gives "1".
    return value.toString();
}

// "self" stands for the root window itself; any other name is searched recursively and may give
// null, which translate() rejects with QVERIFY.
QObject* component(QObject* root, const QString& name)
{
    // findChild searches all descendants by default, so components nested in group boxes are
    // found.
    return name == u"self" ? root : root->findChild<QObject*>(name);
}

void makeOversized(const QString& path)
{
    // Opening WriteOnly truncates the file; resizing it to one byte over MaxFileSize makes the
    // load refuse it by size alone, whatever the content.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(LanguageFile::MaxFileSize + 1));
}

} // namespace

class TestLanguageManager final : public QObject
{
    Q_OBJECT

private slots:
    void loadMergesBaseAndUpdateFiles();
    void repeatedKeysLastDefinitionWins();
    void updateFilesInAnyOrder();
    void searchFolders_data();
    void searchFolders();
    void fileNameMasks();
    void failedFilesAreReportedAndSkipped();
    void emptyCodeAndReload();
    void translate_data();
    void translate();
    void translateReportsEachFailingEntry();
    void translateSectionsAndTargets();
    void getConstant_data();
    void getConstant();
    void langIdToCode_data();
    void langIdToCode();
    void systemLanguageCode_data();
    void systemLanguageCode();
    void loadUIConstants();
};

// Two base files and one update file of code EN are merged into one set of tables, and the
// update's entries replace base entries case-insensitively.
void TestLanguageManager::loadMergesBaseAndUpdateFiles()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    // This file has no header, so the language name has to come from more.EN.lng.
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s,
                      u"; no header: the name comes from a later file\r\n"
                      "[constants]\r\nls_empty=No items found for this filter\r\nstr_tmpl_id=Template ID:\r\n"
                      "[messages]\r\nHello\r\nHello EN\r\n"
                      "[TfrmBKView]\r\nlbStatus.Caption=Loading data ...\r\n"_s);
    writeLanguageFile(fixture, u"Langs/more.EN.lng"_s,
                      u"[quorvanta language file]\r\nlanguagename=English\r\n"
                      "[TfrmBKView]\r\nimgAbout.Hint=About ...\r\n"_s);
    // The update file writes keys in capitals, so it replaces the mixed-case base entries; it also
    // adds str_new and new messages. Its own languagename "Update" is not taken, as the English
    // name checked below shows.
    writeLanguageFile(fixture, u"Langs/fix.EN.lngu"_s,
                      u"[quorvanta language file]\r\nlanguagename=Update\r\n"
                      "[constants]\r\nLS_EMPTY=Nothing found\r\nstr_new=Added\r\n"
                      "[messages]\r\nHELLO\r\nHello fixed\r\nNew\r\nNew EN\r\n"
                      "[TfrmBKView]\r\nLBSTATUS.CAPTION=Loading ...\r\n"_s);

    TLanguageManager manager(fixture.programDir());
    int events = 0;
    // The callback receives the manager that raised it and, as the count below shows, runs once
    // per successful load.
    manager.SetOnLanguageChanged([&](TLanguageManager* sender) {
        QCOMPARE(sender, &manager);
        ++events;
    });
    manager.SetLanguageCode(u"EN"_s);

    QCOMPARE(manager.LastError(), QString());
    QCOMPARE(manager.LanguageCode(), u"EN"_s);
    QCOMPARE(manager.LanguageName(), u"English"_s);
    QCOMPARE(events, 1);
    QCOMPARE(manager.GetConstant(u"ls_empty"_s, {}), u"Nothing found"_s);
    QCOMPARE(manager.GetConstant(u"str_tmpl_id"_s, {}), u"Template ID:"_s);
    QCOMPARE(manager.GetConstant(u"str_new"_s, {}), u"Added"_s);

    const auto keys = [](const TLanguageManager::TTable& table) {
        QStringList list;
        for (const LanguageFile::TEntry& entry : table)
            list.append(entry.key);
        return list;
    };
    // Table keys are stored in upper case and sorted; property keys carry the section name as a
    // prefix.
    QCOMPARE(keys(manager.Constants()), (QStringList{u"LS_EMPTY"_s, u"STR_NEW"_s, u"STR_TMPL_ID"_s}));
    QCOMPARE(keys(manager.Properties()),
             (QStringList{u"TFRMBKVIEW.IMGABOUT.HINT"_s, u"TFRMBKVIEW.LBSTATUS.CAPTION"_s}));
    QCOMPARE(manager.Properties().last().value, u"Loading ..."_s);
    // The original keeps the base file's spelling "Hello" while the translation comes from the
    // update file's "HELLO".
    QCOMPARE(manager.MessageOriginals(), (QStringList{u"Hello"_s, u"New"_s}));
    QCOMPARE(manager.MessageTranslations(), (QStringList{u"Hello fixed"_s, u"New EN"_s}));
}

// Within one file and across two base files, the last of several case-insensitively equal keys
// wins.
void TestLanguageManager::repeatedKeysLastDefinitionWins()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    // The two spellings of lbStatus.Caption are one key, which leaves a single property entry,
    // "two".
    writeLanguageFile(fixture, u"Langs/a.EN.lng"_s,
                      u"[TfrmBKView]\nlbStatus.Caption=one\nLBSTATUS.CAPTION=two\n[constants]\nk=1\n"_s);
    writeLanguageFile(fixture, u"Langs/b.EN.lng"_s, u"[constants]\nK=2\n"_s);

    TLanguageManager manager(fixture.programDir());
    manager.SetLanguageCode(u"EN"_s);
    QCOMPARE(manager.Properties().size(), 1);
    // GetConstant also takes a full property key and reads it from the Properties table.
    QCOMPARE(manager.GetConstant(u"TfrmBKView.lbStatus.Caption"_s, {}), u"two"_s);
    QCOMPARE(manager.Constants().size(), 1);
    QCOMPARE(manager.GetConstant(u"k"_s, {}), u"2"_s);
}

void TestLanguageManager::updateFilesInAnyOrder()
{
    // An update file's keys in descending order, repeated, among keys of the base file: the one-pass merge
    // keeps the outcome of putting them in one by one (the last of repeated keys counts, every other key
    // of the base file stays), and so does the look-up of message originals.
    TFixtureBuilder fixture;
    // The base file has the properties b, d, f and three messages, two of which ("One", "one")
    // differ only in case.
    QVERIFY(fixture.isValid());
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s,
                      u"[TfrmBKView]\nb.Caption=base b\nd.Caption=base d\nf.Caption=base f\n"
                      "[messages]\nOne\nbase one\nTwo\nbase two\none\nsecond one\n"_s);
    // The update's keys run g, d, c, C, a. The two c keys collide and c2, the later one, wins.
    // "three" matches the "Three" added just before it, and "ONE" matches the first equal
    // original, "One".
    writeLanguageFile(fixture, u"Langs/fix.EN.lngu"_s,
                      u"[TfrmBKView]\ng.Caption=g\nd.Caption=update d\nc.Caption=c1\nC.CAPTION=c2\na.Caption=a\n"
                      "[messages]\nTWO\nupdate two\nThree\nthree\nthree\nthree again\nONE\nupdate one\n"_s);
    TLanguageManager manager(fixture.programDir());
    manager.SetLanguageCode(u"EN"_s);
    QCOMPARE(manager.LastError(), QString());

    QStringList table;
    // sliced(11) strips the 11-character prefix "TFRMBKVIEW.".
    for (const LanguageFile::TEntry& entry : manager.Properties())
        table.append(entry.key.sliced(11) + u'=' + entry.value);
    // The merged table is sorted. The base's b and f stay, d and c take their update values, and a
    // and g are added.
    QCOMPARE(table, (QStringList{u"A.CAPTION=a"_s, u"B.CAPTION=base b"_s, u"C.CAPTION=c2"_s, u"D.CAPTION=update d"_s,
                                 u"F.CAPTION=base f"_s, u"G.CAPTION=g"_s}));
    // New originals are appended after the base ones, in the update's order. "one" keeps "second
    // one" because "ONE" was matched to the earlier "One".
    QCOMPARE(manager.MessageOriginals(), (QStringList{u"One"_s, u"Two"_s, u"one"_s, u"Three"_s}));
    QCOMPARE(manager.MessageTranslations(),
             (QStringList{u"update one"_s, u"update two"_s, u"second one"_s, u"three again"_s}));
}

void TestLanguageManager::searchFolders_data()
{
    QTest::addColumn<QStringList>("files"); // relative to the program folder
    QTest::addColumn<QString>("folder");    // relative to the program folder; null: Folder set to ""
    // Here, a null QString in the folder column stands for "SetFolder with an empty string", and
    // an empty loaded column for "nothing found".
    QTest::addColumn<QString>("loaded");    // the file whose constant is seen; empty: none

    const QStringList everywhere{u"EN/res/Langs/main.EN.lng"_s, u"Langs/main.EN.lng"_s, u"main.EN.lng"_s};
    // A Folder that holds the code's files is searched alone: the copies in Langs and the program
    // folder are not used.
    QTest::newRow("Folder alone") << everywhere << u"EN/res/Langs/"_s << u"EN/res/Langs/main.EN.lng"_s;
    // A set Folder that exists but has no EN file ends the search as "not found", even though
    // Langs has one.
    QTest::newRow("Folder without files: not found, although Langs has some")
        << QStringList{u"Empty/main.CS.lng"_s, u"Langs/main.EN.lng"_s} << u"Empty"_s << QString();
    // A Folder that does not exist falls back to Langs.
    QTest::newRow("missing Folder: Langs") << everywhere << u"Missing"_s << u"Langs/main.EN.lng"_s;
    QTest::newRow("empty Folder: Langs") << everywhere << QString() << u"Langs/main.EN.lng"_s;
    // An update file alone counts as found in Langs, so the program folder's base file is not
    // read.
    QTest::newRow("update file in Langs: no fall-back")
        << QStringList{u"Langs/fix.EN.lngu"_s, u"main.EN.lng"_s} << QString() << u"Langs/fix.EN.lngu"_s;
    // Langs holds only another code's file, so the search moves on to the program folder.
    QTest::newRow("nothing in Langs: program folder")
        << QStringList{u"Langs/main.CS.lng"_s, u"main.EN.lng"_s} << QString() << u"main.EN.lng"_s;
    QTest::newRow("nowhere") << QStringList{u"Langs/main.CS.lng"_s} << QString() << QString();
}

void TestLanguageManager::searchFolders()
{
    QFETCH(QStringList, files);
    QFETCH(QString, folder);
    QFETCH(QString, loaded);

    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    for (const QString& file : files)
        writeLanguageFile(fixture, file, u"[constants]\nfrom="_s + file);
    TLanguageManager manager(fixture.programDir());
    // Paths are joined by plain concatenation, since programDir() ends with a separator, as the
    // error text checked in failedFilesAreReportedAndSkipped also shows.
    manager.SetFolder(folder.isNull() ? QString() : fixture.programDir() + folder);
    bool changed = false;
    manager.SetOnLanguageChanged([&changed](TLanguageManager*) { changed = true; });
    manager.SetLanguageCode(u"EN"_s);

    // On failure the code stays empty, LastError is "Language not found" and no change event is
    // raised; on success all three are the other way round.
    QCOMPARE(manager.GetConstant(u"from"_s, {}), loaded);
    QCOMPARE(manager.LanguageCode(), loaded.isEmpty() ? QString() : u"EN"_s);
    QCOMPARE(manager.LastError(), loaded.isEmpty() ? u"Language not found"_s : QString());
    QCOMPARE(changed, !loaded.isEmpty());
}

// FileNames restricts loading to the listed base names, matched case-insensitively: "main" also
// picks up Main.EN.lngu.
void TestLanguageManager::fileNameMasks()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s, u"[constants]\na=main\nb=main\n"_s);
    writeLanguageFile(fixture, u"Langs/Main.EN.lngu"_s, u"[constants]\nb=update\n"_s);
    writeLanguageFile(fixture, u"Langs/extra.EN.lng"_s, u"[constants]\nc=extra\n"_s);

    TLanguageManager manager(fixture.programDir());
    // FileNames() returns a reference, so appending to it changes the manager's list before the
    // load.
    manager.FileNames().append(u"main"_s);
    manager.SetLanguageCode(u"EN"_s);
    QCOMPARE(manager.GetConstant(u"a"_s, u"-"_s), u"main"_s);
    QCOMPARE(manager.GetConstant(u"b"_s, u"-"_s), u"update"_s);
    // extra.EN.lng is not on the list, so its constant is absent and the default "-" comes back.
    QCOMPARE(manager.GetConstant(u"c"_s, u"-"_s), u"-"_s);
}

void TestLanguageManager::failedFilesAreReportedAndSkipped()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    writeLanguageFile(fixture, u"Langs/a.EN.lng"_s, u"[constants]\nk=from a\n"_s);
    // writeFile creates the file and returns its path, which makeOversized then enlarges.
    makeOversized(fixture.writeFile(u"Langs/b.EN.lng"_s));

    TLanguageManager manager(fixture.programDir());
    bool changed = false;
    manager.SetOnLanguageChanged([&changed](TLanguageManager*) { changed = true; });
    manager.SetLanguageCode(u"EN"_s);

    // The readable file is still loaded and the code is set, but a load with a failed file raises
    // no change event.
    QCOMPARE(manager.GetConstant(u"k"_s, {}), u"from a"_s);
    QCOMPARE(manager.LanguageCode(), u"EN"_s);
    QVERIFY(!changed);
    // The report names the failed file by its full quoted path and fits on a single line.
    QVERIFY2(manager.LastError().startsWith(u"\"%1Langs/b.EN.lng\" is larger"_s.arg(fixture.programDir())),
             qPrintable(manager.LastError()));
    QVERIFY(!manager.LastError().contains(u'\n'));

    // One line per failed file, update files included.
    makeOversized(fixture.writeFile(u"Langs/c.EN.lngu"_s));
    manager.SetLanguageCode(u"EN"_s);
    // The lines are joined with CR LF, the base file's report first.
    const QStringList lines = manager.LastError().split(u"\r\n"_s);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(u"b.EN.lng"_s) && lines[1].contains(u"c.EN.lngu"_s));
    QCOMPARE(manager.GetConstant(u"k"_s, {}), u"from a"_s);
}

// An empty code keeps the current language loaded. Setting the current code again rereads the
// files from disk.
void TestLanguageManager::emptyCodeAndReload()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    // lbStatus.Nothing names no property of QLabel, so Translate fails and sets LastError; this
    // shows the empty-code call below clearing it.
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s, u"[constants]\nk=first\n[TfrmBKView]\nlbStatus.Nothing=x\n"_s);
    TLanguageManager manager(fixture.programDir());
    int events = 0;
    manager.SetOnLanguageChanged([&events](TLanguageManager*) { ++events; });
    manager.SetLanguageCode(u"EN"_s);
    TfrmBKView window;
    QVERIFY(!manager.Translate(&window));

    // With no reload, there is no event and the constant keeps its first value, but LastError is
    // cleared.
    manager.SetLanguageCode(QString());
    QCOMPARE(manager.LastError(), QString());
    QCOMPARE(manager.LanguageCode(), u"EN"_s);
    QCOMPARE(manager.GetConstant(u"k"_s, {}), u"first"_s);
    QCOMPARE(events, 1);

    // The rewritten file drops the TfrmBKView section, so the reload below must clear the old
    // properties.
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s, u"[constants]\nk=second\n"_s);
    manager.SetLanguageCode(manager.LanguageCode());
    QCOMPARE(manager.LanguageCode(), u"EN"_s);
    QCOMPARE(manager.GetConstant(u"k"_s, {}), u"second"_s);
    QVERIFY(manager.Properties().isEmpty());
    QCOMPARE(events, 2);
}

void TestLanguageManager::translate_data()
{
    QTest::addColumn<QString>("line");     // an entry of section [TfrmBKView]
    QTest::addColumn<bool>("special");     // AllowSpecialProps
    QTest::addColumn<QString>("error");    // the failure message; empty: success
    QTest::addColumn<QString>("target");   // objectName of the object to check, or "self"
    QTest::addColumn<QString>("property"); // Qt property to check
    QTest::addColumn<QString>("expected"); // its value afterwards

    const QString ok;
    QTest::newRow("Caption of a label") << u"lbStatus.Caption=Loading data ..."_s << false << ok << u"lbStatus"_s
                                        << u"text"_s << u"Loading data ..."_s;
    QTest::newRow("Caption of a group box")
        << u"gbFF.Caption=Form"_s << false << ok << u"gbFF"_s << u"title"_s << u"Form"_s;
    QTest::newRow("Caption of an action")
        << u"acSearch.Caption=Search"_s << false << ok << u"acSearch"_s << u"text"_s << u"Search"_s;
    // "self" is the root window, whose Caption is its windowTitle.
    QTest::newRow("self.Caption is the window title")
        << u"self.Caption=Brackora"_s << false << ok << u"self"_s << u"windowTitle"_s << u"Brackora"_s;
    QTest::newRow("Hint") << u"lbStatus.Hint=Status"_s << false << ok << u"lbStatus"_s << u"toolTip"_s << u"Status"_s;
    QTest::newRow("Text of a plain text edit")
        << u"mLic.Text=abc"_s << false << ok << u"mLic"_s << u"plainText"_s << u"abc"_s;
    QTest::newRow("TextHint") << u"mLic.TextHint=Type"_s << false << ok << u"mLic"_s << u"placeholderText"_s
                              << u"Type"_s;
    // The C++ "\\n" puts a backslash and n into the file, which the loader turns into a line
    // break.
    QTest::newRow("Lines as a string list")
        << u"mLic.Lines.Text=one\\ntwo"_s << false << ok << u"mLic"_s << u"plainText"_s << u"one\ntwo"_s;
    QTest::newRow("colour") << u"probe.BorderColor=42"_s << false << ok << u"probe"_s << u"BorderColor"_s << u"42"_s;
    // A colour that does not parse as a number leaves the old value 0 and reports the text.
    QTest::newRow("colour not a number") << u"probe.BorderColor=abc"_s << false
                                         << u"'abc' is not a valid integer value"_s << u"probe"_s << u"BorderColor"_s
                                         << u"0"_s;
    QTest::newRow("a text named ...Text")
        << u"probe.DamagedText=Damaged"_s << false << ok << u"probe"_s << u"DamagedText"_s << u"Damaged"_s;
    QTest::newRow("AccessibleName") << u"lbStatus.AccessibleName=Status"_s << false << ok << u"lbStatus"_s
                                    << u"accessibleName"_s << u"Status"_s;
    QTest::newRow("read-only property") << u"probe.Caption=x"_s << false
                                        << u"Property \"CAPTION\" of TProbe is read-only"_s << u"probe"_s
                                        << u"Caption"_s << u"fixed"_s;
    // A language file translates: whatever would hide, disable, restyle or resize a control is refused as if
    // it did not exist, and the control stays as it was.
    QTest::newRow("Visible") << u"self.Visible=False"_s << false
                             << u"Property \"VISIBLE\" does not exist in TfrmBKView"_s << u"self"_s << u"visible"_s
                             << u"true"_s;
    QTest::newRow("Enabled") << u"self.Enabled=False"_s << false
                             << u"Property \"ENABLED\" does not exist in TfrmBKView"_s << u"self"_s << u"enabled"_s
                             << u"true"_s;
    QTest::newRow("WindowOpacity") << u"self.WindowOpacity=0"_s << false
                                   << u"Property \"WINDOWOPACITY\" does not exist in TfrmBKView"_s << u"self"_s
                                   << u"windowOpacity"_s << u"1"_s;
    QTest::newRow("StyleSheet") << u"self.StyleSheet=* { color: transparent }"_s << false
                                << u"Property \"STYLESHEET\" does not exist in TfrmBKView"_s << u"self"_s
                                << u"styleSheet"_s << u""_s;
    QTest::newRow("MinimumWidth") << u"self.MinimumWidth=100000"_s << false
                                  << u"Property \"MINIMUMWIDTH\" does not exist in TfrmBKView"_s << u"self"_s
                                  << u"minimumWidth"_s << u"0"_s;
    QTest::newRow("MinimumHeight of a label")
        << u"lbStatus.MinimumHeight=100000"_s << false << u"Property \"MINIMUMHEIGHT\" does not exist in QLabel"_s
        << u"lbStatus"_s << u"minimumHeight"_s << u"0"_s;
    QTest::newRow("WordWrap") << u"lbStatus.WORDWRAP=True"_s << false
                              << u"Property \"WORDWRAP\" does not exist in QLabel"_s << u"lbStatus"_s << u"wordWrap"_s
                              << u"false"_s;
    QTest::newRow("integer") << u"probe.Count=42"_s << false << u"Property \"COUNT\" does not exist in TProbe"_s
                             << u"probe"_s << u"Count"_s << u"0"_s;
    QTest::newRow("Boolean") << u"probe.Flag=true"_s << false << u"Property \"FLAG\" does not exist in TProbe"_s
                             << u"probe"_s << u"Flag"_s << u"false"_s;
    QTest::newRow("floating point") << u"probe.Ratio=0.25"_s << false
                                    << u"Property \"RATIO\" does not exist in TProbe"_s << u"probe"_s << u"Ratio"_s
                                    << u"0"_s;
    QTest::newRow("enumeration") << u"probe.Mode=SECOND"_s << false << u"Property \"MODE\" does not exist in TProbe"_s
                                 << u"probe"_s << u"Mode"_s << u"0"_s;
    QTest::newRow("a text not named as one")
        << u"probe.Style=x"_s << false << u"Property \"STYLE\" does not exist in TProbe"_s << u"probe"_s << u"Style"_s
        << u""_s;
    // A component name that is not found is skipped without a report, so a file may name
    // components that a given window lacks.
    QTest::newRow("unknown component: nothing, no report")
        << u"lbNothing.Caption=x"_s << false << ok << u"lbStatus"_s << u"text"_s << u"Old"_s;
    // A key with no component part changes nothing, and the title stays "Window".
    QTest::newRow("bare property name: nothing")
        << u"Caption=x"_s << false << ok << u"self"_s << u"windowTitle"_s << u"Window"_s;
    // Header is an object-valued property, so the path steps into it before Text is set.
    QTest::newRow("object-valued property")
        << u"vstList.Header.Text=Head"_s << false << ok << u"header"_s << u"text"_s << u"Head"_s;
    // Columns[1] is matched by id first: id 1 belongs to col2.
    QTest::newRow("column by id") << u"vstList.Header.Columns[1].Text=Template"_s << false << ok << u"col2"_s
                                  << u"text"_s << u"Template"_s;
    QTest::newRow("column by position when no id matches")
        << u"vstList.Header.Columns[3].Text=Size"_s << false << ok << u"col3"_s << u"text"_s << u"Size"_s;
    // Index 5 matches no id and is past the five positions, which is reported.
    QTest::newRow("column out of bounds") << u"vstList.Header.Columns[5].Text=x"_s << false
                                          << u"List index out of bounds (5)"_s << u"col0"_s << u"text"_s << u"c0"_s;
    // A non-numeric or negative index is dropped without a report.
    QTest::newRow("column index not a number: skipped")
        << u"vstList.Header.Columns[x].Text=y"_s << false << ok << u"col0"_s << u"text"_s << u"c0"_s;
    QTest::newRow("negative column index: skipped")
        << u"vstList.Header.Columns[-1].Text=y"_s << false << ok << u"col0"_s << u"text"_s << u"c0"_s;
    // Only an object-list property may be indexed; a string is reported as not a collection.
    QTest::newRow("not a collection") << u"vstList.Header.Text[1].Text=x"_s << false
                                      << u"Property \"TEXT\" of THeader is not a collection"_s << u"header"_s
                                      << u"text"_s << u""_s;
    QTest::newRow("unknown object property on the way")
        << u"vstList.Heading.Columns[1].Text=x"_s << false << u"Property \"HEADING\" does not exist in TListView"_s
        << u"col2"_s << u"text"_s << u"c2"_s;
    // QLabel has a Font property, but it holds a value, not an object to step into.
    QTest::newRow("value property used as an object")
        << u"lbStatus.Font.Caption=x"_s << false << u"Property \"FONT\" of QLabel is not an object"_s << u"lbStatus"_s
        << u"text"_s << u"Old"_s;
    // A null object in the middle of a path skips the entry silently; the same null object at the
    // end of the path is reported below.
    QTest::newRow("no object on the way: skipped")
        << u"vstList.Footer.Columns[1].Text=x"_s << false << ok << u"col2"_s << u"text"_s << u"c2"_s;
    QTest::newRow("no object at the end")
        << u"vstList.Footer.Caption=x"_s << false << u"Property \"FOOTER\" of TListView holds no object"_s << u"col2"_s
        << u"text"_s << u"c2"_s;
    // With AllowSpecialProps, a ShortCut given as text is parsed as a key combination.
    QTest::newRow("ShortCut text with AllowSpecialProps")
        << u"acSearch.ShortCut=Ctrl+F"_s << true << ok << u"acSearch"_s << u"shortcut"_s << u"Ctrl+F"_s;
    // Without AllowSpecialProps, a ShortCut must be a number, so the text fails as an integer.
    QTest::newRow("ShortCut text without AllowSpecialProps")
        << u"acSearch.ShortCut=Ctrl+F"_s << false << u"'Ctrl+F' is not a valid integer value"_s << u"acSearch"_s
        << u"shortcut"_s << u""_s;
    // The text form holds only for components directly below the root; header is one level deeper.
    QTest::newRow("ShortCut text only directly below the root")
        << u"vstList.Header.ShortCut=Ctrl+F"_s << true << u"'Ctrl+F' is not a valid integer value"_s << u"header"_s
        << u"shortcut"_s << u""_s;
    QTest::newRow("invalid key combination")
        << u"acSearch.ShortCut=Ctrl+Foo"_s << true << u"'Ctrl+Foo' is not a valid key combination"_s << u"acSearch"_s
        << u"shortcut"_s << u""_s;
    // In the numeric form, each number stands for the combination its row names and the expected
    // value shows.
    QTest::newRow("ShortCut number Ctrl+F")
        << u"acSearch.ShortCut=16454"_s << false << ok << u"acSearch"_s << u"shortcut"_s << u"Ctrl+F"_s;
    QTest::newRow("ShortCut number Shift+F3")
        << u"acSearch.ShortCut=8306"_s << false << ok << u"acSearch"_s << u"shortcut"_s << u"Shift+F3"_s;
    // A number that maps to no key combination is reported and leaves the shortcut empty.
    QTest::newRow("ShortCut number of no key")
        << u"acSearch.ShortCut=16639"_s << false << u"'16639' is not a valid shortcut"_s << u"acSearch"_s
        << u"shortcut"_s << u""_s;
    QTest::newRow("string list Text") << u"rgPaper.Items.Text=A3\\nA4"_s << false << ok << u"rgPaper"_s << u"Items"_s
                                      << u"A3|A4"_s;
    // Quoted items keep their commas and blanks and a doubled quote becomes one, while the
    // unquoted blank before Legal splits the items: A3, Letter, wide, Legal, say "hi".
    QTest::newRow("string list CommaText")
        << u"rgPaper.Items.CommaText=A3,\"Letter, wide\" Legal,\"say \"\"hi\"\"\""_s << false << ok << u"rgPaper"_s
        << u"Items"_s << u"A3|Letter, wide|Legal|say \"hi\""_s;
    // DelimitedText keeps empty items, including the trailing one: "a,,b," gives four items.
    QTest::newRow("string list DelimitedText")
        << u"rgPaper.Items.DelimitedText=a,,b,"_s << false << ok << u"rgPaper"_s << u"Items"_s << u"a||b|"_s;
    // An unknown string-list form changes nothing and is not reported.
    QTest::newRow("other string list form: nothing, no report")
        << u"rgPaper.Items.Foo=x"_s << false << ok << u"rgPaper"_s << u"Items"_s << u"A4|Letter"_s;
    QTest::newRow("string list no file may set")
        << u"rgPaper.Fixed.Text=y"_s << false << u"Property \"FIXED\" does not exist in TRadioGroup"_s << u"rgPaper"_s
        << u"Fixed"_s << u"x"_s;

    // Each item of a list becomes a control: a list longer than any control shows is refused whole.
    const auto items = [](qsizetype count, const QString& separator) {
        // The items are p0 to p(count-1), joined with the given separator.
        QStringList list;
        for (qsizetype i = 0; i < count; ++i)
            list.append(u"p%1"_s.arg(i));
        return list.join(separator);
    };
    const QString tooLong = u"Property \"ITEMS\" of TRadioGroup takes at most 100 items from a language file"_s;
    // Exactly 100 items are accepted; 101 are refused whole, and the radio group keeps A4|Letter.
    QTest::newRow("100 items") << u"rgPaper.Items.CommaText="_s + items(100, u","_s) << false << ok << u"rgPaper"_s
                               << u"Items"_s << items(100, u"|"_s);
    QTest::newRow("101 items") << u"rgPaper.Items.CommaText="_s + items(101, u","_s) << false << tooLong << u"rgPaper"_s
                               << u"Items"_s << u"A4|Letter"_s;
    // A million blank-separated items get the same refusal as 101.
    QTest::newRow("1,000,000 items") << u"rgPaper.Items.DelimitedText="_s + items(1'000'000, u" "_s) << false << tooLong
                                     << u"rgPaper"_s << u"Items"_s << u"A4|Letter"_s;
    // Line-separated Text is counted the same way as comma-separated items.
    QTest::newRow("101 lines") << u"rgPaper.Items.Text="_s + items(101, u"\\n"_s) << false << tooLong << u"rgPaper"_s
                               << u"Items"_s << u"A4|Letter"_s;
    // Lines of a text edit make one text, not a list of controls, so the 100-item limit does not
    // apply.
    QTest::newRow("a text seen as lines has no limit") << u"mLic.Lines.Text="_s + items(101, u"\\n"_s) << false << ok
                                                       << u"mLic"_s << u"plainText"_s << items(101, u"\n"_s);

    // A shortcut that would take a key from another command, or from the window, is refused and reported.
    QTest::newRow("shortcut free") << u"acExport.ShortCut=16455"_s << false << ok << u"acExport"_s << u"shortcut"_s
                                   << u"Ctrl+G"_s;
    // Zero clears the shortcut, which is never a clash.
    QTest::newRow("no shortcut") << u"acExport.ShortCut=0"_s << false << ok << u"acExport"_s << u"shortcut"_s << u""_s;
    // Space and Escape are the window's own keys, so acExport keeps Ctrl+Shift+F12.
    QTest::newRow("Space, the preview's key")
        << u"acExport.ShortCut=32"_s << false << u"Shortcut \"Space\" of acExport: the window itself answers that key"_s
        << u"acExport"_s << u"shortcut"_s << u"Ctrl+Shift+F12"_s;
    QTest::newRow("Escape") << u"acExport.ShortCut=27"_s << false
                            << u"Shortcut \"Esc\" of acExport: the window itself answers that key"_s << u"acExport"_s
                            << u"shortcut"_s << u"Ctrl+Shift+F12"_s;
    // Ctrl+P already belongs to acPrint, so the report names both actions and the old shortcut
    // stays.
    QTest::newRow("another command's key") << u"acExport.ShortCut=16464"_s << false
                                           << u"Shortcut \"Ctrl+P\" of acExport is already the shortcut of acPrint"_s
                                           << u"acExport"_s << u"shortcut"_s << u"Ctrl+Shift+F12"_s;
    // The clash check applies to the text form too; acSearch stays without a shortcut.
    QTest::newRow("another command's key as text")
        << u"acSearch.ShortCut=Ctrl+Shift+F12"_s << true
        << u"Shortcut \"Ctrl+Shift+F12\" of acSearch is already the shortcut of acExport"_s << u"acSearch"_s
        << u"shortcut"_s << u""_s;
    // Escape is accepted because acClose already owns it.
    QTest::newRow("one of its own keys") << u"acClose.ShortCut=27"_s << false << ok << u"acClose"_s << u"shortcut"_s
                                         << u"Esc"_s;
}

void TestLanguageManager::translate()
{
    QFETCH(QString, line);
    QFETCH(bool, special);
    QFETCH(QString, error);
    QFETCH(QString, target);
    QFETCH(QString, property);
    QFETCH(QString, expected);

    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    // Each row puts its one entry in the TfrmBKView section, with CR LF line ends.
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s, u"[TfrmBKView]\r\n"_s + line + u"\r\n"_s);
    TLanguageManager manager(fixture.programDir());
    // The flag is set before the load, the same order the ShortCut text rows rely on.
    manager.SetAllowSpecialProps(special);
    manager.SetLanguageCode(u"EN"_s);
    QCOMPARE(manager.LastError(), QString());

    TfrmBKView window;
    window.show(); // so that a file that hid it would show
    // The manager reports an entry under its section and key in upper case; "lbStatus.Caption"
    // becomes "TFRMBKVIEW.LBSTATUS.CAPTION".
    const QString key = u"TFRMBKVIEW."_s + line.left(line.indexOf(u'=')).toUpper();
    // Translate returns true exactly when no entry failed.
    QCOMPARE(manager.Translate(&window), error.isEmpty());
    // Each report starts with an empty line, then the manager name and key, then the message on an
    // indented line.
    QCOMPARE(manager.LastError(),
             error.isEmpty() ? QString() : u"\r\n\r\nTLanguageManager ("_s + key + u"):\r\n      "_s + error);
    QObject* object = component(&window, target);
    QVERIFY(object);
    // QObject::property takes a C string, so the Qt property name is passed as Latin-1.
    QCOMPARE(shown(object->property(property.toLatin1().constData())), expected);
}

void TestLanguageManager::translateReportsEachFailingEntry()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s,
                      u"[TfrmBKView]\r\nlbStatus.Captionx=x\r\nlbStatus.Caption=Loading\r\ngbFF.Captionx=y\r\n"_s);
    TLanguageManager manager(fixture.programDir());
    manager.SetLanguageCode(u"EN"_s);
    TfrmBKView window;
    QVERIFY(!manager.Translate(&window));
    // Entries are applied in key order, and a failure does not stop the ones after it.
    QCOMPARE(manager.LastError(), u"\r\n\r\nTLanguageManager (TFRMBKVIEW.GBFF.CAPTIONX):\r\n"
                                  "      Property \"CAPTIONX\" does not exist in QGroupBox"
                                  "\r\n\r\nTLanguageManager (TFRMBKVIEW.LBSTATUS.CAPTIONX):\r\n"
                                  "      Property \"CAPTIONX\" does not exist in QLabel"_s);
    // The valid entry between the two failing ones was still applied.
    QCOMPARE(window.findChild<QLabel*>(u"lbStatus"_s)->text(), u"Loading"_s);

    // A null object fails without a key in the report.
    QVERIFY(!manager.Translate(nullptr));
    QCOMPARE(manager.LastError(), u"\r\n\r\nTLanguageManager:\r\n      No object to translate"_s);
}

void TestLanguageManager::translateSectionsAndTargets()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    // Only the section named exactly after the class applies by default, so TfrmBKViewX is
    // ignored; Dialog is reached only by naming it.
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s,
                      u"[TfrmBKView]\nlbStatus.Caption=main\ngbFF.Caption=group\n"
                      "[TfrmBKViewX]\nlbStatus.Caption=other window\n"
                      "[Dialog]\nlbStatus.Caption=dialog\n"_s);
    TLanguageManager manager(fixture.programDir());
    manager.SetLanguageCode(u"EN"_s);
    const auto texts = [](TfrmBKView& window) -> QString {
        return window.findChild<QLabel*>(u"lbStatus"_s)->text() + u'|' +
               window.findChild<QGroupBox*>(u"gbFF"_s)->title();
    };

    TfrmBKView first;
    QVERIFY(manager.Translate(&first));
    QCOMPARE(texts(first), u"main|group"_s);

    TfrmBKView second;
    // The third argument limits translation to the given component, so the label keeps "Old".
    QVERIFY(manager.Translate(&second, {}, second.findChild<QGroupBox*>(u"gbFF"_s)));
    QCOMPARE(texts(second), u"Old|group"_s);

    TfrmBKView third;
    // A named section replaces the class name, matched regardless of case; Dialog has no gbFF
    // entry, so the title stays "Format".
    QVERIFY(manager.Translate(&third, u"dialog"_s));
    QCOMPARE(texts(third), u"dialog|Format"_s);
    // All three sections' entries sit in one Properties table, four in all.
    QCOMPARE(manager.Properties().size(), 4);
}

void TestLanguageManager::getConstant_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("expected");
    QTest::newRow("written in capitals") << u"ls_empty"_s << u"-"_s << u"Nothing"_s;
    QTest::newRow("written in mixed case") << u"STR_SCREEN"_s << u"-"_s << u"Screen"_s;
    QTest::newRow("full property key") << u"TfrmBKView.lbStatus.Caption"_s << u"-"_s << u"Loading"_s;
    // The default text is unescaped as well, \n becoming CR LF.
    QTest::newRow("default with escapes") << u"missing"_s << u"a\\tb\\nc"_s << u"a\tb\r\nc"_s;
    // A null default comes back as a null string.
    QTest::newRow("empty default") << u"missing"_s << QString() << QString();
}

void TestLanguageManager::getConstant()
{
    QFETCH(QString, name);
    QFETCH(QString, defaultText);
    QFETCH(QString, expected);
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    writeLanguageFile(fixture, u"Langs/main.EN.lng"_s,
                      u"[constants]\nLS_EMPTY=Nothing\nStr_Screen=Screen\n[TfrmBKView]\nlbStatus.Caption=Loading\n"_s);
    TLanguageManager manager(fixture.programDir());
    manager.SetLanguageCode(u"EN"_s);
    QCOMPARE(manager.GetConstant(name, defaultText), expected);
}

// The rows give ids that map to a code and ids that map to none, including 0 and 0xFFFF.
void TestLanguageManager::langIdToCode_data()
{
    QTest::addColumn<int>("langId");
    QTest::addColumn<QString>("code");
    QTest::newRow("Czech") << 1029 << u"cs"_s;
    QTest::newRow("English (United States): none") << 1033 << QString();
    QTest::newRow("German (Germany): none") << 1031 << QString();
    QTest::newRow("English (Australia)") << 3081 << u"en"_s;
    QTest::newRow("German (Austria)") << 3079 << u"de"_s;
    QTest::newRow("first entry") << 1026 << u"bg"_s;
    QTest::newRow("three-letter code") << 1070 << u"wen"_s;
    QTest::newRow("Chinese, second identifier") << 2052 << u"zh"_s;
    QTest::newRow("last entry") << 31770 << u"sr"_s;
    QTest::newRow("zero") << 0 << QString();
    QTest::newRow("largest") << 0xFFFF << QString();
}

void TestLanguageManager::langIdToCode()
{
    QFETCH(int, langId);
    QFETCH(QString, code);
    // The column holds an int, so it is narrowed to the 16-bit id that LangIdToCode takes.
    QCOMPARE(TLanguageManager::LangIdToCode(quint16(langId)), code);
}

// Each locale is converted to its language id and then to a code; a locale whose id is 0 gives no
// code.
void TestLanguageManager::systemLanguageCode_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("langId");
    QTest::addColumn<QString>("code");
    QTest::newRow("cs_CZ") << u"cs_CZ"_s << 1029 << u"cs"_s;
    QTest::newRow("en_US") << u"en_US"_s << 1033 << QString();
    QTest::newRow("en_AU") << u"en_AU"_s << 3081 << u"en"_s;
    QTest::newRow("de_DE") << u"de_DE"_s << 1031 << QString();
    QTest::newRow("de_AT") << u"de_AT"_s << 3079 << u"de"_s;
    QTest::newRow("fr_BE") << u"fr_BE"_s << 2060 << u"fr"_s;
    QTest::newRow("zh_TW") << u"zh_TW"_s << 1028 << u"zh"_s;
    QTest::newRow("az_Cyrl_AZ") << u"az_Cyrl_AZ"_s << 2092 << u"az"_s;
    QTest::newRow("az_AZ, Latin script") << u"az_AZ"_s << 0 << QString();
    QTest::newRow("en_GB") << u"en_GB"_s << 0 << QString();
    QTest::newRow("C") << u"C"_s << 0 << QString();
}

void TestLanguageManager::systemLanguageCode()
{
    QFETCH(QString, locale);
    QFETCH(int, langId);
    QFETCH(QString, code);
    // Both conversions take the locale as an argument, so the test does not depend on the
    // machine's own locale.
    QCOMPARE(int(TLanguageManager::LocaleToLangId(QLocale(locale))), langId);
    QCOMPARE(TLanguageManager::GetSystemLanguageCode(QLocale(locale)), code);
}

void TestLanguageManager::loadUIConstants()
{
    TFixtureBuilder fixture;
    QVERIFY(fixture.isValid());
    writeLanguageFile(fixture, u"Langs/main.CS.lng"_s,
                      u"[constants]\napp_title=Šablony\nstr_stats=%s\\n\\nVerze:\\t%s\n"_s);
    TLanguageManager manager(fixture.programDir());
    manager.SetLanguageCode(u"CS"_s);

    // Fields that the file does not set are taken from this earlier set, as ls_empty shows.
    TUiTexts previous;
    previous.ls_empty = u"Previous language's text"_s;
    // The result is a new TUiTexts.
    const TUiTexts texts = LoadUiTexts(manager, previous);
    QCOMPARE(texts.app_title, u"Šablony"_s);
    QCOMPARE(texts.str_stats, u"%s\n\nVerze:\t%s"_s); // shown by Qt: LF breaks lines
    QCOMPARE(texts.ls_empty, u"Previous language's text"_s);
    // The set it was made from is a value of its own, untouched.
    QCOMPARE(previous.app_title, TUiTexts().app_title);
}

QTEST_MAIN(TestLanguageManager)
#include "test_languagemanager.moc"
