#pragma once

#include <QSize>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <limits>
#include <optional>
#include <span>

class TCatalogue;
class TIniFile;

// The choices kept between runs in the settings file beside the executable: window placement, language,
// and the detail panel's paper, orientation and format. Pure functions over a TIniFile and a plain state
// carry the rules, so they run without a window.
namespace Settings {

inline constexpr int DesignedHeight = 764;
inline constexpr int StateNormal = 0;
inline constexpr int StateMinimised = 1;
inline constexpr int StateMaximised = 2;

// The window's restored rectangle relative to the top-left corner of the work area (Right and Bottom are
// exclusive edges) and its state. The rectangle is the client area, so a round trip restores the same size
// whatever frame the window manager draws.
struct TPlacement
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int state = StateNormal;

    int width() const { return right - left; }
    bool operator==(const TPlacement&) const = default;
};

// What the fill-in panel remembers, so the next round's sheet or another template starts filled.
struct TFillIn
{
    QString event;
    QString date;
    QString place;
    QString participants; // the list as typed, one name a line (LF)
    bool seeded = true;   // the list is a ranking; false: the lines take the names in the list's order

    bool operator==(const TFillIn&) const = default;
};

struct TSettingsState
{
    TPlacement placement;
    QString language;
    int paperSize = 1;    // index of rgPaper
    int paperOrient = 0;  // index of rgOrientation
    int formatTag = 0;    // Tag of the checked format button; -1 when none is checked (then not written)
    QString exportFolder; // where the catalogue export writes; empty: not written, the stored value stays
    QString saveFolder;   // the folder Save as last wrote into; empty: none yet (not written)
    // Where the preview window was, in the rules of placement; none until it has been shown (the section
    // "Preview" is then not written).
    std::optional<TPlacement> previewPlacement;
    // The fill-in values; none until the panel has been used (the section "FillIn" is then not written and
    // what it holds stays). Once set, every value is written, an empty one too, so a cleared box stays clear.
    std::optional<TFillIn> fillIn;

    bool operator==(const TSettingsState&) const = default;
};

// Lines: a text that may hold line breaks. An ini line cannot, so they are written as \n (LF) and \r (CR), and
// a backslash as \\; on reading, a backslash before any other character is kept as it is. Blanks at the
// value's two ends are not kept, as for every value.
enum class TKeyType { Integer, Text, Lines };

// One key of the settings file: its section and name, what it holds and the state's field it holds it in, what
// a missing or unreadable value reads as, and the values taken. Keys() lists every key in the order they are
// written; ReadSettings, WriteSettings and the tests walk it, so a new setting is one row there and its field in
// TSettingsState.
struct TSettingKey
{
    QStringView section;
    QStringView key;
    TKeyType type;
    // The value to write (an int or a QString); invalid when the state has none, and then the stored value stays.
    QVariant (*value)(const TSettingsState& state);
    void (*setValue)(TSettingsState& state, const QVariant& value);
    // What a missing or unreadable value reads as, given the state on entry and as read so far; null: none, and
    // the section is then not taken (the preview's edges).
    QVariant (*fallback)(const TSettingsState& entry, const TSettingsState& read);
    // An integer outside these bounds, read or fallen back to, is ignored: the state keeps its value.
    int minimum = std::numeric_limits<int>::min();
    int maximum = std::numeric_limits<int>::max();
};

std::span<const TSettingKey> Keys();

// state holds the current values on entry; they are the defaults of missing or unreadable keys, and values
// out of range leave them unchanged. Without a "Main" section (first run) the placement is centred on a
// work area of workArea's size. A missing export folder is DefaultExportFolder(). A "Preview" section
// gives the preview's placement when it holds a rectangle with area; otherwise previewPlacement stays as it
// is. Returns false on that first run.
bool ReadSettings(const TIniFile& ini, TSettingsState& state, QSize workArea);
void WriteSettings(TIniFile& ini, const TSettingsState& state);
TPlacement CentredPlacement(QSize workArea, int windowWidth);
// Where the catalogue export goes unless the settings name a folder: the user's Documents folder, else home.
QString DefaultExportFolder();
// The folder the export writes into for the stored ExportFolder: a relative one lies below the program folder
// programDir, like everything else the program keeps; an absolute one as it is; an empty one stays empty
// (no folder, no export).
QString ExportFolderPath(const QString& exportFolder, const QString& programDir);

// Reads the file as it is now and writes the state and the favourites of state.language into it in one
// update, the favourites merged with what is stored (Favourites::SaveFavourites), so another copy of the
// program saving in between loses nothing. loadComplete is false while the catalogue's load is still
// running or broke off with an error: no stored favourite is then dropped for naming no entry, and only
// the marks changed in this session are applied. On success the marks count as stored from then on. False
// when the file could not be written (it then keeps its previous content), with the reason in errorText
// when given; also when another copy's save holds the lock beside the file (iniFileName + ".lock") for
// longer than LockWaitMs.
inline constexpr int LockWaitMs = 2000;
bool StoreSettings(const QString& iniFileName, const TSettingsState& state, TCatalogue& catalogue,
                   bool loadComplete = true, QString* errorText = nullptr);

} // namespace Settings
