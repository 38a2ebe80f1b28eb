#include "catalogue/CatalogueCodes.h"

namespace CatalogueCodes {

int FormatCode(QStringView extension)
{
    // Only ASCII letters are folded: no locale may turn another letter into one of the table's.
    QString lower(extension.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < extension.size(); ++i) {
        const char16_t c = extension[i].unicode();
        lower[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c);
    }
    for (int f = 0; f < FormatCount; ++f) {
        if (FormatExts[f] == lower)
            return f;
    }
    return 0;
}

} // namespace CatalogueCodes
