/*
 * Renders a list of drawn pages to PDF bytes and then turns their field boxes into fillable form
 * fields. PdfDocument sets up a QPdfWriter at 720 dots per inch on the chosen paper and paints
 * each page through PaintPage. It then pins the metadata that would otherwise change from run to
 * run, so the same pages give the same bytes, and hands the result to AddFormFields.
 * SampleBracketPdf builds a single-elimination template in one fixed look and runs it through
 * DrawForm and PdfDocument.
 */
#include "FormWriters.h"
#include "WriterCommon.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>

namespace SampleGen {

using namespace detail;

namespace {

// Maps the sign of a shape's alignment to a Qt flag: negative is left, positive is right and zero
// is centred.
int alignFlag(int align)
{
    return align < 0 ? Qt::AlignLeft : align > 0 ? Qt::AlignRight : Qt::AlignHCenter;
}

} // namespace

// Shape coordinates and sizes are multiplied by k and then offset by origin; PdfDocument passes k
// as dots per millimetre.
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
            // Converts the text size to points: size times k gives device dots, and 72 / dpi turns
            // dots into points. At 720 dpi a size of 3.6 gives 3.6 × 28.35 × 0.1 ≈ 10.2 points.
            // The floor of 0.1 keeps the size above zero.
            font.setPointSizeF(std::max(0.1, s.size * k * 72.0 / dpi));
            font.setBold(s.bold);
            painter.setFont(font);
            painter.setPen(s.fill);
            // TextDontClip lets text run past its rectangle instead of being cut off. The continue
            // skips the pen, brush and switch below, which serve only outlined shapes.
            painter.drawText(mapRect(s.rect), Qt::AlignVCenter | Qt::TextDontClip | alignFlag(s.align), s.text);
            continue;
        }
        // A stroke of zero or less draws no outline.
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
        // Text shapes were drawn above; this case only completes the switch over the type.
        case TShape::Type::Text:
            break;
        }
    }
}

QByteArray PdfDocument(const std::vector<TPage>& pages, int paper, bool landscape, const TLook& look,
                       const QString& title)
{
    // Page sizes by paper index, from 0 for A3 to 4 for Legal.
    static const std::array<QPageSize::PageSizeId, 5> ids{QPageSize::A3, QPageSize::A4, QPageSize::A5,
                                                          QPageSize::Letter, QPageSize::Legal};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(720);
        // The paper index is clamped into the table, so 7 gives Legal and -1 gives A3.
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
        // Dots per millimetre: 720 / 25.4 ≈ 28.35.
        const double k = writer.resolution() / 25.4;
        for (size_t i = 0; i < pages.size(); ++i) {
            // The writer starts with one page, so a new page is opened only before the second and
            // later pages.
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
    for (qsizetype at = pdf.indexOf(key); at >= 0; at = pdf.indexOf(key, at + 1)) {
        pdf.replace(at + key.size(), qsizetype(qstrlen(FixedPdfDate)), FixedPdfDate);
    }
    // AddFormFields returns the bytes unchanged when no page has a field box.
    return AddFormFields(pdf, pages);
}

QByteArray SampleBracketPdf(int entrants, const QString& language, int paper)
{
    TSampleTemplate bracket;
    // The id is "se" followed by the entrant count in two digits, so 8 gives "se08".
    bracket.id = QStringLiteral("se%1").arg(entrants, 2, 10, QLatin1Char('0'));
    bracket.form = TFormKind::SingleElimination;
    bracket.entrants = entrants;
    bracket.sport = QStringLiteral("trophy");
    const TLook look = LookOf(QStringLiteral("classic"), QStringLiteral("navy"));
    // Any language but CS gets the English title.
    const QString title = language == QLatin1String("CS") ? QStringLiteral("Pavouk") : QStringLiteral("Bracket");
    return PdfDocument(DrawForm(bracket, language, look, PaperSize(paper, false)), paper, false, look, title);
}

} // namespace SampleGen
