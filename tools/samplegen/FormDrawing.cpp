#include "FormDrawing.h"

#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>

namespace SampleGen {

using namespace Qt::StringLiterals;

namespace {

// The printed words of the forms in one language.
struct TTexts
{
    QString event, date, venue, round, quarterfinal, semifinal, final, winner, champion;
    QString winnersBracket, losersBracket, grandFinal, loserOf, winnerOf, winnerOfPage, toPage, section;
    QString number, name, points, score, rank, schedule, player, team, umpire, court, start, end, result;
    QString signature, timeouts, thrown, toGo, group, page, games, tiebreak, set, game, leg, total;
};

TTexts textsOf(const QString& lang)
{
    if (lang == QLatin1String("CS")) {
        return {u"Akce:"_s,
                u"Datum:"_s,
                u"Místo:"_s,
                u"%1. kolo"_s,
                u"Čtvrtfinále"_s,
                u"Semifinále"_s,
                u"Finále"_s,
                u"Vítěz"_s,
                u"Vítěz turnaje"_s,
                u"Pavouk vítězů"_s,
                u"Pavouk poražených"_s,
                u"Velké finále"_s,
                u"Poražený %1"_s,
                u"Vítěz %1"_s,
                u"Vítěz ze str. %1"_s,
                u"Postup na str. %1"_s,
                u"Část %1"_s,
                u"Č."_s,
                u"Jméno"_s,
                u"Body"_s,
                u"Skóre"_s,
                u"Pořadí"_s,
                u"Rozpis zápasů"_s,
                u"Hráč"_s,
                u"Družstvo"_s,
                u"Rozhodčí:"_s,
                u"Dvorec:"_s,
                u"Začátek:"_s,
                u"Konec:"_s,
                u"Výsledek"_s,
                u"Podpis"_s,
                u"Oddechové časy"_s,
                u"Hod"_s,
                u"Zbývá"_s,
                u"Skupina %1"_s,
                u"Strana %1 z %2"_s,
                u"Gemy"_s,
                u"TB"_s,
                u"%1. set"_s,
                u"%1. sada"_s,
                u"%1. leg"_s,
                u"Celkem"_s};
    }
    return {u"Event:"_s,
            u"Date:"_s,
            u"Venue:"_s,
            u"Round %1"_s,
            u"Quarterfinal"_s,
            u"Semifinal"_s,
            u"Final"_s,
            u"Winner"_s,
            u"Champion"_s,
            u"Winners' bracket"_s,
            u"Losers' bracket"_s,
            u"Grand final"_s,
            u"Loser %1"_s,
            u"Winner %1"_s,
            u"Winner of page %1"_s,
            u"To page %1"_s,
            u"Section %1"_s,
            u"No."_s,
            u"Name"_s,
            u"Points"_s,
            u"Score"_s,
            u"Rank"_s,
            u"Match schedule"_s,
            u"Player"_s,
            u"Team"_s,
            u"Umpire:"_s,
            u"Court:"_s,
            u"Start:"_s,
            u"End:"_s,
            u"Result"_s,
            u"Signature"_s,
            u"Time-outs"_s,
            u"Scored"_s,
            u"To go"_s,
            u"Group %1"_s,
            u"Page %1 of %2"_s,
            u"Games"_s,
            u"TB"_s,
            u"Set %1"_s,
            u"Game %1"_s,
            u"Leg %1"_s,
            u"Total"_s};
}

// Collects shapes for one page with the look's defaults.
class TCanvas
{
public:
    TCanvas(const TLook& look, double unit) : m_look(look), u(unit) {}

    void line(QPointF a, QPointF b, double width, QColor color = {})
    {
        TShape s;
        s.type = TShape::Type::Line;
        s.p1 = a;
        s.p2 = b;
        s.stroke = width;
        s.strokeColor = color.isValid() ? color : m_look.ink;
        page.shapes.push_back(s);
    }
    void rect(const QRectF& r, double width, QColor stroke = {}, QColor fill = {})
    {
        TShape s;
        s.type = TShape::Type::Rect;
        s.rect = r;
        s.stroke = width;
        s.strokeColor = stroke.isValid() ? stroke : m_look.ink;
        s.fill = fill;
        page.shapes.push_back(s);
    }
    void ellipse(const QRectF& r, double width, QColor stroke, QColor fill = {})
    {
        TShape s;
        s.type = TShape::Type::Ellipse;
        s.rect = r;
        s.stroke = width;
        s.strokeColor = stroke;
        s.fill = fill;
        page.shapes.push_back(s);
    }
    void polygon(const QPolygonF& points, double width, QColor stroke, QColor fill = {})
    {
        TShape s;
        s.type = TShape::Type::Polygon;
        s.points = points;
        s.stroke = width;
        s.strokeColor = stroke;
        s.fill = fill;
        page.shapes.push_back(s);
    }
    void text(const QRectF& box, const QString& t, double size, int align = 0, bool bold = false, QColor color = {})
    {
        TShape s;
        s.type = TShape::Type::Text;
        s.rect = box;
        s.text = t;
        // Shrinks a text that would run out of its box; DejaVu letters average a little under 0.6 em.
        s.size = t.isEmpty() ? size : std::min(size, box.width() / (0.58 * t.size()));
        s.align = align;
        s.bold = bold;
        s.fill = color.isValid() ? color : m_look.ink;
        page.shapes.push_back(s);
    }

