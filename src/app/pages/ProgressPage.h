#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The page a person waits on while a catalogue loads: the element being read and a bar of those read of all.
class TProgressPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TProgressPage)

public:
    explicit TProgressPage(QWidget* parent);

    QLabel* lbStatItem() const { return m_lbStatItem; }
    QProgressBar* pbLoad() const { return m_pbLoad; }

private:
    QLabel* m_lbStatItem = nullptr;
    QProgressBar* m_pbLoad = nullptr;
};
