/*
 * Drives the browser window through its named child widgets on catalogues written into a temporary
 * program folder, checking pages, location text, list rows, tree nodes, filter boxes, links and
 * the load sequence. init prepares an empty fixture and installs the recording message box;
 * startWindow writes the standard eight-row catalogue unless the test already wrote one, then
 * starts the window and waits for its start sequence. cleanup destroys the window, then the
 * fixture, then clears the message box hook. The load tests use showDuringLoad instead, acting at
 * progress steps of a 200-template catalogue while the window is still busy.
 */
#include "TestDoubles.h"
#include "WindowTestSupport.h"
#include "app/FrmBKView.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/CategoryTree.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "support/ShellOpen.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"
#include "support/widgets/PlainToolTips.h"

#include "FixtureBuilder.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {

// Three kinds; only the first has a label, so the tests see "Brackets" for it but the plain names
// of the others. The Double elimination sub has no name, and the template texts hold the words the
// search tests look for, e.g. "second chance" in 103 and "four players" in 201.
const char* const FixtureTemplates = R"(
  <kind name="Bracket" label="Brackets">
    <group name="Single elimination">
      <sub name="Eight teams">
        <template id="101" name="Bracket8">for eight teams</template>
        <template id="102" name="Bracket16"> for sixteen</template>
      </sub>
    </group>
    <group name="Double elimination">
      <sub><template id="103" name="Double8">second chance</template></sub>
    </group>
  </kind>
  <kind name="Round-robin">
    <group name="Round-robin">
      <sub name="Groups"><template id="201" name="Table4">four players</template></sub>
    </group>
  </kind>
  <kind name="Set">
    <group name="Sets">
      <sub name="Tennis"><template id="301" name="Score">sheet</template></sub>
    </group>
  </kind>)";

// Eight rows: 101 in three style/theme combinations, 201 in two, the others in one.
void writeFixture(TFixtureBuilder& fixture, const QString& templates = QLatin1String(FixtureTemplates))
{
    fixture.writeStyles(
        {{QStringLiteral("s1"), QStringLiteral("Classic")}, {QStringLiteral("s2"), QStringLiteral("modern")}});
    fixture.writeThemes(
        {{QStringLiteral("t1"), QStringLiteral("Blue")}, {QStringLiteral("t2"), QStringLiteral("Green")}});
    fixture.writeTemplates(templates);
    const QStringList pdf{QStringLiteral("-A4.pdf")};
    const QList<QStringList> entries = {
        {"s1", "t1", "101"}, {"s1", "t2", "101"}, {"s2", "t1", "101"}, {"s1", "t1", "102"},
        {"s2", "t2", "103"}, {"s1", "t1", "201"}, {"s2", "t1", "201"}, {"s1", "t1", "301"},
    };
    for (const QStringList& entry : entries)
        fixture.addTemplateFiles(entry[0], entry[1], entry[2], pdf);
}

// One kind, one style and theme, one entry per template element: the load reads them one by one, with a
// progress step each. Every 25th name holds "needle".
constexpr int LargeTemplateCount = 200;

void writeLargeFixture(TFixtureBuilder& fixture)
{
    fixture.writeStyles({{QStringLiteral("s1"), QStringLiteral("Classic")}});
    fixture.writeThemes({{QStringLiteral("t1"), QStringLiteral("Blue")}});
    QString templates = QStringLiteral(R"(<kind name="Bracket"><group name="Single"><sub name="Eight">)");
    for (int i = 0; i < LargeTemplateCount; ++i) {
        const QString id = QString::number(1000 + i);
        // i % 25 == 3 marks i = 3, 28, 53, ..., 178: eight names, which is LargeTemplateCount /
        // 25, the row count the load test expects for "needle".
        const QString name = (i % 25 == 3 ? QStringLiteral("Needle") : QStringLiteral("Plain")) + id;
        templates += QStringLiteral(R"(<template id="%1" name="%2">text</template>)").arg(id, name);
        // Ids run from 1000 to 1199, each with files in the one style and theme, so each template
        // becomes exactly one row.
        fixture.addTemplateFiles(QStringLiteral("s1"), QStringLiteral("t1"), id, {QStringLiteral("-A4.pdf")});
    }
    templates += QStringLiteral("</sub></group></kind>");
    fixture.writeTemplates(templates);
}

} // namespace

