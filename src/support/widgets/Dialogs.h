#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// The window's edges towards the person: message boxes and the save dialog. Tests install doubles so that
// nothing waits for a person.
class IMessageBox
{
public:
    virtual ~IMessageBox() = default;
    // One OK button, the application title as caption.
    virtual void show(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Yes and No buttons; true when the person answers Yes.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text) = 0;
};

struct TSaveRequest
{
    QString title;         // "Save template as ..."
    QStringList filters;   // one entry built from the source's extension
    QString proposedName;  // the source's file name
    QString folder;        // where the dialog starts
    QString defaultSuffix; // extension appended when the user types none
};

// The save dialog's texts as a component (`sdTmpl`), so the language files set its title by name.
class TSaveDialogTexts final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TSaveDialogTexts)
    Q_PROPERTY(QString title READ title WRITE setTitle)

public:
    TSaveDialogTexts(const QString& name, const QString& title, QObject* parent);
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

private:
    QString m_title;
};

class ISaveDialog
{
public:
    virtual ~ISaveDialog() = default;
    // The chosen path, or nothing when the person cancels. The dialog asks before overwriting.
    virtual std::optional<QString> getSaveFileName(QWidget* parent, const TSaveRequest& request) = 0;
};

// The desktop implementations, used unless replaced.
IMessageBox& CurrentMessageBox();
ISaveDialog& CurrentSaveDialog();
void SetMessageBox(IMessageBox* box);    // nullptr restores the desktop's
void SetSaveDialog(ISaveDialog* dialog); // nullptr restores the desktop's
