/*
 * Works out which template file a choice names and carries out Open and Save as on it, reaching
 * the desktop only through ShellOpen and the current save dialog. TemplatePath builds the file
 * name and falls back to the other page numbering when that file exists instead. OpenTemplate
 * hands the path to ShellOpen; SaveTemplateAs passes it to SaveFileAs, which checks the source,
 * asks for a target with AskSaveTarget, copies with CopyReplacing and may then open the copy. Each
 * step returns a TCommandOutcome whose message comes from ErrorMessage, and nothing here shows a
 * message box.
 */
#include "browser/detail/TemplateCommands.h"

#include "catalogue/FileNaming.h"
#include "localisation/UIConstants.h"
#include "support/ShellOpen.h"
#include "support/widgets/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace TemplateCommands {

std::optional<CatalogueCodes::TFormat> ChooseFormat(std::optional<CatalogueCodes::TFormat> checked,
                                                    const TFormatSet& available)
{
    // available is indexed by the format's code, so the checked format wins only when its bit is
    // set; otherwise the loop picks the first set bit in FormatCommandOrder.
    if (checked && available.test(size_t(*checked)))
        return checked;
    // The checked format may be unavailable for this paper and orientation: use the first available one
    // without moving the check mark, so the person's choice returns with the next template.
    for (const CatalogueCodes::TFormat format : CatalogueCodes::FormatCommandOrder) {
        if (available.test(size_t(format)))
            return format;
    }
    // Reached only when no format in FormatCommandOrder has its bit set, for example an empty set.
    return std::nullopt;
}

