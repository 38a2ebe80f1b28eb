/*
 * Serialises one page of drawn shapes into a standalone SVG document held in a byte array.
 * SvgDocument first writes a header sized in millimetres, a white page background and one group
 * that carries the font and the stroke style. It then emits one element per shape in page order,
 * so later shapes paint over earlier ones. Number, colour, escaping and text placement come from
 * the shared writer helpers.
 */
#include "FormWriters.h"
#include "WriterCommon.h"

namespace SampleGen {

using namespace detail;

QByteArray SvgDocument(const TPage& page, QSizeF size, const TLook& look, const QString& title)
{
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The viewBox uses the same numbers as the millimetre width and height, so one user unit is
    // one millimetre and shape coordinates are written unchanged; a 210 by 297 page gets the box 0
    // 0 210.00 297.00.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + mm(size.width()) + "\" height=\"" +
           mm(size.height()) + "\" viewBox=\"0 0 " + num(size.width()) + ' ' + num(size.height()) + "\">\n";
    out += "<title>" + xmlEscape(title) + "</title>\n";
    out += "<rect x=\"0\" y=\"0\" width=\"" + num(size.width()) + "\" height=\"" + num(size.height()) +
           "\" fill=\"#ffffff\"/>\n";
    // The quoted family comes first and a generic family follows as fallback: serif when the
    // family name contains Serif, sans-serif otherwise.
    const QByteArray family = "'" + look.fontFamily.toUtf8() + "', " +
                              (look.fontFamily.contains(QLatin1String("Serif")) ? "serif" : "sans-serif");
    out += "<g stroke-linecap=\"square\" stroke-linejoin=\"miter\" font-family=\"" + family + "\">\n";
    // Fill is none when the shape's fill colour is invalid, and stroke attributes appear only for
    // a positive stroke width, so an unstroked shape gets no outline.
    const auto paint = [](const TShape& s) {
        QByteArray a = " fill=\"" + (s.fill.isValid() ? colour(s.fill) : QByteArray("none")) + '"';
        if (s.stroke > 0) {
            a += " stroke=\"" + colour(s.strokeColor) + "\" stroke-width=\"" + num(s.stroke) + '"';
        }
        return a;
    };
    for (const TShape& s : page.shapes) {
        switch (s.type) {
        case TShape::Type::Line:
            out += "<line x1=\"" + num(s.p1.x()) + "\" y1=\"" + num(s.p1.y()) + "\" x2=\"" + num(s.p2.x()) +
                   "\" y2=\"" + num(s.p2.y()) + "\" stroke=\"" + colour(s.strokeColor) + "\" stroke-width=\"" +
                   num(s.stroke) + "\"/>\n";
            break;
        case TShape::Type::Rect:
            out += "<rect x=\"" + num(s.rect.x()) + "\" y=\"" + num(s.rect.y()) + "\" width=\"" + num(s.rect.width()) +
                   "\" height=\"" + num(s.rect.height()) + '"' + paint(s) + "/>\n";
            break;
        case TShape::Type::Ellipse:
            out += "<ellipse cx=\"" + num(s.rect.center().x()) + "\" cy=\"" + num(s.rect.center().y()) + "\" rx=\"" +
                   num(s.rect.width() / 2) + "\" ry=\"" + num(s.rect.height() / 2) + '"' + paint(s) + "/>\n";
            break;
        case TShape::Type::Polygon: {
            QByteArray pts;
            for (const QPointF& p : s.points) {
                pts += (pts.isEmpty() ? "" : " ") + num(p.x()) + ',' + num(p.y());
            }
            out += "<polygon points=\"" + pts + '"' + paint(s) + "/>\n";
            break;
        }
        case TShape::Type::Text: {
            const char* anchor = s.align < 0 ? "start" : s.align > 0 ? "end" : "middle";
            out += "<text x=\"" + num(anchorX(s)) + "\" y=\"" + num(baseline(s)) + "\" font-size=\"" + num(s.size) +
                   "\" text-anchor=\"" + anchor + "\" fill=\"" + colour(s.fill) + '"' +
                   (s.bold ? " font-weight=\"bold\"" : "") + '>' + xmlEscape(s.text) + "</text>\n";
            break;
        }
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

} // namespace SampleGen
