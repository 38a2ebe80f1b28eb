/*
 * Implements a combo box that, with a custom frame, paints itself entirely: field background,
 * current item, a gradient drop button with a drawn arrow, and a flat frame. An editable box's
 * edit field is adopted when it is polished or shown; the event filter then keeps it inside
 * fieldRect, reapplies the hint mask and draws the hint over it. The field colour reaches the edit
 * through its palette's Base role. The open-list state is set in showPopup and cleared by
 * hidePopup or by the popup window's Hide event. Focus events caused by the popup are ignored, so
 * the box stays focused while its list is open.
 */
#include "support/widgets/QvComboBox.h"

#include <QAbstractItemView>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

using FlatPainting::DrawFlatFrame;
using FlatPainting::DrawRing;
using FlatPainting::DrawTextHint;
using FlatPainting::PaintVerticalGradient;

TQvComboBox::TQvComboBox(QWidget* parent) : QComboBox(parent)
{
    // Only the pointer entering over this zone (a scroll bar's width, as the style's own arrow takes)
    // lights the box; it is not re-read when the style changes.
    m_arrowZoneWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Opaque only while the custom painting fills every pixel; otherwise the parent must paint
    // behind the style's corners.
    setAttribute(Qt::WA_OpaquePaintEvent, hasCustomFrame());
}

// Shared setter for the colours whose change needs nothing but a repaint.
void TQvComboBox::setColor(TColor& member, TColor color)
{
    if (color == member)
        return;
    member = color;
    update();
}

void TQvComboBox::setBorderColor(TColor color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    // The style's painting leaves the rounded corners to the parent; ours covers every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent, hasCustomFrame());
    // Turning the custom frame on clamps the field into it; turning it off lets QComboBox put the
    // field back where the style places it.
    placeLineEdit();
    update();
}

void TQvComboBox::setBorderColorHot(TColor color)
{
    setColor(m_borderColorHot, color);
}

void TQvComboBox::setButtonColor(TColor color)
{
    setColor(m_buttonColor, color);
}

void TQvComboBox::setButtonColorTo(TColor color)
{
    setColor(m_buttonColorTo, color);
}

void TQvComboBox::setButtonColorHot(TColor color)
{
    setColor(m_buttonColorHot, color);
}

void TQvComboBox::setButtonColorHotTo(TColor color)
{
    setColor(m_buttonColorHotTo, color);
}

void TQvComboBox::setButtonColorDown(TColor color)
{
    setColor(m_buttonColorDown, color);
}

void TQvComboBox::setButtonColorDownTo(TColor color)
{
    setColor(m_buttonColorDownTo, color);
}

void TQvComboBox::setButtonWidth(int width)
{
    width = std::max(width, 0);
    if (width == m_buttonWidth)
        return;
    // The button width moves buttonRect, frameRect and fieldRect, so the edit field is placed
    // again.
    m_buttonWidth = width;
    placeLineEdit();
    repaint();
}

void TQvComboBox::setFocusedColor(TColor color)
{
    if (color == m_focusedColor)
        return;
    m_focusedColor = color;
    // The new colour must reach the edit's palette as well, for styles whose field paints its own
    // background.
    syncFieldColor();
    update();
}

QString TQvComboBox::textHint() const
{
    // A field not yet adopted will get m_textHint when it is.
    const QLineEdit* edit = lineEdit();
    // An adopted field's placeholderText is the hint; an unadopted one counts only when no hint is
    // stored here.
    if (edit && (edit == m_lineEdit || m_textHint.isEmpty()))
        return edit->placeholderText();
    return m_textHint;
}

void TQvComboBox::setTextHint(const QString& hint)
{
    m_textHint = hint;
    adoptLineEdit();
    // Only the field's own placeholder carries the hint; it is repainted just when this box draws
    // the hint itself.
    if (m_lineEdit && m_lineEdit->placeholderText() != hint) {
        m_lineEdit->setPlaceholderText(hint);
        if (isTextHintNeeded())
            m_lineEdit->update();
    }
}

void TQvComboBox::setNativeTextHint(bool native)
{
    if (native == m_nativeTextHint)
        return;
    m_nativeTextHint = native;
    adoptLineEdit();
    m_hintMask.apply(m_lineEdit, !native);
    update();
}

