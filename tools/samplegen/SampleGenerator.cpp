/*
 * Generates the sample data of every language into a distribution folder. GenerateSampleDist works
 * language by language: it empties each data folder, writes its three catalogue XML files and its
 * window pictures, and queues one TJob for each template, style and theme combination the template
 * keeps. The jobs then run in parallel through writeEntry, each collecting its file count and
 * first error in its own TJobResult, and the results are merged in job order. The licence texts at
 * the root are written last, and only when no earlier step failed.
 */
#include "SampleGenerator.h"

#include "FormDrawing.h"
#include "FormWriters.h"
#include "SampleCatalogue.h"

#include "catalogue/CatalogueCodes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <QtConcurrent/QtConcurrentMap>

#include <array>
#include <functional>

namespace SampleGen {

namespace {

using CatalogueCodes::TFormat;
using CatalogueCodes::TPaper;

// The paper loops count with plain int indices, so the A4 code is converted once here for
// comparison with them.
constexpr int A4 = int(TPaper::A4);

// "." and the format's extension.
QString dotExt(TFormat format)
{
    return u'.' + CatalogueCodes::FormatExt(format);
}

// Collects the first error of a job and counts the files it wrote.
struct TJobResult
{
    // Only the first failure is kept: once this is set, every method below returns false without
    // touching the disk, which lets writeEntry issue its writes without checking each one.
    QString error;
    // Counts only the files whose write succeeded.
    int files = 0;

