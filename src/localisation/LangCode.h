#pragma once

#include <QString>
#include <QStringList>

// Whether code can name a language: it names a folder, so only a plain folder name (ASCII letters, digits,
// "_" and "-") may, and a code read from a settings file never points outside the program folder.
bool IsPlainLanguageCode(const QString& code);

// The subfolders of programDir whose name can be a language code, sorted by name: the data folders the
// program can switch to.
QStringList LanguageFolders(const QString& programDir);
