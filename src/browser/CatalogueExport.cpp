#include "browser/CatalogueExport.h"

#include "catalogue/Catalogue.h"
#include "catalogue/FileNaming.h"
#include "support/FileUtils.h"

#include <QFileInfo>
#include <QHash>

#include <optional>

namespace CatalogueExport {

using namespace CatalogueCodes;

namespace {

constexpr int Portrait = 0;
constexpr int Landscape = 1;
constexpr int PaperA4 = int(TPaper::A4);

const QString LineEnd = QStringLiteral("\r\n");
const QString CellStart = QStringLiteral("  <td>");
const QString HiddenCellStart = QStringLiteral("  <td style=\"display:none\">");
const QString CellEnd = QStringLiteral("</td>");

QString htmlEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QStringLiteral("&amp;");
            break;
        case u'<':
            escaped += QStringLiteral("&lt;");
            break;
        case u'>':
            escaped += QStringLiteral("&gt;");
            break;
        case u'"':
            escaped += QStringLiteral("&quot;");
            break;
        case u'\'':
            // &apos; is unknown to HTML 4 browsers; the numeric reference works everywhere.
            escaped += QStringLiteral("&#39;");
            break;
        case u'\r':
            // The page's parser would read a bare CR as a line feed.
            escaped += QStringLiteral("&#13;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// The category key travels through three readers before filter() sees it: the HTML attribute (character
// references), the javascript: URL (percent-decoded, so "%27" turns into a quote after every other escaping;
// tabs and line breaks dropped; '#' and '?' split it) and the script string in single quotes (quotes,
// backslash, line terminators). Only characters that mean nothing to any of them stay as they are; every
// other UTF-16 unit becomes a \uXXXX escape, which only the script reads, so the key arrives as written.
QString scriptEscaped(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           QStringView(u" -_.,:;!()*+=/@~").contains(c);
        if (plain)
            escaped += c;
        else
            escaped += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
    }
    return escaped;
}

// The fragment is written in the locale's character set; a character that set lacks becomes a numeric
// character reference, which the page decodes wherever it stands (the script strings live in attributes).
QString referencesForMissingCharacters(const QString& fragment)
{
    if (FileUtils::SystemCodePageIsUtf8())
        return fragment;
    QString out;
    out.reserve(fragment.size());
    // Every 8-bit set holds ASCII; the rest is asked once per character.
    QHash<char32_t, bool> known;
    const auto encodable = [&known](char32_t c) {
        if (c < 0x80)
            return true;
        const auto found = known.constFind(c);
        return found != known.constEnd() ? *found : *known.insert(c, FileUtils::CodePageCanEncode(c));
    };
    for (const char32_t c : fragment.toUcs4()) {
        if (encodable(c))
            out += QString::fromUcs4(&c, 1);
        else
            out += QStringLiteral("&#") + QString::number(uint(c)) + u';';
    }
    return out;
}

QString title(const TTemplateItem& item)
{
    if (item.KindName != item.GroupName)
        return item.KindName + QStringLiteral(" - ") + item.GroupName;
    return item.GroupName;
}

QString nameLine(const TTemplateItem& item)
{
    QString line = item.Name + item.Text;
    if (!item.SubName.isEmpty())
        line += QStringLiteral(", ") + item.SubName;
    return line;
}

// Only A4 portrait and the screen size count: those are the sizes the page offers for download.
QString formatList(const TTemplateItem& item, const QList<TFormatHint>& formats)
{
    QStringList listed;
    for (const TFormatHint& format : formats) {
        const int f = int(format.format);
        if (item.AvailAt(Portrait, PaperA4, f) || item.AvailAt(Landscape, ScreenPaper, f))
            listed.append(format.hint);
    }
    return listed.join(QStringLiteral(", "));
}

bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

// The count of one thumbnail stem: "0" for a single picture, the number of pages for a series, nothing
// when the stem has neither.
std::optional<QString> stemPageCount(const QString& stem)
{
    if (fileExists(stem + QStringLiteral(".gif")))
        return QStringLiteral("0");
    const QString prefix = stem + u'#';
    for (const QStringView first : {u"1.gif", u"01.gif", u"001.gif"}) {
        if (fileExists(prefix + first))
            return QString::number(FileNaming::ListPages(prefix).size());
    }
    return std::nullopt;
}

// The A3 thumbnails come first whatever paper the window shows, so the page sees one fixed size.
QString pageCount(const QString& thumbs, QLatin1String orientMark)
{
    if (const auto count = stemPageCount(thumbs % u'-' % PaperName(TPaper::A3) % orientMark))
        return *count;
    return stemPageCount(thumbs + orientMark).value_or(QStringLiteral("0"));
}

QString pageCounts(const QString& dataDir, const TTemplateItem& item)
{
    const QString thumbs = dataDir + FileUtils::NativePath(FileNaming::ThumbPath(item.FileBase(), item.ID));
    return pageCount(thumbs, OrientMarks[Portrait]) + u'|' + pageCount(thumbs, OrientMarks[Landscape]);
}

void appendCell(QString& text, const QString& start, const QString& content)
{
    text += start + content + CellEnd + LineEnd;
}

} // namespace

QString BuildFragment(TCatalogue& catalogue, const QString& dataDir, const QString& langCode,
                      const QList<TFormatHint>& formats)
{
    QString text;
    for (const auto& kind : catalogue.Kinds) {
        // The escaped key holds nothing the attribute would read as markup.
        text += QStringLiteral("<li><a href=\"javascript:filter('") + scriptEscaped(kind->Item.Key) +
                QStringLiteral("');\">") + htmlEscaped(kind->Caption) + QStringLiteral("</a></li>") + LineEnd;
    }
    text += LineEnd + LineEnd;

    for (const auto& entry : catalogue.Items) {
        TTemplateItem& item = *entry;
        FileNaming::EnsureAvailability(dataDir, item);
        const QString baseName =
            ComposeBaseName(item.ID, langCode, catalogue.StyleIdOf(item.Style), catalogue.ThemeIdOf(item.Theme));

        text += QStringLiteral("<tr onmousemove=\"showDetail(this,false)\">") + LineEnd;
        appendCell(text, CellStart, htmlEscaped(item.ID));
        appendCell(text, QStringLiteral("  <td><b>"),
                   htmlEscaped(title(item)) + QStringLiteral("</b><br />") + htmlEscaped(nameLine(item)));
        appendCell(text, CellStart, htmlEscaped(item.Style));
        appendCell(text, CellStart, htmlEscaped(item.Theme));
        appendCell(text, HiddenCellStart, htmlEscaped(baseName));
        appendCell(text, HiddenCellStart, htmlEscaped(formatList(item, formats)));
        appendCell(text, HiddenCellStart, pageCounts(dataDir, item));
        appendCell(text, HiddenCellStart, htmlEscaped(item.KindName));
        text += QStringLiteral("</tr>") + LineEnd;
    }
    return text;
}

QString ExportFileName(const QString& folder, const QString& langCode)
{
    const QString name = QStringLiteral("Test.") + langCode + QStringLiteral(".htm");
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

bool ExportCatalogue(const QString& folder, TCatalogue& catalogue, const QString& dataDir, const QString& langCode,
                     const QList<TFormatHint>& formats)
{
    if (!QFileInfo(folder).isDir())
        return false;
    // In the locale's character set, without a mark; the old file is replaced only once the new one is on
    // disk, and a link planted at the name is replaced, not written through.
    return FileUtils::ReplaceFile(ExportFileName(folder, langCode),
                                  FileUtils::EncodeForCodePage(referencesForMissingCharacters(
                                      BuildFragment(catalogue, dataDir, langCode, formats))));
}

} // namespace CatalogueExport
