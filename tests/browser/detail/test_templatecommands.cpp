/*
 * Drives the template commands against a fixture data folder. A recording shell and a queued save
 * dialog stand in for the real application and window. Each test builds a TTemplateChoice through
 * choiceFor, which runs ChooseFormat the way the window would, then calls OpenTemplate or
 * SaveTemplateAs through record, which keeps any message the outcome carries. init installs fresh
 * doubles before every test, and cleanup unhooks them and drops the fixture, so no state passes
 * from one test to the next. The checks cover format choice, the opened file name with its paper,
 * orientation and page parts, save-as naming, and how the copy behaves when it fails.
 */
#include "ChoiceCodes.h"
#include "FileSizeLimit.h"
#include "FixtureBuilder.h"
#include "TestDoubles.h"
#include "browser/detail/TemplateCommands.h"
#include "catalogue/Catalogue.h"
#include "support/ShellOpen.h"
#include "support/widgets/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TemplateCommands;

class TestTemplateCommands final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void chooseFormat_data();
    void chooseFormat();
    void openedPath_data();
    void openedPath();
    void openWithoutTemplateDoesNothing();
    void openFailureShowsSystemTextAndPath();
    void saveAs_data();
    void saveAs();
    void saveAsMissingSource();
    void saveAsCancelled();
    void saveAsReplacesExistingTarget();
    void failedCopyKeepsOldTarget();
    void copyFailureIntoMissingFolder();

private:
    TTemplateChoice choiceFor(const QString& checked, const QStringList& enabled, const QString& paper = u"A4"_s,
                              bool landscape = false);
    // Path of the test template's files up to the paper part; every expected path below is base()
    // plus a suffix such as "-A4-L#3.svg".
    QString base() const { return m_fixture->dataDir() + u"s1/t2/104/104-EN-s1-t2"_s; }

    std::unique_ptr<TFixtureBuilder> m_fixture;
    TTemplateItem m_item;
    TRecordingShell m_shell;
    QStringList m_messages; // what the window would show, in order

    TCommandResult runOpen(const TTemplateChoice& choice) { return record(OpenTemplate(choice)); }
    TCommandResult runSaveAs(const TTemplateChoice& choice) { return record(SaveTemplateAs(choice)); }
    // Unwraps an outcome: a non-empty message is appended to m_messages, so tests can assert both
    // the result and exactly what would have been shown; an empty message leaves the list
    // untouched.
    TCommandResult record(const TCommandOutcome& outcome)
    {
        if (!outcome.message.isEmpty())
            m_messages << outcome.message;
        return outcome.result;
    }
    // Save dialog double: each request is kept in requests and answered from answers in turn; with
    // nothing queued the command ends as Cancelled, which saveAsCancelled relies on.
    TQueuedSaveDialog m_dialog;
};

namespace {

// The commands' fixed order.
const QStringList Captions{u"PDF"_s, u"EPS"_s, u"SVG"_s, u"DOC"_s, u"PPT"_s, u"ODG"_s, u"ODP"_s, u"ODT"_s};

// Returns the marker "<missing>" when the file cannot be opened, so a comparison against expected
// bytes fails instead of matching an empty read.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Runs before every test function and data row, so each one starts with a new fixture folder, item
// 104 pointing at its file base, and empty doubles. The doubles are installed through SetShell and
// SetSaveDialog because the commands reach them there, not through the choice.
void TestTemplateCommands::init()
{
    m_fixture = std::make_unique<TFixtureBuilder>();
    m_item = TTemplateItem{};
    m_item.ID = u"104"_s;
    m_item.SetFileBase(TFixtureBuilder::fileBase(u"s1"_s, u"t2"_s, u"104"_s));
    m_shell = TRecordingShell{};
    m_messages.clear();
    m_dialog = TQueuedSaveDialog{};
    SetShell(&m_shell);
    SetSaveDialog(&m_dialog);
}

// Unhooks the doubles before the members that own them are reused or destroyed, then drops the
// fixture.
void TestTemplateCommands::cleanup()
{
    SetShell(nullptr);
    SetSaveDialog(nullptr);
    m_fixture.reset();
}

// Builds a choice the way the window does: checked and enabled are caption names turned into
// codes, and format is whatever ChooseFormat picks from them. A checked format can therefore end
// up unused, as in saveAs, where ODT is checked but only PDF is enabled.
TTemplateChoice TestTemplateCommands::choiceFor(const QString& checked, const QStringList& enabled,
                                                const QString& paper, bool landscape)
{
    TTemplateChoice choice;
    choice.item = &m_item;
    choice.dataDir = m_fixture->dataDir();
    choice.paper = ChoiceCodes::Paper(paper);
    choice.landscape = landscape;
    choice.format = ChooseFormat(ChoiceCodes::Format(checked), ChoiceCodes::Formats(enabled));
    return choice;
}

// The checked format wins only if it is enabled; otherwise the first enabled one in Captions order
// is used. With PDF checked and ODT, ODG, PPT enabled, PPT comes first of those in Captions, so
// ppt is expected; with nothing enabled the result is the empty code.
void TestTemplateCommands::chooseFormat_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<QString>("expected");
    QTest::newRow("checked and enabled") << u"ODT"_s << QStringList{u"PDF"_s, u"ODT"_s} << u"odt"_s;
    QTest::newRow("checked disabled: first enabled") << u"EPS"_s << QStringList{u"ODG"_s, u"PDF"_s} << u"pdf"_s;
    QTest::newRow("fixed order, not tag order") << u"PDF"_s << QStringList{u"ODT"_s, u"ODG"_s, u"PPT"_s} << u"ppt"_s;
    QTest::newRow("nothing checked") << QString() << QStringList{u"SVG"_s, u"DOC"_s} << u"svg"_s;
    QTest::newRow("nothing enabled") << u"PDF"_s << QStringList{} << QString();
}

