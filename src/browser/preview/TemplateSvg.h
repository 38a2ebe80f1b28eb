#pragma once

#include <QByteArray>
#include <QString>

class QSvgRenderer;

// The one way an SVG page of a template reaches QSvgRenderer, for the preview and the printer alike. Qt's
// renderer would read every <image> a drawing names itself: any file of the computer, a fifo that never
// answers, a link leading anywhere. So the drawing is read here (a regular file of bounded size), its images
// are looked up here and handed to the renderer inside the data as data: URIs, and an image is kept only when
// it is a regular file within the template's own folder (after resolving every link), a picture Qt can read
// that is no SVG itself (an SVG picture would read its own images). Every other image is left out; the rest
// of the page is drawn.
namespace TemplateSvg {

inline constexpr qint64 MaxSvgBytes = qint64(32) << 20;    // one page's drawing
inline constexpr qint64 MaxImageBytes = qint64(32) << 20;  // one picture it shows
inline constexpr qint64 MaxImagesBytes = qint64(64) << 20; // all its pictures together

enum class TLoad { Loaded, Missing, Unreadable };

// Loads the page at path into renderer.
TLoad Load(QSvgRenderer& renderer, const QString& path);

// The drawing svg with its images confined to folder (an absolute path): each allowed one embedded, every
// other left out, and no document type, entity or processing instruction left. Empty when svg is no
// well-formed XML.
QByteArray ConfineImages(const QByteArray& svg, const QString& folder);

} // namespace TemplateSvg
