#include "settings/Settings.h"

#include "catalogue/Catalogue.h"
#include "settings/Favourites.h"
#include "support/IniFile.h"

#include <QDir>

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
const QString KeyExportFolder = QStringLiteral("ExportFolder");

} // namespace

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

bool ReadSettings(const TIniFile& ini, TSettingsState& state, QSize workArea)
{
    const bool hasMain = ini.sectionExists(SectionMain);
    if (hasMain) {
        TPlacement& p = state.placement;
        const int width = p.width();
        const int left = ini.readInteger(SectionMain, KeyLeft, p.left);
        const int top = ini.readInteger(SectionMain, KeyTop, p.top);
        // Missing far edges follow the edges just read, so a file with only Left moves the window whole.
        const int right = ini.readInteger(SectionMain, KeyRight, left + width);
        const int bottom = ini.readInteger(SectionMain, KeyBottom, top + DesignedHeight);
        const int windowState = ini.readInteger(SectionMain, KeyState, p.state);
        p = TPlacement{left, top, right, bottom, windowState};
    } else {
        state.placement = CentredPlacement(workArea, state.placement.width());
    }

    state.language = ini.readString(SectionSettings, KeyLanguage);

    const int paper = ini.readInteger(SectionSettings, KeyPaperSize, state.paperSize);
    if (paper >= 0 && paper < CatalogueCodes::PaperCount)
        state.paperSize = paper;
    const int orient = ini.readInteger(SectionSettings, KeyPaperOrient, state.paperOrient);
    if (orient == 0 || orient == 1)
        state.paperOrient = orient;
    const int format = ini.readInteger(SectionSettings, KeyFileFormat, 0);
    if (format >= 0 && format < CatalogueCodes::FormatCount)
        state.formatTag = format;
    // The folder is taken as written, even empty: the export then simply finds no folder.
    state.exportFolder = ini.readString(SectionSettings, KeyExportFolder, QDir::tempPath());
    return hasMain;
}

void WriteSettings(TIniFile& ini, const TSettingsState& state)
{
    ini.writeInteger(SectionMain, KeyState, state.placement.state);
    ini.writeInteger(SectionMain, KeyLeft, state.placement.left);
    ini.writeInteger(SectionMain, KeyTop, state.placement.top);
    ini.writeInteger(SectionMain, KeyRight, state.placement.right);
    ini.writeInteger(SectionMain, KeyBottom, state.placement.bottom);

    ini.writeString(SectionSettings, KeyLanguage, state.language);
    ini.writeInteger(SectionSettings, KeyPaperSize, state.paperSize);
    ini.writeInteger(SectionSettings, KeyPaperOrient, state.paperOrient);
    if (state.formatTag >= 0)
        ini.writeInteger(SectionSettings, KeyFileFormat, state.formatTag);
    // A state that never read the file has no folder: writing it empty would replace the temporary-folder
    // default by a folder that never exists.
    if (!state.exportFolder.isEmpty())
        ini.writeString(SectionSettings, KeyExportFolder, state.exportFolder);
}

bool StoreSettings(const QString& iniFileName, const TSettingsState& state, TCatalogue& catalogue, bool loadComplete,
                   QString* errorText)
{
    TIniFile ini(iniFileName);
    WriteSettings(ini, state);
    Favourites::SaveFavourites(ini, state.language, catalogue, loadComplete);
    if (!ini.updateFile(errorText))
        return false;
    Favourites::SetMarksStored(catalogue);
    return true;
}

} // namespace Settings
