#pragma once

#include <QColor>
#include <QProxyStyle>

class QPainter;
class QWidget;
class QRectF;

// The keyboard focus drawn so that it shows on every background of the window: a solid ring in white or
// black, whichever stands out more from the colour behind it (the guidelines ask 3:1 of a focus indicator).
namespace FocusRing {

// White or black, whichever contrasts more with background.
QColor Colour(const QColor& background);
// The colour that shows behind widget: the background of the nearest widget up from it that fills its own.
QColor BackgroundBehind(const QWidget& widget);
// A ring of width pixels just inside rect.
void Draw(QPainter& painter, const QRectF& rect, const QColor& background, int width);

} // namespace FocusRing

// The application's style with its focus frame (radio buttons, check boxes, tool buttons, ...) drawn as a
// FocusRing, and one inside a focused push button: Fusion shows both faint and half transparent in the
// highlight colour, which is lost on the window's blue-grey and navy. Like Fusion's, these rings show only
// for a focus that came from the keyboard. A focused read-only line edit, which shows no caret, gets a ring
// too. It also leaves the picture of a tool bar's overflow button to when that button is first drawn (see
// standardIcon).
class TFocusRingStyle final : public QProxyStyle
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFocusRingStyle)

public:
    // Wraps the application's current style once; later calls do nothing.
    static void Install();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    explicit TFocusRingStyle(QStyle* base);
};
