/*
 * Drives the whole main window against a small catalogue on disk to check how the detail panel,
 * the open and save commands, favourites, the settings file and the export shortcut behave
 * together. Before each test, init builds a fresh fixture folder and installs recording doubles
 * for message boxes and the shell. Each test then starts the window and drives it through the
 * list, buttons, actions and keys. Helpers map fixture ids to list rows and expected file paths,
 * and focusRow waits for the panel's detail timer to stop so later checks see a settled panel.
 * Tests that need save dialogs queue answers in a TQueuedSaveDialog and register it before the
 * window starts; cleanup destroys the window first and then clears the global hooks.
 */
#include "TestDoubles.h"
#include "WindowTestSupport.h"
#include "app/FrmBKView.h"
#include "browser/WindowPlacement.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "support/IniFile.h"
#include "support/ShellOpen.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"
#include "support/widgets/RadioGroup.h"
#include "support/widgets/UpDown.h"

#include "FixtureBuilder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The catalogue as XML. The expected titles are built from its names: for 102 they read "Bracket -
// Single elimination, Bracket16/16, Eight teams", which is the kind's name, the group, the
// template name joined to its text, and the sub name.
const char* const FixtureTemplates = R"(
  <kind name="Bracket" label="Brackets">
    <group name="Single elimination">
      <sub name="Eight teams">
        <template id="101" name="Bracket8">for eight teams</template>
        <template id="102" name="Bracket16">/16</template>
      </sub>
    </group>
  </kind>
  <kind name="Set">
    <group name="Sets">
      <sub name="Tennis"><template id="301" name="Score">sheet</template></sub>
    </group>
  </kind>)";

// Written as 102's A4 PDF, so the save tests can compare each copy byte for byte.
const QByteArray PdfContent = "%PDF-1.4 fixture of 102";

// Four rows: 101 in two styles, 102 and 301 in one. 101 (Classic) has an A4 page series of three thumbnails
// and an EPS file per page; 102 has an A4 PDF with known content and a Letter landscape DOC.
void writeFixture(TFixtureBuilder& fixture)
{
    // s1 and s2 are the style ids behind the names Classic and Modern; rowOf's default style
    // "Classic" therefore selects s1 rows.
    fixture.writeStyles({{u"s1"_s, u"Classic"_s}, {u"s2"_s, u"Modern"_s}});
    fixture.writeThemes({{u"t1"_s, u"Blue"_s}});
    fixture.writeTemplates(QLatin1String(FixtureTemplates));
    // Only the Classic 101 row has EPS pages and page thumbnails, which is why its page counter
    // reads 1/3.
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"101"_s,
                             {u"-A4.pdf"_s, u"-A4#1.eps"_s, u"-A4#2.eps"_s, u"-A4#3.eps"_s});
    fixture.addThumbs(u"s1"_s, u"t1"_s, u"101"_s, {u"-A4#01.gif"_s, u"-A4#02.gif"_s, u"-A4#03.gif"_s});
    // The Modern copy of 101 has only a PDF; it gives 101 its second row.
    fixture.addTemplateFiles(u"s2"_s, u"t1"_s, u"101"_s, {u"-A4.pdf"_s});
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"102"_s, {u"-Letter-L.doc"_s});
    // 102's PDF is written directly under EN/ rather than through addTemplateFiles, so that its
    // bytes are the known PdfContent.
    fixture.writeFile(u"EN/"_s + TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, u"102"_s) + u"-A4.pdf"_s, PdfContent);
    fixture.addThumbs(u"s1"_s, u"t1"_s, u"102"_s, {u"-A4.gif"_s});
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"301"_s, {u"-A4.pdf"_s, u".ppt"_s});
}

} // namespace

// The detail panel, the commands, the settings and the favourites as the whole window wires them.
class TestWindowDetail : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detailFollowsTheLastFocusChange();
    void openCommands_data();
    void openCommands();
    void saveAsCopiesTheFile_data();
    void saveAsCopiesTheFile();
    void openWithoutProgramOffersACopy();
    void nothingOverlaps_data();
    void nothingOverlaps();
    void hiddenFocusedRowEmptiesThePanel();
    void favouritesView();
    void settingsRoundTrip();
    void absurdPlacementIsSavedFitted_data();
    void absurdPlacementIsSavedFitted();
    void groupCaptionsArePadded();
    void openRightAfterFocusMove_data();
    void openRightAfterFocusMove();
    void exportShortcutWritesTheFragment();
    void exportIntoRelativeFolder();
    void closingDuringLoadKeepsFavourites();

