#pragma once

#include "support/widgets/ColorValue.h"
#include "support/widgets/FlatPainting.h"

#include <QComboBox>
#include <QPointer>

// A combo box with a flat one-pixel frame and its own drop-down button: a vertical two-colour gradient
// with a small arrow, lit while the pointer is over the button zone or the box has the focus, and orange
// while the list is open. The filter boxes of the sidebar. BorderColor clDefault gives the style's own
// painting. Enter and Escape reach the window's event filters but are otherwise swallowed.
class TQvComboBox final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQvComboBox)
    // Colours as 0x00BBGGRR or system colours.
    Q_PROPERTY(uint BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(uint BorderColorHot READ borderColorHot WRITE setBorderColorHot)
    Q_PROPERTY(uint ButtonColor READ buttonColor WRITE setButtonColor)
    Q_PROPERTY(uint ButtonColorTo READ buttonColorTo WRITE setButtonColorTo)
    Q_PROPERTY(uint ButtonColorHot READ buttonColorHot WRITE setButtonColorHot)
    Q_PROPERTY(uint ButtonColorHotTo READ buttonColorHotTo WRITE setButtonColorHotTo)
    Q_PROPERTY(uint ButtonColorDown READ buttonColorDown WRITE setButtonColorDown)
    Q_PROPERTY(uint ButtonColorDownTo READ buttonColorDownTo WRITE setButtonColorDownTo)
    Q_PROPERTY(int ButtonWidth READ buttonWidth WRITE setButtonWidth)
    Q_PROPERTY(uint FocusedColor READ focusedColor WRITE setFocusedColor)
    // The grey hint of the edit field (its line edit's placeholder text); kept for a box made editable later.
    Q_PROPERTY(QString TextHint READ textHint WRITE setTextHint)

public:
    explicit TQvComboBox(QWidget* parent = nullptr);

    TColor borderColor() const { return m_borderColor; }
    void setBorderColor(TColor color);
    TColor borderColorHot() const { return m_borderColorHot; }
    void setBorderColorHot(TColor color);
    TColor buttonColor() const { return m_buttonColor; }
    void setButtonColor(TColor color);
    TColor buttonColorTo() const { return m_buttonColorTo; }
    void setButtonColorTo(TColor color);
    TColor buttonColorHot() const { return m_buttonColorHot; }
    void setButtonColorHot(TColor color);
    TColor buttonColorHotTo() const { return m_buttonColorHotTo; }
    void setButtonColorHotTo(TColor color);
    TColor buttonColorDown() const { return m_buttonColorDown; }
    void setButtonColorDown(TColor color);
    TColor buttonColorDownTo() const { return m_buttonColorDownTo; }
    void setButtonColorDownTo(TColor color);
    int buttonWidth() const { return m_buttonWidth; }
    void setButtonWidth(int width);
    TColor focusedColor() const { return m_focusedColor; }
    void setFocusedColor(TColor color);
    QString textHint() const;
    void setTextHint(const QString& hint);

    // Whether the platform shows the placeholder text itself (on by default). Off, the box draws the hint
    // into its edit field, and only while the field is empty and the box has no keyboard focus.
    bool nativeTextHint() const { return m_nativeTextHint; }
    void setNativeTextHint(bool native);

    bool isHot() const { return m_hot; }
    bool isListOpen() const { return m_listOpen; }
    bool hasCustomFrame() const { return m_borderColor != clDefault; }
    bool hasActiveFocus() const;
    bool isTextHintNeeded() const;
    // The drop-down button: the right ButtonWidth + 2 pixels, full height.
    QRect buttonRect() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setColor(TColor& member, TColor color);
    QColor controlColor() const;
    QColor fieldColor() const;
    QRect frameRect() const;
    QRect fieldRect() const;
    void focusChanged(QFocusEvent* event);
    void adoptLineEdit();
    void placeLineEdit();
    void clampLineEdit();
    void syncFieldColor();
    void listClosed();
    void drawButton(QPainter& painter, const QRect& rect) const;
    void drawCurrentItem(QPainter& painter) const;

    TColor m_borderColor = RGBColor(155, 185, 224);
    TColor m_borderColorHot = RGBColor(219, 206, 153);
    TColor m_buttonColor = RGBColor(200, 219, 238);
    TColor m_buttonColorTo = RGBColor(192, 212, 237);
    TColor m_buttonColorHot = RGBColor(255, 253, 235);
    TColor m_buttonColorHotTo = RGBColor(255, 218, 89);
    TColor m_buttonColorDown = RGBColor(241, 175, 118);
    TColor m_buttonColorDownTo = RGBColor(241, 114, 14);
    int m_buttonWidth = 13;
    // A new box's own colour: the window colour, which resolves to the palette's base like the field.
    TColor m_focusedColor = clWindow;
    QString m_textHint;
    int m_arrowZoneWidth = 0;
    bool m_hot = false; // the pointer entered over the button zone and has not left
    bool m_listOpen = false;
    bool m_focusedWhenOpened = false;
    bool m_nativeTextHint = true;
    bool m_placingLineEdit = false;
    QPointer<QLineEdit> m_lineEdit; // the edit field the box has adopted (filter, hint, colour)
    QPointer<QWidget> m_popup;
    FlatPainting::TNativeHintMask m_hintMask;
};
