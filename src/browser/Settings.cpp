/*
 * Reads and writes the window placement, the language and the detail panel's paper, orientation
 * and format choices in an INI file. The pure LoadSettings and SaveSettings overloads work only on
 * a TSettingsState and a TIniFile. The widget-level pair builds that state from the live window
 * and panel, runs the pure function, then applies the result or writes the file. Placements are
 * kept relative to the work area's top-left corner: CurrentPlacement subtracts it and
 * ApplyPlacement adds it back. Favourites go into the same INI object before a single updateFile
 * writes it.
 */
#include "browser/Settings.h"

#include "browser/DetailPanel.h"
#include "browser/Favourites.h"
#include "catalogue/Catalogue.h"
#include "support/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Settings {

namespace {

const QString SectionMain = QStringLiteral("Main");
const QString SectionSettings = QStringLiteral("Settings");
const QString KeyState = QStringLiteral("State");
const QString KeyLeft = QStringLiteral("Left");
const QString KeyTop = QStringLiteral("Top");
const QString KeyRight = QStringLiteral("Right");
const QString KeyBottom = QStringLiteral("Bottom");
const QString KeyLanguage = QStringLiteral("Language");
const QString KeyPaperSize = QStringLiteral("PaperSize");
const QString KeyPaperOrient = QStringLiteral("PaperOrient");
const QString KeyFileFormat = QStringLiteral("FileFormat");

// Upper bounds for the stored paper index and format tag; a stored value at or above them is
// ignored.
constexpr int PaperItemCount = 6;
constexpr int FormatButtonCount = 8;

} // namespace

// Integer halves, so with a 1280 x 1024 work area and width 800 this gives left 240, top 512 - 382
// = 130, right 1040, bottom 894. The height is always DesignedHeight, not the window's current
// height.
TPlacement CentredPlacement(QSize workArea, int windowWidth)
{
    TPlacement placement;
    placement.left = workArea.width() / 2 - windowWidth / 2;
    placement.top = workArea.height() / 2 - DesignedHeight / 2;
    placement.right = placement.left + windowWidth;
    placement.bottom = placement.top + DesignedHeight;
    placement.state = StateNormal;
    return placement;
}

bool LoadSettings(const TIniFile& ini, TSettingsState& state, QSize workArea)
{
    const bool hasMain = ini.sectionExists(SectionMain);
    if (hasMain) {
        TPlacement& p = state.placement;
        // Taken before p is overwritten, so the default Right keeps the current width.
        const int width = p.width();
        const int left = ini.readInteger(SectionMain, KeyLeft, p.left);
        const int top = ini.readInteger(SectionMain, KeyTop, p.top);
        // Missing far edges follow the edges just read, so a file with only Left moves the window whole.
        const int right = ini.readInteger(SectionMain, KeyRight, left + width);
        // Bottom's default uses DesignedHeight: with Top 50 and no Bottom the window ends at 814,
        // whatever its current height.
        const int bottom = ini.readInteger(SectionMain, KeyBottom, top + DesignedHeight);
        const int windowState = ini.readInteger(SectionMain, KeyState, p.state);
        p = TPlacement{left, top, right, bottom, windowState};
    } else {
        state.placement = CentredPlacement(workArea, state.placement.width());
    }

    // Read without a fallback, so the language is replaced on every load, even when the key is
    // missing.
    state.language = ini.readString(SectionSettings, KeyLanguage);

    const int paper = ini.readInteger(SectionSettings, KeyPaperSize, state.paperSize);
    if (paper >= 0 && paper < PaperItemCount)
        state.paperSize = paper;
    const int orient = ini.readInteger(SectionSettings, KeyPaperOrient, state.paperOrient);
    if (orient == 0 || orient == 1)
        state.paperOrient = orient;
    // The fallback here is 0 and not the current tag, so a file without the key checks format 0
    // even when no button was checked before.
    const int format = ini.readInteger(SectionSettings, KeyFileFormat, 0);
    if (format >= 0 && format < FormatButtonCount)
        state.formatTag = format;
    return hasMain;
}