private:
    // Looks up a child widget or action of the running window by its object name through
    // WindowTest::Find.
    template <typename T> T* find(const char* name) const { return WindowTest::Find<T>(m_window.get(), name); }
    void startWindow();
    // Clicking this label lists every catalogue row. Tests click it before rowOf, which searches
    // only the rows the model currently holds.
    void showAll() { QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton); }
    int rows() const { return m_window->listModel()->rowCount(); }
    // Returns the model row whose item matches both ID and style name, or -1. The style is needed
    // because 101 appears in two styles.
    int rowOf(const QString& id, const QString& style = u"Classic"_s) const;
    // Focuses the row and waits until the panel shows it.
    void focusRow(int row);
    // Builds the data-folder path of a template file with forward slashes, in the form the tests
    // compare against the shell double's recorded targets.
    QString templatePath(const QString& id, const QString& suffix, const QString& style = u"s1"_s) const;
    // Rectangle of the row's template column in viewport coordinates, used as a click or
    // double-click target.
    QRect rowRect(int row) const;
    TDetailPanel* panel() const { return m_window->detailPanel(); }
    QString identifier() const { return find<QLineEdit>("edTemplate")->text(); }

    std::unique_ptr<TFixtureBuilder> m_fixture;
    std::unique_ptr<TfrmBKView> m_window;
    // Records message texts and questions and hands out queued answers; installed as the global
    // message box in init.
    TRecordingMessageBox m_messages;
    TRecordingShell m_shell;
    // Keeps the shell double in place while it lives; cleanup resets it only after the window is
    // gone.
    std::unique_ptr<TShellOverride> m_shellOverride;
};

void TestWindowDetail::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    QVERIFY(m_fixture->isValid());
    writeFixture(*m_fixture);
    // Fresh recorders, so texts, questions and shell targets from an earlier test never count in
    // this one.
    m_messages = TRecordingMessageBox();
    SetMessageBox(&m_messages);
    m_shell = TRecordingShell();
    m_shellOverride = std::make_unique<TShellOverride>(m_shell);
}

void TestWindowDetail::cleanup()
{
    // The window goes first, so anything it does while being destroyed still finds the shell
    // override and the fixture folder in place.
    m_window.reset();
    m_shellOverride.reset();
    m_fixture.reset();
    // Clears the global hooks; save dialogs live on each test's stack and would otherwise be left
    // dangling for the next test.
    SetMessageBox(nullptr);
    SetSaveDialog(nullptr);
}

void TestWindowDetail::startWindow()
{
    // Starts the window on the fixture's program folder and checks that the start reported
    // success.
    QVERIFY(WindowTest::Start(m_window, m_fixture->programDir()));
}

int TestWindowDetail::rowOf(const QString& id, const QString& style) const
{
    // Linear scan over the rows the model holds now, so the result depends on the current filter.
    for (int row = 0; row < rows(); ++row) {
        const TTemplateItem* item = m_window->listModel()->item(row);
        if (item->ID == id && item->Style == style)
            return row;
    }
    return -1;
}

void TestWindowDetail::focusRow(int row)
{
    // Catches a -1 from rowOf before it is used as an index.
    QVERIFY(row >= 0);
    const TTemplateItem* item = m_window->listModel()->item(row);
    // Moves the current index the way keyboard navigation does, without a click.
    m_window->list()->setCurrentIndex(m_window->listModel()->index(row, TTemplateListModel::ColTemplate));
    // The field reads, for example, "Template ID: 102-EN-s1-t1"; matching " 102-" means the panel
    // shows this row and not merely one whose id contains the text.
    QTRY_VERIFY(identifier().contains(u' ' + item->ID + u'-'));
    // Also waits for the detail pause to end, so no pending refresh changes the panel under the
    // caller's checks.
    QTRY_VERIFY(!panel()->detailTimer()->isActive());
}

QString TestWindowDetail::templatePath(const QString& id, const QString& suffix, const QString& style) const
{
    // Takes the style id (s1 or s2) and the theme t1, not the style's display name.
    QString base = TFixtureBuilder::fileBase(style, u"t1"_s, id);
    base.replace(u'\\', u'/');
    return m_fixture->dataDir() + base + suffix;
}

QRect TestWindowDetail::rowRect(int row) const
{
    return m_window->list()->visualRect(m_window->listModel()->index(row, TTemplateListModel::ColTemplate));
}

