/*
 * Fills "%s" and "%d" from args in order in one pass and turns "%%" into one percent sign; a "%"
 * before any other character, or last in the text, is copied as is.
 */
#include "support/TextFormat.h"

namespace TextFormat {

QString FillPlaceholders(const QString& format, const QStringList& args)
{
    QString out;
    out.reserve(format.size() + 64);
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar conversion = format[i + 1];
            if (conversion == u'%') {
                out += c;
                ++i;
                continue;
            }
            // With args {"3"}, "%d of %d" gives "3 of %d": next equals args.size() at the second
            // placeholder, so it is copied as written.
            if ((conversion == u's' || conversion == u'd') && next < args.size()) {
                out += args[next++];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace TextFormat
