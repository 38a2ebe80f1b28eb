/*
 * Builds a synthetic catalogue tree for one language: XML listings of styles, themes and
 * templates, then a folder per style, theme and template holding empty files named after the
 * catalogue's codes. WriteSynthCatalogue walks styles, then themes, then templates, and writeEntry
 * decides which file variants exist from one shared seeded Mersenne Twister. A given seed and set
 * of options therefore yields the same tree, while reordering any draw changes it. TWriter does
 * the raw file system work, counts what it creates in the shared result and records the error that
 * stops the walk.
 */
#include "SynthCatalogue.h"

#include "catalogue/CatalogueCodes.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SynthCatalogue {

namespace {

using CatalogueCodes::TFormat;
using CatalogueCodes::TPaper;

// A code of the catalogue's tables as the bytes of a file name.
QByteArray bytes(QLatin1String code)
{
    return QByteArray(code.data(), code.size());
}

// "-" and the paper's code.
QByteArray paperPart(TPaper paper)
{
    return '-' + bytes(CatalogueCodes::PaperName(paper));
}

// "." and the format's extension.
QByteArray dotExt(TFormat format)
{
    return '.' + bytes(CatalogueCodes::FormatExt(format));
}
// For each kind, the name attribute and the label written into templates.xml.
const char* const Kinds[][2] = {{"Bracket", "Brackets"}, {"Round-robin", "Round robin"}, {"Set", "Set sheets"}};

QString styleId(int s)
{
    return QStringLiteral("s%1").arg(s + 1);
}

QString themeId(int t)
{
    return QStringLiteral("t%1").arg(t + 1);
}

QString templateId(int i)
{
    // Offset by 1000, so ids run 1000, 1001 and onward.
    return QString::number(1000 + i);
}

// Creating hundreds of thousands of empty files: plain system calls keep the generator quick.
class TWriter final
{
public:
    explicit TWriter(TSynthResult& result) : m_result(result) {}

    bool folder(const QByteArray& path)
    {
        // mkdir is not recursive, so each parent must be created before its child.
        if (::mkdir(path.constData(), 0755) == 0) {
            ++m_result.folders;
            return true;
        }
        // A folder that already exists counts as success but is not added to the folder count.
        return errno == EEXIST || fail(path);
    }

    bool file(const QByteArray& path)
    {
        // Each file is created empty, or truncated if present, and closed at once; only its name
        // matters.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return fail(path);
        ::close(fd);
        ++m_result.files;
        return true;
    }

private:
    bool fail(const QByteArray& path)
    {
        // errno is read here, straight after the failing call, before another call can change it.
        m_result.error = QStringLiteral("Cannot create %1: %2").arg(QFile::decodeName(path), qt_error_string(errno));
        return false;
    }

    TSynthResult& m_result;
};

bool writeIdNames(const QString& path, const char* element, int count, const QString& prefix, const char* name)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("root"));
    for (int i = 0; i < count; ++i) {
        xml.writeStartElement(QLatin1String(element));
        // Ids are the prefix and a 1-based number, matching styleId and themeId, for example s1
        // with the text Style 1.
        xml.writeAttribute(QStringLiteral("id"), prefix + QString::number(i + 1));
        xml.writeCharacters(QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(i + 1));
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    // The result is that of the final flush; the caller turns any false into one general error.
    return file.flush();
}