void TestWindowDetail::detailFollowsTheLastFocusChange()
{
    startWindow();
    showAll();
    // Settles the panel on 101 first, so the later changes start from an idle timer.
    focusRow(rowOf(u"101"_s));
    QSignalSpy refreshes(panel(), &TDetailPanel::refreshRequested);
    QElapsedTimer sinceLastChange;
    qint64 refreshedAfter = -1;
    // Stores how long after the final focus change the refresh arrived; it stays -1 if none comes.
    connect(panel(), &TDetailPanel::refreshRequested, this, [&] { refreshedAfter = sinceLastChange.elapsed(); });

    // Unlike focusRow, this does not wait, so several changes can land inside one pause.
    auto focus = [this](int row) {
        m_window->list()->setCurrentIndex(m_window->listModel()->index(row, TTemplateListModel::ColTemplate));
    };
    focus(rowOf(u"101"_s, u"Modern"_s));
    focus(rowOf(u"301"_s));
    // Let most of the first pause run out, then change the focus once more.
    QTRY_VERIFY(panel()->detailTimer()->remainingTime() < 120);
    // The two quick changes have not produced a refresh yet.
    QCOMPARE(refreshes.count(), 0);
    focus(rowOf(u"102"_s));
    // The stopwatch starts right after the final change, so refreshedAfter measures from that
    // change.
    sinceLastChange.start();

    // Three focus changes end in exactly one refresh.
    QTRY_COMPARE(refreshes.count(), 1);
    // The old pause had less than 120 ms left, yet the refresh comes at least 230 ms after the
    // last change. The change therefore restarted the pause instead of letting the old one fire.
    QVERIFY2(refreshedAfter >= 230, qPrintable(QString::number(refreshedAfter)));
    QVERIFY(!panel()->detailTimer()->isActive());
    QCOMPARE(identifier(), u"Template ID: 102-EN-s1-t1"_s);
    QCOMPARE(find<QLabel>("lbTmplTitle")->text(), u"Bracket - Single elimination, Bracket16/16, Eight teams"_s);
    QVERIFY(panel()->formatButton(0)->isEnabled());  // PDF in A4 portrait
    QVERIFY(!panel()->formatButton(6)->isEnabled()); // DOC only in Letter landscape
}

void TestWindowDetail::openCommands_data()
{
    // Each row names one way to open the template, and the file suffix that should reach the
    // shell.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("double click") << "double click"
                                  << "-A4.pdf";
    QTest::newRow("Enter in the list") << "enter"
                                       << "-A4.pdf";
    QTest::newRow("sbOpen") << "sbOpen"
                            << "-A4.pdf";
    QTest::newRow("preview picture") << "imgPreview"
                                     << "-A4.pdf";
    QTest::newRow("popup item") << "miOpenTemplate"
                                << "-A4.pdf";
    // Only the format picture opens a page file, and it is page 2 because the test steps the page
    // counter once before triggering.
    QTest::newRow("format picture: the page shown") << "imgEPS"
                                                    << "-A4#2.eps";
}

void TestWindowDetail::openCommands()
{
    QFETCH(QString, trigger);
    QFETCH(QString, suffix);
    startWindow();
    showAll();
    const int row = rowOf(u"101"_s);
    focusRow(row);
    QCOMPARE(find<QLabel>("lbPages")->text(), u"1/3"_s);
    // The up button moves to page 2, which the EPS trigger then opens as "#2".
    QTest::mouseClick(find<TUpDown>("udPages")->upButton(), Qt::LeftButton);
    QCOMPARE(find<QLabel>("lbPages")->text(), u"2/3"_s);

    if (trigger == u"double click")
        QTest::mouseDClick(m_window->list()->viewport(), Qt::LeftButton, {}, rowRect(row).center());
    else if (trigger == u"enter")
        QTest::keyClick(m_window->list(), Qt::Key_Return);
    else if (trigger == u"sbOpen")
        QTest::mouseClick(find<QPushButton>("sbOpen"), Qt::LeftButton);
    else if (trigger == u"miOpenTemplate")
        find<QAction>("miOpenTemplate")->trigger();
    else
        QTest::mouseClick(find<QLabel>(trigger.toLatin1().constData()), Qt::LeftButton);

    // Exactly one file reaches the shell: the A4 PDF for every trigger except the format picture.
    QCOMPARE(m_shell.targets(), QStringList{templatePath(u"101"_s, suffix)});
    QVERIFY(m_messages.texts.isEmpty());
    // Only clicking the EPS picture checks format button 1; every other way keeps the previous
    // format choice.
    QCOMPARE(panel()->formatButton(1)->isChecked(), trigger == u"imgEPS");
}

void TestWindowDetail::saveAsCopiesTheFile_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("sbSave") << "sbSave";
    QTest::newRow("popup item") << "miSave";
}

