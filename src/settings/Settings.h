#pragma once

#include <QSize>
#include <QString>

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
bool ReadSettings(const TIniFile& ini, TSettingsState& state, QSize workArea);
void WriteSettings(TIniFile& ini, const TSettingsState& state);
TPlacement CentredPlacement(QSize workArea, int windowWidth);

// Writes the state and, when favouritesLoaded, the favourites of state.language in one update of the file.
// Errors are swallowed; false when the file could not be written (it then keeps its previous content).
// favouritesLoaded is false while the catalogue's marks have not been read from the file (a load still
// running or broken off): its entries then carry no marks, and writing them would wipe the stored
// favourites, so the section stays as stored.
bool StoreSettings(const QString& iniFileName, const TSettingsState& state, const TCatalogue& catalogue,
                   bool favouritesLoaded = true);

} // namespace Settings
