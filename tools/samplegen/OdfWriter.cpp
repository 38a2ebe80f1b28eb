/*
 * Writes pages as an OpenDocument zip package. Each shape becomes a draw element that names an
 * automatic style, and shapes with identical properties share one style. Text shapes get frames
 * widened to the measured width of their line. The XML parts are built as byte strings, then
 * stored through libzip with a fixed timestamp. A text document anchors every shape to a page
 * number and holds its pages with one paragraph per page; drawings and presentations get one
 * draw:page per page, all on the Standard master page.
 */
#include "FormWriters.h"
#include "WriterCommon.h"

#include <QFile>
#include <QFontMetricsF>

#include <zip.h>

#include <algorithm>
#include <array>

namespace SampleGen {

using namespace detail;

namespace {

// Automatic styles of an ODF body, one per distinct look, numbered in order of first use.
class TOdfStyles final
{
public:
    // pageAnchored is true only for text documents. It adds run-through wrap and page-relative
    // positions to every graphic style, so shapes sit at their svg coordinates over the page
    // instead of flowing with the text.
    explicit TOdfStyles(bool pageAnchored) : m_anchored(pageAnchored) {}

    // Returns the graphic style name (gr1, gr2, ...) for the shape's properties, adding a style
    // only when no identical property string exists yet. Shapes that differ only in geometry share
    // a name.
    QByteArray graphic(const TShape& s)
    {
        QByteArray props;
        if (s.type == TShape::Type::Text) {
            // Drawing and presentation programs ignore the fo:padding shorthand and inset text by a quarter
            // centimetre each side, which leaves short labels too little room: every side is given on its own. A
            // label is one line, so the suite may not wrap it either.
            props = "draw:stroke=\"none\" draw:fill=\"none\" draw:textarea-vertical-align=\"middle\" "
                    "draw:auto-grow-height=\"false\" draw:auto-grow-width=\"false\" fo:padding-top=\"0mm\" "
                    "fo:padding-bottom=\"0mm\" fo:padding-left=\"0mm\" fo:padding-right=\"0mm\" "
                    "fo:wrap-option=\"no-wrap\" fo:min-height=\"0mm\"";
        } else {
            // A stroke of zero or less draws no outline; otherwise the width, colour and square
            // caps are given.
            props = s.stroke > 0
                        ? "draw:stroke=\"solid\" svg:stroke-width=\"" + mm(s.stroke) + "\" svg:stroke-color=\"" +
                              colour(s.strokeColor) + "\" svg:stroke-linecap=\"square\""
                        : QByteArray("draw:stroke=\"none\"");
            // An invalid fill colour means an unfilled shape.
            props += s.fill.isValid() ? " draw:fill=\"solid\" draw:fill-color=\"" + colour(s.fill) + '"'
                                      : QByteArray(" draw:fill=\"none\"");
            props += " draw:shadow=\"hidden\"";
        }
        if (m_anchored) {
            props += " style:wrap=\"run-through\" style:run-through=\"foreground\" style:vertical-pos=\"from-top\" "
                     "style:vertical-rel=\"page\" style:horizontal-pos=\"from-left\" style:horizontal-rel=\"page\"";
        }
        return find(m_graphic, props, "gr");
    }

    // Align below zero gives start, above zero gives end, and zero gives centre. s.size is in
    // millimetres and is converted to points. The text colour comes from s.fill. Names are P1, P2,
    // ... and are shared in the same way as graphic styles.
    QByteArray paragraph(const TShape& s, const TLook& look)
    {
        const char* align = s.align < 0 ? "start" : s.align > 0 ? "end" : "center";
        const QByteArray props = QByteArray("<style:paragraph-properties fo:text-align=\"") + align +
                                 "\" fo:margin-top=\"0mm\" fo:margin-bottom=\"0mm\"/><style:text-properties "
                                 "style:font-name=\"" +
                                 look.fontFamily.toUtf8() + "\" fo:font-size=\"" + num(s.size * PointsPerMm) +
                                 "pt\" fo:font-weight=\"" + (s.bold ? "bold" : "normal") + "\" fo:color=\"" +
                                 colour(s.fill) + "\"/>";
        return find(m_paragraph, props, "P");
    }

    // Writes graphic styles, then paragraph styles, numbered from 1 in list order so the names
    // match those find returned. It must run after every shape has been styled, or the later names
    // would have no definition.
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
    // A linear search over the exact property strings. For example, first props A gives "gr1", A
    // again gives "gr1", and a new B gives "gr2".
    static QByteArray find(std::vector<QByteArray>& list, const QByteArray& props, const char* prefix)
    {
        auto it = std::find(list.begin(), list.end(), props);
        if (it == list.end()) {
            list.push_back(props);
            it = list.end() - 1;
        }
        return prefix + QByteArray::number(qsizetype(it - list.begin()) + 1);
    }

