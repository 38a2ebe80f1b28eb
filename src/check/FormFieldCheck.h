#pragma once

#include "check/CheckFinding.h"

#include <QString>

#include <vector>

namespace CatalogueCheck {

// One PDF file of an entry: where it is read, and how findings name it.
struct TPdfVariant
{
    QString path;
    QString shownFile;
};

// The findings about the text form fields of an entry's PDF variants: slot numbers with gaps or given twice,
// a field box outside its page, variants whose field names differ, and names Brackora does not fill. A PDF
// without fields, or one that cannot be read, has nothing to say here: it opens and prints as ever.
std::vector<TFinding> CheckFormFields(std::vector<TPdfVariant> variants);

} // namespace CatalogueCheck
