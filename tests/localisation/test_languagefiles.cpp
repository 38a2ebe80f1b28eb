// The shipped language files of the main window: each loads cleanly, and the languages stay in step, so a
// switch from one to the other replaces every text and fills the About box and the paper choice alike.
#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"
#include "localisation/PropertyAdapter.h"
#include "localisation/UIConstants.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString LangsDir = QStringLiteral(BRACKORA_LANGS_DIR);

const QStringList ConstantNames = {u"app_title"_s,        u"ls_empty"_s,       u"msg_catalogue_error"_s,
                                   u"msg_tmplnotfound"_s, u"pi_app_version"_s, u"str_screen"_s,
                                   u"str_stats"_s,        u"str_tmpl_id"_s};

// A manager that has loaded the named shipped files, copied into a folder of their own.
struct TLoaded
{
    QTemporaryDir dir;
    TLanguageManager manager{dir.path()};
};

std::unique_ptr<TLoaded> load(const QString& code, const QStringList& files)
{
    auto loaded = std::make_unique<TLoaded>();
    for (const QString& name : files) {
        if (!QFile::copy(LangsDir + u'/' + name, loaded->dir.filePath(name)))
            qWarning("cannot copy %s", qPrintable(name));
    }
    loaded->manager.SetFolder(loaded->dir.path());
    loaded->manager.SetLanguageCode(code);
    return loaded;
}

QSet<QString> keysOf(const TLanguageManager::TTable& table)
{
    QSet<QString> keys;
    for (const LanguageFile::TEntry& entry : table)
        keys.insert(entry.key);
    return keys;
}

QString propertyValue(const TLanguageManager& manager, const QString& key)
{
    const QString wanted = LanguageFile::TableKey(key);
    for (const LanguageFile::TEntry& entry : manager.Properties()) {
        if (entry.key == wanted)
            return entry.value;
    }
    return {};
}

QStringList sorted(const QSet<QString>& set)
{
    QStringList list(set.cbegin(), set.cend());
    list.sort();
    return list;
}

// "missing in CS: A, B; missing in EN: C", empty when both sets are equal.
QString difference(const QSet<QString>& en, const QSet<QString>& cs)
{
    QStringList parts;
    if (const QSet<QString> missing = en - cs; !missing.isEmpty())
        parts << u"missing in CS: "_s + sorted(missing).join(u", ");
    if (const QSet<QString> missing = cs - en; !missing.isEmpty())
        parts << u"missing in EN: "_s + sorted(missing).join(u", ");
    return parts.join(u"; ");
}

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void loadsCleanly_data();
    void loadsCleanly();
    void languagesSetTheSameKeys();
    void englishConstantsAreTheDefaults();
    void formatsMatch_data();
    void formatsMatch();
    void listItemsMatch();
    void exampleUpdateChangesNothing();
};

void TestLanguageFiles::loadsCleanly_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("languageName");
    QTest::newRow("EN") << u"EN"_s << u"main.EN.lng"_s << u"English"_s;
    QTest::newRow("CS") << u"CS"_s << u"main.CS.lng"_s << u"\u010Ce\u0161tina"_s;
}

void TestLanguageFiles::loadsCleanly()
{
    QFETCH(QString, code);
    QFETCH(QString, file);
    QFETCH(QString, languageName);

    // Without the mark the reader falls back to the system's 8-bit code page and the accents are lost.
    QFile raw(LangsDir + u'/' + file);
    QVERIFY2(raw.open(QIODevice::ReadOnly), qPrintable(raw.fileName()));
    QVERIFY2(raw.read(3) == QByteArray("\xEF\xBB\xBF"), "the file must start with the UTF-8 byte-order mark");

    // A key written twice leaves its first value dead, usually where another key was meant.
    LanguageFile::TContent content;
    QString error;
    QVERIFY2(LanguageFile::ReadFile(raw.fileName(), content, error), qPrintable(error));
    QStringList repeated;
    QSet<QString> seen;
    for (const LanguageFile::TEntry& entry : content.properties + content.constants) {
        if (seen.contains(entry.key))
            repeated << entry.key;
        seen.insert(entry.key);
    }
    QVERIFY2(repeated.isEmpty(), qPrintable(u"set twice: "_s + repeated.join(u", ")));

    const auto loaded = load(code, {file});
    const TLanguageManager& manager = loaded->manager;
    QVERIFY2(manager.LastError().isEmpty(), qPrintable(manager.LastError()));
    QCOMPARE(manager.LanguageCode(), code);
    QCOMPARE(manager.LanguageName(), languageName);

    const QSet<QString> constants = keysOf(manager.Constants());
    QStringList missing;
    for (const QString& name : ConstantNames) {
        if (!constants.contains(LanguageFile::TableKey(name)))
            missing << name;
    }
    QVERIFY2(missing.isEmpty(), qPrintable(u"constants missing: "_s + missing.join(u", ")));

    // The paper item equal to str_screen is the one that stands for the screen size.
    const QStringList paper =
        PropertyAdapter::SplitDelimitedText(propertyValue(manager, u"TfrmBKView.rgPaper.Items.CommaText"_s));
    QVERIFY(!paper.isEmpty());
    QCOMPARE(paper.last(), manager.GetConstant(u"str_screen"_s, {}));
}

