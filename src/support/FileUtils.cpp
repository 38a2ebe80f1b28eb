#include "support/FileUtils.h"

#include <QDirIterator>
#include <QFile>
#include <QSaveFile>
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

} // namespace FileUtils
