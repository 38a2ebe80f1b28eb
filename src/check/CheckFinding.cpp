/*
 * Builds, orders, merges and renders the findings of the catalogue check. One table of finding
 * kinds, kept in the order of TCode, gives each code its severity and its text name, and
 * MakeFinding stamps both onto each new finding. Findings are ordered by file, position, code and
 * text, so separately sorted runs can be joined with MergeSorted and often need no real merge. A
 * result is shown either as one line per finding plus a count summary, or as an indented JSON
 * report.
 */
#include "check/CheckFinding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace CatalogueCheck {

namespace {

// Short names that keep each row of the kinds table on one line.
constexpr TSeverity E = TSeverity::Error;
constexpr TSeverity W = TSeverity::Warning;

// Picks the singular only for exactly one: 1 gives "1 error", while 0 and 2 give "0 errors" and "2
// errors".
QString counted(qint64 count, const char* one, const char* many)
{
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}

} // namespace

// Errors: the load or a language switch stops or fails, or something the maker wrote is dropped whole.
// Warnings: files, texts or entries that are never shown, missing or shown twice, while the rest works.
const std::vector<TFindingKind>& FindingKinds()
{
    static const std::vector<TFindingKind> kinds = {
        {TCode::XmlNotWellFormed, "xml-not-well-formed", E, "a catalogue file is not well-formed XML"},
        {TCode::XmlDocType, "xml-doctype", E, "a catalogue file has a document type declaration"},
        {TCode::XmlRefused, "xml-refused", E, "a catalogue file is too large or nests too deep"},
        {TCode::CatalogueFileMissing, "catalogue-file-missing", E,
         "styles.xml, themes.xml or templates.xml is missing"},
        {TCode::CatalogueFileUnreadable, "catalogue-file-unreadable", E, "a catalogue file cannot be read"},
        {TCode::NoStyles, "no-styles", E, "styles.xml lists no usable style"},
        {TCode::NoThemes, "no-themes", E, "themes.xml lists no usable theme"},
        {TCode::IdSkipped, "id-skipped", E, "an id the load skips: empty, blank, \".\", \"..\" or a path separator"},
        {TCode::IdWithEquals, "id-with-equals", E, "a style or theme id with \"=\", which the load cuts there"},
        {TCode::NameMissing, "name-missing", E, "a style or theme without display name, which the load skips"},
        {TCode::KindSkipped, "kind-skipped", E, "a kind element without \"name\", skipped with its templates"},
        {TCode::XmlStrayText, "xml-stray-text", W, "text or CDATA where a catalogue file holds only elements"},
        {TCode::DuplicateTemplateId, "duplicate-template-id", W, "a template id given twice: its entries show twice"},
        {TCode::DuplicateStyleId, "duplicate-style-id", W, "a style id given twice: its entries show twice"},
        {TCode::DuplicateThemeId, "duplicate-theme-id", W, "a theme id given twice: its entries show twice"},
        {TCode::TemplateWithoutFiles, "template-without-files", W, "a template with no file in any style and theme"},
        {TCode::StyleFolderMissing, "style-folder-missing", W, "a style without its folder"},
        {TCode::ThemeFolderMissing, "theme-folder-missing", W, "a theme without a folder in any style folder"},
        {TCode::UnreachableFile, "unreachable-file", W, "a file no catalogue entry ever uses (the reason is given)"},
        {TCode::UnreachableFolder, "unreachable-folder", W, "a folder no catalogue entry ever uses"},
        {TCode::FolderUnreadable, "folder-unreadable", E, "a folder that cannot be read: what it holds is unknown"},
        {TCode::PageSeriesGap, "page-series-gap", W, "a page series with a page missing (#1 #2 #4)"},
        {TCode::PageSeriesMixed, "page-series-mixed", W, "a page series numbered two ways (#1 with #02)"},
        {TCode::PageSeriesNumbering, "page-series-numbering", W, "a page series whose first page is not #1 or #01"},
        {TCode::ThumbnailMissing, "thumbnail-missing", W, "a variant with neither a sized nor the generic thumbnail"},
        {TCode::ThumbnailNotGif, "thumbnail-not-gif", W, "a thumbnail that is no decodable GIF picture"},
        {TCode::ThumbnailSeriesMismatch, "thumbnail-series-mismatch", W,
         "thumbnail pages that do not match the page series of the files"},
        {TCode::FormSlotNumbers, "form-slot-numbers", E, "a bracket's slot fields with a gap or a slot given twice"},
        {TCode::FormFieldOutsidePage, "form-field-outside-page", E, "a form field whose box lies outside its page"},
        {TCode::FormFieldsDiffer, "form-fields-differ", E, "PDF variants of one entry with other form fields"},
        {TCode::FormFieldUnknown, "form-field-unknown", W, "a form field Brackora does not fill"},
        {TCode::LangNotFound, "lang-not-found", E, "no language file for the data folder's language"},
        {TCode::LangFileUnreadable, "lang-file-unreadable", E, "a language file that does not load"},
        {TCode::LangMissingText, "lang-missing-text", W, "a component text one language sets and another lacks"},
        {TCode::LangMissingConstant, "lang-missing-constant", W, "a constant one language sets and another lacks"},
    };
    return kinds;
}