void TestWindowDetail::saveAsCopiesTheFile()
{
    QFETCH(QString, trigger);
    QTemporaryDir target;
    QVERIFY(target.isValid());
    TQueuedSaveDialog dialog;
    // The answer has no extension, yet the copy appears as copy.pdf, so the save adds the source
    // file's extension.
    dialog.answers.push_back(target.filePath(u"copy"_s));
    SetSaveDialog(&dialog);
    startWindow();
    showAll();
    focusRow(rowOf(u"102"_s));

    if (trigger == u"sbSave")
        QTest::mouseClick(find<QPushButton>("sbSave"), Qt::LeftButton);
    else
        find<QAction>("miSave")->trigger();

    QCOMPARE(dialog.requests.size(), 1);
    QCOMPARE(dialog.requests[0].title, u"Save template as ..."_s);
    // The proposed name is the file base plus the chosen paper's suffix: 102-EN-s1-t1 and -A4.pdf.
    QCOMPARE(dialog.requests[0].proposedName, u"102-EN-s1-t1-A4.pdf"_s);
    const QString copy = target.filePath(u"copy.pdf"_s);
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), PdfContent);
    // After saving, the copy itself is handed to the shell.
    QCOMPARE(m_shell.targets(), QStringList{copy});
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowDetail::openWithoutProgramOffersACopy()
{
    QTemporaryDir target;
    QVERIFY(target.isValid());
    TQueuedSaveDialog dialog;
    dialog.answers.push_back(target.filePath(u"copy"_s));
    SetSaveDialog(&dialog);
    startWindow();
    showAll();
    focusRow(rowOf(u"102"_s));
    // The first open hands 102's original PDF to the shell double; that path is kept for the
    // report below.
    QTest::mouseClick(find<QPushButton>("sbOpen"), Qt::LeftButton);
    QCOMPARE(m_shell.targets().size(), 1);
    const QString original = m_shell.targets().constFirst();

    // The desktop's helper says later that no program takes the type: the person hears it, with the file,
    // and takes the offered copy.
    m_messages.answers.push_back(true);
    // Calls the notifier directly, in place of the desktop reporting back.
    ShellNotifier().reportNoProgram(original);
    QCOMPARE(m_messages.questions.size(), 1);
    const QString question = m_messages.questions.constFirst();
    // The question starts with the file type and the file's path in the platform's native form.
    QVERIFY2(
        question.startsWith(u"No program on this computer opens PDF files.\n\""_s + QDir::toNativeSeparators(original)),
        qPrintable(question));
    QVERIFY2(question.endsWith(u"Save a copy of the template with \"Save as ...\" instead?"_s), qPrintable(question));
    QCOMPARE(dialog.requests.size(), 1);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The first save dialog opens in the Documents folder, or in the home folder when Documents
    // does not exist.
    QCOMPARE(dialog.requests[0].folder, QFileInfo(documents).isDir() ? documents : QDir::homePath());
    QFile copy(target.filePath(u"copy.pdf"_s));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), PdfContent);
    // The copy is not handed to the desktop that has just said it cannot open it.
    QCOMPARE(m_shell.targets(), QStringList{original});
    QVERIFY(m_messages.texts.isEmpty());
    // A copy that finds no program either is only told of: no copy of a copy.
    ShellNotifier().reportNoProgram(target.filePath(u"copy.pdf"_s));
    // Still only the earlier question; this second report adds just one plain message.
    QCOMPARE(m_messages.questions.size(), 1);
    QCOMPARE(m_messages.texts.size(), 1);

    // The next save starts where this one wrote, in this run and the next.
    QTest::mouseClick(find<QPushButton>("sbSave"), Qt::LeftButton);
    QCOMPARE(dialog.requests.size(), 2);
    // The second request starts in the folder where the copy was written.
    QCOMPARE(dialog.requests[1].folder, target.path());
    m_window->CloseDown();
    // CloseDown writes the settings, and the folder is kept there as SaveFolder.
    QCOMPARE(TIniFile(m_window->iniFileName()).readString(u"Settings"_s, u"SaveFolder"_s), target.path());
}

void TestWindowDetail::nothingOverlaps_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("smallest window") << QSize(992, 725);
    QTest::newRow("designed size") << QSize(992, 760);
    QTest::newRow("maximised on a large screen") << QSize(2560, 1600);
}