// The browser window driven through its components by name, on small fixture catalogues.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startSequenceShowsWelcomePage();
    void loadErrorIsShownAndKeepsWhatWasRead_data();
    void loadErrorIsShownAndKeepsWhatWasRead();
    void quickButtons_data();
    void quickButtons();
    void treeNodes_data();
    void treeNodes();
    void backspaceClimbsToAllTemplates();
    void typingFiltersOnceAfterThePause();
    void boxConditions_data();
    void boxConditions();
    void searchAllTemplatesLink();
    void focusFollowsFiltering();
    void headerClicksSort();
    void starColumnClicks();
    void headerPicturesTogglePages();
    void contactLinks();
    void closeDownRunsOnce();
    void catalogueMarkupShowsAsTyped();
    void typingDuringLoadIsAppliedAfterIt();
    void closingDuringLoadCancelsIt();

private:
    // Goes through WindowTest::Find, which ends the run with qFatal when no child has the name, so
    // callers never see null.
    template <typename T> T* find(const char* name) const { return WindowTest::Find<T>(m_window.get(), name); }
    void startWindow();
    QString location() const { return find<QLabel>("lbWhere")->text(); }
    int rows() const { return m_window->listModel()->rowCount(); }
    QWidget* page() const { return find<QStackedWidget>("pcMain")->currentWidget(); }
    void clickNode(QTreeWidgetItem* node);
    // Shows a window on the large fixture and calls step at every progress step of its first load, until step
    // returns false.
    void showDuringLoad(const std::function<bool()>& step);

    std::unique_ptr<TFixtureBuilder> m_fixture;
    std::unique_ptr<TfrmBKView> m_window;
    TRecordingMessageBox m_messages;
};

void TestWindow::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    QVERIFY(m_fixture->isValid());
    // Reset and installed before any window exists, so messages from the start sequence land in
    // texts too.
    m_messages = TRecordingMessageBox();
    SetMessageBox(&m_messages);
}

void TestWindow::cleanup()
{
    // Torn down in reverse order of creation: the window before the folder it was started on, the
    // message box hook last.
    m_window.reset();
    m_fixture.reset();
    SetMessageBox(nullptr);
}

void TestWindow::startWindow()
{
    // A test that wrote its own catalogue keeps it: the standard one is written only when no
    // program folder exists yet or its data folder lacks templates.xml.
    if (m_fixture->programDir().isEmpty() || !QFile::exists(m_fixture->dataDir() + QStringLiteral("templates.xml")))
        writeFixture(*m_fixture);
    QVERIFY(WindowTest::Start(m_window, m_fixture->programDir()));
}

void TestWindow::showDuringLoad(const std::function<bool()>& step)
{
    writeLargeFixture(*m_fixture);
    // WindowTest::Start is bypassed here, so the language files are installed by hand and nothing
    // waits for the window; the caller's QTRY checks do the waiting.
    WindowTest::InstallLanguageFiles(m_fixture->programDir());
    m_window = std::make_unique<TfrmBKView>(m_fixture->programDir());
    // A zero-interval timer runs once in every pass of the events, so during the load at every progress step.
    auto* ticks = new QTimer(m_window.get());
    ticks->setInterval(0);
    // The timer is a child of the window and dies with it; ticks that arrive while the window is
    // not busy call nothing, and it stops itself once step returns false.
    connect(ticks, &QTimer::timeout, this, [this, ticks, step] {
        if (m_window->isBusy() && !step())
            ticks->stop();
    });
    ticks->start();
    m_window->show();
}

