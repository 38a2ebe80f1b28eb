#include "localisation/LanguageFile.h"

#include "support/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView HeaderSection = u"quorvanta language file";
constexpr QStringView ConstantsSection = u"constants";
constexpr QStringView MessagesSection = u"messages";
constexpr QStringView LanguageNameKey = u"languagename";

// Blanks, tabs and every other control character, as the files' own editors treat them.
QStringView trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start].unicode() <= 0x20)
        ++start;
    while (end > start && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(start, end - start);
}

bool sameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void sortByName(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int blind = a.compare(b, Qt::CaseInsensitive);
        return blind != 0 ? blind < 0 : a < b;
    });
}

void findInto(const QString& folder, bool recursive, const QString& baseMask, const QString& updateMask,
              LanguageFile::TFoundFiles& found, QSet<QString>& searched)
{
    QString prefix = folder;
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    const QDir dir(prefix);

    if (recursive) {
        QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
        sortByName(subfolders);
        for (const QString& name : subfolders) {
            // A link back up the tree would otherwise be searched without end.
            const QString canonical = QFileInfo(prefix + name).canonicalFilePath();
            if (canonical.isEmpty() || searched.contains(canonical))
                continue;
            searched.insert(canonical);
            findInto(prefix + name, recursive, baseMask, updateMask, found, searched);
        }
    }

    // Without QDir::System, fifos, sockets, devices and broken links stay out of the listing.
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::NoSort);
    sortByName(files);
    for (const QString& name : files) {
        const QString lowered = name.toLower();
        if (FileUtils::MatchesMask(lowered, baseMask))
            found.baseFiles.append(prefix + name);
        else if (FileUtils::MatchesMask(lowered, updateMask))
            found.updateFiles.append(prefix + name);
    }
}

// Message lines are taken whole; only an entry line was split at its "=", and the blanks around that "="
// are gone.
QString messageLine(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return line.toString();
    return trimmed(line.left(eq)) + u'=' + trimmed(line.mid(eq + 1));
}

struct TSection
{
    QString name;
    QList<QStringView> lines; // trimmed, without empty and comment lines
};

bool splitEntry(QStringView line, QStringView& key, QStringView& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = trimmed(line.left(eq));
    value = trimmed(line.mid(eq + 1));
    return true;
}

QString unescaped(QStringView value)
{
    QString text = value.toString();
    LanguageFile::ExpandEscapes(text);
    return text;
}

} // namespace

namespace LanguageFile {

TFoundFiles FindLanguageFiles(const QString& folder, bool recursive, const QString& code)
{
    TFoundFiles found;
    if (folder.isEmpty())
        return found;
    const QString lowerCode = code.toLower();
    QSet<QString> searched{QFileInfo(folder).canonicalFilePath()};
    findInto(folder, recursive, u"*."_s + lowerCode + u".lng"_s, u"*."_s + lowerCode + u".lngu"_s, found, searched);
    return found;
}

QStringList FilterByFileNames(const QStringList& files, const QStringList& masks)
{
    if (masks.isEmpty())
        return files;
    QStringList lowerMasks;
    for (const QString& mask : masks)
        lowerMasks.append(mask.toLower() + u".*.*"_s);
    QStringList kept;
    for (const QString& path : files) {
        const QString name = path.mid(path.lastIndexOf(u'/') + 1).toLower();
        if (std::any_of(lowerMasks.cbegin(), lowerMasks.cend(),
                        [&name](const QString& mask) { return FileUtils::MatchesMask(name, mask); }))
            kept.append(path);
    }
    return kept;
}

bool IsUpdateFile(QStringView path)
{
    return path.endsWith(u".lngu", Qt::CaseInsensitive);
}

void ExpandEscapes(QString& text)
{
    // Line breaks first: "\\n" is a backslash and a line break, and the replaced text never forms a new "\t".
    text.replace(u"\\n"_s, u"\r\n"_s);
    text.replace(u"\\t"_s, u"\t"_s);
}

QString TableKey(QStringView name)
{
    return name.toString().toUpper();
}

QList<QStringView> SplitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.mid(start));
    return lines;
}