void TestTemplateCommands::chooseFormat()
{
    QFETCH(QString, checked);
    QFETCH(QStringList, enabled);
    QFETCH(QString, expected);
    QCOMPARE(ChooseFormat(ChoiceCodes::Format(checked), ChoiceCodes::Formats(enabled)), ChoiceCodes::Format(expected));
}

// EPS and SVG names get a page part even for a single page, PDF does not, and its width follows
// the page count: page 7 of 12 becomes #07, page 3 of 5 stays #3. Landscape adds -L, PPT and ODP
// carry neither paper nor page, and Screen drops the paper part.
void TestTemplateCommands::openedPath_data()
{
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<bool>("pagesShown");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("expectedSuffix");
    // Files on disk besides the expected one; a page may be numbered either way (#3 or #03).
    QTest::addColumn<QStringList>("alsoStored");
    QTest::newRow("pdf") << u"PDF"_s << u"A4"_s << false << true << 3 << 5 << u"-A4.pdf"_s << QStringList{};
    QTest::newRow("single page eps") << u"EPS"_s << u"A4"_s << false << false << 1 << 1 << u"-A4#1.eps"_s
                                     << QStringList{};
    QTest::newRow("page 3 of 5") << u"SVG"_s << u"A4"_s << true << true << 3 << 5 << u"-A4-L#3.svg"_s << QStringList{};
    QTest::newRow("page 7 of 12") << u"EPS"_s << u"A3"_s << false << true << 7 << 12 << u"-A3#07.eps"_s
                                  << QStringList{};
    QTest::newRow("page 11 of 12") << u"EPS"_s << u"A3"_s << false << true << 11 << 12 << u"-A3#11.eps"_s
                                   << QStringList{};
    QTest::newRow("ppt has no paper or page")
        << u"PPT"_s << u"Letter"_s << true << true << 4 << 12 << u".ppt"_s << QStringList{};
    QTest::newRow("odp has no paper or page")
        << u"ODP"_s << u"Screen"_s << true << false << 1 << 1 << u".odp"_s << QStringList{};
    // The screen size has one file for both orientations, named without paper part as availability finds it.
    QTest::newRow("screen has no paper part")
        << u"PDF"_s << u"Screen"_s << true << false << 1 << 1 << u".pdf"_s << QStringList{};
    QTest::newRow("screen page series") << u"SVG"_s << u"Screen"_s << false << true << 2 << 3 << u"#2.svg"_s
                                        << QStringList{};
    // Availability accepts a first page numbered #1 or #01, so a variant offered must open whichever it is.
    QTest::newRow("page 3 of 5 numbered #03")
        << u"SVG"_s << u"A4"_s << true << true << 3 << 5 << u"-A4-L#03.svg"_s << QStringList{};
    QTest::newRow("single page numbered #01")
        << u"EPS"_s << u"A4"_s << false << false << 1 << 1 << u"-A4#01.eps"_s << QStringList{};
    QTest::newRow("page 7 of 12 numbered #7")
        << u"EPS"_s << u"A3"_s << false << true << 7 << 12 << u"-A3#7.eps"_s << QStringList{};
    QTest::newRow("both numberings: the rule's")
        << u"SVG"_s << u"A4"_s << true << true << 3 << 5 << u"-A4-L#3.svg"_s << QStringList{u"-A4-L#03.svg"_s};
}

