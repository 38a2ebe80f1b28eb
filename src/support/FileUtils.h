#pragma once

#include <QIODevice>
#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <optional>

namespace FileUtils {

// Stored relative paths (FileBase, paths below a data folder) keep the backslash as separator. This is
// the one place that maps such a path onto the file system's separator.
QString NativePath(const QString& storedPath);

// Appends folder + name of every file (not folder) of folder matching mask ("" means every file),
// hidden files included, in listing order. The list is not cleared; true when it is non-empty afterwards.
bool FindFiles(const QString& folder, QStringList& list, const QString& mask);

// Writes text to fileName with the given open mode. Without an encoding the system's 8-bit code page is
// used. writeMark writes the encoding's byte-order mark first when it has one. False on any failure.
bool SaveTextToFile(const QString& text, const QString& fileName,
                    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate, bool writeMark = true,
                    std::optional<QStringConverter::Encoding> encoding = std::nullopt);

} // namespace FileUtils