bool TQvComboBox::hasActiveFocus() const
{
    // Qt moves the keyboard focus into the open list; the box still counts as focused, as it was.
    return (hasFocus() || (m_listOpen && m_focusedWhenOpened)) && isActiveWindow();
}

bool TQvComboBox::isTextHintNeeded() const
{
    // This checks the box's focus, not the edit's.
    return !m_nativeTextHint && lineEdit() && lineEdit()->text().isEmpty() && !hasFocus();
}

QColor TQvComboBox::controlColor() const
{
    return palette().color(QPalette::Base);
}

QColor TQvComboBox::fieldColor() const
{
    // The focused colour applies only with focus in the active window; otherwise the field has the
    // palette's Base.
    return hasActiveFocus() ? ResolveColor(m_focusedColor, palette()) : controlColor();
}

QRect TQvComboBox::buttonRect() const
{
    // Worked example: width 100 and button width 15 give a button over x 83 to 99, and a frame
    // over x 0 to 83, so column 83 is shared; the field is then x 3 to 80.
    return QRect(width() - m_buttonWidth - 2, 0, m_buttonWidth + 2, height());
}

QRect TQvComboBox::frameRect() const
{
    // The button has its own ring; the field's frame shares the button's left column.
    return QRect(0, 0, width() - m_buttonWidth - 1, height());
}

QRect TQvComboBox::fieldRect() const
{
    return frameRect().adjusted(3, 3, -3, -3);
}

void TQvComboBox::showPopup()
{
    // Sampled before the base call, because opening the list moves the focus into it.
    const bool focused = hasFocus();
    QComboBox::showPopup();
    QWidget* popup = view() ? view()->window() : nullptr;
    // If no list window has come up, the box stays in its closed state.
    if (!popup || !popup->isVisible())
        return;
    // Each popup window gets the filter once, even though the list opens many times.
    if (popup != m_popup) {
        m_popup = popup;
        // The list also closes without hidePopup (a click outside it); its hiding is what counts.
        popup->installEventFilter(this);
    }
    m_listOpen = true;
    m_focusedWhenOpened = focused;
    update();
}

void TQvComboBox::hidePopup()
{
    QComboBox::hidePopup();
    listClosed();
}

void TQvComboBox::listClosed()
{
    // Closing can arrive twice (hidePopup and then the Hide event); the guard lets only the first
    // one take effect.
    if (!m_listOpen)
        return;
    m_listOpen = false;
    m_focusedWhenOpened = false;
    if (hasCustomFrame())
        update();
}

void TQvComboBox::changeEvent(QEvent* event)
{
    QComboBox::changeEvent(event);
    switch (event->type()) {
    // These change hasActiveFocus, the palette or the enabled state, and so the field colour.
    case QEvent::ActivationChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
        syncFieldColor();
        update();
        break;
    case QEvent::StyleChange:
    case QEvent::FontChange:
        // QComboBox places its field again on these, so it is clamped again.
        clampLineEdit();
        break;
    default:
        break;
    }
}

void TQvComboBox::enterEvent(QEnterEvent* event)
{
    QComboBox::enterEvent(event);
    if (m_hot)
        return;
    // Decided once, on entering: moving onto the button later does not light the box.
    const int zone = m_arrowZoneWidth + 4;
    // For example, a 16-pixel scroll bar extent gives a 20-pixel zone: the box lights only when
    // the pointer enters within 20 pixels of its right edge.
    m_hot = QRect(width() - zone, 0, zone, height()).contains(event->position().toPoint());
    if (m_hot && hasCustomFrame())
        update();
}

void TQvComboBox::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    if (!m_hot)
        return;
    m_hot = false;
    if (hasCustomFrame())
        update();
}

void TQvComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    focusChanged(event);
}

void TQvComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    focusChanged(event);
}

void TQvComboBox::focusChanged(QFocusEvent* event)
{
    // Opening and closing the list moves Qt's focus into the list and back; the box keeps the focus.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_hot = false;
    syncFieldColor();
    // A focused colour that differs from Base changes the field's look on focus, so a repaint is
    // needed even without a custom frame.
    const bool ownFieldColor = ResolveColor(m_focusedColor, palette()) != controlColor();
    if (hasCustomFrame() || ownFieldColor || (!m_nativeTextHint && lineEdit() && lineEdit()->text().isEmpty()))
        update();
}

