/*
 * Decides which variants of a template exist below a data folder, and builds the names of template
 * files, thumbnails and page series. A variant is a slot of TAvailFlags chosen by AvailIndex from
 * orientation, paper and format. ScanTemplateFolder lists the template folder once and maps each
 * entry through ParseNameTail and AvailabilitySlot to a slot. The ByProbe functions test each
 * expected name instead. Both paths end in CountVariants, which also copies the screen slot
 * between orientations. The Check and Scan functions that take an item store the flags on it and
 * mark it checked.
 */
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

constexpr std::string_view LandscapeBytes = Bytes(LandscapeMark);
constexpr std::string_view ThumbnailExtBytes = "gif";

// Case folding covers ASCII letters only, so bytes outside 'A' to 'Z' must match exactly; for
// example "PDF" equals "pdf" when caseBlind, but sizes must agree first.
bool sameBytes(std::string_view a, std::string_view b, bool caseBlind)
{
    if (a.size() != b.size())
        return false;
    if (!caseBlind)
        return a == b;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Takes word off the front of text when it is there.
bool take(std::string_view& text, std::string_view word, bool caseBlind)
{
    if (text.size() < word.size() || !sameBytes(text.substr(0, word.size()), word, caseBlind))
        return false;
    text.remove_prefix(word.size());
    return true;
}

// The part of text up to the next separator of the naming rule, for telling which part is at fault.
std::string_view token(std::string_view text)
{
    // find_first_of yields npos when no separator follows, and min clamps that to the whole text;
    // for example "A4x.pdf" gives "A4x".
    return text.substr(0, std::min(text.find_first_of("-#."), text.size()));
}

// The slot a file name answers, given the part after the base name; -1 when it is no probed name.
int parseVariant(std::string_view rest)
{
    return AvailabilitySlot(ParseNameTail(rest, TNameKind::TemplateFile));
}

// Whether a listed entry is a regular file, as an existence test following links would tell.
bool isRegularFile(DIR* dir, const dirent* entry)
{
#ifdef _DIRENT_HAVE_D_TYPE
    // A known d_type settles the question without a system call; DT_UNKNOWN and links fall through
    // to fstatat, which follows the link (flags 0), so a link to a regular file counts.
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
    // A screen stem has no paper or orientation part, so both orientations probe the same names
    // there.
    for (int o = 0; o < OrientCount; ++o) {
        for (int p = 0; p < PaperCount; ++p) {
            const QString stem = p == ScreenPaper ? base : QString(base % u'-' % PaperNames[p] % OrientMarks[o]);
            for (int f = 0; f < FormatCount; ++f) {
                bool exists;
                // A page series counts when its first page exists, under either numbering.
                if (IsPageSeriesFormat(f))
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

bool IsPageSeriesFormat(int format)
{
    return format >= 0 && format < FormatCount && CatalogueCodes::IsPageSeriesFormat(TFormat(format));
}

TNameTail ParseNameTail(std::string_view tail, TNameKind kind, bool caseBlind)
{
    TNameTail parts;
    const auto fault = [&parts](TNameTail::TFault what, std::string_view text) {
        parts.fault = what;
        parts.faultText = text;
        return parts;
    };
    std::string_view rest = tail;
    // The tail is read in the order "-paper[mark]", then "#page", then ".ext", each part optional
    // except the extension. Paper names match as prefixes, the first in PaperNames order winning.
    if (rest.starts_with('-')) {
        std::string_view code = rest.substr(1);
        for (int p = 0; p < ScreenPaper; ++p) {
            if (take(code, Bytes(PaperNames[p]), caseBlind)) {
                parts.paper = p;
                rest = code;
                break;
            }
        }
        // paper still at ScreenPaper means no paper name matched after the '-'.
        if (parts.paper == ScreenPaper) {
            // "-L" alone: a thumbnail without paper code, in landscape.
            const std::string_view mark = LandscapeBytes.substr(1);
            // The token must be exactly the mark, so any longer token is a paper fault; other
            // kinds of name may not omit the paper.
            if (kind != TNameKind::Thumbnail || token(code).size() != mark.size() || !take(code, mark, caseBlind))
                return fault(TNameTail::TFault::Paper, token(code));
            parts.orient = 1;
            rest = code;
        } else if (take(rest, LandscapeBytes, caseBlind)) {
            parts.orient = 1;
        }
    }
    if (rest.starts_with('#')) {
        // find_first_not_of starts after the '#'; npos is clamped to the size, and 1 is taken off
        // for the '#'. For example "#12.pdf" gives 3 - 1 = 2 digits, page "12", rest ".pdf";
        // "#.pdf" gives 0 and a page fault on "#".
        const size_t digits = std::min(rest.find_first_not_of("0123456789", 1), rest.size()) - 1;
        if (digits == 0)
            return fault(TNameTail::TFault::Page, rest.substr(0, std::min(rest.find('.'), rest.size())));
        parts.page = rest.substr(1, digits);
        rest.remove_prefix(1 + digits);
    }
    if (!rest.starts_with('.'))
        return fault(TNameTail::TFault::Text, rest.substr(0, std::min(rest.find('.'), rest.size())));
    rest.remove_prefix(1);
    // The whole remainder must equal an extension, so a name such as "x.pdf.bak" is an extension
    // fault.
    if (kind == TNameKind::Thumbnail)
        return sameBytes(rest, ThumbnailExtBytes, caseBlind) ? parts : fault(TNameTail::TFault::Extension, rest);
    for (int f = 0; f < FormatCount; ++f) {
        if (sameBytes(rest, Bytes(FormatExts[f]), caseBlind)) {
            parts.format = f;
            return parts;
        }
    }
    return fault(TNameTail::TFault::Extension, rest);
}

int AvailabilitySlot(const TNameTail& tail)
{
    if (tail.fault != TNameTail::TFault::None || tail.format < 0)
        return -1;
    // The probe asks for "#1." and then "#01." of a series, and for no page part otherwise.
    const bool pageFound = tail.page == "1" || tail.page == "01";
    // Other pages of a series, and page parts on single-file formats, answer no slot, so they
    // never set a flag.
    if (IsPageSeriesFormat(tail.format) ? !pageFound : !tail.page.empty())
        return -1;
    return AvailIndex(tail.orient, tail.paper, tail.format);
}

// Mutates avail: the landscape screen slot is overwritten with the portrait one and not counted.
// For example, a screen PDF sets both bits but adds 1 to the count.
int CountVariants(TAvailFlags& avail)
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

QString ThumbPath(const QString& fileBase, const QString& id)
{
    QString path = fileBase;
    const QString folder = id + QLatin1Char('\\');
    // Every case-sensitive occurrence of "id\" in the FileBase gains the thumbnail folder after
    // it.
    return path.replace(folder, QString(folder % ThumbFolder % u'\\'), Qt::CaseSensitive);
}

TAvailScan ScanTemplateFolder(const QString& dataDir, const QString& fileBase)
{
    const QString native = FileUtils::NativePath(fileBase);
    // The cut falls after the last '/', or at 0 when there is none; the folder goes with dataDir,
    // and the rest is the prefix every variant's name begins with.
    const qsizetype cut = native.lastIndexOf(QLatin1Char('/')) + 1;
    const QByteArray folder = QFile::encodeName(dataDir + QStringView(native).left(cut));
    const QByteArray base = QFile::encodeName(native.mid(cut));

    TAvailScan scan;
    // One listing answers every probe.
    DIR* dir = opendir(folder.constData());
    if (!dir) {
        // ENOENT and ENOTDIR leave folderFound false with nothing unreadable; any other errno
        // marks the folder unreadable.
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
            // A nonzero errno means the listing broke off; the slots found so far are kept and the
            // folder still counts as found.
            scan.folderUnreadable = errno != 0;
            break;
        }
        const std::string_view name(entry->d_name);
        // The comparison is byte-wise and case-sensitive, and the base alone (an empty tail) is
        // skipped.
        if (name.size() <= baseView.size() || !name.starts_with(baseView))
            continue;
        const int slot = parseVariant(name.substr(baseView.size()));
        // A slot already set needs no second file-type check.
        if (slot < 0 || scan.avail.test(slot))
            continue;
        if (isRegularFile(dir, entry))
            scan.avail.set(slot, true);
    }
    closedir(dir);
    scan.count = CountVariants(scan.avail);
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
    scan.count = CountVariants(scan.avail);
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
    // No folder test runs here, so folderFound and folderUnreadable are not looked at; only the
    // count and flags are used.
    TAvailScan scan;
    scan.avail = probeFlags(dataDir + FileUtils::NativePath(item.FileBase()));
    scan.count = CountVariants(scan.avail);
    applyScan(item, scan);
    return scan.count;
}

void EnsureAvailability(const QString& dataDir, TTemplateItem& item)
{
    // Scans by listing only when the item was never checked; flags already set by either path are
    // kept.
    if (!item.AvailChecked)
        CheckAvailability(dataDir, item);
}

TPreview FindPreview(const QString& dataDir, const TTemplateItem& item, int paper, bool landscape)
{
    const QString thumbs = dataDir + FileUtils::NativePath(ThumbPath(item.FileBase(), item.ID));
    return FindPreviewBy(thumbs, paper, landscape, fileExists);
}

TPreview FindPreviewBy(const QString& thumbStem, int paper, bool landscape,
                       const std::function<bool(const QString& path)>& exists)
{
    // A paper out of range falls back to DefaultPaper.
    if (paper < 0 || paper >= PaperCount)
        paper = DefaultPaper;
    const QLatin1String landscapeMark = OrientMarks[landscape ? 1 : 0];
    // Screen thumbnails carry the landscape mark whatever the orientation.
    const QString sized = paper == ScreenPaper ? QString(thumbStem + OrientMarks[1])
                                               : QString(thumbStem % u'-' % PaperNames[paper] % landscapeMark);
    const QString generic = thumbStem + landscapeMark;
    // The paper-specific stem is tried before the generic one, and in each a single thumbnail
    // before a series.
    for (const QString& stem : {sized, generic}) {
        const QString single = stem + ThumbnailExtension;
        if (exists(single))
            return {TPreviewKind::Single, single};
        const QString prefix = stem + QLatin1Char('#');
        // A series is recognised by its first page under any of three numberings; the prefix
        // returned ends with '#'.
        for (const QStringView first : {u"1", u"01", u"001"}) {
            if (exists(prefix % first % ThumbnailExtension))
                return {TPreviewKind::Series, prefix};
        }
    }
    return {};
}

QStringList ListPages(const QString& seriesPrefix)
{
    // The later of '/' and the native separator splits folder from name, so either kind of path
    // works.
    const qsizetype cut =
        std::max(seriesPrefix.lastIndexOf(QLatin1Char('/')), seriesPrefix.lastIndexOf(QDir::separator())) + 1;
    QStringList pages;
    FileUtils::FindFiles(seriesPrefix.left(cut), pages, SeriesPageMask(seriesPrefix.mid(cut)));
    TextSearch::SortCaseBlind(pages);
    return pages;
}

QString SeriesPageMask(const QString& seriesPrefixName)
{
    return seriesPrefixName % u'*' % ThumbnailExtension;
}

QString PageSuffix(std::optional<TFormat> format, bool pagesShown, int position, int maximum)
{
    if (!format || !CatalogueCodes::IsPageSeriesFormat(*format))
        return {};
    if (!pagesShown)
        return QStringLiteral("#1");
    // Page numbers in file names have two digits once a series reaches ten pages.
    if (maximum < 10 || position > 9)
        return QLatin1Char('#') + QString::number(position);
    return QStringLiteral("#0") + QString::number(position);
}

QString OtherPageNumbering(const QString& pageSuffix)
{
    // Converts between the one-digit and two-digit form of a page 1 to 9, such as "#3" and "#03";
    // any other suffix gives an empty string.
    if (pageSuffix.size() == 2 && pageSuffix.at(1).isDigit())
        return QStringLiteral("#0") + pageSuffix.at(1);
    if (pageSuffix.size() == 3 && pageSuffix.at(1) == u'0' && pageSuffix.at(2).isDigit())
        return u'#' + pageSuffix.at(2);
    return {};
}

QString TemplateFileName(const QString& dataDir, const TTemplateItem& item, std::optional<TFormat> format, TPaper paper,
                         bool landscape, const QString& pageSuffix)
{
    const QString base = dataDir + FileUtils::NativePath(item.FileBase());
    const QLatin1String ext = format ? FormatExt(*format) : QLatin1String();
    // Presentation formats get neither paper, orientation nor page part.
    if (format && IsPresentationFormat(*format))
        return base % u'.' % ext;
    // The screen size has one file for both orientations, named without paper part, as the probe finds it.
    if (paper == TPaper::Screen)
        return base % pageSuffix % u'.' % ext;
    return base % u'-' % PaperName(paper) % OrientMarks[landscape ? 1 : 0] % pageSuffix % u'.' % ext;
}

QString BaseName(const QString& fileBase)
{
    // With no backslash, lastIndexOf gives -1 and the whole string is returned.
    return fileBase.mid(fileBase.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace FileNaming
