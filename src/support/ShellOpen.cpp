#include "support/ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>

namespace {

bool isLink(const QString& target)
{
    return target.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
}

// Opens through the desktop's registered programs (xdg-open and friends under Qt).
class TDesktopShell final : public IShell
{
public:
    bool open(const QString& target, QString& errorText) override
    {
        const QUrl url = isLink(target) ? QUrl(target, QUrl::TolerantMode)
                                        : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
        if (QDesktopServices::openUrl(url))
            return true;
        // The desktop gives no reason; this is the text Windows shows for the same case.
        errorText = QStringLiteral("No application is associated with the specified file for this operation.");
        return false;
    }
};

IShell* g_shell = nullptr;

} // namespace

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