    // Set once in the constructor; applies to every graphic style.
    bool m_anchored;
    // Distinct graphic property strings; index + 1 is the style number.
    std::vector<QByteArray> m_graphic;
    std::vector<QByteArray> m_paragraph;
};

// Root namespace declarations and ODF version 1.2 for content.xml, styles.xml and meta.xml.
const QByteArray OdfNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                 "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                                 "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
                                 "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                                 "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
                                 "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
                                 "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
                                 "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" office:version=\"1.2\"";

// The face is declared under the family's own name, which paragraph styles reference through
// style:font-name.
QByteArray fontDecls(const TLook& look)
{
    const QByteArray f = look.fontFamily.toUtf8();
    return "<office:font-face-decls><style:font-face style:name=\"" + f + "\" svg:font-family=\"&apos;" + f +
           "&apos;\"/></office:font-face-decls>\n";
}

// The frame of a text shape, widened where the line is wider than its box. The canvas sizes texts by an average
// letter width, which wide letters in a bold face exceed; the PDF then lets the line run over the box's edge, but an
// office suite would break it inside a word. The frame keeps the edge or centre its alignment anchors the line at.
QRectF textFrame(const TShape& s, const TLook& look)
{
    QFont font(look.fontFamily);
    font.setBold(s.bold);
    // Without kerning and hinting, as a suite that does neither lays the line out: kerning mostly narrows a line.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Measuring at 1000 px, then dividing by 1000 and multiplying by s.size (millimetres), gives
    // the line width in millimetres while keeping the rounding of the metrics small.
    font.setPixelSize(1000);
    const double line = QFontMetricsF(font).horizontalAdvance(s.text) / 1000 * s.size;
    // Suites round each advance to their own layout units; the slack covers that and the rounded sizes in the file.
    const double needed = line * 1.02 + 0.2;
    if (needed <= s.rect.width()) {
        return s.rect;
    }
    // setWidth keeps the left edge, so a start-aligned frame (align < 0) grows only to the right.
    QRectF frame = s.rect;
    frame.setWidth(needed);
    if (s.align > 0) {
        frame.moveRight(s.rect.right());
    } else if (s.align == 0) {
        frame.moveLeft(s.rect.center().x() - needed / 2);
    }
    return frame;
}

// anchor is appended to every shape's style attribute; it is empty for draw pages.
QByteArray odfShapes(const TPage& page, const TLook& look, TOdfStyles& styles, const QByteArray& anchor)
{
    QByteArray out;
    for (const TShape& s : page.shapes) {
        const QByteArray st = "draw:style-name=\"" + styles.graphic(s) + '"' + anchor;
        // Writes a rectangle as position and size in millimetres.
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
        // Points are written relative to the bounding box's top-left, in hundredths of a
        // millimetre. For example, (10,10), (12.5,10), (10,11) give the box 10,10 2.5×1, the
        // points "0,0 250,0 0,100" and the viewBox "0 0 250 100".
        case TShape::Type::Polygon: {
            const QRectF r = s.points.boundingRect();
            QByteArray pts;
            for (const QPointF& p : s.points) {
                pts += (pts.isEmpty() ? "" : " ") + QByteArray::number(qRound((p.x() - r.x()) * 100)) + ',' +
                       QByteArray::number(qRound((p.y() - r.y()) * 100));
            }
            // max(1, …) keeps a non-zero viewBox extent for a polygon that is flat in one
            // direction.
            out += "<draw:polygon " + st + box(r) + " svg:viewBox=\"0 0 " +
                   QByteArray::number(std::max(1, qRound(r.width() * 100))) + ' ' +
                   QByteArray::number(std::max(1, qRound(r.height() * 100))) + "\" draw:points=\"" + pts +
                   "\"><text:p/></draw:polygon>\n";
            break;
        }
        // The frame may be wider than s.rect (see textFrame), and the text is XML-escaped.
        case TShape::Type::Text:
            out += "<draw:frame " + st + box(textFrame(s, look)) + "><draw:text-box><text:p text:style-name=\"" +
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
    // One style set for all pages, so identical properties on different pages share one style.
    TOdfStyles styles(kind == TOdfKind::Text);
    QByteArray body;
    if (kind == TOdfKind::Text) {
        for (size_t i = 0; i < pages.size(); ++i) {
            // Page numbers are 1-based and match the order of the paragraphs written below.
            const QByteArray anchor =
                " text:anchor-type=\"page\" text:anchor-page-number=\"" + QByteArray::number(qsizetype(i) + 1) + '"';
            body += odfShapes(pages[i], look, styles, anchor);
        }
        // One empty paragraph per page holds the pages the shapes are anchored to.
        body += "<text:p text:style-name=\"Standard\"/>\n";
        // With n pages this gives n paragraphs, each PageBreak one starting a new page. With no
        // pages the single Standard paragraph is still written.
        for (size_t i = 1; i < pages.size(); ++i) {
            body += "<text:p text:style-name=\"PageBreak\"/>\n";
        }
        body = "<office:text>\n" + body + "</office:text>\n";
    } else {
        for (size_t i = 0; i < pages.size(); ++i) {
            // The Standard master page is defined in styles.xml with the page size.
            body += "<draw:page draw:name=\"page" + QByteArray::number(qsizetype(i) + 1) +
                    "\" draw:master-page-name=\"Standard\">\n" + odfShapes(pages[i], look, styles, {}) +
                    "</draw:page>\n";
        }
        const QByteArray element = kind == TOdfKind::Drawing ? "drawing" : "presentation";
        body = "<office:" + element + ">\n" + body + "</office:" + element + ">\n";
    }
    const QByteArray pageBreak = kind == TOdfKind::Text
                                     ? QByteArray("<style:style style:name=\"PageBreak\" style:family=\"paragraph\" "
                                                  "style:parent-style-name=\"Standard\"><style:paragraph-properties "
                                                  "fo:break-before=\"page\"/></style:style>\n")
                                     : QByteArray();
    // styles.xml() is called only here, after the whole body has been built, so it holds every
    // style the shapes name.
    const QByteArray content = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content " + OdfNamespaces +
                               ">\n" + fontDecls(look) + "<office:automatic-styles>\n" + pageBreak + styles.xml() +
                               "</office:automatic-styles>\n<office:body>\n" + body +
                               "</office:body>\n</office:document-content>\n";
    // A square page counts as portrait.
    const QByteArray orientation = size.width() > size.height() ? "landscape" : "portrait";
    // Defines the Standard paragraph style, the PM1 page layout with the given size and zero
    // margins, and the Standard master page that uses PM1.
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
    // The language is lower-cased, so "CS" is written as "cs".
    const QByteArray meta = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta " + OdfNamespaces +
                            ">\n<office:meta><meta:generator>Brackora sample generator</meta:generator><dc:title>" +
                            xmlEscape(title) + "</dc:title><dc:language>" + lang.toLower().toLatin1() +
                            "</dc:language></office:meta>\n</office:document-meta>\n";
    // Lists the package root with its mimetype and the three XML parts.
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

    // mimetype comes first and is the only entry stored uncompressed, as OpenDocument requires.
    // The array lives until zip_close, which reads the buffers.
    const std::array<std::pair<const char*, QByteArray>, 5> entries{{{"mimetype", QByteArray(mimetype)},
                                                                     {"content.xml", content},
                                                                     {"styles.xml", stylesXml},
                                                                     {"meta.xml", meta},
                                                                     {"META-INF/manifest.xml", manifest}}};
    QFile::remove(path);
    int code = 0;
    // ZIP_TRUNCATE also empties an existing archive. error must be non-null, because every failure
    // path writes to it.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
        return false;
    }
    // 1 March 2024, 12:00, in MS-DOS form: the packages carry no trace of when they were made.
    constexpr zip_uint16_t dosTime = 12 << 11;
    // DOS time keeps the hour in bits 11–15 with minutes and seconds zero. DOS date keeps the year
    // minus 1980 in bits 9–15, the month in bits 5–8 and the day in bits 0–4.
    constexpr zip_uint16_t dosDate = ((2024 - 1980) << 9) | (3 << 5) | 1;
    bool ok = true;
    for (const auto& [name, data] : entries) {
        // freep 0: libzip does not take the buffer, and the QByteArray in entries keeps it valid
        // until zip_close.
        zip_source_t* source = zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // A source that was not added still belongs to the caller, so it is freed here.
            zip_source_free(source);
            ok = false;
            break;
        }
        const bool first = qstrcmp(name, "mimetype") == 0;
        // Deflate at level 9. A fixed per-entry timestamp keeps the bytes the same from run to
        // run.
        ok = zip_set_file_compression(zip, zip_uint64_t(index), first ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9) == 0 &&
             zip_file_set_dostime(zip, zip_uint64_t(index), dosTime, dosDate, 0) == 0;
        if (!ok) {
            break;
        }
    }
    if (!ok) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_strerror(zip)));
        // Drops the unfinished archive without writing it.
        zip_discard(zip);
        return false;
    }
    // zip_close writes every entry. If it fails, the archive stays open and is discarded after its
    // error text has been read.
    if (zip_close(zip) != 0) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_strerror(zip)));
        zip_discard(zip);
        return false;
    }
    return true;
}

} // namespace SampleGen
