#include "settings/Settings.h"

#include "catalogue/Catalogue.h"
#include "settings/Favourites.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <limits>

namespace Settings {

namespace {

const QString SectionMain = QStringLiteral("Main");
const QString SectionSettings = QStringLiteral("Settings");
const QString SectionPreview = QStringLiteral("Preview");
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
const QString KeySaveFolder = QStringLiteral("SaveFolder");

// The preview's placement, only from a whole rectangle with area: the default placement serves better than
// a guess at missing edges.
std::optional<TPlacement> readPreviewPlacement(const TIniFile& ini)
{
    if (!ini.sectionExists(SectionPreview))
        return std::nullopt;
    constexpr int Unset = std::numeric_limits<int>::min();
    TPlacement p;
    p.left = ini.readInteger(SectionPreview, KeyLeft, Unset);
    p.top = ini.readInteger(SectionPreview, KeyTop, Unset);
    p.right = ini.readInteger(SectionPreview, KeyRight, Unset);
    p.bottom = ini.readInteger(SectionPreview, KeyBottom, Unset);
    p.state = ini.readInteger(SectionPreview, KeyState, StateNormal);
    for (const int edge : {p.left, p.top, p.right, p.bottom}) {
        if (edge == Unset)
            return std::nullopt;
    }
    if (p.right <= p.left || p.bottom <= p.top)
        return std::nullopt;
    return p;
}

void writePlacement(TIniFile& ini, const QString& section, const TPlacement& placement)
{
    ini.writeInteger(section, KeyState, placement.state);
    ini.writeInteger(section, KeyLeft, placement.left);
    ini.writeInteger(section, KeyTop, placement.top);
    ini.writeInteger(section, KeyRight, placement.right);
    ini.writeInteger(section, KeyBottom, placement.bottom);
}

} // namespace

QString DefaultExportFolder()
{
    // Not the shared temporary folder, where anyone may plant a file or a link under the export's name.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString ExportFolderPath(const QString& exportFolder, const QString& programDir)
{
    // Not the working folder: it is wherever the program happened to be started from.
    if (exportFolder.isEmpty() || QDir::isAbsolutePath(exportFolder))
        return exportFolder;
    return QDir::cleanPath(QDir(programDir).filePath(exportFolder));
}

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
    state.exportFolder = ini.readString(SectionSettings, KeyExportFolder, DefaultExportFolder());
    state.saveFolder = ini.readString(SectionSettings, KeySaveFolder, state.saveFolder);
    if (std::optional<TPlacement> preview = readPreviewPlacement(ini))
        state.previewPlacement = preview;
    return hasMain;
}

void WriteSettings(TIniFile& ini, const TSettingsState& state)
{
    writePlacement(ini, SectionMain, state.placement);

    ini.writeString(SectionSettings, KeyLanguage, state.language);
    ini.writeInteger(SectionSettings, KeyPaperSize, state.paperSize);
    ini.writeInteger(SectionSettings, KeyPaperOrient, state.paperOrient);
    if (state.formatTag >= 0)
        ini.writeInteger(SectionSettings, KeyFileFormat, state.formatTag);
    // A state that never read the file has no folder: writing it empty would replace the default by a folder
    // that never exists.
    if (!state.exportFolder.isEmpty())
        ini.writeString(SectionSettings, KeyExportFolder, state.exportFolder);
    if (!state.saveFolder.isEmpty())
        ini.writeString(SectionSettings, KeySaveFolder, state.saveFolder);
    if (state.previewPlacement)
        writePlacement(ini, SectionPreview, *state.previewPlacement);
}

bool StoreSettings(const QString& iniFileName, const TSettingsState& state, TCatalogue& catalogue, bool loadComplete,
                   QString* errorText)
{
    // Two copies closing at once would each read the file, merge and write, and the later write would drop what
    // the earlier one added; the read, the merge and the write happen under a lock beside the file. A lock that
    // cannot be made at all (a folder where only the file may be written) does not stop the save.
    QLockFile lock(iniFileName + QStringLiteral(".lock"));
    if (!lock.tryLock(LockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        if (errorText)
            *errorText = QStringLiteral("Another program is saving the settings: the file %1 stays locked.")
                             .arg(QDir::toNativeSeparators(iniFileName));
        return false;
    }
    TIniFile ini(iniFileName);
    WriteSettings(ini, state);
    Favourites::SaveFavourites(ini, state.language, catalogue, loadComplete);
    if (!ini.updateFile(errorText))
        return false;
    Favourites::SetMarksStored(catalogue);
    return true;
}

} // namespace Settings
