// Fill in ... as the window wires it: offered for a PDF variant with fields and otherwise disabled with the
// reason; the panel beside the preview fills a copy that the preview shows, Save as writes, the print dialog
// and a drag get, while the catalogue's file stays as it was; the values are remembered for the next start.
#include "FormPdf.h"
#include "FormWriters.h"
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
#include "forms/FormFields.h"
#include "localisation/UIConstants.h"
#include "support/IniFile.h"
#include "support/ShellOpen.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"

#include "FixtureBuilder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Five templates under one kind, group and sub; each id gets a different file below, so each row
// of the offered test meets one state of Fill in.
const char* const FixtureTemplates = R"(
  <kind name="Bracket" label="Brackets">
    <group name="Single elimination">
      <sub name="Sixteen">
        <template id="101" name="Bracket16">with fields</template>
        <template id="102" name="Plain">without fields</template>
        <template id="103" name="Eps">EPS only</template>
        <template id="104" name="Locked">encrypted</template>
        <template id="105" name="Broken">damaged</template>
      </sub>
    </group>
  </kind>)";

// 101: the sample generator's 16-line bracket with its fields; 102: a PDF without fields; 103: EPS alone;
// 104: an encrypted PDF with a field; 105: a file that is no PDF.
void writeFixture(TFixtureBuilder& fixture)
{
    // Every template file is written for style s1 and theme t1, the only pair in the catalogue.
    fixture.writeStyles({{u"s1"_s, u"Classic"_s}});
    fixture.writeThemes({{u"t1"_s, u"Blue"_s}});
    fixture.writeTemplates(QLatin1String(FixtureTemplates));
    // Writes one A4 PDF for an id under the EN data folder; pdfPath below reads the same file back
    // for 101.
    const auto pdf = [&fixture](const QString& id, const QByteArray& data) {
        fixture.writeFile(u"EN/"_s + TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, id) + u"-A4.pdf"_s, data);
    };
    pdf(u"101"_s, SampleGen::SampleBracketPdf(16, u"EN"_s, 1));
    pdf(u"102"_s, MakeTestPdf({{600, 800}}));
    // 103 gets only an EPS file and no PDF, so the chosen variant has nothing Fill in can open.
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"103"_s, {u"-A4#1.eps"_s});
    // One field makes 104 differ from 102 only by the encryption, so its hint comes from the
    // encryption and not from the lack of fields.
    FormPdf::TPdfRecipe locked;
    locked.fields = {FormPdf::Field(u"event"_s)};
    locked.encrypted = true;
    pdf(u"104"_s, FormPdf::Make(locked));
    // Starts like a PDF but has no body after the header, which yields the damaged hint rather
    // than the not-PDF one.
    pdf(u"105"_s, "%PDF-1.7\nnot really");
}

// One word from pdftotext's bounding-box output; ordering compares the top edge alone.
struct TWord
{
    // The yMin of the word's box, so a smaller value is higher on the page.
    double top = 0;
    QString text;
    bool operator<(const TWord& other) const { return top < other.top; }
};

// The words of a PDF as another reader finds them, top to bottom; empty when pdftotext is missing.
QList<TWord> pdfWords(const QString& path)
{
    // Without the tool every caller gets an empty list, which is why
    // filledCopySavedPrintedAndDragged skips instead of failing.
    const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
    if (pdftotext.isEmpty())
        return {};
    QProcess run;
    run.start(pdftotext, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, path, u"-"_s});
    // A run still busy after 60 seconds yields no words rather than partial output.
    if (!run.waitForFinished(60000))
        return {};
    // Captures the yMin attribute and the word text from each word element; xMin is matched only
    // to anchor the pattern.
    static const QRegularExpression word(u"<word xMin=\"[^\"]*\" yMin=\"([^\"]*)\"[^>]*>([^<]*)</word>"_s);
    QList<TWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(QString::fromUtf8(run.readAllStandardOutput())))
        words.append({m.captured(1).toDouble(), m.captured(2)});
    // Stable, so words sharing a top keep pdftotext's order: two words on one line at yMin 100
    // stay left to right.
    std::stable_sort(words.begin(), words.end());
    return words;
}

// With the default empty prefix every word matches, since any string starts with an empty one.
QStringList textsOf(const QList<TWord>& words, const QString& prefix = {})
{
    QStringList texts;
    for (const TWord& word : words) {
        if (word.text.startsWith(prefix))
            texts << word.text;
    }
    return texts;
}

