#include "FixtureBuilder.h"
#include "RecordingPrintDialog.h"
#include "TestDoubles.h"
#include "TestPdf.h"
#include "WindowTestSupport.h"
#include "app/FrmBKView.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "browser/print/TemplatePrinting.h"
#include "localisation/LangCode.h"
#include "localisation/LanguageManager.h"
#include "localisation/UIConstants.h"
#include "support/IniFile.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/RadioGroup.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One template per language, so the list tells which catalogue is loaded.
void writeLanguage(TFixtureBuilder& fixture, const QString& lang, const QString& name)
{
    fixture.writeStyles({{u"s1"_s, u"Classic"_s}}, lang);
    fixture.writeThemes({{u"t1"_s, u"Blue"_s}}, lang);
    fixture.writeTemplates(u"<kind name=\"Bracket\"><group name=\"G\"><sub name=\"S\">"
                           "<template id=\"101\" name=\""_s +
                               name + u"\">x</template></sub></group></kind>"_s,
                           lang);
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"101"_s, {u"-A4.pdf"_s}, lang);
}

} // namespace

// The window speaking the language of the language files, switched from the footer.
class TestWindowLanguage final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsInStoredLanguage();
    void catalogueErrorInTheWindowsLanguage();
    void switchesAndBack();
    void unsafeStoredCodeFallsBack_data();
    void unsafeStoredCodeFallsBack();
    void missingLanguageFilesKeepTheWindow_data();
    void missingLanguageFilesKeepTheWindow();
    void aboutPageAndReload();
    void linksOfMissingLanguagesHidden();
    void footerReadsFlagThenName();
    void thirdLanguageFromDataAlone();
    void firstStartUnderCzechLocale();
    void unsavableSettingsToldOnce();
    void firstStartWithoutLanguageFiles();
    void switchWithBadEntryKeepsTheLanguage();
    void sameVariantInBothLanguages_data();
    void sameVariantInBothLanguages();

private:
    template <typename T> T* find(const char* name) const { return WindowTest::Find<T>(m_window.get(), name); }
    void start() { QVERIFY(WindowTest::Start(m_window, m_fixture->programDir())); }
    QString firstName() const { return m_window->listModel()->item(0)->Name; }
    void click(const char* link) { QTest::mouseClick(find<TClickLabel>(link), Qt::LeftButton); }

    // What open, save as, preview and print name for the focused template's chosen variant.
    struct TCommandPaths
    {
        QString opened;    // the shell's target
        QString saved;     // the file the save dialog proposes, else the path of the message it gives instead
        QString previewed; // the preview's template file; empty when it has none to show
        QString printed;   // the document given to the print dialog; empty when printing is not offered
    };
    TCommandPaths runCommands();

    std::unique_ptr<TFixtureBuilder> m_fixture;
    std::unique_ptr<TfrmBKView> m_window;
    TRecordingMessageBox m_messages;
};

void TestWindowLanguage::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    writeLanguage(*m_fixture, u"EN"_s, u"Bracket8"_s);
    writeLanguage(*m_fixture, u"CS"_s, u"Pavouk8"_s);
    m_fixture->writeFile(u"license.EN.txt"_s, "English licence");
    m_fixture->writeFile(u"license.CS.txt"_s, "\xEF\xBB\xBF\xC4\x8D"
                                              "esk\xC3\xA1 licence");
    m_messages = TRecordingMessageBox();
    SetMessageBox(&m_messages);
}

void TestWindowLanguage::cleanup()
{
    m_window.reset();
    m_fixture.reset();
    SetMessageBox(nullptr);
    SetSaveDialog(nullptr);
    TemplatePrinting::SetPrintDialog(nullptr);
}