    const TLook& look() const { return m_look; }

    TPage page;

private:
    const TLook& m_look;

public:
    const double u; // one "design millimetre" on A4, scaled to the paper's short side
};

void pictogram(TCanvas& c, const QString& sport, const QRectF& r, QColor ink, QColor accent)
{
    const double w = r.width();
    const double lw = w * 0.06;
    const QPointF o = r.topLeft();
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
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double rr = i % 2 ? 0.2 : 0.46;
            star << at(0.5 + rr * std::cos(a), 0.52 + rr * std::sin(a));
        }
        c.polygon(star, lw, ink, accent);
    } else if (sport == QLatin1String("pages")) {
        for (int i = 2; i >= 0; --i) {
            const QRectF sheet = box(0.15 + i * 0.1, 0.05 + i * 0.08, 0.5, 0.7);
            c.rect(sheet, lw, ink, i == 0 ? accent : QColor(Qt::white));
        }
        for (int l = 0; l < 4; ++l) {
            c.line(at(0.22, 0.2 + l * 0.12), at(0.58, 0.2 + l * 0.12), lw * 0.7, ink);
        }
    } else if (sport == QLatin1String("grid")) {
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
        for (int i = 0; i < 5; ++i) {
            const double a = -M_PI / 2 + i * 2 * M_PI / 5;
            pentagon << at(0.5 + 0.2 * std::cos(a), 0.5 + 0.2 * std::sin(a));
        }
        c.polygon(pentagon, 0, ink, ink);
    }
}

// The frame every page shares: title band, event fields, footer. Returns the area left for the form.
QRectF frame(TCanvas& c, const QSizeF& page, const QString& title, const QString& subtitle, const QString& sport,
             const TTexts& tx, int pageNo, int pages)
{
    const TLook& k = c.look();
    const double u = c.u;
    const double m = 10 * u;
    const double w = page.width() - 2 * m;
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
    const QRectF titleBox(m + 17 * u, m, w - 19 * u, subtitle.isEmpty() ? 16 * u : 10 * u);
    c.text(titleBox, title, 5.8 * u, -1, true, titleColor);
    if (!subtitle.isEmpty()) {
        c.text(QRectF(m + 17 * u, m + 9.5 * u, w - 19 * u, 6 * u), subtitle, 3.6 * u, -1, false, titleColor);
    }

    // Event, date and venue lines to fill in
    const double fy = m + 19 * u;
    const double fh = 7 * u;
    const std::array<std::pair<QString, double>, 3> fields{{{tx.event, 0.45}, {tx.date, 0.25}, {tx.venue, 0.30}}};
    double x = m;
    for (const auto& [label, share] : fields) {
        const double fw = w * share;
        c.text(QRectF(x, fy, 16 * u, fh), label, 3.2 * u, -1, true);
        c.line(QPointF(x + 16 * u, fy + fh * 0.8), QPointF(x + fw - 3 * u, fy + fh * 0.8), k.thinLine);
        x += fw;
    }

    const double footY = page.height() - m - 5 * u;
    c.line(QPointF(m, footY), QPointF(m + w, footY), k.thinLine, k.accent);
    c.text(QRectF(m, footY, w / 2, 5 * u), QStringLiteral("Brackora"), 2.8 * u, -1, true, k.accent);
    if (pages > 1) {
        c.text(QRectF(m + w / 2, footY, w / 2, 5 * u), tx.page.arg(pageNo).arg(pages), 2.8 * u, 1, false, k.accent);
    }
    const double top = fy + fh + 5 * u;
    return QRectF(m, top, w, footY - 3 * u - top);
}

// A bracket drawn column by column: every match is two name slots with a score cell.
class TBracket
{
public:
    enum class Feed { First, Halving, Straight };
    struct TColumn
    {
        int matches = 0;
        Feed feed = Feed::First;
        QString heading;
        QString prefix;      // match label prefix, "" for plain numbers
        QStringList entries; // texts in the slots of a first column or drop-in slots of a straight column
    };

    TBracket(TCanvas& canvas, const QRectF& area, int columnSlots) : c(canvas), m_area(area)
    {
        colW = area.width() / columnSlots;
        boxW = colW * 0.8;
    }

