#include "settings/Favourites.h"

#include "catalogue/Catalogue.h"
#include "support/IniFile.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <vector>

namespace Favourites {

namespace {

// What the items sharing one FileBase (a template listed twice shares its files) say together.
struct TBaseMarks
{
    bool changed = false;   // one of them was marked or unmarked in this session
    bool favourite = false; // one of them is marked now
    bool written = false;
};

} // namespace

QString SectionName(const QString& langCode)
{
    return QStringLiteral("Favorites.") + langCode;
}

int LoadFavourites(const TIniFile& ini, const QString& langCode, TCatalogue& catalogue)
{
    int marked = 0;
    // Keys carry no meaning: duplicates, gaps and any order read alike.
    const auto lines = ini.readSection(SectionName(langCode));
    for (const auto& line : lines) {
        TTemplateItem* item = catalogue.FindByFileBase(line.second);
        if (item && !item->Favourite) {
            item->Favourite = true;
            item->StoredFavourite = true;
            ++marked;
        }
    }
    return marked;
}

void SaveFavourites(TIniFile& ini, const QString& langCode, const TCatalogue& catalogue, bool loadComplete)
{
    QHash<QString, TBaseMarks> marks; // by lower-cased FileBase
    marks.reserve(qsizetype(catalogue.Items.size()));
    // Entries compose their FileBase when asked: once per entry here, kept for the second pass.
    std::vector<QString> lowered;
    lowered.reserve(catalogue.Items.size());
    bool anyChanged = false;
    for (const auto& item : catalogue.Items) {
        lowered.push_back(item->FileBase().toLower());
        TBaseMarks& base = marks[lowered.back()];
        const bool changed = item->Favourite != item->StoredFavourite;
        base.changed = base.changed || changed;
        base.favourite = base.favourite || item->Favourite;
        anyChanged = anyChanged || changed;
    }
    // Only a whole load over a catalogue with entries can tell that a stored entry is gone; without one,
    // and without a change to apply, the stored section is left exactly as it is.
    const bool canProveAbsent = loadComplete && !catalogue.Items.empty();
    if (!canProveAbsent && !anyChanged)
        return;

    const QString section = SectionName(langCode);
    QSet<QString> stored; // entries of the section that name an item
    QStringList kept;     // entries that name none and stay, first spelling met
    QSet<QString> keptLowered;
    const auto lines = ini.readSection(section);
    for (const auto& line : lines) {
        const QString lowered = line.second.toLower();
        if (marks.contains(lowered)) {
            stored.insert(lowered);
            continue;
        }
        if (canProveAbsent && !catalogue.InUnreadableFolder(line.second))
            continue;
        if (!keptLowered.contains(lowered)) {
            keptLowered.insert(lowered);
            kept.append(line.second);
        }
    }

    // Erased and written anew, so the section comes out at the end of the file, renumbered.
    ini.eraseSection(section);
    int n = 0;
    for (size_t i = 0; i < catalogue.Items.size(); ++i) {
        TBaseMarks& base = marks[lowered[i]];
        if (base.written)
            continue;
        base.written = true;
        // A change of this session wins; otherwise the file has the last word, as another copy may have
        // marked or unmarked the entry since the load.
        if (base.changed ? base.favourite : stored.contains(lowered[i]))
            ini.writeString(section, QString::number(n++), catalogue.Items[i]->FileBase());
    }
    for (const QString& value : std::as_const(kept))
        ini.writeString(section, QString::number(n++), value);
}

void SetMarksStored(TCatalogue& catalogue)
{
    for (const auto& item : catalogue.Items)
        item->StoredFavourite = item->Favourite;
}

bool ToggleFavourite(TTemplateItem* item)
{
    if (!item)
        return false;
    item->Favourite = !item->Favourite;
    return true;
}

} // namespace Favourites