void TestWindowLanguage::startsInStoredLanguage()
{
    m_fixture->writeFile(u"brackora.ini"_s, "[Settings]\nLanguage=CS\n");
    start();
    QCOMPARE(m_window->session().languageCode(), u"CS"_s);
    QCOMPARE(firstName(), u"Pavouk8"_s);
    QCOMPARE(find<QLabel>("lbStatus")->text(), u"Na\u010D\u00EDt\u00E1n\u00ED dat ..."_s);
    QCOMPARE(find<QPlainTextEdit>("mLic")->toPlainText(), u"\u010Desk\u00E1 licence"_s);
    QVERIFY(m_messages.texts.isEmpty());

    // Every entry of the shipped file reaches a component of the window and applies without error.
    TLanguageManager& manager = m_window->session().languageManager();
    QVERIFY2(manager.Translate(m_window.get()), qPrintable(manager.LastError()));
    QSet<QString> names{u"SELF"_s};
    for (const QObject* child : m_window->findChildren<QObject*>())
        names.insert(child->objectName().toUpper());
    for (const auto& entry : manager.Properties())
        QVERIFY2(names.contains(entry.key.section(u'.', 1, 1)), qPrintable(entry.key));
}

void TestWindowLanguage::catalogueErrorInTheWindowsLanguage()
{
    m_fixture->writeFile(u"brackora.ini"_s, "[Settings]\nLanguage=CS\n");
    const QString path = m_fixture->writeFile(u"CS/templates.xml"_s, "<templates>\n  <kind name=\"Pavouk\">\n");
    start();
    QCOMPARE(m_window->session().languageCode(), u"CS"_s);
    QCOMPARE(m_messages.texts.size(), 1);
    const QString expected = u"Soubor %1 nelze na\u010D\u00EDst: \u0159\u00E1dek 3, sloupec 1: "_s.arg(path);
    QVERIFY2(m_messages.texts.first().startsWith(expected), qPrintable(m_messages.texts.first()));
}

void TestWindowLanguage::switchesAndBack()
{
    start();
    QCOMPARE(m_window->session().languageCode(), u"EN"_s);
    auto* search = find<QLabel>("lbSearch");
    const QString english = search->text();
    m_window->listModel()->toggleFavourite(0);

    click("lbLngCS");
    QTRY_COMPARE(m_window->session().languageCode(), u"CS"_s);
    QTRY_VERIFY(m_window->session().isReady());
    QCOMPARE(firstName(), u"Pavouk8"_s);
    QVERIFY(search->text() != english);
    QCOMPARE(m_window->session().texts().ls_empty,
             u"Tomuto filtru neodpov\u00EDdaj\u00ED \u017E\u00E1dn\u00E9 polo\u017Eky"_s);
    QVERIFY(!m_window->listModel()->item(0)->Favourite); // favourites are kept per language
    // Qt's own texts (message box buttons, the save dialog) follow the switch.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Zru\u0161it"_s);
    // The settings saved by the click still name the language that was left, with its favourites.
    const TIniFile saved(m_window->iniFileName());
    QCOMPARE(saved.readString(u"Settings"_s, u"Language"_s), u"EN"_s);
    QVERIFY(saved.sectionExists(u"Favorites.EN"_s));
    QCOMPARE(find<QStackedWidget>("pcMain")->currentWidget()->objectName(), u"tsWelcome"_s);

    click("imgLngEN");
    QTRY_COMPARE(m_window->session().languageCode(), u"EN"_s);
    QTRY_VERIFY(m_window->session().isReady());
    QCOMPARE(search->text(), english);
    QCOMPARE(firstName(), u"Bracket8"_s);
    QVERIFY(m_window->listModel()->item(0)->Favourite);
    QCOMPARE(m_window->session().texts().ls_empty, u"No items found for this filter"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Cancel"_s);
    QCOMPARE(find<QPlainTextEdit>("mLic")->toPlainText(), u"English licence"_s);
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowLanguage::unsafeStoredCodeFallsBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("parent folder") << QByteArray("../../../../etc");
    QTest::newRow("absolute") << QByteArray("/tmp");
    QTest::newRow("nested") << QByteArray("../outside/EN");
    QTest::newRow("no folder") << QByteArray("FR");
}

void TestWindowLanguage::unsafeStoredCodeFallsBack()
{
    QFETCH(QByteArray, stored);
    m_fixture->writeFile(u"brackora.ini"_s, "[Settings]\nLanguage=" + stored + "\n");
    start();
    QCOMPARE(m_window->dataDir(), m_fixture->programDir() + u"EN/"_s);
    QCOMPARE(firstName(), u"Bracket8"_s);
    m_window->CloseDown();
    QCOMPARE(TIniFile(m_window->iniFileName()).readString(u"Settings"_s, u"Language"_s), u"EN"_s);
}

void TestWindowLanguage::missingLanguageFilesKeepTheWindow_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("message"); // in the language shown: the failed one has nothing to say it with
    QTest::newRow("English to Czech") << u"EN"_s << u"CS"_s << u"Bracket8"_s << u"Language not found"_s;
    QTest::newRow("Czech to English") << u"CS"_s << u"EN"_s << u"Pavouk8"_s << u"Jazyk nebyl nalezen"_s;
}

