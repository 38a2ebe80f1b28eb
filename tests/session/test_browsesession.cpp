/*
 * Runs TBrowseSession against program folders that TFixtureBuilder writes, and watches its
 * loadProgress, loadFinished and languageChanged signals through QSignalSpy. Each test builds its
 * own fixture and session, calls startLoad, then waits on a spy. Results reach the test thread
 * only through events, so session state is read after the wait. The tests cover a load and a
 * reload, a failing load, a load superseded by a newer one, closing mid-load and swapping the
 * language texts.
 */
#include "FixtureBuilder.h"
#include "session/BrowseSession.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The session alone: its load on a worker, the hand-over, cancellation and the language it holds.
class TestBrowseSession : public QObject
{
    Q_OBJECT

private slots:
    void loadsOnAWorkerAndHandsOver();
    void failedLoadHandsOverWhatWasRead();
    void newLoadCancelsTheRunningOne();
    void closeDuringLoadCancelsIt();
    void languageTextsAreSwappedWhole();

private:
    // count template elements under one kind, files for the first of them only.
    static void writeCatalogue(TFixtureBuilder& fixture, int count)
    {
        // Writes one style and one theme. Template files are added for element 1 only, yet the
        // tests expect PatternCount to equal count while Items holds a single entry.
        fixture.writeStyles({{u"s1"_s, u"Classic"_s}});
        fixture.writeThemes({{u"t1"_s, u"Plain"_s}});
        QString body = u"<kind name=\"Bracket\"><group name=\"Single\"><sub name=\"Draws\">"_s;
        for (int i = 1; i <= count; ++i)
            body += u"<t id=\"%1\" name=\"Draw %1\">text</t>"_s.arg(i);
        body += u"</sub></group></kind>"_s;
        fixture.writeTemplates(body);
        fixture.addTemplateFiles(u"s1"_s, u"t1"_s, u"1"_s, {u"-A4.pdf"_s});
    }
};

void TestBrowseSession::loadsOnAWorkerAndHandsOver()
{
    TFixtureBuilder fixture;
    writeCatalogue(fixture, 40);
    // The favourite entry names s1, t1 and template 1, so the single loaded item is expected to
    // come out marked as a favourite.
    const QString ini = fixture.writeFile(u"brackora.ini"_s, "[Favorites.EN]\n1=s1\\t1\\1\\1-EN-s1-t1\n");
    TBrowseSession session(fixture.programDir());
    QSignalSpy progress(&session, &TBrowseSession::loadProgress);
    QSignalSpy finished(&session, &TBrowseSession::loadFinished);

    // On a session's first load the phase reads Starting, not the Switching that was asked for.
    // loadFinished later carries Starting too.
    session.startLoad(ini, TBrowseSession::Phase::Switching);
    // Nothing reaches the window's thread but by its events: the catalogue shown stays empty meanwhile.
    QVERIFY(session.isLoading());
    QCOMPARE(session.phase(), TBrowseSession::Phase::Starting);
    QVERIFY(session.catalogue().Items.empty());
    QVERIFY(finished.wait(10000));

    QCOMPARE(finished.size(), 1);
    QVERIFY(finished.first().at(0).value<TLoadResult>().ok);
    QCOMPARE(finished.first().at(1).value<TBrowseSession::Phase>(), TBrowseSession::Phase::Starting);
    QCOMPARE(session.phase(), TBrowseSession::Phase::Ready);
    QVERIFY(!session.isLoading());
    QCOMPARE(session.catalogue().Items.size(), size_t(1));
    QVERIFY(session.catalogue().Items.front()->Favourite);
    QVERIFY(session.loadComplete());
    // Steps are coalesced, never lost at the end: the last one shown is the last element.
    QVERIFY(!progress.isEmpty());
    // On the final step, arguments 1 and 2 both equal the element count, 40.
    QCOMPARE(progress.last().at(1).toInt(), 40);
    QCOMPARE(progress.last().at(2).toInt(), 40);

    // A reload runs in its own phase and hands over a fresh catalogue.
    session.startLoad(ini, TBrowseSession::Phase::Loading);
    QCOMPARE(session.phase(), TBrowseSession::Phase::Loading);
    // loadComplete is cleared as soon as a new load starts, before its result arrives.
    QVERIFY(!session.loadComplete());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.last().at(1).value<TBrowseSession::Phase>(), TBrowseSession::Phase::Loading);
    QCOMPARE(session.catalogue().Items.size(), size_t(1));
}

void TestBrowseSession::failedLoadHandsOverWhatWasRead()
{
    TFixtureBuilder fixture;
    writeCatalogue(fixture, 1);
    // Overwrites themes.xml with an unclosed root element, so reading stops at that file.
    fixture.writeFile(u"EN/themes.xml"_s, "<themes><t id=\"t1\">Plain</t>"); // not well-formed
    TBrowseSession session(fixture.programDir());
    QSignalSpy finished(&session, &TBrowseSession::loadFinished);
    session.startLoad(fixture.writeFile(u"brackora.ini"_s, "[Favorites.EN]\n1=x\n"), TBrowseSession::Phase::Loading);
    QVERIFY(finished.wait(10000));
    const auto result = finished.first().at(0).value<TLoadResult>();
    QVERIFY(!result.ok && !result.cancelled);
    QVERIFY(result.stop.file.endsWith(u"themes.xml"_s));
    // Styles that were read before the failure still reach the shown catalogue.
    QCOMPARE(session.catalogue().StyleList, QStringList{u"s1=Classic"_s});
    // The favourites were not checked: the save must keep the stored ones.
    QVERIFY(!session.loadComplete());
    // A failed load still leaves the session Ready, not stuck in its load phase.
    QCOMPARE(session.phase(), TBrowseSession::Phase::Ready);
}