void TestWindow::clickNode(QTreeWidgetItem* node)
{
    auto* tree = find<TCategoryTree>("tvCats");
    // Expanding first makes deep nodes visible, so visualItemRect gives a valid rectangle; for a
    // collapsed child it would not and the QVERIFY below would fail.
    tree->expandAll();
    const QRect rect = tree->visualItemRect(node);
    QVERIFY(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
}

void TestWindow::startSequenceShowsWelcomePage()
{
    startWindow();
    QCOMPARE(page()->objectName(), QStringLiteral("tsWelcome"));
    QCOMPARE(location(), QStringLiteral("Welcome page"));
    QVERIFY(!find<QLabel>("lbTCount")->isVisible());
    QCOMPARE(rows(), 8);
    QCOMPARE(m_window->dataDir(), m_fixture->programDir() + QStringLiteral("EN/"));
    QCOMPARE(m_window->iniFileName(), m_fixture->programDir() + QStringLiteral("brackora.ini"));

    auto* tree = find<TCategoryTree>("tvCats");
    // The tree has no sub level: the Single elimination group's two children are its templates 101
    // and 102, not the Eight teams sub.
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Brackets"));
    QCOMPARE(TCategoryTree::nodeKey(tree->topLevelItem(0)), QStringLiteral("Bracket"));
    QCOMPARE(tree->topLevelItem(0)->child(0)->childCount(), 2);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0)); // selected by the load, nothing applied

    auto* style = find<QComboBox>("cbStyle");
    QCOMPARE(style->count(), 3);
    QCOMPARE(style->itemText(0), QString());
    QCOMPARE(style->itemText(1), QStringLiteral("Classic"));
    QCOMPARE(style->itemText(2), QStringLiteral("modern"));
    auto* tag = find<QComboBox>("cbTag");
    QVERIFY(!tag->isVisible());
    QCOMPARE(tag->count(), 1 + 3 + 5); // the named sub-groups and the template names
    QCOMPARE(find<QComboBox>("cbKind")->count(), 1);
    // The release of the compiled-in version, which is the package's version too.
    QCOMPARE(find<QLabel>("lbVersion")->text(),
             QStringLiteral("Version %1.%2").arg(BRACKORA_VERSION_MAJOR).arg(BRACKORA_VERSION_MINOR));
    QVERIFY(!m_window->windowTitle().isEmpty());
    QVERIFY(find<QLabel>("imgTitle")->isVisible());
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindow::loadErrorIsShownAndKeepsWhatWasRead_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("message"); // %1: the path of templates.xml; empty: none
    QTest::addColumn<int>("kinds");
    QTest::addColumn<int>("rows");
    // Legal XML that people write into files they edit by hand: everything after it loads.
    QTest::newRow("comment between kinds") << "<kind name=\"Round-robin\">"
                                           << "<!-- a comment --><kind name=\"Round-robin\">" << QString() << 3 << 8;
    QTest::newRow("comment in a group") << "<sub name=\"Eight teams\">"
                                        << "<!-- a note --><sub name=\"Eight teams\">" << QString() << 3 << 8;
    // The styles and themes read before stay, and the message says where the file breaks.
    QTest::newRow("not well-formed") << "<sub name=\"Groups\">"
                                     << "<sub name=\"Groups\" <"
                                     << "The file %1 cannot be loaded: line 17, column 27: "
                                        "Expected '>' or '/', but got '<'."
                                     << 0 << 0;
}

void TestWindow::loadErrorIsShownAndKeepsWhatWasRead()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, message);
    QFETCH(int, kinds);
    QFETCH(int, rows);
    QString templates = QLatin1String(FixtureTemplates);
    // Guards against a replacement that matched nothing, which would run the row on the unchanged
    // catalogue.
    QVERIFY(templates.contains(before));
    templates.replace(before, after);
    writeFixture(*m_fixture, templates);
    startWindow();
    QCOMPARE(m_messages.texts,
             message.isEmpty() ? QStringList() : QStringList{message.arg(m_window->dataDir() + u"templates.xml"_s)});
    QCOMPARE(find<TCategoryTree>("tvCats")->topLevelItemCount(), kinds);
    QCOMPARE(this->rows(), rows);
    QCOMPARE(find<QComboBox>("cbStyle")->count(), 3);
    // An error during the load still ends the start on the welcome page.
    QCOMPARE(page()->objectName(), QStringLiteral("tsWelcome"));
}

void TestWindow::quickButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("location");
    // Rows follow the fixture: Brackets has 101 three times plus 102 and 103, so 5; Round-robin
    // has 201 twice; Set has 301 once; favourites start empty.
    QTest::newRow("bracket: the kind's label") << "imgQBracket" << 5 << "Brackets";
    QTest::newRow("round-robin") << "imgQRR" << 2 << "Round-robin";
    QTest::newRow("set") << "imgQSet" << 1 << "Set";
    QTest::newRow("all templates") << "imgQAll" << 8 << "All templates";
    QTest::newRow("favourites: none yet") << "imgQFavs" << 0 << "Favorites";
}