void TestWindowDetail::nothingOverlaps()
{
    QFETCH(QSize, size);
    startWindow();
    showAll();
    focusRow(rowOf(u"102"_s));
    m_window->resize(size);
    // Waits until the window reports the new size and the panel fills its parent's height before
    // measuring anything.
    QTRY_COMPARE(m_window->size(), size);
    QTRY_COMPARE(panel()->height(), panel()->parentWidget()->height());

    // Each part of the panel lies whole inside it, the panel inside the window, and no part over another.
    const QRect window = m_window->rect();
    // The panel's rectangle, mapped into window coordinates, must lie inside the window.
    QVERIFY2(
        window.contains(QRect(panel()->mapTo(m_window.get(), QPoint(0, 0)), panel()->size())),
        qPrintable(
            u"panel %1,%2 %3x%4"_s.arg(panel()->x()).arg(panel()->y()).arg(panel()->width()).arg(panel()->height())));
    QList<QPair<QString, QRect>> parts;
    // Each part is compared with every part already collected, so each pair is checked once and
    // the message names both parts.
    for (const char* name : {"pPreview", "rgPaper", "rgOrientation", "gbFF", "sbOpen", "sbSave"}) {
        const QWidget* part = find<QWidget>(name);
        QVERIFY2(part->isVisible(), name);
        const QRect rect(part->mapTo(panel(), QPoint(0, 0)), part->size());
        QVERIFY2(panel()->rect().contains(rect), name);
        for (const auto& [other, otherRect] : parts)
            QVERIFY2(!rect.intersects(otherRect), qPrintable(QString::fromLatin1(name) + u" over "_s + other));
        parts.append({QString::fromLatin1(name), rect});
    }
    // The radio buttons keep their own height inside their groups.
    for (const QRadioButton* button : panel()->findChildren<QRadioButton*>()) {
        // Only visible buttons are checked.
        if (button->isVisible())
            QVERIFY2(button->height() >= button->minimumSizeHint().height(), qPrintable(button->text()));
    }
}

void TestWindowDetail::hiddenFocusedRowEmptiesThePanel()
{
    TQueuedSaveDialog dialog;
    SetSaveDialog(&dialog);
    startWindow();
    showAll();
    focusRow(rowOf(u"102"_s));
    // While a row is shown, all four popup commands are enabled.
    const QStringList commands{u"miOpenTemplate"_s, u"miSave"_s, u"miAddToFavs"_s, u"miRemoveFromFav"_s};
    for (const QString& name : commands)
        QVERIFY2(find<QAction>(name.toLatin1().constData())->isEnabled(), qPrintable(name));
    QVERIFY(find<QPushButton>("sbSave")->isEnabled());

    // A search that matches nothing empties the list.
    find<QLineEdit>("edSearch")->setText(u"nothing like this"_s);
    QTRY_COMPARE(rows(), 0);
    // At once, not after the detail pause.
    QCOMPARE(identifier(), QString());
    QCOMPARE(find<QLabel>("lbTmplTitle")->text(), QString());
    QVERIFY(find<QLabel>("imgPreview")->pixmap().isNull());
    QVERIFY(!find<QPushButton>("sbOpen")->isEnabled());
    QVERIFY(!find<QPushButton>("sbSave")->isEnabled());
    for (const QString& name : commands)
        QVERIFY2(!find<QAction>(name.toLatin1().constData())->isEnabled(), qPrintable(name));
    // Every format button, from 0 up to FormatCount minus one, is disabled.
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag)
        QVERIFY(!panel()->formatButton(tag)->isEnabled());

    // The list's own paths reach the commands whatever the buttons show; they find no row and do nothing.
    QTest::keyClick(m_window->list(), Qt::Key_Return);
    find<QAction>("miSave")->trigger();
    QVERIFY(m_shell.targets().isEmpty());
    // Neither Enter nor miSave produced a shell target, a dialog or a message.
    QVERIFY(dialog.requests.isEmpty());
    QVERIFY(m_messages.texts.isEmpty());

    // Clearing the search restores the four rows, and the commands and identifier come back once a
    // row is shown.
    find<QLineEdit>("edSearch")->clear();
    QTRY_COMPARE(rows(), 4);
    QTRY_VERIFY(find<QAction>("miSave")->isEnabled());
    QVERIFY(!identifier().isEmpty());
}

