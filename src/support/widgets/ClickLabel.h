#pragma once

#include <QIcon>
#include <QLabel>

// A label or picture that acts on a click: the header picture buttons (with their pressed look), the
// welcome page's quick buttons, and the links that underline themselves while the mouse is over them.
// Tab reaches it (a mouse click does not take the focus, as with a tool button), Enter and Space act as a
// click, and it draws a focus ring while it has the focus. Assistive technologies see a link when it has
// the hover underline and a button otherwise, named by its accessible name or else its text.
class TClickLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClickLabel)
    // A text that travels with the label (a link's target, a language code). Shown as the tool tip unless
    // the label says otherwise, so the language files can set it like any hint.
    Q_PROPERTY(QString hint READ hint WRITE setHint)

public:
    explicit TClickLabel(QWidget* parent = nullptr);

    // The picture moves 1 px right and down while a mouse button holds it.
    void setPressedLook(bool on) { m_pressedLook = on; }
    void setHoverUnderline(bool on) { m_hoverUnderline = on; }
    bool hasLinkLook() const { return m_hoverUnderline; }
    // A picture drawn at the label's size and the screen's density instead of the label's text.
    void setIcon(const QIcon& icon);
    bool isPressed() const { return m_pressed; }
    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    // Off: the hint is data only and never appears as a tool tip.
    void setHintShown(bool shown);
    // What a click, Enter, Space and the accessible press action do.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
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
    QString m_hint;
    bool m_hintShown = true;
    bool m_pressedLook = false;
    bool m_hoverUnderline = false;
    bool m_pressed = false; // the pressed marker: moved 1 px right and down while set
    bool m_inDoubleClick = false;
};
