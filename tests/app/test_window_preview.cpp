// The preview, printing and dragging as the window wires them: Space in the list and the popup item open the
// preview for the variant the detail panel shows, it follows the focused row and the format, it closes with the
// window and keeps its place in the settings file; Print is offered for the formats drawn here and asks the
// print dialog for that variant; a row dragged out offers that variant's file.
#include "RecordingPrintDialog.h"
#include "TestDoubles.h"
#include "TestPdf.h"
#include "WindowTestSupport.h"
#include "app/FrmBKView.h"
#include "browser/WindowPlacement.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "browser/print/TemplatePrinting.h"
#include "localisation/UIConstants.h"
#include "support/IniFile.h"
#include "support/ShellOpen.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"
#include "support/widgets/UpDown.h"

#include "FixtureBuilder.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const char* const FixtureTemplates = R"(
  <kind name="Bracket" label="Brackets">
    <group name="Single elimination">
      <sub name="Eight teams">
        <template id="101" name="Bracket8">for eight teams</template>
        <template id="102" name="Bracket16">for sixteen</template>
        <template id="103" name="Bracket32">for thirty-two</template>
      </sub>
    </group>
  </kind>)";

// 101: an A4 PDF of three pages, an EPS file and a thumbnail per page; 102: an A4 PDF of one landscape page;
// 103: a single A4 EPS page, no PDF.
void writeFixture(TFixtureBuilder& fixture)
{
    fixture.writeStyles({{u"s1"_s, u"Classic"_s}});
    fixture.writeThemes({{u"t1"_s, u"Blue"_s}});
    fixture.writeTemplates(QLatin1String(FixtureTemplates));
    const QString base101 = u"EN/"_s + TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, u"101"_s);
    fixture.writeFile(base101 + u"-A4.pdf"_s, MakeTestPdf({{600, 800}, {600, 800}, {600, 800}}));
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"101"_s, {u"-A4#1.eps"_s, u"-A4#2.eps"_s, u"-A4#3.eps"_s});
    for (const QString& suffix : {u"-A4#01.gif"_s, u"-A4#02.gif"_s, u"-A4#03.gif"_s})
        fixture.writeFile(u"EN/s1/t1/101/_thumbs/101-EN-s1-t1"_s + suffix, TFixtureBuilder::tinyGif());
    fixture.writeFile(u"EN/"_s + TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, u"102"_s) + u"-A4.pdf"_s,
                      MakeTestPdf({{800, 600}}));
    fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"103"_s, {u"-A4#1.eps"_s});
}

// Answers every print request with a cancel and notes what it was offered.

} // namespace

class TestWindowPreview : public TWindowTestCase
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openedForTheChosenVariant_data();
    void openedForTheChosenVariant();
    void followsTheFocusedRowAndFormat();
    void closesWithTheWindowAndKeepsItsPlace();
    void printIsOfferedForTheFormatsDrawnHere();
    void dragOffersTheChosenVariant();

private:
    template <typename T> T* find(const char* name) const { return WindowTest::Find<T>(m_window.get(), name); }
    void startWindow() { QVERIFY(WindowTest::Start(m_window, m_fixture->programDir())); }
    TPreviewWindow* preview() const { return m_window->previewWindow(); }
    int rowOf(const QString& id) const;
    void focusRow(const QString& id);
    QString pdfPath(const QString& id) const;
    // Runs request and waits until the preview has drawn a page for it.
    void waitForPage(const std::function<void()>& request);
};

void TestWindowPreview::init()
{
    setUpWindowTest(writeFixture);
}

void TestWindowPreview::cleanup()
{
    tearDownWindowTest();
}

int TestWindowPreview::rowOf(const QString& id) const
{
    for (int row = 0; row < m_window->listModel()->rowCount(); ++row) {
        if (m_window->listModel()->item(row)->ID == id)
            return row;
    }
    return -1;
}

void TestWindowPreview::focusRow(const QString& id)
{
    const int row = rowOf(id);
    QVERIFY(row >= 0);
    m_window->list()->setCurrentIndex(m_window->listModel()->index(row, TTemplateListModel::ColTemplate));
    QTRY_VERIFY(find<QLineEdit>("edTemplate")->text().contains(u' ' + id + u'-'));
    QTRY_VERIFY(!m_window->detailPanel()->detailTimer()->isActive());
}

QString TestWindowPreview::pdfPath(const QString& id) const
{
    return m_fixture->dataDir() + u"s1/t1/"_s + id + u'/' + id + u"-EN-s1-t1-A4.pdf"_s;
}

