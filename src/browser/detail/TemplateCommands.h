#pragma once

#include "catalogue/CatalogueCodes.h"
#include "localisation/UIConstants.h"
#include "session/BrowseState.h"

#include <QString>

#include <bitset>
#include <optional>

class QWidget;
struct TTemplateItem;

// The two commands that hand a template to the person: Open (the desktop's registered program) and Save as
// (a copy under a chosen name, then opened). They read the choices of the moment and reach the desktop only
// through ShellOpen and CurrentSaveDialog(), which tests replace; what failed goes back to the caller.
namespace TemplateCommands {

// Formats by their code (CatalogueCodes::TFormat).
using TFormatSet = std::bitset<CatalogueCodes::FormatCount>;

using TTemplateChoice = ::TTemplateChoice;

inline const QString DefaultSaveTitle = QStringLiteral("Save template as ...");

// The checked format when it is available, else the first available one in the commands' order
// (CatalogueCodes::FormatCommandOrder); none when none is available.
std::optional<CatalogueCodes::TFormat> ChooseFormat(std::optional<CatalogueCodes::TFormat> checked,
                                                    const TFormatSet& available);
// The full path of the template file the choice names.
QString TemplatePath(const TTemplateChoice& choice);

// The extension of a path's file name from its last dot ("": none).
QString FileExtension(const QString& path);
// target with ext appended when its file name has no extension; any other extension is kept as typed.
QString WithExtension(const QString& target, const QString& ext);
// The message text of a failed file operation: the system's text, a line break, the path in quotes.
QString ErrorMessage(const QString& errorText, const QString& path);
// The message Open gives for path when there is no such file; empty when it exists.
QString MissingFileMessage(const QString& path);

// Copies source onto target, replacing it. The copy goes to a temporary file beside the target that takes
// the target's name only once complete, so a failure leaves an existing target as it was.
bool CopyReplacing(const QString& source, const QString& target, QString* errorText = nullptr);

enum class TCommandResult {
    NoTemplate,
    SourceMissing,
    Cancelled,
    CopyFailed,
    Saved, // copied, not opened
    OpenFailed,
    Opened,
    PrintFailed,
    Printed
};

// What a command did. message is the text the window shows in a message box when the command failed
// (empty when there is nothing to tell); the commands themselves never show one.
struct TCommandOutcome
{
    TCommandResult result = TCommandResult::NoTemplate;
    QString message;
};

// sbOpenClick: hands the chosen file to the desktop's registered program.
TCommandOutcome OpenTemplate(const TTemplateChoice& choice);
// sbSaveClick: asks for a name, copies the file there and opens the copy. dialogTitle is the save dialog's
// (translatable) title; the dialog starts in folder (the working folder when empty). savedCopy, when given,
// receives the path of the copy written (empty when none was).
TCommandOutcome SaveTemplateAs(const TTemplateChoice& choice, QWidget* parent = nullptr,
                               const QString& dialogTitle = DefaultSaveTitle, const QString& folder = {},
                               QString* savedCopy = nullptr, const TUiTexts& texts = {});
// The save dialog for a copy of source: its type as the one filter and default suffix, its file name proposed,
// starting in folder. The name chosen with source's extension added when it has none; nothing when cancelled.
std::optional<QString> AskSaveTarget(const QString& source, QWidget* parent, const QString& dialogTitle,
                                     const QString& folder);
// Save as for a file already chosen; openCopy false leaves the copy unopened (when the desktop has just said
// that no program opens its type).
TCommandOutcome SaveFileAs(const QString& source, QWidget* parent, const QString& dialogTitle, const QString& folder,
                           bool openCopy, QString* savedCopy = nullptr, const TUiTexts& texts = {});

} // namespace TemplateCommands
