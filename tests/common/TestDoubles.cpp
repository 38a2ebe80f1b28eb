/*
 * Implements the recording test doubles. Each call is first logged into a list the test can read.
 * It is then answered from a queue of prepared answers. Once that queue runs dry, the shell falls
 * back to its fixed answer, the message box answers No and the save dialog answers cancelled.
 */
#include "TestDoubles.h"

bool TRecordingShell::open(const QString& target, QString& errorText)
{
    m_targets.append(target);
    // Queued answers are used up first, in order; after that every call gets m_fixed.
    const QPair<bool, QString> answer = m_queue.isEmpty() ? m_fixed : m_queue.takeFirst();
    if (!answer.first)
        errorText = answer.second;
    return answer.first;
}

void TRecordingShell::setAnswer(bool accepted, const QString& errorText)
{
    m_fixed = {accepted, errorText};
}

void TRecordingShell::queueAnswer(bool accepted, const QString& errorText)
{
    m_queue.append({accepted, errorText});
}

void TRecordingMessageBox::show(QWidget*, const QString& caption, const QString& text)
{
    captions << caption;
    texts << text;
}

bool TRecordingMessageBox::ask(QWidget*, const QString& caption, const QString& text)
{
    captions << caption;
    questions << text;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

std::optional<QString> TQueuedSaveDialog::getSaveFileName(QWidget*, const TSaveRequest& request)
{
    requests << request;
    std::optional<QString> answer;
    if (!answers.empty()) {
        answer.swap(answers.front());
        answers.pop_front();
    }
    return answer;
}
