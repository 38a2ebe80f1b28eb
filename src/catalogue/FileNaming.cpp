#include "catalogue/FileNaming.h"

#include "support/FileUtils.h"
#include "support/TextSearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FileNaming {

using namespace CatalogueCodes;

namespace {

constexpr bool isSeriesFormat(int format)
{
    return format == 1 || format == 2; // eps, svg
}

// The code tables as bytes, for matching listed file names without decoding them.
constexpr std::array<std::string_view, PaperCount> PaperBytes = {"A3", "A4", "A5", "Letter", "Legal", ""};
constexpr std::array<std::string_view, FormatCount> ExtBytes = {"pdf", "eps", "svg", "doc", "ppt", "odg", "odt", "odp"};

// The slot a file name answers, given the part after the base name; -1 when it is no probed name.
// Probed names are base + ("-" paper ["-L"] | "") + ("." ext | "#1." ext | "#01." ext), the page forms for
// eps and svg only; the screen size (no paper part) answers its portrait slot.
int parseVariant(std::string_view rest)
{
    int paper = ScreenPaper;
    int orient = 0;
    if (!rest.empty() && rest.front() == '-') {
        rest.remove_prefix(1);
        paper = -1;
        for (int p = 0; p < ScreenPaper; ++p) {
            if (rest.starts_with(PaperBytes[p])) {
                paper = p;
                rest.remove_prefix(PaperBytes[p].size());
                break;
            }
        }
        if (paper < 0)
            return -1;
        if (rest.starts_with("-L")) {
            orient = 1;
            rest.remove_prefix(2);
        }
    }
    bool series = false;
    if (rest.starts_with("#1.")) {
        series = true;
        rest.remove_prefix(2);
    } else if (rest.starts_with("#01.")) {
        series = true;
        rest.remove_prefix(3);
    }
    if (!rest.starts_with('.'))
        return -1;
    rest.remove_prefix(1);
    for (int f = 0; f < FormatCount; ++f) {
        if (rest == ExtBytes[f])
            return series == isSeriesFormat(f) ? AvailIndex(orient, paper, f) : -1;
    }
    return -1;
}

// Whether a listed entry is a regular file, as an existence test following links would tell.
bool isRegularFile(DIR* dir, const dirent* entry)
{
#ifdef _DIRENT_HAVE_D_TYPE
    if (entry->d_type == DT_REG)
        return true;
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
        return false;
#endif
    struct stat st
    {
    };
    return fstatat(dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

// The screen size has one name for both orientations: mirror its answers and count them once.
int finishAvailability(TAvailFlags& avail)
{
    int count = 0;
    for (int o = 0; o < OrientCount; ++o) {
        for (int p = 0; p < PaperCount; ++p) {
            for (int f = 0; f < FormatCount; ++f) {
                if (o == 1 && p == ScreenPaper) {
                    avail.set(AvailIndex(1, p, f), avail.test(AvailIndex(0, p, f)));
                    continue;
                }
                if (avail.test(AvailIndex(o, p, f)))
                    ++count;
            }
        }
    }
    return count;
}

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

void applyScan(TTemplateItem& item, const TAvailScan& scan)
{
    item.SetAvailFlags(scan.avail);
    item.AvailChecked = true;
}

// One existence test per probed name below base (the data folder and the FileBase, native separators).
TAvailFlags probeFlags(const QString& base)
{
    TAvailFlags avail;
    for (int o = 0; o < OrientCount; ++o) {
        for (int p = 0; p < PaperCount; ++p) {
            const QString stem = p == ScreenPaper ? base : QString(base % u'-' % PaperNames[p] % OrientMarks[o]);
            for (int f = 0; f < FormatCount; ++f) {
                bool exists;
                if (isSeriesFormat(f))
                    exists = fileExists(stem % u"#1." % FormatExts[f]) || fileExists(stem % u"#01." % FormatExts[f]);
                else
                    exists = fileExists(stem % u'.' % FormatExts[f]);
                avail.set(AvailIndex(o, p, f), exists);
            }
        }
    }
    return avail;
}

// The errors that prove a path names nothing; any other (no permission, a loop of links, an I/O error, no
// file handles left) leaves open whether it is there.
bool isAbsence(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

} // namespace

QString ThumbPath(const QString& fileBase, const QString& id)
{
    QString path = fileBase;
    const QString folder = id + QLatin1Char('\\');
    return path.replace(folder, folder + QStringLiteral("_thumbs\\"), Qt::CaseSensitive);
}

TAvailScan ScanTemplateFolder(const QString& dataDir, const QString& fileBase)
{
    const QString native = FileUtils::NativePath(fileBase);
    const qsizetype cut = native.lastIndexOf(QLatin1Char('/')) + 1;
    const QByteArray folder = QFile::encodeName(dataDir + QStringView(native).left(cut));
    const QByteArray base = QFile::encodeName(native.mid(cut));

    TAvailScan scan;
    // One listing answers every probe.
    DIR* dir = opendir(folder.constData());
    if (!dir) {
        scan.folderUnreadable = !isAbsence(errno);
        return scan;
    }
    scan.folderFound = true;
    const std::string_view baseView(base.constData(), size_t(base.size()));
    for (;;) {
        // readdir tells the end of the listing from an error only through errno.
        errno = 0;
        const dirent* entry = readdir(dir);
        if (!entry) {
            scan.folderUnreadable = errno != 0;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name.size() <= baseView.size() || !name.starts_with(baseView))
            continue;
        const int slot = parseVariant(name.substr(baseView.size()));
        if (slot < 0 || scan.avail.test(slot))
            continue;
        if (isRegularFile(dir, entry))
            scan.avail.set(slot, true);
    }
    closedir(dir);
    scan.count = finishAvailability(scan.avail);
    return scan;
}

TAvailScan ScanAvailability(const QString& dataDir, TTemplateItem& item)
{
    const TAvailScan scan = ScanTemplateFolder(dataDir, item.FileBase());
    applyScan(item, scan);
    return scan;
}

TAvailScan ScanTemplateFolderByProbe(const QString& dataDir, const QString& fileBase)
{
    const QString base = dataDir + FileUtils::NativePath(fileBase);
    TAvailScan scan;
    // The folder test opens the folder, as the listing does, so that both tell an unreadable folder alike.
    const QByteArray folder = QFile::encodeName(base.left(base.lastIndexOf(QLatin1Char('/')) + 1));
    DIR* dir = opendir(folder.constData());
    if (!dir) {
        scan.folderUnreadable = !isAbsence(errno);
        return scan;
    }
    closedir(dir);
    scan.folderFound = true;
    scan.avail = probeFlags(base);
    scan.count = finishAvailability(scan.avail);
    return scan;
}

TAvailScan ScanAvailabilityByProbe(const QString& dataDir, TTemplateItem& item)
{
    const TAvailScan scan = ScanTemplateFolderByProbe(dataDir, item.FileBase());
    applyScan(item, scan);
    return scan;
}

int CheckAvailability(const QString& dataDir, TTemplateItem& item)
{
    return ScanAvailability(dataDir, item).count;
}

int CheckAvailabilityByProbe(const QString& dataDir, TTemplateItem& item)
{
    TAvailScan scan;
    scan.avail = probeFlags(dataDir + FileUtils::NativePath(item.FileBase()));
    scan.count = finishAvailability(scan.avail);
    applyScan(item, scan);
    return scan.count;
}

void EnsureAvailability(const QString& dataDir, TTemplateItem& item)
{
    if (!item.AvailChecked)
        CheckAvailability(dataDir, item);
}

TPreview FindPreview(const QString& dataDir, const TTemplateItem& item, int paper, bool landscape)
{
    if (paper < 0 || paper >= PaperCount)
        paper = DefaultPaper;
    const QString thumbs = dataDir + FileUtils::NativePath(ThumbPath(item.FileBase(), item.ID));
    const QString landscapeMark = landscape ? QStringLiteral("-L") : QString();
    // Screen thumbnails carry the landscape mark whatever the orientation.
    const QString sized = paper == ScreenPaper ? QString(thumbs + QStringLiteral("-L"))
                                               : QString(thumbs % u'-' % PaperNames[paper] % landscapeMark);
    const QString generic = thumbs + landscapeMark;
    for (const QString& stem : {sized, generic}) {
        const QString single = stem + QStringLiteral(".gif");
        if (fileExists(single))
            return {TPreviewKind::Single, single};
        const QString prefix = stem + QLatin1Char('#');
        for (const QStringView first : {u"1.gif", u"01.gif", u"001.gif"}) {
            if (fileExists(prefix + first))
                return {TPreviewKind::Series, prefix};
        }
    }
    return {};
}

QStringList ListPages(const QString& seriesPrefix)
{
    const qsizetype cut =
        std::max(seriesPrefix.lastIndexOf(QLatin1Char('/')), seriesPrefix.lastIndexOf(QDir::separator())) + 1;
    QStringList pages;
    FileUtils::FindFiles(seriesPrefix.left(cut), pages, seriesPrefix.mid(cut) + QStringLiteral("*.gif"));
    TextSearch::SortCaseBlind(pages);
    return pages;
}

QString PageSuffix(const QString& formatName, bool pagesShown, int position, int maximum)
{
    if (formatName != u"eps" && formatName != u"svg")
        return {};
    if (!pagesShown)
        return QStringLiteral("#1");
    // Page numbers in file names have two digits once a series reaches ten pages.
    if (maximum < 10 || position > 9)
        return QLatin1Char('#') + QString::number(position);
    return QStringLiteral("#0") + QString::number(position);
}

QString TemplateFileName(const QString& dataDir, const TTemplateItem& item, const QString& formatName,
                         const QString& paperText, bool landscape, const QString& pageSuffix)
{
    const QString base = dataDir + FileUtils::NativePath(item.FileBase());
    if (formatName == u"ppt" || formatName == u"odp")
        return base % u'.' % formatName;
    return base % u'-' % paperText % (landscape ? QStringView(u"-L") : QStringView()) % pageSuffix % u'.' % formatName;
}

QString BaseName(const QString& fileBase)
{
    return fileBase.mid(fileBase.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace FileNaming
