#pragma once

#include "check/CheckFinding.h"

#include <QSet>
#include <QString>

#include <vector>

namespace CatalogueCheck {

// The folder of a data folder with the window's pictures and language files, and the language files' folder,
// where the window looks for them.
inline constexpr QStringView ResourceFolder = u"res";
inline constexpr QStringView LanguageFolder = u"res/Langs/";

// The language of one data folder as the window loads it.
struct TLanguageTexts
{
    QString code;            // the data folder's name
    QString shownFile;       // where findings about it point: its first language file, else its language folder
    bool loaded = false;     // some file of the language was found
    QSet<QString> constants; // table keys (upper case), as the language manager keeps them
    QSet<QString> texts;     // component property keys, "TFRMBKVIEW.LBSTATUS.CAPTION"
};

// Loads the language of the data folder (its name is the code) from its res/Langs/ folder the way the
// window does, and reports a language that is not found and files that do not load.
TLanguageTexts CheckLanguageFiles(const QString& dataDir, const QString& shownDir, std::vector<TFinding>& findings);

// The component texts and constants that one language sets and another lacks: one finding per lacking
// language and key.
void CompareLanguages(const std::vector<TLanguageTexts>& languages, std::vector<TFinding>& findings);

} // namespace CatalogueCheck