TContent ParseText(QStringView text)
{
    QList<TSection> sections;
    QHash<QString, qsizetype> sectionIndex; // lower-cased name -> position in sections
    qsizetype current = -1;
    for (const QStringView rawLine : SplitLines(text)) {
        const QStringView line = trimmed(rawLine);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = trimmed(line.mid(1, line.size() - 2)).toString();
            const QString lowered = name.toLower();
            // A repeated section replaces the earlier one wholly; the earlier one is never read.
            const auto found = sectionIndex.constFind(lowered);
            if (found != sectionIndex.cend()) {
                current = *found;
                sections[current] = TSection{name, {}};
            } else {
                current = sections.size();
                sectionIndex.insert(lowered, current);
                sections.append(TSection{name, {}});
            }
            continue;
        }
        if (current >= 0)
            sections[current].lines.append(line);
    }

    TContent content;
    QList<const TSection*> components;
    for (const TSection& section : sections) {
        QStringView key;
        QStringView value;
        if (sameText(section.name, HeaderSection)) {
            for (const QStringView line : section.lines) {
                if (splitEntry(line, key, value) && sameText(key, LanguageNameKey))
                    content.languageName = value.toString();
            }
        } else if (sameText(section.name, ConstantsSection)) {
            for (const QStringView line : section.lines) {
                if (splitEntry(line, key, value))
                    content.constants.append(TEntry{TableKey(key), unescaped(value)});
            }
        } else if (sameText(section.name, MessagesSection)) {
            // Pairs are counted over the remaining lines, so a comment between an original and its
            // translation does not break the pair; a last line without a partner is dropped.
            for (qsizetype i = 0; i + 1 < section.lines.size(); i += 2)
                content.messages.append(
                    TEntry{unescaped(messageLine(section.lines[i])), unescaped(messageLine(section.lines[i + 1]))});
        } else {
            components.append(&section);
        }
    }

    std::stable_sort(components.begin(), components.end(), [](const TSection* a, const TSection* b) {
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
    for (const TSection* section : components) {
        QStringView key;
        QStringView value;
        for (const QStringView line : section->lines) {
            if (splitEntry(line, key, value))
                content.properties.append(TEntry{TableKey(QString(section->name + u'.' + key)), unescaped(value)});
        }
    }
    return content;
}

QString DecodeText(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF") || data.startsWith("\xEF\xBB\xBF"))
        return FileUtils::DecodeText(data);
    // UTF-16 saved without its mark has a zero byte in every pair of a Latin letter, always on the same side:
    // odd for little-endian, even for big-endian. A zero byte or two anywhere else do not make a file UTF-16.
    qsizetype evenZeros = 0;
    qsizetype oddZeros = 0;
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        evenZeros += data[i] == '\0';
        oddZeros += data[i + 1] == '\0';
    }
    const qsizetype pairs = data.size() / 2;
    const auto mostly = [pairs](qsizetype zeros, qsizetype otherZeros) {
        return zeros * 2 >= pairs && otherZeros * 16 <= zeros;
    };
    QStringConverter::Encoding utf16 = QStringConverter::Utf8;
    if (pairs > 0 && mostly(oddZeros, evenZeros))
        utf16 = QStringConverter::Utf16LE;
    else if (pairs > 0 && mostly(evenZeros, oddZeros))
        utf16 = QStringConverter::Utf16BE;
    if (utf16 != QStringConverter::Utf8) {
        QStringDecoder decoder(utf16, QStringConverter::Flag::Stateless);
        return decoder.decode(data);
    }
    if (const qsizetype nul = data.indexOf('\0'); nul >= 0) {
        // Not UTF-16: a zero byte is a stray one. The text up to it, each byte one character, has the same
        // line breaks as the file, and the NUL stays in the text for ReadFile to report.
        return QString::fromLatin1(data.left(nul)) + QChar(0);
    }
    return FileUtils::DecodeText(data);
}

qsizetype LineNumber(QStringView text, qsizetype position)
{
    return SplitLines(text.left(position)).size();
}

bool ReadFile(const QString& path, TContent& content, QString& error)
{
    content = TContent{};
    // Nothing else writes language files while the program runs, so there is no need for the exclusive
    // access that other systems offer when opening.
    QByteArray data;
    if (FileUtils::ReadFileBytes(path, MaxFileSize, data, error) != FileUtils::TReadStatus::Read)
        return false;
    const QString text = DecodeText(data);
    // A NUL is no character of any text: the file is damaged or in an encoding it does not say. Guessing
    // would translate the window with garbage, so the file is refused and the person told where to look.
    if (const qsizetype nul = text.indexOf(QChar(0)); nul >= 0) {
        error = u"\"%1\", line %2: the file holds a NUL character; a language file is UTF-8 or 8-bit text without "
                "one, or UTF-16 with its byte-order mark"_s.arg(path)
                    .arg(LineNumber(text, nul));
        return false;
    }
    content = ParseText(text);
    return true;
}

QString DisplayText(QString value)
{
    value.replace(u"\r\n"_s, u"\n"_s);
    return value;
}

} // namespace LanguageFile
