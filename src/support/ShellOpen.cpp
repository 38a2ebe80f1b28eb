#include "support/ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>

namespace {

bool isLink(const QString& target)
{
    return target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

// xdg-open's exit statuses for "no program could open it": no method available (3), and the desktop's own
// opener refused (4, as when `gio open` finds no application).
constexpr int XdgNoMethod = 3;
constexpr int XdgActionFailed = 4;

// Opens through the desktop's registered programs. Files go to xdg-open, watched: it reports only by its exit
// status that no program takes the file, and QDesktopServices starts it detached and calls that success.
// Links keep Qt's own route, which also knows the desktop portals.
class TDesktopShell final : public IShell
{
public:
    bool open(const QString& target, QString& errorText) override
    {
        if (!isLink(target)) {
            const QString file = QFileInfo(target).absoluteFilePath();
            const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
            if (!opener.isEmpty() && QCoreApplication::instance())
                return startWatched(opener, file, errorText);
        }
        const QUrl url = isLink(target) ? QUrl(target, QUrl::TolerantMode)
                                        : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
        if (QDesktopServices::openUrl(url))
            return true;
        errorText = noAssociationText();
        return false;
    }

private:
    // The desktop gives no reason; this is the text Windows shows for the same case.
    static QString noAssociationText()
    {
        return QStringLiteral("No application is associated with the specified file for this operation.");
    }

    bool startWatched(const QString& opener, const QString& file, QString& errorText)
    {
        // Owned by the application: a viewer that xdg-open runs in the foreground outlives it, and the process
        // object goes when the helper ends. A helper still running when the program quits is killed alone; the
        // viewer it started is its child and stays open.
        auto* process = new QProcess(QCoreApplication::instance());
        process->setProgram(opener);
        process->setArguments({file});
        process->setStandardInputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(
            process, &QProcess::finished, process, [process, file](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (status == QProcess::NormalExit && (exitCode == XdgNoMethod || exitCode == XdgActionFailed))
                    ShellNotifier().reportNoProgram(file);
            });
        process->start();
        if (process->waitForStarted())
            return true;
        errorText = process->errorString();
        delete process;
        return false;
    }
};

IShell* g_shell = nullptr;

} // namespace

TShellNotifier& ShellNotifier()
{
    static TShellNotifier notifier;
    return notifier;
}

void SetShell(IShell* shell)
{
    g_shell = shell;
}

IShell& CurrentShell()
{
    static TDesktopShell desktop;
    return g_shell ? *g_shell : desktop;
}

TShellOverride::TShellOverride(IShell& shell) : m_previous(g_shell)
{
    SetShell(&shell);
}

TShellOverride::~TShellOverride()
{
    SetShell(m_previous);
}

QString FileNotFoundText()
{
    return qt_error_string(ENOENT);
}

bool ShellOpen(const QString& file, const QString& parameters, const QString& verb, const QString& workingFolder,
               int showMode, QString* errorText)
{
    Q_UNUSED(parameters)
    Q_UNUSED(verb)
    Q_UNUSED(workingFolder)
    Q_UNUSED(showMode)

    QString error;
    bool accepted = false;
    if (!isLink(file) && !QFileInfo::exists(file))
        error = FileNotFoundText();
    else
        accepted = CurrentShell().open(file, error);
    if (!accepted && errorText)
        *errorText = error;
    return accepted;
}