void TestLanguageFiles::languagesSetTheSameKeys()
{
    const auto en = load(u"EN"_s, {u"main.EN.lng"_s});
    const auto cs = load(u"CS"_s, {u"main.CS.lng"_s});

    const QString properties = difference(keysOf(en->manager.Properties()), keysOf(cs->manager.Properties()));
    QVERIFY2(properties.isEmpty(), qPrintable(properties));
    const QString constants = difference(keysOf(en->manager.Constants()), keysOf(cs->manager.Constants()));
    QVERIFY2(constants.isEmpty(), qPrintable(constants));
    const QStringList& enMessages = en->manager.MessageOriginals();
    const QStringList& csMessages = cs->manager.MessageOriginals();
    const QString messages = difference(QSet<QString>(enMessages.cbegin(), enMessages.cend()),
                                        QSet<QString>(csMessages.cbegin(), csMessages.cend()));
    QVERIFY2(messages.isEmpty(), qPrintable(messages));
}

void TestLanguageFiles::englishConstantsAreTheDefaults()
{
    // The program starts with the built-in texts; switching back to English must show the same ones.
    const auto en = load(u"EN"_s, {u"main.EN.lng"_s});
    const TUiTexts builtIn;
    const QString defaults[] = {builtIn.app_title,        builtIn.ls_empty,       builtIn.msg_catalogue_error,
                                builtIn.msg_tmplnotfound, builtIn.pi_app_version, builtIn.str_screen,
                                builtIn.str_stats,        builtIn.str_tmpl_id};
    for (qsizetype i = 0; i < ConstantNames.size(); ++i) {
        QString text = en->manager.GetConstant(ConstantNames[i], {});
        // The built-in statistics format breaks its lines with LF, the files' escape with CR LF; the box
        // shows both alike.
        text.replace(u"\r\n"_s, u"\n"_s);
        QVERIFY2(text == defaults[i], qPrintable(ConstantNames[i] + u": "_s + text));
    }
}

void TestLanguageFiles::formatsMatch_data()
{
    QTest::addColumn<QString>("constant");
    QTest::newRow("statistics") << u"str_stats"_s;
    QTest::newRow("catalogue error") << u"msg_catalogue_error"_s;
}

void TestLanguageFiles::formatsMatch()
{
    QFETCH(QString, constant);
    // The formats are filled in a fixed order, so both languages need the same placeholders in the same
    // order; the line breaks and tabs of the statistics are the layout of the About box.
    struct TShape
    {
        qsizetype lineBreaks;
        qsizetype tabs;
        QStringList placeholders;
    };
    const auto shape = [&constant](const QString& code, const QString& file) {
        const auto loaded = load(code, {file});
        const QString stats = loaded->manager.GetConstant(constant, {});
        static const QRegularExpression placeholder(u"%[sd]"_s);
        TShape result{stats.count(u"\r\n"_s), stats.count(u'\t'), {}};
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(stats))
            result.placeholders << match.captured();
        return result;
    };
    const TShape en = shape(u"EN"_s, u"main.EN.lng"_s);
    const TShape cs = shape(u"CS"_s, u"main.CS.lng"_s);
    QCOMPARE(cs.lineBreaks, en.lineBreaks);
    QCOMPARE(cs.tabs, en.tabs);
    QVERIFY(!en.placeholders.isEmpty());
    QCOMPARE(cs.placeholders, en.placeholders);
}

void TestLanguageFiles::listItemsMatch()
{
    // A radio group keeps its buttons only while the number of items stays; an unquoted blank in a
    // translated item would split it in two.
    const auto en = load(u"EN"_s, {u"main.EN.lng"_s});
    const auto cs = load(u"CS"_s, {u"main.CS.lng"_s});
    for (const LanguageFile::TEntry& entry : en->manager.Properties()) {
        if (!entry.key.endsWith(u".ITEMS.COMMATEXT"))
            continue;
        const QStringList enItems = PropertyAdapter::SplitDelimitedText(entry.value);
        const QStringList csItems = PropertyAdapter::SplitDelimitedText(propertyValue(cs->manager, entry.key));
        QVERIFY2(enItems.size() == csItems.size(), qPrintable(entry.key + u": "_s + csItems.join(u" | ")));
    }
    // The paper names other than the screen are part of the template file names.
    const QStringList enPaper =
        PropertyAdapter::SplitDelimitedText(propertyValue(en->manager, u"TfrmBKView.rgPaper.Items.CommaText"_s));
    const QStringList csPaper =
        PropertyAdapter::SplitDelimitedText(propertyValue(cs->manager, u"TfrmBKView.rgPaper.Items.CommaText"_s));
    QCOMPARE(enPaper.size(), 6);
    QCOMPARE(csPaper.first(5), enPaper.first(5));
}

void TestLanguageFiles::exampleUpdateChangesNothing()
{
    LanguageFile::TContent update;
    QString error;
    QVERIFY2(LanguageFile::ReadFile(LangsDir + u"/fix.EN.lngu"_s, update, error), qPrintable(error));
    QVERIFY2(!update.constants.isEmpty() || !update.properties.isEmpty(), "the example replaces nothing");

    const auto base = load(u"EN"_s, {u"main.EN.lng"_s});
    const auto updated = load(u"EN"_s, {u"main.EN.lng"_s, u"fix.EN.lngu"_s});
    QVERIFY2(updated->manager.LastError().isEmpty(), qPrintable(updated->manager.LastError()));
    // Every entry of the update must meet one of the base file, or it would add a text rather than repeat one.
    QCOMPARE(keysOf(updated->manager.Constants()), keysOf(base->manager.Constants()));
    QCOMPARE(keysOf(updated->manager.Properties()), keysOf(base->manager.Properties()));
    for (const QString& name : ConstantNames)
        QCOMPARE(updated->manager.GetConstant(name, {}), base->manager.GetConstant(name, {}));
    for (const LanguageFile::TEntry& entry : base->manager.Properties())
        QCOMPARE(propertyValue(updated->manager, entry.key), entry.value);
    QCOMPARE(updated->manager.MessageTranslations(), base->manager.MessageTranslations());
}

QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "test_languagefiles.moc"
