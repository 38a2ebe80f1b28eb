#include "support/VersionInfo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <optional>

#define BRACKORA_STR_(x) #x
#define BRACKORA_STR(x) BRACKORA_STR_(x)

namespace {

// The compiled-in version block of this program. The marker's two halves sit in one array here and
// nowhere else together, so the scan finds this block and not the code that looks for it. The array is
// not const on purpose: the compiler copies the value of a constant into the debug information, which
// would put a second marker into every unstripped program. Nothing writes to it.
// clang-format off
[[gnu::used]] char g_versionBlock[] =
    "\x7F"
    "BRACKORA_VERSIONINFO"
    "\x7F"
    "\\=" BRACKORA_STR(BRACKORA_VERSION_MAJOR) "." BRACKORA_STR(BRACKORA_VERSION_MINOR) "." BRACKORA_STR(
        BRACKORA_VERSION_PATCH) ".0\0"
    "\\VarFileInfo\\Translation=040904B0\0"
    "\\StringFileInfo\\040904B0\\ProductName=Brackora\0"
    "\\StringFileInfo\\040904B0\\FileVersion=" BRACKORA_STR(BRACKORA_VERSION_MAJOR) "." BRACKORA_STR(
        BRACKORA_VERSION_MINOR) "." BRACKORA_STR(BRACKORA_VERSION_PATCH) ".0\0"
    "\\StringFileInfo\\040904B0\\ProductVersion=" BRACKORA_VERSION "\0"
    "\\StringFileInfo\\040904B0\\FileDescription=Brackora template browser\0"
    "\0";
// clang-format on

constexpr qsizetype kMaxBlockSize = 64 * 1024;
// The longest query path a Windows version query accepts.
constexpr qsizetype kMaxQueryPath = 255;

// Finds the block in data; returns its entries, or nothing when there is no complete block.
std::optional<QByteArray> extractBlock(QByteArrayView data)
{
    const QByteArray marker = VersionBlockMarker();
    const qsizetype start = data.indexOf(marker);
    if (start < 0)
        return std::nullopt;
    const QByteArrayView rest =
        data.sliced(start + marker.size()).first(std::min(data.size() - start - marker.size(), kMaxBlockSize));
    qsizetype entryStart = 0;
    while (entryStart < rest.size()) {
        const qsizetype end = rest.indexOf('\0', entryStart);
        if (end < 0)
            return std::nullopt;
        if (end == entryStart)
            return rest.first(entryStart).toByteArray();
        entryStart = end + 1;
    }
    return std::nullopt;
}

// The window asks for the version data of its own program several times as it starts and reloads, and each
// look scans the whole file. What the scan found in the running program's file is kept for as long as the
// file keeps its size and modification time.
struct TOwnFileBlock
{
    std::mutex lock;
    QString path;
    qint64 size = -1;
    QDateTime modified;
    std::optional<QByteArray> block;
};

TOwnFileBlock& ownFileBlock()
{
    static TOwnFileBlock kept;
    return kept;
}

std::optional<QByteArray> scanFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return std::nullopt;
    std::optional<QByteArray> block;
    if (uchar* mapped = file.map(0, file.size())) {
        block = extractBlock(QByteArrayView(mapped, file.size()));
        file.unmap(mapped);
    } else {
        block = extractBlock(file.readAll());
    }
    return block;
}

} // namespace

QByteArray VersionBlockMarker()
{
    QByteArray marker;
    marker += '\x7F';
    marker += "BRACKORA";
    marker += "_VERSIONINFO";
    marker += '\x7F';
    return marker;
}

TVersionInfo::TVersionInfo(const QString& fileName) : m_fileName(fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    std::optional<QByteArray> block;
    if (QCoreApplication::instance() && fileName == QCoreApplication::applicationFilePath()) {
        TOwnFileBlock& kept = ownFileBlock();
        const std::lock_guard guard(kept.lock);
        const QDateTime modified = info.lastModified();
        if (kept.path != fileName || kept.size != info.size() || kept.modified != modified) {
            kept.block = scanFile(fileName);
            kept.path = fileName;
            kept.size = info.size();
            kept.modified = modified;
        }
        block = kept.block;
    } else {
        block = scanFile(fileName);
    }
    if (block) {
        m_block = *block;
        m_valid = true;
    }
}

QString TVersionInfo::queryValue(const QString& path) const
{
    if (!m_valid || path.size() > kMaxQueryPath)
        return {};
    const QByteArray prefix = path.toUtf8() + '=';
    qsizetype entryStart = 0;
    while (entryStart < m_block.size()) {
        qsizetype end = m_block.indexOf('\0', entryStart);
        if (end < 0)
            end = m_block.size();
        const QByteArrayView entry(m_block.constData() + entryStart, end - entryStart);
        if (entry.startsWith(prefix))
            return QString::fromUtf8(entry.sliced(prefix.size()));
        entryStart = end + 1;
    }
    return {};
}

QString TVersionInfo::Translation() const
{
    return queryValue(QStringLiteral("\\VarFileInfo\\Translation")).toUpper();
}

void TVersionInfo::FixedFileVersion(uint32_t& most, uint32_t& least) const
{
    most = 0;
    least = 0;
    const QStringList parts = queryValue(QStringLiteral("\\")).split(u'.');
    if (parts.size() != 4)
        return;
    uint32_t words[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = parts[i].toUInt(&ok);
        if (!ok || value > 0xFFFF)
            return;
        words[i] = value;
    }
    most = words[0] << 16 | words[1];
    least = words[2] << 16 | words[3];
}

QString TVersionInfo::StringValue(const QString& key) const
{
    if (!m_valid)
        return {};
    return queryValue(QStringLiteral("\\StringFileInfo\\") + Translation() + u'\\' + key);
}

QString TVersionInfo::FileVersion() const
{
    QString version = StringValue(QStringLiteral("FileVersion"));
    if (version.isEmpty() && m_valid) {
        uint32_t most = 0;
        uint32_t least = 0;
        FixedFileVersion(most, least);
        version = FormatVersion(most, least);
    }
    return version;
}

QString TVersionInfo::ProductName() const
{
    return StringValue(QStringLiteral("ProductName"));
}

QDateTime TVersionInfo::FileDate() const
{
    const QFileInfo info(m_fileName);
    if (!info.exists() || info.isDir())
        return {};
    return info.lastModified().toLocalTime();
}

QString TVersionInfo::ReleaseText() const
{
    uint32_t most = 0;
    uint32_t least = 0;
    FixedFileVersion(most, least);
    if (most != 0)
        return QString::number(most >> 16) + u'.' + QString::number(most & 0xFFFF);
    const QDateTime date = FileDate();
    if (!date.isValid())
        return {};
    return QString::number(date.date().year()) + u'.' + QString::number(date.date().month());
}

QString FormatVersion(uint32_t most, uint32_t least)
{
    return QString::number(most >> 16) + u'.' + QString::number(most & 0xFFFF) + u'.' + QString::number(least >> 16) +
           u'.' + QString::number(least & 0xFFFF);
}