void TestWindowDetail::favouritesView()
{
    startWindow();
    showAll();
    TTemplateListModel* model = m_window->listModel();
    TTemplateItem* modern = model->item(rowOf(u"101"_s, u"Modern"_s));
    TTemplateItem* score = model->item(rowOf(u"301"_s));
    // A click five pixels into a row toggles its favourite mark. Each row is looked up afresh from
    // its item.
    for (TTemplateItem* item : {modern, score})
        QTest::mouseClick(m_window->list()->viewport(), Qt::LeftButton, {},
                          QPoint(5, rowRect(model->rowOf(item)).center().y()));

    QTest::mouseClick(find<TClickLabel>("imgFavs"), Qt::LeftButton);
    QCOMPARE(find<QLabel>("lbWhere")->text(), u"Favorites"_s);
    QCOMPARE(rows(), 2);
    // Compared as sets, so the order of the two favourites does not matter.
    QCOMPARE((QSet<TTemplateItem*>{model->item(0), model->item(1)}), (QSet<TTemplateItem*>{modern, score}));

    // Both popup items invert the mark; the row repaints but stays listed until the next filtering.
    const int row = model->rowOf(score);
    focusRow(row);
    // Counts the repaint requests that the mark changes send.
    QSignalSpy repaints(model, &QAbstractItemModel::dataChanged);
    find<QAction>("miRemoveFromFav")->trigger();
    QVERIFY(!score->Favourite);
    QCOMPARE(repaints.count(), 1);
    // The single repaint names the focused row.
    QCOMPARE(repaints[0][0].toModelIndex().row(), row);
    // Each trigger flips the mark: removed, restored, then removed again by the add command.
    find<QAction>("miRemoveFromFav")->trigger();
    QVERIFY(score->Favourite);
    find<QAction>("miAddToFavs")->trigger();
    QVERIFY(!score->Favourite);
    QCOMPARE(rows(), 2);

    // Leaving the view and opening the quick favourites filters again, so the unmarked 301 drops
    // out.
    QTest::mouseClick(find<TClickLabel>("imgWelcome"), Qt::LeftButton);
    QTest::mouseClick(find<TClickLabel>("imgQFavs"), Qt::LeftButton);
    QCOMPARE(rows(), 1);
    QCOMPARE(model->item(0), modern);
}

void TestWindowDetail::settingsRoundTrip()
{
    startWindow();
    showAll();
    focusRow(rowOf(u"102"_s));
    QTest::mouseClick(panel()->paperGroup()->button(3), Qt::LeftButton); // Letter
    // Second orientation button. Together with Letter it makes the DOC format available, which 102
    // has only in Letter landscape.
    QTest::mouseClick(panel()->orientationGroup()->button(1), Qt::LeftButton);
    QTRY_VERIFY(panel()->formatButton(6)->isEnabled()); // the Letter landscape DOC
    QTest::mouseClick(panel()->formatButton(6), Qt::LeftButton);
    QVERIFY(panel()->formatButton(6)->isChecked());
    const int scoreRow = rowOf(u"301"_s);
    // Marks 301 as a favourite by clicking near the row's left edge.
    QTest::mouseClick(m_window->list()->viewport(), Qt::LeftButton, {}, QPoint(5, rowRect(scoreRow).center().y()));
    QVERIFY(m_window->listModel()->item(scoreRow)->Favourite);
    // A known position, so the geometry can be compared after the restart.
    m_window->move(40, 30);
    const QRect geometry = m_window->geometry();

    // Closing and destroying the window writes the settings file.
    m_window->close();
    m_window.reset();
    QFile ini(m_fixture->programDir() + u"brackora.ini"_s);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    // The file starts with the UTF-8 byte order mark and [Main], and its lines end in CR LF.
    QVERIFY(text.startsWith("\xEF\xBB\xBF[Main]\r\n"));
    QVERIFY(text.contains("[Settings]\r\nLanguage=EN\r\nPaperSize=3\r\nPaperOrient=1\r\nFileFormat=6\r\n"));
    // Favourites are kept per language as numbered entries of file bases with backslashes.
    QVERIFY(text.contains("[Favorites.EN]\r\n0=s1\\t1\\301\\301-EN-s1-t1\r\n"));

    // The same program folder is used, so the window reads the file just written.
    startWindow();
    QCOMPARE(panel()->paperIndex(), 3);
    QCOMPARE(panel()->orientationIndex(), 1);
    QCOMPARE(panel()->checkedFormatTag(), 6);
    QCOMPARE(m_window->geometry(), geometry);
    QStringList favourites;
    // Walks the whole catalogue, not the list, since showAll is not clicked after the restart.
    for (const auto& item : m_window->catalogue().Items) {
        if (item->Favourite)
            favourites << item->FileBase();
    }
    QCOMPARE(favourites, QStringList{TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, u"301"_s)});
}

void TestWindowDetail::absurdPlacementIsSavedFitted_data()
{
    QTest::addColumn<QString>("section");
    QTest::newRow("main window") << u"Main"_s;
    // Never shown in the session: the stored placement goes back to the file as read, unless fitted.
    QTest::newRow("preview window") << u"Preview"_s;
}