void TestBrowseSession::newLoadCancelsTheRunningOne()
{
    TFixtureBuilder fixture;
    // 3000 elements lengthen each load, giving the back-to-back startLoad calls below a running
    // load to cancel.
    writeCatalogue(fixture, 3000);
    // No ini file is written here; the load proceeds without stored favourites.
    const QString ini = fixture.programDir() + u"brackora.ini"_s;
    TBrowseSession session(fixture.programDir());
    QSignalSpy finished(&session, &TBrowseSession::loadFinished);
    session.startLoad(ini, TBrowseSession::Phase::Loading);
    QVERIFY(finished.wait(20000));

    session.startLoad(ini, TBrowseSession::Phase::Loading);
    session.startLoad(ini, TBrowseSession::Phase::Switching);
    QVERIFY(finished.wait(20000));
    // The cancelled load never shows: one hand-over, of the load that was asked for last.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.last().at(1).value<TBrowseSession::Phase>(), TBrowseSession::Phase::Switching);
    QCOMPARE(session.catalogue().Items.size(), size_t(1));
    // The kept catalogue counts all 3000 elements.
    QCOMPARE(session.catalogue().PatternCount, 3000);
}

void TestBrowseSession::closeDuringLoadCancelsIt()
{
    TFixtureBuilder fixture;
    writeCatalogue(fixture, 3000);
    TBrowseSession session(fixture.programDir());
    QSignalSpy finished(&session, &TBrowseSession::loadFinished);
    QSignalSpy progress(&session, &TBrowseSession::loadProgress);
    session.startLoad(fixture.programDir() + u"brackora.ini"_s, TBrowseSession::Phase::Switching);
    // Waiting for the first progress step makes sure the worker is running when close is called.
    QVERIFY(progress.wait(10000));
    session.close();
    // close switches to Closing and drops the running load at once, without waiting for the
    // worker.
    QCOMPARE(session.phase(), TBrowseSession::Phase::Closing);
    QVERIFY(!session.isLoading());
    QTest::qWait(50);
    // The cancelled load is never handed over, even after the pause.
    QVERIFY(finished.isEmpty());
    QVERIFY(!session.loadComplete());
    // Nothing starts any more.
    session.startLoad(fixture.programDir() + u"brackora.ini"_s, TBrowseSession::Phase::Loading);
    // After close, startLoad does nothing.
    QVERIFY(!session.isLoading());
}

void TestBrowseSession::languageTextsAreSwappedWhole()
{
    TFixtureBuilder fixture;
    fixture.makeFolder(u"EN"_s);
    // CS gets a language file with non-ASCII text stored as UTF-8. EN is only an empty folder, so
    // it has no language files.
    fixture.writeFile(u"CS/res/Langs/main.CS.lng"_s,
                      u"[constants]\nlanguagename=\u010Ce\u0161tina\napp_title=\u0160ablony\n"_s.toUtf8());
    TBrowseSession session(fixture.programDir());
    QSignalSpy changed(&session, &TBrowseSession::languageChanged);
    // Keeps the English set alive across the swap, to show that the old object stays unchanged.
    const std::shared_ptr<const TUiTexts> english = session.sharedTexts();

    // A lower-case code settles to the upper-case folder name. For a relative path, the test
    // checks only that some code comes back.
    QCOMPARE(session.settledLanguage(u"cs"_s), u"CS"_s);
    QCOMPARE(session.settledLanguage(u"../CS"_s).isEmpty(), false);
    QVERIFY(session.loadLanguage(u"CS"_s));
    QCOMPARE(session.languageCode(), u"CS"_s);
    // The data folder follows the language: program folder, then code, then a slash.
    QCOMPARE(session.dataDir(), fixture.programDir() + u"CS/"_s);
    QCOMPARE(session.texts().app_title, u"\u0160ablony"_s);
    // Loading replaces the shared texts object instead of changing it, so earlier holders keep
    // reading English.
    QCOMPARE(english->app_title, u"Brackora"_s); // whoever holds the previous set still reads it
    QCOMPARE(changed.size(), 1);

    // A language without files changes nothing.
    QVERIFY(!session.loadLanguage(u"EN"_s));
    // The failed load only flags the missing language. Code, texts and signal count stay as they
    // were.
    QVERIFY(session.languageManager().LanguageMissing());
    QCOMPARE(session.languageCode(), u"CS"_s);
    QCOMPARE(session.texts().app_title, u"\u0160ablony"_s);
    QCOMPARE(changed.size(), 1);
}

QTEST_GUILESS_MAIN(TestBrowseSession)
#include "test_browsesession.moc"
