/*
 * Builds a template record's display strings and sort keys purely from its fields using
 * QStringBuilder concatenation. Hint joins Heading, DetailLine, style and theme, and the labelled
 * FullId as CR LF-separated lines.
 */
#include "browser/list/TemplateTexts.h"

namespace TemplateTexts {

QString Heading(const TTemplateItem& item)
{
    // Example: a KindName of "Letter" with a GroupName of "Letter" yields just "Letter".
    if (item.KindName == item.GroupName)
        return item.GroupName;
    return item.KindName % QStringLiteral(" - ") % item.GroupName;
}

QString DetailLine(const TTemplateItem& item)
{
    // Name and Text are joined with no separator.
    QString line = item.Name % item.Text;
    if (!item.SubName.isEmpty())
        line += QStringLiteral(", ") % item.SubName;
    return line;
}

QString FullId(const TTemplateItem& item, const QString& styleId, const QString& themeId, const QString& langCode)
{
    return CatalogueCodes::ComposeBaseName(item.ID, langCode, styleId, themeId);
}

QString FullId(const TTemplateItem& item, const TCatalogue& catalogue, const QString& langCode)
{
    // The catalogue turns the item's Style and Theme names into their ids.
    return FullId(item, catalogue.StyleIdOf(item.Style), catalogue.ThemeIdOf(item.Theme), langCode);
}

QString Hint(const TTemplateItem& item, const TCatalogue& catalogue, const QString& langCode,
             const QString& templateIdLabel)
{
    const QString crlf = QStringLiteral("\r\n");
    return Heading(item) % crlf % DetailLine(item) % crlf % item.Style % QLatin1Char(' ') % item.Theme % crlf %
           templateIdLabel % QLatin1Char(' ') % FullId(item, catalogue, langCode);
}

QString TagsKey(const TTemplateItem& item)
{
    return item.Name % QLatin1Char(' ') % item.SubName;
}

QString TieBreakKey(const TTemplateItem& item)
{
    const QChar blank = QLatin1Char(' ');
    // Unlike Heading, this always includes KindName, even when it equals GroupName.
    return item.KindName % QStringLiteral(" - ") % item.GroupName % blank % item.Style % blank % item.Theme % blank %
           item.Name % blank % item.SubName;
}

} // namespace TemplateTexts
