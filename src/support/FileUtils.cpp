#include "support/FileUtils.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>

#include <cstdio>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool SystemCodePageIsUtf8()
{
    // nl_langinfo answers for LC_CTYPE as set by setlocale; before any setlocale call that is the "C"
    // locale, whatever the environment says.
    const QByteArray codeset(nl_langinfo(CODESET));
    return codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare("utf8", Qt::CaseInsensitive) == 0;
}

namespace {

// The name of the locale's character set for QStringEncoder; empty when that set is Latin-1 in effect (see
// EncodeForCodePage). Each use makes its own encoder: an encoder counts its errors from its start, and
// one moved or copied does not.
QByteArray codePageName()
{
    const QByteArray codeset(nl_langinfo(CODESET));
    if (codeset == "ANSI_X3.4-1968" || !QStringEncoder(codeset.constData()).isValid())
        return {};
    return codeset;
}

// Whether the encoder met a character its set lacks while encoding text; the result is in bytes.
bool encodeAll(const QByteArray& codeset, const QString& text, QByteArray& bytes)
{
    QStringEncoder encoder(codeset.constData());
    bytes = encoder.encode(text);
    return !encoder.hasError();
}

} // namespace

bool CodePageCanEncode(char32_t c)
{
    const QByteArray codeset = codePageName();
    if (codeset.isEmpty())
        return c < 0x100;
    QByteArray bytes;
    return encodeAll(codeset, QString::fromUcs4(&c, 1), bytes);
}

QByteArray EncodeForCodePage(const QString& text)
{
    const QByteArray codeset = codePageName();
    if (codeset.isEmpty())
        return QStringEncoder(QStringConverter::Latin1).encode(text);
    QByteArray bytes;
    if (encodeAll(codeset, text, bytes))
        return bytes;
    // The converter marks what it lacks with its own substitute byte; the question mark says it in every set.
    bytes.clear();
    for (const char32_t c : text.toUcs4()) {
        QByteArray encoded;
        bytes += encodeAll(codeset, QString::fromUcs4(&c, 1), encoded) ? encoded : QByteArray("?");
    }
    return bytes;
}