void TQvComboBox::keyPressEvent(QKeyEvent* event)
{
    if (!FlatPainting::SwallowEnterEscape(event))
        QComboBox::keyPressEvent(event);
}

bool TQvComboBox::event(QEvent* event)
{
    // A new edit field (setEditable, setLineEdit) is polished before it is first shown.
    if (event->type() == QEvent::ChildPolished)
        adoptLineEdit();
    return QComboBox::event(event);
}

void TQvComboBox::showEvent(QShowEvent* event)
{
    QComboBox::showEvent(event);
    adoptLineEdit();
    // By showing time the field has its final geometry, and a field made while hidden is adopted
    // here.
    clampLineEdit();
}

void TQvComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    clampLineEdit();
}

bool TQvComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        listClosed();
    } else if (watched == m_lineEdit) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // QComboBox places its edit field again on many occasions (font, style, icon, editable).
            clampLineEdit();
            break;
        case QEvent::PaletteChange:
            m_hintMask.reapply();
            break;
        case QEvent::Paint:
            if (isTextHintNeeded()) {
                // The field first paints itself (its placeholder masked), then the hint goes on
                // top; returning true keeps it from painting a second time.
                static_cast<QObject*>(m_lineEdit)->event(event);
                QPainter painter(m_lineEdit);
                DrawTextHint(painter, *m_lineEdit, m_lineEdit->rect(), m_lineEdit->placeholderText(), Qt::AlignLeft);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void TQvComboBox::adoptLineEdit()
{
    QLineEdit* edit = lineEdit();
    // Also catches a field replaced by setLineEdit; a null field leaves nothing to set up.
    if (edit == m_lineEdit)
        return;
    m_lineEdit = edit;
    if (!edit)
        return;
    edit->installEventFilter(this);
    // An empty stored hint keeps whatever placeholder the field already has.
    if (!m_textHint.isEmpty())
        edit->setPlaceholderText(m_textHint);
    m_hintMask.apply(edit, !m_nativeTextHint);
    syncFieldColor();
    clampLineEdit();
}

void TQvComboBox::placeLineEdit()
{
    if (!m_lineEdit)
        return;
    // Let QComboBox place the field where the style wants it (its resize handling does that alone),
    // then keep it within the frame.
    QResizeEvent same(size(), size());
    QComboBox::resizeEvent(&same);
    clampLineEdit();
}

void TQvComboBox::clampLineEdit()
{
    // setGeometry sends Move and Resize, which the filter answers by clamping again; the flag
    // stops that re-entry.
    if (!m_lineEdit || !hasCustomFrame() || m_placingLineEdit)
        return;
    // The intersection only shrinks the field to fieldRect; it never grows or moves it.
    const QRect inside = m_lineEdit->geometry() & fieldRect();
    if (inside == m_lineEdit->geometry())
        return;
    m_placingLineEdit = true;
    m_lineEdit->setGeometry(inside);
    m_placingLineEdit = false;
}

void TQvComboBox::syncFieldColor()
{
    if (!m_lineEdit)
        return;
    // Styles differ in whether an edit field inside a combo box paints its own background; where it does,
    // it is the field's colour too.
    const QColor color = fieldColor();
    QPalette palette = m_lineEdit->palette();
    // setColor without a group sets all three groups, so the palette is left alone only when all
    // three already match; needless palette changes would each reach the filter's PaletteChange
    // case.
    if (palette.color(QPalette::Active, QPalette::Base) == color &&
        palette.color(QPalette::Inactive, QPalette::Base) == color &&
        palette.color(QPalette::Disabled, QPalette::Base) == color)
        return;
    palette.setColor(QPalette::Base, color);
    m_lineEdit->setPalette(palette);
}

void TQvComboBox::paintEvent(QPaintEvent* event)
{
    const QColor brush = fieldColor();
    if (!hasCustomFrame()) {
        QComboBox::paintEvent(event);
        // With the style's own frame, only a focused colour that differs from Base needs painting
        // over the field.
        if (m_lineEdit && brush != controlColor()) {
            QPainter painter(this);
            painter.fillRect(m_lineEdit->geometry(), brush);
        }
        return;
    }

    QPainter painter(this);
    // The button is painted separately, so the fill stops at its left edge.
    painter.fillRect(event->rect() & QRect(0, 0, width() - m_buttonWidth, height()), brush);
    if (!isEditable())
        drawCurrentItem(painter);
    const QRect button = buttonRect();
    if (button.intersects(event->rect()))
        drawButton(painter, button);
    if (isEditable() && m_listOpen)
        DrawRing(painter, QRect(2, 2, width() - m_buttonWidth - 5, height() - 4), brush);
    const bool lit = m_hot || hasActiveFocus();
    DrawFlatFrame(painter, frameRect(), ResolveColor(lit ? m_borderColorHot : m_borderColor, palette()), brush);
}

void TQvComboBox::drawButton(QPainter& painter, const QRect& rect) const
{
    const bool lit = m_hot || hasActiveFocus();
    TColor top = m_buttonColor;
    TColor bottom = m_buttonColorTo;
    TColor frame = m_borderColor;
    if (lit) {
        // The pressed colours show only while lit and with the list open; otherwise lit means the
        // hot colours.
        top = m_listOpen ? m_buttonColorDown : m_buttonColorHot;
        bottom = m_listOpen ? m_buttonColorDownTo : m_buttonColorHotTo;
        frame = m_borderColorHot;
    }
    PaintVerticalGradient(painter, rect, ResolveColor(top, palette()), ResolveColor(bottom, palette()));
    DrawRing(painter, rect, ResolveColor(frame, palette()));

    // The filled and outlined triangle (cx - 2, cy - 1), (cx + 2, cy - 1), (cx, cy + 1) covers these
    // three rows of pixels.
    const int cx = rect.left() + rect.width() / 2;
    // Worked example: a button from x 83, 17 wide, gives cx 91, so the arrow's top row spans x 89
    // to 93.
    const int cy = rect.top() + rect.height() / 2;
    // dx shifts the whole triangle diagonally: a disabled box draws a white copy one pixel
    // down-right, then the grey one over it.
    const auto arrow = [&painter, cx, cy](int dx, const QColor& color) {
        painter.fillRect(cx + dx - 2, cy + dx - 1, 5, 1, color);
        painter.fillRect(cx + dx - 1, cy + dx, 3, 1, color);
        painter.fillRect(cx + dx, cy + dx + 1, 1, 1, color);
    };
    if (!isEnabled()) {
        arrow(1, Qt::white);
        arrow(0, QColor(128, 128, 128));
    } else {
        arrow(0, m_listOpen ? Qt::white : Qt::black);
    }
}

void TQvComboBox::drawCurrentItem(QPainter& painter) const
{
    // One pixel of padding on each side inside the field.
    QRect rect = fieldRect().adjusted(1, 0, -1, 0);
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setFont(font());
    QString text = currentText();
    QColor color = palette().color(QPalette::Text);
    // The placeholder stands in only when no item is current.
    if (currentIndex() < 0 && !placeholderText().isEmpty()) {
        text = placeholderText();
        color = palette().color(QPalette::PlaceholderText);
    }
    const QIcon icon = currentIndex() >= 0 ? itemIcon(currentIndex()) : QIcon();
    if (!icon.isNull()) {
        const QRect iconRect =
            QStyle::alignedRect(layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter, iconSize(), rect);
        icon.paint(&painter, iconRect, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // The text starts 4 pixels past the icon, on the side away from it, so it follows a
        // mirrored layout.
        if (layoutDirection() == Qt::RightToLeft)
            rect.setRight(iconRect.left() - 4);
        else
            rect.setLeft(iconRect.right() + 4);
    }
    painter.setPen(color);
    painter.setLayoutDirection(layoutDirection());
    const Qt::Alignment alignment = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft) | Qt::AlignVCenter;
    // The text is cut with an ellipsis to the width that is left after the icon.
    painter.drawText(rect, int(alignment | Qt::TextSingleLine),
                     QFontMetrics(font()).elidedText(text, Qt::ElideRight, rect.width()));
    painter.restore();
}
