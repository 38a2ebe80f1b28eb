/*
 * Draws printable tournament bracket forms onto canvas pages: single elimination, split into
 * sections of at most 16 entrants per page plus a finals page, and double elimination, with the
 * winners' and losers' brackets on one page or two. Each builder describes its rounds as TBracket
 * columns, giving for each column a match count, a feed kind, a heading and the slot texts or
 * field names. TBracket::draw lays the columns out left to right and numbers matches through a
 * counter the caller passes by reference. It returns the right-edge centres of the last column, so
 * the caller can attach a result slot or a grand final there. draw must run before result or
 * slot(), because both read the slot height that draw stores.
 */
#include "FormCanvas.h"

#include <algorithm>

namespace SampleGen::detail {

namespace {

// A bracket drawn column by column: every match is two name slots with a score cell.
class TBracket final
{
public:
    // First fills slots from entries and fields two per match and draws no incoming lines; Halving
    // joins matches 2j and 2j+1 of the previous column into match j; Straight joins previous match
    // j to the top slot and puts drop-in text in the bottom slot.
    enum class Feed { First, Halving, Straight };
    struct TColumn
    {
        // Also divides the band height into this many equal strips, one per match.
        int matches = 0;
        Feed feed = Feed::First;
        QString heading;
        QString prefix;      // match label prefix, "" for plain numbers
        QStringList entries; // texts in the slots of a first column or drop-in slots of a straight column
        QStringList fields;  // the field names of a first column's slots, top to bottom
    };

    // nameWeight widens grid column 0, where the names are written, to that many columns of the others.
    TBracket(TCanvas& canvas, const QRectF& area, int columnSlots, double nameWeight = 1)
        : c(canvas), m_area(area), m_nameWeight(nameWeight)
    {
        colW = area.width() / (columnSlots - 1 + nameWeight);
        boxW = colW * 0.8;
    }

    // Draws the columns starting at grid column firstColumn; returns the centres of the last column's matches.
    QList<QPointF> draw(const std::vector<TColumn>& columns, int firstColumn, const QRectF& band, int& matchNo)
    {
        QList<QPointF> previous;
        // Slot height comes from the first column's match count and is shared by every column so
        // the boxes line up; e.g. a band 100u high with 8 matches gives 100/8*0.3 = 3.75u, and it
        // never exceeds 7.5u.
        const double slot = std::min(band.height() / std::max(1, columns.front().matches) * 0.3, 7.5 * c.u);
        for (size_t ci = 0; ci < columns.size(); ++ci) {
            const TColumn& col = columns[ci];
            const double x = columnX(firstColumn + int(ci));
            const double width = boxWidth(firstColumn + int(ci));
            c.text(QRectF(x, band.top() - 6 * c.u, width, 5 * c.u), col.heading, 3 * c.u, 0, true, c.look().primary);
            QList<QPointF> centres;
            for (int j = 0; j < col.matches; ++j) {
                // Match j is centred in the j-th of equal strips, so with halving counts a match
                // lands exactly between its two feeders: 4 matches over a 160-high band sit at 20,
                // 60, 100, 140, and the next 2 sit at 40 and 120.
                const double yc = band.top() + (j + 0.5) * band.height() / col.matches;
                QString top;
                QString bottom;
                QStringList fields;
                if (col.feed == Feed::First && col.fields.size() >= 2 * (j + 1)) {
                    fields << col.fields[2 * j] << col.fields[2 * j + 1];
                }
                if (col.feed == Feed::First && col.entries.size() >= 2 * (j + 1)) {
                    top = col.entries[2 * j];
                    bottom = col.entries[2 * j + 1];
                } else if (col.feed == Feed::Straight && j < col.entries.size()) {
                    bottom = col.entries[j];
                }
                // matchNo is pre-incremented, so numbering from a zero counter starts at 1 and
                // continues across every column and every later draw call that shares the counter.
                const QString label = col.prefix + QString::number(++matchNo);
                match(x, yc, slot, label, top, bottom, fields, width);
                // The size checks skip connections when the previous column has too few matches,
                // rather than indexing past its end.
                if (col.feed == Feed::Halving && previous.size() >= 2 * (j + 1)) {
                    connect(previous[2 * j], QPointF(x, yc - slot / 2));
                    connect(previous[2 * j + 1], QPointF(x, yc + slot / 2));
                } else if (col.feed == Feed::Straight && j < previous.size()) {
                    connect(previous[j], QPointF(x, yc - slot / 2));
                }
                // Lines leave from the right edge of the box at the match centre, the border
                // between its two slots.
                centres << QPointF(x + width, yc);
            }
            // Only the column just drawn is kept, so after the loop previous holds the last
            // column's centres.
            previous = centres;
        }
        // Stored for the later result() and slot() calls; each draw overwrites the previous value.
        m_slot = slot;
        return previous;
    }

