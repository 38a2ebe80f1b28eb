/*
 * Checks data folders against the rules the catalogue load follows, and returns sorted findings
 * with the number of entries the load would make. For each folder, TDataFolderCheck reads the
 * styles, themes and templates files through the CatalogueWalk functions, then lists the data
 * folder, the style folders and the theme folders to match ids with folders. It then checks each
 * template folder on worker threads through CheckEntryFolder. Those findings are merged with the
 * language file checks, and a comparison of all folders' language texts is merged last. Each list
 * of findings is sorted before it is merged, so the result stays in report order.
 */
#include "check/CatalogueCheck.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/XmlAccess.h"
#include "check/EntryCheck.h"
#include "check/FolderListing.h"
#include "check/LanguageCheck.h"
#include "localisation/LangCode.h"
#include "support/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>

namespace CatalogueCheck {

namespace {

using CatalogueWalk::TTemplatesLevel;
using XmlAccess::TXmlNode;

// A place in a catalogue file, with line and column counted from 1; 0, 0 is what add() passes when
// no place is given.
struct TPlace
{
    int line = 0;
    int column = 0;
};

TPlace placeOf(const TXmlNode& node)
{
    return {node.Line, node.Column};
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Why IsSafePathSegment refuses id, in words.
QString idReason(const QString& what, const QString& id)
{
    // The tests run in this order, so an id that holds both a separator and a NUL is reported for
    // its separator; the last branch covers any other reason IsSafePathSegment has to refuse the
    // id.
    if (id.isEmpty())
        return what + QStringLiteral(" element without id: the load skips it");
    QString why;
    if (id.contains(u'/') || id.contains(u'\\'))
        why = QStringLiteral("holds a path separator");
    else if (id.contains(QChar(u'\0')))
        why = QStringLiteral("holds a NUL character");
    else if (id.trimmed().isEmpty())
        why = QStringLiteral("is blank");
    else
        why = QStringLiteral("names no folder of its own");
    return what + QStringLiteral(" id ") + quoted(id) + u' ' + why + QStringLiteral(": the load skips it");
}

// Text or a CDATA section, in words; empty for the other kinds of node.
QString strayTextDescription(const TXmlNode& node)
{
    if (node.Kind == XmlAccess::TXmlNodeKind::CData)
        return QStringLiteral("a CDATA section");
    if (node.Kind != XmlAccess::TXmlNodeKind::Text)
        return {};
    // simplified() joins lines and runs of spaces, so the text shows on one line; beyond 24
    // characters it is cut, and "abcdefghijklmnopqrstuvwxyz" becomes
    // "abcdefghijklmnopqrstuvwx...".
    const QString text = node.Value.simplified();
    return QStringLiteral("the text ") + quoted(text.size() > 24 ? text.left(24) + QStringLiteral("...") : text);
}

// " (the folder S1/ differs only in letter case)" when names holds such a folder (the first in name order, so
// that the report does not depend on the order of a hash).
QString caseHint(const QSet<QString>& names, const QString& name)
{
    QString twin;
    // Keeps the smallest twin by operator<: with names {"Ab", "AB", "ab"} and name "ab", both "Ab"
    // and "AB" qualify, and "AB" wins because 'B' sorts below 'b'.
    for (const QString& other : names) {
        if (other != name && other.compare(name, Qt::CaseInsensitive) == 0 && (twin.isEmpty() || other < twin))
            twin = other;
    }
    return twin.isEmpty() ? QString()
                          : QStringLiteral(" (the folder ") + twin + QStringLiteral("/ differs only in letter case)");
}

// The id among ids that differs from name only in letter case, if any.
QString caseTwin(const QStringList& ids, const QString& name)
{
    // Unlike caseHint, this returns the first match in list order.
    for (const QString& id : ids) {
        if (id.compare(name, Qt::CaseInsensitive) == 0)
            return id;
    }
    return {};
}

QSet<QString> namesOf(const TListing& listing, TListedEntry::TType type)
{
    QSet<QString> names;
    // Only entries of the given type count, and each name is decoded with QFile::decodeName so it
    // can be compared with the ids read from XML.
    for (const TListedEntry& entry : listing.entries) {
        if (entry.type == type)
            names.insert(QFile::decodeName(ToBytes(entry.name)));
    }
    return names;
}

struct TListedId
{
    QString id; // as the load cuts it
    QString name;
    TPlace at;
};

struct TIdList
{
    bool read = false;             // the file has a root element
    bool stopsLoad = false;        // the load ends in this file, before the next is read
    std::vector<TListedId> usable; // the lines the load combines, duplicates included
    // Each usable id once, in order of first appearance; run() numbers styles and themes in this
    // order.
    QStringList uniqueIds;
    QSet<QString> skippedIds; // usable ids of elements skipped for another reason, whose folders are no news
};

struct TTemplateElement
{
    QString id;
    TPlace at;
};

struct TTemplateList
{
    bool read = false;
    bool stopsLoad = false;
    std::vector<TTemplateElement> reached; // the elements the load makes entries of, duplicates included
    QStringList uniqueIds;
    // Where each id first appears: the duplicate finding quotes its line, and a template without
    // files is reported at this place.
    QHash<QString, TPlace> firstPlace;
};

// Checks one data folder. Call run() once before takeFindings(). m_options is held by reference,
// so the options must outlive the object.
class TDataFolderCheck final
{
public:
    TDataFolderCheck(const QString& dataDir, const QString& shownDir, const TCheckOptions& options)
        : m_dataDir(dataDir), m_shownDir(shownDir), m_lang(QDir(dataDir).dirName()), m_options(options)
    {}

    // The entries the load makes.
    qint64 run();
    // What run found, sorted.
    std::vector<TFinding> takeFindings() { return std::move(m_findings); }

private:
    void add(TCode code, const QString& relativePath, const QString& text, TPlace at = {})
    {
        // Paths in findings start with m_shownDir, the folder as the user named it, and not with
        // the absolute m_dataDir that the files are read from.
        m_findings.push_back(MakeFinding(code, m_shownDir + relativePath, text, at.line, at.column));
    }
    // The listing of a folder below the data folder (relativeFolder ends with '/', empty for the data folder
    // itself). A folder that cannot be read to its end is an error, and false: what it lacks is then unknown.
    bool listedWhole(const TListing& listing, const QString& relativeFolder)
    {
        if (listing.error == 0)
            return true;
        add(TCode::FolderUnreadable, relativeFolder,
            QStringLiteral("the folder cannot be read (") + SystemErrorText(listing.error) +
                QStringLiteral("): what it holds is not checked"));
        return false;
    }
    bool readXml(const QString& file, XmlAccess::TXmlDocument& document);
    // Text the load passes over where file holds elements only; comments and processing instructions are
    // at home there.
    void addStrayText(const QString& file, const TXmlNode& node);
    TIdList checkIdNames(const QString& file, const QString& what, TCode duplicate, TCode none);
    TTemplateList checkTemplates(const QString& file);
    std::vector<TEntryOutcome> checkEntries(const std::vector<TEntryFolder>& folders);

    const QString m_dataDir;
    const QString m_shownDir;
    const QString m_lang;
    const TCheckOptions& m_options;
    std::vector<TFinding> m_findings;
};

// Reports why a catalogue file has no root; true when it has one.
bool TDataFolderCheck::readXml(const QString& file, XmlAccess::TXmlDocument& document)
{
    // m_dataDir ends with '/', so appending the file name gives the file's path.
    document = XmlAccess::LoadXmlDocument(m_dataDir + file);
    if (document.Root())
        return true;
    const XmlAccess::TXmlFaultInfo& fault = document.Fault();
    const TPlace at{fault.line, fault.column};
    switch (fault.fault) {
    case XmlAccess::TXmlFault::Missing:
        add(TCode::CatalogueFileMissing, file, file + QStringLiteral(" is missing: the load takes it as empty"));
        break;
    case XmlAccess::TXmlFault::Unreadable:
        add(TCode::CatalogueFileUnreadable, file,
            QStringLiteral("the file cannot be read (") + fault.text + QStringLiteral("): the load takes it as empty"));
        break;
    case XmlAccess::TXmlFault::NotWellFormed:
        add(TCode::XmlNotWellFormed, file,
            QStringLiteral("not well-formed XML (") + fault.text +
                QStringLiteral("): the load stops here and says where; nothing after it is read"),
            at);
        break;
    case XmlAccess::TXmlFault::DocumentType:
        add(TCode::XmlDocType, file, QStringLiteral("a document type declaration: the load takes the file as empty"),
            at);
        break;
    case XmlAccess::TXmlFault::Refused:
        add(TCode::XmlRefused, file, fault.text + QStringLiteral(": the load stops here and says why"), at);
        break;
    case XmlAccess::TXmlFault::None:
        break;
    }
    // Every fault, None included, leaves the caller without a root, and both callers return before
    // walking the tree.
    return false;
}

void TDataFolderCheck::addStrayText(const QString& file, const TXmlNode& node)
{
    const QString what = strayTextDescription(node);
    if (!what.isEmpty())
        add(TCode::XmlStrayText, file,
            what + QStringLiteral(" stands where only elements belong: the load passes over it and never shows it"),
            placeOf(node));
}

TIdList TDataFolderCheck::checkIdNames(const QString& file, const QString& what, TCode duplicate, TCode none)
{
    TIdList list;
    XmlAccess::TXmlDocument document;
    list.read = readXml(file, document);
    // Taken before the early return, because a file without a root may still be where the load
    // ends, and run() needs this to know which later files the load reads.
    list.stopsLoad = CatalogueWalk::StopsLoad(document);
    if (!list.read)
        return list;
    // The first place of each id as it is read back, for the line quoted in a duplicate finding.
    QHash<QString, TPlace> first;
    CatalogueWalk::WalkIdNames(
        *document.Root(),
        [&](const TXmlNode& element, const QString& id, const QString& name, bool listed) {
            const TPlace at = placeOf(element);
            // Elements the walk passes with listed false have either an id that IsSafePathSegment
            // refuses or no display name. The second kind goes into skippedIds, so run() does not
            // call its folder unreachable.
            if (!listed) {
                if (!IsSafePathSegment(id)) {
                    add(TCode::IdSkipped, file, idReason(what, id), at);
                } else {
                    add(TCode::NameMissing, file,
                        what + u' ' + quoted(id) + QStringLiteral(" has no display name: the load skips it"), at);
                    list.skippedIds.insert(id);
                }
                return;
            }
            // The line as the load keeps it, read back as the load does.
            const std::vector<CatalogueWalk::TIdName> read = CatalogueWalk::FolderIdNames({id % u'=' % name});
            if (read.empty()) {
                add(TCode::IdSkipped, file,
                    what + QStringLiteral(" id ") + quoted(id) +
                        QStringLiteral(" holds \"=\", and the part before it names no folder: the load skips it"),
                    at);
                return;
            }
            const QString& readId = read.front().id;
            if (readId != id)
                add(TCode::IdWithEquals, file,
                    what + QStringLiteral(" id ") + quoted(id) + QStringLiteral(" holds \"=\": the load reads it as ") +
                        quoted(readId),
                    at);
            // Duplicates are judged on the id as it is read back, so two attributes that read back
            // the same count as one id given twice.
            if (first.contains(readId)) {
                add(duplicate, file,
                    what + QStringLiteral(" id ") + quoted(readId) + QStringLiteral(" is given again (first at line ") +
                        QString::number(first.value(readId).line) + QStringLiteral("): every entry in it shows twice"),
                    at);
            } else {
                first.insert(readId, at);
                list.uniqueIds << readId;
            }
            // Duplicates stay in usable because every line makes entries, and run() counts them
            // line by line.
            list.usable.push_back({readId, read.front().name, at});
        },
        [&](const TXmlNode& node) { addStrayText(file, node); });
    // Also reached when the file has elements but every one of them was skipped.
    if (list.usable.empty()) {
        add(none, file, file + QStringLiteral(" lists no usable ") + what + QStringLiteral(": no entry is made"));
    }
    return list;
}

TTemplateList TDataFolderCheck::checkTemplates(const QString& file)
{
    TTemplateList list;
    XmlAccess::TXmlDocument document;
    list.read = readXml(file, document);
    list.stopsLoad = CatalogueWalk::StopsLoad(document);
    if (!list.read)
        return list;
    const auto visit = [&](TTemplatesLevel level, const TXmlNode& element) {
        const TPlace at = placeOf(element);
        if (level == TTemplatesLevel::UnnamedKind) {
            const QString label = XmlAttr(element, u"label");
            add(TCode::KindSkipped, file,
                (label.isEmpty() ? QStringLiteral("a kind element") : QStringLiteral("the kind ") + quoted(label)) +
                    QStringLiteral(" has no \"name\": the load skips it with every template in it"),
                at);
        } else if (level == TTemplatesLevel::Template) {
            const QString id = XmlAttr(element, u"id");
            // A refused id is reported and left out of reached and uniqueIds, so it makes no entry
            // and no folder is looked for.
            if (!IsSafePathSegment(id)) {
                add(TCode::IdSkipped, file, idReason(QStringLiteral("template"), id), at);
                return true;
            }
            if (list.firstPlace.contains(id)) {
                add(TCode::DuplicateTemplateId, file,
                    QStringLiteral("template id ") + quoted(id) + QStringLiteral(" is given again (first at line ") +
                        QString::number(list.firstPlace.value(id).line) +
                        QStringLiteral("): each of its entries shows twice"),
                    at);
            } else {
                list.firstPlace.insert(id, at);
                list.uniqueIds << id;
            }
            list.reached.push_back({id, at});
        }
        return true;
    };
    CatalogueWalk::WalkTemplates(*document.Root(), visit, [&](const TXmlNode& node) { addStrayText(file, node); });
    return list;
}

// Looks at the template folders on the worker threads and the calling one; the answers keep the folders' order.
std::vector<TEntryOutcome> TDataFolderCheck::checkEntries(const std::vector<TEntryFolder>& folders)
{
    // Sized before any thread starts, so each runner writes only its own slot i and the outcomes
    // keep the folders' order without a lock.
    std::vector<TEntryOutcome> outcomes(folders.size());
    const TEntryContext context{m_dataDir, m_shownDir, m_lang};
    std::atomic<size_t> next{0};
    std::atomic<qint64> done{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    // next++ hands each index to exactly one runner. The first exception is kept and next is
    // pushed past the end, so the other runners stop after the folder they have in hand.
    const auto work = [&](const std::function<void()>& afterEach) {
        try {
            // One cache per runner, so no cache is shared between threads.
            TEntryCheckCache cache;
            for (size_t i = next++; i < folders.size(); i = next++) {
                outcomes[i] = CheckEntryFolder(context, folders[i], cache);
                ++done;
                if (afterEach)
                    afterEach();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            next = folders.size();
        }
    };
    std::vector<std::thread> threads;
    // A threads value of 0 or below leaves every folder to the calling thread, and no more threads
    // start than there are folders.
    const size_t wanted = std::min(size_t(std::max(m_options.threads, 0)), folders.size());
    for (size_t t = 0; t < wanted; ++t) {
        try {
            // Workers get no callback: only the calling thread reports progress, so reported needs
            // no atomic.
            threads.emplace_back(work, std::function<void()>());
        } catch (const std::system_error&) {
            // Out of threads: the ones started and this one do the rest.
            break;
        }
    }
    const qint64 total = qint64(folders.size());
    qint64 reported = 0;
    work([&] {
        // A step of about a hundredth keeps the progress line cheap.
        if (m_options.progress && (done - reported) * 100 >= total) {
            reported = done;
            m_options.progress(m_shownDir, reported, total);
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    // Rethrown only after every thread has joined, because the threads refer to this frame's
    // locals.
    if (failure)
        std::rethrow_exception(failure);
    // The last call always reports total of total, whatever step the earlier reports stopped at.
    if (m_options.progress)
        m_options.progress(m_shownDir, total, total);
    return outcomes;
}

qint64 TDataFolderCheck::run()
{
    const QString stylesFile = CatalogueWalk::StylesFile.toString();
    const QString themesFile = CatalogueWalk::ThemesFile.toString();
    const QString templatesFile = CatalogueWalk::TemplatesFile.toString();
    const TIdList styles = checkIdNames(stylesFile, QStringLiteral("style"), TCode::DuplicateStyleId, TCode::NoStyles);
    const TIdList themes = checkIdNames(themesFile, QStringLiteral("theme"), TCode::DuplicateThemeId, TCode::NoThemes);
    const TTemplateList templates = checkTemplates(templatesFile);

    // The load reads the files in turn and ends in the first it stops in; what it leaves unread makes no entry.
    const bool readsThemes = !styles.stopsLoad;
    const bool readsTemplates = readsThemes && !themes.stopsLoad;
    // Only a load that read everything tells which folders no entry reaches.
    const bool complete = styles.read && themes.read && templates.read && readsTemplates && !templates.stopsLoad;
    const QStringList styleIds = styles.uniqueIds;
    const QStringList themeIds = readsThemes ? themes.uniqueIds : QStringList();
    const QStringList templateIds = readsTemplates ? templates.uniqueIds : QStringList();
    const QSet<QString> styleSet(styleIds.cbegin(), styleIds.cend());
    const QSet<QString> themeSet(themeIds.cbegin(), themeIds.cend());

    // Whether every folder an entry could lie in was read; only then can a file be missing.
    bool allListed = true;
    const TListing data = ListFolder(QFile::encodeName(m_dataDir));
    // listedWhole comes first in each such &&, so every unreadable folder is reported even after
    // allListed has turned false.
    allListed = listedWhole(data, QString()) && allListed;
    const QSet<QString> dataFolders = namesOf(data, TListedEntry::TType::Folder);
    QStringList styleFolders;
    for (const QString& style : styleIds) {
        if (dataFolders.contains(style)) {
            styleFolders << style;
            continue;
        }
        // A data folder that was not read whole might hold the style folder, so nothing is said.
        if (!allListed)
            continue;
        // Each id in uniqueIds was also pushed to usable, so find_if always finds a first line to
        // point at.
        const auto first = std::find_if(styles.usable.cbegin(), styles.usable.cend(),
                                        [&style](const TListedId& listed) { return listed.id == style; });
        add(TCode::StyleFolderMissing, stylesFile,
            QStringLiteral("style ") + quoted(style) + QStringLiteral(" has no folder ") + style +
                QStringLiteral("/ in the data folder") + caseHint(dataFolders, style),
            first->at);
    }

    std::map<QString, TListing> styleListings;
    QSet<QString> themesFound;
    for (const QString& style : std::as_const(styleFolders)) {
        TListing listing = ListFolder(QFile::encodeName(m_dataDir + style + u'/'));
        allListed = listedWhole(listing, style + u'/') && allListed;
        // The theme folders of all style folders are pooled, so a theme counts as missing only
        // when no style folder has it.
        themesFound.unite(namesOf(listing, TListedEntry::TType::Folder));
        styleListings.emplace(style, std::move(listing));
    }
    // Without any style folder there is nowhere to look for themes, so no theme is reported
    // missing.
    if (!styleFolders.isEmpty() && allListed) {
        for (const QString& theme : themeIds) {
            if (themesFound.contains(theme))
                continue;
            const auto first = std::find_if(themes.usable.cbegin(), themes.usable.cend(),
                                            [&theme](const TListedId& listed) { return listed.id == theme; });
            add(TCode::ThemeFolderMissing, themesFile,
                QStringLiteral("theme ") + quoted(theme) + QStringLiteral(" has no folder in any style folder") +
                    caseHint(themesFound, theme),
                first->at);
        }
    }

    // The template folders that are there, style by style and theme by theme; one look at each. The theme
    // folders stay open while the template folders in them are looked at.
    QHash<QString, int> styleIndex;
    QHash<QString, int> themeIndex;
    QHash<QString, int> templateIndex;
    for (qsizetype i = 0; i < styleIds.size(); ++i)
        styleIndex.insert(styleIds[i], int(i));
    for (qsizetype i = 0; i < themeIds.size(); ++i)
        themeIndex.insert(themeIds[i], int(i));
    for (qsizetype i = 0; i < templateIds.size(); ++i)
        templateIndex.insert(templateIds[i], int(i));
    // A flat index, template first: with 2 styles and 3 themes, template 1, style 1 and theme 2
    // give (1 * 2 + 1) * 3 + 2 = 11.
    const auto combination = [&](int style, int theme, int tmpl) {
        return (size_t(tmpl) * size_t(styleIds.size()) + size_t(style)) * size_t(themeIds.size()) + size_t(theme);
    };
    // -1 marks a combination that has no template folder.
    std::vector<int> folderOf(size_t(templateIds.size() * styleIds.size() * themeIds.size()), -1);
    std::map<std::pair<QString, QString>, TListing> themeListings;
    std::vector<std::unique_ptr<TFolderHandle>> themeHandles;
    std::vector<TEntryFolder> folders;
    // In the order of the folders' paths, so that the folders' findings come out in report order.
    const auto pathOrder = [](QStringList names) {
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a + u'/' < b + u'/'; });
        return names;
    };
    const QStringList themesInOrder = pathOrder(themeIds);
    std::vector<int> templatesInOrder;
    for (const QString& id : pathOrder(templateIds))
        templatesInOrder.push_back(templateIndex.value(id));
    // The template ids as the file system spells them: a theme folder lists thousands of template folders.
    std::unordered_map<std::string, int> templateByName;
    for (qsizetype i = 0; i < templateIds.size(); ++i)
        templateByName.emplace(QFile::encodeName(templateIds[i]).toStdString(), int(i));
    // The listed name is matched in its encoded bytes, so entries that name no template are never
    // decoded; building the std::string key costs one copy per lookup.
    const auto templateOf = [&templateByName](std::string_view name) {
        const auto found = templateByName.find(std::string(name));
        return found == templateByName.end() ? -1 : found->second;
    };
    std::vector<bool> present(size_t(templateIds.size()));
    for (const QString& style : pathOrder(styleFolders)) {
        const QSet<QString> themeFolders = namesOf(styleListings[style], TListedEntry::TType::Folder);
        for (const QString& theme : themesInOrder) {
            if (!themeFolders.contains(theme))
                continue;
            // The handle lives on in themeHandles after this loop, because each TEntryFolder
            // carries its fd into checkEntries.
            auto handle = std::make_unique<TFolderHandle>(QFile::encodeName(m_dataDir + style + u'/' + theme + u'/'));
            TListing listing = ListFolder(*handle);
            allListed = listedWhole(listing, style + u'/' + theme + u'/') && allListed;
            // present is reused for each theme folder, so it is cleared first.
            std::fill(present.begin(), present.end(), false);
            for (const TListedEntry& entry : listing.entries) {
                // Only folders that name a template id mark it present; files and other entries
                // are left for the unreachable checks.
                const int tmpl = entry.type == TListedEntry::TType::Folder ? templateOf(entry.name) : -1;
                if (tmpl >= 0)
                    present[size_t(tmpl)] = true;
            }
            const auto parts = TFileBaseParts::Make(style, theme, m_lang);
            const int s = styleIndex.value(style);
            const int t = themeIndex.value(theme);
            // Going in path order here puts folders, and so outcomes, in report order, which the
            // merge at the end relies on.
            for (const int tmpl : templatesInOrder) {
                if (!present[size_t(tmpl)])
                    continue;
                const QString& id = templateIds[tmpl];
                folderOf[combination(s, t, tmpl)] = int(folders.size());
                folders.push_back(TEntryFolder{style, theme, id, parts->FileBase(id), handle->fd()});
            }
            themeListings.emplace(std::make_pair(style, theme), std::move(listing));
            themeHandles.push_back(std::move(handle));
        }
    }
    std::vector<TEntryOutcome> outcomes = checkEntries(folders);
    // Closes the theme folders once every template folder in them has been checked.
    themeHandles.clear();

    // The entries the load makes: every template element reached, in every style and theme line.
    qint64 entries = 0;
    QSet<QString> withFiles;
    if (readsTemplates) {
        // Entries are counted as the load makes them: each reached element, duplicates included,
        // times each usable style line, times each theme line, wherever the folder exists and
        // holds files. A template given twice, with 2 style lines and 1 theme line, all with
        // files, makes 4.
        std::vector<int> styleLines;
        std::vector<int> themeLines;
        // readsTemplates implies readsThemes, so every usable id here has an index in styleIndex
        // and themeIndex.
        for (const TListedId& style : styles.usable)
            styleLines.push_back(styleIndex.value(style.id));
        for (const TListedId& theme : themes.usable)
            themeLines.push_back(themeIndex.value(theme.id));
        // A template with a folder that could not be read may have files there: it is not said to have none.
        std::vector<bool> templateHasFiles(size_t(templateIds.size()), false);
        for (const TTemplateElement& element : templates.reached) {
            const int tmpl = templateIndex.value(element.id);
            for (const int s : styleLines) {
                for (const int t : themeLines) {
                    const int folder = folderOf[combination(s, t, tmpl)];
                    // Checked before the count test, since an unreadable folder may report no
                    // files yet hold some.
                    if (folder >= 0 && outcomes[size_t(folder)].unreadable)
                        templateHasFiles[size_t(tmpl)] = true;
                    if (folder < 0 || outcomes[size_t(folder)].count == 0)
                        continue;
                    ++entries;
                    templateHasFiles[size_t(tmpl)] = true;
                }
            }
        }
        for (qsizetype i = 0; i < templateIds.size(); ++i) {
            if (templateHasFiles[size_t(i)])
                withFiles.insert(templateIds[i]);
        }
    }
    // Reported only when some theme folder was listed and every listing is whole; without any
    // listing, every template would be reported.
    if (!themeListings.empty() && allListed) {
        for (const QString& id : templateIds) {
            if (!withFiles.contains(id))
                add(TCode::TemplateWithoutFiles, templatesFile,
                    QStringLiteral("template ") + quoted(id) +
                        QStringLiteral(" has no file in any style and theme: it never shows up"),
                    templates.firstPlace.value(id));
        }
    }

    if (complete) {
        for (const QString& name : dataFolders) {
            // The resource folder, and folders of styles skipped for a missing display name, are
            // not reported as unreachable.
            if (name == ResourceFolder || styleSet.contains(name) || styles.skippedIds.contains(name))
                continue;
            const QString twin = caseTwin(styleIds, name);
            add(TCode::UnreachableFolder, name + u'/',
                twin.isEmpty() ? QStringLiteral("no style has the id ") + quoted(name)
                               : QStringLiteral("the letter case differs from the style id ") + quoted(twin));
        }
        for (const auto& [style, listing] : styleListings) {
            for (const TListedEntry& entry : listing.entries) {
                const QString name = QFile::decodeName(ToBytes(entry.name));
                const QString path = style + u'/' + name;
                // Any file directly in a style folder is unreachable; folders are judged against
                // the theme ids.
                if (entry.type == TListedEntry::TType::File) {
                    add(TCode::UnreachableFile, path,
                        QStringLiteral("a style folder holds theme folders only; template files lie in "
                                       "style/theme/template id/"));
                } else if (entry.type == TListedEntry::TType::Folder && !themeSet.contains(name) &&
                           !themes.skippedIds.contains(name)) {
                    const QString twin = caseTwin(themeIds, name);
                    add(TCode::UnreachableFolder, path + u'/',
                        twin.isEmpty() ? QStringLiteral("no theme has the id ") + quoted(name)
                                       : QStringLiteral("the letter case differs from the theme id ") + quoted(twin));
                }
            }
        }
        for (const auto& [styleTheme, listing] : themeListings) {
            for (const TListedEntry& entry : listing.entries) {
                // Other entries and folders of known templates are passed over; caseTwin then
                // tells which names differ from an id only in letter case.
                if (entry.type == TListedEntry::TType::Other ||
                    (entry.type == TListedEntry::TType::Folder && templateOf(entry.name) >= 0))
                    continue;
                const QString name = QFile::decodeName(ToBytes(entry.name));
                const QString path = styleTheme.first + u'/' + styleTheme.second + u'/' + name;
                if (entry.type == TListedEntry::TType::File) {
                    add(TCode::UnreachableFile, path,
                        QStringLiteral("a theme folder holds template folders only; template files lie in "
                                       "style/theme/template id/"));
                } else {
                    const QString twin = caseTwin(templateIds, name);
                    add(TCode::UnreachableFolder, path + u'/',
                        twin.isEmpty()
                            ? QStringLiteral("no template has the id ") + quoted(name)
                            : QStringLiteral("the letter case differs from the template id ") + quoted(twin));
                }
            }
        }
    }

    // The findings of a template folder all begin with its path, and no such path begins with another, so the
    // folders' findings, each sorted, one folder after the other in path order, are in report order; only a
    // thumbnail folder that ThumbPath puts elsewhere can break that.
    SortFindings(m_findings);
    // Reserved in full, so the moves below do not reallocate.
    size_t runSize = 0;
    for (const TEntryOutcome& outcome : outcomes)
        runSize += outcome.findings.size();
    std::vector<TFinding> folderRun;
    folderRun.reserve(runSize);
    bool inOrder = true;
    for (TEntryOutcome& outcome : outcomes) {
        if (outcome.findings.empty())
            continue;
        // A folder's findings follow the previous folder's in order when its first finding is not
        // below the last one kept; a single break means the whole run is sorted.
        inOrder = inOrder && (folderRun.empty() || !FindingLess(outcome.findings.front(), folderRun.back()));
        std::move(outcome.findings.begin(), outcome.findings.end(), std::back_inserter(folderRun));
    }
    if (!inOrder)
        SortFindings(folderRun);
    // Both lists are sorted, so merging them keeps report order.
    MergeSorted(m_findings, std::move(folderRun));
    return entries;
}

QString folderWithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

TCheckResult CheckDataFolders(const QStringList& dataFolders, const TCheckOptions& options)
{
    TCheckResult result;
    std::vector<TLanguageTexts> languages;
    for (const QString& folder : dataFolders) {
        const QString shownDir = folderWithSlash(folder);
        // Files are read from the absolute path, while findings show the folder as given, with a
        // trailing '/'.
        const QString dataDir = folderWithSlash(QFileInfo(folder).absoluteFilePath());
        TDataFolderCheck check(dataDir, shownDir, options);
        result.entries += check.run();
        MergeSorted(result.findings, check.takeFindings());
        std::vector<TFinding> languageFindings;
        // Each folder's language texts are kept for CompareLanguages after the loop.
        languages.push_back(CheckLanguageFiles(dataDir, shownDir, languageFindings));
        SortFindings(languageFindings);
        MergeSorted(result.findings, std::move(languageFindings));
    }
    std::vector<TFinding> comparisons;
    // The comparison across folders comes last, and its findings are sorted and merged like the
    // rest.
    CompareLanguages(languages, comparisons);
    SortFindings(comparisons);
    MergeSorted(result.findings, std::move(comparisons));
    return result;
}

QStringList DefaultDataFolders(const QString& programDir)
{
    const QString dir = folderWithSlash(programDir);
    QStringList folders;
    // A language folder counts as a data folder when it holds at least one of the three catalogue
    // files as a regular file; the break adds it only once.
    for (const QString& name : LanguageFolders(dir)) {
        const QString folder = dir + name;
        for (const QStringView file :
             {CatalogueWalk::StylesFile, CatalogueWalk::ThemesFile, CatalogueWalk::TemplatesFile}) {
            if (QFileInfo(folder + u'/' + file).isFile()) {
                folders << folder;
                break;
            }
        }
    }
    return folders;
}

} // namespace CatalogueCheck
