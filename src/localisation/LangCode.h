#pragma once

#include <QString>
#include <QStringList>

// The current language code. It names the data folder, the language files, the licence and the favourites
// section, so it is one process-wide value: "EN" until the settings or a language switch say otherwise.
const QString& LangCode();
void SetLangCode(const QString& code);

// Whether code can name a language: it names a folder, so only a plain folder name (ASCII letters, digits,
// "_" and "-") may, and a code read from a settings file never points outside the program folder.
bool IsPlainLanguageCode(const QString& code);

// The subfolders of programDir whose name can be a language code, sorted by name: the data folders the
// program can switch to.
QStringList LanguageFolders(const QString& programDir);

class TLanguageManager;

// The one language manager of the process, created on first use (the program's entry point uses it before
// it creates the window) and alive until the program ends.
TLanguageManager& LangManager();