// Padded to two digits, i = 1 gives Hráč01 and i = 16 gives Hráč16, so text order and number order
// agree.
QString sixteenNames()
{
    // A column copied from a spreadsheet: CR LF after every cell.
    QString text;
    for (int i = 1; i <= 16; ++i)
        text += u"Hráč%1\r\n"_s.arg(i, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

// Each slot starts its own window from a fresh fixture through init and closes it in cleanup.
class TestWindowFill : public TWindowTestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offeredForPdfsWithFields_data();
    void offeredForPdfsWithFields();
    void filledCopySavedPrintedAndDragged();
    void problemsAreToldInThePanel_data();
    void problemsAreToldInThePanel();
    void valuesRememberedForTheNextStart();
    void problemsFollowTheLanguage();
    void panelKeysAreItsControls();

private:
    // Looks a widget or action up by object name inside the main window.
    template <typename T> T* find(const char* name) const { return WindowTest::Find<T>(m_window.get(), name); }
    void startWindow() { QVERIFY(WindowTest::Start(m_window, m_fixture->programDir())); }
    TPreviewWindow* preview() const { return m_window->previewWindow(); }
    void focusRow(const QString& id);
    QString pdfPath(const QString& id) const;
    // Fill in ... on the focused row, until the preview shows the filled copy.
    void openFillIn();
    // Waits until the preview shows a filled copy drawn after now.
    void waitForRedraw();
};

void TestWindowFill::init()
{
    setUpWindowTest(writeFixture);
}

void TestWindowFill::cleanup()
{
    tearDownWindowTest();
}

void TestWindowFill::focusRow(const QString& id)
{
    // Clicks imgQAll before searching, so the scan below runs over the model as it stands after
    // that click.
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    int row = 0;
    // Linear scan by template ID; the check after it fails the test when no row has the ID.
    while (row < m_window->listModel()->rowCount() && m_window->listModel()->item(row)->ID != id)
        ++row;
    QVERIFY(row < m_window->listModel()->rowCount());
    m_window->list()->setCurrentIndex(m_window->listModel()->index(row, TTemplateListModel::ColTemplate));
    // The template field shows the ID between a space and a hyphen, as in " 101-", once the detail
    // for the row is loaded.
    QTRY_VERIFY(find<QLineEdit>("edTemplate")->text().contains(u' ' + id + u'-'));
    // Waiting for the detail timer to stop means the detail panel and the commands are settled
    // before the caller acts.
    QTRY_VERIFY(!m_window->detailPanel()->detailTimer()->isActive());
}

QString TestWindowFill::pdfPath(const QString& id) const
{
    return m_fixture->dataDir() + u"s1/t1/"_s + id + u'/' + id + u"-EN-s1-t1-A4.pdf"_s;
}

void TestWindowFill::waitForRedraw()
{
    // The spy is created before the current files are read, so a draw that ends after this point
    // is counted.
    QSignalSpy drawn(preview(), &TPreviewWindow::pageDrawn);
    const QStringList before = preview()->source().files;
    // A redraw that finished before the call already sits in before, so this waits for a further
    // copy and a draw after it.
    QTRY_VERIFY(preview()->source().files != before && !drawn.isEmpty());
}

void TestWindowFill::openFillIn()
{
    // Spying before the trigger keeps the first draw of the filled copy from being missed.
    QSignalSpy drawn(preview(), &TPreviewWindow::pageDrawn);
    QVERIFY(find<QAction>("miFillIn")->isEnabled());
    find<QAction>("miFillIn")->trigger();
    QVERIFY(preview()->isVisible());
    QVERIFY(find<QWidget>("pFill")->isVisible());
    QTRY_VERIFY(!drawn.isEmpty());
    // The preview keeps the catalogue file as its template while it shows another file: the filled
    // copy.
    QCOMPARE(preview()->source().templatePath, pdfPath(u"101"_s));
    QVERIFY(preview()->source().files.first() != pdfPath(u"101"_s));
}

void TestWindowFill::offeredForPdfsWithFields_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("format");   // the format button clicked, -1: as chosen
    // Keys into the hints map of the test; an empty hint means the command must be enabled.
    QTest::addColumn<QString>("hint"); // the constant, empty: enabled
    QTest::newRow("PDF with fields") << u"101"_s << -1 << QString();
    QTest::newRow("PDF without fields") << u"102"_s << -1 << u"nofields"_s;
    QTest::newRow("EPS") << u"103"_s << -1 << u"notpdf"_s;
    QTest::newRow("encrypted") << u"104"_s << -1 << u"encrypted"_s;
    QTest::newRow("damaged") << u"105"_s << -1 << u"damaged"_s;
}

