#include "settings/Favourites.h"

#include "catalogue/Catalogue.h"
#include "support/IniFile.h"

namespace Favourites {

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
            ++marked;
        }
    }
    return marked;
}

void SaveFavourites(TIniFile& ini, const QString& langCode, const TCatalogue& catalogue)
{
    if (catalogue.Items.empty())
        return;
    const QString section = SectionName(langCode);
    ini.eraseSection(section);
    int n = 0;
    for (const auto& item : catalogue.Items) {
        if (item->Favourite)
            ini.writeString(section, QString::number(n++), item->FileBase);
    }
}

bool ToggleFavourite(TTemplateItem* item)
{
    if (!item)
        return false;
    item->Favourite = !item->Favourite;
    return true;
}

} // namespace Favourites
