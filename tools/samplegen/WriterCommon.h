#pragma once

#include "FormDrawing.h"

#include <QByteArray>

// What the file writers share: number and colour notation, XML escaping and where a text line sits. Internal to the
// generator; FormWriters.h is the interface.
namespace SampleGen::detail {

inline constexpr double PointsPerMm = 72.0 / 25.4;

QByteArray num(double v);
QByteArray mm(double v);
QByteArray colour(const QColor& c);
QByteArray xmlEscape(const QString& text);

// The baseline of a text shape's single line, centred vertically in its box.
double baseline(const TShape& s);
// The x its alignment anchors the line at: left edge, centre or right edge of the box.
double anchorX(const TShape& s);

} // namespace SampleGen::detail
