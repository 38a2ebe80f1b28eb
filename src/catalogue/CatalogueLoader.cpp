#include "catalogue/CatalogueLoader.h"

#include "catalogue/FileNaming.h"
#include "catalogue/ListingPrefetch.h"
#include "catalogue/XmlAccess.h"
#include "support/TextFormat.h"

#include <QScopeGuard>
#include <QSet>

#include <exception>
#include <utility>
#include <vector>

using CatalogueWalk::TIdName;
using CatalogueWalk::TTemplatesLevel;
using XmlAccess::TXmlNode;

namespace {

// Case-blind set of names that keeps the first form met, in load order.
class TFirstFormSet final
{
public:
    bool insert(const QString& name) { return insertLowered(name.toLower()); }
    bool insertLowered(const QString& lowered)
    {
        const qsizetype before = m_lowered.size();
        m_lowered.insert(lowered);
        return m_lowered.size() != before;
    }

private:
    QSet<QString> m_lowered;
};

class TLoader final
{
public:
    TLoader(TCatalogue& catalogue, const QString& dataDir, const QString& langCode, const TLoadHooks& hooks)
        : m_cat(catalogue), m_dataDir(dataDir), m_lang(langCode), m_hooks(hooks)
    {}

    // Each step returns false when the load stops there; m_error (and m_stop) then say why.
    bool loadIdNames(const QString& fileName, QStringList& lines);
    bool loadTemplates();

    QString m_error;
    TLoadStop m_stop;
    bool m_cancelled = false;

private:
    bool loadTemplate(const TXmlNode& element, TCatNode& groupNode, TFirstFormSet& groupKeys, const QString& kindName,
                      const QString& groupName, const QString& subName);
    void addItems(const QString& id, const QString& kindName, const QString& groupName, const QString& subName,
                  const QString& name, const QString& text);
    void startListing(std::vector<QString> ids);
    // A file without a root counts as missing, unless it is not well-formed or was refused for its size or
    // nesting: that stops the load with the file and the place, so the person learns why the catalogue is
    // empty and where to mend it. True when the load goes on.
    bool goesOnWithout(const XmlAccess::TXmlDocument& document, const QString& path);
    std::vector<QString> templateIds(const TXmlNode& root) const;

