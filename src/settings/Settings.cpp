/*
 * Reads and writes the program's settings file through one table of keys. Each row names a section
 * and key, its type, a getter from TSettingsState, a setter, and a fallback used when the file
 * lacks the key or cannot parse it. ReadSettings walks the table in order into a copy of the
 * state, skipping rows of a Main, Preview or FillIn section the file lacks, and then repairs the
 * placements. WriteSettings walks the same table and skips rows whose getter gives no value.
 * StoreSettings does the read, merge and write under a lock file, and marks favourites stored only
 * after the write succeeds.
 */
#include "settings/Settings.h"

#include "catalogue/Catalogue.h"
#include "settings/Favourites.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <type_traits>

namespace Settings {

namespace {

// ReadSettings compares key.section with these to skip rows of a missing section; "Settings" rows
// have no such check and are always read.
const QString SectionMain = QStringLiteral("Main");
const QString SectionPreview = QStringLiteral("Preview");
const QString SectionFillIn = QStringLiteral("FillIn");

using S = TSettingsState;

// Always yields a value, so WriteSettings writes the field every time.
template <auto Field> QVariant fieldValue(const S& state)
{
    return QVariant(state.*Field);
}

// Fields whose empty or negative value means "none yet": the stored value then stays.
template <auto Field> QVariant unlessUnset(const S& state)
{
    const auto& value = state.*Field;
    // A negative int or an empty text gives an invalid QVariant, which WriteSettings skips, so the
    // file keeps its stored value: formatTag -1 writes no FileFormat.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, int>)
        return value >= 0 ? QVariant(value) : QVariant();
    else
        return value.isEmpty() ? QVariant() : QVariant(value);
}

template <auto Field> void setField(S& state, const QVariant& value)
{
    // Converts to the field's own type, so one template serves the int and the QString fields.
    state.*Field = qvariant_cast<std::remove_cvref_t<decltype(state.*Field)>>(value);
}

// A fallback that returns the state's value from before the read, so a missing key leaves that
// field unchanged.
template <auto Field> QVariant keep(const S& entry, const S&)
{
    return QVariant(entry.*Field);
}

template <int Value> QVariant constant(const S&, const S&)
{
    return QVariant(Value);
}

// A missing text key reads as an empty string, not as invalid, so the field is still set; for
// FillIn rows that creates fillIn.
QVariant noText(const S&, const S&)
{
    return QVariant(QString());
}

template <int TPlacement::*Edge> QVariant mainValue(const S& state)
{
    return QVariant(state.placement.*Edge);
}

template <int TPlacement::*Edge> void setMain(S& state, const QVariant& value)
{
    // Integer placement keys are parsed and range-checked in readKey before this runs.
    state.placement.*Edge = value.toInt();
}

template <int TPlacement::*Edge> QVariant keepMain(const S& entry, const S&)
{
    return QVariant(entry.placement.*Edge);
}

// The preview has no placement until it has been shown: then nothing is written.
template <int TPlacement::*Edge> QVariant previewValue(const S& state)
{
    return state.previewPlacement ? QVariant((*state.previewPlacement).*Edge) : QVariant();
}

template <int TPlacement::*Edge> void setPreview(S& state, const QVariant& value)
{
    // The first edge read creates the preview placement; ReadSettings later discards it unless all
    // four edges came from the file.
    if (!state.previewPlacement)
        state.previewPlacement.emplace();
    (*state.previewPlacement).*Edge = value.toInt();
}

template <QString TFillIn::*Field> QVariant fillInValue(const S& state)
{
    return state.fillIn ? QVariant((*state.fillIn).*Field) : QVariant();
}

template <QString TFillIn::*Field> void setFillIn(S& state, const QVariant& value)
{
    if (!state.fillIn)
        state.fillIn.emplace();
    (*state.fillIn).*Field = value.toString();
}

QVariant seededValue(const S& state)
{
    // Stored as 0 or 1; nothing is written while there is no fill-in data.
    return state.fillIn ? QVariant(state.fillIn->seeded ? 1 : 0) : QVariant();
}

void setSeeded(S& state, const QVariant& value)
{
    if (!state.fillIn)
        state.fillIn.emplace();
    state.fillIn->seeded = value.toInt() != 0;
}

// Makes a multi-line text fit one ini line: a backslash doubles first, so "a\nb" with a real
// newline becomes a, backslash, n, b, and a literal backslash-n in the text becomes three
// characters.
QString escapeLines(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += u"\\\\";
        else if (c == u'\n')
            out += u"\\n";
        else if (c == u'\r')
            out += u"\\r";
        else
            out += c;
    }
    return out;
}

QString unescapeLines(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        // A backslash before anything other than a backslash, n or r, or at the end, stays
        // literal, so a path such as C:\x reads back unchanged.
        if (text[i] != u'\\' || (next != u'\\' && next != u'n' && next != u'r')) {
            out += text[i];
            continue;
        }
        // Consumes the escape's second character, which the ++i below skips.
        out += next == u'n' ? QChar(u'\n') : next == u'r' ? QChar(u'\r') : QChar(u'\\');
        ++i;
    }
    return out;
}

