#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace Poppler {
class Document;
}

// The text form fields of a PDF template, read with poppler. Only reading: no action of the file (JavaScript or
// any other) is ever run, and the names are data, to be shown as plain text.
namespace FormFields {

// Why a file offers nothing to fill; the window turns it into a text in the person's language.
enum class TProblem {
    None,          // the file has text fields
    NoFields,      // a readable PDF without text fields
    XfaOnly,       // an XML form without fields of the PDF's own kind: treated as no fields
    Encrypted,     // encrypted (with or without a password to open it): never filled
    Damaged,       // not a PDF, or one poppler cannot read
    TooLarge,      // the file is larger than MaxFileSize
    TooManyFields, // more than MaxWidgets field boxes
    Unreadable,    // missing, not a regular file, or the system refused to read it
};

// A PDF of this size is no print template; refusing it keeps a huge file from taking the memory.
inline constexpr qint64 MaxFileSize = 64 * 1024 * 1024;
// The largest sample sheet has a few hundred boxes; beyond this count a file is refused, not read slowly.
inline constexpr int MaxWidgets = 4000;

// One place a field is shown: its page (from 0) and its box in points, origin at the page's top-left corner.
struct TWidget
{
    int page = 0;
    QRectF rect;
};

// A box poppler gives as fractions of its page (Poppler::FormField::rect) in points on a page of that size.
inline QRectF BoxInPoints(const QRectF& fraction, QSizeF page)
{
    return QRectF(fraction.x() * page.width(), fraction.y() * page.height(), fraction.width() * page.width(),
                  fraction.height() * page.height());
}

struct TField
{
    QString name;    // the fully qualified name ("slot.1")
    QString altName; // the alternative name meant for people (/TU), may be empty
    QList<TWidget> widgets;
    int maxLength = -1; // -1: no limit
    bool readOnly = false;

    // What the person is shown for a field: its alternative name, else its name.
    QString caption() const;
};

struct TFormInfo
{
    TProblem problem = TProblem::Unreadable;
    QList<TField> fields;    // text fields in the order of their first widget (page, then file order)
    QList<QSizeF> pageSizes; // in points, for every page
    QString detail;          // the system's or poppler's words for Unreadable, else empty

    const TField* find(const QString& name) const;
};

// A PDF held in memory together with poppler's document over it, for reading and filling.
class TFormDocument final
{
public:
    TFormDocument();
    ~TFormDocument();
    TFormDocument(TFormDocument&&) noexcept;
    TFormDocument& operator=(TFormDocument&&) noexcept;

    // Reads the file at path, within MaxFileSize; never opens anything but a regular file.
    static TFormDocument FromFile(const QString& path);
    static TFormDocument FromData(const QByteArray& data);

    const TFormInfo& info() const { return m_info; }
    // Poppler's document; null unless the file was read as a PDF that is not encrypted.
    Poppler::Document* document() const { return m_document.get(); }
    const QByteArray& data() const { return m_data; }

private:
    void load();

    QByteArray m_data;
    std::unique_ptr<Poppler::Document> m_document;
    TFormInfo m_info;
};

// The fields of the PDF at path (TFormDocument::FromFile(path).info()).
TFormInfo ReadFields(const QString& path);

} // namespace FormFields