void TestWindowLanguage::missingLanguageFilesKeepTheWindow()
{
    QFETCH(QString, shown);
    QFETCH(QString, wanted);
    QFETCH(QString, firstRow);
    QFETCH(QString, message);
    m_fixture->writeFile(u"brackora.ini"_s, "[Settings]\nLanguage=" + shown.toLatin1() + "\n");
    start();
    const QString searchLabel = find<QLabel>("lbSearch")->text();
    // The other data folder loses its language files: the switch reports it once and changes nothing.
    QDir(m_fixture->dataDir(wanted) + u"res"_s).removeRecursively();
    click(wanted == u"CS"_s ? "lbLngCS" : "lbLngEN");
    QTRY_COMPARE(m_messages.texts.size(), 1);
    QCOMPARE(m_messages.texts.constFirst(), message);
    QCOMPARE(m_window->session().languageCode(), shown);
    QCOMPARE(m_window->dataDir(), m_fixture->programDir() + shown + u'/');
    QCOMPARE(find<QLabel>("lbSearch")->text(), searchLabel);
    QCOMPARE(firstName(), firstRow);
    m_window->CloseDown();
    QCOMPARE(TIniFile(m_window->iniFileName()).readString(u"Settings"_s, u"Language"_s), shown);
}

void TestWindowLanguage::aboutPageAndReload()
{
    start();
    QTest::mouseClick(find<TClickLabel>("imgAbout"), Qt::LeftButton);
    auto* version = find<QPlainTextEdit>("mVer");
    QVERIFY(version->toPlainText().contains(u"Total templates:\t1"_s));
    QCOMPARE(find<QPlainTextEdit>("mLic")->toPlainText(), u"English licence"_s);

    m_fixture->addTemplateFiles(u"s1"_s, u"t1"_s, u"101"_s, {}, u"EN"_s);
    QDir(m_fixture->dataDir() + u"s1"_s).removeRecursively();
    QTest::mouseDClick(version->viewport(), Qt::LeftButton);
    QTRY_VERIFY(version->toPlainText().contains(u"Total templates:\t0"_s));
    QCOMPARE(find<QStackedWidget>("pcMain")->currentWidget()->objectName(), u"tsAbout"_s);
    QCOMPARE(m_window->listModel()->rowCount(), 0);
}

void TestWindowLanguage::footerReadsFlagThenName()
{
    start();
    int previousRight = -1;
    for (const char* name : {"imgLngEN", "lbLngEN", "Label29", "imgLngCS", "lbLngCS"}) {
        const QWidget* widget = find<QWidget>(name);
        QVERIFY2(widget->isVisible(), name);
        QVERIFY2(widget->x() > previousRight, name);
        previousRight = widget->geometry().right();
    }
}

