/*
 * Writes one page of millimetre shapes as an Encapsulated PostScript file. psString and psColour
 * turn texts and colours into PostScript operands. EpsDocument then emits the header comments, a
 * prolog that re-encodes the regular and bold fonts to ISO Latin-1 and defines an ellipse
 * procedure and three text procedures, and finally one path or show per shape in page order. Every
 * coordinate is converted from millimetres to points, and y is flipped because PostScript's origin
 * is the bottom-left corner.
 */
#include "FormWriters.h"
#include "WriterCommon.h"

#include <cmath>

namespace SampleGen {

using namespace detail;

namespace {

// A PostScript string literal in ISO Latin-1; other letters keep their base letter.
QByteArray psString(const QString& text)
{
    QByteArray out = "(";
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        if (u > 0xFF) {
            switch (u) {
            case 0x2013:
            case 0x2014:
                u = '-';
                break;
            case 0x2018:
            case 0x2019:
                u = '\'';
                break;
            default: {
                const QString d = ch.decomposition();
                u = !d.isEmpty() && d.at(0).unicode() <= 0xFF ? d.at(0).unicode() : char16_t('?');
                break;
            }
            }
        }
        if (u == '(' || u == ')' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u >= 0x7F) {
            // Control and non-ASCII bytes become three-digit octal escapes: 'é' (233) is written
            // \351, and a newline is written \012.
            out += '\\' + QByteArray::number(int(u), 8).rightJustified(3, '0');
        } else {
            out += char(u);
        }
    }
    return out + ')';
}

QByteArray psColour(const QColor& c)
{
    return num(c.redF()) + ' ' + num(c.greenF()) + ' ' + num(c.blueF()) + " setrgbcolor";
}

} // namespace

QByteArray EpsDocument(const TPage& page, QSizeF size, const TLook& look, const QString& title)
{
    const double h = size.height();
    const auto X = [](double x) { return num(x * PointsPerMm); };
    // PostScript measures y upwards from the bottom edge. On A4 (h = 297), y = 10 mm becomes 287
    // mm, written 813.54.
    const auto Y = [h](double y) { return num((h - y) * PointsPerMm); };
    const auto pt = [&](QPointF p) -> QByteArray { return X(p.x()) + ' ' + Y(p.y()); };
    QByteArray out;
    out += "%!PS-Adobe-3.0 EPSF-3.0\n";
    out += "%%BoundingBox: 0 0 " + QByteArray::number(int(std::ceil(size.width() * PointsPerMm))) + ' ' +
           QByteArray::number(int(std::ceil(h * PointsPerMm))) + '\n';
    out += "%%HiResBoundingBox: 0 0 " + X(size.width()) + ' ' + num(h * PointsPerMm) + '\n';
    out += "%%Title: " + psString(title).mid(1).chopped(1) + '\n';
    out += "%%Creator: Brackora sample generator\n%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n";
    out += "%%BeginProlog\n";
    out += "/ReEncode { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall "
           "/Encoding ISOLatin1Encoding def currentdict end definefont pop } bind def\n";
    out += "/FR /" + look.psFont.toLatin1() + " ReEncode\n";
    out += "/FB /" + look.psBoldFont.toLatin1() + " ReEncode\n";
    // El takes centre x, y and radii rx, ry. It rolls the saved matrix beneath them, translates
    // and scales to draw a unit circle, then restores the matrix. A later stroke therefore keeps
    // an even width instead of being stretched with the ellipse.
    out += "/El { matrix currentmatrix 5 1 roll 4 2 roll translate scale 0 0 1 0 360 arc closepath setmatrix } bind "
           "def\n";
    out += "/Tl { moveto show } bind def\n";
    out += "/Tc { moveto dup stringwidth pop 2 div neg 0 rmoveto show } bind def\n";
    out += "/Tr { moveto dup stringwidth pop neg 0 rmoveto show } bind def\n";
    out += "%%EndProlog\n%%Page: 1 1\ngsave\n2 setlinecap 0 setlinejoin\n";
    // The fill runs inside gsave/grestore so the path survives for the stroke. Without a stroke,
    // newpath drops the path so it cannot join the next shape's path.
    const auto finish = [&](const TShape& s) {
        if (s.fill.isValid()) {
            out += "gsave " + psColour(s.fill) + " fill grestore\n";
        }
        if (s.stroke > 0) {
            out += psColour(s.strokeColor) + ' ' + num(s.stroke * PointsPerMm) + " setlinewidth stroke\n";
        } else {
            out += "newpath\n";
        }
    };
    for (const TShape& s : page.shapes) {
        switch (s.type) {
        case TShape::Type::Line:
            out += "newpath " + pt(s.p1) + " moveto " + pt(s.p2) + " lineto\n";
            finish(s);
            break;
        case TShape::Type::Rect:
            out += "newpath " + pt(s.rect.topLeft()) + " moveto " + pt(s.rect.topRight()) + " lineto " +
                   pt(s.rect.bottomRight()) + " lineto " + pt(s.rect.bottomLeft()) + " lineto closepath\n";
            finish(s);
            break;
        case TShape::Type::Ellipse:
            out += "newpath " + pt(s.rect.center()) + ' ' + num(s.rect.width() / 2 * PointsPerMm) + ' ' +
                   num(s.rect.height() / 2 * PointsPerMm) + " El\n";
            finish(s);
            break;
        case TShape::Type::Polygon:
            out += "newpath";
            for (qsizetype i = 0; i < s.points.size(); ++i) {
                out += ' ' + pt(s.points[i]) + (i == 0 ? " moveto" : " lineto");
            }
            out += " closepath\n";
            finish(s);
            break;
        case TShape::Type::Text:
            out += (s.bold ? "/FB" : "/FR") + QByteArray(" findfont ") + num(s.size * PointsPerMm) +
                   " scalefont setfont " + psColour(s.fill) + '\n';
            out += psString(s.text) + ' ' + X(anchorX(s)) + ' ' + Y(baseline(s)) +
                   (s.align < 0   ? " Tl\n"
                    : s.align > 0 ? " Tr\n"
                                  : " Tc\n");
            break;
        }
    }
    out += "grestore\nshowpage\n%%Trailer\n%%EOF\n";
    return out;
}

} // namespace SampleGen
