/*
 * Loads one data folder's language as the window would, and compares the keys of several such
 * languages. CheckLanguageFiles first reads every base and update file on its own to report those
 * that fail. It then lets a TLanguageManager pick and load the language, and copies the keys of
 * its constants and property tables. CompareLanguages reports, for each loaded language, each key
 * that another loaded language has and it lacks. Languages that did not load take part neither as
 * lacking nor as setters.
 */
#include "check/LanguageCheck.h"

#include "localisation/LanguageFile.h"
#include "localisation/LanguageManager.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace CatalogueCheck {

namespace {

// Where the manager would read the files of the folder: the paths below the data folder as findings name them.
QString shown(const QString& path, const QString& dataDir, const QString& shownDir)
{
    // A path outside the data folder is returned unchanged. With dataDir "/opt/b/EN/" and shownDir
    // "EN/", the path "/opt/b/EN/res/Langs/x.lng" becomes "EN/res/Langs/x.lng".
    return path.startsWith(dataDir) ? shownDir + path.sliced(dataDir.size()) : path;
}

// table is a pointer to member, so one loop serves both the texts and the constants tables.
void compareTables(const std::vector<TLanguageTexts>& languages, QSet<QString> TLanguageTexts::*table, TCode code,
                   const QString& what, std::vector<TFinding>& findings)
{
    for (const TLanguageTexts& lacking : languages) {
        if (!lacking.loaded)
            continue;
        // The union of every loaded language's keys, the lacking one's own included; it is sorted
        // so findings come in key order.
        QSet<QString> keys;
        for (const TLanguageTexts& other : languages) {
            if (other.loaded)
                keys.unite(other.*table);
        }
        QStringList sorted(keys.cbegin(), keys.cend());
        sorted.sort();
        for (const QString& key : std::as_const(sorted)) {
            if ((lacking.*table).contains(key))
                continue;
            QStringList setters;
            // Each code is listed once, in the order of languages, even if two folders share it.
            for (const TLanguageTexts& other : languages) {
                if (other.loaded && (other.*table).contains(key) && !setters.contains(other.code))
                    setters << other.code;
            }
            findings.push_back(MakeFinding(code, lacking.shownFile,
                                           lacking.code + QStringLiteral(" has no ") + what + u' ' + key +
                                               QStringLiteral(", which ") + setters.join(QStringLiteral(", ")) +
                                               QStringLiteral(" sets: after a switch to ") + lacking.code +
                                               QStringLiteral(" the window keeps the previous language's text")));
        }
    }
}

} // namespace

TLanguageTexts CheckLanguageFiles(const QString& dataDir, const QString& shownDir, std::vector<TFinding>& findings)
{
    TLanguageTexts language;
    // The code is the folder's last path component, "EN" for ".../EN/".
    language.code = QDir(dataDir).dirName();
    const QString folder = dataDir + LanguageFolder;
    language.shownFile = shownDir + LanguageFolder;

    // Texts a language lacks are told at its first file that loads.
    const LanguageFile::TFoundFiles found = LanguageFile::FindLanguageFiles(folder, false, language.code);
    // shownFile stays the language folder until a file reads; the first readable file, base files
    // before update files, replaces it.
    bool shownSet = false;
    for (const QString& path : found.baseFiles + found.updateFiles) {
        LanguageFile::TContent content;
        QString error;
        if (!LanguageFile::ReadFile(path, content, error)) {
            findings.push_back(MakeFinding(TCode::LangFileUnreadable, shown(path, dataDir, shownDir),
                                           QStringLiteral("the language file does not load: ") + error));
        } else if (!shownSet) {
            language.shownFile = shown(path, dataDir, shownDir);
            shownSet = true;
        }
    }

    // The manager itself decides which files make the language, so the tables are the window's.
    TLanguageManager manager(QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath() + QStringLiteral("/..")));
    manager.SetFolder(folder);
    manager.SetLanguageCode(language.code);
    // An empty code after SetLanguageCode counts as not found; the language then stays unloaded,
    // with empty tables.
    if (manager.LanguageCode().isEmpty()) {
        findings.push_back(MakeFinding(TCode::LangNotFound, language.shownFile,
                                       QStringLiteral("no language file for ") + language.code + QStringLiteral(" (") +
                                           QStringLiteral("*.") + language.code +
                                           QStringLiteral(".lng): the window reports \"") + manager.LastError() +
                                           QStringLiteral("\" and keeps its built-in texts")));
        return language;
    }
    language.loaded = true;
    // Only the keys are kept; the comparison needs no values.
    for (const LanguageFile::TEntry& entry : manager.Constants())
        language.constants.insert(entry.key);
    for (const LanguageFile::TEntry& entry : manager.Properties())
        language.texts.insert(entry.key);
    return language;
}

void CompareLanguages(const std::vector<TLanguageTexts>& languages, std::vector<TFinding>& findings)
{
    compareTables(languages, &TLanguageTexts::texts, TCode::LangMissingText, QStringLiteral("text for"), findings);
    compareTables(languages, &TLanguageTexts::constants, TCode::LangMissingConstant, QStringLiteral("constant"),
                  findings);
}

} // namespace CatalogueCheck
