/*
 * Checks one catalogue entry's template folder and its thumbnails, and returns the findings and
 * the number of variants the entry offers. TEntryChecker::run reads the folder listing, derives
 * where the thumbnails lie, and then runs the steps in a fixed order. checkTemplateFiles sorts
 * each file into an availability slot, a page series, a PDF for the form-field check, or an
 * unreachable file with a reason. checkSeries judges the numbering of each series, and
 * checkThumbnails compares the sizes on offer and the series page counts with what the thumbnail
 * names would show. A TEntryCheckCache, passed in by the caller, keeps thumbnail layouts keyed by
 * name tails and finding texts keyed by a string, so that entries with the same file names share
 * the work.
 */
#include "check/EntryCheck.h"

#include "catalogue/Catalogue.h"
#include "catalogue/FileNaming.h"
#include "check/FolderListing.h"
#include "check/FormFieldCheck.h"
#include "check/ThumbnailFile.h"
#include "support/FileUtils.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CatalogueCheck {

namespace {

using namespace CatalogueCodes;
using FileNaming::TNameKind;
using FileNaming::TNameTail;
using FileNaming::TPreview;
using FileNaming::TPreviewKind;

// Turns the raw bytes of a listed file name into text with Qt's local file-name decoding, so that
// findings show names the way the rest of the program reads paths.
QString decoded(std::string_view bytes)
{
    return QFile::decodeName(ToBytes(bytes));
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// "A4", "A4 landscape", "screen": how a paper and orientation read in a finding. Made once: a large
// catalogue can have a finding with them for every entry.
const QString& variantLabel(int paper, int orient)
{
    // The table is built on first use, which C++ makes thread-safe for a function-local static. It
    // is indexed [orientation][paper], and orientation 1 is landscape, so (ScreenPaper, 1) reads
    // "screen landscape".
    static const auto labels = [] {
        std::array<std::array<QString, PaperCount>, OrientCount> made;
        for (int o = 0; o < OrientCount; ++o) {
            for (int p = 0; p < PaperCount; ++p) {
                const QString label = p == ScreenPaper ? QStringLiteral("screen") : PaperNames[size_t(p)].toString();
                made[size_t(o)][size_t(p)] = o == 1 ? label + QStringLiteral(" landscape") : label;
            }
        }
        return made;
    }();
    // There is no range check: paper must be below PaperCount and orient below OrientCount.
    return labels[size_t(orient)][size_t(paper)];
}

const QString& formatLabel(int format)
{
    // Each label is the format's extension in upper case, indexed like FormatExts.
    static const auto labels = [] {
        std::array<QString, FormatCount> made;
        for (int f = 0; f < FormatCount; ++f)
            made[size_t(f)] = FormatExts[size_t(f)].toString().toUpper();
        return made;
    }();
    return labels[size_t(format)];
}

// "a", "a and b", "a, b and c"
QString joined(const QStringList& items)
{
    // With fewer than two items, value(0) gives the one item, or an empty string for an empty
    // list. For {a, b, c}, "a, b" is joined first and then " and c" is added.
    if (items.size() < 2)
        return items.value(0);
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

QString pageWord(int pages)
{
    return QString::number(pages) + (pages == 1 ? QStringLiteral(" page") : QStringLiteral(" pages"));
}

QString paperCodes()
{
    QStringList codes;
    // Only the papers below ScreenPaper have a code, because a screen-size name carries none.
    for (int p = 0; p < ScreenPaper; ++p)
        codes << PaperNames[size_t(p)].toString();
    return codes.join(QStringLiteral(", "));
}

QString formatExtensions()
{
    QStringList exts;
    for (const QLatin1String ext : FormatExts)
        exts << ext.toString();
    return exts.join(QStringLiteral(", "));
}

// The digits come from a parsed name tail, so every char is taken to be '0'..'9'. For example,
// "007" gives 7.
int pageNumber(std::string_view digits)
{
    // Nine digits keep the number in range; a longer page number is no real page anyway.
    int number = 0;
    // Nine digits are at most 999,999,999, which still fits in an int. A tenth digit is never
    // read, and such a number comes back as INT_MAX, which sorts after any real page.
    for (const char c : digits.substr(0, 9))
        number = number * 10 + (c - '0');
    return digits.size() > 9 ? std::numeric_limits<int>::max() : number;
}

} // namespace

// The result of computeLayout for one sorted set of thumbnail names. Entries whose names differ
// only in the base name share one of these through the cache.
struct TEntryCheckCache::TLayout
{
    struct TShown
    {
        TPreviewKind kind = TPreviewKind::None;
        int pages = 0;  // the pages the detail panel steps through (1 for a single picture)
        int first = -1; // the name shown first: the single picture or the first page in name order
    };
    // Indexed [orientation][paper], like the availability bits and m_seriesPages.
    std::array<std::array<TShown, PaperCount>, OrientCount> shown;
    // Has the same index as the names given to computeLayout, not the thumbnail listing;
    // checkThumbnails maps it back through indexOf.
    std::vector<bool> reached; // by name: shown for some paper and orientation, or standing in as generic
};

namespace {

// What FindPreviewBy gives below stem for each paper and orientation when names (sorted) are the thumbnails
// there, and which names the detail panel ever shows: those, and the generic ones that would stand in for a
// size whose sized thumbnail went away.
std::unique_ptr<TEntryCheckCache::TLayout> computeLayout(const QString& stem,
                                                         const std::vector<std::string_view>& names)
{
    auto layout = std::make_unique<TEntryCheckCache::TLayout>();
    // The stem is counted in encoded bytes, since the names are raw bytes. The cache passes an
    // empty stem, because its names are already tails below the base name.
    const size_t stemBytes = size_t(QFile::encodeName(stem).size());
    QStringList texts;
    QStringList sized;
    for (const std::string_view name : names) {
        texts << decoded(name);
        // The min keeps substr in range for a name shorter than the stem.
        const TNameTail parts =
            FileNaming::ParseNameTail(name.substr(std::min(name.size(), stemBytes)), TNameKind::Thumbnail);
        // A sized name is one that parses as a thumbnail with a paper code. These are hidden in
        // the second pass below.
        if (parts.fault == TNameTail::TFault::None && parts.paper != ScreenPaper)
            sized << texts.last();
    }
    layout->reached.assign(size_t(texts.size()), false);
    // The predicate FindPreviewBy asks about each name it probes. contains is a linear search,
    // which is fine for the few thumbnails of one entry.
    const auto inListing = [&texts](const QString& name) { return texts.contains(name); };
    // Claims that only generic names exist. A generic thumbnail that a sized one outranks would
    // otherwise count as never shown, although it takes over as soon as the sized file is removed.
    const auto genericOnly = [&texts, &sized](const QString& name) {
        return texts.contains(name) && !sized.contains(name);
    };
    // Marks every name the preview covers. A Single preview covers the name equal to its path, and
    // a Series preview covers every name that matches its page mask. Because the names are sorted,
    // first ends up as the lowest matching index.
    const auto reach = [&](const TPreview& preview, TEntryCheckCache::TLayout::TShown* shown) {
        if (preview.kind == TPreviewKind::None)
            return;
        const QString mask =
            preview.kind == TPreviewKind::Series ? FileNaming::SeriesPageMask(preview.path) : QString();
        // A name can be counted for several sizes when several sizes fall back to the same generic
        // picture. Each TShown counts its own pages.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            const bool page = preview.kind == TPreviewKind::Single ? texts[i] == preview.path
                                                                   : FileUtils::MatchesMask(texts[i], mask);
            if (!page)
                continue;
            layout->reached[size_t(i)] = true;
            if (shown) {
                if (shown->first < 0)
                    shown->first = int(i);
                ++shown->pages;
            }
        }
        if (shown)
            shown->kind = preview.kind;
    };
    // The first pass gives what the detail panel shows with all names present, and it fills both
    // shown and reached.
    for (int o = 0; o < OrientCount; ++o) {
        for (int p = 0; p < PaperCount; ++p)
            reach(FileNaming::FindPreviewBy(stem, p, o == 1, inListing), &layout->shown[size_t(o)][size_t(p)]);
    }
    // The second pass passes nullptr, so it adds only to reached and leaves the shown data of the
    // real layout as it is. Without sized names it would repeat the first pass, so it is skipped.
    if (!sized.isEmpty()) {
        for (int o = 0; o < OrientCount; ++o) {
            for (int p = 0; p < PaperCount; ++p)
                reach(FileNaming::FindPreviewBy(stem, p, o == 1, genericOnly), nullptr);
        }
    }
    return layout;
}

// One listed file of a page series. name points into the listing's names, so it is valid only
// while m_listing is alive.
struct TPage
{
    int number = 0;
    TNameTail tail;
    std::string_view name;
};

// One series for each paper, orientation and format combination seen in the template folder. The
// pages are collected unsorted by checkTemplateFiles and sorted in checkSeries.
struct TSeries
{
    int paper;
    int orient;
    int format;
    std::vector<TPage> pages;
};

class TEntryChecker final
{
public:
    // fileBase is split at its last '/'. The folder part keeps the slash, and without any slash
    // the folder is empty and the whole path is the base name.
    TEntryChecker(const TEntryContext& context, const TEntryFolder& entry, TEntryCheckCache& cache)
        : m_context(context), m_entry(entry), m_cache(cache)
    {
        const QString native = FileUtils::NativePath(entry.fileBase);
        const qsizetype cut = native.lastIndexOf(u'/') + 1;
        m_outcome.folder = native.left(cut);
        m_base = native.mid(cut);
        // The raw listing names are compared as bytes, so the base name is also kept in its
        // encoded form.
        m_baseBytes = QFile::encodeName(m_base);
        // -1 marks "no clean series" until checkSeries records a page count.
        for (auto& orient : m_seriesPages)
            for (auto& paper : orient)
                paper.fill(-1);
    }

    TEntryOutcome run();

private:
    const QString& folder() const { return m_outcome.folder; }
    // Each finding path starts with the data folder as shown, followed by the relative path.
    void add(TCode code, const QString& relativePath, const QString& text)
    {
        m_outcome.findings.push_back(MakeFinding(code, m_context.shownDir + relativePath, text));
    }
    void addUnreadable(const QString& relativeFolder, int error)
    {
        add(TCode::FolderUnreadable, relativeFolder,
            QStringLiteral("the folder cannot be read (") + SystemErrorText(error) +
                QStringLiteral("): what it holds is not checked"));
        // Tells the caller that part of the entry was not checked.
        m_outcome.unreadable = true;
    }
    // The file name in the folder below the data folder, as findings name it. Most names are ASCII and go into
    // the path without a text of their own: a large catalogue can have a finding for every entry.
    QString shownFile(const QString& folder, std::string_view name) const
    {
        // An ASCII name is the same in Latin-1, so it goes straight into the QStringBuilder
        // expression without a decode step.
        if (std::all_of(name.cbegin(), name.cend(), [](char c) { return (unsigned char)c < 0x80; }))
            return m_context.shownDir % folder % QLatin1String(name.data(), qsizetype(name.size()));
        return m_context.shownDir % folder % decoded(name);
    }
    QString baseReason(const QString& name, const QString& base) const;
    QString tailReason(std::string_view tail, TNameKind kind, const QString& base) const;
    void checkTemplateFiles();
    void checkSeries();
    void checkThumbnails(const TFolderHandle& templateFolder);

    const TEntryContext& m_context;
    const TEntryFolder& m_entry;
    TEntryCheckCache& m_cache;
    QString m_base; // the base name of the entry's files
    QByteArray m_baseBytes;
    TListing m_listing;
    TEntryOutcome m_outcome;
    TAvailFlags m_avail;
    std::vector<TSeries> m_series;
    // Filled by checkTemplateFiles and moved into CheckFormFields in run, so it is empty after
    // that.
    std::vector<TPdfVariant> m_pdfs; // the reachable PDF files, for their form fields
    // The page count of each series without a finding of its own, [orientation][paper][format]; -1: none.
    std::array<std::array<std::array<int, FormatCount>, PaperCount>, OrientCount> m_seriesPages;
    // ThumbPath's folder and file stem as derived in run. Both are empty until run sets them.
    QString m_thumbFolder; // where ThumbPath puts the thumbnails, below the data folder, ending with '/'
    QString m_thumbBase;
    // Empty when the thumbnails are not in a direct subfolder of the template folder. Then the
    // thumbnail folder is opened by its full path instead.
    QByteArray m_thumbSubfolder; // the thumbnail folder's name when it lies in the template folder
    // Set by checkTemplateFiles when the listing contains that subfolder. Only then is it opened
    // through the template folder's handle.
    bool m_thumbSubfolderListed = false;
    // The buffer is reused for each cache key, so building a key does not allocate every time.
    std::string m_key; // of a cached finding text
};

// Why a file whose name does not begin with the entry's base name is never used.
QString TEntryChecker::baseReason(const QString& name, const QString& base) const
{
    // A prefix that matches when the letter case is ignored is the most likely reason, so it is
    // checked first.
    if (name.startsWith(base, Qt::CaseInsensitive))
        return QStringLiteral("the letter case differs from the entry's base name ") + base;
    // The language code is the part between the id and the style id; ids may hold "-" themselves.
    const QLatin1Char dash(BaseNameSeparator);
    const QString idPart = m_entry.id + dash;
    // This is the part of the base name after the language code: ComposeBaseName with an empty id
    // and language, minus its first character.
    const QString rest = ComposeBaseName({}, {}, m_entry.style, m_entry.theme).mid(1);
    if (name.startsWith(idPart)) {
        const qsizetype at = name.indexOf(rest, idPart.size());
        // The code is the text between the id and the first place the rest of the name occurs
        // after it. When the rest comes directly after the id, at equals idPart.size() and the
        // code stays empty.
        const QString code = at > idPart.size() ? name.mid(idPart.size(), at - idPart.size()) : QString();
        // A code that holds the separator, or one equal to the data folder's language, is not a
        // clear language mismatch, so the general reason below is used instead.
        if (!code.isEmpty() && !code.contains(dash) && code != m_context.lang)
            return QStringLiteral("it carries the language code ") + code + QStringLiteral(", the data folder is ") +
                   m_context.lang + QStringLiteral(": the name must begin with ") + base;
    }
    return QStringLiteral("the name does not begin with the entry's base name ") + base;
}

// Why a name that begins with the base name leaves the naming rule after it.
QString TEntryChecker::tailReason(std::string_view tail, TNameKind kind, const QString& base) const
{
    // The third argument makes the parse tolerant. If the tail parses only this way, the strict
    // parse failed on letter case alone, and the text spells out the name that is expected.
    const TNameTail blind = FileNaming::ParseNameTail(tail, kind, true);
    if (blind.fault == TNameTail::TFault::None) {
        // The expected name is rebuilt from the parsed parts: base, then -paper (none for screen),
        // the orientation mark, #page and the extension.
        QString expected = base;
        if (blind.paper != ScreenPaper)
            expected += u'-' + PaperNames[size_t(blind.paper)].toString();
        expected += OrientMarks[size_t(blind.orient)].toString();
        if (!blind.page.empty())
            expected += u'#' + decoded(blind.page);
        expected += kind == TNameKind::Thumbnail ? FileNaming::ThumbnailExtension.toString()
                                                 : u'.' + FormatExts[size_t(blind.format)].toString();
        return QStringLiteral("the letter case differs from the name the program looks for, ") + expected;
    }
    // The strict parse names the fault and the text it stopped at.
    const TNameTail parts = FileNaming::ParseNameTail(tail, kind);
    const QString part = quoted(decoded(parts.faultText));
    switch (parts.fault) {
    case TNameTail::TFault::Paper:
        return QStringLiteral("unknown paper code ") + part + QStringLiteral(" (the codes are ") + paperCodes() +
               QStringLiteral(", and none for the screen size)");
    case TNameTail::TFault::Text:
        return QStringLiteral("unexpected ") + part +
               QStringLiteral(": after the paper code only -L (landscape) and a page number #n may follow");
    case TNameTail::TFault::Page:
        return QStringLiteral("the page part ") + part + QStringLiteral(" has no digits");
    case TNameTail::TFault::Extension:
        if (kind == TNameKind::Thumbnail)
            return QStringLiteral("thumbnails are GIF pictures ending in ") + FileNaming::ThumbnailExtension.toString();
        return QStringLiteral("unknown format extension ") + part + QStringLiteral(" (the formats are ") +
               formatExtensions() + u')';
    case TNameTail::TFault::None:
        break;
    }
    // Callers pass only tails that failed the strict parse, so the None case gives an empty
    // reason.
    return {};
}

void TEntryChecker::checkTemplateFiles()
{
    const std::string_view base(m_baseBytes.constData(), size_t(m_baseBytes.size()));
    const std::string_view thumbSubfolder(m_thumbSubfolder.constData(), size_t(m_thumbSubfolder.size()));
    // Every entry of the listing gets one of these outcomes: thumbnail subfolder, unreachable
    // folder or file, series page, or availability slot. Anything that is neither a folder nor a
    // file is skipped.
    for (const TListedEntry& listed : m_listing.entries) {
        if (listed.type == TListedEntry::TType::Folder) {
            // With no thumbnail subfolder, ThumbPath points somewhere else entirely, so every
            // subfolder here is unreachable. The text blames the id ending, which is the case that
            // moves the thumbnails out.
            if (!thumbSubfolder.empty() && listed.name == thumbSubfolder)
                m_thumbSubfolderListed = true;
            else if (thumbSubfolder.empty())
                add(TCode::UnreachableFolder, folder() + decoded(listed.name) + u'/',
                    QStringLiteral("the style or theme id ends with the template id, so the program looks for this "
                                   "entry's thumbnails in ") +
                        m_thumbFolder + QStringLiteral(" instead"));
            else
                add(TCode::UnreachableFolder, folder() + decoded(listed.name) + u'/',
                    QStringLiteral("a template folder holds only the entry's files and its thumbnail folder"));
            continue;
        }
        if (listed.type != TListedEntry::TType::File)
            continue;
        // The name must be strictly longer than the base name and start with it byte for byte. A
        // file named exactly the base name has no tail, so it is unreachable.
        if (listed.name.size() <= base.size() || !listed.name.starts_with(base)) {
            const QString name = decoded(listed.name);
            add(TCode::UnreachableFile, folder() + name, baseReason(name, m_base));
            continue;
        }
        const std::string_view tail = listed.name.substr(base.size());
        const TNameTail parts = FileNaming::ParseNameTail(tail, TNameKind::TemplateFile);
        if (parts.fault != TNameTail::TFault::None) {
            add(TCode::UnreachableFile, folder() + decoded(listed.name),
                tailReason(tail, TNameKind::TemplateFile, m_base));
            continue;
        }
        // Series formats are only ever loaded page by page. A series file without #n is never
        // found, and its pages are gathered for checkSeries.
        if (FileNaming::IsPageSeriesFormat(parts.format)) {
            if (parts.page.empty()) {
                add(TCode::UnreachableFile, folder() + decoded(listed.name),
                    QStringLiteral("an ") + formatLabel(parts.format) +
                        QStringLiteral(" file is one page of a series: its name needs the page number, #1 for the "
                                       "first page"));
                continue;
            }
            // The search is linear, but the number of series is at most the number of paper,
            // orientation and format combinations.
            auto series = std::find_if(m_series.begin(), m_series.end(), [&parts](const TSeries& s) {
                return s.paper == parts.paper && s.orient == parts.orient && s.format == parts.format;
            });
            if (series == m_series.end())
                series = m_series.insert(m_series.end(), TSeries{parts.paper, parts.orient, parts.format, {}});
            // Duplicates are kept, for example #1 beside #01, so that checkSeries can report them.
            series->pages.push_back({pageNumber(parts.page), parts, listed.name});
            continue;
        }
        // Any other format with a page number leaves the naming rule and is never probed.
        if (!parts.page.empty()) {
            add(TCode::UnreachableFile, folder() + decoded(listed.name),
                QStringLiteral("only EPS and SVG files carry a page number"));
            continue;
        }
        // Only files that pass every test above mark their variant as available, so the variant
        // count matches what the program can load.
        m_avail.set(FileNaming::AvailabilitySlot(parts), true);
        // A PDF carries both its full path for reading and its shown path for findings.
        if (parts.format == int(TFormat::Pdf))
            m_pdfs.push_back({m_context.dataDir + folder() + decoded(listed.name), shownFile(folder(), listed.name)});
    }
}

void TEntryChecker::checkSeries()
{
    for (TSeries& series : m_series) {
        std::vector<TPage>& pages = series.pages;
        // Pages are sorted by number, and pages with the same number are then ordered by their
        // written digits, so the order does not depend on the listing order.
        std::sort(pages.begin(), pages.end(), [](const TPage& a, const TPage& b) {
            return std::tie(a.number, a.tail.page) < std::tie(b.number, b.tail.page);
        });
        const auto label = [&series]() -> QString {
            return variantLabel(series.paper, series.orient) + u' ' + formatLabel(series.format);
        };
        const auto where = [this](const TPage& page) -> QString { return folder() + decoded(page.name); };
        const auto written = [](const TPage& page) -> QString { return u'#' + decoded(page.tail.page); };
        // The availability probe finds the first page written "#1", else "#01".
        const TPage* first = nullptr;
        for (const TPage& page : pages) {
            // A slot of -1 means the availability probe does not accept this written page. A page
            // it accepts makes the series' variant available.
            const int slot = FileNaming::AvailabilitySlot(page.tail);
            if (slot >= 0) {
                m_avail.set(slot, true);
                // Shorter digits win, so with both #1 and #01 present the probe's first choice,
                // #1, is used as the reference.
                if (!first || page.tail.page.size() < first->tail.page.size())
                    first = &page;
            }
        }
        // The probe found no first page. Either page 1 is written some other way, such as #001, or
        // page 1 is missing. Example: pages #2 and #3 give "has no page 1 … none of its 2 pages is
        // offered".
        if (!first) {
            const auto one = std::find_if(pages.cbegin(), pages.cend(), [](const TPage& p) { return p.number == 1; });
            if (one != pages.cend())
                add(TCode::PageSeriesNumbering, where(*one),
                    QStringLiteral("the first page of the ") + label() + QStringLiteral(" series is numbered ") +
                        written(*one) +
                        QStringLiteral(": the program looks for #1 or #01 only, so the series is never offered"));
            else
                add(TCode::PageSeriesGap, where(pages.front()),
                    QStringLiteral("the ") + label() +
                        QStringLiteral(" series has no page 1 (#1 or #01), so none of its ") +
                        pageWord(int(pages.size())) + QStringLiteral(" is offered"));
            // A series with one of these findings records no page count, so checkThumbnails does
            // not compare it.
            continue;
        }
        // The width is 1 or 2, taken from the written first page.
        const size_t width = first->tail.page.size();
        const TPage* mixed = nullptr;
        for (size_t i = 0; i < pages.size() && !mixed; ++i) {
            const TPage& page = pages[i];
            // A second page with the same number counts as mixed too, as with #2 beside #02.
            const bool twice = i > 0 && pages[i - 1].number == page.number;
            // A page below 10 must use the same number of digits as the first page. Pages from 10
            // up may have no leading zero. Example: with #01 first, #5 is mixed. With #1 first,
            // #10 is fine and #010 is mixed.
            const bool otherWidth = page.number < 10 ? page.tail.page.size() != width : page.tail.page.starts_with('0');
            if (twice || otherWidth)
                mixed = &page;
        }
        if (mixed) {
            add(TCode::PageSeriesMixed, where(*mixed),
                QStringLiteral("the ") + label() + QStringLiteral(" series numbers its pages two ways: ") +
                    written(*mixed) + QStringLiteral(" beside ") + written(*first) +
                    QStringLiteral("; number every page like the first"));
            continue;
        }
        // After the checks above, the page at index i must have number i + 1. Example: #1, #2, #4
        // stops at #4, index 2, and reads "page 3 … goes from #2 to #4".
        const auto gap = std::find_if(pages.cbegin(), pages.cend(), [&pages](const TPage& page) {
            return page.number != int(&page - &pages[0]) + 1;
        });
        if (gap != pages.cend()) {
            add(TCode::PageSeriesGap, where(*gap),
                QStringLiteral("page ") + QString::number(gap - pages.cbegin() + 1) + QStringLiteral(" of the ") +
                    label() + QStringLiteral(" series is missing: it goes from ") + written(*(gap - 1)) +
                    QStringLiteral(" to ") + written(*gap));
            continue;
        }
        // Only a series that passes every check gives a count for the thumbnail comparison.
        m_seriesPages[size_t(series.orient)][size_t(series.paper)][size_t(series.format)] = int(pages.size());
    }
}

void TEntryChecker::checkThumbnails(const TFolderHandle& templateFolder)
{
    const QByteArray baseBytes = QFile::encodeName(m_thumbBase);
    const std::string_view baseView(baseBytes.constData(), size_t(baseBytes.size()));
    // Opened below the template folder when it lies there, and not at all when that has no such folder.
    std::optional<TFolderHandle> thumbFolder;
    // When the thumbnails lie outside the template folder, their folder is opened by path. When
    // the subfolder was not listed, nothing is opened, and the empty listing means that no
    // thumbnail exists.
    if (m_thumbSubfolder.isEmpty())
        thumbFolder.emplace(QFile::encodeName(m_context.dataDir + m_thumbFolder));
    else if (m_thumbSubfolderListed)
        thumbFolder.emplace(templateFolder.fd(), std::string_view(m_thumbSubfolder.constData()));
    // A thumbnail folder that does not exist (ENOENT or ENOTDIR before opening) just means there
    // are no thumbnails. An error after opening, or any other error, stops the thumbnail checks
    // with one finding.
    const TListing listing = thumbFolder ? ListFolder(*thumbFolder) : TListing();
    // A thumbnail folder that is there but cannot be read says nothing about which thumbnails are missing.
    if (listing.error != 0 && (listing.opened || (listing.error != ENOENT && listing.error != ENOTDIR))) {
        addUnreadable(m_thumbFolder, listing.error);
        return;
    }

    // One listed thumbnail file. based decides whether its tail can take part in the shared
    // layout.
    struct TThumb
    {
        std::string_view name;
        bool based = false; // the name begins with the base name
    };
    std::vector<TThumb> thumbs;
    // Only files are candidates. Subfolders are reported, and other entry types are skipped.
    for (const TListedEntry& listed : listing.entries) {
        if (listed.type == TListedEntry::TType::Folder)
            add(TCode::UnreachableFolder, m_thumbFolder + decoded(listed.name) + u'/',
                QStringLiteral("a thumbnail folder holds only the entry's thumbnails"));
        else if (listed.type == TListedEntry::TType::File)
            thumbs.push_back({listed.name, listed.name.size() > baseView.size() && listed.name.starts_with(baseView)});
    }
    // Sorting by bytes gives the layout its name order. This makes "first" the first page in name
    // order and makes the same set of names give the same cache key.
    std::sort(thumbs.begin(), thumbs.end(), [](const TThumb& a, const TThumb& b) { return a.name < b.name; });
    // Names are told apart after the base name only, unless the base name holds wildcards: the series masks
    // would then match differently, so such an entry gets a layout of its own over its whole names.
    const bool wildcards = m_thumbBase.contains(u'*') || m_thumbBase.contains(u'?');
    std::vector<std::string_view> names;
    std::vector<size_t> indexOf; // the thumbs index of each of the layout's names
    for (size_t i = 0; i < thumbs.size(); ++i) {
        // Without wildcards, only names that begin with the base name go into the layout, as
        // tails. indexOf records where each one sits in thumbs.
        if (wildcards || thumbs[i].based) {
            names.push_back(wildcards ? thumbs[i].name : thumbs[i].name.substr(baseView.size()));
            indexOf.push_back(i);
        }
    }
    std::unique_ptr<TEntryCheckCache::TLayout> own;
    if (wildcards)
        own = computeLayout(m_thumbBase, names);
    // own keeps a wildcard entry's layout alive for the rest of the function. All other entries
    // borrow the cached layout.
    const TEntryCheckCache::TLayout& layout = own ? *own : m_cache.layoutOf(names);

    // The sizes without thumbnail, as bits [orientation][paper].
    unsigned missing = 0;
    // The missing sizes are kept as bits: bit o * PaperCount + p is set for each offered size
    // without a thumbnail. For example, bit PaperCount + 1 is paper 1 in landscape. OrientCount *
    // PaperCount must stay within the 32 bits of unsigned.
    for (int o = 0; o < OrientCount; ++o) {
        for (int p = 0; p < PaperCount; ++p) {
            // A size is offered when any of its formats is available.
            bool offered = false;
            for (int f = 0; f < FormatCount && !offered; ++f)
                offered = m_avail.test(AvailIndex(o, p, f));
            if (offered && layout.shown[size_t(o)][size_t(p)].kind == TPreviewKind::None)
                missing |= 1u << (o * PaperCount + p);
        }
    }
    if (missing != 0) {
        // The lowest set bit, with portrait before landscape and then papers in order, picks the
        // size used in the example name.
        const int firstMissing = std::countr_zero(missing);
        const int o = firstMissing / PaperCount;
        const int p = firstMissing % PaperCount;
        const QString sizedExample = p == ScreenPaper
                                         ? QString(m_thumbBase + OrientMarks[1] + FileNaming::ThumbnailExtension)
                                         : QString(m_thumbBase % u'-' % PaperNames[size_t(p)] % OrientMarks[size_t(o)] %
                                                   FileNaming::ThumbnailExtension);
        QStringList generics;
        // A generic name is listed for each orientation that has any missing size, because that
        // generic would cover all of them.
        for (int orient = 0; orient < OrientCount; ++orient) {
            if ((missing >> (orient * PaperCount)) & ((1u << PaperCount) - 1))
                generics << m_thumbBase + OrientMarks[size_t(orient)] + FileNaming::ThumbnailExtension;
        }
        // The list of sizes depends only on the bits, so entries with the same gaps share one
        // text.
        m_key.assign("missing ").append(std::to_string(missing));
        const QString& sizes = m_cache.text(m_key, [missing]() -> QString {
            QStringList labels;
            for (int bit = 0; bit < OrientCount * PaperCount; ++bit) {
                if (missing & (1u << bit))
                    labels << variantLabel(bit % PaperCount, bit / PaperCount);
            }
            return joined(labels);
        });
        add(TCode::ThumbnailMissing, folder(),
            QStringLiteral("no thumbnail for ") % sizes % QStringLiteral(": neither a sized one (such as ") %
                sizedExample % QStringLiteral(") nor the generic ") % joined(generics) % QStringLiteral(" is in ") %
                m_thumbFolder);
    }

    // Each shown thumbnail size is compared with the clean series counts for that size. Sizes
    // without thumbnails, and sizes where every count is -1 or equal, are skipped. Example: 3
    // thumbnail pages and an EPS series of 4 read "the file series EPS 4".
    for (int o = 0; o < OrientCount; ++o) {
        for (int p = 0; p < PaperCount; ++p) {
            const TEntryCheckCache::TLayout::TShown& shown = layout.shown[size_t(o)][size_t(p)];
            if (shown.kind == TPreviewKind::None)
                continue;
            const auto& counts = m_seriesPages[size_t(o)][size_t(p)];
            if (std::none_of(counts.cbegin(), counts.cend(),
                             [&shown](int count) { return count >= 0 && count != shown.pages; }))
                continue;
            // The key holds the orientation, paper, thumbnail pages and all the counts, which are
            // everything the text is made from.
            m_key.assign("mismatch ").append(std::to_string(o)).append(1, ' ').append(std::to_string(p));
            m_key.append(1, ' ').append(std::to_string(shown.pages));
            for (const int count : counts)
                m_key.append(1, ' ').append(std::to_string(count));
            const QString& text = m_cache.text(m_key, [&]() -> QString {
                QStringList differing;
                for (int f = 0; f < FormatCount; ++f) {
                    if (counts[size_t(f)] >= 0 && counts[size_t(f)] != shown.pages)
                        differing << formatLabel(f) + u' ' + QString::number(counts[size_t(f)]);
                }
                return QStringLiteral("the ") + variantLabel(p, o) + QStringLiteral(" thumbnails have ") +
                       pageWord(shown.pages) + QStringLiteral(", the file series ") + joined(differing) +
                       QStringLiteral(": the page stepper follows the thumbnails");
            });
            // The finding names the first shown thumbnail. shown.first indexes the layout names,
            // and indexOf turns it into the index in thumbs.
            m_outcome.findings.push_back(
                MakeFinding(TCode::ThumbnailSeriesMismatch,
                            shownFile(m_thumbFolder, thumbs[indexOf[size_t(shown.first)]].name), text));
        }
    }

    // Names left out of the layout (not based, without wildcards) stay unreached.
    std::vector<bool> reached(thumbs.size(), false);
    for (size_t i = 0; i < indexOf.size(); ++i)
        reached[indexOf[i]] = layout.reached[i];
    for (size_t i = 0; i < thumbs.size(); ++i) {
        if (!reached[i])
            continue;
        // Only thumbnails the panel can show are checked as pictures. thumbFolder holds a value
        // here, since a listing has entries only when a folder was opened. The full path is built
        // only if the check needs it.
        const QString problem = ThumbnailProblem(thumbFolder->fd(), thumbs[i].name, [&]() -> QString {
            return m_context.dataDir + m_thumbFolder + decoded(thumbs[i].name);
        });
        if (!problem.isEmpty())
            m_outcome.findings.push_back(
                MakeFinding(TCode::ThumbnailNotGif, shownFile(m_thumbFolder, thumbs[i].name), problem));
    }

    // Well-formed names that are never shown come in series; one finding per series.
    QStringList reportedStems;
    // What is left was never shown. A name that breaks the base or tail rule gets its own reason,
    // while well-formed names are grouped.
    for (size_t i = 0; i < thumbs.size(); ++i) {
        if (reached[i])
            continue;
        const TThumb& thumb = thumbs[i];
        const QString name = decoded(thumb.name);
        const std::string_view tail = thumb.based ? thumb.name.substr(baseView.size()) : std::string_view();
        if (!thumb.based || FileNaming::ParseNameTail(tail, TNameKind::Thumbnail).fault != TNameTail::TFault::None) {
            add(TCode::UnreachableFile, m_thumbFolder + name,
                thumb.based ? tailReason(tail, TNameKind::Thumbnail, m_thumbBase) : baseReason(name, m_thumbBase));
            continue;
        }
        // The search for '#' starts after the base name, so a '#' inside the base does not split
        // the stem.
        const qsizetype hash = name.indexOf(u'#', m_thumbBase.size());
        const QString stem = hash < 0 ? name : name.left(hash);
        // One finding per stem, on the first name in sorted order, covers the whole series.
        if (reportedStems.contains(stem))
            continue;
        reportedStems << stem;
        // The single picture with the same stem is preferred over the series, so its presence
        // explains why the series is never shown.
        const QString single = stem + FileNaming::ThumbnailExtension;
        const QByteArray singleBytes = QFile::encodeName(single);
        const bool singleThere = std::any_of(thumbs.cbegin(), thumbs.cend(), [&singleBytes](const TThumb& other) {
            return other.name == std::string_view(singleBytes.constData(), size_t(singleBytes.size()));
        });
        add(TCode::UnreachableFile, m_thumbFolder + name,
            hash >= 0 && singleThere
                ? QStringLiteral("the thumbnail ") + single + QStringLiteral(" is shown instead of this series")
                : QStringLiteral("the thumbnail series has no first page #1, #01 or #001, so it is never shown"));
    }
}

TEntryOutcome TEntryChecker::run()
{
    const QByteArray id = QFile::encodeName(m_entry.id);
    // When a theme folder handle is given, the template folder is opened below it by the entry id.
    // Otherwise it is opened by its full path.
    const TFolderHandle folderHandle = m_entry.themeFolder >= 0
                                           ? TFolderHandle(m_entry.themeFolder, std::string_view(id.constData()))
                                           : TFolderHandle(QFile::encodeName(m_context.dataDir + folder()));
    m_listing = ListFolder(folderHandle);
    // A template folder that does not exist is not a finding here, and the outcome stays empty.
    if (!m_listing.opened && (m_listing.error == ENOENT || m_listing.error == ENOTDIR))
        return std::move(m_outcome);
    // Half a listing would make files look missing: nothing is said about a folder not read to its end.
    if (m_listing.error != 0) {
        // Half a listing would make files look missing, so a folder that was not read to its end
        // gets one finding and nothing else.
        addUnreadable(folder(), m_listing.error);
        return std::move(m_outcome);
    }

    // The thumbnails lie where ThumbPath puts them; only when that is a folder of the template folder does
    // the template folder hold them.
    const QString thumbs = FileUtils::NativePath(FileNaming::ThumbPath(m_entry.fileBase, m_entry.id));
    // The thumbnail path is split like fileBase in the constructor: the folder with its slash,
    // then the stem.
    const qsizetype cut = thumbs.lastIndexOf(u'/') + 1;
    m_thumbFolder = thumbs.left(cut);
    m_thumbBase = thumbs.mid(cut);
    if (m_thumbFolder.startsWith(folder())) {
        // chopped(1) drops the trailing '/'. Example: with the folder "t/x/" and thumbnails in
        // "t/x/th/", inside is "th". The same folder gives an empty inside, and a deeper path
        // contains '/'. Neither case counts as a subfolder.
        const QStringView inside = QStringView(m_thumbFolder).sliced(folder().size()).chopped(1);
        if (!inside.isEmpty() && !inside.contains(u'/'))
            m_thumbSubfolder = QFile::encodeName(inside.toString());
    }

    // The order matters. checkTemplateFiles fills m_avail for single files, m_series, m_pdfs and
    // the subfolder flag. checkSeries adds the series slots and counts, and CountVariants needs
    // all of m_avail.
    checkTemplateFiles();
    checkSeries();
    // CheckFormFields receives the PDFs by move, and its findings are appended to the outcome.
    for (TFinding& f : CheckFormFields(std::move(m_pdfs)))
        m_outcome.findings.push_back(std::move(f));
    m_outcome.count = FileNaming::CountVariants(m_avail);
    // Thumbnails are checked only for an entry that offers a variant. A folder with no usable file
    // is reported only when no other finding already explains why.
    if (m_outcome.count > 0)
        checkThumbnails(folderHandle);
    else if (m_outcome.findings.empty())
        add(TCode::UnreachableFolder, folder(),
            QStringLiteral("the folder holds no file of the entry, so the entry never shows up"));
    // Sorting here makes the outcome the same however entries are spread over threads.
    SortFindings(m_outcome.findings);
    return std::move(m_outcome);
}

} // namespace

// Both are defaulted here, where TLayout is a complete type, because the cache holds layouts
// through pointers and the complete type is needed to destroy them.
TEntryCheckCache::TEntryCheckCache() = default;
TEntryCheckCache::~TEntryCheckCache() = default;

const TEntryCheckCache::TLayout& TEntryCheckCache::layoutOf(const std::vector<std::string_view>& tails)
{
    // '/' is in no file name, so it keeps the names of the key apart.
    m_key.clear();
    // Each tail is ended with '/', which no file name holds, so a set of names maps to one key.
    // For example, {"a", "b"} gives "a/b/".
    for (const std::string_view tail : tails)
        m_key.append(tail).push_back('/');
    auto found = m_layouts.find(m_key);
    // The empty stem matches the tails, which already have the base name removed. The layout lives
    // behind a pointer, so the returned reference outlives later insertions.
    if (found == m_layouts.end())
        found = m_layouts.emplace(m_key, computeLayout(QString(), tails)).first;
    return *found->second;
}

// make runs only when the key is not yet there. The cache has no locking of its own.
const QString& TEntryCheckCache::text(const std::string& key, const std::function<QString()>& make)
{
    auto found = m_texts.find(key);
    if (found == m_texts.end())
        found = m_texts.emplace(key, make()).first;
    return found->second;
}

TEntryOutcome CheckEntryFolder(const TEntryContext& context, const TEntryFolder& entry, TEntryCheckCache& cache)
{
    // Each call checks one entry with its own checker, and only the cache is shared between calls.
    return TEntryChecker(context, entry, cache).run();
}

} // namespace CatalogueCheck
