#include "support/widgets/FocusRing.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace {

double luminance(const QColor& colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// A standard icon of the base style, made when it is first drawn, measured or asked about. Every tool bar
// makes the picture of its overflow button, shown only when its buttons do not fit; the base style reads
// that picture from files whose format it guesses, and the first guess of the process loads every image
// plugin there is, a cost the start of the program would pay for a button it rarely shows.
class TDeferredStandardIcon final : public QIconEngine
{
public:
    TDeferredStandardIcon(QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : m_style(style), m_which(which), m_direction(direction)
    {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("TDeferredStandardIcon"); }
    QIconEngine* clone() const override { return new TDeferredStandardIcon(*this); }

private:
    TDeferredStandardIcon(const TDeferredStandardIcon&) = default;

    QIcon& icon()
    {
        if (!m_made) {
            m_made = true;
            // The widget may be gone by now; of the option the base style reads only the direction.
            QStyleOption option;
            option.direction = m_direction;
            if (m_style)
                m_icon = m_style->standardIcon(m_which, &option, nullptr);
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    Qt::LayoutDirection m_direction;
    bool m_made = false;
    QIcon m_icon;
};

} // namespace

namespace FocusRing {

QColor Colour(const QColor& background)
{
    const double lum = luminance(background);
    const double againstWhite = 1.05 / (lum + 0.05);
    const double againstBlack = (lum + 0.05) / 0.05;
    return againstWhite >= againstBlack ? QColor(Qt::white) : QColor(Qt::black);
}

QColor BackgroundBehind(const QWidget& widget)
{
    const QWidget* filler = &widget;
    while (!filler->autoFillBackground() && !filler->isWindow() && filler->parentWidget())
        filler = filler->parentWidget();
    return filler->palette().color(filler->backgroundRole());
}

void Draw(QPainter& painter, const QRectF& rect, const QColor& background, int width)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Colour(background), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2.0;
    painter.drawRect(rect.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

} // namespace FocusRing

TFocusRingStyle::TFocusRingStyle(QStyle* base) : QProxyStyle(base) {}

void TFocusRingStyle::Install()
{
    if (!qApp || qobject_cast<TFocusRingStyle*>(QApplication::style()))
        return;
    // A style of the same name, since the application's own belongs to the application and goes with it.
    QApplication::setStyle(new TFocusRingStyle(QStyleFactory::create(QApplication::style()->name())));
}

void TFocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (element == PE_PanelLineEdit) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // A read-only field shows no caret, so nothing would tell that its text can now be selected and copied.
        if (widget && (option->state & State_HasFocus) && (option->state & State_ReadOnly))
            FocusRing::Draw(*painter, option->rect, FocusRing::BackgroundBehind(*widget), 1);
        return;
    }
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!(option->state & State_KeyboardFocusChange))
        return;
    const QColor background = widget ? FocusRing::BackgroundBehind(*widget) : option->palette.color(QPalette::Window);
    FocusRing::Draw(*painter, option->rect, background, 1);
}

void TFocusRingStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Fusion shows a focused push button by a highlighted outline only, as faint as its focus frame.
    if (element == CE_PushButton && (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
        FocusRing::Draw(*painter, subElementRect(SE_PushButtonFocusRect, option, widget),
                        option->palette.color(QPalette::Button), 1);
}

QIcon TFocusRingStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                    const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton && standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // As the base style would settle it now.
    const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
    return QIcon(new TDeferredStandardIcon(baseStyle(), standardIcon, direction));
}