void TestWindow::quickButtons()
{
    QFETCH(QString, button);
    QFETCH(int, rows);
    QFETCH(QString, location);
    startWindow();
    // The object name comes from the data table as a QString and find takes a C string, hence the
    // Latin-1 conversion.
    QTest::mouseClick(find<TClickLabel>(button.toLatin1().constData()), Qt::LeftButton);
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));
    QCOMPARE(this->rows(), rows);
    QCOMPARE(this->location(), location);
    // The count label shows the row count in parentheses, e.g. "(5)" for the Bracket row.
    QCOMPARE(find<QLabel>("lbTCount")->text(), QStringLiteral("(%1)").arg(rows));
    QVERIFY(find<QLabel>("lbTCount")->isVisible());
    // The link is offered whenever a condition leaves nothing.
    QCOMPARE(find<QWidget>("stSearchAll")->isVisible(), rows == 0);
}

void TestWindow::treeNodes_data()
{
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("location");
    // Ids are listed sorted because the test sorts what is shown; 101 appears once per style/theme
    // combination.
    QTest::newRow("kind") << QList<int>{0} << QStringList{"101", "101", "101", "102", "103"} << "Brackets";
    QTest::newRow("group") << QList<int>{0, 0} << QStringList{"101", "101", "101", "102"}
                           << QStringLiteral("Brackets \u00bb Single elimination");
    QTest::newRow("template name") << QList<int>{0, 0, 0} << QStringList{"101", "101", "101"}
                                   << QStringLiteral("Brackets \u00bb Single elimination \u00bb Bracket8");
    // Path {2, 0} is the Set kind's Sets group, whose one template 301 has a single row.
    QTest::newRow("other kind's group") << QList<int>{2, 0} << QStringList{"301"} << QStringLiteral("Set \u00bb Sets");
}

void TestWindow::treeNodes()
{
    QFETCH(QList<int>, path);
    QFETCH(QStringList, ids);
    QFETCH(QString, location);
    startWindow();
    auto* tree = find<TCategoryTree>("tvCats");
    QTreeWidgetItem* node = tree->topLevelItem(path[0]);
    for (int i = 1; i < path.size(); ++i)
        node = node->child(path[i]);
    clickNode(node);
    QCOMPARE(tree->currentItem(), node);
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));
    QCOMPARE(this->location(), location);
    QStringList shown;
    for (int row = 0; row < rows(); ++row)
        shown << m_window->listModel()->item(row)->ID;
    // Sorted so the comparison does not depend on the list's own sort order.
    shown.sort();
    QCOMPARE(shown, ids);
}

void TestWindow::backspaceClimbsToAllTemplates()
{
    startWindow();
    auto* tree = find<TCategoryTree>("tvCats");
    // Kind, group, template: the Bracket8 node.
    QTreeWidgetItem* name = tree->topLevelItem(0)->child(0)->child(0);
    clickNode(name);
    auto* list = find<QWidget>("vstList");
    // Keys go to the list widget, which passes Backspace and Escape on as climbing one tree level.
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(tree->currentItem(), name->parent());
    QCOMPARE(location(), QStringLiteral("Brackets \u00bb Single elimination"));
    QCOMPARE(rows(), 4);
    // Escape climbs like Backspace, here from the group to its kind.
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
    QCOMPARE(location(), QStringLiteral("Brackets"));
    // From a kind, Backspace leaves the tree for all templates while the tree keeps the kind
    // selected; a further Backspace changes nothing.
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(location(), QStringLiteral("All templates"));
    QCOMPARE(rows(), 8);
    QTest::keyClick(list, Qt::Key_Backspace);
    QCOMPARE(location(), QStringLiteral("All templates"));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0));
}

void TestWindow::typingFiltersOnceAfterThePause()
{
    startWindow();
    // layoutChanged counts the filterings: three keystrokes must give exactly one.
    QSignalSpy filterings(m_window->listModel(), &QAbstractItemModel::layoutChanged);
    auto* search = find<QLineEdit>("edSearch");
    QTest::keyClicks(search, QStringLiteral("SEC"));
    QCOMPARE(rows(), 8); // nothing happens before the pause
    QCOMPARE(page()->objectName(), QStringLiteral("tsWelcome"));
    // QTRY waits out the pause; "SEC" matches only 103, whose text "second chance" holds it in
    // another case.
    QTRY_COMPARE(rows(), 1);
    QCOMPARE(filterings.count(), 1);
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));
    QCOMPARE(m_window->listModel()->item(0)->ID, QStringLiteral("103"));
    // The location is the tree position, then " | " and the search text.
    QCOMPARE(location(), QStringLiteral("All templates | SEC"));
    QVERIFY(find<QLabel>("lbWhere")->toolTip().isEmpty()); // it would be stale on the other pages
    QCOMPARE(find<QLabel>("lbTCount")->text(), QStringLiteral("(1)"));
}