QString TemplatePath(const TTemplateChoice& choice)
{
    // No item means nothing is chosen; the empty path lets callers tell that case apart.
    if (!choice.item)
        return {};
    const QString suffix =
        FileNaming::PageSuffix(choice.format, choice.pagesShown, choice.pagePosition, choice.pageMaximum);
    const QString path = FileNaming::TemplateFileName(choice.dataDir, *choice.item, choice.format, choice.paper,
                                                      choice.landscape, suffix);
    // A series numbered the other way is offered too; its page is its own file.
    const QString otherSuffix = FileNaming::OtherPageNumbering(suffix);
    // The alternative name is tried only when an alternative suffix exists and the first name is
    // missing; when neither file exists the first path is returned so that any error names it.
    if (otherSuffix.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString other = FileNaming::TemplateFileName(choice.dataDir, *choice.item, choice.format, choice.paper,
                                                       choice.landscape, otherSuffix);
    return QFileInfo::exists(other) ? other : path;
}

QString FileExtension(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // The search runs on the file name alone, so a dot in a folder name never counts: "a.b/report"
    // gives "", "x.tar.gz" gives ".gz", and ".pdf" gives ".pdf".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

QString WithExtension(const QString& target, const QString& ext)
{
    // "copy" with ".pdf" becomes "copy.pdf", while "copy.txt" is kept as typed.
    return FileExtension(target).isEmpty() ? target + ext : target;
}

QString ErrorMessage(const QString& errorText, const QString& path)
{
    // The system's text, CR LF, then the path in double quotes.
    return errorText + QStringLiteral("\r\n\"") + path + u'"';
}

QString MissingFileMessage(const QString& path)
{
    return QFileInfo::exists(path) ? QString() : ErrorMessage(FileNotFoundText(), path);
}

bool CopyReplacing(const QString& source, const QString& target, QString* errorText)
{
    // errorText may be null; each failure path returns through this lambda, so the caller always
    // gets false and, when asked, the reason.
    auto fail = [errorText](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // target survives any failure below.
    QSaveFile out(target);
    // Unbuffered, so that a write cut short (a full disk) shows in its count instead of being committed.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    // Copies 1 MiB at a time, so large templates never sit whole in memory.
    constexpr qint64 ChunkSize = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        // An empty chunk without an error is not a failure; atEnd ends the loop.
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(in.errorString());
        }
        // A short count is no error yet; writing the rest gives the system's reason (a full disk).
        for (qint64 written = 0; written < chunk.size();) {
            const qint64 count = out.write(chunk.constData() + written, chunk.size() - written);
            // The error text is read before cancelWriting, which discards the temporary file.
            if (count <= 0) {
                const QString text = out.errorString();
                out.cancelWriting();
                return fail(text);
            }
            written += count;
        }
    }
    // commit gives the temporary file the target's name; when it fails the target is left as it
    // was.
    if (!out.commit())
        return fail(out.errorString());
    return true;
}

TCommandOutcome OpenTemplate(const TTemplateChoice& choice)
{
    if (!choice.item)
        return {TCommandResult::NoTemplate, {}};
    // The file may not exist; ShellOpen then fails and its reason is returned with the path.
    const QString path = TemplatePath(choice);
    // The desktop takes the path as one argument, so it is not wrapped in quotes here: spaces need no
    // protection, and quotes would become part of the name.
    QString errorText;
    if (ShellOpen(path, {}, {}, {}, SW_SHOW, &errorText))
        return {TCommandResult::Opened, {}};
    return {TCommandResult::OpenFailed, ErrorMessage(errorText, path)};
}

TCommandOutcome SaveTemplateAs(const TTemplateChoice& choice, QWidget* parent, const QString& dialogTitle,
                               const QString& folder, QString* savedCopy, const TUiTexts& texts)
{
    if (!choice.item)
        return {TCommandResult::NoTemplate, {}};
    return SaveFileAs(TemplatePath(choice), parent, dialogTitle, folder, true, savedCopy, texts);
}

std::optional<QString> AskSaveTarget(const QString& source, QWidget* parent, const QString& dialogTitle,
                                     const QString& folder)
{
    const QString ext = FileExtension(source);
    // With ext ".pdf" the filter reads "*.pdf (*.pdf)" and the default suffix is "pdf"; a source
    // without an extension gives "* (*)" and no default suffix.
    const QString mask = u'*' + ext;
    TSaveRequest request;
    request.title = dialogTitle;
    request.filters = QStringList{mask + QStringLiteral(" (") + mask + u')'};
    request.proposedName = QFileInfo(source).fileName();
    request.defaultSuffix = ext.mid(1);
    request.folder = folder;
    const std::optional<QString> chosen = CurrentSaveDialog().getSaveFileName(parent, request);
    // Cancelling, or an empty name, gives nothing, which SaveFileAs reports as Cancelled.
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // The dialog is not relied on to add the suffix, so it is added here when the chosen name has
    // none.
    return WithExtension(*chosen, ext);
}

TCommandOutcome SaveFileAs(const QString& source, QWidget* parent, const QString& dialogTitle, const QString& folder,
                           bool openCopy, QString* savedCopy, const TUiTexts& texts)
{
    // isFile also rejects a folder at that path, not only a missing file.
    if (!QFileInfo(source).isFile())
        return {TCommandResult::SourceMissing, ErrorMessage(texts.msg_tmplnotfound, source)};

    const std::optional<QString> chosen = AskSaveTarget(source, parent, dialogTitle, folder);
    if (!chosen)
        return {TCommandResult::Cancelled, {}};

    const QString& target = *chosen;
    QString errorText;
    // The message names the source, not the target.
    if (!CopyReplacing(source, target, &errorText))
        return {TCommandResult::CopyFailed, ErrorMessage(errorText, source)};
    // Set before opening, so the caller learns of the copy even when opening it fails.
    if (savedCopy)
        *savedCopy = target;
    if (!openCopy)
        return {TCommandResult::Saved, {}};
    // errorText is reused; CopyReplacing left it unchanged on success.
    if (!ShellOpen(target, {}, {}, {}, SW_SHOW, &errorText))
        return {TCommandResult::OpenFailed, ErrorMessage(errorText, target)};
    return {TCommandResult::Opened, {}};
}

} // namespace TemplateCommands
