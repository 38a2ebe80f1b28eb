/*
 * Finds the language folders beside the program that hold language files, and names each language.
 * FoundLanguages walks LanguageFolders and asks languageFiles for each folder's base and update
 * files. It keeps only folders with at least one file and puts EN and CS ahead of the rest.
 * LanguageName reads those same files, base files first, until one supplies a language name.
 */
#include "localisation/Languages.h"

#include "localisation/LangCode.h"
#include "localisation/LanguageFile.h"

namespace Languages {

namespace {

LanguageFile::TFoundFiles languageFiles(const QString& programDir, const QString& folder)
{
    // A '/' is appended only when absent, so "C:/prog" and "C:/prog/" both give
    // "C:/prog/EN/res/Langs/" for folder EN.
    const QString dir = programDir.endsWith(u'/') ? programDir : programDir + u'/';
    // Not recursive, as the window's language manager searches.
    return LanguageFile::FindLanguageFiles(LanguageFilesFolder(dir + folder + u'/'), false, folder);
}

} // namespace

QString LanguageFilesFolder(const QString& dataDir)
{
    return dataDir + QStringLiteral("res/Langs/");
}

QStringList FoundLanguages(const QString& programDir)
{
    QStringList found;
    // Case-insensitive, so "en" and "EN" count as one language and only the first one reached is
    // kept.
    const auto taken = [&found](const QString& name) { return found.contains(name, Qt::CaseInsensitive); };
    QStringList others;
    for (const QString& folder : LanguageFolders(programDir)) {
        const LanguageFile::TFoundFiles files = languageFiles(programDir, folder);
        if (files.baseFiles.isEmpty() && files.updateFiles.isEmpty())
            continue;
        // EN and CS go straight into found while every other folder waits in others, so these two
        // lead the result wherever they come in the folder order.
        if (folder.compare(u"EN", Qt::CaseInsensitive) == 0 || folder.compare(u"CS", Qt::CaseInsensitive) == 0) {
            if (!taken(folder))
                found << folder;
        } else {
            others << folder;
        }
    }
    // English before Czech, whatever the letter case sorts.
    if (found.size() == 2 && found.at(0).compare(u"CS", Qt::CaseInsensitive) == 0)
        found.swapItemsAt(0, 1);
    for (const QString& folder : std::as_const(others)) {
        if (!taken(folder))
            found << folder;
    }
    return found;
}

QString LanguageName(const QString& programDir, const QString& folder)
{
    const LanguageFile::TFoundFiles files = languageFiles(programDir, folder);
    for (const QStringList* list : {&files.baseFiles, &files.updateFiles}) {
        for (const QString& path : *list) {
            LanguageFile::TContent content;
            QString error;
            if (LanguageFile::ReadFile(path, content, error) && !content.languageName.isEmpty())
                return content.languageName;
        }
    }
    // No file could be read or none set languageName, so the folder's own name is returned.
    return folder;
}

} // namespace Languages