// Looks the kind up by the enumeration's numeric value rather than by searching, so the table must
// list every code in enumeration order. Q_ASSERT is compiled out when QT_NO_DEBUG is defined, so a
// misordered table goes unnoticed in such builds.
const TFindingKind& KindOf(TCode code)
{
    const auto& kinds = FindingKinds();
    // The table is in the order of the enumeration.
    Q_ASSERT(kinds[size_t(code)].code == code);
    return kinds[size_t(code)];
}

// The names vector shares the table's order, so the same index gives the code's text. The
// function-local static is initialised once, and the language makes that first initialisation
// thread-safe.
TFinding MakeFinding(TCode code, const QString& file, const QString& text, int line, int column)
{
    // The codes as texts, made once: a large catalogue can have a finding for every entry.
    static const std::vector<QString> names = [] {
        std::vector<QString> made;
        for (const TFindingKind& kind : FindingKinds())
            made.push_back(QString::fromLatin1(kind.name));
        return made;
    }();
    return TFinding{KindOf(code).severity, file, line, column, names[size_t(code)], text};
}

bool FindingLess(const TFinding& a, const TFinding& b)
{
    return std::tie(a.file, a.line, a.column, a.code, a.text) < std::tie(b.file, b.line, b.column, b.code, b.text);
}

// The sort is stable, so findings equal in all five compared fields keep the order in which they
// were added.
void SortFindings(std::vector<TFinding>& findings)
{
    std::stable_sort(findings.begin(), findings.end(), FindingLess);
}

// Both vectors must already be sorted by FindingLess. Afterwards run is left empty or moved-from.
void MergeSorted(std::vector<TFinding>& findings, std::vector<TFinding>&& run)
{
    if (run.empty())
        return;
    if (findings.empty()) {
        findings.swap(run);
        return;
    }
    // The larger block stays where it is: one of the two usually comes wholly before the other.
    if (!FindingLess(findings.front(), run.back()))
        findings.swap(run);
    const auto middle = qsizetype(findings.size());
    std::move(run.begin(), run.end(), std::back_inserter(findings));
    // The merge runs only if the first appended finding sorts before the last earlier one. For
    // example, a run for a.xml added to findings for b.xml is swapped to the front, and the join
    // is then already in order.
    if (FindingLess(findings[size_t(middle)], findings[size_t(middle) - 1]))
        std::inplace_merge(findings.begin(), findings.begin() + middle, findings.end(), FindingLess);
}

// Walks the whole list on every call, and FormatSummary and ToJson each call it twice through
// warnings().
int TCheckResult::errors() const
{
    return int(std::count_if(findings.cbegin(), findings.cend(),
                             [](const TFinding& f) { return f.severity == TSeverity::Error; }));
}

int TCheckResult::warnings() const
{
    // Every finding that is not an error counts as a warning.
    return int(findings.size()) - errors();
}

// Turns control characters (category Cc) into visible escapes, so a name or text read from a data
// folder cannot break one finding over several lines. A backslash already in the text is left as
// it is.
QString EscapeControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() != QChar::Other_Control) {
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else {
            // Other control characters become \x and at least two lowercase hex digits, for
            // example U+001B gives "\x1b" and U+0085 gives "\x85".
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).rightJustified(2, u'0');
        }
    }
    return out;
}

QString FormatFinding(const TFinding& finding)
{
    QString place = EscapeControls(finding.file);
    // The column is written only together with a positive line, giving "path:12:5: error: text
    // [code]" or, without a position, "path: warning: text [code]".
    if (finding.line > 0)
        place += u':' + QString::number(finding.line) + u':' + QString::number(finding.column);
    const QString severity = finding.severity == TSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
    // The code name comes from the kinds table and is added without escaping.
    return place + QStringLiteral(": ") + severity + QStringLiteral(": ") + EscapeControls(finding.text) +
           QStringLiteral(" [") + finding.code + u']';
}

QString FormatSummary(const TCheckResult& result)
{
    // Gives, for example, "1 error, 3 warnings in 120 entries".
    return counted(result.errors(), "error", "errors") + QStringLiteral(", ") +
           counted(result.warnings(), "warning", "warnings") + QStringLiteral(" in ") +
           counted(result.entries, "entry", "entries");
}

QByteArray ToJson(const TCheckResult& result)
{
    QJsonArray findings;
    for (const TFinding& f : result.findings) {
        findings.append(QJsonObject{
            {QStringLiteral("severity"),
             f.severity == TSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning")},
            {QStringLiteral("file"), f.file},
            {QStringLiteral("line"), f.line},
            {QStringLiteral("column"), f.column},
            {QStringLiteral("code"), f.code},
            {QStringLiteral("text"), f.text},
        });
    }
    const QJsonObject report{
        {QStringLiteral("findings"), findings},
        {QStringLiteral("errors"), result.errors()},
        {QStringLiteral("warnings"), result.warnings()},
        {QStringLiteral("entries"), result.entries},
    };
    return QJsonDocument(report).toJson(QJsonDocument::Indented);
}

} // namespace CatalogueCheck
