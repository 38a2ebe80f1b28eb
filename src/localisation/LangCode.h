#pragma once

#include <QString>

// The current language code. It names the data folder, the language files, the licence and the favourites
// section, so it is one process-wide value: "EN" until the settings or a language switch say otherwise.
const QString& LangCode();
void SetLangCode(const QString& code);

class TLanguageManager;

// The one language manager of the process, created on first use (the program's entry point uses it before
// it creates the window) and alive until the program ends.
TLanguageManager& LangManager();