    // Draws the columns starting at grid column firstColumn; returns the centres of the last column's matches.
    QList<QPointF> draw(const std::vector<TColumn>& columns, int firstColumn, const QRectF& band, int& matchNo)
    {
        QList<QPointF> previous;
        const double slot = std::min(band.height() / std::max(1, columns.front().matches) * 0.3, 7.5 * c.u);
        for (size_t ci = 0; ci < columns.size(); ++ci) {
            const TColumn& col = columns[ci];
            const double x = m_area.left() + (firstColumn + int(ci)) * colW;
            c.text(QRectF(x, band.top() - 6 * c.u, boxW, 5 * c.u), col.heading, 3 * c.u, 0, true, c.look().primary);
            QList<QPointF> centres;
            for (int j = 0; j < col.matches; ++j) {
                const double yc = band.top() + (j + 0.5) * band.height() / col.matches;
                QString top;
                QString bottom;
                if (col.feed == Feed::First && col.entries.size() >= 2 * (j + 1)) {
                    top = col.entries[2 * j];
                    bottom = col.entries[2 * j + 1];
                } else if (col.feed == Feed::Straight && j < col.entries.size()) {
                    bottom = col.entries[j];
                }
                const QString label = col.prefix + QString::number(++matchNo);
                match(x, yc, slot, label, top, bottom);
                if (col.feed == Feed::Halving && previous.size() >= 2 * (j + 1)) {
                    connect(previous[2 * j], QPointF(x, yc - slot / 2));
                    connect(previous[2 * j + 1], QPointF(x, yc + slot / 2));
                } else if (col.feed == Feed::Straight && j < previous.size()) {
                    connect(previous[j], QPointF(x, yc - slot / 2));
                }
                centres << QPointF(x + boxW, yc);
            }
            previous = centres;
            m_lastLabels.clear();
        }
        m_slot = slot;
        return previous;
    }

    void match(double x, double yc, double slot, const QString& label, const QString& top, const QString& bottom)
    {
        const TLook& k = c.look();
        const double scoreW = std::min(9 * c.u, boxW * 0.25);
        for (int i = 0; i < 2; ++i) {
            const QRectF r(x, yc - slot + i * slot, boxW, slot);
            c.rect(r, k.line, k.ink, i == 0 ? QColor() : k.light);
            c.line(QPointF(r.right() - scoreW, r.top()), QPointF(r.right() - scoreW, r.bottom()), k.thinLine);
            const QString& t = i == 0 ? top : bottom;
            if (!t.isEmpty()) {
                c.text(r.adjusted(1.2 * c.u, 0, -scoreW - c.u, 0), t, std::min(slot * 0.42, 3 * c.u), -1, false,
                       k.accent);
            }
        }
        c.text(QRectF(x, yc - slot - 3.6 * c.u, boxW, 3.4 * c.u), label, 2.4 * c.u, -1, false, k.accent);
    }

    // A single slot (winner line) at the right of a match.
    void result(double x, double yc, const QString& heading, const QString& inside)
    {
        const TLook& k = c.look();
        const QRectF r(x, yc - m_slot / 2, boxW, m_slot);
        c.rect(r, k.frameLine, k.primary, k.light);
        c.text(QRectF(x, r.top() - 5 * c.u, boxW, 4.5 * c.u), heading, 3.2 * c.u, 0, true, k.primary);
        if (!inside.isEmpty()) {
            c.text(r.adjusted(c.u, 0, -c.u, 0), inside, std::min(m_slot * 0.42, 3 * c.u), 0, false, k.accent);
        }
    }

    void connect(QPointF from, QPointF to)
    {
        const double midX = from.x() + (to.x() - from.x()) * 0.5;
        const double w = c.look().line;
        c.line(from, QPointF(midX, from.y()), w);
        c.line(QPointF(midX, from.y()), QPointF(midX, to.y()), w);
        c.line(QPointF(midX, to.y()), to, w);
    }

    double columnX(int column) const { return m_area.left() + column * colW; }
    double slot() const { return m_slot; }

    TCanvas& c;
    QRectF m_area;
    double colW = 0;
    double boxW = 0;
    double m_slot = 0;
    QStringList m_lastLabels;
};

QString roundName(const TTexts& tx, int matchesInRound, int roundNo)
{
    switch (matchesInRound) {
    case 1:
        return tx.final;
    case 2:
        return tx.semifinal;
    case 4:
        return tx.quarterfinal;
    default:
        return tx.round.arg(roundNo);
    }
}