    void match(double x, double yc, double slot, const QString& label, const QString& top, const QString& bottom,
               const QStringList& fields = {}, double width = 0)
    {
        const TLook& k = c.look();
        const double w = width > 0 ? width : boxW;
        // The score cell takes a quarter of the box, but no more than 9u.
        const double scoreW = std::min(9 * c.u, w * 0.25);
        for (int i = 0; i < 2; ++i) {
            // The two slots stack touching at yc: the top spans yc-slot to yc and the bottom spans
            // yc to yc+slot.
            const QRectF r(x, yc - slot + i * slot, w, slot);
            // The top slot is passed a default QColor and the bottom slot the look's light colour,
            // so the two rows differ.
            c.rect(r, k.line, k.ink, i == 0 ? QColor() : k.light);
            c.line(QPointF(r.right() - scoreW, r.top()), QPointF(r.right() - scoreW, r.bottom()), k.thinLine);
            const QString& t = i == 0 ? top : bottom;
            if (!t.isEmpty()) {
                c.text(r.adjusted(1.2 * c.u, 0, -scoreW - c.u, 0), t, std::min(slot * 0.42, 3 * c.u), -1, false,
                       k.accent);
            }
            // The name goes after the line's printed number and stops at the score cell; its size is left to
            // the filling program, which shrinks a long name to fit the narrow box.
            if (i < fields.size()) {
                c.field(r.adjusted(6 * c.u, slot * 0.1, -scoreW - 0.5 * c.u, -slot * 0.1), fields[i]);
            }
        }
        // The label sits just above the top slot, ending 0.2u above it.
        c.text(QRectF(x, yc - slot - 3.6 * c.u, w, 3.4 * c.u), label, 2.4 * c.u, -1, false, k.accent);
    }

    // A single slot (winner line) at the right of a match.
    void result(double x, double yc, const QString& heading, const QString& inside)
    {
        const TLook& k = c.look();
        // Uses the slot height stored by the last draw call and is centred on yc.
        const QRectF r(x, yc - m_slot / 2, boxW, m_slot);
        c.rect(r, k.frameLine, k.primary, k.light);
        c.text(QRectF(x, r.top() - 5 * c.u, boxW, 4.5 * c.u), heading, 3.2 * c.u, 0, true, k.primary);
        if (!inside.isEmpty()) {
            c.text(r.adjusted(c.u, 0, -c.u, 0), inside, std::min(m_slot * 0.42, 3 * c.u), 0, false, k.accent);
        }
    }

    void connect(QPointF from, QPointF to)
    {
        // Elbow lines: horizontal to halfway, vertical to the target height, then horizontal into
        // the target point.
        const double midX = from.x() + (to.x() - from.x()) * 0.5;
        const double w = c.look().line;
        c.line(from, QPointF(midX, from.y()), w);
        c.line(QPointF(midX, from.y()), QPointF(midX, to.y()), w);
        c.line(QPointF(midX, to.y()), to, w);
    }

    // Column 0 starts at the left edge and later columns follow the wider name column; e.g. with
    // weight 1.8 and colW 10, columns 0, 1 and 2 start at 0, 18 and 28.
    double columnX(int column) const { return m_area.left() + (column == 0 ? 0 : (m_nameWeight + column - 1) * colW); }
    // The boxes leave the same gap before the next column, for the connecting lines, in every column.
    double boxWidth(int column) const { return column == 0 ? colW * (m_nameWeight - 0.2) : boxW; }
    double slot() const { return m_slot; }