    TCatalogue& m_cat;
    const QString& m_dataDir;
    const QString& m_lang;
    const TLoadHooks& m_hooks;
    TFirstFormSet m_tags;
    std::vector<TIdName> m_styles;
    std::vector<TIdName> m_themes;
    // One per style and theme, style-major: the order of the entries of a template.
    std::vector<QExplicitlySharedDataPointer<const TFileBaseParts>> m_parts;
    std::unique_ptr<TListingPrefetch> m_listing;
    int m_done = 0;
    int m_total = 0;
};

bool TLoader::goesOnWithout(const XmlAccess::TXmlDocument& document, const QString& path)
{
    if (!CatalogueWalk::StopsLoad(document))
        return true;
    const XmlAccess::TXmlFaultInfo& fault = document.Fault();
    TLoadResult stopped;
    if (fault.line > 0)
        stopped.stop = TLoadStop{path, fault.line, fault.column, fault.text};
    stopped.error = document.Error();
    m_stop = stopped.stop;
    m_error = LoadErrorText(stopped, LoadStopFormat.toString());
    return false;
}

bool TLoader::loadIdNames(const QString& fileName, QStringList& lines)
{
    const QString path = m_dataDir + fileName;
    const XmlAccess::TXmlDocument document = XmlAccess::LoadXmlDocument(path);
    const TXmlNode* root = document.Root();
    if (!root)
        return goesOnWithout(document, path);
    CatalogueWalk::WalkIdNames(*root, [&lines](const TXmlNode&, const QString& id, const QString& name, bool listed) {
        if (listed)
            lines.append(id % u'=' % name);
    });
    return true;
}

// The ids of the template elements the walk of loadTemplates reaches, in its order: those it makes items of.
std::vector<QString> TLoader::templateIds(const TXmlNode& root) const
{
    std::vector<QString> ids;
    CatalogueWalk::WalkTemplates(root, [&ids](TTemplatesLevel level, const TXmlNode& element) {
        if (level == TTemplatesLevel::Template) {
            QString id = XmlAttr(element, u"id");
            if (IsSafePathSegment(id))
                ids.push_back(std::move(id));
        }
        return true;
    });
    return ids;
}

void TLoader::startListing(std::vector<QString> ids)
{
    for (const TIdName& style : m_styles) {
        for (const TIdName& theme : m_themes) {
            m_parts.push_back(TFileBaseParts::Make(style.id, theme.id, m_lang));
        }
    }
    const int threads = m_hooks.serialListing ? 0 : TListingPrefetch::MaxThreads;
    m_listing =
        std::make_unique<TListingPrefetch>(m_dataDir, std::move(ids), m_parts, m_hooks.probeAvailability, threads);
}

bool TLoader::loadTemplates()
{
    const QString path = m_dataDir + CatalogueWalk::TemplatesFile;
    const XmlAccess::TXmlDocument document = XmlAccess::LoadXmlDocument(path);
    const TXmlNode* root = document.Root();
    if (!root)
        return goesOnWithout(document, path);

    m_styles = CatalogueWalk::FolderIdNames(m_cat.StyleList);
    m_themes = CatalogueWalk::FolderIdNames(m_cat.ThemeList);
    std::vector<QString> ids = templateIds(*root);
    m_total = int(ids.size());
    startListing(std::move(ids));
    // Whichever way the walk ends, no thread looks at a folder any longer once it has; and the list of items
    // does not keep the spare room of its growth (up to its own size again) for as long as the catalogue lives.
    const auto finish = qScopeGuard([this] {
        m_listing.reset();
        m_cat.Items.shrink_to_fit();
    });

    // What the walk has entered so far: the elements above the one it hands over.
    QString kindName;
    QString groupName;
    QString subName;
    TCatNode* kindNode = nullptr;
    TCatNode* groupNode = nullptr;
    TFirstFormSet groupKeys;
    bool ended = false;
    CatalogueWalk::WalkTemplates(*root, [&](TTemplatesLevel level, const TXmlNode& element) {
        switch (level) {
        case TTemplatesLevel::UnnamedKind:
            return true;
        case TTemplatesLevel::Kind: {
            kindName = XmlAttr(element, u"name");
            const QString label = XmlAttr(element, u"label");
            kindNode = m_cat.AddKind(label.isEmpty() ? kindName : label, kindName);
            return true;
        }
        case TTemplatesLevel::Group:
            groupName = XmlAttr(element, u"name");
            groupNode = kindNode->AddChild(groupName, groupName);
            groupKeys = TFirstFormSet();
            return true;
        case TTemplatesLevel::SubGroup:
            subName = XmlAttr(element, u"name");
            if (!subName.isEmpty() && m_tags.insert(subName))
                m_cat.TagNames.append(subName);
            return true;
        case TTemplatesLevel::Template:
            ended = !loadTemplate(element, *groupNode, groupKeys, kindName, groupName, subName);
            return !ended;
        }
        return true;
    });
    return !ended;
}

bool TLoader::loadTemplate(const TXmlNode& element, TCatNode& groupNode, TFirstFormSet& groupKeys,
                           const QString& kindName, const QString& groupName, const QString& subName)
{
    const QString id = XmlAttr(element, u"id");
    if (!IsSafePathSegment(id))
        return true;
    ++m_cat.PatternCount;
    const QString name = XmlAttr(element, u"name");
    if (!name.isEmpty()) {
        const QString lowered = name.toLower();
        if (m_tags.insertLowered(lowered))
            m_cat.TagNames.append(name);
        if (groupKeys.insertLowered(lowered))
            groupNode.AddChild(name, name);
    }
    const QString text = TextContent(element);
    ++m_done;
    if (m_hooks.progress)
        m_hooks.progress(id % u'-' % m_lang % u": " % kindName % u" - " % groupName, m_done, m_total);
    if (m_hooks.cancelled && m_hooks.cancelled()) {
        m_cancelled = true;
        return false;
    }
    addItems(id, kindName, groupName, subName, name, text);
    return true;
}

void TLoader::addItems(const QString& id, const QString& kindName, const QString& groupName, const QString& subName,
                       const QString& name, const QString& text)
{
    // The listing runs through the template elements in the order of this walk, m_parts.size() jobs each.
    const size_t first = size_t(m_done - 1) * m_parts.size();
    for (size_t c = 0; c < m_parts.size(); ++c) {
        // The listing of the template folder also tells whether it exists, so a missing folder costs one
        // failed open and no item is made for it.
        const FileNaming::TAvailScan scan = m_listing->take(first + c);
        // Kept for the favourites: an entry in a folder that could not be read may exist, so the next save
        // must not take its absence from the list as proof that it is gone.
        if (scan.folderUnreadable)
            m_cat.UnreadableFolders.insert((m_parts[c]->folders % id % u'\\').toLower());
        if (!scan.folderFound || scan.count == 0)
            continue;
        // Copies share the per-template, per-style and per-theme strings and the FileBase parts.
        auto item = std::make_unique<TTemplateItem>();
        item->ID = id;
        item->KindName = kindName;
        item->GroupName = groupName;
        item->SubName = subName;
        item->Name = name;
        item->Text = text;
        item->Style = m_styles[c / m_themes.size()].name;
        item->Theme = m_themes[c % m_themes.size()].name;
        item->SetAvailFlags(scan.avail);
        item->AvailChecked = true;
        item->SetFileBaseParts(m_parts[c]);
        m_cat.TemplateFileCount += scan.count;
        m_cat.Items.push_back(std::move(item));
    }
}

} // namespace

