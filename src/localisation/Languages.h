#pragma once

#include <QList>
#include <QString>

// The languages the window offers: a folder beside the program is a language when it holds language files of
// its own name, so a language is added by adding its folder, with no change to the code.
namespace Languages {

// Where the language files of the data folder dataDir (ending with '/') lie.
QString LanguageFilesFolder(const QString& dataDir);

// The folders of LanguageFolders(programDir) that have language files, as spelled on disk: English and Czech
// first (either letter case), then the others in name order. Of two folders whose names differ only in letter
// case, the first in name order counts.
QStringList FoundLanguages(const QString& programDir);

// The name the language's own files give ("languagename", from the first file that has one, in loading order),
// else the folder's name.
QString LanguageName(const QString& programDir, const QString& folder);

} // namespace Languages
