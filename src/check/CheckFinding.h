#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// What the catalogue checker reports: one finding per defect, each with the file it is in and, for XML, the
// line and column, a short stable code and an English text.
namespace CatalogueCheck {

enum class TSeverity { Error, Warning };

// Every kind of finding. The code strings, their severities and their short descriptions are in one table
// (FindingKinds), so the help text, the reports and the documentation cannot disagree.
enum class TCode {
    XmlNotWellFormed,
    XmlDocType,
    XmlRefused,
    CatalogueFileMissing,
    CatalogueFileUnreadable,
    NoStyles,
    NoThemes,
    IdSkipped,
    IdWithEquals,
    NameMissing,
    KindSkipped,
    XmlStrayText,
    DuplicateTemplateId,
    DuplicateStyleId,
    DuplicateThemeId,
    TemplateWithoutFiles,
    StyleFolderMissing,
    ThemeFolderMissing,
    UnreachableFile,
    UnreachableFolder,
    FolderUnreadable,
    PageSeriesGap,
    PageSeriesMixed,
    PageSeriesNumbering,
    ThumbnailMissing,
    ThumbnailNotGif,
    ThumbnailSeriesMismatch,
    FormSlotNumbers,
    FormFieldOutsidePage,
    FormFieldsDiffer,
    FormFieldUnknown,
    LangNotFound,
    LangFileUnreadable,
    LangMissingText,
    LangMissingConstant,
};

struct TFindingKind
{
    TCode code;
    const char* name; // the code as reported, e.g. "page-series-gap"
    TSeverity severity;
    const char* meaning; // one line for the help text
};

const std::vector<TFindingKind>& FindingKinds();
const TFindingKind& KindOf(TCode code);

struct TFinding
{
    TSeverity severity = TSeverity::Warning;
    QString file; // the data folder as given, then the path below it
    int line = 0; // from 1; 0 when the finding is not about a place in an XML file
    int column = 0;
    QString code;
    QString text; // English, one line

    bool operator==(const TFinding&) const = default;
};

TFinding MakeFinding(TCode code, const QString& file, const QString& text, int line = 0, int column = 0);

// The order of a report: by file, then by place, code and text, so that it does not depend on how the work
// was spread over threads.
bool FindingLess(const TFinding& a, const TFinding& b);
void SortFindings(std::vector<TFinding>& findings);
// Adds the sorted run to the sorted findings, keeping them sorted: a catalogue with a finding for every entry
// comes as runs that mostly only need to be put one after the other.
void MergeSorted(std::vector<TFinding>& findings, std::vector<TFinding>&& run);

struct TCheckResult
{
    std::vector<TFinding> findings;
    qint64 entries = 0; // catalogue entries the load makes, over all data folders checked

    int errors() const;
    int warnings() const;
};

// text with every control character (line breaks, terminal escapes, C1 controls) written as \n, \r, \t or
// \xHH, so that names from a catalogue can neither start a line of their own nor drive the terminal.
QString EscapeControls(const QString& text);
// "path:line:column: error: text [code]"; line and column are left out when 0. The texts are escaped
// (EscapeControls).
QString FormatFinding(const TFinding& finding);
// "N errors, M warnings in K entries"
QString FormatSummary(const TCheckResult& result);
// {"findings": [{"severity", "file", "line", "column", "code", "text"}...], "errors", "warnings", "entries"}
QByteArray ToJson(const TCheckResult& result);

} // namespace CatalogueCheck
