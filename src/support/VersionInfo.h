#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

// Version data of a file. Executables built here carry a marked block of version strings
// (see VersionInfo.cpp); a file without that block has no version data and gives empty texts.
class TVersionInfo final
{
public:
    explicit TVersionInfo(const QString& fileName);

    QString FileName() const { return m_fileName; }
    bool Valid() const { return m_valid; }
    QString Translation() const;
    // Most and least significant file-version words (major<<16|minor, release<<16|build).
    void FixedFileVersion(uint32_t& most, uint32_t& least) const;
    QString StringValue(const QString& key) const;
    QString FileVersion() const;
    QString ProductName() const;
    // Last modification in local time; a null QDateTime when the file does not exist.
    QDateTime FileDate() const;

private:
    QString m_fileName;
    bool m_valid = false;
    QByteArray m_block;
};

QString FormatVersion(uint32_t most, uint32_t least);
