#pragma once

#include <QString>

class TCatalogue;
class TIniFile;
struct TTemplateItem;

// The user's favourite templates. The marks live in the catalogue entries (TTemplateItem::Favourite); the
// settings file keeps them per language in the section "Favorites." + language code, one FileBase a line.
namespace Favourites {

QString SectionName(const QString& langCode);

// Marks every entry named by the language's section (letter case ignored) as a favourite and as stored;
// values naming no entry are skipped. Returns the number of entries marked. Run at the end of every
// catalogue load that ran without error.
int LoadFavourites(const TIniFile& ini, const QString& langCode, TCatalogue& catalogue);

// Rewrites the language's section of ini, which must hold the file as it is at the save (another copy of
// the program may have saved since the load), as
//   (the section's entries - entries unmarked in this session - entries proven absent)
//   + entries marked in this session,
// where "in this session" compares Favourite with StoredFavourite, and an entry is proven absent when the
// load completed (loadComplete), found entries at all, and the entry names none of them and lies in no
// folder the load could not read (TCatalogue::UnreadableFolders). A broken-off load, an empty catalogue or
// an unreadable folder therefore never costs a stored favourite. Entries naming a catalogue item come first,
// in list order, spelled as the item and once each; then the kept entries naming none, in the section's
// order. Keys are numbered from 0. With nothing to drop and nothing changed, the section stays as stored.
void SaveFavourites(TIniFile& ini, const QString& langCode, const TCatalogue& catalogue, bool loadComplete = true);

// The marks now are the stored ones: called once SaveFavourites' result is on disk, so that a later save in
// the same session merges against what this one wrote.
void SetMarksStored(TCatalogue& catalogue);

// Inverts the mark (both popup items and the star column do this); false when there is no item.
bool ToggleFavourite(TTemplateItem* item);

} // namespace Favourites
