/*
 * Renders the shared page description into each output format. PaintPage draws it with QPainter
 * for the PDF and the thumbnail, and SVG, EPS and the ODF XML are written as text. WriteGif
 * quantises any image to 256 colours. Text output prints numbers through num with two decimals,
 * and the PDF and ODF writers replace the timestamps their libraries would embed. Geometry stays
 * in millimetres until each writer scales it: by k device units per mm for QPainter, by
 * PointsPerMm for PostScript and ODF font sizes, and not at all for SVG and ODF geometry.
 */
#include "FormWriters.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <gif_lib.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace SampleGen {

namespace {

// 72 points per inch over 25.4 mm per inch, about 2.8346, so 10 mm is 28.35 pt.
constexpr double PointsPerMm = 72.0 / 25.4;

QByteArray num(double v)
{
    // Two decimals keep the files small and identical from run to run; "-0.00" would differ from "0.00".
    const double r = std::round(v * 100) / 100;
    // Rounding goes to hundredths: 1.23456 prints as 1.23, and -0.004 rounds to a negative zero
    // that is then printed as 0.00.
    return QByteArray::number(r == 0 ? 0.0 : r, 'f', 2);
}

QByteArray mm(double v)
{
    return num(v) + "mm";
}

QByteArray colour(const QColor& c)
{
    // Gives "#rrggbb" in lower-case hex; any alpha is left out.
    return c.name(QColor::HexRgb).toLatin1();
}

QByteArray xmlEscape(const QString& text)
{
    // Escapes <, >, & and ", so the result may sit in element text and in double-quoted
    // attributes.
    return text.toHtmlEscaped().toUtf8();
}

int alignFlag(int align)
{
    return align < 0 ? Qt::AlignLeft : align > 0 ? Qt::AlignRight : Qt::AlignHCenter;
}

double baseline(const TShape& s)
{
    // SVG and PostScript place text on a baseline rather than in a box. Both take it as 0.35 em
    // below the box's centre, so they match: a 4 mm text in a box centred at y = 20 gets its
    // baseline at 21.4.
    return s.rect.center().y() + 0.35 * s.size;
}

double anchorX(const TShape& s)
{
    // This is the x that SVG's text-anchor and the PostScript Tl, Tc and Tr procedures measure
    // from: the box's left edge, right edge or centre.
    return s.align < 0 ? s.rect.left() : s.align > 0 ? s.rect.right() : s.rect.center().x();
}

} // namespace

// k is device units per millimetre and origin a device-unit offset, so a shape point p lands at
// origin + p × k. Text uses the look's font family, and every other shape takes its pen from
// stroke and its brush from fill.
void PaintPage(QPainter& painter, const TPage& page, const TLook& look, double k, QPointF origin)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const double dpi = painter.device()->logicalDpiY();
    const auto map = [&](QPointF p) { return origin + p * k; };
    const auto mapRect = [&](const QRectF& r) { return QRectF(map(r.topLeft()), r.size() * k); };
    for (const TShape& s : page.shapes) {
        if (s.type == TShape::Type::Text) {
            QFont font(look.fontFamily);
            // The font is sized in points for the device's resolution: s.size × k device units ×
            // 72 / dpi. In the 720-dpi PDF, 3.6 mm gives 102.05 units and 10.2 pt. The floor of
            // 0.1 keeps a zero or tiny size from reaching QFont.
            font.setPointSizeF(std::max(0.1, s.size * k * 72.0 / dpi));
            font.setBold(s.bold);
            painter.setFont(font);
            painter.setPen(s.fill);
            // The text colour is the shape's fill. Vertical centring is left to Qt, and with
            // TextDontClip a text wider than its box still shows in full.
            painter.drawText(mapRect(s.rect), Qt::AlignVCenter | Qt::TextDontClip | alignFlag(s.align), s.text);
            continue;
        }
        // The square cap and miter join match the SVG attributes and the PostScript
        // setlinecap/setlinejoin, so rule ends look alike in every format.
        painter.setPen(s.stroke > 0 ? QPen(s.strokeColor, s.stroke * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                    : QPen(Qt::NoPen));
        painter.setBrush(s.fill.isValid() ? QBrush(s.fill) : QBrush(Qt::NoBrush));
        switch (s.type) {
        case TShape::Type::Line:
            painter.drawLine(map(s.p1), map(s.p2));
            break;
        case TShape::Type::Rect:
            painter.drawRect(mapRect(s.rect));
            break;
        case TShape::Type::Ellipse:
            painter.drawEllipse(mapRect(s.rect));
            break;
        case TShape::Type::Polygon: {
            QPolygonF poly;
            for (const QPointF& p : s.points) {
                poly << map(p);
            }
            painter.drawPolygon(poly);
            break;
        }
        case TShape::Type::Text:
            break;
        }
    }
}

