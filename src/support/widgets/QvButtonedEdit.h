#pragma once

#include "support/widgets/ColorValue.h"
#include "support/widgets/FlatPainting.h"

#include <QLineEdit>

class QAction;
class QIcon;

// A single-line text box with optional picture buttons at its ends and a flat one-pixel frame that turns
// BorderColorHot while the pointer is over it or it has the focus. The search box of the filter sidebar.
// Enter and Escape reach the window's event filters but are otherwise swallowed: the box inserts nothing
// and sends them no further.
class TQvButtonedEdit final : public QLineEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TQvButtonedEdit)
    // Colours as 0x00BBGGRR or system colours; BorderColor clDefault gives the style's own frame.
    Q_PROPERTY(uint BorderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(uint BorderColorHot READ borderColorHot WRITE setBorderColorHot)

public:
    explicit TQvButtonedEdit(QWidget* parent = nullptr);

    TColor borderColor() const { return m_borderColor; }
    void setBorderColor(TColor color);
    TColor borderColorHot() const { return m_borderColorHot; }
    void setBorderColorHot(TColor color);

    // The buttons are the edit's leading and trailing actions; connect to their triggered() for a click.
    // Both start hidden and without a picture.
    QAction* leftButton() const { return m_leftButton; }
    QAction* rightButton() const { return m_rightButton; }
    void setLeftButtonIcon(const QIcon& icon);
    void setRightButtonIcon(const QIcon& icon);
    void setLeftButtonVisible(bool visible);
    void setRightButtonVisible(bool visible);

    // Whether the platform shows the placeholder text itself (Qt always can, so on by default). Off, the
    // edit draws the hint itself, and only while it is empty and has no keyboard focus.
    bool nativeTextHint() const { return m_nativeTextHint; }
    void setNativeTextHint(bool native);

    bool isHot() const { return m_hot; }
    bool hasCustomFrame() const { return m_borderColor != clDefault && hasFrame(); }
    bool isTextHintNeeded() const;

protected:
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void focusChanged();
    QRect textHintRect() const;

    QAction* m_leftButton = nullptr;
    QAction* m_rightButton = nullptr;
    TColor m_borderColor = RGBColor(155, 185, 224);
    TColor m_borderColorHot = RGBColor(219, 206, 153);
    bool m_hot = false; // the pointer is over the edit
    bool m_nativeTextHint = true;
    FlatPainting::TNativeHintMask m_hintMask;
};
