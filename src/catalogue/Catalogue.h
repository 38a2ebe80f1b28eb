#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// Code tables turning paper, orientation and format choices into indices.
namespace CatalogueCodes {

inline constexpr int OrientCount = 2;
inline constexpr int PaperCount = 6;
inline constexpr int FormatCount = 8;
inline constexpr int ScreenPaper = 5;
inline constexpr int DefaultPaper = 1; // A4

extern const std::array<QStringView, OrientCount> OrientMarks; // "", "-L"
extern const std::array<QStringView, PaperCount> PaperNames;   // "A3" ... "Legal", ""

// The eight formats come in three orders, each fixed by something outside this code, so none can be
// derived from another:
// - the format code (FormatExts): the index of the availability flags and of file-name extensions, the
//   order in which the catalogue's files are probed;
// - the button Tag (FormatButtonCaptions): the number stored as "FileFormat" in existing settings files;
// - the command order (FormatCommandOrder, Tags): the order in which Open and Save as pick the first
//   usable format, and in which the export lists the formats.
extern const std::array<QStringView, FormatCount> FormatExts; // "pdf" "eps" "svg" "doc" "ppt" "odg" "odt" "odp"
extern const std::array<QStringView, FormatCount>
    FormatButtonCaptions; // "PDF" "EPS" "SVG" "ODG" "ODT" "ODP" "DOC" "PPT"
inline constexpr std::array<int, FormatCount> FormatCommandOrder{0, 1, 2, 6,
                                                                 7, 3, 5, 4}; // PDF EPS SVG DOC PPT ODG ODP ODT

// The index of TTemplateItem::Avail for a variant; the flags are [orientation][paper][format].
constexpr int AvailIndex(int orient, int paper, int format)
{
    return (orient * PaperCount + paper) * FormatCount + format;
}

// The paper item texts as the detail panel lists them; the last is the localised screen name.
QStringList PaperItems(const QString& screenText);

// screenText is the current value of the str_screen UI constant.
int PaperCode(const QString& paperText, const QString& screenText);
int FormatCode(QStringView formatName);

} // namespace CatalogueCodes

// One template in one style and one theme.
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
    bool AvailChecked = false;
    QString FileBase;
    std::array<bool, CatalogueCodes::OrientCount * CatalogueCodes::PaperCount * CatalogueCodes::FormatCount> Avail{};
    bool Favourite = false;
    // Favourite as the settings file had it when the load marked the favourites (and as the last save wrote
    // it): a save tells the marks changed in this session from those another copy of the program changed.
    bool StoredFavourite = false;
    // Set by filtering; hidden items stay in the catalogue.
    bool Visible = true;

    bool AvailAt(int orient, int paper, int format) const;
    void SetAvail(int orient, int paper, int format, bool value);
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
