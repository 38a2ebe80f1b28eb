#pragma once

#include "support/ShellOpen.h"
#include "support/widgets/Dialogs.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <deque>
#include <optional>

// Stand-ins for the window's edges towards the person and the desktop, so that no test waits for a person
// or starts a program.

// A shell for tests: records every target and answers from a queue of answers, then with a fixed one.
class TRecordingShell final : public IShell
{
public:
    bool open(const QString& target, QString& errorText) override;

    // The answer once the queue is empty (true unless set).
    void setAnswer(bool accepted, const QString& errorText = {});
    void queueAnswer(bool accepted, const QString& errorText = {});

    const QStringList& targets() const { return m_targets; }
    void clear() { m_targets.clear(); }

private:
    QStringList m_targets;
    QList<QPair<bool, QString>> m_queue;
    QPair<bool, QString> m_fixed{true, QString()};
};

// Test doubles: record what was shown, answer from a queue.
class TRecordingMessageBox final : public IMessageBox
{
public:
    void show(QWidget* parent, const QString& caption, const QString& text) override;
    bool ask(QWidget* parent, const QString& caption, const QString& text) override;
    QStringList texts;
    QStringList captions;
    QStringList questions;
    std::deque<bool> answers; // answers to questions; an empty queue answers No
};

class TQueuedSaveDialog final : public ISaveDialog
{
public:
    std::optional<QString> getSaveFileName(QWidget* parent, const TSaveRequest& request) override;
    std::deque<std::optional<QString>> answers; // empty queue answers "cancelled"
    QList<TSaveRequest> requests;
};
