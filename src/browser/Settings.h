#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class TCatalogue;
class TDetailPanel;
class TIniFile;

// The choices kept between runs in the settings file beside the executable: window placement, language,
// and the detail panel's paper, orientation and format. Pure functions over a TIniFile and a plain state
// carry the rules; the window-level pair at the end is what the main window calls.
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

struct TSettingsState
{
    TPlacement placement;
    QString language;
    int paperSize = 1;   // index of rgPaper
    int paperOrient = 0; // index of rgOrientation
    int formatTag = 0;   // Tag of the checked format button; -1 when none is checked (then not written)
};

// state holds the current values on entry; they are the defaults of missing or unreadable keys, and values
// out of range leave them unchanged. Without a "Main" section (first run) the placement is centred on a
// work area of workArea's size. Returns false on that first run.
bool LoadSettings(const TIniFile& ini, TSettingsState& state, QSize workArea);
void SaveSettings(TIniFile& ini, const TSettingsState& state);
TPlacement CentredPlacement(QSize workArea, int windowWidth);

// The work area (screen less task bars) of the screen that holds the window, in global coordinates.
QRect WorkArea(const QWidget& window);
TPlacement CurrentPlacement(const QWidget& window);
// Sets the restored rectangle and then the state. A rectangle that lies on no screen is moved to the work
// area's corner; the window's minimum size applies.
void ApplyPlacement(QWidget& window, const TPlacement& placement);

// The main window's LoadSettings: placement of window, LangCode, and the panel's choices.
void LoadSettings(const QString& iniFileName, QWidget& window, TDetailPanel& panel);
// The main window's SaveSettings, favourites of the current language included. Errors are swallowed; false
// when the file could not be written (it then keeps its previous content). favouritesLoaded is false while
// the catalogue's marks have not been read from the file (a load still running or broken off): its entries
// then carry no marks, and writing them would wipe the stored favourites, so the section stays as stored.
bool SaveSettings(const QString& iniFileName, const QWidget& window, const TDetailPanel& panel,
                  const TCatalogue& catalogue, bool favouritesLoaded = true);

} // namespace Settings
