#pragma once

#include "browser/detail/TemplateCommands.h"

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

// Prints the chosen variant onto a printer already set up. Of the printer's settings it honours the page
// range (pageRanges(), which setFromTo() and the dialog set; empty: all pages), the page order, and the copies
// and collation where the printer does not make copies itself; it sets the paper size and orientation of each
// page from the file (SVG: the variant's paper, the drawing's orientation) and keeps the printer's margins.
// Nothing is printed when the file is missing or damaged. A printer that writes a file gets it whole or not
// at all: an existing file is replaced only once the new one is complete.
// Results: Printed, NoTemplate, SourceMissing, PrintFailed (message empty for a format PrintSupport refuses).
TemplateCommands::TCommandOutcome PrintTemplate(const TemplateCommands::TTemplateChoice& choice, QPrinter& printer);

// Asks for printer, page range and copies in the print dialog, limited to the document's pages, then prints.
// A missing or damaged file is reported before the dialog shows. Cancelled when the person cancels.
TemplateCommands::TCommandOutcome PrintWithDialog(const TemplateCommands::TTemplateChoice& choice,
                                                  QWidget* parent = nullptr);

} // namespace TemplatePrinting