    // m_slot stays 0 until draw runs.
    TCanvas& c;
    QRectF m_area;
    double m_nameWeight = 1;
    double colW = 0;
    double boxW = 0;
    double m_slot = 0;
};

// Names rounds by their total match count across the whole tournament; any count other than 1, 2
// or 4 falls back to a numbered round.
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

// The first round's boxes hold the names that are written in: they get almost twice the room of the rest.
constexpr double NameColumnWeight = 1.8;

} // namespace

void singleElimination(std::vector<TPage>& pages, const TSampleTemplate& t, const QString& title, const TTexts& tx,
                       const TLook& look, QSizeF size, double u)
{
    const int n = t.entrants;
    // 64 entrants give 4 sections of 16, each on its own page.
    const int sections = n <= 16 ? 1 : n / 16;
    const int perSection = n / sections;
    const int total = PageCount(t);
    int roundsPerSection = 0;
    // Smallest number of rounds whose power of two reaches perSection: 16 entrants give 4 rounds.
    while ((1 << roundsPerSection) < perSection) {
        ++roundsPerSection;
    }
    // Shared by all section pages and the finals page, so match numbers continue from page to
    // page.
    int matchNo = 0;
    for (int s = 0; s < sections; ++s) {
        TCanvas c(look, u);
        const QRectF area =
            frame(c, size, title, sections > 1 ? tx.section.arg(s + 1) : QString(), t.sport, tx, s + 1, total);
        std::vector<TBracket::TColumn> cols;
        int matches = perSection / 2;
        // The match count halves each round: 8, 4, 2, 1 for 16 entrants per section.
        for (int r = 0; r < roundsPerSection; ++r, matches /= 2) {
            TBracket::TColumn col;
            col.matches = matches;
            col.feed = r == 0 ? TBracket::Feed::First : TBracket::Feed::Halving;
            // Multiplying by the section count names the round by its size in the whole
            // tournament: with 4 sections, 1 match per section makes 4 matches, a quarterfinal.
            col.heading = roundName(tx, matches * sections, r + 1);
            if (r == 0) {
                for (int e = 0; e < perSection; ++e) {
                    // Entry numbers run on from earlier sections, so section 2 of 16-entrant
                    // sections starts at 17.
                    col.entries << QString::number(s * perSection + e + 1);
                    col.fields << FieldNames::Compose(FieldNames::TKind::Slot, s * perSection + e + 1);
                }
            }
            cols.push_back(col);
        }
        // One grid column more than the rounds leaves room for the result slot.
        TBracket b(c, area, roundsPerSection + 1, NameColumnWeight);
        const QRectF band = area.adjusted(0, 7 * u, 0, 0);
        const QList<QPointF> last = b.draw(cols, 0, band, matchNo);
        const double x = b.columnX(roundsPerSection);
        const double yc = last.front().y();
        b.connect(last.front(), QPointF(x, yc));
        // With several sections the result slot is labelled as the section winner and points to
        // the finals page, which is the last page.
        b.result(x, yc, sections > 1 ? tx.winner : tx.champion, sections > 1 ? tx.toPage.arg(total) : QString());
        pages.push_back(c.page);
    }
    if (sections > 1) {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, tx.final, t.sport, tx, total, total);
        std::vector<TBracket::TColumn> cols;
        int rounds = 0;
        // The finals start with one slot per section: 4 sections give 2 then 1 matches, a
        // semifinal and a final.
        for (int m = sections / 2; m >= 1; m /= 2) {
            TBracket::TColumn col;
            col.matches = m;
            col.feed = rounds == 0 ? TBracket::Feed::First : TBracket::Feed::Halving;
            // Round numbers continue after the section rounds.
            col.heading = roundName(tx, m, roundsPerSection + rounds + 1);
            if (rounds == 0) {
                for (int e = 0; e < sections; ++e) {
                    // These columns get texts but no field names, so their slots print the
                    // referring text and take no written-in names.
                    col.entries << tx.winnerOfPage.arg(e + 1);
                }
            }
            cols.push_back(col);
            ++rounds;
        }
        // The finals get a roomier grid than a section page, centred in the band.
        TBracket b(c, area, rounds + 1);
        // The band spans 20% to 75% of the area height.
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
    // Smallest round count whose power of two reaches n: 16 entrants give 4 winners' rounds.
    while ((1 << wbRounds) < n) {
        ++wbRounds;
    }
    // Winners' bracket columns and the match numbers of every round, for the losers' drop-in slots.
    std::vector<TBracket::TColumn> wb;
    std::vector<QList<int>> wbNumbers;
    int number = 0;
    // Ids are handed out in the same column-by-column, top-to-bottom order in which draw numbers
    // matches from a zero counter, so they match the printed W labels.
    for (int r = 0, m = n / 2; m >= 1; ++r, m /= 2) {
        TBracket::TColumn col;
        col.matches = m;
        col.feed = r == 0 ? TBracket::Feed::First : TBracket::Feed::Halving;
        col.heading = roundName(tx, m, r + 1);
        col.prefix = QStringLiteral("W");
        if (r == 0) {
            for (int e = 0; e < n; ++e) {
                col.entries << QString::number(e + 1);
                col.fields << FieldNames::Compose(FieldNames::TKind::Slot, e + 1);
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
        // The first losers' round pairs the n/2 first-round losers, two per match.
        first.matches = n / 4;
        first.heading = tx.round.arg(1);
        first.prefix = QStringLiteral("L");
        for (int id : wbNumbers[0]) {
            first.entries << loser(id);
        }
        lb.push_back(first);
        int m = n / 4;
        // Each later winners' round adds a straight round, where its losers drop in against the
        // losers' bracket survivors, then a halving round while more than one match remains; 16
        // entrants give losers' columns of 4, 4, 2, 2, 1 and 1 matches.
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
        // Two grid columns more than the losers' bracket leave room for the grand final and the
        // champion slot.
        const int grid = int(lb.size()) + 2;
        TBracket b(c, area, grid, NameColumnWeight);
        // Each band starts 13u below its bracket title, which leaves room for the title and for
        // the column headings that draw puts 6u above the band.
        const QRectF wbBand(area.left(), area.top() + 13 * u, area.width(), area.height() * 0.45 - 13 * u);
        const QRectF lbBand(area.left(), area.top() + area.height() * 0.55 + 13 * u, area.width(),
                            area.height() * 0.45 - 13 * u);
        c.text(QRectF(area.left(), area.top(), area.width(), 5 * u), tx.winnersBracket, 4 * u, -1, true, look.primary);
        c.text(QRectF(area.left(), area.top() + area.height() * 0.55, area.width(), 5 * u), tx.losersBracket, 4 * u, -1,
               true, look.primary);
        const QList<QPointF> wbLast = b.draw(wb, 0, wbBand, matchNo);
        // A separate counter numbers the losers' matches from L1.
        int lbNo = 0;
        const QList<QPointF> lbLast = b.draw(lb, 0, lbBand, lbNo);
        const double gx = b.columnX(grid - 2);
        const double gy = area.center().y();
        // After both draws the counters hold the last W and L numbers, the two bracket finals
        // whose winners meet here.
        b.match(gx, gy, b.slot(), tx.grandFinal, tx.winnerOf.arg(QStringLiteral("W%1").arg(matchNo)),
                tx.winnerOf.arg(QStringLiteral("L%1").arg(lbNo)));
        // b.slot() now returns the losers' bracket slot height, because the second draw overwrote
        // it.
        b.connect(wbLast.front(), QPointF(gx, gy - b.slot() / 2));
        b.connect(lbLast.front(), QPointF(gx, gy + b.slot() / 2));
        const double cx = b.columnX(grid - 1);
        // The line leaves from the grand final's right edge; match was given no width, so its box
        // is boxW wide.
        b.connect(QPointF(gx + b.boxW, gy), QPointF(cx, gy));
        b.result(cx, gy, tx.champion, QString());
        pages.push_back(c.page);
        return;
    }

    {
        TCanvas c(look, u);
        const QRectF area = frame(c, size, title, tx.winnersBracket, t.sport, tx, 1, total);
        TBracket b(c, area, wbRounds + 1, NameColumnWeight);
        const QList<QPointF> last = b.draw(wb, 0, area.adjusted(0, 7 * u, 0, 0), matchNo);
        const double x = b.columnX(wbRounds);
        b.connect(last.front(), QPointF(x, last.front().y()));
        // The winners' bracket page ends in a slot that sends its winner to the grand final on
        // page 2.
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
        // The match label is only "GF", so the full heading goes above it.
        c.text(QRectF(gx, gy - b.slot() - 9 * u, b.boxW, 5 * u), tx.grandFinal, 3 * u, 0, true, look.primary);
        b.match(gx, gy, b.slot(), QStringLiteral("GF"), tx.winnerOf.arg(QStringLiteral("W%1").arg(matchNo)),
                tx.winnerOf.arg(QStringLiteral("L%1").arg(lbNo)));
        // Only the losers' final is connected; the top slot names the winners' bracket final,
        // whose page draws no line here.
        b.connect(last.front(), QPointF(gx, gy + b.slot() / 2));
        const double cx = b.columnX(grid - 1);
        b.connect(QPointF(gx + b.boxW, gy), QPointF(cx, gy));
        b.result(cx, gy, tx.champion, QString());
        pages.push_back(c.page);
    }
}

} // namespace SampleGen::detail
