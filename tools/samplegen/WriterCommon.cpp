#include "WriterCommon.h"

#include <cmath>

namespace SampleGen::detail {

QByteArray num(double v)
{
    // Two decimals keep the files small and identical from run to run; "-0.00" would differ from "0.00".
    const double r = std::round(v * 100) / 100;
    return QByteArray::number(r == 0 ? 0.0 : r, 'f', 2);
}

QByteArray mm(double v)
{
    return num(v) + "mm";
}

QByteArray colour(const QColor& c)
{
    return c.name(QColor::HexRgb).toLatin1();
}

QByteArray xmlEscape(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

double baseline(const TShape& s)
{
    return s.rect.center().y() + 0.35 * s.size;
}

double anchorX(const TShape& s)
{
    return s.align < 0 ? s.rect.left() : s.align > 0 ? s.rect.right() : s.rect.center().x();
}

} // namespace SampleGen::detail
