#pragma once

#include "catalogue/Catalogue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

// Rules that turn a catalogue entry and the user's choices into file names. Data folders end with the
// separator; FileBase values keep their backslashes and are mapped to the file system by FileUtils::NativePath.
namespace FileNaming {

QString ThumbPath(const QString& fileBase, const QString& id);

// eps and svg come as page series, one file per page; every other format has one file per variant.
bool IsPageSeriesFormat(int format);

// The extension of every thumbnail, with its dot.
inline constexpr QStringView ThumbnailExtension = u".gif";

// What follows an entry's base name in the name of one of its files, such as "-A4-L#01.eps", parsed by the
// naming rule: "-" and a paper code (none for the screen size), the orientation mark, "#" and the page number,
// "." and the extension. Thumbnails may carry the orientation mark without a paper code (the generic and the
// screen thumbnails), and their extension is ThumbnailExtension's.
struct TNameTail
{
    // The first part that leaves the rule: an unknown paper code, text where the orientation mark or the page
    // part may stand, a page part without digits, an unknown extension.
    enum class TFault { None, Paper, Text, Page, Extension };
    TFault fault = TFault::None;
    std::string_view faultText;              // the part at fault
    int paper = CatalogueCodes::ScreenPaper; // no paper code
    int orient = 0;
    std::string_view page; // the digits after "#", as written; empty without a page part
    int format = -1;       // the FormatExts index; -1 for thumbnails
};
enum class TNameKind { TemplateFile, Thumbnail };

// The tail as listed (bytes of the file name after the base name). With caseBlind, ASCII letters match in
// either case, which tells a name that is wrong only in its letter case.
TNameTail ParseNameTail(std::string_view tail, TNameKind kind, bool caseBlind = false);

// The availability flag a template file of that tail answers, -1 when it is no probed name: the page-series
// formats answer with their first page written "#1" or "#01", the others without page part.
int AvailabilitySlot(const TNameTail& tail);

// Mirrors the screen size's answers into its landscape flags (it has one name for both orientations) and
// returns the number of variants, the screen size counted once.
int CountVariants(TAvailFlags& avail);

// Fills the entry's availability flags from one listing of its template folder, sets AvailChecked, returns the
// number of variants (88 at most). Answers exactly as one existence test per probed name would.
int CheckAvailability(const QString& dataDir, TTemplateItem& item);

// The straightforward form with one existence test per probed name, kept as the benchmarks' baseline.
int CheckAvailabilityByProbe(const QString& dataDir, TTemplateItem& item);

// What one look at a template folder tells: whether the folder is there at all, the availability flags and
// the variant count. folderUnreadable: the folder could not be opened for a reason that does not prove it
// missing (no permission on it or above it, a loop of links, an I/O error), or its listing broke off; avail
// and count then hold what could be listed.
struct TAvailScan
{
    bool folderFound = false;
    bool folderUnreadable = false;
    int count = 0;
    TAvailFlags avail;
};

// The look at the template folder of fileBase, touching no entry: safe to run on several threads at once.
TAvailScan ScanTemplateFolder(const QString& dataDir, const QString& fileBase);
// The baseline counterpart: one folder test, then one existence test per probed name.
TAvailScan ScanTemplateFolderByProbe(const QString& dataDir, const QString& fileBase);

// CheckAvailability that also reports a missing template folder, so the loader needs no separate test.
TAvailScan ScanAvailability(const QString& dataDir, TTemplateItem& item);
TAvailScan ScanAvailabilityByProbe(const QString& dataDir, TTemplateItem& item);

// Fills the availability flags only when AvailChecked is false.
void EnsureAvailability(const QString& dataDir, TTemplateItem& item);

enum class TPreviewKind { None, Single, Series };
struct TPreview
{
    TPreviewKind kind = TPreviewKind::None;
    QString path; // the GIF file (Single) or the series prefix ending with '#' (Series), native separators
};

TPreview FindPreview(const QString& dataDir, const TTemplateItem& item, int paper, bool landscape);

// FindPreview below thumbStem (the data folder and ThumbPath, or any other stem exists understands) with the
// existence test given, for a caller that has listed the thumbnails already.
TPreview FindPreviewBy(const QString& thumbStem, int paper, bool landscape,
                       const std::function<bool(const QString& path)>& exists);

// Full paths of a series' pages, sorted case-blind with the user's collation.
QStringList ListPages(const QString& seriesPrefix);

// The FindFiles mask of the pages of a series whose prefix, without its folder, is seriesPrefixName.
QString SeriesPageMask(const QString& seriesPrefixName);

// The page part of the file name: none but for a page series, "#1" when no stepper is shown, else the
// position, with two digits once the series reaches ten pages.
QString PageSuffix(std::optional<CatalogueCodes::TFormat> format, bool pagesShown, int position, int maximum);
// The same page below ten in the other numbering ("#3" <-> "#03"); empty for any other suffix. Availability
// accepts a series numbered either way whatever its length, while PageSuffix writes one by the page count.
QString OtherPageNumbering(const QString& pageSuffix);

// Full path (native separators) of the file to open or save: the name the availability probe looks for,
// with the page of a series. Presentations have one name whatever paper and orientation; the screen size
// has no paper part and no orientation mark. Without a format the name ends in its dot.
QString TemplateFileName(const QString& dataDir, const TTemplateItem& item,
                         std::optional<CatalogueCodes::TFormat> format, CatalogueCodes::TPaper paper, bool landscape,
                         const QString& pageSuffix);

// The base name shown as the template's identifier: FileBase without its folders.
QString BaseName(const QString& fileBase);

} // namespace FileNaming