void TestWindowPreview::waitForPage(const std::function<void()>& request)
{
    QSignalSpy drawn(preview(), &TPreviewWindow::pageDrawn);
    request();
    QTRY_VERIFY(!drawn.isEmpty());
}

void TestWindowPreview::openedForTheChosenVariant_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("Space in the list") << u"space"_s;
    QTest::newRow("popup item") << u"miPreview"_s;
}

void TestWindowPreview::openedForTheChosenVariant()
{
    QFETCH(QString, trigger);
    const auto open = [this, &trigger] {
        if (trigger == u"space")
            QTest::keyClick(m_window->list(), Qt::Key_Space);
        else
            find<QAction>("miPreview")->trigger();
    };
    startWindow();
    QVERIFY(!preview()->isVisible());
    // The item sits after "Save as ..." and is a command on the focused template like the others.
    const QList<QAction*> items = find<QMenu>("pumList")->actions();
    QCOMPARE(items.indexOf(find<QAction>("miPreview")), items.indexOf(find<QAction>("miSave")) + 1);
    QVERIFY(!find<QAction>("miPreview")->isEnabled());
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    focusRow(u"101"_s);
    QVERIFY(find<QAction>("miPreview")->isEnabled());

    waitForPage(open);
    QVERIFY(preview()->isVisible());
    QCOMPARE(preview()->source().templatePath, pdfPath(u"101"_s));
    QCOMPARE(preview()->pageText(), u"1 / 3"_s);
    QVERIFY(m_shell.targets().isEmpty());
    preview()->close();

    // The page the detail panel shows is the page the preview starts with.
    QTest::mouseClick(find<TUpDown>("udPages")->upButton(), Qt::LeftButton);
    QCOMPARE(find<QLabel>("lbPages")->text(), u"2/3"_s);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    waitForPage(open);
    QCOMPARE(preview()->pageText(), u"2 / 3"_s);
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowPreview::followsTheFocusedRowAndFormat()
{
    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    focusRow(u"101"_s);
    waitForPage([this] { QTest::keyClick(m_window->list(), Qt::Key_Space); });

    // The list keeps working beside the open preview; the preview follows the focus once the panel has.
    m_window->activateWindow();
    waitForPage([this] { focusRow(u"102"_s); });
    QVERIFY(preview()->isVisible());
    QCOMPARE(preview()->source().templatePath, pdfPath(u"102"_s));
    QCOMPARE(preview()->pageText(), u"1 / 1"_s);
    QVERIFY(preview()->pageImage().width() > preview()->pageImage().height());

    // Another format of the same template: EPS shows its thumbnails.
    waitForPage([this] { focusRow(u"101"_s); });
    waitForPage([this] { QTest::mouseClick(m_window->detailPanel()->formatButton(1), Qt::LeftButton); });
    QCOMPARE(preview()->source().kind, PreviewPages::TPreviewKind::Thumbnails);
    QCOMPARE(preview()->pageText(), u"1 / 3"_s);
    QVERIFY(find<QLabel>("lbPreviewThumbNote")->isVisible());

    // Closed, it stays closed while the focus moves.
    preview()->close();
    focusRow(u"102"_s);
    QVERIFY(!preview()->isVisible());
    QVERIFY(m_messages.texts.isEmpty());
}

void TestWindowPreview::closesWithTheWindowAndKeepsItsPlace()
{
    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    focusRow(u"101"_s);
    waitForPage([this] { find<QAction>("miPreview")->trigger(); });
    // Without a stored place: a window taller than wide, on the main window's screen.
    const QRect area = WindowPlacement::WorkArea(*m_window);
    QVERIFY(area.contains(preview()->geometry()));
    QVERIFY(preview()->height() > preview()->width());

    preview()->setGeometry(area.left() + 50, area.top() + 60, 500, 400);
    m_window->close();
    QVERIFY(!preview()->isVisible());
    m_window.reset();
    const TIniFile ini(m_fixture->programDir() + u"brackora.ini"_s);
    QCOMPARE(ini.readInteger(u"Preview"_s, u"Left"_s, -1), 50);
    QCOMPARE(ini.readInteger(u"Preview"_s, u"Top"_s, -1), 60);
    QCOMPARE(ini.readInteger(u"Preview"_s, u"Right"_s, -1), 550);
    QCOMPARE(ini.readInteger(u"Preview"_s, u"Bottom"_s, -1), 460);

    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    focusRow(u"101"_s);
    waitForPage([this] { QTest::keyClick(m_window->list(), Qt::Key_Space); });
    QCOMPARE(preview()->geometry(), QRect(area.left() + 50, area.top() + 60, 500, 400));
}

void TestWindowPreview::printIsOfferedForTheFormatsDrawnHere()
{
    TRecordingPrintDialog dialog;
    TemplatePrinting::SetPrintDialog(&dialog);
    const auto restore = qScopeGuard([] { TemplatePrinting::SetPrintDialog(nullptr); });
    startWindow();
    auto* miPrint = find<QAction>("miPrint");
    QCOMPARE(miPrint->text(), u"Print ..."_s); // from the language file
    const QList<QAction*> items = find<QMenu>("pumList")->actions();
    QCOMPARE(items.indexOf(miPrint), items.indexOf(find<QAction>("miFillIn")) + 1);
    QVERIFY(!miPrint->isEnabled());
    QCOMPARE(miPrint->toolTip(), m_window->session().texts().msg_print_notemplate);

    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    focusRow(u"101"_s);
    QVERIFY(m_window->detailPanel()->formatButton(0)->isChecked()); // PDF
    QVERIFY(miPrint->isEnabled());
    QCOMPARE(miPrint->toolTip(), miPrint->text());
    // EPS cannot be drawn here: the item and the preview's command say why.
    QTest::mouseClick(m_window->detailPanel()->formatButton(1), Qt::LeftButton);
    for (QAction* action : {miPrint, preview()->printAction()}) {
        QVERIFY(!action->isEnabled());
        QCOMPARE(action->toolTip(), m_window->session().texts().msg_print_unsupported);
    }
    QTest::keyClick(m_window->list(), Qt::Key_P, Qt::ControlModifier);
    QVERIFY(dialog.pageCounts.isEmpty());
    // Moving between rows changes the variant without a click: 103 has EPS alone, 102 a PDF.
    QTest::mouseClick(m_window->detailPanel()->formatButton(0), Qt::LeftButton);
    QVERIFY(miPrint->isEnabled());
    focusRow(u"103"_s);
    QVERIFY(!miPrint->isEnabled());
    QCOMPARE(miPrint->toolTip(), m_window->session().texts().msg_print_unsupported);
    focusRow(u"102"_s);
    QVERIFY(miPrint->isEnabled());
    focusRow(u"101"_s);

    // PDF again: Ctrl+P in the list asks for the three pages of 101's file, for this window.
    QTest::mouseClick(m_window->detailPanel()->formatButton(0), Qt::LeftButton);
    QVERIFY(miPrint->isEnabled() && preview()->printAction()->isEnabled());
    QTest::keyClick(m_window->list(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(dialog.pageCounts, QList<int>{3});
    QCOMPARE(dialog.parents, QList<QWidget*>{m_window.get()});

    // The preview's own Print asks for the dialog over the preview.
    waitForPage([this] { QTest::keyClick(m_window->list(), Qt::Key_Space); });
    QVERIFY(QTest::qWaitForWindowActive(preview()));
    preview()->printAction()->trigger();
    QCOMPARE(dialog.pageCounts, (QList<int>{3, 3}));
    QCOMPARE(dialog.parents.last(), preview());
    QVERIFY(m_messages.texts.isEmpty()); // cancelled: nothing to tell
}

void TestWindowPreview::dragOffersTheChosenVariant()
{
    startWindow();
    QTest::mouseClick(find<TClickLabel>("imgQAll"), Qt::LeftButton);
    focusRow(u"101"_s);
    const int row = rowOf(u"101"_s);
    const auto offeredUrls = [this, row] {
        const std::optional<TDragOffer> offer = m_window->list()->dragOffer(row);
        return offer ? offer->mimeData->urls() : QList<QUrl>{};
    };
    QCOMPARE(offeredUrls(), QList<QUrl>{QUrl::fromLocalFile(pdfPath(u"101"_s))});
    QCOMPARE(m_window->list()->dragOffer(row)->actions, Qt::CopyAction);
    QVERIFY(!m_window->list()->dragOffer(row)->pixmap.isNull());
    // The variant follows the panel: EPS on page 2 of the series.
    QTest::mouseClick(m_window->detailPanel()->formatButton(1), Qt::LeftButton);
    QTest::mouseClick(find<TUpDown>("udPages")->upButton(), Qt::LeftButton);
    QCOMPARE(offeredUrls(),
             QList<QUrl>{QUrl::fromLocalFile(m_fixture->dataDir() + u"s1/t1/101/101-EN-s1-t1-A4#2.eps"_s)});
    // A row other than the focused one offers nothing: a press focuses its row before any drag starts.
    QVERIFY(!m_window->list()->dragOffer(rowOf(u"102"_s)));
}

QTEST_MAIN(TestWindowPreview)
#include "test_window_preview.moc"