QByteArray PdfDocument(const std::vector<TPage>& pages, int paper, bool landscape, const TLook& look,
                       const QString& title)
{
    // Same order as the first five sizes in PaperSize; the index is clamped to these five.
    static const std::array<QPageSize::PageSizeId, 5> ids{QPageSize::A3, QPageSize::A4, QPageSize::A5,
                                                          QPageSize::Letter, QPageSize::Legal};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // 720 units per inch gives k = 720 / 25.4 ≈ 28.35 units per mm, fine enough for hairlines
        // and small text.
        writer.setResolution(720);
        // With zero margins the painter's origin is the paper's top-left corner, matching the
        // shapes' millimetre origin.
        writer.setPageLayout(QPageLayout(QPageSize(ids[size_t(std::clamp(paper, 0, 4))]),
                                         landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Brackora sample generator"));
        // Our own metadata packet replaces Qt's, which carries the current time and a random document id.
        const QByteArray xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                               "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                               "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                               "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
                               "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
                               xmlEscape(title) +
                               "</rdf:li></rdf:Alt></dc:title>\n"
                               "<xmp:CreatorTool>Brackora sample generator</xmp:CreatorTool>\n"
                               "<xmp:CreateDate>2024-03-01T12:00:00Z</xmp:CreateDate>\n"
                               "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
        writer.setDocumentXmpMetadata(xmp);
        QPainter painter(&writer);
        const double k = writer.resolution() / 25.4;
        for (size_t i = 0; i < pages.size(); ++i) {
            // Every page after the first starts a new PDF page before painting; painting the first
            // one needs no call.
            if (i > 0) {
                writer.newPage();
            }
            PaintPage(painter, pages[i], look, k);
        }
    }
    QByteArray pdf = buffer.data();
    // The info dictionary's creation date is the current time; overwrite its digits in place so that every
    // byte offset in the cross-reference table stays valid.
    static const QByteArray key = "/CreationDate (D:";
    // Every occurrence of the key is patched, each search starting just past the previous hit.
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        pdf.replace(at + key.size(), qsizetype(qstrlen(FixedPdfDate)), FixedPdfDate);
    }
    return pdf;
}

