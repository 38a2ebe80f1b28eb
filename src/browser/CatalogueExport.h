#pragma once

#include "catalogue/CatalogueCodes.h"

#include <QList>
#include <QString>

class TCatalogue;

// The catalogue of one language as an HTML fragment for a web page: one link per category, then one table
// row per template with hidden cells for the page's scripts. The page supplies the script functions
// filter and showDetail and the table around the rows. Only the availability of entries not yet probed
// changes in the catalogue.
namespace CatalogueExport {

// A format as the export lists it.
struct TFormatHint
{
    CatalogueCodes::TFormat format;
    QString hint; // the translatable format name written into the fragment
};

// The fragment: CR LF line ends, every catalogue and interface text HTML-escaped. formats are listed in the
// given order, the commands' (CatalogueCodes::FormatCommandOrder) in the window. Entries whose
// availability is not known yet are probed below dataDir, which ends with the separator.
QString BuildFragment(TCatalogue& catalogue, const QString& dataDir, const QString& langCode,
                      const QList<TFormatHint>& formats);

// folder/Test.<langCode>.htm
QString ExportFileName(const QString& folder, const QString& langCode);

// Writes the fragment to ExportFileName in the system's 8-bit code page, replacing an existing file only
// with a complete new one. False, and nothing written, when folder is not an existing folder; false when
// the file could not be written.
bool ExportCatalogue(const QString& folder, TCatalogue& catalogue, const QString& dataDir, const QString& langCode,
                     const QList<TFormatHint>& formats);

} // namespace CatalogueExport
