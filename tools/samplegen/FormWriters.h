#pragma once

#include "FormDrawing.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

class QPainter;

// Renders the page descriptions of FormDrawing into the file formats of the catalogue. Every writer produces the
// same bytes for the same input: no dates, no random ids.
namespace SampleGen {

// Paints a page with its top-left corner at origin, unitsPerMm device units per millimetre.
void PaintPage(QPainter& painter, const TPage& page, const TLook& look, double unitsPerMm, QPointF origin = {});

// paper 0..4 as in the paper table; one PDF page per drawn page, vector graphics with the font embedded.
QByteArray PdfDocument(const std::vector<TPage>& pages, int paper, bool landscape, const TLook& look,
                       const QString& title);
// The sample catalogue's single-elimination bracket for entrants in language ("EN", "CS"), in the Classic look
// and the Navy theme, portrait on paper, with its form fields: what the tests and benchmarks of filling in use.
QByteArray SampleBracketPdf(int entrants, const QString& language, int paper);
// The text form fields of the pages (TPage::fields) added to a PDF of those pages; the PDF as it is when
// no page has one.
QByteArray AddFormFields(const QByteArray& pdf, const std::vector<TPage>& pages);
QByteArray SvgDocument(const TPage& page, QSizeF pageMm, const TLook& look, const QString& title);
// Standard PostScript fonts in ISO Latin-1: letters outside it lose their accents (č -> c) in EPS only.
QByteArray EpsDocument(const TPage& page, QSizeF pageMm, const TLook& look, const QString& title);

enum class TOdfKind { Text, Drawing, Presentation };
// An OpenDocument package (mimetype stored first, then content, styles, meta and manifest). Text frames are sized
// with the look's font metrics, so like PaintPage it needs a QGuiApplication.
bool WriteOdf(const QString& path, TOdfKind kind, const std::vector<TPage>& pages, QSizeF pageMm, const TLook& look,
              const QString& title, const QString& lang, QString* error);

// The page scaled into the thumbnail box of its orientation, on a grey surround.
QImage RenderThumbnail(const TPage& page, QSizeF pageMm, const TLook& look);
// 256 colours at most, chosen by popularity; encoded with giflib.
bool WriteGif(const QImage& image, const QString& path, QString* error);

// The fixed date written wherever a format wants one.
inline constexpr const char* FixedPdfDate = "20240301120000";

} // namespace SampleGen
