#include "browser/preview/TemplateSvg.h"

#include "support/FileUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSvgRenderer>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace TemplateSvg {

namespace {

const QString XlinkNamespace = QStringLiteral("http://www.w3.org/1999/xlink");

// The bytes of a data: URI, or nothing when it is none.
std::optional<QByteArray> dataOfUri(QStringView uri)
{
    if (!uri.startsWith(u"data:", Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = uri.indexOf(u',');
    if (comma < 0)
        return QByteArray();
    const QStringView meta = uri.mid(5, comma - 5);
    const QByteArray payload = uri.mid(comma + 1).toLatin1();
    if (meta.endsWith(u";base64", Qt::CaseInsensitive))
        return QByteArray::fromBase64(payload);
    return QByteArray::fromPercentEncoding(payload);
}

// The file an image reference names, as Qt would read it: a path (relative to the drawing's folder) or a
// file: URL; nothing for any other scheme.
QString fileOfReference(const QString& reference, const QString& folder)
{
    const QUrl url(reference);
    QString path = reference;
    if (url.scheme().compare(u"file", Qt::CaseInsensitive) == 0)
        path = url.toLocalFile();
    else if (!url.scheme().isEmpty())
        return {};
    return QDir(folder).absoluteFilePath(path);
}

// The picture's bytes when it may be shown: a regular file inside root once every link is resolved, of
// bounded size.
QByteArray readConfined(const QString& file, const QString& root)
{
    const QString resolved = QFileInfo(file).canonicalFilePath();
    if (resolved.isEmpty() || !resolved.startsWith(root + u'/'))
        return {};
    QByteArray bytes;
    QString error;
    if (FileUtils::ReadFileBytes(resolved, MaxImageBytes, bytes, error) != FileUtils::TReadStatus::Read)
        return {};
    return bytes;
}

// The picture as a data: URI, or nothing when Qt reads no picture from it or it is a drawing of its own.
QString embedded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader(&buffer).format().toLower();
    if (format.isEmpty() || format.startsWith("svg"))
        return {};
    return QStringLiteral("data:image/%1;base64,").arg(QString::fromLatin1(format)) +
           QString::fromLatin1(bytes.toBase64());
}

// The reference of an <image>: xlink:href, else SVG 2's plain href.
QString referenceOf(const QXmlStreamAttributes& attributes)
{
    QString plain;
    for (const QXmlStreamAttribute& attribute : attributes) {
        if (attribute.name() != u"href")
            continue;
        if (attribute.namespaceUri() == XlinkNamespace)
            return attribute.value().trimmed().toString();
        plain = attribute.value().trimmed().toString();
    }
    return plain;
}

} // namespace

QByteArray ConfineImages(const QByteArray& svg, const QString& folder)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    QXmlStreamReader reader(svg);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    qint64 embeddedBytes = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (reader.name() != u"image") {
                writer.writeCurrentToken(reader);
                break;
            }
            const QString reference = referenceOf(reader.attributes());
            QString uri;
            if (const std::optional<QByteArray> data = dataOfUri(reference))
                uri = embedded(*data);
            else if (!root.isEmpty() && !reference.isEmpty())
                uri = embedded(readConfined(fileOfReference(reference, folder), root));
            if (uri.isEmpty() || embeddedBytes + uri.size() > MaxImagesBytes) {
                reader.skipCurrentElement();
                break;
            }
            embeddedBytes += uri.size();
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations())
                writer.writeNamespace(declaration.namespaceUri().toString(), declaration.prefix().toString());
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.name() != u"href")
                    writer.writeAttribute(attribute);
            }
            writer.writeNamespace(XlinkNamespace, QStringLiteral("xlink"));
            writer.writeAttribute(XlinkNamespace, QStringLiteral("href"), uri);
            break;
        }
        // A document type could declare entities and a processing instruction could name a style sheet
        // file; what the reader expanded is written out as it is.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::NoToken:
            break;
        default:
            writer.writeCurrentToken(reader);
        }
    }
    if (reader.hasError())
        return {};
    return out;
}

TLoad Load(QSvgRenderer& renderer, const QString& path)
{
    QByteArray svg;
    QString error;
    switch (FileUtils::ReadFileBytes(path, MaxSvgBytes, svg, error)) {
    case FileUtils::TReadStatus::Read:
        break;
    case FileUtils::TReadStatus::Missing:
        return TLoad::Missing;
    default:
        return TLoad::Unreadable;
    }
    const QByteArray confined = ConfineImages(svg, QFileInfo(path).absolutePath());
    if (confined.isEmpty() || !renderer.load(confined) || !renderer.isValid())
        return TLoad::Unreadable;
    return TLoad::Loaded;
}

} // namespace TemplateSvg