void TestWindow::boxConditions_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("link");
    // Rows: Classic (s1) is on five entries, Green (t2) on 101 and 103, both together only on
    // s1/t2/101; the location shows exactly the typed text.
    QTest::newRow("style, case-blind") << "classic"
                                       << "" << 5 << "classic" << false;
    QTest::newRow("theme, case-blind") << ""
                                       << "GREEN" << 2 << "GREEN" << false;
    QTest::newRow("style and theme") << "Classic"
                                     << "Green" << 1 << "Classic | Green" << false;
    // Typed letter by letter: nothing may complete "Class" to "Classic".
    QTest::newRow("partial text matches nothing") << "Class"
                                                  << "" << 0 << "Class" << true;
    QTest::newRow("partial text in both") << "cl"
                                          << "gr" << 0 << "cl | gr" << true;
}

void TestWindow::boxConditions()
{
    QFETCH(QString, style);
    QFETCH(QString, theme);
    QFETCH(int, rows);
    QFETCH(QString, location);
    QFETCH(bool, link);
    startWindow();
    // Typed as a person types, into the focused box of the active window: that is where a completer acts.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Each box gets the focus before its text is typed, so the keys reach its edit field rather
    // than the previous box.
    for (const auto& [name, text] : {std::pair{"cbStyle", style}, std::pair{"cbTheme", theme}}) {
        auto* box = find<QComboBox>(name);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, text);
    }
    // QTRY waits for the filter pause before the checks.
    QTRY_COMPARE(page()->objectName(), QStringLiteral("tsData"));
    QCOMPARE(this->rows(), rows);
    QCOMPARE(this->location(), location);
    QCOMPARE(find<QWidget>("stSearchAll")->isVisible(), link);

    // A category choice keeps style and theme; all templates empties them.
    QTest::mouseClick(find<TClickLabel>("lbAll"), Qt::LeftButton);
    // The style box is emptied by the all-templates choice, and all eight rows return.
    QCOMPARE(find<QComboBox>("cbStyle")->currentText(), QString());
    QCOMPARE(this->rows(), 8);
}

void TestWindow::searchAllTemplatesLink()
{
    startWindow();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* search = find<QLineEdit>("edSearch");
    auto* link = find<QWidget>("stSearchAll");
    // Sent to the window rather than the field: the shortcut must move the focus into edSearch.
    QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(search->hasFocus()); // Ctrl+F

    // A search alone that finds nothing offers no link.
    QTest::keyClicks(search, QStringLiteral("zzz"));
    QTRY_COMPARE(rows(), 0);
    QVERIFY(!link->isVisible());

    // Within Round-robin "chance" matches nothing, but 103 elsewhere would match, so the link
    // appears.
    QTest::mouseClick(find<TClickLabel>("imgQRR"), Qt::LeftButton);
    QCOMPARE(rows(), 2);
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("chance"));
    QTRY_COMPARE(location(), QStringLiteral("Round-robin | chance"));
    QCOMPARE(rows(), 0);
    QVERIFY(link->isVisible());
    const QRect list = find<QWidget>("vstList")->geometry();
    // The link is centred on the list horizontally and sits 32 pixels below its vertical centre.
    QCOMPARE(link->x(), list.left() + (list.width() - link->width()) / 2);
    QCOMPARE(link->y(), list.top() + (list.height() - link->height()) / 2 + 32);

    // Return in the search field follows the link: the search is kept and applied to all
    // templates, finding 103, and the focus stays in the field.
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(!link->isVisible());
    QCOMPARE(search->text(), QStringLiteral("chance"));
    QTRY_COMPARE(rows(), 1);
    QCOMPARE(location(), QStringLiteral("All templates | chance"));
    QVERIFY(search->hasFocus());
}

