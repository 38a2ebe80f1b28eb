#pragma once

#include "check/CheckFinding.h"

#include <QString>
#include <QStringList>

#include <functional>

// The checks of brackora-check: what the load of a data folder would stop at, skip or never reach, and what
// its language files lack. Each data folder is read the way the program reads it, through the catalogue and
// localisation code itself.
namespace CatalogueCheck {

struct TCheckOptions
{
    // Called from the calling thread now and then while the template folders of a data folder are looked
    // at: the data folder as given, the folders done, the folders in all.
    std::function<void(const QString& dataFolder, qint64 done, qint64 total)> progress;
    // Template folders are looked at on this many threads besides the calling one (0: on the calling one).
    int threads = 8;
};

// Checks every data folder (its name is its language code; the text of the findings names the folder as
// given), then compares their language files with each other.
TCheckResult CheckDataFolders(const QStringList& dataFolders, const TCheckOptions& options = {});

// The data folders beside the program: the language folders the window can switch to (LanguageFolders) that
// hold a catalogue file, as full paths in name order.
QStringList DefaultDataFolders(const QString& programDir);

} // namespace CatalogueCheck
