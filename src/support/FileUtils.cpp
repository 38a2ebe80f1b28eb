#include "support/FileUtils.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace FileUtils {

QString NativePath(const QString& storedPath)
{
    QString path = storedPath;
    path.replace(u'\\', u'/');
    return path;
}

bool MatchesMask(QStringView name, QStringView mask)
{
    // Greedy matching with one back-track point: the last '*' seen and where the name stood then.
    qsizetype n = 0;
    qsizetype m = 0;
    qsizetype starMask = -1;
    qsizetype starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == u'?' || (mask[m] != u'*' && mask[m] == name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == u'*') {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool FindFiles(const QString& folder, QStringList& list, const QString& mask)
{
    QString prefix = folder;
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    const bool everyFile = mask.isEmpty() || mask == u"*.*" || mask == u"*";

    QDirIterator it(prefix, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (everyFile || MatchesMask(name, mask))
            list.append(prefix + name);
    }
    return !list.isEmpty();
}

bool SaveTextToFile(const QString& text, const QString& fileName, QIODevice::OpenMode mode, bool writeMark,
                    std::optional<QStringConverter::Encoding> encoding)
{
    QByteArray bytes;
    if (!text.isEmpty()) {
        QStringEncoder encoder(encoding.value_or(QStringConverter::Latin1),
                               writeMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        bytes = encoder.encode(text);
    }

    mode |= QIODevice::WriteOnly;
    if (mode.testFlag(QIODevice::Append)) {
        QFile file(fileName);
        return file.open(mode) && file.write(bytes) == bytes.size() && file.flush();
    }
    QSaveFile file(fileName);
    // QSaveFile always starts from an empty file and refuses to be opened for reading.
    if (!file.open(mode & ~(QIODevice::ReadOnly | QIODevice::Truncate)))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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

bool ReadTextFile(const QString& path, qint64 maxSize, QString& text, QString& error)
{
    text.clear();
    const QFileInfo info(path);
    const auto tooLarge = [&] {
        error = QStringLiteral("\"%1\" is larger than %2 MiB").arg(path).arg(maxSize / (1024 * 1024));
        return false;
    };
    // Checked before opening: opening a fifo would wait for a writer.
    if (info.exists() && !info.isFile()) {
        error = QStringLiteral("\"%1\" is not a regular file").arg(path);
        return false;
    }
    if (info.size() > maxSize)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    // One byte beyond the limit tells a file that grew after the size check.
    const QByteArray data = file.read(maxSize + 1);
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (data.size() > maxSize)
        return tooLarge();
    text = DecodeText(data);
    return true;
}

QString MatchCaseBlind(const QStringList& names, const QString& name)
{
    if (names.contains(name))
        return name;
    for (const QString& candidate : names) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return {};
}

} // namespace FileUtils
