#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Builds a small program folder in a temporary directory: data folders with catalogue XML, template
// files and thumbnails, settings files. Paths given with backslashes are mapped onto the file system.
class TFixtureBuilder
{
public:
    TFixtureBuilder();

    bool isValid() const { return m_dir.isValid(); }
    QString programDir() const; // ends with '/'
    QString dataDir(const QString& lang = QStringLiteral("EN")) const; // ends with '/'

    // Writes a file below the program folder, creating its folders.
    QString writeFile(const QString& relativePath, const QByteArray& content = {});
    // Creates a folder (and those above it) below the program folder; returns its full path.
    QString makeFolder(const QString& relativePath);

    using IdNames = QList<QPair<QString, QString>>;
    void writeStyles(const IdNames& styles, const QString& lang = QStringLiteral("EN"));
    void writeThemes(const IdNames& themes, const QString& lang = QStringLiteral("EN"));
    // The body inside the root element of templates.xml.
    void writeTemplates(const QString& body, const QString& lang = QStringLiteral("EN"));

    // Files of an entry, named FileBase + suffix, e.g. "-A4.pdf", "-A4-L#1.eps", ".ppt".
    // An empty suffix list only creates the template folder.
    void addTemplateFiles(const QString& style, const QString& theme, const QString& id, const QStringList& suffixes,
                          const QString& lang = QStringLiteral("EN"));
    // Thumbnails of an entry in its _thumbs folder, named base name + suffix, e.g. "-A4.gif", "-A4#01.gif".
    void addThumbs(const QString& style, const QString& theme, const QString& id, const QStringList& suffixes,
                   const QString& lang = QStringLiteral("EN"));

    // A fifo, or a symbolic link to target (absolute, or relative to the link's folder), below the program
    // folder; its folders are created. Returns the full path.
    QString makeFifo(const QString& relativePath);
    QString makeLink(const QString& relativePath, const QString& target);

    static QString fileBase(const QString& style, const QString& theme, const QString& id,
                            const QString& lang = QStringLiteral("EN"));
    // A valid 1 x 1 GIF picture.
    static QByteArray tinyGif();

private:
    QTemporaryDir m_dir;
};

// Takes every permission off a file or folder for its own lifetime, so the fixture can still be removed.
// Root reads and writes through missing permissions: tests that need them to bite skip unless bites().
class TPermissionsOff final
{
public:
    explicit TPermissionsOff(const QString& path);
    ~TPermissionsOff();
    TPermissionsOff(const TPermissionsOff&) = delete;
    TPermissionsOff& operator=(const TPermissionsOff&) = delete;

    static bool bites();

private:
    QString m_path;
    QFileDevice::Permissions m_previous;
};
