#pragma once

#include <QByteArray>

// Form fields drawn into the pages. Internal to the forms library.
namespace PdfFlatten {

// The PDF with every printable widget's appearance (the text a field shows) made part of its page's content,
// and the fields themselves gone. The preview and the printer draw with QtPdf, which draws no form widgets:
// only a flat copy shows them what was filled in. The form's fonts that the file names without carrying come
// along from the system, cut down to the common letters and those of texts (every text filled in): QtPdf's
// stand-ins have the Latin-1 letters and no others. Empty when qpdf cannot read or write it.
QByteArray Flattened(const QByteArray& pdf, const QString& texts);

} // namespace PdfFlatten
