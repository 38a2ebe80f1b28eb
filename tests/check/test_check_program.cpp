#include "CheckFixtures.h"
#include "FixtureBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

struct TRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The real brackora-check of the build (or a copy of it elsewhere), with standard error not a terminal: no
// progress line.
TRun runCheck(const QStringList& arguments, const QString& program = QStringLiteral(BRACKORA_CHECK_PATH),
              const QString& outputFile = QString())
{
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile);
    process.start(program, arguments);
    TRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

class TestCheckProgram final : public QObject
{
    Q_OBJECT

private slots:
    void helpAndVersion();
    void badUsage_data();
    void badUsage();
    void cleanCatalogue();
    void withoutArgumentsOnlyLanguageFolders();
    void brokenCatalogue();
    void documentedExample_data();
    void documentedExample();
    void sampleCatalogueChecksClean();
    void reportNotWritten_data();
    void reportNotWritten();
};

void TestCheckProgram::helpAndVersion()
{
    const TRun help = runCheck({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.contains(QStringLiteral("DATA_FOLDER")));
    QVERIFY(help.out.contains(QStringLiteral("--json")));
    QVERIFY(help.out.contains(QStringLiteral("--strict")));
    // The severities are told where the person looks first.
    QVERIFY(help.out.contains(QRegularExpression(QStringLiteral("error +xml-not-well-formed"))));
    QVERIFY(help.out.contains(QRegularExpression(QStringLiteral("warning +unreachable-file"))));

    const TRun version = runCheck({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    QVERIFY2(version.out.contains(QStringLiteral(BRACKORA_VERSION_TEXT)), qPrintable(version.out));
}

void TestCheckProgram::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such folder") << QStringList{QStringLiteral("/nonexistent/EN")}
                                    << QStringLiteral("no such folder: /nonexistent/EN");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--fast")} << QStringLiteral("fast");
}

void TestCheckProgram::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const TRun run = runCheck(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void TestCheckProgram::cleanCatalogue()
{
    TFixtureBuilder fixture;
    CheckFixtures::WriteCleanCatalogue(fixture);
    const TRun run = runCheck({fixture.dataDir(), fixture.dataDir(QStringLiteral("CS"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("0 errors, 0 warnings in 8 entries\n"));
    QCOMPARE(run.err, QString());
}

// Without arguments the program checks the data folders beside it: only folders named by a plain language
// code, not a copy such as EN.old/ that the window would never switch to.
void TestCheckProgram::withoutArgumentsOnlyLanguageFolders()
{
    TFixtureBuilder fixture;
    CheckFixtures::WriteCleanCatalogue(fixture);
    for (const QString& copy : {QStringLiteral("EN.old"), QStringLiteral("EN backup")})
        fixture.writeFile(copy + QStringLiteral("/templates.xml"), "<templates><kind name=\"K\">");
    const QString program = fixture.programDir() + QStringLiteral("brackora-check");
    QVERIFY(QFile::copy(QStringLiteral(BRACKORA_CHECK_PATH), program));
    const TRun run = runCheck({}, program);
    QCOMPARE(run.out, QStringLiteral("0 errors, 0 warnings in 8 entries\n"));
    QCOMPARE(run.exitCode, 0);
}

// Exit status 1, the text report line by line, and the JSON report saying the same.
void TestCheckProgram::brokenCatalogue()
{
    TFixtureBuilder fixture;
    CheckFixtures::WriteBrokenCatalogue(fixture);
    const QStringList folders{fixture.dataDir(), fixture.dataDir(QStringLiteral("CS")),
                              fixture.dataDir(QStringLiteral("DE"))};
    const TRun text = runCheck(folders);
    QCOMPARE(text.exitCode, 1);
    const TRun json = runCheck(QStringList{QStringLiteral("--json")} + folders);
    QCOMPARE(json.exitCode, 1);

    QJsonParseError error;
    const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonArray findings = report.value(QStringLiteral("findings")).toArray();
    int errors = 0;
    QStringList fromJson;
    for (const QJsonValue& value : findings) {
        const QJsonObject finding = value.toObject();
        const QString severity = finding.value(QStringLiteral("severity")).toString();
        QVERIFY(severity == u"error" || severity == u"warning");
        errors += severity == u"error";
        QString place = finding.value(QStringLiteral("file")).toString();
        if (const int line = finding.value(QStringLiteral("line")).toInt(); line > 0)
            place +=
                u':' + QString::number(line) + u':' + QString::number(finding.value(QStringLiteral("column")).toInt());
        fromJson << place + QStringLiteral(": ") + severity + QStringLiteral(": ") +
                        finding.value(QStringLiteral("text")).toString() + QStringLiteral(" [") +
                        finding.value(QStringLiteral("code")).toString() + u']';
    }
    QCOMPARE(report.value(QStringLiteral("errors")).toInt(), errors);
    QCOMPARE(report.value(QStringLiteral("warnings")).toInt(), findings.size() - errors);
    QCOMPARE(report.value(QStringLiteral("entries")).toInt(), 8);

    QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.takeLast(),
             QStringLiteral("%1 errors, %2 warnings in 8 entries").arg(errors).arg(findings.size() - errors));
    QCOMPARE(lines, fromJson);
    QVERIFY(lines.contains(fixture.programDir() +
                           QStringLiteral("CS/styles.xml:3:34: error: not well-formed XML (Opening and ending tag "
                                          "mismatch.): the load stops here and says where; nothing after it is read "
                                          "[xml-not-well-formed]")));
}

// The complete small catalogue of the guide for catalogue makers passes as the guide says; warnings alone
// fail only a strict run, the one a catalogue's own CI makes.
void TestCheckProgram::documentedExample_data()
{
    QTest::addColumn<QString>("strayFile"); // below the program folder; empty: the example as documented
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("warnings");
    QTest::newRow("as documented") << QString() << false << 0 << 0;
    QTest::newRow("as documented, strict") << QString() << true << 0 << 0;
    const QString stray = QStringLiteral("EN/classic/navy/se08/se08-EN-classic-navy-B5.pdf");
    QTest::newRow("a warning") << stray << false << 0 << 1;
    QTest::newRow("a warning, strict") << stray << true << 1 << 1;
    // A file name can hold a line break and terminal escapes: printed raw, they would forge a finding of their
    // own and clear the screen under a summary that says nothing is wrong.
    QTest::newRow("a name forging a line")
        << QStringLiteral("EN/classic/navy/se08/x\nEN/styles.xml:1:1: error: forged [xml-not-well-formed]\x1b[2J.pdf")
        << false << 0 << 1;
}

void TestCheckProgram::documentedExample()
{
    QFETCH(QString, strayFile);
    QFETCH(bool, strict);
    QFETCH(int, exitCode);
    QFETCH(int, warnings);
    TFixtureBuilder fixture;
    const QString documented = CheckFixtures::WriteDocumentedExample(fixture);
    QVERIFY(!documented.isEmpty());
    if (!strayFile.isEmpty())
        fixture.writeFile(strayFile, "stray");
    QStringList arguments{fixture.dataDir()};
    if (strict)
        arguments.prepend(QStringLiteral("--strict"));
    const TRun run = runCheck(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.size(), 1 + warnings);
    QVERIFY2(!run.out.contains(QChar(0x1b)), qPrintable(run.out));
    if (warnings == 0)
        QCOMPARE(lines.last(), documented);
    else
        QCOMPARE(lines.last(), QStringLiteral("0 errors, %1 warning in 2 entries").arg(warnings));
}

// The sample catalogue of the portable folder is what people see first; only a full build assembles it.
void TestCheckProgram::sampleCatalogueChecksClean()
{
    const QDir dist(QStringLiteral(BRACKORA_DIST_DIR));
    for (const QString& lang : {QStringLiteral("EN"), QStringLiteral("CS")}) {
        if (!QFileInfo::exists(dist.filePath(lang + QStringLiteral("/templates.xml"))) ||
            !QFileInfo(dist.filePath(lang + QStringLiteral("/res/Langs"))).isDir())
            QSKIP("the portable folder holds no sample catalogue with its language files");
    }
    // Without folders the program checks those beside it.
    const TRun run = runCheck({});
    QVERIFY2(run.exitCode == 0 && run.out.startsWith(QStringLiteral("0 errors, 0 warnings in ")),
             qPrintable(run.out + run.err));
}

void TestCheckProgram::reportNotWritten_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("text report") << QStringList();
    QTest::newRow("JSON report") << QStringList{QStringLiteral("--json")};
    QTest::newRow("help") << QStringList{QStringLiteral("--help")};
    QTest::newRow("version") << QStringList{QStringLiteral("--version")};
}

// A report lost on a full disk must not pass for a clean catalogue in a script or a CI job.
void TestCheckProgram::reportNotWritten()
{
    QFETCH(QStringList, options);
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    TFixtureBuilder fixture;
    CheckFixtures::WriteCleanCatalogue(fixture);
    const TRun run = runCheck(options + QStringList{fixture.dataDir(), fixture.dataDir(QStringLiteral("CS"))},
                              QStringLiteral(BRACKORA_CHECK_PATH), QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 3);
    QCOMPARE(run.err, QStringLiteral("brackora-check: the report could not be written: No space left on device\n"));
}

QTEST_GUILESS_MAIN(TestCheckProgram)
#include "test_check_program.moc"
