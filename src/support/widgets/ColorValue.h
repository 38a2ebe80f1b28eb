#pragma once

#include <QtGlobal>

class QColor;
class QPalette;

// The colour values of the flat edit controls, as the language files and the window store them: an RGB
// colour as 0x00BBGGRR (red in the low byte), or a system colour (high byte 0xFF, a system colour index
// in the low byte) that stands for whatever the current palette says.
using TColor = quint32;

inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clWindow = 0xFF000005;
inline constexpr TColor clWindowText = 0xFF000008;
inline constexpr TColor clBtnFace = 0xFF00000F;
inline constexpr TColor clGrayText = 0xFF000011;
// Not a colour: "let the control look as the platform draws it".
inline constexpr TColor clDefault = 0x20000000;

constexpr TColor RGBColor(int red, int green, int blue)
{
    return TColor(red & 0xFF) | TColor(green & 0xFF) << 8 | TColor(blue & 0xFF) << 16;
}

constexpr bool IsSystemColor(TColor color)
{
    return (color & 0xFF000000) == 0xFF000000;
}

// The RGB colour color stands for: system colours through palette (its current colour group, except
// clGrayText, which is the disabled text colour); other values by their low three bytes.
QColor ResolveColor(TColor color, const QPalette& palette);

// The RGB value of color; its alpha channel is dropped.
TColor ColorFromQColor(const QColor& color);
