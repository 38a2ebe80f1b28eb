#include "settings/SettingsLocation.h"

#include "support/FileUtils.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace Settings {

namespace {

const QString FileName = QStringLiteral("brackora.ini");

// Permission bits decide nothing for root, nor on a read-only mount: only a file actually created tells.
// The probe removes itself.
bool folderTakesNewFile(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.brackora-probe-XXXXXX"));
    return probe.open();
}

// The save writes a temporary file beside the settings file and renames it over it (QSaveFile), so the folder
// must take a new file; QSaveFile also refuses an existing file it could not open for writing. Something
// other than a regular file in its place is left to the save, which reports it as it always has.
bool portableFileSavable(const QString& folder, const QString& path)
{
    if (!folderTakesNewFile(folder))
        return false;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return true;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

// The program's folder in the person's configuration folder. By the XDG base directory rules a relative
// XDG_CONFIG_HOME is invalid and ignored; Qt passes it on as it is, and the settings would follow whatever
// folder the program was started from.
QString appConfigFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (folder.isEmpty() || QDir::isAbsolutePath(folder))
        return folder;
    // What Qt puts after the configuration folder: the organisation's and the application's names.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::ConfigLocation);
    const QString names = folder.startsWith(config) ? folder.mid(config.size()) : QString();
    return QDir::homePath() + QStringLiteral("/.config") + names;
}

// The file in the configuration folder, created from the portable file the first time; empty when that
// folder cannot be written.
QString configFile(const QString& portablePath)
{
    const QString folder = appConfigFolder();
    if (folder.isEmpty())
        return {};
    const QString path = folder + QLatin1Char('/') + FileName;
    // Seeded once only: from then on the person's own file holds the newer choices.
    if (QFileInfo::exists(path))
        return path;
    if (!QDir().mkpath(folder))
        return {};

    QByteArray seed;
    QString error;
    // A portable file that cannot be read is one the program reads as empty: there is nothing to carry over.
    if (FileUtils::ReadFileBytes(portablePath, TIniFile::MaxFileSize, seed, error) != FileUtils::TReadStatus::Read ||
        seed.isEmpty())
        return folderTakesNewFile(folder) ? path : QString();
    // Through a temporary file: a copy cut short would otherwise be taken for the person's settings next time.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(seed) != seed.size() || !file.commit())
        return {};
    return path;
}

} // namespace

QString SettingsFilePath(const QString& programDir)
{
    const QString folder = programDir.endsWith(QLatin1Char('/')) ? programDir.chopped(1) : programDir;
    const QString portable = folder + QLatin1Char('/') + FileName;
    if (portableFileSavable(folder, portable))
        return portable;
    const QString config = configFile(portable);
    return config.isEmpty() ? portable : config;
}

} // namespace Settings