// The width and height are in mm and the viewBox gives the same numbers, so one user unit is one
// millimetre and shape coordinates are written unscaled.
QByteArray SvgDocument(const TPage& page, QSizeF size, const TLook& look, const QString& title)
{
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + mm(size.width()) + "\" height=\"" +
           mm(size.height()) + "\" viewBox=\"0 0 " + num(size.width()) + ' ' + num(size.height()) + "\">\n";
    out += "<title>" + xmlEscape(title) + "</title>\n";
    // An opaque white background, so viewers that show transparency still see a sheet of paper.
    out += "<rect x=\"0\" y=\"0\" width=\"" + num(size.width()) + "\" height=\"" + num(size.height()) +
           "\" fill=\"#ffffff\"/>\n";
    // The generic family after the named font is serif when the family name contains "Serif", and
    // sans-serif for any other name.
    const QByteArray family = "'" + look.fontFamily.toUtf8() + "', " +
                              (look.fontFamily.contains(QLatin1String("Serif")) ? "serif" : "sans-serif");
    out += "<g stroke-linecap=\"square\" stroke-linejoin=\"miter\" font-family=\"" + family + "\">\n";
    const auto paint = [](const TShape& s) {
        // A shape without a valid fill gets fill="none", and stroke attributes are added only for
        // a positive width.
        QByteArray a = " fill=\"" + (s.fill.isValid() ? colour(s.fill) : QByteArray("none")) + '"';
        if (s.stroke > 0) {
            a += " stroke=\"" + colour(s.strokeColor) + "\" stroke-width=\"" + num(s.stroke) + '"';
        }
        return a;
    };
    for (const TShape& s : page.shapes) {
        switch (s.type) {
        case TShape::Type::Line:
            // Lines carry their stroke directly rather than through paint, since a line has no
            // fill.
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
            // The font size and baseline stay in millimetres like the geometry; the text colour is
            // the shape's fill.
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

namespace {

// A PostScript string literal in ISO Latin-1; other letters keep their base letter.
QByteArray psString(const QString& text)
{
    QByteArray out = "(";
    for (QChar ch : text) {
        char16_t u = ch.unicode();
        // Beyond Latin-1, dashes become '-' and curly single quotes become a straight quote. Other
        // characters fall back to their decomposition's first unit when that is Latin-1, so 'č'
        // prints as 'c', or to '?'.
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
        // Parentheses and backslashes would end or break a PostScript string, so each gets a
        // backslash, e.g. "a(b)" becomes (a\(b\)).
        if (u == '(' || u == ')' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u >= 0x7F) {
            // Bytes below 0x20 and from 0x7F up are written as three octal digits; 'á' (225)
            // becomes \341.
            out += '\\' + QByteArray::number(int(u), 8).rightJustified(3, '0');
        } else {
            out += char(u);
        }
    }
    return out + ')';
}

QByteArray psColour(const QColor& c)
{
    // PostScript colour operands are fractions from 0 to 1, so a channel of 128 becomes 0.50.
    return num(c.redF()) + ' ' + num(c.greenF()) + ' ' + num(c.blueF()) + " setrgbcolor";
}

} // namespace

QByteArray EpsDocument(const TPage& page, QSizeF size, const TLook& look, const QString& title)
{
    const double h = size.height();
    const auto X = [](double x) { return num(x * PointsPerMm); };
    // y is measured from the bottom edge: on A4, y = 297 mm (the bottom) becomes 0.00.
    const auto Y = [h](double y) { return num((h - y) * PointsPerMm); };
    const auto pt = [&](QPointF p) -> QByteArray { return X(p.x()) + ' ' + Y(p.y()); };
    QByteArray out;
    out += "%!PS-Adobe-3.0 EPSF-3.0\n";
    // The whole-point box is rounded up so it never clips the page. The HiRes line below gives the
    // exact size, e.g. 595.28 × 841.89 on A4.
    out += "%%BoundingBox: 0 0 " + QByteArray::number(int(std::ceil(size.width() * PointsPerMm))) + ' ' +
           QByteArray::number(int(std::ceil(h * PointsPerMm))) + '\n';
    out += "%%HiResBoundingBox: 0 0 " + X(size.width()) + ' ' + num(h * PointsPerMm) + '\n';
    // The escaped title is used with its enclosing parentheses cut off.
    out += "%%Title: " + psString(title).mid(1).chopped(1) + '\n';
    out += "%%Creator: Brackora sample generator\n%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n";
    out += "%%BeginProlog\n";
    // ReEncode copies every font entry except FID, sets the ISO Latin-1 encoding and defines the
    // copy under the name below it on the stack. "/FB /name ReEncode" thus makes FB the re-encoded
    // bold font.
    out += "/ReEncode { findfont dup length dict begin { 1 index /FID ne { def } { pop pop } ifelse } forall "
           "/Encoding ISOLatin1Encoding def currentdict end definefont pop } bind def\n";
    out += "/FR /" + look.psFont.toLatin1() + " ReEncode\n";
    out += "/FB /" + look.psBoldFont.toLatin1() + " ReEncode\n";
    // El draws a unit circle under a translate and scale to the given centre and radii, then
    // restores the saved matrix, so the stroke that follows is not stretched.
    out += "/El { matrix currentmatrix 5 1 roll 4 2 roll translate scale 0 0 1 0 360 arc closepath setmatrix } bind "
           "def\n";
    out += "/Tl { moveto show } bind def\n";
    // Tc backs up half the string's width from the anchor and Tr all of it, so they centre and
    // right-align like the other formats.
    out += "/Tc { moveto dup stringwidth pop 2 div neg 0 rmoveto show } bind def\n";
    out += "/Tr { moveto dup stringwidth pop neg 0 rmoveto show } bind def\n";
    out += "%%EndProlog\n%%Page: 1 1\ngsave\n2 setlinecap 0 setlinejoin\n";
    // The path is filled inside gsave/grestore so it can still be stroked. When there is no
    // stroke, newpath discards it so the next shape starts clean.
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
            // Each text first selects the re-encoded regular or bold font scaled to its size in
            // points and sets its fill as the current colour.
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

namespace {

// Automatic styles of an ODF body, one per distinct look, numbered in order of first use.
class TOdfStyles
{
public:
    // Page anchoring is used for text documents, whose shapes float over the page rather than
    // sitting on a drawing page.
    explicit TOdfStyles(bool pageAnchored) : m_anchored(pageAnchored) {}

    // Builds a shape's graphic properties as one attribute string and returns its style name.
    // Shapes whose strings are identical share a name.
    QByteArray graphic(const TShape& s)
    {
        QByteArray props;
        if (s.type == TShape::Type::Text) {
            // Text frames are invisible boxes with no padding and no growth, so the frame keeps
            // the shape's rect and the text is centred vertically in it.
            props = "draw:stroke=\"none\" draw:fill=\"none\" draw:textarea-vertical-align=\"middle\" "
                    "draw:auto-grow-height=\"false\" draw:auto-grow-width=\"false\" fo:padding=\"0mm\" "
                    "fo:min-height=\"0mm\"";
        } else {
            props = s.stroke > 0
                        ? "draw:stroke=\"solid\" svg:stroke-width=\"" + mm(s.stroke) + "\" svg:stroke-color=\"" +
                              colour(s.strokeColor) + "\" svg:stroke-linecap=\"square\""
                        : QByteArray("draw:stroke=\"none\"");
            props += s.fill.isValid() ? " draw:fill=\"solid\" draw:fill-color=\"" + colour(s.fill) + '"'
                                      : QByteArray(" draw:fill=\"none\"");
            props += " draw:shadow=\"hidden\"";
        }
        if (m_anchored) {
            // In a text document each shape runs over the page's text in the foreground, placed
            // from the page's top-left corner.
            props += " style:wrap=\"run-through\" style:run-through=\"foreground\" style:vertical-pos=\"from-top\" "
                     "style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\" style:horizontal-rel=\"page\"";
        }
        return find(m_graphic, props, "gr");
    }

    QByteArray paragraph(const TShape& s, const TLook& look)
    {
        const char* align = s.align < 0 ? "start" : s.align > 0 ? "end" : "center";
        // The font size is written in points: a 3.6 mm text becomes 10.20pt.
        const QByteArray props = QByteArray("<style:paragraph-properties fo:text-align=\"") + align +
                                 "\" fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\"/><style:text-properties "
                                 "style:font-name=\"" +
                                 look.fontFamily.toUtf8() + "\" fo:font-size=\"" + num(s.size * PointsPerMm) +
                                 "pt\" fo:font-weight=\"" + (s.bold ? "bold" : "normal") + "\" fo:color=\"" +
                                 colour(s.fill) + "\"/>";
        return find(m_paragraph, props, "P");
    }

    // Names follow list order, gr1 and P1 onwards, matching the numbers find handed out. This must
    // therefore run after every shape has been styled.
    QByteArray xml() const
    {
        QByteArray out;
        for (size_t i = 0; i < m_graphic.size(); ++i) {
            out += "<style:style style:name=\"gr" + QByteArray::number(qsizetype(i) + 1) +
                   "\" style:family=\"graphic\"><style:graphic-properties " + m_graphic[i] + "/></style:style>\n";
        }
        for (size_t i = 0; i < m_paragraph.size(); ++i) {
            out += "<style:style style:name=\"P" + QByteArray::number(qsizetype(i) + 1) +
                   "\" style:family=\"paragraph\">" + m_paragraph[i] + "</style:style>\n";
        }
        return out;
    }

private:
    // A linear search for an identical string. The first string is named "gr1", a repeat of it
    // "gr1" again, and the next new one "gr2".
    static QByteArray find(std::vector<QByteArray>& list, const QByteArray& props, const char* prefix)
    {
        auto it = std::find(list.begin(), list.end(), props);
        if (it == list.end()) {
            list.push_back(props);
            it = list.end() - 1;
        }
        return prefix + QByteArray::number(qsizetype(it - list.begin()) + 1);
    }

    bool m_anchored;
    std::vector<QByteArray> m_graphic;
    std::vector<QByteArray> m_paragraph;
};

// The namespace declarations and ODF version shared by the content, styles and meta documents.
const QByteArray OdfNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                 "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                 "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                                 "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                                 "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                                 "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
                                 "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
                                 "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.2\"";

QByteArray fontDecls(const TLook& look)
{
    const QByteArray f = look.fontFamily.toUtf8();
    // Declares the look's font once under its own name, with the family quoted, so the paragraph
    // styles' style:font-name refers to it.
    return "<office:font-face-decls><style:font-face style:name=\"" + f + "\" svg:font-family=\"&apos;" + f +
           "&apos;\"/></office:font-face-decls>\n";
}

QByteArray odfShapes(const TPage& page, const TLook& look, TOdfStyles& styles, const QByteArray& anchor)
{
    QByteArray out;
    for (const TShape& s : page.shapes) {
        // Every shape, text frames included, gets a graphic style; in text documents the page
        // anchor follows it.
        const QByteArray st = "draw:style-name=\"" + styles.graphic(s) + '"' + anchor;
        const auto box = [](const QRectF& r) -> QByteArray {
            return " svg:x=\"" + mm(r.x()) + "\" svg:y=\"" + mm(r.y()) + "\" svg:width=\"" + mm(r.width()) +
                   "\" svg:height=\"" + mm(r.height()) + '"';
        };
        switch (s.type) {
        case TShape::Type::Line:
            out += "<draw:line " + st + " svg:x1=\"" + mm(s.p1.x()) + "\" svg:y1=\"" + mm(s.p1.y()) + "\" svg:x2=\"" +
                   mm(s.p2.x()) + "\" svg:y2=\"" + mm(s.p2.y()) + "\"><text:p/></draw:line>\n";
            break;
        case TShape::Type::Rect:
            out += "<draw:rect " + st + box(s.rect) + "><text:p/></draw:rect>\n";
            break;
        case TShape::Type::Ellipse:
            out += "<draw:ellipse " + st + box(s.rect) + "><text:p/></draw:ellipse>\n";
            break;
        case TShape::Type::Polygon: {
            // Polygon points are written relative to the bounding box in hundredths of a
            // millimetre. For (10,10), (12,10), (11,12) the box is 10,10 2×2, the points are "0,0
            // 200,0 100,200" and the viewBox is 0 0 200 200. A flat polygon still gets a viewBox
            // side of 1.
            const QRectF r = s.points.boundingRect();
            QByteArray pts;
            for (const QPointF& p : s.points) {
                pts += (pts.isEmpty() ? "" : " ") + QByteArray::number(qRound((p.x() - r.x()) * 100)) + ',' +
                       QByteArray::number(qRound((p.y() - r.y()) * 100));
            }
            out += "<draw:polygon " + st + box(r) + " svg:viewBox=\"0 0 " +
                   QByteArray::number(std::max(1, qRound(r.width() * 100))) + ' ' +
                   QByteArray::number(std::max(1, qRound(r.height() * 100))) + "\" draw:points=\"" + pts +
                   "\"><text:p/></draw:polygon>\n";
            break;
        }
        case TShape::Type::Text:
            // A text becomes a frame in its rect holding one paragraph of the matching paragraph
            // style.
            out += "<draw:frame " + st + box(s.rect) + "><draw:text-box><text:p text:style-name=\"" +
                   styles.paragraph(s, look) + "\">" + xmlEscape(s.text) + "</text:p></draw:text-box></draw:frame>\n";
            break;
        }
    }
    return out;
}

} // namespace

bool WriteOdf(const QString& path, TOdfKind kind, const std::vector<TPage>& pages, QSizeF size, const TLook& look,
              const QString& title, const QString& lang, QString* error)
{
    const char* mimetype = kind == TOdfKind::Text      ? "application/vnd.oasis.opendocument.text"
                           : kind == TOdfKind::Drawing ? "application/vnd.oasis.opendocument.graphics"
                                                       : "application/vnd.oasis.opendocument.presentation";
    // Only a text document anchors its shapes to pages; drawings and presentations place them on
    // draw:page elements.
    TOdfStyles styles(kind == TOdfKind::Text);
    QByteArray body;
    if (kind == TOdfKind::Text) {
        for (size_t i = 0; i < pages.size(); ++i) {
            // Each page's shapes are anchored to that page's number, counting from 1.
            const QByteArray anchor =
                " text:anchor-type=\"page\" text:anchor-page-number=\"" + QByteArray::number(qsizetype(i) + 1) + '"';
            body += odfShapes(pages[i], look, styles, anchor);
        }
        // One empty paragraph per page holds the pages the shapes are anchored to.
        body += "<text:p text:style-name=\"Standard\"/>\n";
        // A Standard paragraph plus one PageBreak paragraph for each further page gives the
        // document as many pages as the anchors name.
        for (size_t i = 1; i < pages.size(); ++i) {
            body += "<text:p text:style-name=\"PageBreak\"/>\n";
        }
        body = "<office:text>\n" + body + "</office:text>\n";
    } else {
        for (size_t i = 0; i < pages.size(); ++i) {
            body += "<draw:page draw:name=\"page" + QByteArray::number(qsizetype(i) + 1) +
                    "\" draw:master-page-name=\"Standard\">\n" + odfShapes(pages[i], look, styles, {}) +
                    "</draw:page>\n";
        }
        const QByteArray element = kind == TOdfKind::Drawing ? "drawing" : "presentation";
        body = "<office:" + element + ">\n" + body + "</office:" + element + ">\n";
    }
    // The PageBreak style is declared only for text documents, the only kind whose body uses it.
    const QByteArray pageBreak = kind == TOdfKind::Text
                                     ? QByteArray("<style:style style:name=\"PageBreak\" style:family=\"paragraph\" "
                                                  "style:parent-style-name=\"Standard\"><style:paragraph-properties "
                                                  "fo:break-before=\"page\"/></style:style>\n")
                                     : QByteArray();
    // styles.xml() is read only now, after every page's shapes were styled, so all the names used
    // in the body are declared.
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + OdfNamespaces +
                               ">\n" + fontDecls(look) + "<office:automatic-styles>\n" + pageBreak + styles.xml() +
                               "</office:automatic-styles>\n<office:body>\n" + body +
                               "</office:body>\n</office:document-content>\n";
    // A square page counts as portrait.
    const QByteArray orientation = size.width() > size.height() ? "landscape" : "portrait";
    const QByteArray stylesXml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles " + OdfNamespaces + ">\n" +
        fontDecls(look) +
        "<office:styles>\n<style:style style:name=\"Standard\" style:family=\"paragraph\"/>\n</office:styles>\n"
        "<office:automatic-styles>\n<style:page-layout style:name=\"PM1\"><style:page-layout-properties "
        "fo:page-width=\"" +
        mm(size.width()) + "\" fo:page-height=\"" + mm(size.height()) + "\" style:print-orientation=\"" + orientation +
        "\" fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\" fo:margin-left=\"0mm\" "
        "fo:margin-right=\"0mm\"/></style:page-layout>\n</office:automatic-styles>\n"
        "<office:master-styles>\n<style:master-page style:name=\"Standard\" "
        "style:page-layout-name=\"PM1\"/>\n</office:master-styles>\n</office:document-styles>\n";
    const QByteArray meta = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta " + OdfNamespaces +
                            ">\n<office:meta><meta:generator>Brackora sample generator</meta:generator><dc:title>" +
                            xmlEscape(title) + "</dc:title><dc:language>" + lang.toLower().toLatin1() +
                            "</dc:language></office:meta>\n</office:document-meta>\n";
    const QByteArray manifest =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<manifest:manifest "
                   "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">\n"
                   " <manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" manifest:media-type=\"") +
        mimetype +
        "\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>\n"
        " <manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";

    // mimetype comes first, as ODF packages require, followed by the documents the manifest lists.
    const std::array<std::pair<const char*, QByteArray>, 5> entries{{{"mimetype", QByteArray(mimetype)},
                                                                     {"content.xml", content},
                                                                     {"styles.xml", stylesXml},
                                                                     {"meta.xml", meta},
                                                                     {"META-INF/manifest.xml", manifest}}};
    // Any existing file is removed first, so a failed run leaves no stale package at the path.
    QFile::remove(path);
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // error must point to a string, since every failure path writes through it.
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return false;
    }
    // 1 March 2024, 12:00, in MS-DOS form: the packages carry no trace of when they were made.
    constexpr zip_uint16_t dosTime = 12 << 11;
    // In MS-DOS form the hour fills bits 11–15 of the time. The date holds the year since 1980 in
    // bits 9–15, the month in bits 5–8 and the day in bits 0–4.
    constexpr zip_uint16_t dosDate = ((2024 - 1980) << 9) | (3 << 5) | 1;
    bool ok = true;
    for (const auto& [name, data] : entries) {
        // The buffer is not handed to libzip to free, and libzip reads it when the archive is
        // closed. The entries array therefore stays alive until zip_close below.
        zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source that was not added still belongs to the caller and is freed here; a null
            // source is ignored.
            zip_source_free(source);
            ok = false;
            break;
        }
        // mimetype is stored uncompressed, as ODF requires; the other files are deflated at the
        // highest level.
        const bool first = qstrcmp(name, "mimetype") == 0;
        ok = zip_set_file_compression(zip, zip_uint64_t(index), first ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) == 0 &&
             zip_file_set_dostime(zip, zip_uint64_t(index), dosTime, dosDate, 0) == 0;
        if (!ok) {
            break;
        }
    }
    if (!ok) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_strerror(zip)));
        // zip_discard frees the archive without writing it, so nothing partial is saved.
        zip_discard(zip);
        return false;
    }
    // The archive is only written here. When closing fails, the handle stays open and is
    // discarded.
    if (zip_close(zip) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_strerror(zip)));
        zip_discard(zip);
        return false;
    }
    return true;
}

