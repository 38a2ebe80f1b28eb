#pragma once

// The synthetic catalogue the catalogue benchmarks run over, and the --tree option that runs them over a
// tree of one's own instead.

#include "SynthCatalogue.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>

// A generated program folder that lives for the whole run.
struct TSynthTree
{
    QTemporaryDir dir;
    QString dataDir; // its English data folder, ending with '/'
    qint64 entries = 0;
};

inline std::unique_ptr<TSynthTree> MakeSynthTree(int templates, int styles, int themes, bool minimal = false)
{
    auto tree = std::make_unique<TSynthTree>();
    SynthCatalogue::TSynthOptions options;
    options.templates = templates;
    options.styles = styles;
    options.themes = themes;
    options.minimal = minimal;
    const SynthCatalogue::TSynthResult result = SynthCatalogue::WriteSynthCatalogue(tree->dir.path(), options);
    if (!result.ok) {
        std::fprintf(stderr, "synthetic catalogue: %s\n", qPrintable(result.error));
        return nullptr;
    }
    tree->dataDir = tree->dir.path() + QStringLiteral("/EN/");
    tree->entries = qint64(templates) * styles * themes;
    return tree;
}

// A data folder named on the command line, ending with '/'.
inline QString FolderArgument(const char* arg)
{
    QString dataDir = QFile::decodeName(arg);
    if (!dataDir.endsWith(QLatin1Char('/')))
        dataDir += QLatin1Char('/');
    return dataDir;
}

// The data folder given with --tree, if any.
inline QString& GivenTree()
{
    static QString dataDir;
    return dataDir;
}

// Takes "--tree DIR" from the front of the arguments, so the benchmark library sees only its own.
inline void TakeTreeArgument(int& argc, char**& argv)
{
    if (argc < 3 || std::strcmp(argv[1], "--tree") != 0)
        return;
    GivenTree() = FolderArgument(argv[2]);
    argv[2] = argv[0];
    argv += 2;
    argc -= 2;
}
