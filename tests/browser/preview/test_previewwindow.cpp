// The preview window driven offscreen on a small fixture: its pages, stepping, fits and zooms, the keys that
// close it, files it cannot show, and the thumbnails of formats Qt cannot draw.
#include "ChoiceCodes.h"
#include "FixtureBuilder.h"
#include "TestDoubles.h"
#include "TestPdf.h"
#include "browser/detail/TemplateCommands.h"
#include "browser/preview/PreviewWindow.h"
#include "catalogue/Catalogue.h"
#include "support/ShellOpen.h"
#include "support/widgets/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace Qt::StringLiterals;
using TemplateCommands::TTemplateChoice;

class TestPreviewWindow final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pagesAndStepping();
    void fitAndZoom();
    void hugePageStaysShownWhenZoomed();
    void closingKeys_data();
    void closingKeys();
    void unreadableFiles_data();
    void unreadableFiles();
    void thumbnailsForEps();
    void printOnlyAsks();

private:
    TTemplateChoice choiceFor(const TTemplateItem& item, const QString& format, int stepper = 0, int pages = 0) const;
    // Shows the preview and waits for the first page it draws.
    void open(const TTemplateChoice& choice);
    template <typename T> T* find(const char* name) const { return m_preview->findChild<T*>(QLatin1String(name)); }
    QString label() const { return find<QLabel>("lbPreviewPage")->text(); }
    QSize viewport() const { return find<QScrollArea>("sbxPreview")->contentsRect().size(); }
    void key(int key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(m_preview.get(), Qt::Key(key), modifiers);
    }
    void wheel(int delta, Qt::KeyboardModifiers modifiers = {}) const;

    std::unique_ptr<TFixtureBuilder> m_fixture;
    TTemplateItem m_good;    // 101: a PDF of three pages; EPS pages with two thumbnails
    TTemplateItem m_damaged; // 102: a PDF of garbage
    TTemplateItem m_missing; // 103: no files at all
    TRecordingMessageBox m_messages;
    TRecordingShell m_shell;
    std::unique_ptr<TShellOverride> m_shellOverride;
    std::unique_ptr<TPreviewWindow> m_preview;
};

namespace {

TTemplateItem itemOf(const QString& id)
{
    TTemplateItem item;
    item.ID = id;
    item.SetFileBase(TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, id));
    return item;
}

} // namespace

void TestPreviewWindow::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    QVERIFY(m_fixture->isValid());
    m_good = itemOf(u"101"_s);
    m_damaged = itemOf(u"102"_s);
    m_missing = itemOf(u"103"_s);
    const QString data = u"EN/"_s;
    m_fixture->writeFile(data + m_good.FileBase() + u"-A4.pdf"_s, MakeTestPdf({{600, 800}, {600, 800}, {800, 600}}));
    m_fixture->addTemplateFiles(u"s1"_s, u"t1"_s, u"101"_s, {u"-A4#1.eps"_s, u"-A4#2.eps"_s});
    m_fixture->addThumbs(u"s1"_s, u"t1"_s, u"101"_s, {u"-A4#01.gif"_s, u"-A4#02.gif"_s});
    for (const QString& suffix : {u"-A4#01.gif"_s, u"-A4#02.gif"_s})
        m_fixture->writeFile(data + u"s1/t1/101/_thumbs/101-EN-s1-t1"_s + suffix, TFixtureBuilder::tinyGif());
    m_fixture->writeFile(data + m_damaged.FileBase() + u"-A4.pdf"_s, QByteArray(3000, '\x5a'));

    m_messages = TRecordingMessageBox();
    SetMessageBox(&m_messages);
    m_shellOverride = std::make_unique<TShellOverride>(m_shell);
    m_preview = std::make_unique<TPreviewWindow>();
    m_preview->resize(700, 500);
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_preview.get()));
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
}

void TestPreviewWindow::cleanup()
{
    m_preview.reset();
    m_shellOverride.reset();
    SetMessageBox(nullptr);
    m_fixture.reset();
}

TTemplateChoice TestPreviewWindow::choiceFor(const TTemplateItem& item, const QString& format, int stepper,
                                             int pages) const
{
    TTemplateChoice choice;
    choice.item = &item;
    choice.dataDir = m_fixture->dataDir();
    choice.paper = CatalogueCodes::TPaper::A4;
    choice.format = ChoiceCodes::Format(format);
    choice.pagesShown = stepper > 0;
    choice.pagePosition = qMax(1, stepper);
    choice.pageMaximum = qMax(1, pages);
    return choice;
}

void TestPreviewWindow::open(const TTemplateChoice& choice)
{
    QSignalSpy drawn(m_preview.get(), &TPreviewWindow::pageDrawn);
    if (!m_preview->isVisible()) {
        m_preview->show();
        m_preview->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    }
    m_preview->showChoice(choice);
    QTRY_VERIFY(!drawn.isEmpty());
}