QImage RenderThumbnail(const TPage& page, QSizeF size, const TLook& look)
{
    // The thumbnail box is laid landscape for a wider page and portrait otherwise, including
    // square pages.
    const bool landscape = size.width() > size.height();
    const QSize box = landscape ? QSize(ThumbLong, ThumbShort) : QSize(ThumbShort, ThumbLong);
    QImage image(box, QImage::Format_RGB32);
    image.fill(QColor(0xC8, 0xCF, 0xDA));
    // The scale fits the whole page into the box less 2 pixels on each side, keeping its
    // proportions.
    const double k = std::min((box.width() - 4) / size.width(), (box.height() - 4) / size.height());
    // The page is centred in the box, so the grey background shows as equal bands on the side with
    // spare room.
    const QPointF origin((box.width() - size.width() * k) / 2, (box.height() - size.height() * k) / 2);
    QPainter painter(&image);
    // The page area is painted white first, since the shapes themselves draw no paper.
    painter.fillRect(QRectF(origin, size * k), Qt::white);
    PaintPage(painter, page, look, k, origin);
    return image;
}

bool WriteGif(const QImage& source, const QString& path, QString* error)
{
    // RGB32 gives every pixel as an opaque QRgb, so scan lines can be read as QRgb arrays whatever
    // the source format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Popularity over 15-bit colours: a form has few colours besides the shades that antialiasing adds.
    struct TBucket
    {
        quint64 r = 0, g = 0, b = 0, count = 0;
    };
    std::map<quint32, TBucket> buckets;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            // The key keeps the top 5 bits of each channel: (255, 128, 0) lands in (31 << 10) |
            // (16 << 5) | 0 = 32256, and the bucket sums the exact colours that fall in it.
            TBucket& b = buckets[quint32(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))];
            b.r += quint64(qRed(c));
            b.g += quint64(qGreen(c));
            b.b += quint64(qBlue(c));
            ++b.count;
        }
    }
    std::vector<std::pair<quint32, TBucket>> sorted(buckets.begin(), buckets.end());
    // Sorting is by pixel count, most first. The stable sort keeps ties in the map's ascending key
    // order, so the same image always gets the same palette.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    // Unused palette entries stay black; only the first `used` entries are searched.
    std::array<GifColorType, 256> colours{};
    const size_t used = std::min<size_t>(256, sorted.size());
    for (size_t i = 0; i < used; ++i) {
        const TBucket& b = sorted[i].second;
        // Each palette colour is the average of its bucket, not the bucket's corner, so a flat
        // colour keeps its exact value.
        colours[i] = {GifByteType(b.r / b.count), GifByteType(b.g / b.count), GifByteType(b.b / b.count)};
    }
    std::unordered_map<QRgb, GifByteType> nearest;
    // Nearest palette entry by squared RGB distance, cached per exact colour so each distinct
    // colour is searched only once. On a tie the lower, more popular entry wins.
    const auto indexOf = [&](QRgb c) {
        const auto it = nearest.find(c);
        if (it != nearest.end()) {
            return it->second;
        }
        int best = 0;
        int bestDistance = INT_MAX;
        for (size_t i = 0; i < used; ++i) {
            const int dr = qRed(c) - colours[i].Red;
            const int dg = qGreen(c) - colours[i].Green;
            const int db = qBlue(c) - colours[i].Blue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        nearest.emplace(c, GifByteType(best));
        return GifByteType(best);
    };

    int code = 0;
    // false means an existing file is not tested for, so it is overwritten.
    GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &code);
    if (!gif) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLatin1(GifErrorString(code)));
        return false;
    }
    // The map always has 256 entries, matching the 8-bit colour resolution given to the screen
    // descriptor.
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(size_t(w), 0);
    // Rows are written while every call so far has succeeded; the first failure stops the loop.
    for (int y = 0; ok && y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            row[size_t(x)] = indexOf(line[x]);
        }
        ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    }
    if (!ok) {
        code = gif->Error;
    }
    GifFreeMapObject(map);
    int closeCode = 0;
    // The file is always closed. A close failure is reported only when everything before it
    // succeeded, so the first error code is kept.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLatin1(GifErrorString(code)));
        // On failure the partly written file is removed.
        QFile::remove(path);
    }
    return ok;
}

} // namespace SampleGen