// Only the listed files exist, so the shell target shows which one the command found. Every
// caption is passed as enabled so the checked format is always the one used.
void TestTemplateCommands::openedPath()
{
    QFETCH(QString, checked);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(bool, pagesShown);
    QFETCH(int, position);
    QFETCH(int, maximum);
    QFETCH(QString, expectedSuffix);
    QFETCH(QStringList, alsoStored);
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, QStringList{expectedSuffix} + alsoStored);
    TTemplateChoice choice = choiceFor(checked, Captions, paper, landscape);
    choice.pagesShown = pagesShown;
    choice.pagePosition = position;
    choice.pageMaximum = maximum;
    QCOMPARE(runOpen(choice), TCommandResult::Opened);
    QCOMPARE(m_shell.targets(), QStringList{base() + expectedSuffix});
    QVERIFY(m_messages.isEmpty());
}

// A choice without an item must stop both commands before any path is built: no shell call, no
// message and no dialog request.
void TestTemplateCommands::openWithoutTemplateDoesNothing()
{
    TTemplateChoice choice = choiceFor(u"PDF"_s, Captions);
    choice.item = nullptr;
    QCOMPARE(OpenTemplate(choice).result, TCommandResult::NoTemplate);
    QCOMPARE(runSaveAs(choice), TCommandResult::NoTemplate);
    QVERIFY(m_shell.targets().isEmpty());
    QVERIFY(m_messages.isEmpty());
    QVERIFY(m_dialog.requests.isEmpty());
}

void TestTemplateCommands::openFailureShowsSystemTextAndPath()
{
    // No format available: the path ends in a dot and names no file.
    QCOMPARE(runOpen(choiceFor(u"PDF"_s, {}, u"Letter"_s)), TCommandResult::OpenFailed);
    const QString path = base() + u"-Letter."_s;
    QCOMPARE(m_messages, QStringList{u"No such file or directory\r\n\""_s + path + u'"'});

    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4.pdf"_s});
    // The file exists now, so this failure comes from the shell double, whose queued answer
    // supplies both the failure and the text that must appear before the quoted path.
    m_shell.queueAnswer(false, u"No application is registered"_s);
    QCOMPARE(runOpen(choiceFor(u"PDF"_s, {u"PDF"_s})), TCommandResult::OpenFailed);
    QCOMPARE(m_messages.last(), u"No application is registered\r\n\""_s + base() + u"-A4.pdf\""_s);
}

// A typed name without an extension gets the source's extension; a name with any extension keeps
// it, and a dot in a folder name does not count as one.
void TestTemplateCommands::saveAs_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("no extension gets the source's") << u"copy"_s << u"copy.pdf"_s;
    QTest::newRow("other extension kept") << u"copy.txt"_s << u"copy.txt"_s;
    QTest::newRow("dotted folder, bare name") << u"my.folder/copy"_s << u"my.folder/copy.pdf"_s;
}

void TestTemplateCommands::saveAs()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    // The file made by addTemplateFiles is swapped for one with known bytes at the same path, so
    // the copy's content can be compared byte for byte below.
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u"-A4-L.pdf"_s});
    QFile::remove(base() + u"-A4-L.pdf"_s);
    m_fixture->writeFile(u"EN/s1/t2/104/104-EN-s1-t2-A4-L.pdf"_s, "template body");
    // The dotted-folder row needs my.folder to exist, since the copy does not create folders (see
    // copyFailureIntoMissingFolder).
    QDir().mkpath(m_fixture->programDir() + u"out/my.folder"_s);
    const QString target = m_fixture->programDir() + u"out/"_s + typed;
    m_dialog.answers.push_back(target);

    // ODT is checked but only PDF is enabled, so the source is the landscape A4 PDF, and the
    // dialog's filter and proposed name follow it. A successful save opens the copy, hence Opened
    // and the shell target.
    QCOMPARE(runSaveAs(choiceFor(u"ODT"_s, {u"PDF"_s}, u"A4"_s, true)), TCommandResult::Opened);
    QCOMPARE(m_dialog.requests.size(), 1);
    const TSaveRequest& request = m_dialog.requests.constFirst();
    QCOMPARE(request.title, u"Save template as ..."_s);
    QCOMPARE(request.filters, QStringList{u"*.pdf (*.pdf)"_s});
    QCOMPARE(request.proposedName, u"104-EN-s1-t2-A4-L.pdf"_s);
    const QString savedPath = m_fixture->programDir() + u"out/"_s + saved;
    QCOMPARE(contentOf(savedPath), QByteArray("template body"));
    QCOMPARE(m_shell.targets(), QStringList{savedPath});
    QVERIFY(m_messages.isEmpty());
}

