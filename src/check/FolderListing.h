#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace CatalogueCheck {

// The system's text for an errno value, in the locale's encoding.
QString SystemErrorText(int error);

// A name as the system calls want it, without a heap block for the usual short ones.
class TCName final
{
public:
    explicit TCName(std::string_view name);
    const char* get() const { return m_long.empty() ? m_buffer : m_long.c_str(); }

private:
    char m_buffer[256];
    std::string m_long;
};

// An open folder: its entries are listed and looked at by name relative to it, so the path is walked once.
class TFolderHandle final
{
public:
    explicit TFolderHandle(const QByteArray& path);
    TFolderHandle(int parent, std::string_view name); // a folder inside another open one
    ~TFolderHandle();
    TFolderHandle(const TFolderHandle&) = delete;
    TFolderHandle& operator=(const TFolderHandle&) = delete;

    int fd() const { return m_fd; }
    int error() const { return m_error; } // errno of a failed open

private:
    int m_fd = -1;
    int m_error = 0;
};

struct TListedEntry
{
    enum class TType { File, Folder, Other };
    std::string_view name; // as the file system has it; lives as long as its listing
    TType type = TType::Other;
};

// The names of one folder, kept in one block: a check lists two folders for every catalogue entry.
struct TListing
{
    TListing() = default;
    TListing(TListing&&) = default;
    TListing& operator=(TListing&&) = default;
    TListing(const TListing&) = delete;
    TListing& operator=(const TListing&) = delete;

    bool opened = false;
    int error = 0;                     // errno of a folder that could not be opened or listed to its end
    std::vector<TListedEntry> entries; // in listing order, without "." and ".."
    std::vector<char> names;           // the characters the entries' names point into
};

// One pass over the folder. Links count as what they point to, as the program's existence tests take them;
// a broken link, a fifo or a device is Other.
TListing ListFolder(const TFolderHandle& folder);
TListing ListFolder(const QByteArray& path);

QByteArray ToBytes(std::string_view name);

} // namespace CatalogueCheck
