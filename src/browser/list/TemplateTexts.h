#pragma once

#include "catalogue/Catalogue.h"

#include <QString>

// The texts a template record is shown with: the list's two lines, its hint, and the sort keys. The detail
// panel, the filter and the export build the same texts, so they live here and run without a window.
namespace TemplateTexts {

// KindName " - " GroupName, or GroupName alone when the two are equal.
QString Heading(const TTemplateItem& item);
// Name directly followed by Text, then ", " SubName when there is one.
QString DetailLine(const TTemplateItem& item);
// ID "-" lang "-" style id "-" theme id.
QString FullId(const TTemplateItem& item, const QString& styleId, const QString& themeId, const QString& langCode);
QString FullId(const TTemplateItem& item, const TCatalogue& catalogue, const QString& langCode);
// The four-line row hint (CR LF between lines); also the text the list search reads.
QString Hint(const TTemplateItem& item, const TCatalogue& catalogue, const QString& langCode,
             const QString& templateIdLabel);
// Sort keys of the list: the Tags column and the tie-break.
QString TagsKey(const TTemplateItem& item);
QString TieBreakKey(const TTemplateItem& item);

} // namespace TemplateTexts