void singleElimination(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                       const TLook& look, QSizeF size, double u)
{
    const int n = t.entrants;
    const int sections = n <= 16 ? 1 : n / 16;
    const int perSection = n / sections;
    const int total = PageCount(t);
    int roundsPerSection = 0;
    while ((1 << roundsPerSection) < perSection) {
        ++roundsPerSection;
    }
    int matchNo = 0;
    for (int s = 0; s < sections; ++s) {
        TCanvas c(look, u);
        const QRectF area =
            frame(c, size, title, sections > 1 ? tx.section.arg(s + 1) : QString(), t.sport, tx, s + 1, total);
        std::vector<TBracket::TColumn> cols;
        int matches = perSection / 2;
        for (int r = 0; r < roundsPerSection; ++r, matches /= 2) {
            TBracket::TColumn col;
            col.matches = matches;
            col.feed = r == 0 ? TBracket::Feed::First : TBracket::Feed::Halving;
            col.heading = roundName(tx, matches * sections, r + 1);
            if (r == 0) {
                for (int e = 0; e < perSection; ++e) {
                    col.entries << QString::number(s * perSection + e + 1);
                }
            }
            cols.push_back(col);
        }
        TBracket b(c, area, roundsPerSection + 1);
        const QRectF band = area.adjusted(0, 7 * u, 0, 0);
        const QList<QPointF> last = b.draw(cols, 0, band, matchNo);
        const double x = b.columnX(roundsPerSection);
        const double yc = last.front().y();
        b.connect(last.front(), QPointF(x, yc));
        b.result(x, yc, sections > 1 ? tx.winner : tx.champion, sections > 1 ? tx.toPage.arg(total) : QString());
        pages.push_back(c.page);
    }
    if (sections > 1) {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, tx.final, t.sport, tx, total, total);
        std::vector<TBracket::TColumn> cols;
        int rounds = 0;
        for (int m = sections / 2; m >= 1; m /= 2) {
            TBracket::TColumn col;
            col.matches = m;
            col.feed = rounds == 0 ? TBracket::Feed::First : TBracket::Feed::Halving;
            col.heading = roundName(tx, m, roundsPerSection + rounds + 1);
            if (rounds == 0) {
                for (int e = 0; e < sections; ++e) {
                    col.entries << tx.winnerOfPage.arg(e + 1);
                }
            }
            cols.push_back(col);
            ++rounds;
        }
        // The finals get a roomier grid than a section page, centred in the band.
        TBracket b(c, area, rounds + 1);
        const QRectF band(area.left(), area.top() + area.height() * 0.2, area.width(), area.height() * 0.55);
        const QList<QPointF> last = b.draw(cols, 0, band, matchNo);
        const double x = b.columnX(rounds);
        b.connect(last.front(), QPointF(x, last.front().y()));
        b.result(x, last.front().y(), tx.champion, QString());
        pages.push_back(c.page);
    }
}

