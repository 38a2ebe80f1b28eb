#pragma once

#include "catalogue/Catalogue.h"

#include <QString>
#include <QStringList>

// Rules that turn a catalogue entry and the user's choices into file names. Data folders end with the
// separator; FileBase values keep their backslashes and are mapped to the file system by FileUtils::NativePath.
namespace FileNaming {

QString ThumbPath(const QString& fileBase, const QString& id);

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

// Full paths of a series' pages, sorted case-blind with the user's collation.
QStringList ListPages(const QString& seriesPrefix);

QString PageSuffix(const QString& formatName, bool pagesShown, int position, int maximum);

// Full path (native separators) of the file to open or save. paperText is the paper item as shown.
QString TemplateFileName(const QString& dataDir, const TTemplateItem& item, const QString& formatName,
                         const QString& paperText, bool landscape, const QString& pageSuffix);

// The base name shown as the template's identifier: FileBase without its folders.
QString BaseName(const QString& fileBase);

} // namespace FileNaming
