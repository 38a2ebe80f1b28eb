#pragma once

#include "SampleCatalogue.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

// One description of every form: pages of simple shapes in millimetres (origin top-left, y downwards). All the
// output formats are rendered from it, so a template looks the same as PDF, SVG, EPS, ODF and thumbnail.
namespace SampleGen {

struct TShape
{
    enum class Type { Line, Rect, Ellipse, Polygon, Text };
    Type type = Type::Line;
    QRectF rect;       // Rect, Ellipse, Text (the text box)
    QPointF p1, p2;    // Line
    QPolygonF points;  // Polygon
    double stroke = 0; // line width in mm, 0 = no outline
    QColor strokeColor;
    QColor fill; // invalid = no fill
    QString text;
    double size = 0; // font size (em height) in mm
    bool bold = false;
    int align = 0; // -1 left, 0 centre, 1 right; always centred vertically in rect
};

// A text form field's box on a page, for the PDF only: the other formats are not fillable.
struct TFieldBox
{
    QString name;    // the fully qualified name, as FieldNames composes it
    QString caption; // the alternative name for people (/TU); empty for none
    QRectF rect;
    double fontSize = 0; // in mm; 0 lets the filling program fit the text to the box
    bool opaque = false; // a filled box hides what is printed below it (on a dark header)
};

struct TPage
{
    std::vector<TShape> shapes;
    std::vector<TFieldBox> fields;
};

// The look of a style and theme combination.
struct TLook
{
    QString fontFamily; // for Qt, SVG and ODF
    QString psFont;     // PostScript standard font for EPS
    QString psBoldFont;
    double frameLine = 0; // mm
    double line = 0;
    double thinLine = 0;
    QColor ink;
    QColor primary;
    QColor accent;
    QColor light;
    bool banner = false; // title on a filled band (modern) or between rules (classic)
};

TLook LookOf(const QString& styleId, const QString& themeId);

// Paper 0..4 as in the catalogue's paper table, 5 the screen (16:9); landscape swaps the sides.
QSizeF PaperSize(int paper, bool landscape);

// A sport pictogram alone, for the window's pictures ("trophy", "ball", "tennis", "star", "pages", ...).
TPage PictogramPage(const QString& sport, const QRectF& box, QColor ink, QColor accent);

std::vector<TPage> DrawForm(const TSampleTemplate& tmpl, const QString& lang, const TLook& look, QSizeF pageMm);

} // namespace SampleGen