// Nothing was added to the fixture, so the source lookup fails before any dialog is shown, and the
// message uses the command's own text rather than a system one.
void TestTemplateCommands::saveAsMissingSource()
{
    QCOMPARE(runSaveAs(choiceFor(u"PDF"_s, {u"PDF"_s}, u"Legal"_s)), TCommandResult::SourceMissing);
    QCOMPARE(m_messages, QStringList{u"Template was not found!\r\n\""_s + base() + u"-Legal.pdf\""_s});
    QVERIFY(m_dialog.requests.isEmpty());

    // No format available: the same message with the path ending in a dot.
    QCOMPARE(runSaveAs(choiceFor(u"PDF"_s, {}, u"Legal"_s)), TCommandResult::SourceMissing);
    QCOMPARE(m_messages.last(), u"Template was not found!\r\n\""_s + base() + u"-Legal.\""_s);
}

void TestTemplateCommands::saveAsCancelled()
{
    // With no dialog answer queued the save is cancelled after the request, so the proposed name
    // is still recorded while nothing is opened or reported. PPT has no paper part, so the name is
    // the file base plus .ppt.
    m_fixture->addTemplateFiles(u"s1"_s, u"t2"_s, u"104"_s, {u".ppt"_s});
    QCOMPARE(runSaveAs(choiceFor(u"PPT"_s, {u"PPT"_s})), TCommandResult::Cancelled);
    QCOMPARE(m_dialog.requests.constFirst().proposedName, u"104-EN-s1-t2.ppt"_s);
    QVERIFY(m_shell.targets().isEmpty());
    QVERIFY(m_messages.isEmpty());
}

void TestTemplateCommands::saveAsReplacesExistingTarget()
{
    // The target already exists with longer content. Replacing it must leave exactly the source
    // bytes, with no old bytes after them and no extra file beside it.
    m_fixture->writeFile(u"EN/s1/t2/104/104-EN-s1-t2-A4.pdf"_s, "new");
    const QString target = m_fixture->writeFile(u"out/mine.pdf"_s, "old and longer");
    m_dialog.answers.push_back(target);
    QCOMPARE(runSaveAs(choiceFor(u"PDF"_s, {u"PDF"_s})), TCommandResult::Opened);
    QCOMPARE(contentOf(target), QByteArray("new"));
    QCOMPARE(QDir(m_fixture->programDir() + u"out"_s).entryList(QDir::Files), QStringList{u"mine.pdf"_s});
}

void TestTemplateCommands::failedCopyKeepsOldTarget()
{
    // A 64 KiB source against the 4096-byte limit makes the copy fail part-way. The old target
    // must stay intact, no partial or temporary file may remain in out, and the message names the
    // source path.
    const QString source = m_fixture->writeFile(u"EN/s1/t2/104/104-EN-s1-t2-A4.pdf"_s, QByteArray(64 * 1024, 'x'));
    const QString target = m_fixture->writeFile(u"out/mine.pdf"_s, "the person's own file");
    m_dialog.answers.push_back(target);
    TCommandResult result;
    {
        // Scoped so the limit is lifted before the checks read the files.
        const TFileSizeLimit limit(4096); // the disk fills up part-way through the copy
        result = runSaveAs(choiceFor(u"PDF"_s, {u"PDF"_s}));
    }
    QCOMPARE(result, TCommandResult::CopyFailed);
    QCOMPARE(contentOf(target), QByteArray("the person's own file"));
    QCOMPARE(QDir(m_fixture->programDir() + u"out"_s).entryList(QDir::Files), QStringList{u"mine.pdf"_s});
    QCOMPARE(m_messages, QStringList{u"File too large\r\n\""_s + source + u'"'});
    QVERIFY(m_shell.targets().isEmpty());
}

void TestTemplateCommands::copyFailureIntoMissingFolder()
{
    const QString source = m_fixture->writeFile(u"src.pdf"_s, "x");
    QString error;
    // CopyReplacing must report failure with an error text when the target's folder is missing,
    // and must not create that folder.
    QVERIFY(!CopyReplacing(source, m_fixture->programDir() + u"none/copy.pdf"_s, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(m_fixture->programDir() + u"none"_s));
}

QTEST_GUILESS_MAIN(TestTemplateCommands)
#include "test_templatecommands.moc"