void doubleElimination(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                       const TLook& look, QSizeF size, double u)
{
    const int n = t.entrants;
    const bool onePage = PageCount(t) == 1;
    const int total = PageCount(t);
    int wbRounds = 0;
    while ((1 << wbRounds) < n) {
        ++wbRounds;
    }
    // Winners' bracket columns and the match numbers of every round, for the losers' drop-in slots.
    std::vector<TBracket::TColumn> wb;
    std::vector<QList<int>> wbNumbers;
    int number = 0;
    for (int r = 0, m = n / 2; m >= 1; ++r, m /= 2) {
        TBracket::TColumn col;
        col.matches = m;
        col.feed = r == 0 ? TBracket::Feed::First : TBracket::Feed::Halving;
        col.heading = roundName(tx, m, r + 1);
        col.prefix = QStringLiteral("W");
        if (r == 0) {
            for (int e = 0; e < n; ++e) {
                col.entries << QString::number(e + 1);
            }
        }
        QList<int> ids;
        for (int j = 0; j < m; ++j) {
            ids << ++number;
        }
        wbNumbers.push_back(ids);
        wb.push_back(col);
    }
    const auto loser = [&](int id) { return tx.loserOf.arg(QStringLiteral("W%1").arg(id)); };
    std::vector<TBracket::TColumn> lb;
    {
        TBracket::TColumn first;
        first.matches = n / 4;
        first.heading = tx.round.arg(1);
        first.prefix = QStringLiteral("L");
        for (int id : wbNumbers[0]) {
            first.entries << loser(id);
        }
        lb.push_back(first);
        int m = n / 4;
        for (int r = 1; r < wbRounds; ++r) {
            TBracket::TColumn straight;
            straight.matches = m;
            straight.feed = TBracket::Feed::Straight;
            straight.heading = tx.round.arg(int(lb.size()) + 1);
            straight.prefix = QStringLiteral("L");
            // Drop-ins come in reverse order so that early rematches are unlikely.
            const QList<int>& ids = wbNumbers[size_t(r)];
            for (int j = 0; j < m; ++j) {
                straight.entries << loser(ids[ids.size() - 1 - j]);
            }
            lb.push_back(straight);
            if (m > 1) {
                m /= 2;
                TBracket::TColumn halving;
                halving.matches = m;
                halving.feed = TBracket::Feed::Halving;
                halving.heading = tx.round.arg(int(lb.size()) + 1);
                halving.prefix = QStringLiteral("L");
                lb.push_back(halving);
            }
        }
    }

    int matchNo = 0;
    if (onePage) {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, QString(), t.sport, tx, 1, 1);
        const int grid = int(lb.size()) + 2;
        TBracket b(c, area, grid);
        const QRectF wbBand(area.left(), area.top() + 13 * u, area.width(), area.height() * 0.45 - 13 * u);
        const QRectF lbBand(area.left(), area.top() + area.height() * 0.55 + 13 * u, area.width(),
                            area.height() * 0.45 - 13 * u);
        c.text(QRectF(area.left(), area.top(), area.width(), 5 * u), tx.winnersBracket, 4 * u, -1, true, look.primary);
        c.text(QRectF(area.left(), area.top() + area.height() * 0.55, area.width(), 5 * u), tx.losersBracket, 4 * u, -1,
               true, look.primary);
        const QList<QPointF> wbLast = b.draw(wb, 0, wbBand, matchNo);
        int lbNo = 0;
        const QList<QPointF> lbLast = b.draw(lb, 0, lbBand, lbNo);
        const double gx = b.columnX(grid - 2);
        const double gy = area.center().y();
        b.match(gx, gy, b.slot(), tx.grandFinal, tx.winnerOf.arg(QStringLiteral("W%1").arg(matchNo)),
                tx.winnerOf.arg(QStringLiteral("L%1").arg(lbNo)));
        b.connect(wbLast.front(), QPointF(gx, gy - b.slot() / 2));
        b.connect(lbLast.front(), QPointF(gx, gy + b.slot() / 2));
        const double cx = b.columnX(grid - 1);
        b.connect(QPointF(gx + b.boxW, gy), QPointF(cx, gy));
        b.result(cx, gy, tx.champion, QString());
        pages.push_back(c.page);
        return;
    }

    {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, tx.winnersBracket, t.sport, tx, 1, total);
        TBracket b(c, area, wbRounds + 1);
        const QList<QPointF> last = b.draw(wb, 0, area.adjusted(0, 7 * u, 0, 0), matchNo);
        const double x = b.columnX(wbRounds);
        b.connect(last.front(), QPointF(x, last.front().y()));
        b.result(x, last.front().y(), tx.grandFinal, tx.toPage.arg(2));
        pages.push_back(c.page);
    }
    {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, tx.losersBracket, t.sport, tx, 2, total);
        const int grid = int(lb.size()) + 2;
        TBracket b(c, area, grid);
        int lbNo = 0;
        const QList<QPointF> last = b.draw(lb, 0, area.adjusted(0, 7 * u, 0, 0), lbNo);
        const double gx = b.columnX(grid - 2);
        const double gy = last.front().y();
        c.text(QRectF(gx, gy - b.slot() - 9 * u, b.boxW, 5 * u), tx.grandFinal, 3 * u, 0, true, look.primary);
        b.match(gx, gy, b.slot(), QStringLiteral("GF"), tx.winnerOf.arg(QStringLiteral("W%1").arg(matchNo)),
                tx.winnerOf.arg(QStringLiteral("L%1").arg(lbNo)));
        b.connect(last.front(), QPointF(gx, gy + b.slot() / 2));
        const double cx = b.columnX(grid - 1);
        b.connect(QPointF(gx + b.boxW, gy), QPointF(cx, gy));
        b.result(cx, gy, tx.champion, QString());
        pages.push_back(c.page);
    }
}

