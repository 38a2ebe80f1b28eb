#include "support/widgets/ColorValue.h"

#include <QColor>
#include <QPalette>

#include <optional>

namespace {

// The palette role that plays the part of a system colour index. Indexes without a counterpart give
// nothing, and resolve to black as an unknown index does on the platform that defined them.
std::optional<QPalette::ColorRole> systemRole(int index)
{
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
        return QPalette::Button;
    case 1:  // desktop
    case 4:  // menu
    case 10: // active border
    case 11: // inactive border
    case 30: // menu bar
        return QPalette::Window;
    case 2:  // active caption
    case 13: // highlight
    case 27: // active caption gradient
    case 29: // menu highlight
        return QPalette::Highlight;
    case 3:  // inactive caption
    case 16: // button shadow
    case 28: // inactive caption gradient
        return QPalette::Mid;
    case 5: // window
        return QPalette::Base;
    case 6:  // window frame
    case 21: // 3D dark shadow
        return QPalette::Shadow;
    case 7: // menu text
        return QPalette::WindowText;
    case 8: // window text
        return QPalette::Text;
    case 9:  // caption text
    case 14: // highlighted text
        return QPalette::HighlightedText;
    case 12: // application workspace
        return QPalette::Dark;
    case 18: // button text
    case 19: // inactive caption text
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 22: // 3D light
        return QPalette::Midlight;
    case 23: // tool tip text
        return QPalette::ToolTipText;
    case 24: // tool tip background
        return QPalette::ToolTipBase;
    case 26: // hot-tracked item
        return QPalette::Link;
    default:
        return std::nullopt;
    }
}

} // namespace

QColor ResolveColor(TColor color, const QPalette& palette)
{
    if (!IsSystemColor(color))
        return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    const int index = int(color & 0xFF);
    constexpr int GrayTextIndex = 17;
    if (index == GrayTextIndex) // grey text is a state of its own on the platform, not a role
        return palette.color(QPalette::Disabled, QPalette::Text);
    if (const std::optional<QPalette::ColorRole> role = systemRole(index))
        return palette.color(*role);
    return QColor(Qt::black);
}

TColor ColorFromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}