// Edges 30,000 pixels apart would cost gigabytes for the window's pixels at every start; the next save
// writes the rectangle the window can have.
void TestWindowDetail::absurdPlacementIsSavedFitted()
{
    QFETCH(QString, section);
    const QString iniPath = m_fixture->programDir() + u"brackora.ini"_s;
    {
        TIniFile ini(iniPath);
        // Writes a 30000 by 30000 rectangle at the origin with State 0 into the section under
        // test.
        for (const auto& [key, value] :
             {std::pair{u"Left"_s, 0}, {u"Top"_s, 0}, {u"Right"_s, 30000}, {u"Bottom"_s, 30000}, {u"State"_s, 0}})
            ini.writeInteger(section, key, value);
        // Flushed to disk before the window starts and reads it.
        QVERIFY(ini.updateFile());
    }
    startWindow();
    const QRect area = WindowPlacement::WorkArea(*m_window);
    if (section == u"Main")
        QVERIFY(m_window->width() <= qMax(area.width(), m_window->minimumWidth()));
    m_window->close();
    m_window.reset();

    const TIniFile saved(iniPath);
    // Missing keys read as -1 on both sides, so the width becomes 0 and fails the check below.
    const int width = saved.readInteger(section, u"Right"_s, -1) - saved.readInteger(section, u"Left"_s, -1);
    const int height = saved.readInteger(section, u"Bottom"_s, -1) - saved.readInteger(section, u"Top"_s, -1);
    // The saved width must be positive and no larger than the work area, or than 1008 where the
    // area is narrower.
    QVERIFY2(width > 0 && width <= qMax(area.width(), 1008), qPrintable(QString::number(width)));
    QVERIFY2(height > 0 && height <= qMax(area.height(), 764), qPrintable(QString::number(height)));
}

void TestWindowDetail::groupCaptionsArePadded()
{
    startWindow();
    // Captions with stray spaces, a tab and line breaks; rgOrientation is left as the window set
    // it.
    find<QGroupBox>("pPreview")->setTitle(u"\t Preview  "_s);
    find<QGroupBox>("rgPaper")->setTitle(u"Paper size"_s);
    find<QGroupBox>("gbFF")->setTitle(u"\r\nFile format\n"_s);
    // Applying the language trims each caption and pads it with one space per side, so "\t Preview
    // " becomes " Preview ".
    m_window->LanguageApplied();
    QCOMPARE(find<QGroupBox>("pPreview")->title(), u" Preview "_s);
    QCOMPARE(find<QGroupBox>("rgPaper")->title(), u" Paper size "_s);
    QCOMPARE(find<QGroupBox>("rgOrientation")->title(), u" Orientation "_s);
    QCOMPARE(find<QGroupBox>("gbFF")->title(), u" File format "_s);
}

void TestWindowDetail::closingDuringLoadKeepsFavourites()
{
    // The person closes the window while the catalogue still loads: no entry carries its mark yet, and the
    // stored favourites must survive the closing save.
    const QByteArray stored = "[Favorites.EN]\r\n0=s1\\t1\\301\\301-EN-s1-t1\r\n";
    // The settings file exists before the window is built, so its favourites are read at start.
    m_fixture->writeFile(u"brackora.ini"_s, stored);
    WindowTest::InstallLanguageFiles(m_fixture->programDir());
    // Built directly rather than through startWindow, so the slot below connects to the progress
    // bar before the load starts.
    m_window = std::make_unique<TfrmBKView>(m_fixture->programDir());
    bool closed = false;
    connect(find<QProgressBar>("pbLoad"), &QProgressBar::valueChanged, this, [this, &closed] {
        // Closes once, on the first progress step while loading; the flag stops any further close.
        if (!closed && m_window->isBusy()) {
            closed = true;
            m_window->close();
        }
    });
    m_window->show();
    QTRY_VERIFY(closed);
    QFile ini(m_fixture->programDir() + u"brackora.ini"_s);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // The stored section comes back unchanged.
    QVERIFY(ini.readAll().contains(stored));
}

