#pragma once

#include <QString>
#include <QStringView>

// The form field names Brackora fills by itself. A template's text fields are matched by their fully qualified
// names ("slot.3" is the field "3" below the field "slot", or a field named "slot.3" outright), exactly and in
// lower case; every other text field is one the person fills by hand. The filling, the checker and the sample
// generator all take the names from here.
namespace FieldNames {

enum class TKind {
    Other,    // any name below; offered under its alternative name or its own
    Event,    // "event": the competition's name
    Date,     // "date"
    Place,    // "place"
    Slot,     // "slot.N": a bracket's first-round line N, top to bottom as drawn (1 and 2 meet first)
    Player,   // "player.N": a round-robin table's player N (row and column head: one field, two widgets)
    TeamHome, // "team.home": a set or score sheet's first side
    TeamAway, // "team.away"
};

// The numbers slot.N and player.N take: 1 to MaxNumber, written in decimal without sign or leading zero.
// More than any sheet holds, few enough that a number can never overflow or make the seeding loop long.
inline constexpr int MaxNumber = 999;

struct TName
{
    TKind kind = TKind::Other;
    int number = 0; // for Slot and Player, else 0

    bool operator==(const TName&) const = default;
};

TName Parse(QStringView name);
// The field name of a kind; number is used by Slot and Player only.
QString Compose(TKind kind, int number = 0);
// A name that looks like one of ours but is not ("slot.0", "slot.x", "Player.1", "team.guest").
bool LooksReserved(QStringView name);

} // namespace FieldNames