bool ReplaceFile(const QString& fileName, const QByteArray& bytes, QString* errorText)
{
    const auto fail = [errorText](const QString& reason) {
        if (errorText)
            *errorText = reason;
        return false;
    };
    const QFileInfo target(fileName);
    // QTemporaryFile makes its file with O_EXCL in the target's folder, so the rename stays on one file system.
    QTemporaryFile temporary(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return fail(temporary.errorString());
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(temporary.handle(), 0666 & ~mask) != 0 || temporary.write(bytes) != bytes.size() ||
        !temporary.flush() || ::fsync(temporary.handle()) != 0)
        return fail(temporary.error() != QFileDevice::NoError ? temporary.errorString() : qt_error_string(errno));
    temporary.close();
    if (temporary.error() != QFileDevice::NoError)
        return fail(temporary.errorString());
    // rename() replaces whatever has the name, a link included, without following it.
    if (::rename(QFile::encodeName(temporary.fileName()).constData(),
                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        return fail(qt_error_string(errno));
    temporary.setAutoRemove(false);
    return true;
}

bool SaveTextToFile(const QString& text, const QString& fileName, QIODevice::OpenMode mode, bool writeMark,
                    std::optional<QStringConverter::Encoding> encoding)
{
    QByteArray bytes;
    // The code page stands in for the Windows ANSI code page, which never has a mark; a UTF-8 locale must
    // not gain one from a caller that asks for the mark "when the encoding has one".
    if (!encoding) {
        bytes = EncodeForCodePage(text);
    } else if (!text.isEmpty()) {
        QStringEncoder encoder(*encoding,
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

    // No 8-bit or UTF-8 text holds a zero byte, but UTF-16 saved without its mark is full of them: one in
    // every pair for Latin letters, on the even side for big-endian, the odd side for little-endian.
    if (const qsizetype pairs = data.size() / 2; pairs > 0 && data.contains('\0')) {
        qsizetype evenZeros = 0;
        qsizetype oddZeros = 0;
        for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
            evenZeros += data[i] == '\0';
            oddZeros += data[i + 1] == '\0';
        }
        if (oddZeros > evenZeros)
            return decodeAfterMark(QStringConverter::Utf16LE, 0);
        if (evenZeros > oddZeros)
            return decodeAfterMark(QStringConverter::Utf16BE, 0);
    }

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

TReadStatus ReadFileBytes(const QString& path, qint64 maxSize, QByteArray& data, QString& error)
{
    data.clear();
    const auto failed = [&](TReadStatus status, const QString& text) {
        error = text;
        return status;
    };
    const auto tooLarge = [&] {
        const QString limit = maxSize >= 1024 * 1024 ? QStringLiteral("%1 MiB").arg(maxSize / (1024 * 1024))
                                                     : QStringLiteral("%1 bytes").arg(maxSize);
        return failed(TReadStatus::TooLarge, QStringLiteral("\"%1\" is larger than %2").arg(path, limit));
    };
    const auto cannotOpen = [&](int code) {
        return failed(code == ENOENT || code == ENOTDIR ? TReadStatus::Missing : TReadStatus::Failed,
                      QStringLiteral("Cannot open \"%1\": %2").arg(path, qt_error_string(code)));
    };
    const auto notRegular = [&] {
        return failed(TReadStatus::NotRegular, QStringLiteral("\"%1\" is not a regular file").arg(path));
    };

    // Checked before opening, so that no device or fifo is ever opened in the usual case.
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) != 0)
        return cannotOpen(errno);
    if (!S_ISREG(st.st_mode))
        return notRegular();
    if (st.st_size > maxSize)
        return tooLarge();
    // Should the name have become a fifo since the check, a non-blocking open returns at once instead of
    // waiting for a writer, and the check on the opened file refuses it.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return cannotOpen(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failed(TReadStatus::Failed, QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    }
    // The buffer is sized by the file, not by the limit (QIODevice::read reserves what it is asked for);
    // one byte beyond the size tells a file that grew after the check, which is then read on in chunks up
    // to one byte beyond the limit.
    const qint64 expected = std::min<qint64>(st.st_size, maxSize);
    QByteArray bytes = file.read(expected + 1);
    while (file.error() == QFileDevice::NoError && bytes.size() > expected && bytes.size() <= maxSize) {
        const QByteArray more = file.read(std::min<qint64>(64 * 1024, maxSize + 1 - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError)
        return failed(TReadStatus::Failed, QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
    if (bytes.size() > maxSize)
        return tooLarge();
    data = std::move(bytes);
    return TReadStatus::Read;
}

bool ReadTextFile(const QString& path, qint64 maxSize, QString& text, QString& error)
{
    text.clear();
    QByteArray data;
    if (ReadFileBytes(path, maxSize, data, error) != TReadStatus::Read)
        return false;
    text = DecodeText(data);
    return true;
}

int RemoveStaleSaveFiles(const QString& fileName, int minAgeSeconds)
{
    const QFileInfo info(fileName);
    const QFileInfo target(info.isSymLink() ? info.canonicalFilePath() : info.absoluteFilePath());
    if (target.fileName().isEmpty())
        return 0;
    const QString prefix = target.fileName() + u'.';
    const QDateTime cutOff = QDateTime::currentDateTimeUtc().addSecs(-minAgeSeconds);
    const auto isAsciiLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    int removed = 0;
    // The names are compared here rather than through a name filter, which would read wildcards in fileName.
    QDirIterator it(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext()) {
        it.next();
        const QString name = it.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        if (!std::all_of(suffix.begin(), suffix.end(), isAsciiLetter))
            continue;
        // QSaveFile draws each letter's case at random; a suffix that reads as a word in one case, or
        // capitalised ("backup", "BACKUP", "Backup"), is far more likely a copy someone made by hand, so such
        // names are left alone at the price of keeping one stale file in twenty.
        const QStringView tail = suffix.sliced(1);
        if (suffix.toString().isLower() || suffix.toString().isUpper() ||
            (suffix.front().isUpper() && tail.toString().isLower()))
            continue;
        if (it.fileInfo().lastModified().toUTC() > cutOff)
            continue;
        if (QFile::remove(it.filePath()))
            ++removed;
    }
    return removed;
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