void TestWindowLanguage::thirdLanguageFromDataAlone()
{
    // German is nowhere in the code: a folder with its catalogue and a language file is all there is. Polish has
    // no name in its file, so its folder names it; French has no language files and is no language to offer.
    writeLanguage(*m_fixture, u"DE"_s, u"Turnierbaum8"_s);
    m_fixture->writeFile(u"DE/res/Langs/main.DE.lng"_s,
                         "\xEF\xBB\xBF[quorvanta language file]\r\nlanguagename=Deutsch\r\n"
                         "[TfrmBKView]\r\nlbSearch.Caption=Suchtext:\r\n");
    writeLanguage(*m_fixture, u"PL"_s, u"Drabinka8"_s);
    m_fixture->writeFile(u"PL/res/Langs/main.PL.lng"_s, "[TfrmBKView]\r\nlbSearch.Caption=Szukaj:\r\n");
    writeLanguage(*m_fixture, u"FR"_s, u"Tableau8"_s);
    start();
    QVERIFY(!m_window->findChild<QWidget*>(u"lbLngFR"_s));
    auto* german = m_window->findChild<TClickLabel*>(u"lbLngDE"_s);
    QVERIFY(german);
    QCOMPARE(german->text(), u"Deutsch"_s);
    QCOMPARE(find<TClickLabel>("lbLngPL")->text(), u"PL"_s);
    // After English and Czech, in code order, each after a separator; read by name alone, without a flag.
    int previousRight = find<QWidget>("lbLngCS")->geometry().right();
    for (const char* name : {"lbLngSepDE", "lbLngDE", "lbLngSepPL", "lbLngPL"}) {
        const QWidget* widget = find<QWidget>(name);
        QVERIFY2(widget->isVisible(), name);
        QVERIFY2(widget->x() > previousRight, name);
        previousRight = widget->geometry().right();
    }
    QVERIFY(!m_window->findChild<QWidget*>(u"imgLngDE"_s));

    // Reached by Tab after Czech, named for a screen reader, and pressed by a key like the others.
    find<QWidget>("lbLngCS")->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(find<QWidget>("lbLngCS")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), german);
    QCOMPARE(QAccessible::queryAccessibleInterface(german)->text(QAccessible::Name), u"Deutsch"_s);
    QTest::keyClick(german, Qt::Key_Return);
    QTRY_COMPARE(m_window->session().languageCode(), u"DE"_s);
    QTRY_VERIFY(m_window->session().isReady());
    QCOMPARE(firstName(), u"Turnierbaum8"_s);
    QCOMPARE(find<QLabel>("lbSearch")->text(), u"Suchtext:"_s);
    QCOMPARE(german->text(), u"Deutsch"_s);

    click("lbLngEN");
    QTRY_COMPARE(m_window->session().languageCode(), u"EN"_s);
    QTRY_VERIFY(m_window->session().isReady());
    QCOMPARE(firstName(), u"Bracket8"_s);
    QCOMPARE(find<QLabel>("lbSearch")->text(), u"Search text:"_s);
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowLanguage::linksOfMissingLanguagesHidden()
{
    QDir(m_fixture->dataDir(u"CS"_s)).removeRecursively();
    start();
    QVERIFY(find<TClickLabel>("lbLngEN")->isVisible());
    QVERIFY(!find<TClickLabel>("lbLngCS")->isVisible());
    QVERIFY(!find<TClickLabel>("imgLngCS")->isVisible());
    QVERIFY(!find<QLabel>("Label29")->isVisible());
    QVERIFY(find<TClickLabel>("lbLngEN")->toolTip().isEmpty()); // the code is data, never a tool tip
}

void TestWindowLanguage::firstStartUnderCzechLocale()
{
    // CTest runs this case once more with LANG=cs_CZ.UTF-8.
    if (QLocale::system().language() != QLocale::Czech)
        QSKIP("needs a Czech user locale");
    start();
    // The system table gives "cs"; the folder is "CS", and file names are case-sensitive here.
    QCOMPARE(m_window->session().languageCode(), u"CS"_s);
    QCOMPARE(m_window->dataDir(), m_fixture->programDir() + u"CS/"_s);
    QCOMPARE(firstName(), u"Pavouk8"_s);
    m_window->CloseDown();
    QCOMPARE(TIniFile(m_window->iniFileName()).readString(u"Settings"_s, u"Language"_s), u"CS"_s);
}

