#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Who goes on which first-round line of a bracket.
//
// Standard seeding, for a power of two P of lines: seed 1 on the top line, every first-round pair adds up to
// P + 1 (seed 1 meets seed P), and in every later round, if the better seed always wins, the two halves of each
// block send seeds adding up to that round's count of players + 1: seeds 1 and 2 are in opposite halves, 1..4 in
// different quarters, and so on. For 16 lines this gives 1, 16, 8, 9, 5, 12, 4, 13, 6, 11, 3, 14, 7, 10, 2, 15.
//
// A count of lines that is not a power of two is read as the bracket of the next power of two whose seeds
// beyond the count are absent: their lines are dropped, and the seeds they would have met go on to the next
// round without a match. The remaining lines keep their order (12 lines: 1, 8, 9, 5, 12, 4, 6, 11, 3, 7, 10, 2),
// so a template maker draws such a sheet with the lone seeds' lines leading straight into the second round.
namespace Seeding {

enum class TMode {
    Seeded,   // the list is the ranking: its first name is seed 1
    AsListed, // the lines take the names in the list's order
};

// Line counts from 2 to MaxSlots are seeded.
inline constexpr int MinSlots = 2;
inline constexpr int MaxSlots = 128;

// The seed on each line, top to bottom; empty for a count outside MinSlots..MaxSlots.
QList<int> StandardOrder(int lines);

// The text of each line, top to bottom. Seeded: seed k's name on seed k's line; with fewer names than lines
// the missing seeds are the lowest, so the best seeds meet them and get byes, and their lines show byeWord.
// AsListed: the names in order, the lines after the last name empty. Names beyond the lines are left out
// (the caller tells the person so). Empty for a count outside MinSlots..MaxSlots.
QStringList Arrange(const QStringList& names, int lines, TMode mode, const QString& byeWord);

// The names of a participants text: one a line (LF, CR LF or CR); a row pasted from a spreadsheet has its
// cells separated by tabs, and those of one row are joined by a space; every name trimmed, blank lines dropped.
QStringList ParseParticipants(QStringView text);

} // namespace Seeding
