/*
 * Tests the detail panel on its own: each test builds catalogue items over a fresh fixture
 * directory, passes them through UpdateDetail for style s1 and theme t2, and checks the panel's
 * labels, format and paper buttons, page stepper, template choice and signals. item() registers an
 * entry and its template folder, and thumbs() writes a numbered thumbnail series. The tests write
 * files before calling update(), because availability and thumbnails are read during that refresh.
 * init gives each test a new fixture and a shown panel. cleanup destroys the panel first, then the
 * catalogue items it was last given, then the fixture files.
 */
#include "FixtureBuilder.h"
#include "browser/detail/DetailPanel.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FileNaming.h"
#include "support/widgets/RadioGroup.h"
#include "support/widgets/UpDown.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestDetailPanel final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void identifierAndTitle();
    void singleThumbnailShownAtItsOwnSize();
    void pageSeriesSteps();
    void pagePositionRemembered_data();
    void pagePositionRemembered();
    void singlePageSeriesHasNoStepper();
    void missingThumbnail();
    void vanishedPageClearsPicture();
    void formatsFollowAvailability();
    void landscapeOnlyFormat();
    void noItemEmptiesAndDisables();
    void screenForcesLandscape();
    void captionsNeverReachTheChoice();
    void formatPictureChecksAndOpens();
    void previewClickOpens();
    void timerRefreshesOnceAfterLastRestart();

private:
    TTemplateItem* item(const QString& id);
    // Every test uses style s1 and theme t2, the same codes item() builds the file base from, so
    // the panel looks in the folders the fixture wrote.
    void update(TTemplateItem* entry) { m_panel->UpdateDetail(entry, m_fixture->dataDir(), u"s1"_s, u"t2"_s); }
    QLabel* label(const char* name) const { return m_panel->findChild<QLabel*>(QLatin1String(name)); }
    void thumbs(const QString& id, int pages, const QString& paper = u"-A4"_s);

    // Recreated in init, so each test starts with no remembered page position or checked format
    // from an earlier one.
    std::unique_ptr<TFixtureBuilder> m_fixture;
    std::unique_ptr<TDetailPanel> m_panel;
    // Owns the entries item() returns; cleanup clears it so no pointer outlives its test.
    TCatalogue m_catalogue;
};

TTemplateItem* TestDetailPanel::item(const QString& id)
{
    TTemplateItem* entry = m_catalogue.AddItem();
    entry->ID = id;
    entry->Style = u"Classic"_s;
    entry->Theme = u"Blue"_s;
    entry->KindName = u"Bracket"_s;
    entry->GroupName = u"Single elimination"_s;
    entry->Name = u"16 players"_s;
    // The leading space matters: the title joins Name and Text directly, giving "16 players with
    // seeds".
    entry->Text = u" with seeds"_s;
    entry->SubName = u"Landscape sheets"_s;
    entry->SetFileBase(TFixtureBuilder::fileBase(u"s1"_s, u"t2"_s, id));
    // Passes no file names; tests that need formats make a second call with the suffixes they
    // want.
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, id, {});
    return entry;
}

// Two-digit page numbers: pages 3 with "-A4" gives -A4#01.gif, -A4#02.gif and -A4#03.gif.
void TestDetailPanel::thumbs(const QString& id, int pages, const QString& paper)
{
    QStringList names;
    for (int page = 1; page <= pages; ++page)
        names << paper + u'#' + QString::number(page).rightJustified(2, u'0') + u".gif"_s;
    m_fixture->addThumbs(u"s1"_s, u"t2"_s, id, names);
}

void TestDetailPanel::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    m_panel = std::make_unique<TDetailPanel>();
    m_panel->show();
}

// The panel goes before the catalogue entries it may still point to, and both go before the files
// are removed.
void TestDetailPanel::cleanup()
{
    m_panel.reset();
    m_catalogue.Clear();
    m_fixture.reset();
}

