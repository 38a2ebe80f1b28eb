#include "catalogue/CatalogueCodes.h"

#include <QStringList>

namespace CatalogueCodes {

QStringList PaperItems(const QString& screenText)
{
    QStringList items;
    items.reserve(PaperCount);
    for (int p = 0; p < ScreenPaper; ++p)
        items.append(PaperNames[p].toString());
    items.append(screenText);
    return items;
}

int PaperCode(const QString& paperText, const QString& screenText)
{
    // The screen item is localised, while its code is the empty name part.
    const QStringView text = paperText == screenText ? QStringView() : QStringView(paperText);
    for (int p = 0; p < PaperCount; ++p) {
        if (PaperNames[p] == text)
            return p;
    }
    return DefaultPaper;
}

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
