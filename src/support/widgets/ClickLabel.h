#pragma once

#include <QIcon>
#include <QLabel>

// A label or picture that acts on a click: the header picture buttons (with their pressed look), the
// welcome page's quick buttons, and the links that underline themselves while the mouse is over them.
class TClickLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClickLabel)

public:
    explicit TClickLabel(QWidget* parent = nullptr);

    // The picture moves 1 px right and down while a mouse button holds it.
    void setPressedLook(bool on) { m_pressedLook = on; }
    void setHoverUnderline(bool on) { m_hoverUnderline = on; }
    // A picture drawn at the label's size and the screen's density instead of the label's text.
    void setIcon(const QIcon& icon);
    bool isPressed() const { return m_pressed; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void release();
    void setUnderline(bool on);

    QIcon m_icon;
    bool m_pressedLook = false;
    bool m_hoverUnderline = false;
    bool m_pressed = false; // the pressed marker: moved 1 px right and down while set
    bool m_inDoubleClick = false;
};
