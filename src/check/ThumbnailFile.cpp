/*
 * Works out why a thumbnail would not show, cheapest test first. A stat gives existence and size,
 * the first six bytes are checked for a GIF signature, and only then does Qt decode the file. An
 * empty result means the thumbnail shows. pathOf is called only where Qt needs a path.
 */
#include "check/ThumbnailFile.h"

#include "check/FolderListing.h"

#include <QImage>
#include <QImageReader>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CatalogueCheck {

QString ThumbnailProblem(int dirFd, std::string_view name, const std::function<QString()>& pathOf)
{
    const TCName file(name);
    struct stat st
    {
    };
    if (::fstatat(dirFd, file.get(), &st, 0) != 0)
        return QStringLiteral("the thumbnail cannot be read: ") + SystemErrorText(errno);
    if (st.st_size == 0) {
        // Static, so this fixed text is built once and shared by every call.
        static const QString empty = QStringLiteral("the thumbnail is an empty file, not a GIF picture");
        return empty;
    }
    char header[6] = {};
    const int fd = ::openat(dirFd, file.get(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("the thumbnail cannot be read: ") + SystemErrorText(errno);
    const ssize_t got = ::read(fd, header, sizeof header);
    // errno is saved before close, which may change it.
    const int readError = errno;
    ::close(fd);
    if (got < 0)
        return QStringLiteral("the thumbnail cannot be read: ") + SystemErrorText(readError);
    // A file shorter than six bytes gives a shorter view, which matches neither signature.
    const std::string_view magic(header, size_t(got));
    if (magic != "GIF87a" && magic != "GIF89a") {
        // Qt guesses the format from the content; when it finds none, the plain message is used.
        const QByteArray format = QImageReader::imageFormat(pathOf());
        return format.isEmpty() ? QStringLiteral("the thumbnail is not a GIF picture")
                                : QStringLiteral("the thumbnail is a ") + QString::fromLatin1(format.toUpper()) +
                                      QStringLiteral(" picture, not GIF");
    }
    QImageReader reader(pathOf(), "gif");
    QImage image;
    if (!reader.read(&image))
        return QStringLiteral("the GIF thumbnail cannot be decoded: ") + reader.errorString();
    return {};
}

} // namespace CatalogueCheck
