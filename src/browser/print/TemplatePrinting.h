#pragma once

#include "localisation/UIConstants.h"

#include "browser/detail/TemplateCommands.h"

#include <QSize>

class QPrinter;
class QWidget;

// Printing the chosen variant in place, without the program the desktop registers for its format: PDF pages
// are rendered at the printer's resolution, SVG is drawn as vectors. The desktop's print dialog is reached
// only through CurrentPrintDialog(), which tests replace; what failed goes back to the caller as for Open.
namespace TemplatePrinting {

enum class TPrintSupport {
    Printable,
    NoTemplate,       // no focused row, or no format of the variant is available
    UnsupportedFormat // the chosen format can only be handed to another program
};

// Whether the chosen variant can be printed here, from its format alone (the file is not looked at).
TPrintSupport PrintSupport(const TemplateCommands::TTemplateChoice& choice);

// The desktop's print dialog as the print command sees it.
class IPrintDialog
{
public:
    virtual ~IPrintDialog() = default;
    // Offers pages 1 to pageCount of a document for printer; true when the person confirmed. The chosen
    // printer, page range and copies are left in printer.
    virtual bool exec(QWidget* parent, QPrinter& printer, int pageCount) = 0;
};

IPrintDialog& CurrentPrintDialog();
void SetPrintDialog(IPrintDialog* dialog); // nullptr restores the desktop's

// A page is rasterised for the printer with at most this many pixels (some 600 MB as RGB32, drawn in bands of
// 4 million): an A4 page at 1200 dpi fits whole, an A3 page gets some 880 dpi, and a page of 200 x 200 inches
// some 60 dpi, instead of 58 billion pixels that would take hours.
inline constexpr qint64 MaxPagePixels = 150'000'000;

// The size a page fitted into target (printer pixels) is rasterised at: target itself, or scaled down to
// maxPixels with its proportions kept.
QSize RasterSize(const QSize& target, qint64 maxPixels = MaxPagePixels);

// Where a print stands, told between pages and between the bands of a large page; the print ends as
// cancelled once it answers false.
class IPrintProgress
{
public:
    virtual ~IPrintProgress() = default;
    // steps: the bands of all pages together (at least one a page), done: those printed; page counts from 1.
    virtual bool step(int done, int steps, int page, int pages) = 0;
};

// Prints the chosen variant onto a printer already set up. Of the printer's settings it honours the page
// range (pageRanges(), which setFromTo() and the dialog set; empty: all pages), the page order, and the copies
// and collation where the printer does not make copies itself; it sets the paper size and orientation of each
// page from the file (SVG: the variant's paper, the drawing's orientation) and keeps the printer's margins.
// Nothing is printed when the file is missing or damaged. A printer that writes a file gets it whole or not
// at all: an existing file is replaced only once the new one is complete.
// A print cancelled through progress leaves no file either (a printer of the desktop gets what was sent).
// The temporary file is removed however the print ends.
// Results: Printed, NoTemplate, SourceMissing, PrintFailed (message empty for a format PrintSupport refuses),
// Cancelled (message msg_print_cancelled).
// texts are the language's, for the messages and the progress.
TemplateCommands::TCommandOutcome PrintTemplate(const TemplateCommands::TTemplateChoice& choice, QPrinter& printer,
                                                IPrintProgress* progress = nullptr, const TUiTexts& texts = {});

// Asks for printer, page range and copies in the print dialog, limited to the document's pages, then prints
// with a progress dialog, window-modal to parent, whose Cancel stops the print. A missing or damaged file is
// reported before the dialog shows. Cancelled when the person cancels (the print dialog: no message).
TemplateCommands::TCommandOutcome PrintWithDialog(const TemplateCommands::TTemplateChoice& choice,
                                                  QWidget* parent = nullptr, const TUiTexts& texts = {});
// The same for a PDF file that is no catalogue choice (a filled copy of one): its name is the printer's
// document name.
TemplateCommands::TCommandOutcome PrintPdfWithDialog(const QString& path, QWidget* parent = nullptr,
                                                     const TUiTexts& texts = {});

} // namespace TemplatePrinting
