/*
 * Opens folders by path or relative to an already open descriptor, and lists their entries in one
 * pass with getdents64, sorting each into file, folder or other. A TFolderHandle owns its
 * descriptor and keeps the errno of a failed open. ListFolder reads from that descriptor, so a
 * handle that did not open gives a listing with opened false and the open's error. Names are
 * copied into one character block, and the entries' views into it are set only after the last
 * read. TCName gives the system calls the NUL-terminated form of a string_view.
 */
#include "check/FolderListing.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CatalogueCheck {

// strerror's text, decoded from the local 8-bit encoding.
QString SystemErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

TCName::TCName(std::string_view name)
{
    // A name of up to 255 bytes fits with its NUL in the 256-byte buffer: 255 characters take
    // bytes 0 to 254 and the NUL takes byte 255. Longer names go to m_long, which get() then
    // prefers because it is non-empty.
    if (name.size() < sizeof m_buffer) {
        std::memcpy(m_buffer, name.data(), name.size());
        m_buffer[name.size()] = '\0';
    } else {
        m_long.assign(name);
    }
}

// errno is read in the initializer right after open; m_fd is declared before m_error, so it is set
// first.
TFolderHandle::TFolderHandle(const QByteArray& path)
    : m_fd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)), m_error(m_fd < 0 ? errno : 0)
{}

TFolderHandle::TFolderHandle(int parent, std::string_view name)
{
    // A parent that failed to open is passed on as EBADF without a system call, so every handle
    // below a missing folder fails the same way.
    if (parent < 0) {
        m_error = EBADF;
        return;
    }
    const TCName cname(name);
    m_fd = ::openat(parent, cname.get(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    m_error = m_fd < 0 ? errno : 0;
}

TFolderHandle::~TFolderHandle()
{
    // Only a descriptor that opened is closed, and copying is deleted, so it is closed once.
    if (m_fd >= 0)
        ::close(m_fd);
}

// getdents64 on the open descriptor: opendir would ask for the folder's status once more, for nothing.
TListing ListFolder(const TFolderHandle& folder)
{
    TListing listing;
    if (folder.fd() < 0) {
        listing.error = folder.error();
        return listing;
    }
    listing.opened = true;
    std::vector<size_t> offsets;
    // Each getdents64 call fills the buffer with whole records until it returns 0. On failure the
    // entries read so far stay, and error marks the listing as incomplete. The alignas lets the
    // records be read in place as dirent64.
    alignas(dirent64) char buffer[16384];
    for (;;) {
        const ssize_t got = ::getdents64(folder.fd(), buffer, sizeof buffer);
        if (got < 0) {
            listing.error = errno;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            // d_reclen covers the record and its padding; the step comes before the skip of "."
            // and ".." so that the skip still moves on.
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            TListedEntry::TType type = TListedEntry::TType::Other;
            if (entry->d_type == DT_REG) {
                type = TListedEntry::TType::File;
            } else if (entry->d_type == DT_DIR) {
                type = TListedEntry::TType::Folder;
            } else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                struct stat st
                {
                };
                if (::fstatat(folder.fd(), entry->d_name, &st, 0) == 0)
                    type = S_ISREG(st.st_mode)   ? TListedEntry::TType::File
                           : S_ISDIR(st.st_mode) ? TListedEntry::TType::Folder
                                                 : TListedEntry::TType::Other;
            }
            // Offsets for now: the block still moves as it grows.
            offsets.push_back(listing.names.size());
            listing.names.insert(listing.names.end(), name.begin(), name.end());
            listing.entries.push_back({std::string_view(), type});
        }
    }
    // The closing offset makes each length the difference of neighbouring offsets: names "a" and
    // "bc" give offsets 0, 1, 3 and views (0,1) and (1,2).
    offsets.push_back(listing.names.size());
    for (size_t i = 0; i < listing.entries.size(); ++i)
        listing.entries[i].name = std::string_view(listing.names.data() + offsets[i], offsets[i + 1] - offsets[i]);
    return listing;
}

TListing ListFolder(const QByteArray& path)
{
    // The temporary handle closes its descriptor when the call returns; the listing needs nothing
    // from it.
    return ListFolder(TFolderHandle(path));
}

QByteArray ToBytes(std::string_view name)
{
    // The length is passed explicitly, so every byte of the name is copied and none is taken as a
    // terminator.
    return QByteArray(name.data(), qsizetype(name.size()));
}

} // namespace CatalogueCheck