void TestWindowDetail::exportShortcutWritesTheFragment()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TIniFile ini(m_fixture->programDir() + u"brackora.ini"_s);
    // The export folder is set before start, since the window reads it from the settings file.
    ini.writeString(u"Settings"_s, u"ExportFolder"_s, folder.path());
    QVERIFY(ini.updateFile());
    startWindow();
    showAll();
    const QString target = folder.filePath(u"Test.EN.htm"_s);

    // The export shortcut is Ctrl+Shift+F12.
    QTest::keyClick(m_window.get(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    // The busy cursor shows first; the export follows as the next queued step.
    QTRY_VERIFY(!QApplication::overrideCursor() && QFileInfo::exists(target));
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("<li><a href=\"javascript:filter('"));
    // The format names are the buttons' hints, as a language file sets them.
    QVERIFY(text.contains("<td style=\"display:none\">Adobe Pdf"));
    // Exactly one table row is written for each catalogue item.
    QCOMPARE(text.count("<tr onmousemove=\"showDetail(this,false)\">\r\n"),
             qsizetype(m_window->catalogue().Items.size()));
    QVERIFY(!QApplication::overrideCursor());
    file.close();

    // Without its folder the command does nothing, and says nothing.
    QVERIFY(folder.remove());
    QTest::keyClick(m_window.get(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    // The command does not recreate the removed folder.
    QVERIFY(!QFileInfo::exists(folder.path()));
    QVERIFY(m_messages.texts.isEmpty());

    // The folder is kept in the settings file as it was read.
    m_window->close();
    m_window.reset();
    QCOMPARE(TIniFile(m_fixture->programDir() + u"brackora.ini"_s).readString(u"Settings"_s, u"ExportFolder"_s),
             folder.path());
}

// A relative ExportFolder lies below the program folder, not below the folder the program was started from.
void TestWindowDetail::exportIntoRelativeFolder()
{
    const QString relative = u"web/export"_s;
    // The relative folder is created under both roots, so an export could succeed in either; only
    // the program folder's copy may receive it.
    QVERIFY(QDir().mkpath(m_fixture->programDir() + relative));
    QTemporaryDir startedFrom;
    QVERIFY(QDir(startedFrom.path()).mkpath(relative));
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(startedFrom.path()));
    // Restores the working folder even when a check fails early.
    const auto restore = qScopeGuard([&] { QDir::setCurrent(previousFolder); });
    TIniFile ini(m_fixture->programDir() + u"brackora.ini"_s);
    ini.writeString(u"Settings"_s, u"ExportFolder"_s, relative);
    QVERIFY(ini.updateFile());
    startWindow();
    showAll();

    QTest::keyClick(m_window.get(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    const QString target = m_fixture->programDir() + relative + u"/Test.EN.htm"_s;
    QTRY_VERIFY(!QApplication::overrideCursor() && QFileInfo::exists(target));
    // The folder below the starting folder stays empty.
    QVERIFY(QDir(startedFrom.filePath(relative)).isEmpty());

    // Kept as written: the program folder may move with the settings file in it.
    m_window->close();
    m_window.reset();
    QCOMPARE(TIniFile(m_fixture->programDir() + u"brackora.ini"_s).readString(u"Settings"_s, u"ExportFolder"_s),
             relative);
}

void TestWindowDetail::openRightAfterFocusMove_data()
{
    QTest::addColumn<bool>("saveAs");
    QTest::newRow("open") << false;
    QTest::newRow("save as") << true;
}

void TestWindowDetail::openRightAfterFocusMove()
{
    // A command given before the panel has followed the focus acts on the focused row with its own choices.
    QFETCH(bool, saveAs);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString target = folder.filePath(u"copy.pdf"_s);
    TQueuedSaveDialog dialog;
    dialog.answers.push_back(target);
    SetSaveDialog(&dialog);
    startWindow();
    showAll();
    focusRow(rowOf(u"101"_s));
    // Chooses EPS on Classic 101 before moving on.
    QTest::mouseClick(panel()->formatButton(1), Qt::LeftButton); // EPS: 102 has none
    // Moves the focus without waiting, so the panel still shows 101 and its EPS choice.
    m_window->list()->setCurrentIndex(m_window->listModel()->index(rowOf(u"102"_s), TTemplateListModel::ColTemplate));
    // The detail pause is still running when the command is given.
    QVERIFY(panel()->detailTimer()->isActive());
    if (saveAs)
        find<QAction>("miSave")->trigger();
    else
        QTest::keyClick(m_window->list(), Qt::Key_Return);

    // Nothing is reported, and 102's own A4 PDF is used instead of the EPS chosen on 101.
    QVERIFY2(m_messages.texts.isEmpty(), qPrintable(m_messages.texts.join(u'|')));
    const QString source = templatePath(u"102"_s, u"-A4.pdf"_s);
    // With save as, the shell receives the copy; with open, it receives the source file.
    QCOMPARE(m_shell.targets(), QStringList{saveAs ? target : source});
}

QTEST_MAIN(TestWindowDetail)
#include "test_window_detail.moc"