void TestWindowLanguage::unsavableSettingsToldOnce()
{
    // A folder where the settings file should be: no save can succeed, whoever runs the test.
    QVERIFY(QDir(m_fixture->programDir()).mkdir(u"brackora.ini"_s));
    start();
    click("lbLngCS");
    QTRY_COMPARE(m_window->session().languageCode(), u"CS"_s);
    QTRY_VERIFY(m_window->session().isReady());
    QCOMPARE(m_messages.texts.size(), 1);
    // Told in the language the person was reading; the reason names the file.
    QVERIFY2(m_messages.texts.first().startsWith(u"The settings could not be saved.\n\n"_s),
             qPrintable(m_messages.texts.first()));
    QVERIFY(m_messages.texts.first().contains(u"brackora.ini"_s));

    click("imgLngEN");
    QTRY_COMPARE(m_window->session().languageCode(), u"EN"_s);
    QTRY_VERIFY(m_window->session().isReady());
    m_window->close();
    QCOMPARE(m_messages.texts.size(), 1);
    QVERIFY(QFileInfo(m_fixture->programDir() + u"brackora.ini"_s).isDir());
}

void TestWindowLanguage::firstStartWithoutLanguageFiles()
{
    // The English folder's language files are gone: the first start has no language to fall back on, yet
    // the window must come up usable, in its built-in texts, and say why.
    QVERIFY(QDir().mkpath(m_fixture->dataDir(u"EN"_s) + u"res/Langs"_s));
    start();
    QCOMPARE(m_messages.texts, QStringList{u"Language not found"_s});
    QCOMPARE(m_window->session().languageCode(), u"EN"_s);
    QCOMPARE(firstName(), u"Bracket8"_s);
    QCOMPARE(find<QLabel>("lbSearch")->text(), u"Search text:"_s);
    QCOMPARE(find<QStackedWidget>("pcMain")->currentWidget()->objectName(), u"tsWelcome"_s);
}

void TestWindowLanguage::switchWithBadEntryKeepsTheLanguage()
{
    // One entry of the Czech files names no property: the switch still happens, is reported, and the
    // English favourites are not saved against the Czech catalogue.
    start();
    m_window->listModel()->toggleFavourite(0);
    m_fixture->writeFile(u"CS/res/Langs/bad.CS.lngu"_s, "[TfrmBKView]\r\nlbAll.Captionx=Bad key\r\n");
    click("lbLngCS");
    QTRY_COMPARE(m_messages.texts.size(), 1);
    QTRY_VERIFY(m_window->session().isReady());
    QVERIFY2(m_messages.texts.first().contains(u"Captionx"_s, Qt::CaseInsensitive),
             qPrintable(m_messages.texts.first()));
    QCOMPARE(m_window->session().languageCode(), u"CS"_s);
    QCOMPARE(firstName(), u"Pavouk8"_s);

    m_window->close();
    const TIniFile saved(m_window->iniFileName());
    QCOMPARE(saved.readString(u"Settings"_s, u"Language"_s), u"CS"_s);
    QCOMPARE(saved.readSection(u"Favorites.EN"_s).size(), 1);
}

TestWindowLanguage::TCommandPaths TestWindowLanguage::runCommands()
{
    TCommandPaths paths;
    TRecordingShell shell;
    TShellOverride shellOverride(shell);
    TQueuedSaveDialog saveDialog; // cancels
    SetSaveDialog(&saveDialog);
    TRecordingPrintDialog printDialog; // cancels
    TemplatePrinting::SetPrintDialog(&printDialog);
    m_messages.texts.clear();

    // A command that fails names its file in quotes at the end of its message.
    const auto toldPath = [this] {
        return m_messages.texts.isEmpty() ? QString() : m_messages.texts.takeFirst().section(u'"', -2, -2);
    };
    QTest::mouseClick(find<QPushButton>("sbOpen"), Qt::LeftButton);
    paths.opened = shell.targets().isEmpty() ? toldPath() : shell.targets().first();
    QTest::mouseClick(find<QPushButton>("sbSave"), Qt::LeftButton);
    paths.saved = saveDialog.requests.isEmpty() ? toldPath() : saveDialog.requests.first().proposedName;
    find<QAction>("miPreview")->trigger();
    paths.previewed = m_window->previewWindow()->source().templatePath;
    m_window->previewWindow()->close();
    if (find<QAction>("miPrint")->isEnabled()) {
        find<QAction>("miPrint")->trigger();
        paths.printed = printDialog.documents.isEmpty() ? toldPath() : printDialog.documents.first();
    }
    SetSaveDialog(nullptr);
    TemplatePrinting::SetPrintDialog(nullptr);
    return paths;
}