// Kinds, groups of twenty templates, sub-groups of five; names repeat so the tree has shared nodes.
bool writeTemplates(const QString& path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("templates"));
    // Templates are split into three kinds, rounded up so that all fit: 100 templates give 34, 34
    // and 32.
    const int perKind = (count + 2) / 3;
    int i = 0;
    for (int k = 0; k < 3 && i < count; ++k) {
        xml.writeStartElement(QStringLiteral("kind"));
        xml.writeAttribute(QStringLiteral("name"), QLatin1String(Kinds[k][0]));
        xml.writeAttribute(QStringLiteral("label"), QLatin1String(Kinds[k][1]));
        const int kindEnd = std::min(count, i + perKind);
        for (int g = 0; i < kindEnd; ++g) {
            xml.writeStartElement(QStringLiteral("group"));
            xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Group %1").arg(g + 1));
            // Four stages of five templates make each group of twenty; group and stage names
            // restart for each kind and each group.
            for (int sub = 0; sub < 4 && i < kindEnd; ++sub) {
                xml.writeStartElement(QStringLiteral("sub"));
                xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Stage %1").arg(sub + 1));
                for (int t = 0; t < 5 && i < kindEnd; ++t, ++i) {
                    xml.writeStartElement(QStringLiteral("template"));
                    xml.writeAttribute(QStringLiteral("id"), templateId(i));
                    // 4 << (i % 6) cycles through 4, 8, 16, 32, 64 and 128.
                    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("Draw for %1 ").arg(4 << (i % 6)));
                    xml.writeCharacters(QStringLiteral("players, variant %1").arg(i % 7 + 1));
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return file.flush();
}

// The files of one entry. Every draw decides one group of variants, so entries differ in what exists.
bool writeEntry(TWriter& writer, std::mt19937& random, const QByteArray& folder, const QByteArray& base, bool minimal)
{
    const QByteArray stem = folder + base;
    // A minimal entry is a single portrait A4 PDF and draws nothing from the generator.
    if (minimal)
        return writer.file(stem + paperPart(TPaper::A4) + dotExt(TFormat::Pdf));

    std::uniform_int_distribution<int> percent(0, 99);
    const QByteArray landscape = bytes(CatalogueCodes::LandscapeMark);
    std::vector<QByteArray> names;
    // Every paper before ScreenPaper in the enum gets a portrait and a landscape PDF, each with an
    // 80% chance.
    for (int paper = 0; paper < CatalogueCodes::ScreenPaper; ++paper) {
        for (const QByteArray& mark : {QByteArray(), landscape}) {
            if (percent(random) < 80)
                names.push_back(stem + paperPart(TPaper(paper)) + mark + dotExt(TFormat::Pdf));
        }
    }
    // Page series for A4: numbered #1.. or #01.. (a few with #001, which the availability probe ignores).
    for (const TFormat format : {TFormat::Eps, TFormat::Svg}) {
        for (const QByteArray& mark : {QByteArray(), landscape}) {
            // Each series exists with a 70% chance.
            if (percent(random) < 30)
                continue;
            // From 1 to 4 pages, each equally likely because 100 divides by 4; style 0 to 59
            // writes #3, 60 to 94 #03, and 95 to 99 #003.
            const int pages = 1 + percent(random) % 4;
            const int style = percent(random);
            for (int page = 1; page <= pages; ++page) {
                const QByteArray number = QByteArray::number(page);
                const QByteArray written = style < 60   ? number
                                           : style < 95 ? number.rightJustified(2, '0')
                                                        : number.rightJustified(3, '0');
                names.push_back(stem + paperPart(TPaper::A4) + mark + '#' + written + dotExt(format));
            }
        }
    }
    for (const TFormat format : {TFormat::Odt, TFormat::Odg}) {
        if (percent(random) < 50)
            names.push_back(stem + paperPart(TPaper::A4) + dotExt(format));
    }
    if (percent(random) < 30)
        names.push_back(stem + paperPart(TPaper::Letter) + dotExt(TFormat::Doc));
    if (percent(random) < 50)
        names.push_back(stem + dotExt(TFormat::Odp));
    if (percent(random) < 50)
        names.push_back(stem + dotExt(TFormat::Ppt));
    for (const QByteArray& name : names) {
        if (!writer.file(name))
            return false;
    }

    // Thumbnails go to a sub-folder of the template folder; it is created for each entry, and an
    // existing one is accepted.
    const QByteArray thumbs = folder + bytes(CatalogueCodes::ThumbFolder) + '/';
    if (!writer.folder(thumbs))
        return false;
    const QByteArray thumbStem = thumbs + base;
    // Half the entries get one A4 thumbnail and the others three numbered pages; the landscape
    // thumbnail is always written, without a paper code.
    if (percent(random) < 50) {
        if (!writer.file(thumbStem + paperPart(TPaper::A4) + ".gif"))
            return false;
    } else {
        for (int page = 1; page <= 3; ++page) {
            if (!writer.file(thumbStem + paperPart(TPaper::A4) + '#' + QByteArray::number(page) + ".gif"))
                return false;
        }
    }
    return writer.file(thumbStem + landscape + ".gif");
}

} // namespace

TSynthResult WriteSynthCatalogue(const QString& programDir, const TSynthOptions& options)
{
    TSynthResult result;
    TWriter writer(result);
    // The language folder sits directly in programDir, which must already exist because only one
    // level is created.
    const QString dataDir = QDir(programDir).filePath(options.lang) + QLatin1Char('/');
    if (!writer.folder(QFile::encodeName(dataDir)))
        return result;
    // A failure in any of these three is not detailed; one message names the folder.
    if (!writeIdNames(dataDir + QStringLiteral("styles.xml"), "style", options.styles, QStringLiteral("s"), "Style") ||
        !writeIdNames(dataDir + QStringLiteral("themes.xml"), "theme", options.themes, QStringLiteral("t"), "Theme") ||
        !writeTemplates(dataDir + QStringLiteral("templates.xml"), options.templates)) {
        result.error = QStringLiteral("Cannot write the catalogue files in %1").arg(dataDir);
        return result;
    }

    // One generator serves every entry in style, theme and template order, so an entry's variants
    // depend on everything drawn before it.
    std::mt19937 random(options.seed);
    for (int s = 0; s < options.styles; ++s) {
        const QString styleText = styleId(s);
        const QByteArray style = styleText.toUtf8();
        if (!writer.folder(QFile::encodeName(dataDir) + style))
            return result;
        for (int t = 0; t < options.themes; ++t) {
            const QString themeText = themeId(t);
            const QByteArray theme = themeText.toUtf8();
            const QByteArray themeFolder = QFile::encodeName(dataDir) + style + '/' + theme + '/';
            if (!writer.folder(themeFolder))
                return result;
            for (int i = 0; i < options.templates; ++i) {
                const QString id = templateId(i);
                const QByteArray folder = themeFolder + id.toUtf8() + '/';
                const QByteArray base =
                    CatalogueCodes::ComposeBaseName(id, options.lang, styleText, themeText).toUtf8();
                // Any failure returns at once with ok still false and the writer's message set;
                // files created so far stay on disk.
                if (!writer.folder(folder) || !writeEntry(writer, random, folder, base, options.minimal))
                    return result;
            }
        }
    }
    result.ok = true;
    return result;
}

} // namespace SynthCatalogue
