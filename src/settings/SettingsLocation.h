#pragma once

#include <QString>

// Where the settings file lives. The portable folder keeps its settings beside the executable; an installed
// program's folder belongs to root, so there the settings move to the person's configuration folder.
namespace Settings {

// The settings file for the program folder programDir (with or without a trailing '/'). The file beside the
// executable while a save there can succeed: the folder takes a new file and an existing file opens for
// writing. Otherwise brackora.ini in QStandardPaths::AppConfigLocation (below ~/.config when XDG_CONFIG_HOME
// is relative, which the XDG rules say to ignore): when that file does not exist yet,
// its folders are created and it starts as a copy of the file beside the executable, if there is one, so
// stored choices and favourites carry over; a file already there is used as it is. When the configuration
// folder cannot be written either, the file beside the executable, whose save then fails and says why.
// Nothing is ever written into a folder found not writable.
QString SettingsFilePath(const QString& programDir);

} // namespace Settings
