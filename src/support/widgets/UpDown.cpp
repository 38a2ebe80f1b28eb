/*
 * Lays the two auto-repeating arrow buttons side by side with no margins and turns each click into
 * a step of -1 or +1. step checks the range, then the optional changing handler, before moving.
 * setPosition clamps to the range and emits positionChanged only when the value differs.
 */
#include "support/widgets/UpDown.h"

#include <QHBoxLayout>
#include <QToolButton>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), m_down(new QToolButton(this)), m_up(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_down->setObjectName(QStringLiteral("btnDown"));
    m_up->setObjectName(QStringLiteral("btnUp"));
    m_down->setArrowType(Qt::LeftArrow);
    m_up->setArrowType(Qt::RightArrow);
    for (QToolButton* button : {m_down, m_up}) {
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        layout->addWidget(button);
    }
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
}

void TUpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum collapses the range, e.g. setRange(5, 2) gives 5..5; the current
    // position is then clamped into it.
    m_maximum = qMax(minimum, maximum);
    setPosition(m_position);
}

void TUpDown::setPosition(int position)
{
    const int bounded = qBound(m_minimum, position, m_maximum);
    if (bounded == m_position)
        return;
    m_position = bounded;
    emit positionChanged(m_position);
}

bool TUpDown::step(int delta)
{
    const int next = m_position + delta;
    if (next < m_minimum || next > m_maximum)
        return false;
    if (m_changing && !m_changing(next))
        return false;
    setPosition(next);
    return true;
}