using P = TPlacement;
using F = TFillIn;

// Missing far edges follow the edges just read, so a file with only Left moves the window whole. The text
// keys take any text, even empty: an empty export folder simply names no folder.
constexpr TSettingKey KeyTable[] = {
    {u"Main", u"State", TKeyType::Integer, mainValue<&P::state>, setMain<&P::state>, keepMain<&P::state>},
    {u"Main", u"Left", TKeyType::Integer, mainValue<&P::left>, setMain<&P::left>, keepMain<&P::left>},
    {u"Main", u"Top", TKeyType::Integer, mainValue<&P::top>, setMain<&P::top>, keepMain<&P::top>},
    {u"Main", u"Right", TKeyType::Integer, mainValue<&P::right>, setMain<&P::right>,
     [](const S& entry, const S& read) { return QVariant(read.placement.left + entry.placement.width()); }},
    {u"Main", u"Bottom", TKeyType::Integer, mainValue<&P::bottom>, setMain<&P::bottom>,
     [](const S&, const S& read) { return QVariant(read.placement.top + DesignedHeight); }},
    {u"Settings", u"Language", TKeyType::Text, fieldValue<&S::language>, setField<&S::language>, noText},
    {u"Settings", u"PaperSize", TKeyType::Integer, fieldValue<&S::paperSize>, setField<&S::paperSize>,
     keep<&S::paperSize>, 0, CatalogueCodes::PaperCount - 1},
    {u"Settings", u"PaperOrient", TKeyType::Integer, fieldValue<&S::paperOrient>, setField<&S::paperOrient>,
     keep<&S::paperOrient>, 0, 1},
    {u"Settings", u"FileFormat", TKeyType::Integer, unlessUnset<&S::formatTag>, setField<&S::formatTag>, constant<0>, 0,
     CatalogueCodes::FormatCount - 1},
    {u"Settings", u"ExportFolder", TKeyType::Text, unlessUnset<&S::exportFolder>, setField<&S::exportFolder>,
     [](const S&, const S&) { return QVariant(DefaultExportFolder()); }},
    {u"Settings", u"SaveFolder", TKeyType::Text, unlessUnset<&S::saveFolder>, setField<&S::saveFolder>,
     keep<&S::saveFolder>},
    // The preview's placement only from a whole rectangle: its default placement serves better than a guess at
    // missing edges.
    {u"Preview", u"State", TKeyType::Integer, previewValue<&P::state>, setPreview<&P::state>, constant<StateNormal>},
    {u"Preview", u"Left", TKeyType::Integer, previewValue<&P::left>, setPreview<&P::left>, nullptr},
    {u"Preview", u"Top", TKeyType::Integer, previewValue<&P::top>, setPreview<&P::top>, nullptr},
    {u"Preview", u"Right", TKeyType::Integer, previewValue<&P::right>, setPreview<&P::right>, nullptr},
    {u"Preview", u"Bottom", TKeyType::Integer, previewValue<&P::bottom>, setPreview<&P::bottom>, nullptr},
    {u"FillIn", u"Event", TKeyType::Lines, fillInValue<&F::event>, setFillIn<&F::event>, noText},
    {u"FillIn", u"Date", TKeyType::Lines, fillInValue<&F::date>, setFillIn<&F::date>, noText},
    {u"FillIn", u"Place", TKeyType::Lines, fillInValue<&F::place>, setFillIn<&F::place>, noText},
    {u"FillIn", u"Participants", TKeyType::Lines, fillInValue<&F::participants>, setFillIn<&F::participants>, noText},
    {u"FillIn", u"Seeded", TKeyType::Integer, seededValue, setSeeded, constant<1>, 0, 1},
};

// The value stored for key, invalid when it is missing or (an integer) cannot be read.
QVariant storedValue(const TIniFile& ini, const TSettingKey& key)
{
    const std::optional<QString> text = ini.value(key.section.toString(), key.key.toString());
    if (!text)
        return QVariant();
    if (key.type == TKeyType::Text)
        return QVariant(*text);
    if (key.type == TKeyType::Lines)
        return QVariant(unescapeLines(*text));
    bool ok = false;
    // Base 10 only; a text such as "12px" fails and the key counts as missing.
    const int number = text->toInt(&ok, 10);
    return ok ? QVariant(number) : QVariant();
}