// A grid of cells: column widths in mm, the header row texts, and the number of body rows.
void table(TCanvas& c, const QRectF& r, const std::vector<double>& widths, const QStringList& header, int rows,
           const std::function<QString(int, int)>& cellText = {}, const std::function<bool(int, int)>& shaded = {})
{
    const TLook& k = c.look();
    const double rowH = r.height() / (rows + 1);
    double totalW = 0;
    for (double w : widths) {
        totalW += w;
    }
    c.rect(QRectF(r.left(), r.top(), totalW, rowH), 0, {}, k.primary);
    for (int row = 1; row < rows; row += 2) {
        c.rect(QRectF(r.left(), r.top() + (row + 1) * rowH, totalW, rowH), 0, {}, k.light);
    }
    double x = r.left();
    for (size_t i = 0; i < widths.size(); ++i) {
        const QRectF hc(x, r.top(), widths[i], rowH);
        if (int(i) < header.size() && !header[int(i)].isEmpty()) {
            c.text(hc, header[int(i)], std::min(rowH * 0.45, 3.2 * c.u), 0, true, Qt::white);
        }
        for (int row = 0; row < rows; ++row) {
            const QRectF cell(x, r.top() + (row + 1) * rowH, widths[i], rowH);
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
    c.rect(QRectF(r.left(), r.top(), x - r.left(), (rows + 1) * rowH), k.line, k.primary);
}

// Pairings of a single round robin by the circle method: round r, list of (home, away), 1-based.
std::vector<std::vector<std::pair<int, int>>> schedule(int n)
{
    const int m = n % 2 ? n + 1 : n;
    std::vector<int> ring(static_cast<size_t>(m), 0);
    for (int i = 0; i < m; ++i) {
        ring[size_t(i)] = i + 1;
    }
    std::vector<std::vector<std::pair<int, int>>> rounds;
    for (int r = 0; r < m - 1; ++r) {
        std::vector<std::pair<int, int>> games;
        for (int i = 0; i < m / 2; ++i) {
            const int a = ring[size_t(i)];
            const int b = ring[size_t(m - 1 - i)];
            if (a <= n && b <= n) {
                games.emplace_back(r % 2 ? b : a, r % 2 ? a : b);
            }
        }
        rounds.push_back(games);
        std::rotate(ring.begin() + 1, ring.end() - 1, ring.end());
    }
    return rounds;
}

void crossTable(TCanvas& c, const QRectF& r, int n, const TTexts& tx, const QString& firstLabel = {})
{
    const double u = c.u;
    const double numW = 8 * u;
    const double tailW = 12 * u;
    const double nameW = std::max(r.width() * 0.3, 30 * u);
    const double cellW = (r.width() - numW - nameW - 3 * tailW) / n;
    std::vector<double> widths{numW, nameW};
    QStringList header{tx.number, firstLabel.isEmpty() ? tx.name : firstLabel};
    for (int i = 0; i < n; ++i) {
        widths.push_back(cellW);
        header << QString::number(i + 1);
    }
    widths.insert(widths.end(), {tailW, tailW, tailW});
    header << tx.score << tx.points << tx.rank;
    table(
        c, r, widths, header, n, [](int row, int col) { return col == 0 ? QString::number(row + 1) : QString(); },
        [](int row, int col) { return col - 2 == row; });
}

void roundRobin(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u)
{
    TCanvas c(look, u);
    const QRectF area = frame(c, size, title, QString(), t.sport, tx, 1, 1);
    const int n = t.entrants;
    const bool withSchedule = n <= 6;
    const double rowH = std::min(12 * u, area.height() * (withSchedule ? 0.45 : 0.9) / (n + 1));
    crossTable(c, QRectF(area.left(), area.top(), area.width(), rowH * (n + 1)), n, tx);
    if (withSchedule) {
        const auto rounds = schedule(n);
        double y = area.top() + rowH * (n + 1) + 8 * u;
        c.text(QRectF(area.left(), y, area.width(), 6 * u), tx.schedule, 4.2 * u, -1, true, look.primary);
        y += 8 * u;
        int games = 0;
        for (const auto& round : rounds) {
            games += int(round.size());
        }
        const int perColumn = (games + int(rounds.size()) + 1) / 2;
        const double lineH = std::min(6.5 * u, (area.bottom() - y) / std::max(1, perColumn));
        const double colW = area.width() / 2;
        int line = 0;
        for (size_t ri = 0; ri < rounds.size(); ++ri) {
            const auto place = [&](int l) {
                return QPointF(area.left() + (l / perColumn) * colW, y + (l % perColumn) * lineH);
            };
            QPointF p = place(line++);
            c.text(QRectF(p, QSizeF(colW - 4 * u, lineH)), tx.round.arg(ri + 1), 3.2 * u, -1, true, look.primary);
            for (const auto& [a, b] : rounds[ri]) {
                p = place(line++);
                c.text(QRectF(p.x() + 4 * u, p.y(), 22 * u, lineH), QStringLiteral("%1 – %2").arg(a).arg(b), 3 * u, -1);
                c.line(QPointF(p.x() + 26 * u, p.y() + lineH * 0.8), QPointF(p.x() + colW * 0.55, p.y() + lineH * 0.8),
                       look.thinLine);
                const QRectF s1(p.x() + colW * 0.6, p.y() + lineH * 0.1, 8 * u, lineH * 0.8);
                c.rect(s1, look.thinLine);
                c.text(QRectF(s1.right(), s1.top(), 3 * u, s1.height()), QStringLiteral(":"), 3 * u);
                c.rect(s1.translated(11 * u, 0), look.thinLine);
            }
        }
    }
    pages.push_back(c.page);
}

void fieldLine(TCanvas& c, double x, double y, double w, const QString& label)
{
    const double u = c.u;
    c.text(QRectF(x, y, 26 * u, 6 * u), label, 3.2 * u, -1, true);
    c.line(QPointF(x + 26 * u, y + 5 * u), QPointF(x + w - 2 * u, y + 5 * u), c.look().thinLine);
}

void playersBlock(TCanvas& c, const QRectF& area, const TTexts& tx, bool teams, double& y)
{
    const double u = c.u;
    const QString who = teams ? tx.team : tx.player;
    fieldLine(c, area.left(), y, area.width() / 2, who + QStringLiteral(" A:"));
    fieldLine(c, area.left() + area.width() / 2, y, area.width() / 2, who + QStringLiteral(" B:"));
    y += 8 * u;
    fieldLine(c, area.left(), y, area.width() / 3, tx.umpire);
    fieldLine(c, area.left() + area.width() / 3, y, area.width() / 3, tx.start);
    fieldLine(c, area.left() + 2 * area.width() / 3, y, area.width() / 3, tx.end);
    y += 10 * u;
}

void signatures(TCanvas& c, const QRectF& area, const TTexts& tx)
{
    const double u = c.u;
    const double y = area.bottom() - 8 * u;
    fieldLine(c, area.left(), y, area.width() / 2, tx.result + QLatin1Char(':'));
    fieldLine(c, area.left() + area.width() / 2, y, area.width() / 2, tx.signature + QLatin1Char(':'));
}

void tennisSheet(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                 const TLook& look, QSizeF size, double u)
{
    TCanvas c(look, u);
    const QRectF area = frame(c, size, title, QString(), t.sport, tx, 1, 1);
    double y = area.top();
    playersBlock(c, area, tx, false, y);
    const int sets = t.entrants;
    const double blockH = std::min(30 * u, (area.bottom() - 12 * u - y) / sets);
    for (int s = 0; s < sets; ++s) {
        const double top = y + s * blockH;
        const double gamesW = area.width() - 22 * u;
        std::vector<double> widths{22 * u};
        QStringList header{tx.set.arg(s + 1)};
        for (int g = 1; g <= 13; ++g) {
            widths.push_back(gamesW / 15);
            header << (g == 13 ? tx.tiebreak : QString::number(g));
        }
        widths.push_back(gamesW * 2 / 15);
        header << tx.games;
        table(c, QRectF(area.left(), top, area.width(), blockH - 5 * u), widths, header, 2,
              [](int row, int col) { return col == 0 ? QString(QLatin1Char(char('A' + row))) : QString(); });
    }
    signatures(c, area, tx);
    pages.push_back(c.page);
}

void runningScore(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                  const TLook& look, QSizeF size, double u)
{
    TCanvas c(look, u);
    const QRectF area = frame(c, size, title, QString(), t.sport, tx, 1, 1);
    double y = area.top();
    const bool volleyball = t.sport == QLatin1String("volleyball");
    playersBlock(c, area, tx, volleyball, y);
    const int sets = t.entrants;
    const double blockH = std::min(34 * u, (area.bottom() - 12 * u - y) / sets);
    for (int s = 0; s < sets; ++s) {
        const double top = y + s * blockH;
        // The deciding set of volleyball is played to 15; extra cells leave room for the two-point lead.
        const int points = volleyball && s == 4 ? 15 : t.points;
        const int cells = points + 3;
        const double labelW = 22 * u;
        const double endW = volleyball ? 30 * u : 14 * u;
        const double cellW = (area.width() - labelW - endW) / cells;
        std::vector<double> widths{labelW};
        QStringList header{t.sport == QLatin1String("tabletennis") ? tx.game.arg(s + 1) : tx.set.arg(s + 1)};
        for (int p = 1; p <= cells; ++p) {
            widths.push_back(cellW);
            header << QString();
        }
        widths.push_back(endW);
        header << (volleyball ? tx.timeouts : tx.total);
        table(c, QRectF(area.left(), top, area.width(), blockH - 5 * u), widths, header, 2, [points](int row, int col) {
            if (col == 0) {
                return QString(QLatin1Char(char('A' + row)));
            }
            return col <= points ? QString::number(col) : QString();
        });
    }
    signatures(c, area, tx);
    pages.push_back(c.page);
}

void dartsSheet(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u)
{
    const int legs = t.entrants;
    const int perPage = (legs + 1) / 2;
    const bool landscape = size.width() > size.height();
    for (int p = 0; p < 2; ++p) {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, QString(), t.sport, tx, p + 1, 2);
        double y = area.top();
        if (p == 0) {
            fieldLine(c, area.left(), y, area.width() / 2, tx.player + QStringLiteral(" A:"));
            fieldLine(c, area.left() + area.width() / 2, y, area.width() / 2, tx.player + QStringLiteral(" B:"));
            y += 9 * u;
        }
        const int first = p * perPage;
        const int count = std::min(perPage, legs - first);
        const double bottom = area.bottom() - (p == 1 ? 12 * u : 0);
        for (int l = 0; l < count; ++l) {
            QRectF block;
            if (landscape) {
                const double bw = area.width() / perPage;
                block = QRectF(area.left() + l * bw, y, bw - 4 * u, bottom - y);
            } else {
                const double bh = (bottom - y) / perPage;
                block = QRectF(area.left(), y + l * bh, area.width(), bh - 4 * u);
            }
            c.text(QRectF(block.left(), block.top(), block.width(), 6 * u), tx.leg.arg(first + l + 1), 4 * u, -1, true,
                   look.primary);
            const QRectF grid = block.adjusted(0, 7 * u, 0, 0);
            const int rows = std::max(4, int(grid.height() / (6 * u)) - 1);
            const double half = grid.width() / 2;
            const double w = (half - 3 * u) / 3;
            for (int side = 0; side < 2; ++side) {
                table(c, QRectF(grid.left() + side * half, grid.top(), half - 3 * u, grid.height()), {w, w, w},
                      QStringList{tx.player + QLatin1Char(' ') + QLatin1Char(char('A' + side)), tx.thrown, tx.toGo},
                      rows, [](int row, int col) { return row == 0 && col == 2 ? QStringLiteral("501") : QString(); });
            }
        }
        if (p == 1) {
            signatures(c, area, tx);
        }
        pages.push_back(c.page);
    }
}

void groupStage(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u)
{
    const int groups = t.entrants;
    const int total = PageCount(t);
    for (int p = 0; p < total; ++p) {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, QString(), t.sport, tx, p + 1, total);
        const double gw = area.width() / 2;
        const double gh = area.height() / 2;
        for (int g = 0; g < 4 && p * 4 + g < groups; ++g) {
            const QRectF cell(area.left() + (g % 2) * gw, area.top() + (g / 2) * gh, gw - 5 * u, gh - 5 * u);
            const QString name = tx.group.arg(QLatin1Char(char('A' + p * 4 + g)));
            const double tableH = std::min(cell.height() * 0.5, 40 * u);
            crossTable(c, QRectF(cell.left(), cell.top(), cell.width(), tableH), 4, tx, name);
            const auto rounds = schedule(4);
            double y = cell.top() + tableH + 3 * u;
            const double lineH = std::min(5.5 * u, (cell.bottom() - y) / 6);
            for (const auto& round : rounds) {
                for (const auto& [a, b] : round) {
                    c.text(QRectF(cell.left(), y, 16 * u, lineH), QStringLiteral("%1 – %2").arg(a).arg(b), 2.8 * u, -1);
                    c.line(QPointF(cell.left() + 16 * u, y + lineH * 0.8),
                           QPointF(cell.right() - 22 * u, y + lineH * 0.8), look.thinLine);
                    const QRectF s1(cell.right() - 20 * u, y + lineH * 0.1, 8 * u, lineH * 0.8);
                    c.rect(s1, look.thinLine);
                    c.rect(s1.translated(11 * u, 0), look.thinLine);
                    y += lineH;
                }
            }
        }
        pages.push_back(c.page);
    }
}

} // namespace

