/*
 * Creates fixture files and folders below the temporary directory held by m_dir, which is removed
 * along with the builder. Each path helper joins programDir() with a relative path, turns
 * backslashes into slashes and creates the parent folders before writing, so callers can pass
 * catalogue-style paths such as those fileBase() builds. TPermissionsOff records a path's
 * permissions when built and puts them back when destroyed.
 */
#include "FixtureBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

TFixtureBuilder::TFixtureBuilder() = default;

QString TFixtureBuilder::programDir() const
{
    // m_dir.path() has no trailing slash, so one is added here; dataDir() and every relative path
    // are appended straight onto it.
    return m_dir.path() + QLatin1Char('/');
}

QString TFixtureBuilder::dataDir(const QString& lang) const
{
    return programDir() + lang + QLatin1Char('/');
}

QString TFixtureBuilder::writeFile(const QString& relativePath, const QByteArray& content)
{
    QString path = programDir() + relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate replaces the content of a file written twice; if the open fails, nothing is written
    // but the path is still returned.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
    return path;
}

QString TFixtureBuilder::makeFolder(const QString& relativePath)
{
    QString path = programDir() + relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(path);
    return path;
}

// Example: {("s1", "Classic")} with element "style" yields <style id="s1">Classic</style> inside
// <root>; ids and names are copied in without escaping.
static QByteArray idNamesXml(const TFixtureBuilder::IdNames& list, const char* element)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n";
    for (const auto& [id, name] : list)
        xml += "  <" + QByteArray(element) + " id=\"" + id.toUtf8() + "\">" + name.toUtf8() + "</" +
               QByteArray(element) + ">\n";
    xml += "</root>\n";
    return xml;
}

void TFixtureBuilder::writeStyles(const IdNames& styles, const QString& lang)
{
    writeFile(lang + QStringLiteral("/styles.xml"), idNamesXml(styles, "style"));
}

void TFixtureBuilder::writeThemes(const IdNames& themes, const QString& lang)
{
    writeFile(lang + QStringLiteral("/themes.xml"), idNamesXml(themes, "theme"));
}

void TFixtureBuilder::writeTemplates(const QString& body, const QString& lang)
{
    // The body goes between the <templates> tags exactly as given, so a test controls every entry
    // element.
    writeFile(lang + QStringLiteral("/templates.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<templates>\n" + body.toUtf8() + "\n</templates>\n");
}

QString TFixtureBuilder::makeFifo(const QString& relativePath)
{
    QString path = programDir() + relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::mkfifo(QFile::encodeName(path).constData(), 0600);
    return path;
}

QString TFixtureBuilder::makeLink(const QString& relativePath, const QString& target)
{
    QString path = programDir() + relativePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The target is handed to symlink as given, without the backslash mapping, so a relative
    // target resolves from the link's own folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData());
    return path;
}

QString TFixtureBuilder::fileBase(const QString& style, const QString& theme, const QString& id, const QString& lang)
{
    // Example: classic, navy, se08, EN gives classic\navy\se08\se08-EN-classic-navy; writeFile
    // turns the backslashes into folders.
    return style + QLatin1Char('\\') + theme + QLatin1Char('\\') + id + QLatin1Char('\\') + id + QLatin1Char('-') +
           lang + QLatin1Char('-') + style + QLatin1Char('-') + theme;
}

void TFixtureBuilder::addTemplateFiles(const QString& style, const QString& theme, const QString& id,
                                       const QStringList& suffixes, const QString& lang)
{
    // The folder is created first, so an empty suffix list still leaves the template folder
    // behind.
    const QString folder = lang + QLatin1Char('/') + style + QLatin1Char('/') + theme + QLatin1Char('/') + id;
    QDir().mkpath(programDir() + folder);
    for (const QString& suffix : suffixes)
        writeFile(lang + QLatin1Char('/') + fileBase(style, theme, id, lang) + suffix);
}

void TFixtureBuilder::addThumbs(const QString& style, const QString& theme, const QString& id,
                                const QStringList& suffixes, const QString& lang)
{
    // Same name as the last part of fileBase(), so thumbnails match their entry's files; each one
    // holds the tinyGif() bytes.
    const QString base = id + QLatin1Char('-') + lang + QLatin1Char('-') + style + QLatin1Char('-') + theme;
    const QString folder =
        lang + QLatin1Char('/') + style + QLatin1Char('/') + theme + QLatin1Char('/') + id + QStringLiteral("/_thumbs/");
    for (const QString& suffix : suffixes)
        writeFile(folder + base + suffix, tinyGif());
}

QByteArray TFixtureBuilder::tinyGif()
{
    static const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00,
                                        0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                                        0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    return QByteArray(reinterpret_cast<const char*>(gif), sizeof gif);
}

// The permissions are read in the initializer list, before the body clears them, so the destructor
// restores the original set.
TPermissionsOff::TPermissionsOff(const QString& path) : m_path(path), m_previous(QFile::permissions(path))
{
    QFile::setPermissions(path, {});
}

TPermissionsOff::~TPermissionsOff()
{
    QFile::setPermissions(m_path, m_previous);
}

bool TPermissionsOff::bites()
{
    // An effective user id of 0 bypasses permission checks, so cleared permissions only take
    // effect for other users.
    return ::geteuid() != 0;
}