void TestWindow::focusFollowsFiltering()
{
    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    auto* list = find<TTemplateListView>("vstList");
    TTemplateListModel* model = m_window->listModel();
    QCOMPARE(list->currentIndex().row(), 0); // nothing was focused: the first row is

    // Finds the modern-style row of template 201 (s2/t1), one of its two rows.
    int tableRow = -1;
    for (int row = 0; row < rows(); ++row) {
        if (model->item(row)->ID == QLatin1String("201") && model->item(row)->Style == QLatin1String("modern"))
            tableRow = row;
    }
    TTemplateItem* table = model->item(tableRow);
    // Column 1 is chosen so the later check shows the current index was not reset to another
    // column of the same row.
    list->setCurrentIndex(model->index(tableRow, 1));
    QTimer* detailTimer = m_window->detailPanel()->detailTimer();
    // Waits until the detail panel's delayed refill has run, so an active timer later could only
    // come from a new refill.
    QTRY_VERIFY(!detailTimer->isActive());

    auto* search = find<QLineEdit>("edSearch");
    search->setText(QStringLiteral("players"));
    // "players" matches 201's "four players" in both its rows, so the current row survives the
    // filter.
    QTRY_COMPARE(rows(), 2);
    QCOMPARE(model->item(list->currentIndex()), table); // kept
    // The focus did not move, so the detail panel is not refilled (its preview page stays).
    QCOMPARE(list->currentIndex().column(), 1);
    QVERIFY(!detailTimer->isActive());

    search->setText(QStringLiteral("chance"));
    QTRY_COMPARE(rows(), 1);
    QCOMPARE(model->item(list->currentIndex())->ID, QStringLiteral("103")); // moved to the first row

    // When nothing remains the focus is emptied and the detail panel emptied at once.
    QTRY_VERIFY(!find<QLineEdit>("edTemplate")->text().isEmpty());
    search->setText(QStringLiteral("nothing like this"));
    // Called directly so the empty result is checked at once, without waiting for the filter
    // pause.
    m_window->ApplyFilter();
    QCOMPARE(rows(), 0);
    QVERIFY(!list->currentIndex().isValid());
    QVERIFY(find<QLineEdit>("edTemplate")->text().isEmpty());
}

void TestWindow::headerClicksSort()
{
    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    auto* list = find<TTemplateListView>("vstList");
    TTemplateListModel* model = m_window->listModel();
    QHeaderView* header = list->header();
    // Clicks 5 pixels inside the section's left edge, at half the header height.
    auto clickSection = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickSection(TTemplateListModel::ColStyle);
    QCOMPARE(model->sortColumn(), int(TTemplateListModel::ColStyle));
    QCOMPARE(model->sortOrder(), Qt::AscendingOrder);
    QCOMPARE(model->item(0)->Style, QStringLiteral("Classic"));
    // A second click on the same column reverses the order.
    clickSection(TTemplateListModel::ColStyle);
    QCOMPARE(model->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(model->item(0)->Style, QStringLiteral("modern"));
    // Switching to another column keeps the descending order instead of starting ascending again.
    clickSection(TTemplateListModel::ColTheme);
    QCOMPARE(model->sortColumn(), int(TTemplateListModel::ColTheme));
    QCOMPARE(model->sortOrder(), Qt::DescendingOrder);
    QCOMPARE(model->item(0)->Theme, QStringLiteral("Green"));
    // The header's sort indicator mirrors the model's column and order.
    QCOMPARE(header->sortIndicatorSection(), int(TTemplateListModel::ColTheme));
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

void TestWindow::starColumnClicks()
{
    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQSet"), Qt::LeftButton);
    QCOMPARE(rows(), 1);
    auto* list = find<TTemplateListView>("vstList");
    TTemplateItem* item = m_window->listModel()->item(0);
    // The template column's rectangle gives the row's y; x = 5 lies in the star column, the
    // rectangle's centre beside it.
    const QRect rowRect = list->visualRect(m_window->listModel()->index(0, TTemplateListModel::ColTemplate));

    // Counts favourites over the whole catalogue, not only the listed rows.
    auto favourites = [this] {
        int count = 0;
        for (const auto& entry : m_window->catalogue().Items)
            count += entry->Favourite ? 1 : 0;
        return count;
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, rowRect.bottom() + 20));
    QCOMPARE(favourites(), 0); // below the last row
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rowRect.center().x(), rowRect.center().y()));
    QCOMPARE(favourites(), 0); // beside the star column
    const QPoint star(5, rowRect.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, star);
    QVERIFY(item->Favourite);

    // A double click on the star arrives as press, release, press, double click, release: the star flips once
    // (for the first click) and the template is opened.
    QSignalSpy opens(list, &TTemplateListView::openRequested);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, star);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, star);
    // Built by hand so the sequence is exactly press, release, press, double click, release.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, star, list->viewport()->mapToGlobal(star), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &doubleClick);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, star);
    QVERIFY(!item->Favourite);
    QCOMPARE(opens.count(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, star);
    QVERIFY(item->Favourite); // the next single click flips it again

    // The favourites view lists the one starred template.
    QTest::mouseClick(find<TClickLabel>("imgFavs"), Qt::LeftButton);
    QCOMPARE(rows(), 1);
    QCOMPARE(location(), QStringLiteral("Favorites"));
}

