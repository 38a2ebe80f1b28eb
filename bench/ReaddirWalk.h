#pragma once

#include <QByteArray>

#include <cstring>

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
