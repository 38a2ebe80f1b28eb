#pragma once

#include <QString>

// The current language code. It names the data folder, the language files, the licence and the favourites
// section, so it is one process-wide value: "EN" until the settings or a language switch say otherwise.
const QString& LangCode();
void SetLangCode(const QString& code);
