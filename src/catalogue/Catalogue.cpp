/*
 * Keeps the per-entry data of the template catalogue compact and answers look-ups over it. Each
 * entry's 96 availability flags live as bits in 32-bit words. Its FileBase is not stored as text:
 * entries of one style and theme share a parts record, and FileBase() puts the text together from
 * that record and the id only when asked. FindByFileBase compares each entry against a lower-cased
 * text piece by piece, without building that text for every entry. The category tree and the
 * "id=display name" lists are looked up by plain linear search.
 */
#include "catalogue/Catalogue.h"

#include <algorithm>

namespace {

constexpr bool availInRange(int orient, int paper, int format)
{
    // Keeps AvailIndex inside the 96 flags; the highest valid variant, orient 1, paper 5, format
    // 7, gives (1*6+5)*8+7 = 95.
    return orient >= 0 && orient < CatalogueCodes::OrientCount && paper >= 0 && paper < CatalogueCodes::PaperCount &&
           format >= 0 && format < CatalogueCodes::FormatCount;
}

// Whether lowered continues at at with part lower-cased, and if so moves at past it. Lower-casing the parts of
// a FileBase one by one gives the lower case of the whole, as each part ends at a backslash, never inside a
// character.
bool takeLowered(QStringView part, QStringView lowered, qsizetype& at)
{
    // ASCII parts take the fast path below, which compares in place with no allocation.
    const bool ascii = std::all_of(part.begin(), part.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        // Beyond ASCII lower-casing may change the length; rare enough to build the text.
        const QString lower = part.toString().toLower();
        if (!lowered.sliced(at).startsWith(lower))
            return false;
        at += lower.size();
        return true;
    }
    // Checked before the loop so that lowered[at + i] never reads past the end.
    if (lowered.size() - at < part.size())
        return false;
    for (qsizetype i = 0; i < part.size(); ++i) {
        const char16_t c = part[i].unicode();
        // Folds only A to Z, so for example 'S' matches 's' while any other character must match
        // exactly.
        if (lowered[at + i].unicode() != (c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c))
            return false;
    }
    at += part.size();
    return true;
}

} // namespace

void TAvailFlags::set(int index, bool value)
{
    // Index 40 goes to word 1 (40 >> 5) and bit 8 (40 & 31).
    const quint32 bit = quint32(1) << (index & 31);
    quint32& word = m_words[size_t(index) >> 5];
    word = value ? word | bit : word & ~bit;
}

bool TTemplateItem::AvailAt(int orient, int paper, int format) const
{
    return availInRange(orient, paper, format) && m_avail.test(CatalogueCodes::AvailIndex(orient, paper, format));
}

void TTemplateItem::SetAvail(int orient, int paper, int format, bool value)
{
    if (availInRange(orient, paper, format))
        m_avail.set(CatalogueCodes::AvailIndex(orient, paper, format), value);
}

QString TFileBaseParts::FileBase(const QString& id) const
{
    if (whole)
        return folders;
    // With folders "s1\t2\", id "104" and tail "-EN-s1-t2", this gives "s1\t2\104\104-EN-s1-t2";
    // the tail already starts with the dash.
    return folders % id % u'\\' % id % tail;
}

QExplicitlySharedDataPointer<const TFileBaseParts> TFileBaseParts::Make(const QString& styleId, const QString& themeId,
                                                                        const QString& langCode)
{
    QExplicitlySharedDataPointer<TFileBaseParts> parts(new TFileBaseParts);
    parts->folders = styleId % u'\\' % themeId % u'\\';
    // The base name without its id: what the entries of one style and theme share.
    parts->tail = CatalogueCodes::ComposeBaseName({}, langCode, styleId, themeId);
    // The const pointer takes its own reference before parts releases its reference, so the record
    // outlives this function.
    return QExplicitlySharedDataPointer<const TFileBaseParts>(parts.data());
}

QString TTemplateItem::FileBase() const
{
    return m_fileBase ? m_fileBase->FileBase(ID) : QString();
}

