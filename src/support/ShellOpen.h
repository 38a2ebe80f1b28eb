#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

// The one door to the desktop: files open in their registered program, links in the browser or mailer.
class IShell
{
public:
    virtual ~IShell() = default;
    // Hands target to the desktop; on failure returns false and sets errorText to the system's text.
    virtual bool open(const QString& target, QString& errorText) = 0;
};

// The desktop helper that opens files starts at once and only later learns that no program takes the file's
// type; what it learns then arrives here, on the thread that asked, so the window can tell the person.
class TShellNotifier final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TShellNotifier)

public:
    using QObject::QObject;
    // Called by a shell when a file it accepted turned out to have no program to open it.
    void reportNoProgram(const QString& file) { emit noProgram(file); }

signals:
    void noProgram(const QString& file);
};

TShellNotifier& ShellNotifier();

// Replaces the shell that ShellOpen uses (tests install a double); nullptr restores the desktop's.
void SetShell(IShell* shell);
IShell& CurrentShell();

// Installs a shell for its lifetime and restores the one before when it ends.
class TShellOverride final
{
public:
    explicit TShellOverride(IShell& shell);
    ~TShellOverride();
    TShellOverride(const TShellOverride&) = delete;
    TShellOverride& operator=(const TShellOverride&) = delete;

private:
    IShell* m_previous;
};

inline constexpr int SW_SHOW = 5;

// The system's text for a local file that is not there, as ShellOpen reports it.
QString FileNotFoundText();

// Asks the shell to carry out the default action on file, which may be a local path or a "mailto:",
// "http:" or "https:" link. A local file that does not exist fails with the system's "No such file or
// directory" text without asking the desktop. The desktop offers only the default action, so verb,
// parameters, working folder and show mode do not change what happens. Environment variables in the
// name are not expanded: names come from the catalogue, and a name is opened as it stands.
bool ShellOpen(const QString& file, const QString& parameters = {}, const QString& verb = {},
               const QString& workingFolder = {}, int showMode = SW_SHOW, QString* errorText = nullptr);
