/*
 * Uses the named family when the font database lists it under any letter case, else the desktop's
 * general font hinted sans-serif, always at 11 pixels.
 */
#include "browser/InterfaceFont.h"

#include <QFontDatabase>
#include <QStringList>

QFont InterfaceFont()
{
    const QString tahoma = QStringLiteral("Tahoma");
    QFont font;
    if (QFontDatabase::families().contains(tahoma, Qt::CaseInsensitive)) {
        font.setFamily(tahoma);
    } else {
        font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setStyleHint(QFont::SansSerif);
    }
    font.setPixelSize(11);
    return font;
}
