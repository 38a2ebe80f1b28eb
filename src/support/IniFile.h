#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// An ini file held in memory that keeps the file's own shape: section order, key order, the letter case of
// section names, unknown sections and keys, and lines without a key. Sections and keys are found without
// regard to letter case. Writing rewrites the whole file as UTF-8 with a byte-order mark and CR LF line
// ends; comments and lines before the first section are dropped on reading and so are not written back.
class TIniFile final
{
public:
    // Far beyond any settings file, and small enough that a huge file put in its place cannot take the memory.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // Reads fileName at once; a missing file (or an empty name) reads as empty. A file that is there but
    // cannot be read (no permission, not a regular file, larger than MaxFileSize) reads as empty too and
    // is never replaced.
    explicit TIniFile(const QString& fileName);

    const QString& fileName() const { return m_fileName; }

    // Parses text as the content of a file (used by the constructor; exposed for tests and in-memory use).
    void setText(const QString& text);
    // The content as it would be written, without the byte-order mark.
    QString text() const;

    bool sectionExists(const QString& section) const;
    std::optional<QString> value(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // A value that is not a decimal integer counts as missing.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // The key lines of a section in file order (lines without "=" are left out).
    QList<QPair<QString, QString>> readSection(const QString& section) const;

    // Replaces the line of the matching key in place, spelled as given here; a new key goes to the end of
    // its section, a new section to the end of the file.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void eraseSection(const QString& section);

    // Writes the file atomically: on any failure the previous file stays as it was, and errorText (when
    // given) receives the reason in the system's words. Refuses to write when the file existed but could not
    // be read, so an unreadable file is never replaced by a partial one. After a successful write, removes
    // the temporary files that saves killed before their end left beside it (FileUtils::RemoveStaleSaveFiles).
    bool updateFile(QString* errorText = nullptr);
    QByteArray toBytes() const;

private:
    struct TLine
    {
        QString key; // empty for a line without "="
        QString value;
        QString raw; // the whole line for a line without "="
    };
    struct TSection
    {
        QString name;
        QList<TLine> lines;
    };

    const TSection* findSection(const QString& name) const;
    TSection* findSection(const QString& name);
    static int findKey(const TSection& section, const QString& key);

    QString m_fileName;
    QList<TSection> m_sections;
    QString m_readError; // why a file that is there could not be read; empty when it was read or is missing
};
