/*
 * Builds form pages out of shapes. TCanvas appends lines, boxes, ellipses, polygons, texts and
 * fillable field boxes to its page, taking the look's ink for an unset colour on lines, rects and
 * texts. frame draws the title band, event fields and footer of a page and returns the area left
 * between them. table lays a header-plus-rows grid into such an area. Positions are millimetres
 * and sizes are multiples of the canvas unit u, so one layout scales to every paper.
 */
#include "FormCanvas.h"

#include <algorithm>
#include <array>

namespace SampleGen::detail {

TCanvas::TCanvas(const TLook& look, double unit) : u(unit), m_look(look) {}

void TCanvas::line(QPointF a, QPointF b, double width, QColor color)
{
    TShape s;
    s.type = TShape::Type::Line;
    s.p1 = a;
    s.p2 = b;
    s.stroke = width;
    s.strokeColor = color.isValid() ? color : m_look.ink;
    page.shapes.push_back(s);
}

void TCanvas::rect(const QRectF& r, double width, QColor stroke, QColor fill)
{
    TShape s;
    s.type = TShape::Type::Rect;
    s.rect = r;
    s.stroke = width;
    s.strokeColor = stroke.isValid() ? stroke : m_look.ink;
    s.fill = fill;
    page.shapes.push_back(s);
}

void TCanvas::ellipse(const QRectF& r, double width, QColor stroke, QColor fill)
{
    TShape s;
    s.type = TShape::Type::Ellipse;
    s.rect = r;
    s.stroke = width;
    s.strokeColor = stroke;
    s.fill = fill;
    page.shapes.push_back(s);
}

void TCanvas::polygon(const QPolygonF& points, double width, QColor stroke, QColor fill)
{
    TShape s;
    s.type = TShape::Type::Polygon;
    s.points = points;
    s.stroke = width;
    s.strokeColor = stroke;
    s.fill = fill;
    page.shapes.push_back(s);
}

void TCanvas::text(const QRectF& box, const QString& t, double size, int align, bool bold, QColor color)
{
    TShape s;
    s.type = TShape::Type::Text;
    s.rect = box;
    // The size below is capped by the box width. A 20-letter text in a 40 mm box gets at most 40 /
    // (0.58 × 20) ≈ 3.45 mm. An empty text keeps the requested size, which also avoids dividing by
    // zero.
    s.text = t;
    // Shrinks a text that would run out of its box; DejaVu letters average a little under 0.6 em.
    s.size = t.isEmpty() ? size : std::min(size, box.width() / (0.58 * t.size()));
    s.align = align;
    s.bold = bold;
    s.fill = color.isValid() ? color : m_look.ink;
    page.shapes.push_back(s);
}

void TCanvas::field(const QRectF& box, const QString& name, const QString& caption, double fontSize, bool opaque)
{
    // The caption becomes the field's name for people. Spaces around it and one trailing colon are
    // dropped, so "Date:" and "Date" give the same caption.
    QString tu = caption.trimmed();
    if (tu.endsWith(u':')) {
        tu.chop(1);
    }
    page.fields.push_back({name, tu, box, fontSize, opaque});
}

QRectF frame(TCanvas& c, const QSizeF& page, const QString& title, const QString& subtitle, const QString& sport,
             const TTexts& tx, int pageNo, int pages)
{
    const TLook& k = c.look();
    const double u = c.u;
    // The margin is 10 units: on A4 (u = 1) the content runs from x = 10 to 200, 190 mm wide.
    const double m = 10 * u;
    const double w = page.width() - 2 * m;
    // Without a banner, the whole page gets an outer rule halfway into the margin, stroked in the
    // primary colour and left unfilled.
    if (!k.banner) {
        c.rect(QRectF(m * 0.5, m * 0.5, page.width() - m, page.height() - m), k.frameLine, k.primary);
    }
    const QRectF band(m, m, w, 16 * u);
    QColor titleColor = k.primary;
    QColor pictInk = k.primary;
    if (k.banner) {
        c.rect(band, 0, {}, k.primary);
        titleColor = Qt::white;
        pictInk = Qt::white;
    } else {
        c.line(band.topLeft(), band.topRight(), k.frameLine, k.primary);
        c.line(band.bottomLeft(), band.bottomRight(), k.line, k.primary);
    }
    pictogram(c, sport, QRectF(m + 2 * u, m + 2 * u, 12 * u, 12 * u), pictInk, k.accent);
    // Without a subtitle the title box spans the full 16-unit band, so the vertically centred
    // title sits in the middle of the band. With a subtitle the title takes the top 10 units and
    // the subtitle the strip from 9.5 units down.
    const QRectF titleBox(m + 17 * u, m, w - 19 * u, subtitle.isEmpty() ? 16 * u : 10 * u);
    c.text(titleBox, title, 5.8 * u, -1, true, titleColor);
    if (!subtitle.isEmpty()) {
        c.text(QRectF(m + 17 * u, m + 9.5 * u, w - 19 * u, 6 * u), subtitle, 3.6 * u, -1, false, titleColor);
    }

    // Event, date and venue lines to fill in
    const double fy = m + 19 * u;
    const double fh = 7 * u;
    // The shares add up to 1, so after the loop x has reached the right edge m + w.
    const std::array<std::pair<QString, double>, 3> fields{{{tx.event, 0.45}, {tx.date, 0.25}, {tx.venue, 0.30}}};
    static const std::array<FieldNames::TKind, 3> names{FieldNames::TKind::Event, FieldNames::TKind::Date,
                                                        FieldNames::TKind::Place};
    double x = m;
    for (size_t i = 0; i < fields.size(); ++i) {
        const auto& [label, share] = fields[i];
        const double fw = w * share;
        c.text(QRectF(x, fy, 16 * u, fh), label, 3.2 * u, -1, true);
        // Each field is a 16-unit bold label followed by a writing line at 80 % of the row height.
        // The fillable box runs from 10 % to that line and stops 3 units short of the next field,
        // the same as the line.
        c.line(QPointF(x + 16 * u, fy + fh * 0.8), QPointF(x + fw - 3 * u, fy + fh * 0.8), k.thinLine);
        c.field(QRectF(x + 16 * u, fy + fh * 0.1, fw - 19 * u, fh * 0.7), FieldNames::Compose(names[i]), label,
                3.6 * u);
        x += fw;
    }

    // The footer rule sits 5 units above the bottom margin, with the footer text in the strip
    // below it. The page number appears only on forms of more than one page, filled into the two
    // arguments of tx.page.
    const double footY = page.height() - m - 5 * u;
    c.line(QPointF(m, footY), QPointF(m + w, footY), k.thinLine, k.accent);
    c.text(QRectF(m, footY, w / 2, 5 * u), QStringLiteral("Brackora"), 2.8 * u, -1, true, k.accent);
    if (pages > 1) {
        c.text(QRectF(m + w / 2, footY, w / 2, 5 * u), tx.page.arg(pageNo).arg(pages), 2.8 * u, 1, false, k.accent);
    }
    // The form area starts 5 units below the event fields and ends 3 units above the footer rule.
    // On A4 that is x 10, y 41, 190 wide and 238 high.
    const double top = fy + fh + 5 * u;
    return QRectF(m, top, w, footY - 3 * u - top);
}

void table(TCanvas& c, const QRectF& r, const std::vector<double>& widths, const QStringList& header, int rows,
           const std::function<QString(int, int)>& cellText, const std::function<bool(int, int)>& shaded)
{
    const TLook& k = c.look();
    // The height is shared by the header row and the body rows. For example, 40 mm with rows = 3
    // gives 10 mm rows.
    const double rowH = r.height() / (rows + 1);
    double totalW = 0;
    for (double w : widths) {
        totalW += w;
    }
    // The grid's width is the sum of the column widths, not r.width(), so columns may fall short
    // of or run past r.
    c.rect(QRectF(r.left(), r.top(), totalW, rowH), 0, {}, k.primary);
    // Every second body row (index 1, 3, 5, …) gets the light band. Its top is row + 1 rows down
    // because of the header.
    for (int row = 1; row < rows; row += 2) {
        c.rect(QRectF(r.left(), r.top() + (row + 1) * rowH, totalW, rowH), 0, {}, k.light);
    }
    double x = r.left();
    for (size_t i = 0; i < widths.size(); ++i) {
        const QRectF hc(x, r.top(), widths[i], rowH);
        // A column beyond the header list, or one with an empty header text, gets no header text.
        // Header text is capped at 3.2 units, like cell text.
        if (int(i) < header.size() && !header[int(i)].isEmpty()) {
            c.text(hc, header[int(i)], std::min(rowH * 0.45, 3.2 * c.u), 0, true, Qt::white);
        }
        for (int row = 0; row < rows; ++row) {
            const QRectF cell(x, r.top() + (row + 1) * rowH, widths[i], rowH);
            // The accent fill of a shaded cell is added after the row bands and before the cell's
            // text, so it covers the band while the text stays on top.
            if (shaded && shaded(row, int(i))) {
                c.rect(cell, 0, {}, k.accent);
            }
            if (cellText) {
                const QString t = cellText(row, int(i));
                if (!t.isEmpty()) {
                    c.text(cell, t, std::min(rowH * 0.42, 3.2 * c.u), 0, false, k.ink);
                }
            }
        }
        x += widths[i];
    }
    // There are rows + 2 horizontal rules from the top edge to the bottom edge. The one under the
    // header (row 1) uses the heavier line width; x is now the grid's right end.
    for (int row = 0; row <= rows + 1; ++row) {
        const double y = r.top() + row * rowH;
        c.line(QPointF(r.left(), y), QPointF(x, y), row == 1 ? k.line : k.thinLine);
    }
    double lx = r.left();
    for (size_t i = 0; i <= widths.size(); ++i) {
        c.line(QPointF(lx, r.top()), QPointF(lx, r.top() + (rows + 1) * rowH), k.thinLine);
        if (i < widths.size()) {
            lx += widths[i];
        }
    }
    // The outline is added last, so it is drawn over the ends of the thin rules.
    c.rect(QRectF(r.left(), r.top(), x - r.left(), (rows + 1) * rowH), k.line, k.primary);
}

} // namespace SampleGen::detail
