/*
 * Draws round-robin forms onto a canvas: a cross table for entering results and, where it fits, a
 * printed schedule of pairings with a pair of score boxes per game. schedule produces the pairings
 * and crossTable lays out the grid and its named player fields. roundRobin puts one table and an
 * optional schedule on a single page, while groupStage fills pages with up to four four-player
 * groups, each with its own table and six games. Player field numbers run on across groups, so
 * each player on a sheet gets a distinct field name.
 */
#include "FormCanvas.h"

#include <algorithm>

namespace SampleGen::detail {

namespace {

// Pairings of a single round robin by the circle method: round r, list of (home, away), 1-based.
std::vector<std::vector<std::pair<int, int>>> schedule(int n)
{
    // An odd count is padded with a phantom player m, and any pairing with it is dropped, which
    // gives that round's bye; for n = 3 the rounds come out as (2,3), (3,1), (1,2).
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
                // In odd rounds every pair swaps home and away, so the player fixed at the front
                // of the ring alternates sides.
                games.emplace_back(r % 2 ? b : a, r % 2 ? a : b);
            }
        }
        rounds.push_back(games);
        // The first entry stays put while the rest turn by one place, the last moving to second:
        // [1,2,3,4] becomes [1,4,2,3].
        std::rotate(ring.begin() + 1, ring.end() - 1, ring.end());
    }
    return rounds;
}

// firstPlayer: the number of the table's first player among all players of the sheet, for the field names.
void crossTable(TCanvas& c, const QRectF& r, int n, const TTexts& tx, const QString& firstLabel = {},
                int firstPlayer = 1)
{
    const double u = c.u;
    const double numW = 8 * u;
    const double tailW = 12 * u;
    const double nameW = std::max(r.width() * 0.3, 30 * u);
    // Columns are number, name, one per opponent and three tail columns; with u = 1, width 180 and
    // n = 4, nameW is 54 and each cell 20.5.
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
    // Each player is one field shown twice: in the name column and at the head of the player's column, where
    // the name covers the column's number once filled. Its size is left to the filling program, which fits it to
    // each box.
    const double rowH = r.height() / (n + 1);
    for (int i = 0; i < n; ++i) {
        const QString name = FieldNames::Compose(FieldNames::TKind::Player, firstPlayer + i);
        // No taller than a bracket's line, so the fitted text keeps the size of handwriting in a tall row.
        const double h = std::min(rowH * 0.8, 6 * u);
        // Row 0 is the header, so player i's name field is centred at i + 1.5 rows from the top.
        c.field(QRectF(r.left() + numW + u, r.top() + (i + 1.5) * rowH - h / 2, nameW - 2 * u, h), name);
        c.field(
            QRectF(r.left() + numW + nameW + i * cellW + 0.3 * u, r.top() + rowH * 0.2, cellW - 0.6 * u, rowH * 0.6),
            name, {}, 0, true);
    }
}

} // namespace

void roundRobin(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                const TLook& look, QSizeF size, double u)
{
    TCanvas c(look, u);
    const QRectF area = frame(c, size, title, QString(), t.sport, tx, 1, 1);
    const int n = t.entrants;
    // Only fields of up to six players get a printed schedule; the table then takes at most 45% of
    // the height, otherwise up to 90%, and no row exceeds 12u.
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
        // Each round takes a heading line plus one line per game, split over two columns and
        // rounded up; for n = 6 that is 5 headings and 15 games, so 10 lines per column.
        const int perColumn = (games + int(rounds.size()) + 1) / 2;
        const double lineH = std::min(6.5 * u, (area.bottom() - y) / std::max(1, perColumn));
        const double colW = area.width() / 2;
        int line = 0;
        for (size_t ri = 0; ri < rounds.size(); ++ri) {
            const auto place = [&](int l) {
                // Line l goes to column l / perColumn and row l % perColumn, so lines fill the
                // left column before the right.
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
        // At most four groups go on a page, in a two-by-two grid; the index check leaves the last
        // page partly empty when the group count is not a multiple of four.
        for (int g = 0; g < 4 && p * 4 + g < groups; ++g) {
            const QRectF cell(area.left() + (g % 2) * gw, area.top() + (g / 2) * gh, gw - 5 * u, gh - 5 * u);
            const QString name = tx.group.arg(QLatin1Char(char('A' + p * 4 + g)));
            const double tableH = std::min(cell.height() * 0.5, 40 * u);
            // The group's overall index times four plus one numbers its first player, so group B's
            // players get the fields for players 5 to 8.
            crossTable(c, QRectF(cell.left(), cell.top(), cell.width(), tableH), 4, tx, name, (p * 4 + g) * 4 + 1);
            const auto rounds = schedule(4);
            double y = cell.top() + tableH + 3 * u;
            // Four players play six games, one line each, so the space below the table is divided
            // by six.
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

} // namespace SampleGen::detail
