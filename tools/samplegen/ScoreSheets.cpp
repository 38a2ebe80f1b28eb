/*
 * Draws the score sheets for tennis, rally-point sports and darts, each into a TCanvas whose page
 * is appended to the caller's page list. Each sheet starts from frame, which returns the writable
 * area, then stacks blocks downward from its top with a running y. It keeps the lowest band free
 * for the result and signature lines that signatures places 8 units above the area's bottom. All
 * sizes are multiples of the unit u, so one layout scales to every paper. The players' name lines
 * carry fillable fields whose names are composed once and shared by all sheets.
 */
#include "FormCanvas.h"

#include <algorithm>

namespace SampleGen::detail {

namespace {

// A labelled line to write on; with a field name, a fillable box over it.
void fieldLine(TCanvas& c, double x, double y, double w, const QString& label, const QString& field = {})
{
    // The label takes the first 26 units, and the line runs from there to 2 units short of the
    // given width, so lines placed side by side keep a gap.
    const double u = c.u;
    c.text(QRectF(x, y, 26 * u, 6 * u), label, 3.2 * u, -1, true);
    c.line(QPointF(x + 26 * u, y + 5 * u), QPointF(x + w - 2 * u, y + 5 * u), c.look().thinLine);
    if (!field.isEmpty()) {
        c.field(QRectF(x + 26 * u, y + 0.5 * u, w - 28 * u, 4.3 * u), field, label, 3.6 * u);
    }
}

const QString& homeField()
{
    // Composed once on first use; a function-local static is initialised thread-safely.
    static const QString name = FieldNames::Compose(FieldNames::TKind::TeamHome);
    return name;
}

const QString& awayField()
{
    static const QString name = FieldNames::Compose(FieldNames::TKind::TeamAway);
    return name;
}

// Adds two rows at y. The first holds the A and B name lines on halves, with fillable fields; the
// second holds the umpire, start and end lines on thirds, without fields. y advances 18 units in
// all.
void playersBlock(TCanvas& c, const QRectF& area, const TTexts& tx, bool teams, double& y)
{
    const double u = c.u;
    const QString who = teams ? tx.team : tx.player;
    fieldLine(c, area.left(), y, area.width() / 2, who + QStringLiteral(" A:"), homeField());
    fieldLine(c, area.left() + area.width() / 2, y, area.width() / 2, who + QStringLiteral(" B:"), awayField());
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
    // These two lines fill the bottom band that the sheets keep free by reserving 12 units.
    fieldLine(c, area.left(), y, area.width() / 2, tx.result + QLatin1Char(':'));
    fieldLine(c, area.left() + area.width() / 2, y, area.width() / 2, tx.signature + QLatin1Char(':'));
}

} // namespace

void tennisSheet(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                 const TLook& look, QSizeF size, double u)
{
    TCanvas c(look, u);
    const QRectF area = frame(c, size, title, QString(), t.sport, tx, 1, 1);
    double y = area.top();
    playersBlock(c, area, tx, false, y);
    // For this form, entrants holds the number of sets.
    const int sets = t.entrants;
    // Each set block is at most 30 units high and shrinks to share what is left above the 12-unit
    // signature band. For example, 120 units left for 5 sets gives 24 units per block, 5 of which
    // are the gap below the table.
    const double blockH = std::min(30 * u, (area.bottom() - 12 * u - y) / sets);
    for (int s = 0; s < sets; ++s) {
        const double top = y + s * blockH;
        // A 22-unit label, 13 game columns of gamesW/15 each and a total column of 2/15 fill
        // exactly the area width; the 13th game column is the tiebreak.
        const double gamesW = area.width() - 22 * u;
        std::vector<double> widths{22 * u};
        QStringList header{tx.set.arg(s + 1)};
        for (int g = 1; g <= 13; ++g) {
            widths.push_back(gamesW / 15);
            header << (g == 13 ? tx.tiebreak : QString::number(g));
        }
        widths.push_back(gamesW * 2 / 15);
        header << tx.games;
        // Two rows, one per player, labelled A and B in the first column.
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
    // Volleyball names teams rather than players and ends each set with a wider timeouts column
    // instead of a total.
    const bool volleyball = t.sport == QLatin1String("volleyball");
    playersBlock(c, area, tx, volleyball, y);
    const int sets = t.entrants;
    const double blockH = std::min(34 * u, (area.bottom() - 12 * u - y) / sets);
    for (int s = 0; s < sets; ++s) {
        const double top = y + s * blockH;
        // The deciding set of volleyball is played to 15; extra cells leave room for the two-point lead.
        const int points = volleyball && s == 4 ? 15 : t.points;
        // Adds three blank cells beyond the target. For example, 25 points gives 28 cells,
        // numbered 1 to 25 and followed by three empty ones.
        const int cells = points + 3;
        const double labelW = 22 * u;
        const double endW = volleyball ? 30 * u : 14 * u;
        const double cellW = (area.width() - labelW - endW) / cells;
        std::vector<double> widths{labelW};
        // Table tennis counts games instead of sets in the block header.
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
    // Half the legs, rounded up, go on each page: 5 legs give 3 on the first page and 2 on the
    // second. The sheet always has two pages, even when the second holds no leg.
    const int perPage = (legs + 1) / 2;
    const bool landscape = size.width() > size.height();
    for (int p = 0; p < 2; ++p) {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, QString(), t.sport, tx, p + 1, 2);
        double y = area.top();
        if (p == 0) {
            fieldLine(c, area.left(), y, area.width() / 2, tx.player + QStringLiteral(" A:"), homeField());
            fieldLine(c, area.left() + area.width() / 2, y, area.width() / 2, tx.player + QStringLiteral(" B:"),
                      awayField());
            y += 9 * u;
        }
        const int first = p * perPage;
        const int count = std::min(perPage, legs - first);
        // Only the second page reserves the bottom band for the signatures.
        const double bottom = area.bottom() - (p == 1 ? 12 * u : 0);
        for (int l = 0; l < count; ++l) {
            QRectF block;
            // Block size comes from perPage on both pages, so a shorter second page keeps the
            // blocks the same size as the first. Landscape puts the blocks side by side, while
            // portrait stacks them.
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
            // At least four rows, otherwise one per 6 units of grid height less one: a 50-unit
            // grid gives 8 − 1 = 7.
            const int rows = std::max(4, int(grid.height() / (6 * u)) - 1);
            const double half = grid.width() / 2;
            const double w = (half - 3 * u) / 3;
            for (int side = 0; side < 2; ++side) {
                // Each player gets one half of the block, split into three equal columns, with 3
                // units left free before the other half.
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

} // namespace SampleGen::detail
