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
// The mask knows '*' (any run of characters) and '?' (one character); every other character stands for
// itself, in its letter case, as names differing in case are different files here. "*.*" is every file.
// Only regular files (and links to them) count: fifos, sockets and devices are not template files.
bool FindFiles(const QString& folder, QStringList& list, const QString& mask);

// True when name matches mask in the sense of FindFiles.
bool MatchesMask(QStringView name, QStringView mask);

// Whether the system's 8-bit code page is UTF-8: the character set of the locale the application set
// (QCoreApplication sets it from the environment on Unix) is UTF-8.
bool SystemCodePageIsUtf8();

// Encodes text in the character set of the locale the application set, with '?' for each character the set
// lacks. The "C" locale's ASCII counts as Latin-1 (ISO-8859-1), the 8-bit set such programs pass through, and
// so does a set Qt cannot convert.
QByteArray EncodeForCodePage(const QString& text);
// Whether the locale's character set holds c (always for UTF-8).
bool CodePageCanEncode(char32_t c);

// Writes text to fileName with the given open mode. Without an encoding the system's 8-bit code page is
// used (EncodeForCodePage); it has no byte-order mark, so none is written then, whatever writeMark says. With an encoding,
// writeMark writes that encoding's byte-order mark first when it has one. An empty text gives an empty
// file, without mark.
// False on any failure. A truncating write goes through a temporary file, so a failure leaves the old file
// whole; an appending write (QIODevice::Append) changes the file in place.
bool SaveTextToFile(const QString& text, const QString& fileName,
                    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate, bool writeMark = true,
                    std::optional<QStringConverter::Encoding> encoding = std::nullopt);

// Decodes a whole text file. A byte-order mark selects UTF-16 LE, UTF-16 BE or UTF-8 and is not part of
// the text. Without one, text with zero bytes is UTF-16 whose mark was lost (the side the zeros fall on tells
// the byte order); text that is valid UTF-8 is read as UTF-8; anything else is taken as windows-1250, the
// 8-bit code page of the Czech texts these files were written in (Latin-1 should that codec be missing).
QString DecodeText(const QByteArray& data);

// Puts bytes in place of fileName: they go to a new temporary file beside it, which takes the name by a
// rename only once written, flushed and synced, so every failure (a full disk included) is seen before and
// leaves the old file whole. A link at the name is replaced by the file, never followed: in a folder others
// can write, a planted link cannot send the write elsewhere. The file is readable by all, as the umask
// allows. False on any failure, with the reason in errorText when given.
bool ReplaceFile(const QString& fileName, const QByteArray& bytes, QString* errorText = nullptr);

// How ReadFileBytes ended; every outcome but Read leaves data empty and says why in error.
enum class TReadStatus { Read, Missing, NotRegular, TooLarge, Failed };

// Reads the file at path whole when it is a regular file (or a link to one) of at most maxSize bytes.
// Nothing else is ever opened for reading: a fifo would block the reader, and a device such as /dev/zero
// never ends.
TReadStatus ReadFileBytes(const QString& path, qint64 maxSize, QByteArray& data, QString& error);

// Reads the regular file at path whole and decodes it with DecodeText. False with a message in error when
// it is not a regular file (a fifo would block the reader), is larger than maxSize bytes or cannot be read.
bool ReadTextFile(const QString& path, qint64 maxSize, QString& text, QString& error);

// Removes what a save of fileName through QSaveFile leaves behind when the process dies between creating
// its temporary file and renaming it over fileName: regular files beside fileName's target (QSaveFile
// follows links) named like it plus "." and six ASCII letters, last written at least minAgeSeconds ago,
// so another process's save still under way is never touched. Returns the number removed.
int RemoveStaleSaveFiles(const QString& fileName, int minAgeSeconds = 60);

// The entry of names that is name: its exact spelling first, else one that differs only in letter case;
// empty when there is none. Names the program builds from a code may differ in case from those on disk.
QString MatchCaseBlind(const QStringList& names, const QString& name);

} // namespace FileUtils
