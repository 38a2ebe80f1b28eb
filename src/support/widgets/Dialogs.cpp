/*
 * Routes message boxes and the save dialog through two replaceable pointers that start at desktop
 * implementations built on QMessageBox and QFileDialog. Callers reach them through
 * CurrentMessageBox and CurrentSaveDialog, and SetMessageBox and SetSaveDialog swap them. Passing
 * nullptr restores the desktop object, so neither pointer is ever null.
 */
#include "support/widgets/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

class TDesktopMessageBox final : public IMessageBox
{
public:
    void show(QWidget* parent, const QString& caption, const QString& text) override
    {
        // Messages quote file names and catalogue texts: markup in them is shown as typed.
        QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool ask(QWidget* parent, const QString& caption, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        // Yes is the default button, so Enter answers Yes.
        box.setDefaultButton(QMessageBox::Yes);
        // Any result but Yes returns false, including closing the box without pressing a button.
        return box.exec() == QMessageBox::Yes;
    }
};

class TDesktopSaveDialog final : public ISaveDialog
{
public:
    std::optional<QString> getSaveFileName(QWidget* parent, const TSaveRequest& request) override
    {
        QFileDialog dialog(parent, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(request.filters);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // An empty folder leaves the dialog at its own starting directory.
        if (!request.folder.isEmpty())
            dialog.setDirectory(request.folder);
        dialog.selectFile(request.proposedName);
        // Cancelling, or accepting with nothing selected, gives nothing; otherwise the first
        // selected path is returned.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

TDesktopMessageBox g_desktopBox;
TDesktopSaveDialog g_desktopDialog;
// Both pointers start at the desktop objects, which live for the whole program.
IMessageBox* g_box = &g_desktopBox;
ISaveDialog* g_dialog = &g_desktopDialog;

} // namespace

TSaveDialogTexts::TSaveDialogTexts(const QString& name, const QString& title, QObject* parent)
    : QObject(parent), m_title(title)
{
    setObjectName(name);
}

IMessageBox& CurrentMessageBox()
{
    return *g_box;
}

ISaveDialog& CurrentSaveDialog()
{
    return *g_dialog;
}

void SetMessageBox(IMessageBox* box)
{
    // Falling back instead of storing null keeps the dereference in CurrentMessageBox valid.
    g_box = box ? box : &g_desktopBox;
}

void SetSaveDialog(ISaveDialog* dialog)
{
    g_dialog = dialog ? dialog : &g_desktopDialog;
}
