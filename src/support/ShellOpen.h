#pragma once

#include <QString>

// The one door to the desktop: files open in their registered program, links in the browser or mailer.
class IShell
{
public:
    virtual ~IShell() = default;
    // Hands target to the desktop; on failure returns false and sets errorText to the system's text.
    virtual bool open(const QString& target, QString& errorText) = 0;
};

// Replaces the shell that ShellOpen uses (tests install a double); nullptr restores the desktop's.
void SetShell(IShell* shell);
IShell& CurrentShell();

inline constexpr int SW_SHOW = 5;

// Asks the shell to carry out verb (empty: the default action) on file, which may be a local path or
// a link. A local file that does not exist fails with the system's "No such file or directory" text.
bool ShellOpen(const QString& file, const QString& parameters = {}, const QString& verb = {},
               const QString& workingFolder = {}, int showMode = SW_SHOW, QString* errorText = nullptr);