void TestWindowLanguage::sameVariantInBothLanguages_data()
{
    QTest::addColumn<int>("paper"); // the item of rgPaper
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("format"); // the radio button checked
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("tail"); // what follows the base name in the path of every command
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("printable");
    QTest::newRow("A4 PDF") << 1 << false << u"rbPDF"_s << QStringList{u"-A4.pdf"_s} << u"-A4.pdf"_s << true << true;
    QTest::newRow("Letter landscape SVG")
        << 3 << true << u"rbSVG"_s << QStringList{u"-Letter-L#1.svg"_s} << u"-Letter-L#1.svg"_s << true << true;
    QTest::newRow("screen ODP") << 5 << true << u"rbODP"_s << QStringList{u".odp"_s} << u".odp"_s << true << false;
    QTest::newRow("screen PDF") << 5 << true << u"rbPDF"_s << QStringList{u".pdf"_s} << u".pdf"_s << true << true;
    // No screen file at all: the path names no format, and still no caption.
    QTest::newRow("screen landscape, no file") << 5 << true << u"rbPDF"_s << QStringList{} << u"."_s << false << false;
}

void TestWindowLanguage::sameVariantInBothLanguages()
{
    QFETCH(int, paper);
    QFETCH(bool, landscape);
    QFETCH(QString, format);
    QFETCH(QStringList, files);
    QFETCH(QString, tail);
    QFETCH(bool, available);
    QFETCH(bool, printable);
    // Files that print: a PDF and an SVG page that can be read; the others only need to be there.
    const QByteArray svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"><rect width="50" height="50"/></svg>)";
    for (const QString& lang : {u"EN"_s, u"CS"_s}) {
        const QString base =
            lang + u'/' + TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, u"101"_s, lang).replace(u'\\', u'/');
        for (const QString& file : files)
            m_fixture->writeFile(base + file, file.endsWith(u".pdf"_s)   ? MakeTestPdf({{595, 842}})
                                              : file.endsWith(u".svg"_s) ? svg
                                                                         : QByteArray());
    }
    start();
    click("imgQAll");
    TDetailPanel* panel = m_window->detailPanel();
    const auto focusTemplate = [this] {
        m_window->list()->setCurrentIndex(m_window->listModel()->index(0, TTemplateListModel::ColTemplate));
    };
    focusTemplate();
    QTRY_VERIFY(panel->commandsEnabled() && !panel->detailTimer()->isActive());

    // The person's choice, made in English.
    QTest::mouseClick(panel->paperGroup()->button(paper), Qt::LeftButton);
    QTest::mouseClick(panel->orientationGroup()->button(landscape ? 1 : 0), Qt::LeftButton);
    find<QRadioButton>(format.toLatin1().constData())->setChecked(true);

    for (const QString& lang : {u"EN"_s, u"CS"_s}) {
        if (lang == u"CS"_s) {
            click("lbLngCS");
            QTRY_COMPARE(m_window->session().languageCode(), u"CS"_s);
            QTRY_VERIFY(m_window->session().isReady());
            click("imgQAll");
            focusTemplate();
            QTRY_VERIFY(panel->commandsEnabled() && !panel->detailTimer()->isActive());
            // The choice outlives the switch, shown in the new language's captions.
            QCOMPARE(panel->paperIndex(), paper);
            QCOMPARE(panel->landscape(), landscape);
            QCOMPARE(panel->paperGroup()->items().last(), u"Obrazovka"_s);
        }
        const QString path = m_fixture->dataDir(lang) + u"s1/t1/101/101-"_s + lang + u"-s1-t1"_s + tail;
        const TCommandPaths paths = runCommands();
        QCOMPARE(paths.opened, path);
        QCOMPARE(paths.saved, available ? QFileInfo(path).fileName() : path);
        QCOMPARE(paths.previewed, available ? path : QString());
        QCOMPARE(paths.printed, printable ? QFileInfo(path).fileName() : QString());
    }
}

QTEST_MAIN(TestWindowLanguage)
#include "test_window_language.moc"
