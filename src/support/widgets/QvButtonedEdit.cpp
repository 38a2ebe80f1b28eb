/*
 * Implements the search box's line edit: QLineEdit paints the field, then paintEvent lays the
 * self-drawn text hint and the flat frame over it. Hover state comes from enterEvent and
 * leaveEvent and is cleared on every focus change; the frame takes BorderColorHot while that state
 * or active-window focus holds. The hint mask keeps the edit's own placeholder hidden while the
 * hint is drawn here, and is reapplied after palette changes.
 */
#include "support/widgets/QvButtonedEdit.h"

#include <QAction>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TQvButtonedEdit::TQvButtonedEdit(QWidget* parent) : QLineEdit(parent)
{
    // Both actions exist from construction on, so leftButton() and rightButton() never return
    // null.
    m_leftButton = addAction(QIcon(), QLineEdit::LeadingPosition);
    m_rightButton = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_leftButton->setVisible(false);
    m_rightButton->setVisible(false);
}

void TQvButtonedEdit::setBorderColor(TColor color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    update();
}

void TQvButtonedEdit::setBorderColorHot(TColor color)
{
    if (color == m_borderColorHot)
        return;
    m_borderColorHot = color;
    update();
}

void TQvButtonedEdit::setLeftButtonIcon(const QIcon& icon)
{
    m_leftButton->setIcon(icon);
    update();
}

void TQvButtonedEdit::setRightButtonIcon(const QIcon& icon)
{
    m_rightButton->setIcon(icon);
    update();
}

void TQvButtonedEdit::setLeftButtonVisible(bool visible)
{
    m_leftButton->setVisible(visible);
    update();
}

void TQvButtonedEdit::setRightButtonVisible(bool visible)
{
    m_rightButton->setVisible(visible);
    update();
}

void TQvButtonedEdit::setNativeTextHint(bool native)
{
    if (native == m_nativeTextHint)
        return;
    m_nativeTextHint = native;
    // With the native hint off, the edit's own placeholder is masked, since paintEvent draws the
    // hint instead.
    m_hintMask.apply(this, !native);
    update();
}

bool TQvButtonedEdit::isTextHintNeeded() const
{
    return !m_nativeTextHint && text().isEmpty() && !hasFocus();
}

void TQvButtonedEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        m_hintMask.reapply();
    else if (event->type() == QEvent::ActivationChange && hasCustomFrame())
        update(); // the frame colour follows whether the focus is in the active window
}

void TQvButtonedEdit::enterEvent(QEnterEvent* event)
{
    QLineEdit::enterEvent(event);
    if (m_hot)
        return;
    m_hot = true;
    if (hasCustomFrame())
        update();
}

void TQvButtonedEdit::leaveEvent(QEvent* event)
{
    QLineEdit::leaveEvent(event);
    if (!m_hot)
        return;
    m_hot = false;
    if (hasCustomFrame())
        update();
}

void TQvButtonedEdit::focusInEvent(QFocusEvent* event)
{
    focusChanged();
    QLineEdit::focusInEvent(event);
}

void TQvButtonedEdit::focusOutEvent(QFocusEvent* event)
{
    focusChanged();
    QLineEdit::focusOutEvent(event);
}

void TQvButtonedEdit::focusChanged()
{
    // Focus out also ends the hover state; with the pointer still over the edit, the frame lights
    // again only after it leaves and re-enters.
    m_hot = false;
    // The hint depends on hasFocus(), so an empty field with a self-drawn hint must repaint on
    // focus changes even without a custom frame.
    if (hasCustomFrame() || (!m_nativeTextHint && text().isEmpty()))
        update();
}

void TQvButtonedEdit::keyPressEvent(QKeyEvent* event)
{
    if (!FlatPainting::SwallowEnterEscape(event))
        QLineEdit::keyPressEvent(event);
}

QRect TQvButtonedEdit::textHintRect() const
{
    // Inside the style's frame, as far as the frame of a native edit reaches.
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect rect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int imageWidth = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    // A visible button without a picture reserves no room; one with a picture takes a small icon's
    // width plus a 2-pixel gap.
    if (m_leftButton->isVisible() && !m_leftButton->icon().isNull())
        rect.setLeft(rect.left() + imageWidth + 2);
    if (m_rightButton->isVisible() && !m_rightButton->icon().isNull())
        rect.setRight(rect.right() - imageWidth - 2);
    // With a frame, the hint moves one pixel down and one inward; for example a right-aligned rect
    // shifts 2 pixels left and 1 down.
    const int d = hasFrame() ? 1 : 0;
    // visualAlignment mirrors AlignLeft to the right in a right-to-left layout, so the shift
    // follows the side the text actually sits on.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    if (horizontal & Qt::AlignRight)
        return rect.translated(-1 - d, d);
    if (horizontal & Qt::AlignHCenter)
        return rect.translated(0, d);
    return rect.translated(d, d);
}

void TQvButtonedEdit::paintEvent(QPaintEvent* event)
{
    // The base paint goes first so the hint and the frame lie on top of it.
    QLineEdit::paintEvent(event);
    const bool hint = isTextHintNeeded();
    const bool frame = hasCustomFrame();
    if (!hint && !frame)
        return;
    QPainter painter(this);
    if (hint)
        FlatPainting::DrawTextHint(painter, *this, textHintRect(), placeholderText(), alignment());
    if (frame) {
        const bool lit = m_hot || FlatPainting::HasActiveFocus(*this);
        // The Base colour as fill covers the style's wider frame with the field's own background.
        FlatPainting::DrawFlatFrame(painter, rect(), ResolveColor(lit ? m_borderColorHot : m_borderColor, palette()),
                                    palette().color(QPalette::Base));
    }
}
