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

QString DecodeText(const QByteArray& data)
{
    const auto decodeAfterMark = [&data](QStringConverter::Encoding encoding, qsizetype markSize) {
        // Only the one mark is dropped; a second one would be text.
        QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
        return QString(decoder.decode(QByteArrayView(data).sliced(markSize)));
    };
    if (data.startsWith("\xFF\xFE"))
        return decodeAfterMark(QStringConverter::Utf16LE, 2);
    if (data.startsWith("\xFE\xFF"))
        return decodeAfterMark(QStringConverter::Utf16BE, 2);
    if (data.startsWith("\xEF\xBB\xBF"))
        return decodeAfterMark(QStringConverter::Utf8, 3);

    // Without a mark the files were written in the 8-bit code page of the translator's Windows. Text that is
    // valid UTF-8 is read as UTF-8 (plain ASCII is both). Anything else is taken as windows-1250, the code page
    // of the Czech translations; should that codec be missing, Latin-1 at least keeps every byte.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1250");
    if (ansi.isValid())
        return ansi.decode(data);
    return QString::fromLatin1(data);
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

bool ReadFile(const QString& path, TContent& content, QString& error)
{
    content = TContent{};
    const QFileInfo info(path);
    // Checked before opening: opening a fifo would wait for a writer.
    if (info.exists() && !info.isFile()) {
        error = u"\"%1\" is not a regular file"_s.arg(path);
        return false;
    }
    if (info.size() > MaxFileSize) {
        error = u"\"%1\" is larger than %2 MiB"_s.arg(path).arg(MaxFileSize / (1024 * 1024));
        return false;
    }
    // Nothing else writes language files while the program runs, so there is no need for the exclusive
    // access that other systems offer when opening.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = u"Cannot open \"%1\": %2"_s.arg(path, file.errorString());
        return false;
    }
    // One byte beyond the limit tells a file that grew after the size check.
    const QByteArray data = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        error = u"Cannot read \"%1\": %2"_s.arg(path, file.errorString());
        return false;
    }
    if (data.size() > MaxFileSize) {
        error = u"\"%1\" is larger than %2 MiB"_s.arg(path).arg(MaxFileSize / (1024 * 1024));
        return false;
    }
    content = ParseText(DecodeText(data));
    return true;
}

} // namespace LanguageFile
