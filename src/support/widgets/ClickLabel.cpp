#include "support/widgets/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent)
{
    // Link and button texts come from the language files; markup in them is shown as typed.
    setTextFormat(Qt::PlainText);
}

void TClickLabel::setIcon(const QIcon& icon)
{
    m_icon = icon;
    update();
}

void TClickLabel::setHint(const QString& hint)
{
    m_hint = hint;
    if (m_hintShown)
        setToolTip(hint);
}

void TClickLabel::setHintShown(bool shown)
{
    m_hintShown = shown;
    setToolTip(shown ? m_hint : QString());
}

void TClickLabel::mousePressEvent(QMouseEvent* event)
{
    m_inDoubleClick = false;
    QLabel::mousePressEvent(event);
    if (m_pressedLook && !m_pressed) {
        m_pressed = true;
        move(pos() + QPoint(1, 1));
    }
    event->accept();
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    const bool endsDoubleClick = std::exchange(m_inDoubleClick, false);
    release();
    if (event->button() == Qt::LeftButton && inside && !endsDoubleClick)
        emit clicked();
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click gives the pressed look but no second click: a double click on a
    // page toggle would otherwise switch twice and a link would open twice.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_inDoubleClick = true;
}

void TClickLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    if (m_hoverUnderline)
        setUnderline(true);
}

void TClickLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    release();
    if (m_hoverUnderline)
        setUnderline(false);
}

void TClickLabel::release()
{
    if (m_pressed) {
        m_pressed = false;
        move(pos() - QPoint(1, 1));
    }
}

void TClickLabel::setUnderline(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

void TClickLabel::paintEvent(QPaintEvent* event)
{
    if (m_icon.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    m_icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}
