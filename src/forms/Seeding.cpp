/*
 * Builds the standard seed order by doubling a pattern of first-round matches up to the next power
 * of two, then drops the seeds beyond the count of lines. Arrange lays a name list onto that
 * order, or onto the lines in list order, and ParseParticipants turns pasted text into such a
 * list.
 */
#include "Seeding.h"

#include <QRegularExpression>

namespace Seeding {

namespace {

bool isPowerOfTwo(int n)
{
    // n & (n - 1) clears the lowest set bit, so it is zero only when one bit is set: 8 & 7 is 0,
    // 12 & 11 is 8.
    return n > 0 && (n & (n - 1)) == 0;
}

// The order of the matches' better seeds for a bracket of 2 * count lines. Seed 1's block keeps its better seed
// on top; in every other block the better seed goes below, which sets seed 2 on the very last match.
QList<int> matchOrder(int count)
{
    QList<int> order{1};
    for (int size = 1; size < count; size *= 2) {
        QList<int> next;
        next.reserve(size * 2);
        for (int i = 0; i < order.size(); ++i) {
            const int seed = order[i];
            // Each seed s of the round of 2 * size meets 2 * size + 1 - s: {1} becomes {1, 2},
            // then {1, 4, 3, 2}, then {1, 8, 5, 4, 6, 3, 7, 2}.
            const int opponent = 2 * size + 1 - seed;
            if (i == 0) {
                next << seed << opponent;
            } else {
                next << opponent << seed;
            }
        }
        order = next;
    }
    return order;
}

} // namespace

QList<int> StandardOrder(int lines)
{
    if (lines < MinSlots || lines > MaxSlots) {
        return {};
    }
    // The smallest power of two not below lines: 12 lines give 16.
    int full = 2;
    while (full < lines) {
        full *= 2;
    }
    QList<int> order;
    order.reserve(full);
    for (int seed : matchOrder(full / 2)) {
        order << seed << full + 1 - seed;
    }
    if (!isPowerOfTwo(lines)) {
        order.removeIf([lines](int seed) { return seed > lines; });
    }
    return order;
}

QStringList Arrange(const QStringList& names, int lines, TMode mode, const QString& byeWord)
{
    if (lines < MinSlots || lines > MaxSlots) {
        return {};
    }
    QStringList result;
    result.reserve(lines);
    if (mode == TMode::AsListed) {
        for (int i = 0; i < lines; ++i) {
            result << (i < names.size() ? names[i] : QString());
        }
        return result;
    }
    for (int seed : StandardOrder(lines)) {
        result << (seed <= names.size() ? names[seed - 1] : byeWord);
    }
    return result;
}

QStringList ParseParticipants(QStringView text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList names;
    for (QStringView line : text.split(lineBreak)) {
        QStringList cells;
        for (QStringView cell : line.split(u'\t')) {
            if (const QStringView trimmed = cell.trimmed(); !trimmed.isEmpty()) {
                cells << trimmed.toString();
            }
        }
        if (!cells.isEmpty()) {
            names << cells.join(u' ');
        }
    }
    return names;
}

} // namespace Seeding