TLook LookOf(const QString& styleId, const QString& themeId)
{
    TLook k;
    const bool classic = styleId == QLatin1String("classic");
    k.fontFamily = classic ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans");
    k.psFont = classic ? QStringLiteral("Times-Roman") : QStringLiteral("Helvetica");
    k.psBoldFont = classic ? QStringLiteral("Times-Bold") : QStringLiteral("Helvetica-Bold");
    k.frameLine = classic ? 0.8 : 0.5;
    k.line = classic ? 0.45 : 0.3;
    k.thinLine = classic ? 0.25 : 0.15;
    k.banner = !classic;
    k.ink = QColor(0x1A, 0x1A, 0x1A);
    if (themeId == QLatin1String("field")) {
        k.primary = QColor(0x1E, 0x56, 0x31);
        k.accent = QColor(0x6A, 0xA8, 0x4F);
        k.light = QColor(0xE6, 0xF2, 0xE0);
    } else if (themeId == QLatin1String("mono")) {
        k.primary = QColor(0x00, 0x00, 0x00);
        k.accent = QColor(0x80, 0x80, 0x80);
        k.light = QColor(0xEE, 0xEE, 0xEE);
    } else {
        k.primary = QColor(0x15, 0x1D, 0x3D);
        k.accent = QColor(0x4E, 0x65, 0x87);
        k.light = QColor(0xE2, 0xE7, 0xF0);
    }
    return k;
}

