/*
 * Draws a small pictogram for a sport id onto a TCanvas, with ink for outlines and solid parts and
 * accent for one highlighted area. Every shape is placed in units of the rectangle's width,
 * counted from its top-left corner, so the drawing fills a square of that width and the
 * rectangle's height is not used. An id with no branch of its own, such as "ball", gets the final
 * drawing of a circle with a pentagon inside it.
 */
#include "FormCanvas.h"

#include <QtMath>

#include <cmath>

namespace SampleGen::detail {

void pictogram(TCanvas& c, const QString& sport, const QRectF& r, QColor ink, QColor accent)
{
    const double w = r.width();
    // The base line width is 6% of the width, and each shape scales its own line from it.
    const double lw = w * 0.06;
    const QPointF o = r.topLeft();
    // at takes x and y as fractions of the width: with a width of 20, at(0.5, 0.5) lies 10 right
    // of and 10 below the top-left corner.
    const auto at = [&](double x, double y) { return QPointF(o.x() + x * w, o.y() + y * w); };
    const auto box = [&](double x, double y, double bw, double bh) { return QRectF(at(x, y), QSizeF(bw * w, bh * w)); };
    if (sport == QLatin1String("trophy")) {
        c.ellipse(box(0.08, 0.12, 0.3, 0.3), lw, ink);
        c.ellipse(box(0.62, 0.12, 0.3, 0.3), lw, ink);
        c.polygon(QPolygonF({at(0.2, 0.05), at(0.8, 0.05), at(0.68, 0.5), at(0.32, 0.5)}), lw, ink, accent);
        c.rect(box(0.44, 0.5, 0.12, 0.25), 0, ink, ink);
        c.rect(box(0.25, 0.75, 0.5, 0.15), 0, ink, ink);
    } else if (sport == QLatin1String("tennis")) {
        c.ellipse(box(0.1, 0.05, 0.5, 0.6), lw * 1.4, ink);
        c.line(at(0.35, 0.2), at(0.35, 0.55), lw * 0.5, ink);
        c.line(at(0.15, 0.35), at(0.55, 0.35), lw * 0.5, ink);
        c.line(at(0.47, 0.6), at(0.8, 0.95), lw * 2.2, ink);
        c.ellipse(box(0.66, 0.12, 0.24, 0.24), 0, ink, accent);
    } else if (sport == QLatin1String("tabletennis")) {
        c.ellipse(box(0.08, 0.08, 0.55, 0.55), 0, ink, accent);
        c.polygon(QPolygonF({at(0.5, 0.55), at(0.58, 0.48), at(0.9, 0.82), at(0.82, 0.9)}), 0, ink, ink);
        c.ellipse(box(0.7, 0.1, 0.18, 0.18), lw, ink);
    } else if (sport == QLatin1String("badminton")) {
        c.polygon(QPolygonF({at(0.2, 0.08), at(0.8, 0.08), at(0.6, 0.62), at(0.4, 0.62)}), lw, ink, accent);
        c.line(at(0.5, 0.08), at(0.5, 0.62), lw * 0.6, ink);
        c.ellipse(box(0.36, 0.58, 0.28, 0.3), 0, ink, ink);
    } else if (sport == QLatin1String("darts")) {
        c.ellipse(box(0.05, 0.05, 0.9, 0.9), lw, ink, accent);
        c.ellipse(box(0.22, 0.22, 0.56, 0.56), lw, ink);
        c.ellipse(box(0.4, 0.4, 0.2, 0.2), 0, ink, ink);
        c.line(at(0.5, 0.05), at(0.5, 0.95), lw * 0.5, ink);
        c.line(at(0.05, 0.5), at(0.95, 0.5), lw * 0.5, ink);
    } else if (sport == QLatin1String("volleyball")) {
        c.ellipse(box(0.05, 0.05, 0.9, 0.9), lw * 1.2, ink, accent);
        c.line(at(0.5, 0.5), at(0.5, 0.05), lw, ink);
        c.line(at(0.5, 0.5), at(0.11, 0.73), lw, ink);
        c.line(at(0.5, 0.5), at(0.89, 0.73), lw, ink);
    } else if (sport == QLatin1String("star")) {
        // Ten points alternate between an outer radius of 0.46 and an inner radius of 0.2. They
        // start straight up at -90° and step by 36°, which gives a five-pointed star centred a
        // little below the middle.
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = i % 2 ? 0.2 : 0.46;
            star << at(0.5 + rr * std::cos(a), 0.52 + rr * std::sin(a));
        }
        c.polygon(star, lw, ink, accent);
    } else if (sport == QLatin1String("pages")) {
        // The sheets are drawn back to front, from offset i = 2 down to i = 0, so the
        // accent-filled front sheet is painted last and covers the others.
        for (int i = 2; i >= 0; --i) {
            const QRectF sheet = box(0.15 + i * 0.1, 0.05 + i * 0.08, 0.5, 0.7);
            c.rect(sheet, lw, ink, i == 0 ? accent : QColor(Qt::white));
        }
        for (int l = 0; l < 4; ++l) {
            c.line(at(0.22, 0.2 + l * 0.12), at(0.58, 0.2 + l * 0.12), lw * 0.7, ink);
        }
    } else if (sport == QLatin1String("grid")) {
        // Draws a 4 by 4 grid of cells 0.21 wide and 0.19 high; the second loop fills the cells on
        // the diagonal with accent.
        c.rect(box(0.08, 0.12, 0.84, 0.76), lw, ink, Qt::white);
        for (int i = 1; i < 4; ++i) {
            c.line(at(0.08 + i * 0.21, 0.12), at(0.08 + i * 0.21, 0.88), lw * 0.7, ink);
            c.line(at(0.08, 0.12 + i * 0.19), at(0.92, 0.12 + i * 0.19), lw * 0.7, ink);
        }
        for (int i = 0; i < 4; ++i) {
            c.rect(box(0.08 + i * 0.21, 0.12 + i * 0.19, 0.21, 0.19), 0, ink, accent);
        }
    } else {
        c.ellipse(box(0.05, 0.05, 0.9, 0.9), lw * 1.2, ink, accent);
        QPolygonF pentagon;
        // Places five corners 72° apart on a radius of 0.2, with the first pointing straight up.
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            pentagon << at(0.5 + 0.2 * std::cos(a), 0.5 + 0.2 * std::sin(a));
        }
        c.polygon(pentagon, 0, ink, ink);
    }
}

} // namespace SampleGen::detail
