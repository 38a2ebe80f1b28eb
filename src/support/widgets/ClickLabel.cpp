#include "support/widgets/ClickLabel.h"
#include "support/widgets/FocusRing.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

// Qt would see a QLabel: static text or a graphic, with nothing to press.
class TClickLabelAccessible final : public QAccessibleWidget
{
public:
    explicit TClickLabelAccessible(TClickLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QAccessible::Role role() const override { return label()->hasLinkLook() ? QAccessible::Link : QAccessible::Button; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? label()->text() : name;
        }
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            label()->click();
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString& action) const override
    {
        if (action == pressAction())
            return {QStringLiteral("Return"), QStringLiteral("Space")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }

private:
    TClickLabel* label() const { return static_cast<TClickLabel*>(widget()); }
};

QAccessibleInterface* clickLabelAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("TClickLabel") && object && object->isWidgetType())
        return new TClickLabelAccessible(static_cast<TClickLabel*>(object));
    return nullptr;
}

} // namespace

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent)
{
    static const bool accessibleFactoryInstalled = [] {
        QAccessible::installFactory(clickLabelAccessible);
        return true;
    }();
    Q_UNUSED(accessibleFactoryInstalled);
    // Link and button texts come from the language files; markup in them is shown as typed.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::TabFocus);
}

void TClickLabel::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        // A held key repeats: one activation, as with one click.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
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
    if (m_icon.isNull())
        QLabel::paintEvent(event);
    QPainter painter(this);
    if (!m_icon.isNull())
        m_icon.paint(&painter, rect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (!hasFocus())
        return;
    // A picture has room for a ring of two pixels; a text link fills its label, so one pixel keeps off its letters.
    const bool picture = !m_icon.isNull() || !pixmap().isNull();
    FocusRing::Draw(painter, rect(), FocusRing::BackgroundBehind(*this), picture ? 2 : 1);
}