void TestWindow::headerPicturesTogglePages()
{
    startWindow();
    auto* welcome = find<TClickLabel>("imgWelcome");
    auto* about = find<TClickLabel>("imgAbout");
    QTest::mouseClick(about, Qt::LeftButton);
    QCOMPARE(page()->objectName(), QStringLiteral("tsAbout"));
    QCOMPARE(location(), QStringLiteral("About ..."));
    // The welcome picture toggles: from another page it shows the welcome page, from the welcome
    // page it goes to the data page.
    QTest::mouseClick(welcome, Qt::LeftButton);
    QCOMPARE(page()->objectName(), QStringLiteral("tsWelcome"));
    QTest::mouseClick(welcome, Qt::LeftButton);
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));

    // Pressed, left and released: the picture moves back exactly once.
    const QPoint home = welcome->pos();
    QTest::mousePress(welcome, Qt::LeftButton);
    // Pressing shifts the picture one pixel right and down.
    QCOMPARE(welcome->pos(), home + QPoint(1, 1));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(welcome, &leave);
    QCOMPARE(welcome->pos(), home);
    // Released outside the picture at (-5, -5): no click, so the page stays.
    QTest::mouseRelease(welcome, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(welcome->pos(), home);
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));

    // A double click (press, release, press, double click, release) is one click: the page toggles once.
    const QPoint centre = welcome->rect().center();
    QTest::mouseClick(welcome, Qt::LeftButton, {}, centre);
    QTest::mousePress(welcome, Qt::LeftButton, {}, centre);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, welcome->mapToGlobal(centre), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(welcome, &doubleClick);
    QCOMPARE(welcome->pos(), home + QPoint(1, 1));
    QTest::mouseRelease(welcome, Qt::LeftButton, {}, centre);
    QCOMPARE(welcome->pos(), home);
    QCOMPARE(page()->objectName(), QStringLiteral("tsWelcome"));
    QTest::mouseClick(welcome, Qt::LeftButton, {}, centre);
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));
}

void TestWindow::contactLinks()
{
    startWindow();
    TRecordingShell shell;
    // Installed after the start, so only the clicks below reach shell's recorded targets.
    TShellOverride over(shell);
    auto* email = find<TClickLabel>("lbemail");
    auto* web = find<TClickLabel>("lbweb");
    QTest::mouseClick(email, Qt::LeftButton);
    // The logo opens the web link: the targets are the email link, then the web link, as their
    // tooltips give them.
    QTest::mouseClick(find<TClickLabel>("imgLogo"), Qt::LeftButton);
    QCOMPARE(shell.targets(), (QStringList{email->toolTip(), web->toolTip()}));
    QVERIFY(email->toolTip().startsWith(QStringLiteral("mailto:")));
    QVERIFY(m_messages.texts.isEmpty());

    // A replaced link text of another kind is refused, not handed to the desktop.
    web->setHint(QStringLiteral("file:///bin/sh"));
    QTest::mouseClick(web, Qt::LeftButton);
    QCOMPARE(shell.targets().size(), 2);
    QCOMPARE(m_messages.texts.size(), 1);
    QVERIFY(m_messages.texts[0].endsWith(QStringLiteral("\n\"file:///bin/sh\"")));

    // The shell now reports failure; its text and the quoted target become the message.
    shell.setAnswer(false, QStringLiteral("No program for this link"));
    QTest::mouseClick(email, Qt::LeftButton);
    QCOMPARE(m_messages.texts.last(), QStringLiteral("No program for this link\n\"") + email->toolTip() + '"');
}

void TestWindow::closeDownRunsOnce()
{
    startWindow();
    QSignalSpy closed(m_window.get(), &TfrmBKView::closedDown);
    m_window->close();
    QCOMPARE(closed.count(), 1);
    m_window.reset(); // destroying asks again
    QCOMPARE(closed.count(), 1);
}

