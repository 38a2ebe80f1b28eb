#pragma once

// What the benchmarks share: the clock of one measured piece, the readdir floor and a plain catalogue load.

#include "catalogue/CatalogueLoader.h"

#include <QByteArray>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

// The readdir walk of a whole folder tree: the lowest cost of reading the directory metadata once, the
// floor the catalogue load is measured against. Returns the number of entries met.
inline qint64 WalkPosix(const QByteArray& folder)
{
    DIR* dir = opendir(folder.constData());
    if (!dir)
        return 0;
    qint64 count = 0;
    while (const dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ++count;
        bool isDir = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st
            {
            };
            isDir = fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        }
        if (isDir)
            count += WalkPosix(folder + '/' + entry->d_name);
    }
    closedir(dir);
    return count;
}

// Wall-clock seconds of one call of work.
inline double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Loads the English catalogue of dataDir with the availability found one test per name (probe) or by
// listing, the listings on threads or one after another (serial); the number of entries.
inline size_t LoadCatalogueItems(const QString& dataDir, bool probe, bool serial = false)
{
    TCatalogue catalogue;
    TLoadHooks hooks;
    hooks.probeAvailability = probe;
    hooks.serialListing = serial;
    const TLoadResult result = LoadCatalogueData(catalogue, dataDir, QStringLiteral("EN"), hooks);
    if (!result.ok)
        std::fprintf(stderr, "load failed: %s\n", qPrintable(result.error));
    return catalogue.Items.size();
}
