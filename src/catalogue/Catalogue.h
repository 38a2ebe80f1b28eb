#pragma once

#include "catalogue/CatalogueCodes.h"

#include <QExplicitlySharedDataPointer>
#include <QSet>
#include <QSharedData>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// The 96 availability flags of an entry, one bit each, indexed by CatalogueCodes::AvailIndex.
class TAvailFlags final
{
public:
    bool test(int index) const { return (m_words[size_t(index) >> 5] >> (index & 31)) & 1u; }
    void set(int index, bool value);
    void reset() { m_words = {}; }
    bool operator==(const TAvailFlags&) const = default;

private:
    std::array<quint32, (CatalogueCodes::AvailCount + 31) / 32> m_words{};
};

// What the FileBase of every entry of one style and theme shares around the template id: the style and theme
// folders ("s1\t2\") and the tail of the base name ("-EN-s1-t2"). One record per combination keeps a
// 100,000-entry catalogue from holding 100,000 path texts.
struct TFileBaseParts final : QSharedData
{
    QString folders;
    QString tail;
    // folders holds a whole FileBase as it was given (entries made by hand); tail and the id play no part.
    bool whole = false;

    // The FileBase of the entry of template id in this style and theme.
    QString FileBase(const QString& id) const;

    // The parts of the entries of style id styleId and theme id themeId in language langCode.
    static QExplicitlySharedDataPointer<const TFileBaseParts> Make(const QString& styleId, const QString& themeId,
                                                                   const QString& langCode);
};

// One template in one style and one theme. The texts are copies of the loader's per-template, per-style and
// per-theme strings, so they share their characters; the flags are bits, and the FileBase is composed when
// asked: a loaded catalogue of 100,000 entries costs about a quarter of a kilobyte per entry.
struct TTemplateItem
{
    QString Style;
    QString Theme;
    QString ID;
    QString KindName;
    QString GroupName;
    QString SubName;
    QString Name;
    QString Text;
    bool AvailChecked : 1 = false;
    bool Favourite : 1 = false;
    // Favourite as the settings file had it when the load marked the favourites (and as the last save wrote
    // it): a save tells the marks changed in this session from those another copy of the program changed.
    bool StoredFavourite : 1 = false;
    // Set by filtering; hidden items stay in the catalogue.
    bool Visible : 1 = true;

    bool AvailAt(int orient, int paper, int format) const;
    void SetAvail(int orient, int paper, int format, bool value);
    const TAvailFlags& AvailFlags() const { return m_avail; }
    void SetAvailFlags(const TAvailFlags& flags) { m_avail = flags; }

    // "s1\t2\104\104-EN-s1-t2": the style, theme and template folders and the base name of the entry's files,
    // with the backslashes of the catalogue format. Empty until one of the setters ran.
    QString FileBase() const;
    // Shares parts with the entries of the same style and theme; the id in the FileBase is ID.
    void SetFileBaseParts(QExplicitlySharedDataPointer<const TFileBaseParts> parts) { m_fileBase = std::move(parts); }
    // A FileBase given whole; ID plays no part in it.
    void SetFileBase(const QString& fileBase);
    // Whether FileBase() lower-cased is lowered (itself lower case), told without composing it: look-ups run
    // over every entry.
    bool FileBaseLowerIs(QStringView lowered) const;

private:
    // After the flags' byte, so that the whole item packs into 216 bytes.
    TAvailFlags m_avail;
    QExplicitlySharedDataPointer<const TFileBaseParts> m_fileBase;
};

struct TCatItem
{
    QString Key;
};

// A node of the category tree: kind (level 0), group (level 1) or template name (level 2).
struct TCatNode
{
    QString Caption;
    TCatItem Item;
    TCatNode* Parent = nullptr;
    std::vector<std::unique_ptr<TCatNode>> Children;

    int Level() const;
    TCatNode* AddChild(const QString& caption, const QString& key);
};

// Everything the browser knows about the templates of one language, rebuilt by every load.
class TCatalogue final
{
public:
    TCatalogue() = default;
    TCatalogue(const TCatalogue&) = delete;
    TCatalogue& operator=(const TCatalogue&) = delete;
    // A load fills a fresh catalogue on its own thread and hands it over whole.
    TCatalogue(TCatalogue&&) noexcept = default;
    TCatalogue& operator=(TCatalogue&&) noexcept = default;

    void Clear();
    TTemplateItem* AddItem();
    void DeleteItem(const TTemplateItem* item);

    // First item in Items order (hidden ones included) whose FileBase equals fileBase, letter case ignored.
    TTemplateItem* FindByFileBase(const QString& fileBase) const;
    // Whether fileBase lies in a folder the load could not read (UnreadableFolders), letter case ignored: its
    // entry may well exist, so its absence from Items proves nothing.
    bool InUnreadableFolder(const QString& fileBase) const;
    QString StyleIdOf(const QString& displayName) const;
    QString ThemeIdOf(const QString& displayName) const;

    TCatNode* AddKind(const QString& caption, const QString& key);

    // Items in list-row order (load order until sorted). unique_ptr keeps item addresses stable across sorts.
    std::vector<std::unique_ptr<TTemplateItem>> Items;
    std::vector<std::unique_ptr<TCatNode>> Kinds;
    QStringList StyleList; // "id=display name", file order
    QStringList ThemeList;
    QStringList TagNames; // distinct (case-blind) sub-group and template names, first form met, load order
    // The template folders the load could not read, as lower-case stored prefixes ("s1\t1\104\").
    QSet<QString> UnreadableFolders;

    int TemplateFileCount = 0;
    int PatternCount = 0;
    int StyleCount() const { return StyleList.size(); }
    int ThemeCount() const { return ThemeList.size(); }
};

// The id of an "id=display name" line: everything before the first "=".
QString LineId(const QString& line);
QString LineDisplayName(const QString& line);
