/*
 * Maps the form field names this program fills to a kind and a number, and back again. Parse tries
 * the five fixed names first, then "slot." or "player." followed by a strict decimal number; any
 * other name is Other. Compose writes the same spellings, so Parse reads back what Compose makes
 * for numbers from 1 to MaxNumber. LooksReserved uses Parse and then compares case-insensitively,
 * to flag names that resemble ours but are not.
 */
#include "FieldNames.h"

#include <array>

namespace FieldNames {

namespace {

struct TFixed
{
    TKind kind;
    const char16_t* name;
};

constexpr std::array<TFixed, 5> FixedNames{{{TKind::Event, u"event"},
                                            {TKind::Date, u"date"},
                                            {TKind::Place, u"place"},
                                            {TKind::TeamHome, u"team.home"},
                                            {TKind::TeamAway, u"team.away"}}};

constexpr QStringView SlotPrefix = u"slot.";
constexpr QStringView PlayerPrefix = u"player.";
constexpr QStringView TeamPrefix = u"team.";

// Only plain decimal digits: "+3", "03", " 3" and "3.0" would each make two spellings of one line.
int parseNumber(QStringView digits)
{
    // The length check runs before the loop, so n cannot grow past three digits. Because a leading
    // zero is refused, "0" also fails, which leaves 0 free to mean failure.
    if (digits.isEmpty() || digits.size() > 3 || digits.front() == u'0') {
        return 0;
    }
    int n = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        n = n * 10 + (c.unicode() - u'0');
    }
    // With three digits at most, n is never above 999. This test ties the accepted range to
    // MaxNumber.
    return n <= MaxNumber ? n : 0;
}

} // namespace

TName Parse(QStringView name)
{
    // "team.home" and "team.away" are matched only here, so "team." is never parsed as a numbered
    // prefix.
    for (const TFixed& f : FixedNames) {
        if (name == QStringView(f.name)) {
            return {f.kind, 0};
        }
    }
    if (name.startsWith(SlotPrefix)) {
        // For "slot.12" the rest is "12" and the result is Slot 12. "slot.012" and "slot.x" give 0
        // and fall through to Other.
        if (const int n = parseNumber(name.mid(SlotPrefix.size())); n > 0) {
            return {TKind::Slot, n};
        }
    } else if (name.startsWith(PlayerPrefix)) {
        if (const int n = parseNumber(name.mid(PlayerPrefix.size())); n > 0) {
            return {TKind::Player, n};
        }
    }
    return {};
}

QString Compose(TKind kind, int number)
{
    switch (kind) {
    case TKind::Slot:
        // The number is not checked here: Compose(Slot, 0) gives "slot.0", which Parse reads as
        // Other.
        return SlotPrefix.toString() + QString::number(number);
    case TKind::Player:
        return PlayerPrefix.toString() + QString::number(number);
    case TKind::Other:
        return {};
    default:
        break;
    }
    for (const TFixed& f : FixedNames) {
        if (f.kind == kind) {
            return QString::fromUtf16(f.name);
        }
    }
    return {};
}

bool LooksReserved(QStringView name)
{
    // Parse is case-sensitive, but these tests are not. "Player.1" is Other for Parse yet matches
    // "player." here, and "EVENT" matches a fixed name.
    if (Parse(name).kind != TKind::Other) {
        return false;
    }
    for (const TFixed& f : FixedNames) {
        if (name.compare(QStringView(f.name), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return name.startsWith(SlotPrefix, Qt::CaseInsensitive) || name.startsWith(PlayerPrefix, Qt::CaseInsensitive) ||
           name.startsWith(TeamPrefix, Qt::CaseInsensitive);
}

} // namespace FieldNames
