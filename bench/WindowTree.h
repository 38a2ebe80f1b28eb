#pragma once

// A program folder for the real window over a synthetic catalogue: the data folder EN/ written by synthgen
// (templates x styles x themes) and the shipped English language files, so the window starts as it would in
// a portable folder. The including target defines BRACKORA_LANGS_DIR.

#include "SynthCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>

struct TWindowTree
{
    std::unique_ptr<QTemporaryDir> temporary;
    QString programDir; // ends with '/'
    QString dataDir;
};

inline bool InstallLanguageFiles(const QString& dataDir)
{
    const QDir shipped(QStringLiteral(BRACKORA_LANGS_DIR));
    const QString target = dataDir + QStringLiteral("res/Langs/");
    if (!QDir().mkpath(target))
        return false;
    const QStringList files = shipped.entryList({QStringLiteral("*.EN.lng*")}, QDir::Files);
    for (const QString& file : files) {
        QFile::remove(target + file);
        if (!QFile::copy(shipped.filePath(file), target + file))
            return false;
    }
    return !files.isEmpty();
}

// The tree of entries = templates x styles x themes under keepRoot/e<entries>/, generated there only when it
// is not there yet; in a temporary folder that ends with the tree when keepRoot is empty. Null on failure.
inline std::unique_ptr<TWindowTree> MakeWindowTree(int entries, int styles, int themes, const QString& keepRoot)
{
    auto made = std::make_unique<TWindowTree>();
    if (keepRoot.isEmpty()) {
        made->temporary = std::make_unique<QTemporaryDir>();
        made->programDir = made->temporary->path() + QLatin1Char('/');
    } else {
        made->programDir = keepRoot + QStringLiteral("/e%1/").arg(entries);
    }
    made->dataDir = made->programDir + QStringLiteral("EN/");
    if (!QFile::exists(made->dataDir + QStringLiteral("templates.xml"))) {
        QDir().mkpath(made->programDir);
        SynthCatalogue::TSynthOptions options;
        options.templates = entries / (styles * themes);
        options.styles = styles;
        options.themes = themes;
        const SynthCatalogue::TSynthResult result = SynthCatalogue::WriteSynthCatalogue(made->programDir, options);
        if (!result.ok) {
            std::fprintf(stderr, "synthetic catalogue: %s\n", qPrintable(result.error));
            return nullptr;
        }
    }
    // A settings file of an earlier run would bring back its filters and sort.
    QFile::remove(made->programDir + QStringLiteral("brackora.ini"));
    if (!InstallLanguageFiles(made->dataDir))
        return nullptr;
    return made;
}

// Takes "--trees DIR" off the front of the arguments: the folder that keeps the generated trees for later runs
// (empty when not given).
inline QString TakeTreesOption(int& argc, char**& argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--trees") != 0)
        return {};
    const QString root = QFile::decodeName(argv[2]);
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
    return root;
}

// Where the trees are kept between runs ("--trees"); empty: a temporary folder each run.
inline QString& WindowTreeRoot()
{
    static QString root;
    return root;
}

// The tree of entries templates x styles x themes, made once per process; nullptr when it cannot be made.
inline const TWindowTree* SharedWindowTree(int entries, int styles, int themes)
{
    static std::map<int, std::unique_ptr<TWindowTree>> trees;
    auto& slot = trees[entries];
    if (!slot)
        slot = MakeWindowTree(entries, styles, themes, WindowTreeRoot());
    return slot.get();
}

// Lets the window handle what is queued, paints included.
inline void SettleWindow()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Registers function once for every tree size of entries (the argument it reads with state.range(0)), small
// iterations below 100,000 entries and large ones at and above, where one iteration costs seconds.
inline void RegisterSizes(const char* name, void (*function)(benchmark::State&), std::initializer_list<int> entries,
                          int small, int large)
{
    for (const int count : entries) {
        benchmark::RegisterBenchmark(name, function)
            ->Arg(count)
            ->Iterations(count >= 100000 ? large : small)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}