void TestWindow::catalogueMarkupShowsAsTyped()
{
    // Markup in hand-edited catalogue texts must neither format anything nor load a picture.
    writeFixture(*m_fixture, QStringLiteral(R"(
  <kind name="&lt;b&gt;Bold&lt;/b&gt;">
    <group name="G"><sub name="S">
      <template id="101" name="&lt;img src='big.png'&gt;">&lt;i&gt;typed&lt;/i&gt;</template>
    </sub></group>
  </kind>)"));
    startWindow();
    QTest::mouseClick(find<TClickLabel>("lbAll"), Qt::LeftButton);
    // writeFixture still adds all eight entries, but only 101 is in this catalogue, so its three
    // rows remain.
    QTRY_COMPARE(rows(), 3);
    const QList<QLabel*> labels = m_window->findChildren<QLabel*>();
    // Every label of the window, not only those showing catalogue text, must use plain text.
    for (const QLabel* label : labels)
        QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->objectName()));

    auto* list = find<QAbstractItemView>("vstList");
    const QModelIndex index = m_window->listModel()->index(0, TTemplateListModel::ColTemplate);
    const QString hint = index.data(Qt::ToolTipRole).toString();
    // The model's tooltip holds the raw text; the tooltip shown is what PlainToolTipText makes of
    // it.
    QVERIFY(hint.contains(QStringLiteral("<img src='big.png'>")));
    const QPoint at = list->visualRect(index).center();
    // A tooltip event is sent directly so the tooltip appears without hovering.
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), PlainToolTipText(hint));
    QVERIFY(!QToolTip::text().contains(QStringLiteral("<img")));
    QToolTip::hideText();
}

void TestWindow::typingDuringLoadIsAppliedAfterIt()
{
    // The filter timer runs out while the load still reads (as it does in a long load), and the person also
    // asks for the favourites: the progress page stays until the end, which then shows what was typed.
    int steps = 0;
    qsizetype itemsWhenTyped = -1;
    bool timerRanOutDuringLoad = false;
    bool leftProgressPage = false;
    showDuringLoad([&] {
        ++steps;
        // Any step seen outside the progress page fails the test once the load has ended.
        leftProgressPage |= page()->objectName() != u"tsProgress";
        auto* filterTimer = find<QTimer>("TimerFilter");
        // At the second step the filter interval drops to zero, so the pause ends while the load
        // still reads.
        if (steps == 2) {
            filterTimer->setInterval(0);
            QTest::keyClicks(find<QLineEdit>("edSearch"), QStringLiteral("needle"));
            QTest::mouseClick(find<TClickLabel>("imgFavs"), Qt::LeftButton);
            // Recorded to show that the typing happened before all 200 items were read.
            itemsWhenTyped = qsizetype(m_window->catalogue().Items.size());
        } else if (steps > 2 && !filterTimer->isActive()) {
            timerRanOutDuringLoad = true;
        }
        return !timerRanOutDuringLoad;
    });
    QTRY_VERIFY(m_window->isStarted());
    QVERIFY(timerRanOutDuringLoad);
    QVERIFY(!leftProgressPage);
    QVERIFY(itemsWhenTyped >= 0 && itemsWhenTyped < LargeTemplateCount);
    QCOMPARE(find<QLineEdit>("edSearch")->text(), QStringLiteral("needle"));
    QCOMPARE(page()->objectName(), QStringLiteral("tsData"));
    // Although the favourites were asked for, the end shows all templates with the search: 200 /
    // 25 = 8 rows.
    QCOMPARE(rows(), LargeTemplateCount / 25);
    QCOMPARE(location(), QStringLiteral("All templates | needle"));
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindow::closingDuringLoadCancelsIt()
{
    int steps = 0;
    showDuringLoad([&] {
        // The close comes at the third step, while the load is busy; returning false stops the
        // ticks.
        if (++steps == 3)
            m_window->close();
        return steps < 3;
    });
    // Waits until the load has ended after the close.
    QTRY_VERIFY(steps >= 3 && !m_window->isBusy());
    // The load stopped where the window closed, quietly, and the window showed nothing more.
    QVERIFY(m_window->catalogue().Items.size() < size_t(LargeTemplateCount));
    QVERIFY(m_messages.texts.isEmpty());
    QVERIFY(!m_window->isStarted());
    QCOMPARE(page()->objectName(), QStringLiteral("tsProgress"));
    // The close during the load still leaves the ini file in the program folder.
    QVERIFY(QFile::exists(m_window->iniFileName()));
}

QTEST_MAIN(TestWindow)
#include "test_window.moc"
