#pragma once

#include <QString>

class TCatalogue;
class TIniFile;
struct TTemplateItem;

// The user's favourite templates. The marks live in the catalogue entries (TTemplateItem::Favourite); the
// settings file keeps them per language in the section "Favorites." + language code, one FileBase a line.
namespace Favourites {

QString SectionName(const QString& langCode);

// Marks every entry named by the language's section (letter case ignored); values naming no entry are
// skipped. Returns the number of entries marked. Run at the end of every catalogue load.
int LoadFavourites(const TIniFile& ini, const QString& langCode, TCatalogue& catalogue);

// Rewrites the language's section from the marks in list order, numbered from 0. A catalogue without
// entries (a failed load) leaves the stored section as it is rather than wiping the person's favourites.
void SaveFavourites(TIniFile& ini, const QString& langCode, const TCatalogue& catalogue);

// Inverts the mark (both popup items and the star column do this); false when there is no item.
bool ToggleFavourite(TTemplateItem* item);

} // namespace Favourites
