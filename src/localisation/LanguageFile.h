#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The language files of the run-time translation: how the files of one language code are found, how one
// file is decoded and split into its sections, and what each section contributes. Merging the entries of
// several files into the language tables is the language manager's business.
namespace LanguageFile {

// Files above this size are refused unread. Real language files are far smaller; the limit only keeps a
// stray large file from being read into memory whole.
inline constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

struct TFoundFiles
{
    QStringList baseFiles;   // *.CODE.lng, full paths
    QStringList updateFiles; // *.CODE.lngu, full paths
};

// The files of language code in folder, names matched without regard to case. With recursive set, the
// subfolders are searched first, depth first; the names of one folder are taken in name order. Only regular
// files (and links to them) count.
TFoundFiles FindLanguageFiles(const QString& folder, bool recursive, const QString& code);

// Keeps the files whose name (without folder) matches at least one entry of masks followed by ".*.*", with
// '*' and '?' as wildcards and without regard to case. Empty masks keep every file.
QStringList FilterByFileNames(const QStringList& files, const QStringList& masks);

// An update file (".lngu", any case) replaces entries of the base files instead of adding to them.
bool IsUpdateFile(QStringView path);

// Backslash-n becomes CR LF, then backslash-t becomes TAB. There is no escape for the backslash itself.
void ExpandEscapes(QString& text);

// The key under which a constant or property is kept: upper-cased, so one key matches every spelling.
QString TableKey(QStringView name);

// The lines of text, split at CR LF, LF or CR; a text ending in a line break ends with an empty line.
QList<QStringView> SplitLines(QStringView text);

struct TEntry
{
    QString key;
    QString value;
};

// What one file contributes, in file order (component sections in the order of their names).
struct TContent
{
    QString languageName;     // as written, escapes left alone
    QList<TEntry> constants;  // key: the name upper-cased; value unescaped
    QList<TEntry> properties; // key: section, dot and entry key, upper-cased; value unescaped
    QList<TEntry> messages;   // key: the original text, value: its translation, both unescaped
};

TContent ParseText(QStringView text);

// The text of a language file's bytes. A byte-order mark decides the encoding (UTF-16 LE or BE, UTF-8).
// Without one the bytes are UTF-16 only when most pairs hold a zero byte on the same side and the other side
// next to none; otherwise they are UTF-8, else windows-1250 (FileUtils::DecodeText). A zero byte in such a
// text is kept as U+0000, and the text ends after it.
QString DecodeText(const QByteArray& data);

// The line (from 1) of text that holds position, lines split as SplitLines splits them.
qsizetype LineNumber(QStringView text, qsizetype position);

// Reads, decodes (DecodeText) and parses the file at path. False with a message in error when the file
// cannot be read, is not a regular file, is larger than MaxFileSize, or holds a NUL character (the message
// names the file and the line); content is then left empty.
bool ReadFile(const QString& path, TContent& content, QString& error);

// A value as Qt's widgets show it: the files write a line break as CR LF, Qt breaks lines at LF and would
// show the CR.
QString DisplayText(QString value);

} // namespace LanguageFile
