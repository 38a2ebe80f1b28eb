#pragma once

#include <QBrush>
#include <QPointer>
#include <QSize>

#include <array>

class QColor;
class QImage;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QRect;
class QString;
class QWidget;

// What the flat edit and combo box paint alike: the button gradient, the one-pixel frame, the self-drawn
// text hint, and the rule for "focused" that both use.
namespace FlatPainting {

// A w x h picture shading from top to bottom. Each channel runs in 16.16 fixed point from the bottom
// colour upwards by ((top - bottom) << 16) / h per row, truncated toward zero: the bottom row is exactly
// bottom and the top row stops one step short of top. A null image when either side is 0.
QImage VerticalGradient(QSize size, const QColor& top, const QColor& bottom);

// VerticalGradient at rect's top-left corner.
void PaintVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom);

// A one-pixel ring on the edge of rect.
void DrawRing(QPainter& painter, const QRect& rect, const QColor& colour);

// A one-pixel ring in frame on rect, and two rings inside it in fill, so that nothing of the style's own
// wider frame shows around the field.
void DrawFlatFrame(QPainter& painter, const QRect& rect, const QColor& frame, const QColor& fill);

// The text hint as the controls draw it where the native one is off: grey text (the system's grey-text
// colour from widget's palette) in widget's font, one line ending in an ellipsis, aligned horizontally by
// alignment as widget's layout direction mirrors it, centred vertically.
void DrawTextHint(QPainter& painter, const QWidget& widget, const QRect& rect, const QString& hint,
                  Qt::Alignment alignment);

// Keyboard focus in the window that is the active one; focus in a window behind others does not count.
bool HasActiveFocus(const QWidget& widget);

// Enter and Escape: the window has seen them through its event filters already, and the control itself
// neither acts on them (an editable combo box would insert its text as an item) nor lets them travel on
// to the parent (a dialog would close on Escape). True when event was such a key, now accepted.
bool SwallowEnterEscape(QKeyEvent* event);

// Keeps a line edit from drawing its own placeholder text while the control draws the hint itself. The
// placeholder stays the edit's placeholderText (the property the language files set); only its colour is
// made transparent, and the edit's own placeholder colours come back when the mask is lifted.
class TNativeHintMask final
{
public:
    // hidden: the edit draws no placeholder. A different edit than before starts from its own colours.
    void apply(QLineEdit* edit, bool hidden);
    // After a palette change of the edit: hides the placeholder again if the mask is on.
    void reapply();

private:
    QPointer<QLineEdit> m_edit;
    std::array<QBrush, 3> m_saved; // per colour group, the colours the edit had before it was masked
    bool m_hidden = false;
};

} // namespace FlatPainting
