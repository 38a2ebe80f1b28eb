/*
 * Command-line entry of the catalogue check. main parses the options and settles the folders:
 * those named, each of which must exist, or else DefaultDataFolders beside the program. It runs
 * CheckDataFolders with a progress callback drawing on a terminal line. Then it writes the
 * findings and a summary, or one JSON document, to standard output. TOutput stands between the
 * report and stdout, so a failed write gives exit status 3 instead of a status drawn from the
 * findings.
 */
#include "check/CatalogueCheck.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <unistd.h>

using namespace CatalogueCheck;

namespace {

// The process exit statuses, as the help text lists them.
enum TExit { Clean = 0, Errors = 1, BadUsage = 2, NotWritten = 3 };

// Used for standard error messages, whose write failures are not tracked.
void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Standard output, every failure remembered: a report cut short by a full disk or a closed pipe must not end
// with the exit status of a clean catalogue.
class TOutput final
{
public:
    void write(const QByteArray& bytes)
    {
        // After the first failure nothing more is written, so that failure's errno is the one
        // reported; a short write with errno 0 counts as EIO.
        if (m_error == 0 && std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()))
            m_error = errno != 0 ? errno : EIO;
    }
    void write(const QString& text) { write(text.toLocal8Bit()); }
    // Flushes; false, with the reason on standard error, when anything written was lost.
    bool finish()
    {
        // fflush can fail on data fwrite only buffered, and ferror catches errors left by earlier
        // writes.
        if (m_error == 0 && (std::fflush(stdout) != 0 || std::ferror(stdout)))
            m_error = errno != 0 ? errno : EIO;
        if (m_error == 0)
            return true;
        print(stderr, QStringLiteral("brackora-check: the report could not be written: %1\n")
                          .arg(QString::fromLocal8Bit(std::strerror(m_error))));
        return false;
    }

private:
    int m_error = 0;
};

QString description()
{
    QString text = QStringLiteral(
        "Checks the catalogue of each DATA_FOLDER (a language folder such as EN, with styles.xml, themes.xml,\n"
        "templates.xml, the template folders and res/Langs/) the way brackora reads it, and reports what the\n"
        "load stops at or skips, files no entry can reach, page series and thumbnails that do not fit, and\n"
        "language texts one language has and another lacks. Without DATA_FOLDER it checks every data folder\n"
        "beside the program.\n\n"
        "Exit status: 0 no error, 1 errors found (with --strict: errors or warnings), 2 bad usage, 3 the report\n"
        "could not be written.\n\n"
        "Findings:\n");
    // One line per finding kind; the name is padded to 26 characters so the meanings line up.
    for (const TFindingKind& kind : FindingKinds())
        text += QStringLiteral("  %1 %2  %3\n")
                    .arg(kind.severity == TSeverity::Error ? QStringLiteral("error  ") : QStringLiteral("warning"),
                         QString::fromLatin1(kind.name).leftJustified(26), QString::fromLatin1(kind.meaning));
    return text;
}

// One line on the terminal, rewritten in place; nothing when standard error goes elsewhere.
class TProgressLine final
{
public:
    // Decided once: when standard error is not a terminal, show and clear do nothing.
    TProgressLine() : m_shown(::isatty(STDERR_FILENO) == 1) {}
    ~TProgressLine() { clear(); }

    void show(const QString& folder, qint64 done, qint64 total)
    {
        if (!m_shown)
            return;
        // The folder name goes through EscapeControls, so control characters in it cannot disturb
        // the terminal line.
        print(stderr,
              QStringLiteral("\r\x1b[K%1: %2/%3 template folders").arg(EscapeControls(folder)).arg(done).arg(total));
        std::fflush(stderr);
        m_dirty = true;
    }
    void clear()
    {
        // Erases only after something was drawn; the destructor calls this so no stale progress
        // text stays before later output on the terminal.
        if (m_dirty)
            print(stderr, QStringLiteral("\r\x1b[K"));
        m_dirty = false;
    }

private:
    bool m_shown;
    bool m_dirty = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brackora-check"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRACKORA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(description());
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption json(QStringLiteral("json"), QStringLiteral("Writes the report as one JSON document."));
    parser.addOption(json);
    const QCommandLineOption strict(QStringLiteral("strict"),
                                    QStringLiteral("Treats warnings as errors: exit status 1 when there is any finding "
                                                   "(for a catalogue checked in its own CI)."));
    parser.addOption(strict);
    parser.addPositionalArgument(QStringLiteral("DATA_FOLDER"),
                                 QStringLiteral("A data folder to check (default: those beside the program)."),
                                 QStringLiteral("[DATA_FOLDER...]"));
    // parse, not process, so bad arguments end here with BadUsage rather than through the parser's
    // own exit.
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, QStringLiteral("brackora-check: %1\n").arg(EscapeControls(parser.errorText())));
        return BadUsage;
    }
    // Written here rather than by the parser, which would exit with 0 whether the text arrived or not.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version"))) {
        TOutput out;
        if (parser.isSet(QStringLiteral("help")))
            out.write(parser.helpText());
        else
            out.write(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return out.finish() ? Clean : NotWritten;
    }

    // Every named folder is tested before any work; the first that is not a folder stops the run
    // with BadUsage.
    QStringList folders = parser.positionalArguments();
    for (const QString& folder : std::as_const(folders)) {
        if (!QFileInfo(folder).isDir()) {
            print(stderr, QStringLiteral("brackora-check: no such folder: %1\n").arg(EscapeControls(folder)));
            return BadUsage;
        }
    }
    if (folders.isEmpty()) {
        folders = DefaultDataFolders(QCoreApplication::applicationDirPath());
        if (folders.isEmpty()) {
            print(stderr, QStringLiteral("brackora-check: no data folder beside %1; name one\n")
                              .arg(EscapeControls(QCoreApplication::applicationDirPath())));
            return BadUsage;
        }
    }

    TCheckResult result;
    try {
        // Inside the try, so the progress line is destroyed, and cleared, before the report or the
        // error message is printed.
        TProgressLine progress;
        TCheckOptions options;
        options.progress = [&progress](const QString& folder, qint64 done, qint64 total) {
            progress.show(folder, done, total);
        };
        // Any std::exception from the check ends the run with status 2 and no report.
        result = CheckDataFolders(folders, options);
    } catch (const std::exception& e) {
        print(stderr,
              QStringLiteral("brackora-check: the check broke off: %1\n").arg(QString::fromLocal8Bit(e.what())));
        return BadUsage;
    }

    TOutput out;
    // The JSON document replaces both the finding lines and the summary.
    if (parser.isSet(json)) {
        out.write(ToJson(result));
    } else {
        for (const TFinding& finding : result.findings)
            out.write(FormatFinding(finding) + u'\n');
        out.write(FormatSummary(result) + u'\n');
    }
    // A lost report gives 3 even when the findings alone would give 1.
    if (!out.finish())
        return NotWritten;
    // 0 errors and 2 warnings give 0, or 1 with --strict.
    const bool failed = result.errors() > 0 || (parser.isSet(strict) && result.warnings() > 0);
    return failed ? Errors : Clean;
}
