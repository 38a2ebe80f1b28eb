#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>

// Version data of a file. Linux executables carry no version resource, so the support library compiles a
// marked block of version strings into every program that links TVersionInfo, and TVersionInfo finds the
// block by scanning the file. A file without the block has no version data and gives empty texts.
//
// Block format (anywhere in the file; the first occurrence of the marker counts):
//   marker        VersionBlockMarker(): 0x7F "BRACKORA" "_VERSIONINFO" 0x7F
//   entries       each "query path=value" in UTF-8 followed by one NUL byte; the query path runs up to the
//                 first '='
//   end           one more NUL byte (an empty entry), within 64 KiB of the marker
// Query paths are those of a Windows version resource:
//   "\"                                     the fixed file version, four decimal numbers "1.0.2.3"
//   "\VarFileInfo\Translation"              the first translation, 8 hexadecimal digits "040904B0"
//   "\StringFileInfo\040904B0\ProductName"  a string value, under the translation given above
// A block without a proper end is no block (Valid() false).
class TVersionInfo final
{
public:
    explicit TVersionInfo(const QString& fileName);

    QString FileName() const { return m_fileName; }
    bool Valid() const { return m_valid; }
    QString Translation() const;
    // Most and least significant file-version words (major<<16|minor, release<<16|build); 0 when not valid.
    void FixedFileVersion(uint32_t& most, uint32_t& least) const;
    QString StringValue(const QString& key) const;
    QString FileVersion() const;
    QString ProductName() const;
    // Last modification in local time; a null QDateTime when the file does not exist.
    QDateTime FileDate() const;
    // The release as the window's header shows it, year "." month without leading zero ("2026.12"): the first
    // two words of the fixed file version, which the build takes from the release's year and month, so the
    // header and the package name the same release. A file without a version block (or with a zero one) falls
    // back to its last modification; empty when there is neither.
    QString ReleaseText() const;

private:
    QString queryValue(const QString& path) const;

    QString m_fileName;
    bool m_valid = false;
    QByteArray m_block; // the entries without the marker and the end byte
};

QString FormatVersion(uint32_t most, uint32_t least);

// The marker that opens a version block, assembled at run time so that the program holds it only once.
QByteArray VersionBlockMarker();