void TestWindowFill::offeredForPdfsWithFields()
{
    QFETCH(QString, id);
    QFETCH(QString, hint);
    startWindow();
    const TUiTexts& texts = m_window->session().texts();
    const QMap<QString, QString> hints{{u"nofields"_s, texts.msg_fill_nofields},
                                       {u"notpdf"_s, texts.msg_fill_notpdf},
                                       {u"encrypted"_s, texts.msg_fill_encrypted},
                                       {u"damaged"_s, texts.msg_fill_damaged}};
    auto* miFillIn = find<QAction>("miFillIn");
    QCOMPARE(miFillIn->text(), u"Fill in ..."_s); // from the language file
    // Right after Preview; Ctrl+E is its key and no other command's.
    const QList<QAction*> items = find<QMenu>("pumList")->actions();
    // The menu order is checked by index: Fill in directly follows Preview in pumList.
    QCOMPARE(items.indexOf(miFillIn), items.indexOf(find<QAction>("miPreview")) + 1);
    // Ctrl+E is the key in either window, and no other command's there.
    const QKeySequence key(Qt::CTRL | Qt::Key_E);
    // Checks the main window with miFillIn and the preview with its own fill action.
    for (const auto& [window, own] : {std::pair<QWidget*, QAction*>{m_window.get(), miFillIn},
                                      std::pair<QWidget*, QAction*>{preview(), preview()->fillInAction()}}) {
        QCOMPARE(own->shortcut(), key);
        for (QAction* action : m_window->findChildren<QAction*>()) {
            // Actions without a widget parent have no window and are skipped; the rest count only
            // when their widget sits in the window being checked.
            const auto* owner = qobject_cast<QWidget*>(action->parent());
            if (action != own && owner && owner->window() == window)
                QVERIFY2(!action->shortcuts().contains(key), qPrintable(action->objectName()));
        }
    }
    // With no row focused the command is off and its tip gives the no-template reason.
    QVERIFY(!miFillIn->isEnabled());
    QCOMPARE(miFillIn->toolTip(), texts.msg_fill_notemplate);

    focusRow(id);
    for (QAction* action : {miFillIn, preview()->fillInAction()}) {
        QCOMPARE(action->isEnabled(), hint.isEmpty());
        // An enabled action's tip is just its text; a disabled one's is the message for its hint.
        QCOMPARE(action->toolTip(), hint.isEmpty() ? action->text() : hints.value(hint));
    }
    // Ctrl+E opens the panel only where there is something to fill.
    QTest::keyClick(m_window->list(), Qt::Key_E, Qt::ControlModifier);
    // A QTRY wait, so a preview that opens later than the key press still passes.
    QTRY_COMPARE(preview()->isVisible(), hint.isEmpty());
    QCOMPARE(find<QWidget>("pFill")->isVisible(), hint.isEmpty());
    // No message box may appear for any row, enabled or not.
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowFill::filledCopySavedPrintedAndDragged()
{
    // pdfWords would return nothing here, and every check on the filled text would fail for that
    // alone.
    if (QStandardPaths::findExecutable(u"pdftotext"_s).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    TQueuedSaveDialog saveDialog;
    SetSaveDialog(&saveDialog);
    TRecordingPrintDialog printDialog;
    TemplatePrinting::SetPrintDialog(&printDialog);
    // The guard puts both dialogs back to nullptr even when a failed check leaves the test early.
    const auto restore = qScopeGuard([] {
        SetSaveDialog(nullptr);
        TemplatePrinting::SetPrintDialog(nullptr);
    });
    // The template's bytes are read before the window starts, to prove at the end that filling
    // never wrote to it.
    QFile original(pdfPath(u"101"_s));
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray templateBytes = original.readAll();
    original.close();

    startWindow();
    focusRow(u"101"_s);
    openFillIn();
    find<QLineEdit>("edFillEvent")->setText(u"Přebor Žďáru"_s);
    auto* participants = find<QPlainTextEdit>("mmFillParticipants");
    participants->setFocus();
    // Pasting through the clipboard and Ctrl+V feeds the field the CR LF line ends a spreadsheet
    // gives.
    QApplication::clipboard()->setText(sixteenNames());
    QTest::keyClick(participants, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(participants->toPlainText().contains(u"Hráč16"_s));
    find<QRadioButton>("rbFillSeeded")->click();
    waitForRedraw();
    // Sixteen names fit the sixteen lines, so no problem is shown.
    QVERIFY(find<QLabel>("lbFillProblems")->isHidden());

    // The answer has no extension; the saved file is read back as target plus .pdf.
    const QString target = m_fixture->programDir() + u"filled"_s; // the extension is added
    saveDialog.answers.push_back(target);
    find<QPushButton>("btnFillSave")->click();
    QCOMPARE(saveDialog.requests.size(), 1);
    // The save proposes the template's own file name, not the copy's.
    QCOMPARE(saveDialog.requests.first().proposedName, u"101-EN-s1-t1-A4.pdf"_s);
    const QList<TWord> words = pdfWords(target + u".pdf"_s);
    const QStringList players = textsOf(words, u"Hráč"_s);
    QCOMPARE(players.size(), 16);
    // With seeding, the first two names from the top are seed 1 and seed 16, which meet in the
    // first match.
    QCOMPARE(players.first(), u"Hráč01"_s); // seed 1 on the top line
    QCOMPARE(players.at(1), u"Hráč16"_s);   // meets seed 16
    // pdftotext splits the event name at its space, so both words are looked for on their own.
    QVERIFY2(textsOf(words).contains(u"Přebor"_s) && textsOf(words).contains(u"Žďáru"_s),
             qPrintable(textsOf(words).join(u' ')));

    // The drag and the print take a filled copy too, under the template's name.
    QVERIFY(preview()->dragFile);
    const QString dragged = preview()->dragFile();
    // A different path from the catalogue file but the same file name, so what is dropped carries
    // the template's name.
    QVERIFY(dragged != pdfPath(u"101"_s));
    QCOMPARE(QFileInfo(dragged).fileName(), u"101-EN-s1-t1-A4.pdf"_s);
    QCOMPARE(textsOf(pdfWords(dragged), u"Hráč"_s), players);
    // Dragged out, the copy stays fillable; what the preview and the printer draw (with a renderer that draws
    // no form fields) has the names in its pages.
    QCOMPARE(FormFields::TFormDocument::FromFile(dragged).info().problem, FormFields::TProblem::None);
    QCOMPARE(FormFields::TFormDocument::FromFile(preview()->source().files.first()).info().problem,
             FormFields::TProblem::NoFields);
    preview()->printAction()->trigger();
    QCOMPARE(printDialog.documents, QStringList{u"101-EN-s1-t1-A4.pdf"_s});
    QCOMPARE(printDialog.parents, QList<QWidget*>{preview()});
    // After the print the file at the dragged path reports NoFields as well, yet holds the same
    // names as before.
    QCOMPARE(FormFields::TFormDocument::FromFile(dragged).info().problem, FormFields::TProblem::NoFields);
    QCOMPARE(textsOf(pdfWords(dragged), u"Hráč"_s), players);

    // Preview shows the template as it is again, without the panel.
    find<QAction>("miPreview")->trigger();
    // Preview on its own hides the panel and shows the catalogue file itself.
    QVERIFY(find<QWidget>("pFill")->isHidden());
    QCOMPARE(preview()->source().files, QStringList{pdfPath(u"101"_s)});
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Equal bytes mean neither filling, saving, dragging nor printing touched the template.
    QCOMPARE(original.readAll(), templateBytes);
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowFill::problemsAreToldInThePanel_data()
{
    QTest::addColumn<QString>("participants");
    QTest::addColumn<QStringList>("told"); // parts of the text shown; none: no problem
    // Sixteen names, the bracket's size, give no problem.
    QTest::newRow("sixteen") << sixteenNames() << QStringList();
    // The message names both the count given and the count the bracket takes.
    QTest::newRow("seventeen") << sixteenNames() + u"Extra"_s << QStringList{u"17"_s, u"16"_s};
    // Lines of only blanks count as no participants.
    QTest::newRow("empty") << u"\n  \n"_s << QStringList{u"empty"_s};
    // The markup must reach the label as text, and the message must quote the second line's length
    // of 5000.
    QTest::newRow("markup as text") << u"<b>A</b>\n"_s + QString(5000, u'x') << QStringList{u"5000"_s};
}

void TestWindowFill::problemsAreToldInThePanel()
{
    QFETCH(QString, participants);
    QFETCH(QStringList, told);
    startWindow();
    focusRow(u"101"_s);
    openFillIn();
    // Problems are checked right after the text is set, with no wait.
    find<QPlainTextEdit>("mmFillParticipants")->setPlainText(participants);
    auto* problems = find<QLabel>("lbFillProblems");
    QCOMPARE(problems->isVisible(), !told.isEmpty());
    // Plain text format keeps markup typed into the participants from being rendered in the label.
    QCOMPARE(problems->textFormat(), Qt::PlainText);
    for (const QString& part : told)
        QVERIFY2(problems->text().contains(part), qPrintable(problems->text()));
    // The pages are drawn again, problems or not.
    waitForRedraw();
}

void TestWindowFill::valuesRememberedForTheNextStart()
{
    startWindow();
    focusRow(u"101"_s);
    openFillIn();
    // The newline is removed before the text is set, so the field, the ini and the next start all
    // hold PřeborŽďáru.
    find<QLineEdit>("edFillEvent")->setText(u"Přebor\nŽďáru"_s.remove(u'\n'));
    find<QLineEdit>("edFillDate")->setText(u"1. 5. 2027"_s);
    find<QLineEdit>("edFillPlace")->setText(u"Brno"_s);
    find<QPlainTextEdit>("mmFillParticipants")->setPlainText(u"Anna\nBára"_s);
    find<QRadioButton>("rbFillListed")->click();
    waitForRedraw();
    // Closing and destroying the window writes the settings that the next start reads back.
    m_window->close();
    m_window.reset();
    const TIniFile ini(m_fixture->programDir() + u"brackora.ini"_s);
    // The event is stored under the FillIn section with the key Event.
    QCOMPARE(ini.value(u"FillIn"_s, u"Event"_s), std::optional<QString>(u"PřeborŽďáru"_s));

    startWindow();
    focusRow(u"101"_s);
    openFillIn();
    QCOMPARE(find<QLineEdit>("edFillEvent")->text(), u"PřeborŽďáru"_s);
    QCOMPARE(find<QLineEdit>("edFillDate")->text(), u"1. 5. 2027"_s);
    QCOMPARE(find<QLineEdit>("edFillPlace")->text(), u"Brno"_s);
    QCOMPARE(find<QPlainTextEdit>("mmFillParticipants")->toPlainText(), u"Anna\nBára"_s);
    QVERIFY(find<QRadioButton>("rbFillListed")->isChecked());
}

void TestWindowFill::problemsFollowTheLanguage()
{
    // The Czech data folder gets a catalogue, so the switch below can load one and succeed.
    m_fixture->writeStyles({{u"s1"_s, u"Klasik"_s}}, u"CS"_s);
    m_fixture->writeThemes({{u"t1"_s, u"Modrá"_s}}, u"CS"_s);
    m_fixture->writeTemplates(QLatin1String(FixtureTemplates), u"CS"_s);
    startWindow();
    focusRow(u"101"_s);
    openFillIn();
    // An empty list yields the empty-list problem, shown here in English.
    find<QPlainTextEdit>("mmFillParticipants")->setPlainText(QString());
    auto* problems = find<QLabel>("lbFillProblems");
    QCOMPARE(problems->text(), u"The list of participants is empty."_s);

    QTest::mouseClick(find<TClickLabel>("lbLngCS"), Qt::LeftButton);
    QTRY_COMPARE(m_window->session().languageCode(), u"CS"_s);
    QTRY_VERIFY(m_window->session().isReady());
    // The label that is already shown changes language with the switch, without the panel being
    // filled again.
    QCOMPARE(problems->text(), u"Seznam účastníků je prázdný."_s);
}

void TestWindowFill::panelKeysAreItsControls()
{
    // The preview closes on Space and pages with the arrows; in the panel those keys work its controls.
    TQueuedSaveDialog saveDialog; // answers "cancelled"
    SetSaveDialog(&saveDialog);
    const auto restore = qScopeGuard([] { SetSaveDialog(nullptr); });
    startWindow();
    focusRow(u"101"_s);
    openFillIn();
    auto* save = find<QPushButton>("btnFillSave");
    save->setFocus();
    // Space presses the focused button: the save dialog is asked once and the preview stays open.
    QTest::keyClick(save, Qt::Key_Space);
    QCOMPARE(saveDialog.requests.size(), 1);
    QVERIFY(preview()->isVisible());

    auto* seeded = find<QRadioButton>("rbFillSeeded");
    seeded->setFocus();
    // Down moves the check from Seeded to Listed, so the arrow serves the radio group instead of
    // paging.
    QTest::keyClick(seeded, Qt::Key_Down);
    QVERIFY(find<QRadioButton>("rbFillListed")->isChecked());
    QVERIFY(preview()->isVisible());

    // Escape still closes the preview, from the panel too.
    QTest::keyClick(find<QLineEdit>("edFillEvent"), Qt::Key_Escape);
    // Escape still reaches the preview from a panel field and closes it.
    QVERIFY(!preview()->isVisible());
}

QTEST_MAIN(TestWindowFill)
#include "test_window_fill.moc"