void TestPreviewWindow::wheel(int delta, Qt::KeyboardModifiers modifiers) const
{
    QWidget* target = find<QScrollArea>("sbxPreview")->viewport();
    const QPointF position = target->rect().center();
    QWheelEvent event(position, target->mapToGlobal(position), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

void TestPreviewWindow::pagesAndStepping()
{
    open(choiceFor(m_good, u"PDF"_s));
    QCOMPARE(m_preview->pageCount(), 3);
    QCOMPARE(label(), u"1 / 3"_s);
    QVERIFY(m_preview->windowTitle().endsWith(u"101-EN-s1-t1-A4.pdf"_s));
    const QSize portrait = m_preview->pageSize();
    QVERIFY(portrait.height() > portrait.width());

    const QList<QPair<int, QString>> steps{
        {Qt::Key_PageDown, u"2 / 3"_s}, {Qt::Key_End, u"3 / 3"_s},  {Qt::Key_PageDown, u"3 / 3"_s},
        {Qt::Key_Right, u"3 / 3"_s},    {Qt::Key_Home, u"1 / 3"_s}, {Qt::Key_Up, u"1 / 3"_s},
        {Qt::Key_PageUp, u"1 / 3"_s},   {Qt::Key_Down, u"2 / 3"_s}, {Qt::Key_Left, u"1 / 3"_s},
    };
    for (const auto& [pressed, expected] : steps) {
        key(pressed);
        QCOMPARE(label(), expected);
    }
    QVERIFY(!find<QAction>("acPreviewPrevious")->isEnabled());

    // The third page is landscape: the sheet turns when its image has arrived.
    key(Qt::Key_End);
    QVERIFY(!find<QAction>("acPreviewNext")->isEnabled());
    QTRY_VERIFY(m_preview->pageImage().width() > m_preview->pageImage().height());
    QVERIFY(m_preview->pageSize().width() > m_preview->pageSize().height());

    // A fitted page has nothing to scroll: the wheel turns the pages, one a notch, within the document.
    key(Qt::Key_Home);
    wheel(-120);
    QCOMPARE(label(), u"2 / 3"_s);
    wheel(-60);
    QCOMPARE(label(), u"2 / 3"_s);
    wheel(-60);
    QCOMPARE(label(), u"3 / 3"_s);
    wheel(-120);
    QCOMPARE(label(), u"3 / 3"_s);
    wheel(120);
    QCOMPARE(label(), u"2 / 3"_s);

    // Opened again, the preview starts at the page the detail panel shows. A drawing of the closed document
    // may still arrive first on a busy machine, so the label is awaited.
    m_preview->close();
    open(choiceFor(m_good, u"PDF"_s, 2, 3));
    QTRY_COMPARE(label(), u"2 / 3"_s);
}

void TestPreviewWindow::fitAndZoom()
{
    open(choiceFor(m_good, u"PDF"_s));
    // Fit to window, the default: the 600 x 800 point page fills the height between margins of 12.
    const QSize room = viewport() - QSize(24, 24);
    QCOMPARE(m_preview->fitMode(), PreviewPages::TFitMode::Window);
    QCOMPARE(m_preview->pageSize(), QSize(qRound(room.height() * 0.75), room.height()));
    QCOMPARE(m_preview->pageImage().size(), m_preview->pageSize());
    QVERIFY(find<QAction>("acPreviewFitWindow")->isChecked());

    find<QAction>("acPreviewFitWidth")->trigger();
    QScrollBar* vertical = find<QScrollArea>("sbxPreview")->verticalScrollBar();
    QTRY_VERIFY(vertical->isVisible());
    QCOMPARE(m_preview->pageSize().width() + 24 + vertical->width(), viewport().width());
    QTRY_COMPARE(m_preview->pageImage().size(), m_preview->pageSize());
    QVERIFY(!find<QAction>("acPreviewFitWindow")->isChecked());

    key(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(m_preview->fitMode(), PreviewPages::TFitMode::Window);
    QCOMPARE(m_preview->pageSize().height(), room.height());

    // The fit is below 50 %; each step up, the page and its image are as wide as the zoom says.
    QVERIFY(m_preview->zoom() < 0.5);
    const QList<QPair<qreal, int>> steps{{0.5, 400}, {0.67, 536}, {0.75, 600}, {1.0, 800}};
    for (const auto& [zoom, width] : steps) {
        key(Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(m_preview->zoom(), zoom);
        QCOMPARE(m_preview->pageSize().width(), width);
        QTRY_COMPARE(m_preview->pageImage().width(), width);
    }
    QCOMPARE(find<QLabel>("lbPreviewZoom")->text(), u"100 %"_s);
    key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_preview->zoom(), 0.75);
    wheel(120, Qt::ControlModifier);
    QCOMPARE(m_preview->zoom(), 1.0);
    QCOMPARE(m_preview->pageSize(), QSize(800, 1067));
    QTRY_COMPARE(m_preview->pageImage().size(), QSize(800, 1067));
    // Zoomed, the wheel scrolls the page before it turns it.
    wheel(-120);
    QCOMPARE(m_preview->currentPage(), 0);
    QVERIFY(vertical->value() > 0);
}

void TestPreviewWindow::hugePageStaysShownWhenZoomed()
{
    // A MediaBox of 1e9 points: at 400 % it would be 5.3e9 pixels wide, beyond any widget or int.
    m_fixture->writeFile(u"EN/"_s + m_damaged.FileBase() + u"-A4.pdf"_s, MakeLongTestPdf(1, {1e9, 1e9}));
    open(choiceFor(m_damaged, u"PDF"_s));
    QVERIFY(m_messages.texts.isEmpty());
    for (int step = 0; step < 12; ++step)
        key(Qt::Key_Plus, Qt::ControlModifier);
    // Shown as large as a page is shown, and no larger: zooming in stops there.
    QCOMPARE(m_preview->pageSize(), QSize(100000, 100000));
    QVERIFY(!find<QAction>("acPreviewZoomIn")->isEnabled());
    QCOMPARE(find<QLabel>("lbPreviewZoom")->text(), u"0.008 %"_s);
    QTRY_VERIFY(!m_preview->isRendering());
    QTRY_VERIFY(!m_preview->pageImage().isNull());
    QCOMPARE(m_preview->pageImage().deviceIndependentSize().toSize(), m_preview->pageSize());
    QVERIFY(qint64(m_preview->pageImage().width()) * m_preview->pageImage().height() <= PreviewPages::MaxPagePixels);
}

void TestPreviewWindow::closingKeys_data()
{
    QTest::addColumn<int>("closingKey");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestPreviewWindow::closingKeys()
{
    QFETCH(int, closingKey);
    open(choiceFor(m_good, u"PDF"_s));
    key(Qt::Key_Plus, Qt::ControlModifier);
    key(closingKey);
    QVERIFY(!m_preview->isVisible());
    // The next opening starts afresh: fitted to the window, on the panel's page.
    open(choiceFor(m_good, u"PDF"_s));
    QCOMPARE(m_preview->fitMode(), PreviewPages::TFitMode::Window);
    QCOMPARE(label(), u"1 / 3"_s);
}

void TestPreviewWindow::unreadableFiles_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("damaged PDF") << u"damaged"_s;
    QTest::newRow("missing file") << u"missing"_s;
}

void TestPreviewWindow::unreadableFiles()
{
    QFETCH(QString, which);
    const TTemplateItem& item = which == u"damaged" ? m_damaged : m_missing;
    const TTemplateChoice choice = choiceFor(item, u"PDF"_s);
    const QString path = TemplateCommands::TemplatePath(choice);
    open(choiceFor(m_good, u"PDF"_s));

    m_preview->showChoice(choice);
    QTRY_COMPARE(m_messages.texts.size(), 1);
    if (which == u"damaged")
        QCOMPARE(m_messages.texts.first(), TemplateCommands::ErrorMessage(m_preview->damagedText(), path));
    else // word for word what Open says
        QCOMPARE(m_messages.texts.first(), TemplateCommands::OpenTemplate(choice).message);
    QVERIFY(m_messages.texts.first().endsWith(u'"' + path + u'"'));
    QVERIFY(m_shell.targets().isEmpty());

    // No page, and the window still answers.
    QCOMPARE(label(), u"0 / 0"_s);
    QVERIFY(m_preview->pageSize().isEmpty());
    QVERIFY(m_preview->isVisible());
    key(Qt::Key_PageDown);
    key(Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(label(), u"0 / 0"_s);
    m_preview->showChoice(choice); // the same file again is not reported twice
    QTest::qWait(50);
    QCOMPARE(m_messages.texts.size(), 1);
    open(choiceFor(m_good, u"PDF"_s));
    QCOMPARE(label(), u"1 / 3"_s);
}

void TestPreviewWindow::thumbnailsForEps()
{
    auto* note = find<QLabel>("lbPreviewThumbNote");
    open(choiceFor(m_good, u"EPS"_s, 2, 2));
    QCOMPARE(m_preview->source().kind, PreviewPages::TPreviewKind::Thumbnails);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), u"This is the thumbnail; open the file to see the real page."_s);
    QCOMPARE(label(), u"2 / 2"_s);
    QVERIFY(!m_preview->pageImage().isNull());
    QVERIFY(m_preview->windowTitle().endsWith(u"101-EN-s1-t1-A4#2.eps"_s));

    open(choiceFor(m_good, u"PDF"_s));
    QVERIFY(!note->isVisible());
}

void TestPreviewWindow::printOnlyAsks()
{
    QSignalSpy asked(m_preview.get(), &TPreviewWindow::printRequested);
    open(choiceFor(m_good, u"PDF"_s));
    key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked.count(), 0); // disabled until printing is wired
    m_preview->printAction()->setEnabled(true);
    key(Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(asked.count(), 1);
    QVERIFY(m_preview->isVisible());
}

QTEST_MAIN(TestPreviewWindow)
#include "test_previewwindow.moc"