    // Fails unless the file opens, the whole buffer is written and the flush succeeds; the message
    // pairs the path with the QFile error text.
    bool write(const QString& path, const QByteArray& data)
    {
        if (!error.isEmpty()) {
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.flush()) {
            error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return false;
        }
        ++files;
        return true;
    }
    bool gif(const QImage& image, const QString& path)
    {
        if (!error.isEmpty()) {
            return false;
        }
        // The error string is handed to WriteGif for its own message; the count grows only on
        // success.
        if (!WriteGif(image, path, &error)) {
            return false;
        }
        ++files;
        return true;
    }
    bool odf(const QString& path, TOdfKind kind, const std::vector<TPage>& pages, QSizeF size, const TLook& look,
             const QString& title, const QString& lang)
    {
        if (!error.isEmpty()) {
            return false;
        }
        if (!WriteOdf(path, kind, pages, size, look, title, lang, &error)) {
            return false;
        }
        ++files;
        return true;
    }
};

struct TJob
{
    QString dataDir; // ends with '/'
    QString lang;
    // Points into an element of the catalogues vector in GenerateSampleDist, which must not grow
    // while jobs exist.
    const TSampleTemplate* tmpl = nullptr;
    QString style;
    QString theme;
};

QString pageMark(const TSampleTemplate& t, int page)
{
    // For page 3, twoDigitPages gives "#03" and otherwise "#3"; from page 10 on, both give the
    // same mark.
    return QLatin1Char('#') +
           (t.twoDigitPages ? QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0')) : QString::number(page));
}

// Every file of one template in one style and theme.
TJobResult writeEntry(const TJob& job)
{
    TJobResult result;
    const TSampleTemplate& t = *job.tmpl;
    // Layout on disk is dataDir/style/theme/id/, with the thumbnails in a sub-folder of it.
    const QString folder =
        job.dataDir + job.style + QLatin1Char('/') + job.theme + QLatin1Char('/') + t.id + QLatin1Char('/');
    const QString thumbs = folder % CatalogueCodes::ThumbFolder % u'/';
    // mkpath also creates the template folder above the thumbnail folder, so this one call is the
    // only folder check.
    if (!QDir().mkpath(thumbs)) {
        result.error = QStringLiteral("Cannot create the folder %1").arg(thumbs);
        return result;
    }
    const QString base = CatalogueCodes::ComposeBaseName(t.id, job.lang, job.style, job.theme);
    const TLook look = LookOf(job.style, job.theme);
    const QString title = t.name + t.text;
    // Real papers are the indices below ScreenPaper; the screen size is used only for the
    // presentation after the loop.
    for (int paper = 0; paper < CatalogueCodes::ScreenPaper; ++paper) {
        if (!HasPaper(t, paper)) {
            continue;
        }
        for (bool landscape : {false, true}) {
            const QSizeF size = PaperSize(paper, landscape);
            // Drawn anew for every paper and orientation because DrawForm lays out its pages to
            // the size it is given.
            const std::vector<TPage> pages = DrawForm(t, job.lang, look, size);
            const QString stem =
                base % u'-' % CatalogueCodes::PaperNames[size_t(paper)] % CatalogueCodes::OrientMarks[landscape];
            result.write(folder + stem + dotExt(TFormat::Pdf), PdfDocument(pages, paper, landscape, look, title));
            const bool single = pages.size() == 1;
            // Paper-specific thumbnails: a one-page form gets one per paper and orientation
            // without a page mark, while a multi-page form gets them only on A4, one per page.
            // genericThumbsOnly suppresses them all.
            if (!t.genericThumbsOnly && (single || paper == A4)) {
                for (size_t i = 0; i < pages.size(); ++i) {
                    const QString mark = single ? QString() : pageMark(t, int(i) + 1);
                    result.gif(RenderThumbnail(pages[i], size, look), thumbs + stem + mark + QStringLiteral(".gif"));
                }
            }
            // Everything below is written only for A4: per-page SVG and EPS, the generic
            // thumbnails and the office files. If HasPaper excludes A4, none of them exists.
            if (paper != A4) {
                continue;
            }
            for (size_t i = 0; i < pages.size(); ++i) {
                // Unlike the thumbnails, SVG and EPS names always carry a page mark, even for a
                // single page ("#1").
                const QString page = stem + pageMark(t, int(i) + 1);
                result.write(folder + page + dotExt(TFormat::Svg), SvgDocument(pages[i], size, look, title));
                result.write(folder + page + dotExt(TFormat::Eps), EpsDocument(pages[i], size, look, title));
                // The generic thumbnails (no paper part) stand in for every size without its own.
                const QString generic =
                    base + CatalogueCodes::OrientMarks[landscape] + (single ? QString() : pageMark(t, int(i) + 1));
                // Written regardless of genericThumbsOnly, so every template that has A4 gets
                // these thumbnails.
                result.gif(RenderThumbnail(pages[i], size, look), thumbs + generic + QStringLiteral(".gif"));
            }
            if (t.office) {
                result.odf(folder + stem + dotExt(TFormat::Odt), TOdfKind::Text, pages, size, look, title, job.lang);
                result.odf(folder + stem + dotExt(TFormat::Odg), TOdfKind::Drawing, pages, size, look, title, job.lang);
            }
        }
    }
    // One presentation per job, drawn to the screen size in landscape only and named by the base
    // name without a paper or orientation part.
    if (t.office) {
        const QSizeF screen = PaperSize(CatalogueCodes::ScreenPaper, true);
        result.odf(folder + base + dotExt(TFormat::Odp), TOdfKind::Presentation, DrawForm(t, job.lang, look, screen),
                   screen, look, title, job.lang);
    }
    return result;
}

// Writes through QSaveFile, so an existing file is replaced only when the document was written
// completely; body writes the root element between the document start and end.
bool writeXml(const QString& path, const std::function<void(QXmlStreamWriter&)>& body, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    body(xml);
    xml.writeEndDocument();
    // On a stream error the commit is never called, so the earlier file stays in place; the
    // message carries the file's error text.
    if (xml.hasError() || !file.commit()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Writes styles.xml, themes.xml and templates.xml into dataDir, which must end with '/'. It stops
// at the first file that fails, and the short-circuit means themes.xml is not attempted after
// styles.xml fails.
bool writeCatalogueFiles(const TSampleCatalogue& c, const QString& dataDir, QString* error)
{
    // Builds the body writer for a flat id/name list, where each item becomes an element with an
    // id attribute and the name as its text. The list is captured by reference, so the returned
    // writer must run while the catalogue lives, as it does inside writeXml here.
    const auto idNames = [](const std::vector<TSampleIdName>& list, const QString& root, const QString& element) {
        return [&list, root, element](QXmlStreamWriter& xml) {
            xml.writeStartElement(root);
            for (const auto& item : list) {
                xml.writeStartElement(element);
                xml.writeAttribute(QStringLiteral("id"), item.id);
                xml.writeCharacters(item.name);
                xml.writeEndElement();
            }
            xml.writeEndElement();
        };
    };
    if (!writeXml(dataDir + QStringLiteral("styles.xml"),
                  idNames(c.styles, QStringLiteral("styles"), QStringLiteral("style")), error) ||
        !writeXml(dataDir + QStringLiteral("themes.xml"),
                  idNames(c.themes, QStringLiteral("themes"), QStringLiteral("theme")), error)) {
        return false;
    }
    return writeXml(
        dataDir + QStringLiteral("templates.xml"),
        [&c](QXmlStreamWriter& xml) {
            xml.writeStartElement(QStringLiteral("templates"));
            for (const auto& kind : c.kinds) {
                xml.writeStartElement(QStringLiteral("kind"));
                xml.writeAttribute(QStringLiteral("name"), kind.name);
                // A kind without a label gets no label attribute at all, rather than an empty one.
                if (!kind.label.isEmpty()) {
                    xml.writeAttribute(QStringLiteral("label"), kind.label);
                }
                for (const auto& group : kind.groups) {
                    xml.writeStartElement(QStringLiteral("group"));
                    xml.writeAttribute(QStringLiteral("name"), group.name);
                    for (const auto& sub : group.subGroups) {
                        xml.writeStartElement(QStringLiteral("subgroup"));
                        xml.writeAttribute(QStringLiteral("name"), sub.name);
                        for (const auto& t : sub.templates) {
                            xml.writeStartElement(QStringLiteral("template"));
                            xml.writeAttribute(QStringLiteral("id"), t.id);
                            xml.writeAttribute(QStringLiteral("name"), t.name);
                            // The text becomes element content after the name attribute, keeping
                            // its leading punctuation.
                            xml.writeCharacters(t.text);
                            xml.writeEndElement();
                        }
                        xml.writeEndElement();
                    }
                    xml.writeEndElement();
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        },
        error);
}

QFont pictureFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Draws the title picture and the five quick-button pictures of one language into res/img.
// Captions are Czech for "CS" and English for every other language. Returns false at the first
// folder or encoding failure; otherwise it reports whether result has no error, since failed
// writes only record it.
bool writePictures(const QString& dataDir, const QString& lang, TJobResult& result)
{
    const bool cs = lang == QLatin1String("CS");
    const QString dir = dataDir + QStringLiteral("res/img/");
    if (!QDir().mkpath(dir)) {
        result.error = QStringLiteral("Cannot create the folder %1").arg(dir);
        return false;
    }
    const TLook look = LookOf(QStringLiteral("modern"), QStringLiteral("navy"));
    const QColor navy(0x15, 0x1D, 0x3D);
    const QColor steel(0x4E, 0x65, 0x87);
    const QColor pale(0xAA, 0xBB, 0xD5);
    {
        QImage logo(308, 116, QImage::Format_RGB32);
        logo.fill(navy);
        QPainter p(&logo);
        PaintPage(p, PictogramPage(QStringLiteral("trophy"), QRectF(14, 20, 62, 62), Qt::white, steel), look, 1);
        p.setPen(Qt::white);
        p.setFont(pictureFont(38, true));
        p.drawText(QRectF(88, 14, 216, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Brackora"));
        p.setPen(pale);
        p.setFont(pictureFont(13, false));
        p.drawText(QRectF(90, 62, 214, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   cs ? QStringLiteral("Tiskové šablony pro sport") : QStringLiteral("Printable sport templates"));
        p.end();
        // Encoded into memory first, so that an encoding failure and a write failure give
        // different messages.
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!logo.save(&buffer, "JPG", 92)) {
            result.error = QStringLiteral("Cannot encode the title picture as JPEG");
            return false;
        }
        // For the language "CS" this is logo.CS.jpg.
        result.write(dir + QStringLiteral("logo.%1.jpg").arg(lang), jpeg);
    }
    struct TButton
    {
        const char* file;
        const char* sport;
        QString caption;
    };
    const std::array<TButton, 5> buttons{{
        {"QBtnBracket", "trophy", cs ? QStringLiteral("Pavouky") : QStringLiteral("Brackets")},
        {"QBtnRR", "grid", cs ? QStringLiteral("Každý s každým") : QStringLiteral("Round robin")},
        {"QBtnSet", "tennis", cs ? QStringLiteral("Zápisy setů") : QStringLiteral("Set sheets")},
        {"QBtnFavs", "star", cs ? QStringLiteral("Oblíbené") : QStringLiteral("Favorites")},
        {"QBtnAll", "pages", cs ? QStringLiteral("Všechny šablony") : QStringLiteral("All templates")},
    }};
    for (const TButton& b : buttons) {
        QImage image(150, 136, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, 0, 136);
        gradient.setColorAt(0, QColor(0x5D, 0x77, 0x9C));
        gradient.setColorAt(1, navy);
        p.setPen(QPen(pale, 2));
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(1, 1, 148, 134), 10, 10);
        PaintPage(p, PictogramPage(QString::fromLatin1(b.sport), QRectF(38, 12, 74, 74), Qt::white, pale), look, 1);
        p.setPen(Qt::white);
        p.setFont(pictureFont(15, true));
        p.drawText(QRectF(4, 92, 142, 36), Qt::AlignCenter | Qt::TextWordWrap, b.caption);
        p.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            result.error = QStringLiteral("Cannot encode a quick-button picture as PNG");
            return false;
        }
        // For example, QBtnRR.CS.png for the Czech round-robin button.
        result.write(dir + QStringLiteral("%1.%2.png").arg(QLatin1String(b.file), lang), png);
    }
    return result.error.isEmpty();
}

// Czech text for "CS", English for any other language.
QString licenceText(const QString& lang)
{
    if (lang == QLatin1String("CS")) {
        return QStringLiteral(
            "Brackora – licence programu a šablon\n\n"
            "Copyright (c) 2024 autoři programu Brackora\n\n"
            "Program Brackora i šablony, které jsou k němu přiloženy, smí kdokoli bezplatně používat, kopírovat, "
            "tisknout, upravovat a dále šířit, a to pro soukromé i výdělečné akce, pokud tento text zůstane "
            "součástí každé kopie programu. Vytištěné formuláře a dokumenty vytvořené ze šablon lze rozdávat "
            "i bez tohoto textu.\n\n"
            "Program i šablony jsou poskytovány tak, jak jsou, bez jakékoli záruky. Autoři neodpovídají za škody, "
            "které by jejich používáním vznikly.\n");
    }
    return QStringLiteral(
        "Brackora – licence for the program and its templates\n\n"
        "Copyright (c) 2024 the Brackora authors\n\n"
        "Anyone may use, copy, print, change and pass on the Brackora program and the templates that come with "
        "it, free of charge, for private and for commercial events, as long as this text stays with every copy of "
        "the program. Printed forms and documents made from the templates may be handed out without it.\n\n"
        "The program and the templates are provided as they are, without any warranty. The authors are not liable "
        "for any damage that arises from their use.\n");
}

// Removes what an earlier run generated in a data folder, keeping the language files.
bool cleanDataDir(const QString& dataDir, QString* error)
{
    // A data folder that does not exist yet has nothing to clean.
    QDir dir(dataDir);
    if (!dir.exists()) {
        return true;
    }
    // Hidden and system entries are included, so nothing of an earlier run stays behind.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        bool ok = true;
        // The res folder itself is kept and only its img sub-folder is removed; removeRecursively
        // also succeeds when img is already gone. A res that is a symbolic link or a plain file
        // falls to the branches below and is removed as a whole.
        if (entry.fileName() == QLatin1String("res") && entry.isDir() && !entry.isSymLink()) {
            ok = QDir(entry.filePath() + QStringLiteral("/img")).removeRecursively();
        } else if (entry.isDir() && !entry.isSymLink()) {
            ok = QDir(entry.filePath()).removeRecursively();
        } else {
            // Symbolic links, including links to folders, are removed as links; their targets are
            // not touched.
            ok = QFile::remove(entry.filePath());
        }
        if (!ok) {
            *error = QStringLiteral("Cannot remove %1").arg(entry.filePath());
            return false;
        }
    }
    return true;
}

} // namespace

// distDir may be relative; it is made absolute so every path built below is absolute.
TGenerateResult GenerateSampleDist(const QString& distDir)
{
    TGenerateResult result;
    const QString dist = QDir(distDir).absolutePath() + QLatin1Char('/');
    std::vector<TSampleCatalogue> catalogues;
    std::vector<TJob> jobs;
    // All catalogues are built before any job is queued, because jobs hold pointers into this
    // vector and growing it afterwards could move the templates they point to.
    for (const QString& lang : Languages()) {
        catalogues.push_back(SampleCatalogue(lang));
    }
    for (const TSampleCatalogue& c : catalogues) {
        const QString dataDir = dist + c.lang + QLatin1Char('/');
        // cleanDataDir and writeCatalogueFiles set the message themselves, but a failing mkpath
        // does not, which is why the fallback below supplies one.
        if (!cleanDataDir(dataDir, &result.error) || !QDir().mkpath(dataDir) ||
            !writeCatalogueFiles(c, dataDir, &result.error)) {
            if (result.error.isEmpty()) {
                result.error = QStringLiteral("Cannot create the folder %1").arg(dataDir);
            }
            result.ok = false;
            return result;
        }
        // The three catalogue files are styles.xml, themes.xml and templates.xml.
        result.files += 3;
        TJobResult pictures;
        if (!writePictures(dataDir, c.lang, pictures)) {
            result.ok = false;
            result.error = pictures.error;
            return result;
        }
        result.files += pictures.files;
        for (const TSampleTemplate* t : AllTemplates(c)) {
            for (const auto& style : c.styles) {
                for (const auto& theme : c.themes) {
                    // HasCombo decides which pairs get a job; a pair without one gets no folder.
                    if (HasCombo(*t, style.id, theme.id)) {
                        jobs.push_back({dataDir, c.lang, t, style.id, theme.id});
                    }
                }
            }
        }
    }
    // Each job writes only its own folder, so the order in which the jobs run does not change a byte.
    const QList<TJobResult> done = QtConcurrent::blockingMapped<QList<TJobResult>>(jobs, writeEntry);
    // Files of all jobs are counted even when some failed. The error reported is the first one in
    // job order, not the first in time.
    for (const TJobResult& r : done) {
        result.files += r.files;
        if (!r.error.isEmpty() && result.ok) {
            result.ok = false;
            result.error = r.error;
        }
    }
    // After a failed job, the licence files are not written.
    if (!result.ok) {
        return result;
    }
    for (const QString& lang : Languages()) {
        const QString path = dist + QStringLiteral("license.%1.txt").arg(lang);
        QSaveFile file(path);
        const QByteArray text = "\xEF\xBB\xBF" + licenceText(lang).toUtf8();
        // Each licence goes to the root of the distribution folder, for example license.CS.txt,
        // and is replaced through QSaveFile; it is counted only after the commit succeeds.
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
            result.ok = false;
            result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return result;
        }
        ++result.files;
    }
    return result;
}

} // namespace SampleGen