// False when the key has neither a value nor a fallback.
bool readKey(const TIniFile& ini, const TSettingKey& key, const S& entry, S& read)
{
    QVariant value = storedValue(ini, key);
    if (!value.isValid() && key.fallback)
        value = key.fallback(entry, read);
    if (!value.isValid())
        return false;
    // An out-of-range integer is dropped: the field keeps what read had (the entry's value), yet
    // the key counts as present.
    if (key.type == TKeyType::Integer && (value.toInt() < key.minimum || value.toInt() > key.maximum))
        return true;
    key.setValue(read, value);
    return true;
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
    // Relative names resolve against programDir: "exports/../out" with "/opt/app/" gives
    // "/opt/app/out".
    return QDir::cleanPath(QDir(programDir).filePath(exportFolder));
}

TPlacement CentredPlacement(QSize workArea, int windowWidth)
{
    TPlacement placement;
    // For a 1920 by 1080 work area and width 800, left is 960 - 400 = 560 and right is 1360.
    placement.left = workArea.width() / 2 - windowWidth / 2;
    placement.top = workArea.height() / 2 - DesignedHeight / 2;
    placement.right = placement.left + windowWidth;
    placement.bottom = placement.top + DesignedHeight;
    placement.state = StateNormal;
    return placement;
}

std::span<const TSettingKey> Keys()
{
    return KeyTable;
}

bool ReadSettings(const TIniFile& ini, TSettingsState& state, QSize workArea)
{
    // entry stays untouched for the fallbacks; read collects the file's values on top of a copy.
    const TSettingsState entry = state;
    const bool hasMain = ini.sectionExists(SectionMain);
    const bool hasPreview = ini.sectionExists(SectionPreview);
    const bool hasFillIn = ini.sectionExists(SectionFillIn);
    TSettingsState read = state;
    // The preview placement comes only from the file's edges, and a FillIn section replaces
    // fill-in data whole rather than merging with it.
    read.previewPlacement.reset();
    if (hasFillIn)
        read.fillIn.reset();
    bool previewWhole = hasPreview;
    // Table order matters: the Right fallback uses read.placement.left, which the Left row set
    // just before.
    for (const TSettingKey& key : Keys()) {
        if ((key.section == SectionMain && !hasMain) || (key.section == SectionPreview && !hasPreview) ||
            (key.section == SectionFillIn && !hasFillIn))
            continue;
        if (!readKey(ini, key, entry, read) && key.section == SectionPreview)
            previewWhole = false;
    }
    if (!hasMain)
        read.placement = CentredPlacement(workArea, entry.placement.width());
    const std::optional<TPlacement>& preview = read.previewPlacement;
    // A partial or empty preview rectangle, such as right equal to left, falls back to the
    // placement held on entry.
    if (!previewWhole || !preview || preview->right <= preview->left || preview->bottom <= preview->top)
        read.previewPlacement = entry.previewPlacement;
    state = std::move(read);
    return hasMain;
}

void WriteSettings(TIniFile& ini, const TSettingsState& state)
{
    for (const TSettingKey& key : Keys()) {
        const QVariant value = key.value(state);
        if (!value.isValid())
            continue;
        if (key.type == TKeyType::Integer)
            ini.writeInteger(key.section.toString(), key.key.toString(), value.toInt());
        else if (key.type == TKeyType::Lines)
            ini.writeString(key.section.toString(), key.key.toString(), escapeLines(value.toString()));
        else
            ini.writeString(key.section.toString(), key.key.toString(), value.toString());
    }
}

bool StoreSettings(const QString& iniFileName, const TSettingsState& state, TCatalogue& catalogue, bool loadComplete,
                   QString* errorText)
{
    // Two copies closing at once would each read the file, merge and write, and the later write would drop what
    // the earlier one added; the read, the merge and the write happen under a lock beside the file. A lock that
    // cannot be made at all (a folder where only the file may be written) does not stop the save.
    QLockFile lock(iniFileName + QStringLiteral(".lock"));
    // Only LockFailedError, meaning another holder kept the lock past the wait, stops the save;
    // other lock errors proceed unlocked.
    if (!lock.tryLock(LockWaitMs) && lock.error() == QLockFile::LockFailedError) {
        if (errorText)
            *errorText = QStringLiteral("Another program is saving the settings: the file %1 stays locked.")
                             .arg(QDir::toNativeSeparators(iniFileName));
        return false;
    }
    // Opening the file after taking the lock means the merge works on the file as it is now.
    TIniFile ini(iniFileName);
    WriteSettings(ini, state);
    Favourites::SaveFavourites(ini, state.language, catalogue, loadComplete);
    // On a failed write the marks stay unstored, so the next save still treats this session's
    // changes as changes.
    if (!ini.updateFile(errorText))
        return false;
    Favourites::SetMarksStored(catalogue);
    return true;
}

} // namespace Settings