void SaveSettings(TIniFile& ini, const TSettingsState& state)
{
    ini.writeInteger(SectionMain, KeyState, state.placement.state);
    ini.writeInteger(SectionMain, KeyLeft, state.placement.left);
    ini.writeInteger(SectionMain, KeyTop, state.placement.top);
    ini.writeInteger(SectionMain, KeyRight, state.placement.right);
    ini.writeInteger(SectionMain, KeyBottom, state.placement.bottom);

    ini.writeString(SectionSettings, KeyLanguage, state.language);
    ini.writeInteger(SectionSettings, KeyPaperSize, state.paperSize);
    ini.writeInteger(SectionSettings, KeyPaperOrient, state.paperOrient);
    // A tag of -1 means no button is checked; skipping the write keeps the previously stored
    // format.
    if (state.formatTag >= 0)
        ini.writeInteger(SectionSettings, KeyFileFormat, state.formatTag);
}

QRect WorkArea(const QWidget& window)
{
    // Falls back to the primary screen for a window not yet on a screen, and to an empty rectangle
    // when there is no screen at all.
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

TPlacement CurrentPlacement(const QWidget& window)
{
    const QPoint origin = WorkArea(window).topLeft();
    // The normal geometry is the restored rectangle of a maximised or minimised window; it can be
    // invalid before the window was ever shown.
    QRect rect = window.normalGeometry();
    if (!rect.isValid())
        rect = window.geometry();
    rect.translate(-origin);

    TPlacement placement;
    placement.left = rect.x();
    placement.top = rect.y();
    placement.right = rect.x() + rect.width();
    placement.bottom = rect.y() + rect.height();
    // Left at StateNormal otherwise; minimised is tested first.
    if (window.isMinimized())
        placement.state = StateMinimised;
    else if (window.isMaximized())
        placement.state = StateMaximised;
    return placement;
}

void ApplyPlacement(QWidget& window, const TPlacement& placement)
{
    const QRect area = WorkArea(window);
    // A reversed edge pair gives a zero width or height instead of a negative one.
    QRect rect(area.left() + placement.left, area.top() + placement.top, qMax(0, placement.width()),
               qMax(0, placement.bottom - placement.top));
    // Window managers differ in what they do with a window wholly off screen (a monitor since unplugged);
    // bring it back to where the person can reach it.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    // When WorkArea found no screen, the area is invalid and the rectangle is left where the file
    // put it.
    if (!onScreen && area.isValid())
        rect.moveTopLeft(area.topLeft());

    // Clearing the state first makes setGeometry set the restored rectangle; the saved state is
    // applied only after it.
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(rect);
    if (placement.state == StateMinimised)
        window.setWindowState(Qt::WindowMinimized);
    else if (placement.state == StateMaximised)
        window.setWindowState(Qt::WindowMaximized);
}

void LoadSettings(const QString& iniFileName, QWidget& window, TDetailPanel& panel)
{
    const TIniFile ini(iniFileName);
    TSettingsState state;
    // The live values are the defaults the pure loader keeps for missing or out-of-range keys.
    state.placement = CurrentPlacement(window);
    state.paperSize = panel.paperIndex();
    state.paperOrient = panel.orientationIndex();
    state.formatTag = panel.checkedFormatTag();

    LoadSettings(ini, state, WorkArea(window).size());
    ApplyPlacement(window, state.placement);
    SetLangCode(state.language);
    panel.setPaperIndex(state.paperSize);
    panel.setOrientationIndex(state.paperOrient);
    // A -1 tag leaves the panel's buttons as they are.
    if (state.formatTag >= 0)
        panel.checkFormatTag(state.formatTag);
}

bool SaveSettings(const QString& iniFileName, const QWidget& window, const TDetailPanel& panel,
                  const TCatalogue& catalogue, bool favouritesLoaded)
{
    TIniFile ini(iniFileName);
    TSettingsState state;
    state.placement = CurrentPlacement(window);
    state.language = LangCode();
    state.paperSize = panel.paperIndex();
    state.paperOrient = panel.orientationIndex();
    state.formatTag = panel.checkedFormatTag();
    SaveSettings(ini, state);
    // Favourites are written into the same INI object, so the single updateFile below writes them
    // together with the settings.
    if (favouritesLoaded)
        Favourites::SaveFavourites(ini, LangCode(), catalogue);
    return ini.updateFile();
}

} // namespace Settings