TLoadResult LoadCatalogueData(TCatalogue& catalogue, const QString& dataDir, const QString& langCode,
                              const TLoadHooks& hooks)
{
    catalogue.Clear();
    TLoadResult result;
    TLoader loader(catalogue, dataDir, langCode, hooks);
    try {
        result.ok = loader.loadIdNames(CatalogueWalk::StylesFile.toString(), catalogue.StyleList) &&
                    loader.loadIdNames(CatalogueWalk::ThemesFile.toString(), catalogue.ThemeList) &&
                    loader.loadTemplates();
        result.cancelled = loader.m_cancelled;
        if (result.ok && hooks.loadFavourites)
            hooks.loadFavourites(catalogue);
        else if (!result.ok) {
            result.error = loader.m_error;
            result.stop = loader.m_stop;
        }
    } catch (const std::exception& e) {
        // Whatever was read before stays; the caller shows the message.
        result.ok = false;
        result.error = QString::fromLocal8Bit(e.what());
    }
    return result;
}

namespace CatalogueWalk {

bool StopsLoad(const XmlAccess::TXmlDocument& document)
{
    if (document.Root())
        return false;
    // A file the parser gave up on is a file someone is editing: taking it as missing would show an empty
    // catalogue and not say why.
    return document.Fault().fault == XmlAccess::TXmlFault::NotWellFormed || !document.Error().isEmpty();
}

// Only elements make the catalogue; whatever else stands between them is passed over.
void WalkIdNames(
    const TXmlNode& root,
    const std::function<void(const TXmlNode& element, const QString& id, const QString& name, bool listed)>& visit,
    const TPassedOver& passedOver)
{
    for (const auto& child : root.Children) {
        if (!child->IsElement()) {
            if (passedOver)
                passedOver(*child);
            continue;
        }
        const QString id = XmlAttr(*child, u"id");
        const bool usableId = IsSafePathSegment(id);
        const QString name = usableId ? TextContent(*child) : QString();
        visit(*child, id, name, usableId && !name.isEmpty());
    }
}

void WalkTemplates(const TXmlNode& root,
                   const std::function<bool(TTemplatesLevel level, const TXmlNode& element)>& visit,
                   const TPassedOver& passedOver)
{
    const auto isElement = [&passedOver](const TXmlNode& node) {
        if (node.IsElement())
            return true;
        if (passedOver)
            passedOver(node);
        return false;
    };
    for (const auto& kind : root.Children) {
        if (!isElement(*kind))
            continue;
        if (XmlAttr(*kind, u"name").isEmpty()) {
            if (!visit(TTemplatesLevel::UnnamedKind, *kind))
                return;
            continue;
        }
        if (!visit(TTemplatesLevel::Kind, *kind))
            return;
        for (const auto& group : kind->Children) {
            if (!isElement(*group))
                continue;
            if (!visit(TTemplatesLevel::Group, *group))
                return;
            for (const auto& sub : group->Children) {
                if (!isElement(*sub))
                    continue;
                if (!visit(TTemplatesLevel::SubGroup, *sub))
                    return;
                for (const auto& tmpl : sub->Children) {
                    if (!isElement(*tmpl))
                        continue;
                    if (!visit(TTemplatesLevel::Template, *tmpl))
                        return;
                }
            }
        }
    }
}

std::vector<TIdName> FolderIdNames(const QStringList& lines)
{
    // A line's id is what names the folders, so a line whose id part is unusable yields no items.
    std::vector<TIdName> out;
    for (const QString& line : lines) {
        TIdName pair{LineId(line), LineDisplayName(line)};
        if (IsSafePathSegment(pair.id))
            out.push_back(std::move(pair));
    }
    return out;
}

} // namespace CatalogueWalk

bool IsSafePathSegment(const QString& id)
{
    if (id.contains(QLatin1Char('/')) || id.contains(QLatin1Char('\\')) || id.contains(QChar(u'\0')))
        return false;
    // Windows ignores trailing blanks in path segments, so " .. " would reach the parent folder there.
    const QString trimmed = id.trimmed();
    return !trimmed.isEmpty() && trimmed != u"." && trimmed != u"..";
}

QString FormatStatsText(const QString& format, const QString& caption, const QString& released, const QString& version,
                        const TCatalogue& catalogue)
{
    return TextFormat::FillPlaceholders(
        format, {caption, released, version, QString::number(catalogue.TemplateFileCount),
                 QString::number(catalogue.PatternCount), QString::number(catalogue.StyleCount()),
                 QString::number(catalogue.ThemeCount())});
}

QString LoadErrorText(const TLoadResult& result, const QString& placeFormat)
{
    const TLoadStop& stop = result.stop;
    if (stop.line <= 0)
        return result.error;
    return TextFormat::FillPlaceholders(
        placeFormat, {stop.file, QString::number(stop.line), QString::number(stop.column), stop.reason});
}