QSizeF PaperSize(int paper, bool landscape)
{
    static const std::array<QSizeF, 6> sizes{QSizeF(297, 420),     QSizeF(210, 297),     QSizeF(148, 210),
                                             QSizeF(215.9, 279.4), QSizeF(215.9, 355.6), QSizeF(254, 142.875)};
    QSizeF s = sizes[size_t(std::clamp(paper, 0, 5))];
    if (paper == 5) {
        return s;
    }
    return landscape ? s.transposed() : s;
}

TPage PictogramPage(const QString& sport, const QRectF& box, QColor ink, QColor accent)
{
    const TLook look = LookOf(QStringLiteral("modern"), QStringLiteral("navy"));
    TCanvas c(look, 1);
    pictogram(c, sport, box, ink, accent);
    return c.page;
}

std::vector<TPage> DrawForm(const TSampleTemplate& tmpl, const QString& lang, const TLook& look, QSizeF pageMm)
{
    const TTexts tx = textsOf(lang);
    const double u = std::min(pageMm.width(), pageMm.height()) / 210.0;
    const QString title = tmpl.name + tmpl.text;
    std::vector<TPage> pages;
    switch (tmpl.form) {
    case TFormKind::SingleElimination:
        singleElimination(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::DoubleElimination:
        doubleElimination(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::RoundRobin:
        roundRobin(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::TennisSheet:
        tennisSheet(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::RunningScore:
        runningScore(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::DartsSheet:
        dartsSheet(pages, tmpl, title, tx, look, pageMm, u);
        break;
    case TFormKind::GroupStage:
        groupStage(pages, tmpl, title, tx, look, pageMm, u);
        break;
    }
    return pages;
}

} // namespace SampleGen
