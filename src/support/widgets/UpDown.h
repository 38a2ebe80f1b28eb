#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

// A small horizontal up-down control: two arrow buttons stepping a position between a minimum and a
// maximum without wrapping. Each step asks a handler first, which may refuse it.
class TUpDown final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int position READ position WRITE setPosition)

public:
    explicit TUpDown(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TUpDown)

    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    void setRange(int minimum, int maximum);
    // Sets the position (kept within the range) without asking the handler.
    void setPosition(int position);
    // Returns whether the step to the new position may happen.
    void setChangingHandler(std::function<bool(int)> handler) { m_changing = std::move(handler); }

    // One step as a click on an arrow makes it; false when refused or at the end of the range.
    bool step(int delta);

    QToolButton* downButton() const { return m_down; }
    QToolButton* upButton() const { return m_up; }

signals:
    void positionChanged(int position);

private:
    QToolButton* m_down = nullptr;
    QToolButton* m_up = nullptr;
    std::function<bool(int)> m_changing;
    int m_minimum = 0;
    int m_maximum = 100;
    int m_position = 0;
};
