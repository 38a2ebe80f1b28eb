#pragma once

#include <QString>

// A synthetic catalogue for benchmarks: the three XML files and a tree of empty template files with the
// variants a real catalogue has (not every variant in every entry).
namespace SynthCatalogue {

struct TSynthOptions
{
    int templates = 2000;
    int styles = 4;
    int themes = 4;
    QString lang = QStringLiteral("EN");
    // One file per entry and no thumbnails: enough for memory measurements at large entry counts.
    bool minimal = false;
    quint32 seed = 20260315;
};

struct TSynthResult
{
    bool ok = false;
    QString error;
    qint64 files = 0;   // template and thumbnail files written
    qint64 folders = 0; // folders created
};

// Writes the data folder programDir/<lang>/ (programDir must exist). Existing files are overwritten.
TSynthResult WriteSynthCatalogue(const QString& programDir, const TSynthOptions& options);

} // namespace SynthCatalogue