bool TTemplateItem::FileBaseLowerIs(QStringView lowered) const
{
    // With no parts FileBase() is empty, so only an empty text matches.
    if (!m_fileBase)
        return lowered.isEmpty();
    qsizetype at = 0;
    if (m_fileBase->whole)
        return takeLowered(m_fileBase->folders, lowered, at) && at == lowered.size();
    // Follows the same order as TFileBaseParts::FileBase, and requires the whole text to be used
    // up, so a longer name never matches.
    return takeLowered(m_fileBase->folders, lowered, at) && takeLowered(ID, lowered, at) &&
           takeLowered(u"\\", lowered, at) && takeLowered(ID, lowered, at) &&
           takeLowered(m_fileBase->tail, lowered, at) && at == lowered.size();
}

void TTemplateItem::SetFileBase(const QString& fileBase)
{
    // The record belongs to this entry alone; FileBase() returns folders unchanged.
    auto* parts = new TFileBaseParts;
    parts->folders = fileBase;
    parts->whole = true;
    m_fileBase.reset(parts);
}

int TCatNode::Level() const
{
    int level = 0;
    // Counts the ancestors, so a kind is 0 and a template name is 2.
    for (const TCatNode* node = Parent; node; node = node->Parent)
        ++level;
    return level;
}

TCatNode* TCatNode::AddChild(const QString& caption, const QString& key)
{
    auto node = std::make_unique<TCatNode>();
    node->Caption = caption;
    node->Item.Key = key;
    node->Parent = this;
    Children.push_back(std::move(node));
    return Children.back().get();
}

void TCatalogue::Clear()
{
    Items.clear();
    Kinds.clear();
    StyleList.clear();
    ThemeList.clear();
    TagNames.clear();
    UnreadableFolders.clear();
    TemplateFileCount = 0;
    PatternCount = 0;
}

TTemplateItem* TCatalogue::AddItem()
{
    Items.push_back(std::make_unique<TTemplateItem>());
    return Items.back().get();
}

void TCatalogue::DeleteItem(const TTemplateItem* item)
{
    // The loader deletes the item it has just appended, so search from the end.
    const auto found = std::find_if(Items.rbegin(), Items.rend(), [item](const auto& p) { return p.get() == item; });
    // base() of the reverse iterator after found is the forward iterator at the same element.
    if (found != Items.rend())
        Items.erase(std::next(found).base());
}

TTemplateItem* TCatalogue::FindByFileBase(const QString& fileBase) const
{
    // Lowered once here rather than once for each item.
    const QString wanted = fileBase.toLower();
    for (const auto& item : Items) {
        if (item->FileBaseLowerIs(wanted))
            return item.get();
    }
    return nullptr;
}

bool TCatalogue::InUnreadableFolder(const QString& fileBase) const
{
    if (UnreadableFolders.isEmpty())
        return false;
    const QString lowered = fileBase.toLower();
    // Tests each prefix ending in a backslash: "s1\t1\104\x" checks "s1\", "s1\t1\" and then
    // "s1\t1\104\".
    for (qsizetype cut = lowered.indexOf(u'\\'); cut >= 0; cut = lowered.indexOf(u'\\', cut + 1)) {
        if (UnreadableFolders.contains(lowered.left(cut + 1)))
            return true;
    }
    return false;
}

// Runs for every item when the list texts are built, so it compares views instead of splitting each line.
static QString idOfDisplayName(const QStringList& lines, const QString& displayName)
{
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the text after the first "=" is compared, and the first matching line wins; an
        // empty id is returned when no line matches.
        if (eq >= 0 && QStringView(line).sliced(eq + 1) == displayName)
            return line.left(eq);
    }
    return {};
}

QString TCatalogue::StyleIdOf(const QString& displayName) const
{
    return idOfDisplayName(StyleList, displayName);
}

QString TCatalogue::ThemeIdOf(const QString& displayName) const
{
    return idOfDisplayName(ThemeList, displayName);
}

TCatNode* TCatalogue::AddKind(const QString& caption, const QString& key)
{
    auto node = std::make_unique<TCatNode>();
    node->Caption = caption;
    node->Item.Key = key;
    Kinds.push_back(std::move(node));
    return Kinds.back().get();
}

QString LineId(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // A line without "=" is its own id and has an empty display name.
    return eq < 0 ? line : line.left(eq);
}

QString LineDisplayName(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1);
}