// The title is "Kind - Group, Name+Text, Sub", and the picture's tooltip wraps it in an open
// command.
void TestDetailPanel::identifierAndTitle()
{
    update(item(u"104"_s));
    const QString title = u"Bracket - Single elimination, 16 players with seeds, Landscape sheets"_s;
    QCOMPARE(m_panel->findChild<QLineEdit*>(u"edTemplate"_s)->text(), u"Template ID: 104-EN-s1-t2"_s);
    QCOMPARE(label("lbTmplTitle")->text(), title);
    QCOMPARE(label("lbTmplTitle")->toolTip(), title);
    QCOMPARE(label("imgPreview")->toolTip(), u"Open template \""_s + title + u'"');
}

// A thumbnail without a "#n" page suffix is a single picture, so the stepper and page label stay
// hidden.
void TestDetailPanel::singleThumbnailShownAtItsOwnSize()
{
    TTemplateItem* entry = item(u"104"_s);
    m_fixture->addThumbs(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.gif"_s});
    update(entry);
    QLabel* picture = label("imgPreview");
    // The fixture's thumbnail is 1×1 and is shown unscaled at that size.
    QCOMPARE(picture->pixmap().size(), QSize(1, 1));
    QVERIFY(!picture->hasScaledContents());
    QCOMPARE(picture->alignment(), Qt::AlignCenter);
    QVERIFY(!m_panel->pagesShown());
    QVERIFY(label("lbPages")->isHidden());
}

void TestDetailPanel::pageSeriesSteps()
{
    TTemplateItem* entry = item(u"104"_s);
    thumbs(u"104"_s, 12);
    update(entry);
    auto* stepper = m_panel->findChild<TUpDown*>(u"udPages"_s);
    QVERIFY(m_panel->pagesShown());
    QCOMPARE(label("lbPages")->text(), u"1/12"_s);
    QCOMPARE(m_panel->pageFiles().size(), 12);
    QVERIFY(!label("imgPreview")->pixmap().isNull());

    QTest::mouseClick(stepper->downButton(), Qt::LeftButton); // no wrapping below 1
    QCOMPARE(m_panel->pagePosition(), 1);
    QTest::mouseClick(stepper->upButton(), Qt::LeftButton);
    QCOMPARE(label("lbPages")->text(), u"2/12"_s);
    // Fifteen steps from page 2 would reach 17; the position stops at the maximum of 12.
    for (int i = 0; i < 15; ++i)
        stepper->step(1);
    QCOMPARE(m_panel->pagePosition(), 12);
    QCOMPARE(m_panel->pageMaximum(), 12);
    QCOMPARE(label("lbPages")->text(), u"12/12"_s);
    // The range check rejects targets above the maximum and below 1, which is why the down click
    // above left page 1.
    QVERIFY(!m_panel->udPagesChangingEx(13));
    QVERIFY(!m_panel->udPagesChangingEx(0));
}

// After page 9 of 12, the next item keeps page 9 if it has at least nine pages and falls back to
// page 1 otherwise.
void TestDetailPanel::pagePositionRemembered_data()
{
    QTest::addColumn<int>("nextPages");
    QTest::addColumn<QString>("expected");
    QTest::newRow("long enough: same page") << 10 << u"9/10"_s;
    QTest::newRow("exactly as long: same page") << 9 << u"9/9"_s;
    QTest::newRow("too short: page 1") << 5 << u"1/5"_s;
}

void TestDetailPanel::pagePositionRemembered()
{
    QFETCH(int, nextPages);
    QFETCH(QString, expected);
    TTemplateItem* first = item(u"104"_s);
    TTemplateItem* second = item(u"105"_s);
    thumbs(u"104"_s, 12);
    thumbs(u"105"_s, nextPages);
    update(first);
    // Eight steps from page 1 give page 9.
    m_panel->findChild<TUpDown*>(u"udPages"_s)->step(8);
    QCOMPARE(label("lbPages")->text(), u"9/12"_s);
    update(second);
    QCOMPARE(label("lbPages")->text(), expected);
}

// A series of one numbered page shows its picture but hides the stepper, unlike the twelve-page
// series.
void TestDetailPanel::singlePageSeriesHasNoStepper()
{
    TTemplateItem* entry = item(u"104"_s);
    m_fixture->addThumbs(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4#1.gif"_s});
    update(entry);
    QVERIFY(!m_panel->pagesShown());
    QVERIFY(label("lbPages")->isHidden());
    QVERIFY(!label("imgPreview")->pixmap().isNull());
}

// The second item has no thumbnail, so the picture from the first must be cleared, while its PDF
// still enables the format and the commands.
void TestDetailPanel::missingThumbnail()
{
    TTemplateItem* withThumb = item(u"104"_s);
    m_fixture->addThumbs(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.gif"_s});
    TTemplateItem* without = item(u"105"_s);
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"105"_s, {u"-A4.pdf"_s});
    update(withThumb);
    update(without);
    QVERIFY(label("imgPreview")->pixmap().isNull());
    QCOMPARE(m_panel->findChild<QLineEdit*>(u"edTemplate"_s)->text(), u"Template ID: 105-EN-s1-t2"_s);
    QVERIFY(m_panel->formatButton(0)->isEnabled());
    QVERIFY(m_panel->commandsEnabled());
}

void TestDetailPanel::vanishedPageClearsPicture()
{
    TTemplateItem* entry = item(u"104"_s);
    thumbs(u"104"_s, 3);
    update(entry);
    // Deletes page 2's file after the panel has listed the series.
    QVERIFY(QFile::remove(m_panel->pageFiles().at(1)));
    // The step is reported as taken, yet the panel cannot load page 2: the picture is cleared and
    // the label stays at 1/3.
    QVERIFY(m_panel->findChild<TUpDown*>(u"udPages"_s)->step(1));
    QVERIFY(label("imgPreview")->pixmap().isNull());
    QCOMPARE(label("lbPages")->text(), u"1/3"_s);
}

// A4 has PDF and EPS, Letter only PDF; tag 0 is PDF, 1 EPS, and tag 2 is a format this fixture
// never writes.
void TestDetailPanel::formatsFollowAvailability()
{
    TTemplateItem* entry = item(u"104"_s);
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.pdf"_s, u"-A4#1.eps"_s, u"-Letter.pdf"_s});
    m_panel->checkFormatTag(1); // EPS
    update(entry);
    // The refresh marks the entry as having had its files checked.
    QVERIFY(entry->AvailChecked);
    QVERIFY(m_panel->formatButton(0)->isEnabled());
    QVERIFY(m_panel->formatButton(1)->isEnabled());
    QVERIFY(!m_panel->formatButton(2)->isEnabled());
    QVERIFY(!m_panel->formatPicture(2)->isEnabled());

    // Button 3 of the paper group is Letter, as the caption list in captionsNeverReachTheChoice
    // also shows.
    QTest::mouseClick(m_panel->paperGroup()->button(3), Qt::LeftButton); // Letter
    update(entry);
    QVERIFY(!m_panel->formatButton(1)->isEnabled());
    QVERIFY(!m_panel->formatPicture(1)->isEnabled());
    QVERIFY(m_panel->formatButton(1)->isChecked()); // the check mark stays on the disabled button
    QCOMPARE(m_panel->checkedFormatTag(), 1);
    QVERIFY(m_panel->formatButton(0)->isEnabled());

    // Open and save read the panel: the first enabled format of the fixed order stands in.
    const TemplateCommands::TTemplateChoice choice = m_panel->templateChoice(entry, m_fixture->dataDir());
    QCOMPARE(TemplateCommands::TemplatePath(choice), m_fixture->dataDir() + u"s1/t2/104/104-EN-s1-t2-Letter.pdf"_s);
}

// The "-L" suffix marks a landscape file and tag 4 is ODT; button 1 of the orientation group is
// landscape, which disables the portrait-only PDF.
void TestDetailPanel::landscapeOnlyFormat()
{
    TTemplateItem* entry = item(u"104"_s);
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.pdf"_s, u"-A4-L.odt"_s});
    update(entry);
    QVERIFY(m_panel->formatButton(0)->isEnabled());
    QVERIFY(!m_panel->formatButton(4)->isEnabled()); // ODT

    QTest::mouseClick(m_panel->orientationGroup()->button(1), Qt::LeftButton);
    update(entry);
    QVERIFY(!m_panel->formatButton(0)->isEnabled());
    QVERIFY(m_panel->formatButton(4)->isEnabled());
    const TemplateCommands::TTemplateChoice choice = m_panel->templateChoice(entry, m_fixture->dataDir());
    QCOMPARE(TemplateCommands::TemplatePath(choice), m_fixture->dataDir() + u"s1/t2/104/104-EN-s1-t2-A4-L.odt"_s);
}

void TestDetailPanel::noItemEmptiesAndDisables()
{
    TTemplateItem* entry = item(u"104"_s);
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.pdf"_s});
    m_fixture->addThumbs(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.gif"_s});
    // The signal fires once per change of state: true on the first refresh with a template, false
    // on the refresh with none.
    QSignalSpy enabling(m_panel.get(), &TDetailPanel::commandsEnabledChanged);
    update(entry);
    QCOMPARE(enabling.size(), 1);
    QCOMPARE(enabling.at(0).at(0).toBool(), true);
    QVERIFY(m_panel->openButton()->isEnabled());

    update(nullptr);
    QCOMPARE(enabling.size(), 2);
    QCOMPARE(enabling.at(1).at(0).toBool(), false);
    QVERIFY(m_panel->findChild<QLineEdit*>(u"edTemplate"_s)->text().isEmpty());
    QVERIFY(label("lbTmplTitle")->text().isEmpty());
    QVERIFY(label("imgPreview")->toolTip().isEmpty());
    QVERIFY(label("imgPreview")->pixmap().isNull());
    for (const char* name : {"sbOpen", "sbSave", "gbFF", "rgPaper", "rgOrientation", "pPreview"})
        QVERIFY2(!m_panel->findChild<QWidget*>(QLatin1String(name))->isEnabled(), name);
    // isEnabledTo checks against the panel itself, so the result doesn't depend on the state of
    // any window above it.
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag)
        QVERIFY(!m_panel->formatButton(tag)->isEnabledTo(m_panel.get()));

    update(entry); // enabled again by the next refresh that finds a template
    QVERIFY(m_panel->saveButton()->isEnabled());
    QVERIFY(m_panel->formatButton(0)->isEnabled());
}

// Button 5 is Screen. Choosing it also switches orientation to landscape, yet both clicks together
// request only two refreshes, one each.
void TestDetailPanel::screenForcesLandscape()
{
    update(item(u"104"_s));
    QSignalSpy refresh(m_panel.get(), &TDetailPanel::refreshRequested);
    QTest::mouseClick(m_panel->paperGroup()->button(5), Qt::LeftButton);
    QCOMPARE(m_panel->paperIndex(), 5);
    QCOMPARE(m_panel->orientationIndex(), 1);
    QCOMPARE(refresh.size(), 1);
    // Screen only sets landscape when it is chosen; portrait can still be picked afterwards and
    // the paper stays Screen.
    QTest::mouseClick(m_panel->orientationGroup()->button(0), Qt::LeftButton);
    QCOMPARE(m_panel->paperIndex(), 5);
    QCOMPARE(m_panel->orientationIndex(), 0);
    QCOMPARE(refresh.size(), 2);
    QCOMPARE(int(m_panel->paper()), int(CatalogueCodes::TPaper::Screen));
}

void TestDetailPanel::captionsNeverReachTheChoice()
{
    // A language file may name every paper size and format in its own words; the files keep their codes.
    TTemplateItem* entry = item(u"104"_s);
    // Only Letter-landscape and the suffixless Screen variant exist, so a match proves the codes,
    // not the captions, built the path.
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-Letter-L.pdf"_s, u".pdf"_s});
    m_panel->paperGroup()->setItems({u"A3"_s, u"A4"_s, u"A5"_s, u"Dopis"_s, u"Legal"_s, u"Obrazovka"_s});
    m_panel->formatButton(0)->setText(u"PDF soubor"_s);
    const QString base = m_fixture->dataDir() + u"s1/t2/104/104-EN-s1-t2"_s;
    update(entry);

    QTest::mouseClick(m_panel->paperGroup()->button(3), Qt::LeftButton);
    QTest::mouseClick(m_panel->orientationGroup()->button(1), Qt::LeftButton);
    update(entry);
    QVERIFY(m_panel->formatButton(0)->isEnabled());
    QCOMPARE(TemplateCommands::TemplatePath(m_panel->templateChoice(entry, m_fixture->dataDir())),
             base + u"-Letter-L.pdf"_s);

    // Screen forces landscape again, yet the chosen file carries neither paper nor orientation
    // suffix.
    QTest::mouseClick(m_panel->paperGroup()->button(5), Qt::LeftButton);
    update(entry);
    QVERIFY(m_panel->formatButton(0)->isEnabled());
    QCOMPARE(TemplateCommands::TemplatePath(m_panel->templateChoice(entry, m_fixture->dataDir())), base + u".pdf"_s);
}

// Picture 7 is PPT. Clicking an available format's picture checks its button and asks to open in
// one step.
void TestDetailPanel::formatPictureChecksAndOpens()
{
    TTemplateItem* entry = item(u"104"_s);
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.pdf"_s, u"-A4.ppt"_s, u".ppt"_s});
    update(entry);
    QSignalSpy open(m_panel.get(), &TDetailPanel::openRequested);
    QCOMPARE(m_panel->formatPicture(7)->objectName(), u"imgPPT"_s);
    QTest::mouseClick(m_panel->formatPicture(7), Qt::LeftButton);
    QVERIFY(m_panel->formatButton(7)->isChecked());
    QVERIFY(!m_panel->formatButton(0)->isChecked());
    QCOMPARE(open.size(), 1);

    // An unavailable format's picture neither changes the check mark nor emits a request.
    QTest::mouseClick(m_panel->formatPicture(1), Qt::LeftButton); // EPS is not available
    QCOMPARE(open.size(), 1);
    QVERIFY(!m_panel->formatButton(1)->isChecked());
}

// The preview picture and the Open button both emit openRequested; with no item the picture emits
// nothing.
void TestDetailPanel::previewClickOpens()
{
    update(item(u"104"_s));
    QSignalSpy open(m_panel.get(), &TDetailPanel::openRequested);
    QTest::mouseClick(label("imgPreview"), Qt::LeftButton);
    QCOMPARE(open.size(), 1);
    QTest::mouseClick(m_panel->openButton(), Qt::LeftButton);
    QCOMPARE(open.size(), 2);
    QSignalSpy save(m_panel.get(), &TDetailPanel::saveRequested);
    QTest::mouseClick(m_panel->saveButton(), Qt::LeftButton);
    QCOMPARE(save.size(), 1);

    update(nullptr);
    QTest::mouseClick(label("imgPreview"), Qt::LeftButton);
    QCOMPARE(open.size(), 2);
}

// The interval is 250 ms. Three quick restarts yield a single refresh after the last one, and the
// timer does not run again afterwards.
void TestDetailPanel::timerRefreshesOnceAfterLastRestart()
{
    QSignalSpy refresh(m_panel.get(), &TDetailPanel::refreshRequested);
    QCOMPARE(m_panel->detailTimer()->interval(), 250);
    m_panel->restartDetailTimer();
    m_panel->restartDetailTimer();
    m_panel->restartDetailTimer();
    QCOMPARE(refresh.size(), 0);
    // The two-second wait only bounds the test; the refresh is due about 250 ms after the last
    // restart.
    QVERIFY(refresh.wait(2000));
    QCOMPARE(refresh.size(), 1);
    QVERIFY(!m_panel->detailTimer()->isActive());
}

QTEST_MAIN(TestDetailPanel)
#include "test_detailpanel.moc"
