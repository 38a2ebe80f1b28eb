/*
 * Renders a page as a fixed-size preview image and writes images as 256-colour GIF files through
 * giflib. RenderThumbnail scales the page to fit a box with the same orientation as the page and
 * centres it on a grey background. WriteGif builds a palette from the most frequent colours, maps
 * every pixel to its nearest palette entry and streams the rows to a file it opens itself.
 */
#include "FormWriters.h"

#include <QFile>
#include <QPainter>

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <unordered_map>

namespace SampleGen {

QImage RenderThumbnail(const TPage& page, QSizeF size, const TLook& look)
{
    const bool landscape = size.width() > size.height();
    const QSize box = landscape ? QSize(ThumbLong, ThumbShort) : QSize(ThumbShort, ThumbLong);
    QImage image(box, QImage::Format_RGB32);
    image.fill(QColor(0xC8, 0xCF, 0xDA));
    // The scale leaves at least two pixels of grey on each side; for a 210 by 297 page in a 100 by
    // 140 box, k is min(96/210, 136/297), about 0.457, and the page is centred.
    const double k = std::min((box.width() - 4) / size.width(), (box.height() - 4) / size.height());
    const QPointF origin((box.width() - size.width() * k) / 2, (box.height() - size.height() * k) / 2);
    QPainter painter(&image);
    painter.fillRect(QRectF(origin, size * k), Qt::white);
    PaintPage(painter, page, look, k, origin);
    return image;
}

bool WriteGif(const QImage& source, const QString& path, QString* error)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Popularity over 15-bit colours: a form has few colours besides the shades that antialiasing adds.
    struct TBucket
    {
        quint64 r = 0, g = 0, b = 0, count = 0;
    };
    std::map<quint32, TBucket> buckets;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            // Each pixel is filed under the top five bits of each channel, red highest, so white
            // 255,255,255 lands in bucket 32767; the sums make each bucket's palette entry the
            // average of the exact colours in it.
            TBucket& b = buckets[quint32(((qRed(c) >> 3) << 10) | ((qGreen(c) >> 3) << 5) | (qBlue(c) >> 3))];
            b.r += quint64(qRed(c));
            b.g += quint64(qGreen(c));
            b.b += quint64(qBlue(c));
            ++b.count;
        }
    }
    std::vector<std::pair<quint32, TBucket>> sorted(buckets.begin(), buckets.end());
    // The most frequent buckets come first; stable sorting keeps ties in map key order, so the
    // palette is the same on every run.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    std::array<GifColorType, 256> colours{};
    const size_t used = std::min<size_t>(256, sorted.size());
    for (size_t i = 0; i < used; ++i) {
        const TBucket& b = sorted[i].second;
        colours[i] = {GifByteType(b.r / b.count), GifByteType(b.g / b.count), GifByteType(b.b / b.count)};
    }
    std::unordered_map<QRgb, GifByteType> nearest;
    // Finds the nearest entry by squared RGB distance among the used entries, with ties going to
    // the earlier, more frequent one; results are cached per exact colour because a form repeats
    // few colours.
    const auto indexOf = [&](QRgb c) {
        const auto it = nearest.find(c);
        if (it != nearest.end()) {
            return it->second;
        }
        int best = 0;
        int bestDistance = INT_MAX;
        for (size_t i = 0; i < used; ++i) {
            const int dr = qRed(c) - colours[i].Red;
            const int dg = qGreen(c) - colours[i].Green;
            const int db = qBlue(c) - colours[i].Blue;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = int(i);
            }
        }
        nearest.emplace(c, GifByteType(best));
        return GifByteType(best);
    };

    int code = 0;
    // giflib's own file opening creates owner-only files; the catalogue is read by every user of the
    // program folder, so the file is created as any other, readable by all within the umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    GifFileType* gif = EGifOpenFileHandle(fd, &code);
    if (!gif) {
        ::close(fd);
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLatin1(GifErrorString(code)));
        QFile::remove(path);
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    // The palette is always written with 256 entries; those past the used count stay zero, and
    // indexOf never returns them.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(size_t(w), 0);
    for (int y = 0; ok && y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            row[size_t(x)] = indexOf(line[x]);
        }
        ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    }
    if (!ok) {
        // The error is read before EGifCloseFile, which releases the handle.
        code = gif->Error;
    }
    GifFreeMapObject(map);
    int closeCode = 0;
    // A close failure replaces the code only when writing had succeeded, so the first error is the
    // one reported; any failure removes the partial file.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) {
        *error = QStringLiteral("%1: %2").arg(path, QString::fromLatin1(GifErrorString(code)));
        QFile::remove(path);
    }
    return ok;
}

} // namespace SampleGen
