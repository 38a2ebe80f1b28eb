/*
 * Tests the sample catalogue generator end to end. initTestCase runs the generator program into
 * two temporary folders, and every later case inspects what it wrote, so a failed generation fails
 * the whole run. The first folder is loaded with the catalogue loader and compared item by item
 * against the SampleCatalogue description. Its files are then checked by type: GIF thumbnail
 * sizes, complete PDFs with form fields, well-formed SVG and EPS, ODF package layout and label
 * widths, and the window pictures and licence texts. The second folder only serves to show that
 * two runs give identical bytes, and a last case checks file modes.
 */
#include "FormWriters.h"
#include "SampleCatalogue.h"
#include "catalogue/CatalogueLoader.h"
#include "catalogue/FileNaming.h"
#include "forms/FormFields.h"

#include <QDirIterator>
#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <sys/stat.h>
#include <zip.h>

using namespace SampleGen;
using namespace Qt::StringLiterals;
using namespace CatalogueCodes;

namespace {

// Format indices passed as the last argument of AvailAt; A4 is the index of that paper.
constexpr int PdfFormat = 0;
constexpr int EpsFormat = 1;
constexpr int SvgFormat = 2;
constexpr int OdgFormat = 5;
constexpr int OdtFormat = 6;
constexpr int OdpFormat = 7;
constexpr int A4 = 1;

// Returns paths relative to root, sorted, so the listings of two trees can be compared element by
// element. Hidden files are included, and empty masks match every file.
QStringList filesBelow(const QString& root, const QStringList& masks = {})
{
    QStringList files;
    QDirIterator it(root, masks, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(root).relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

// The group's template names in order of first appearance, letter case ignored.
QStringList distinctNames(const TSampleGroup& group)
{
    QStringList names;
    for (const auto& sub : group.subGroups) {
        for (const auto& t : sub.templates) {
            // A linear, case-insensitive search: the first spelling of a name is kept, later
            // variants in any letter case are dropped, and empty names are never added.
            const bool known = std::any_of(names.cbegin(), names.cend(),
                                           [&](const QString& n) { return n.toLower() == t.name.toLower(); });
            if (!t.name.isEmpty() && !known) {
                names << t.name;
            }
        }
    }
    return names;
}

// One member of a zip package; empty when the package or the member cannot be read.
QByteArray zipEntry(const QString& package, const char* name)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(package).constData(), ZIP_RDONLY, &code);
    if (!zip) {
        return {};
    }
    // zip_discard closes the archive without writing anything back, which suits a read-only open;
    // the scope guard runs it on every return below.
    const auto closer = qScopeGuard([zip] { zip_discard(zip); });
    zip_stat_t stat;
    // The member is opened only if zip_stat found it, and zip_stat also supplies the size to read.
    zip_file_t* entry = zip_stat(zip, name, 0, &stat) == 0 ? zip_fopen(zip, name, 0) : nullptr;
    if (!entry) {
        return {};
    }
    QByteArray data(qsizetype(stat.size), '\0');
    // A short read returns an empty array, and so does an empty member, so callers cannot tell
    // those cases apart.
    const bool read = zip_fread(entry, data.data(), stat.size) == zip_int64_t(stat.size);
    zip_fclose(entry);
    return read ? data : QByteArray();
}

// ("2.50mm", "mm") -> 2.5; NaN for a missing value or another unit.
double lengthIn(QStringView length, QStringView unit)
{
    bool ok = false;
    // When the unit does not match, ok stays false and the result is NaN; callers rely on that NaN
    // spreading into any sum it joins.
    const double value = length.endsWith(unit) ? length.chopped(unit.size()).toDouble(&ok) : 0;
    return ok ? value : qQNaN();
}

// The room a line of text takes in an office suite, in millimetres: unhinted advances without kerning, since a
// suite that does not kern needs the most.
double textWidth(const QString& family, bool bold, double sizePt, const QString& text)
{
    QFont font(family);
    font.setBold(bold);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The advance is measured at 1000 pixels and the 1000 is divided out afterwards, which keeps
    // the result precise.
    font.setPixelSize(1000);
    // The advance per pixel of font size, times the point size, gives points, and 25.4 / 72 turns
    // points into millimetres. For example, an advance of 500 at 1000 px and 12 pt gives 6 pt,
    // about 2.12 mm.
    return QFontMetricsF(font).horizontalAdvance(text) / 1000 * sizePt * 25.4 / 72;
}

} // namespace

// Runs the sample catalogue generator twice and checks what it wrote against the catalogue core and its own list.
class TestSampleCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void catalogueLoads_data();
    void catalogueLoads();
    void thumbnailsAreGifsOfTheirOrientation();
    void pdfsAreComplete();
    void vectorPagesAreWellFormed();
    void odfPackagesStartWithMimetype();
    void odfLabelsKeepWholeWords_data();
    void odfLabelsKeepWholeWords();
    void windowPicturesAndLicences_data();
    void windowPicturesAndLicences();
    void generationIsDeterministic();
    void everythingIsReadableByAll();

private:
    // Runs the generator on dir and puts its merged output in output. Returns true only if the run
    // finished within the timeout and exited normally with code 0.
    static bool generate(const QString& dir, QString* output);

    // Two separate output folders, both filled once in initTestCase.
    QTemporaryDir m_first;
    QTemporaryDir m_second;
};

bool TestSampleCatalogue::generate(const QString& dir, QString* output)
{
    QProcess process;
    // Merged channels put the generator's error text into output, which the callers print on
    // failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(BRACKORA_SAMPLEGEN_PATH), {dir});
    // Waits up to four minutes; a generator that never started also makes this return false.
    const bool finished = process.waitForFinished(240000);
    *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void TestSampleCatalogue::initTestCase()
{
    QVERIFY(m_first.isValid());
    QVERIFY(m_second.isValid());
    // The usual umask, so that the modes below show what the generator asks for.
    ::umask(022);
    QString output;
    // Both runs happen up front, before any case reads the folders.
    QVERIFY2(generate(m_first.path(), &output), qPrintable(output));
    QVERIFY2(generate(m_second.path(), &output), qPrintable(output));
}

void TestSampleCatalogue::catalogueLoads_data()
{
    QTest::addColumn<QString>("lang");
    // One row per language that Languages() lists.
    for (const QString& lang : Languages()) {
        QTest::newRow(qPrintable(lang)) << lang;
    }
}

void TestSampleCatalogue::catalogueLoads()
{
    QFETCH(QString, lang);
    const TSampleCatalogue sample = SampleCatalogue(lang);
    const QString dataDir = m_first.path() + QLatin1Char('/') + lang + QLatin1Char('/');
    TCatalogue catalogue;
    // The generator's folder for one language, given with a trailing slash, must load through the
    // catalogue core.
    const TLoadResult result = LoadCatalogueData(catalogue, dataDir, lang);
    QVERIFY2(result.ok, qPrintable(result.error));

    // Styles and themes are compared as 'id=name' entries, in the order the sample lists them.
    QStringList styles;
    for (const auto& s : sample.styles) {
        styles << s.id + QLatin1Char('=') + s.name;
    }
    QStringList themes;
    for (const auto& t : sample.themes) {
        themes << t.id + QLatin1Char('=') + t.name;
    }
    QCOMPARE(catalogue.StyleList, styles);
    QCOMPARE(catalogue.ThemeList, themes);

    // The tree: kinds with their labels and keys, groups, distinct template names.
    QCOMPARE(catalogue.Kinds.size(), sample.kinds.size());
    // Kinds and their groups must appear in the sample's order, and a kind without a label uses
    // its name as its caption.
    for (size_t k = 0; k < sample.kinds.size(); ++k) {
        const TSampleKind& kind = sample.kinds[k];
        const TCatNode& node = *catalogue.Kinds[k];
        QCOMPARE(node.Item.Key, kind.name);
        QCOMPARE(node.Caption, kind.label.isEmpty() ? kind.name : kind.label);
        QCOMPARE(node.Children.size(), kind.groups.size());
        for (size_t g = 0; g < kind.groups.size(); ++g) {
            const TCatNode& groupNode = *node.Children[g];
            QCOMPARE(groupNode.Item.Key, kind.groups[g].name);
            QStringList names;
            for (const auto& child : groupNode.Children) {
                names << child->Item.Key;
            }
            QCOMPARE(names, distinctNames(kind.groups[g]));
        }
    }
    QStringList kindKeys;
    for (const auto& node : catalogue.Kinds) {
        kindKeys << node->Item.Key;
    }
    // These three kind keys must exist whatever else the sample holds.
    for (const char* quickButtonKey : {"Bracket", "Round-robin", "Set"}) {
        QVERIFY2(kindKeys.contains(QLatin1String(quickButtonKey)), quickButtonKey);
    }

    // The items: every template in every look it has a folder for, in load order.
    int patterns = 0;
    // patterns counts every template. index walks Items in the order the loader is expected to
    // produce them (kind, group, subgroup, template, style, theme), skipping the combinations
    // HasCombo rejects.
    size_t index = 0;
    for (const auto& kind : sample.kinds) {
        for (const auto& group : kind.groups) {
            for (const auto& sub : group.subGroups) {
                for (const auto& t : sub.templates) {
                    ++patterns;
                    for (const auto& style : sample.styles) {
                        for (const auto& theme : sample.themes) {
                            if (!HasCombo(t, style.id, theme.id)) {
                                continue;
                            }
                            // The bounds check comes before the dereference, so too few items fail
                            // with the template's id instead of crashing.
                            QVERIFY2(index < catalogue.Items.size(), qPrintable(t.id));
                            TTemplateItem& item = *catalogue.Items[index++];
                            const QString base = t.id + QLatin1Char('-') + lang + QLatin1Char('-') + style.id +
                                                 QLatin1Char('-') + theme.id;
                            // FileBase uses backslash separators:
                            // style\theme\template\template-lang-style-theme.
                            QCOMPARE(item.FileBase(), style.id + QLatin1Char('\\') + theme.id + QLatin1Char('\\') +
                                                          t.id + QLatin1Char('\\') + base);
                            QCOMPARE(item.KindName, kind.name);
                            QCOMPARE(item.GroupName, group.name);
                            QCOMPARE(item.SubName, sub.name);
                            QCOMPARE(item.Name, t.name);
                            QCOMPARE(item.Text, t.text);
                            QCOMPARE(item.Style, style.name);
                            QCOMPARE(item.Theme, theme.name);
                            QVERIFY(item.AvailChecked);

                            // The variants the generator promises are the ones the naming rules find.
                            for (int paper = 0; paper < 5; ++paper) {
                                for (int orient = 0; orient < OrientCount; ++orient) {
                                    const QString where = QStringLiteral("%1 paper %2 orientation %3")
                                                              .arg(item.FileBase())
                                                              .arg(paper)
                                                              .arg(orient);
                                    // Papers 0 to 4 in every orientation: a PDF must exist exactly
                                    // where HasPaper says, EPS and SVG only on A4, and ODT and ODG
                                    // only on A4 for office templates.
                                    QVERIFY2(item.AvailAt(orient, paper, PdfFormat) == HasPaper(t, paper),
                                             qPrintable(where));
                                    const bool a4 = paper == A4;
                                    QVERIFY2(item.AvailAt(orient, paper, EpsFormat) == a4, qPrintable(where));
                                    QVERIFY2(item.AvailAt(orient, paper, SvgFormat) == a4, qPrintable(where));
                                    QVERIFY2(item.AvailAt(orient, paper, OdtFormat) == (a4 && t.office),
                                             qPrintable(where));
                                    QVERIFY2(item.AvailAt(orient, paper, OdgFormat) == (a4 && t.office),
                                             qPrintable(where));
                                }
                            }
                            // Presentation files exist only for the screen paper, in orientations
                            // 0 and 1, and only for office templates.
                            QCOMPARE(item.AvailAt(0, ScreenPaper, OdpFormat), t.office);
                            QCOMPARE(item.AvailAt(1, ScreenPaper, OdpFormat), t.office);

                            // Every size, orientation and the screen find a preview; A4 shows all pages.
                            for (int paper = 0; paper < PaperCount; ++paper) {
                                for (bool landscape : {false, true}) {
                                    const FileNaming::TPreview preview =
                                        FileNaming::FindPreview(dataDir, item, paper, landscape);
                                    // Every paper up to PaperCount must find some preview in both
                                    // orientations.
                                    QVERIFY2(preview.kind != FileNaming::TPreviewKind::None,
                                             qPrintable(QStringLiteral("%1 paper %2").arg(item.FileBase()).arg(paper)));
                                    if (paper == A4) {
                                        // On A4 a series preview must list as many pages as
                                        // PageCount gives, and a single preview counts as one
                                        // page.
                                        const int pages = preview.kind == FileNaming::TPreviewKind::Series
                                                              ? int(FileNaming::ListPages(preview.path).size())
                                                              : 1;
                                        QCOMPARE(pages, PageCount(t));
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // There may be no items beyond those the sample predicts.
    QCOMPARE(catalogue.Items.size(), index);
    QCOMPARE(catalogue.PatternCount, patterns);
    // The sample is expected to hold between 15 and 25 templates.
    QVERIFY(patterns >= 15 && patterns <= 25);
    QVERIFY(catalogue.TemplateFileCount > 0);
}

void TestSampleCatalogue::thumbnailsAreGifsOfTheirOrientation()
{
    const QStringList gifs = filesBelow(m_first.path(), {QStringLiteral("*.gif")});
    QVERIFY(!gifs.isEmpty());
    for (const QString& name : gifs) {
        QImageReader reader(m_first.filePath(name), "gif");
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(name + QStringLiteral(": ") + reader.errorString()));
        // The stem before the page mark ends with the orientation mark for landscape thumbnails.
        const QString stem = QFileInfo(name).completeBaseName().section(QLatin1Char('#'), 0, 0);
        // Landscape thumbnails are ThumbLong wide and ThumbShort high, and portrait ones the other
        // way round.
        const QSize expected =
            stem.endsWith(QLatin1String("-L")) ? QSize(ThumbLong, ThumbShort) : QSize(ThumbShort, ThumbLong);
        QVERIFY2(image.size() == expected, qPrintable(name));
    }
}

void TestSampleCatalogue::pdfsAreComplete()
{
    const QStringList pdfs = filesBelow(m_first.path(), {QStringLiteral("*.pdf")});
    QVERIFY(!pdfs.isEmpty());
    for (const QString& name : pdfs) {
        QFile file(m_first.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        QVERIFY2(data.startsWith("%PDF-"), qPrintable(name));
        // Trailing whitespace is trimmed before the end marker is looked for.
        QVERIFY2(data.trimmed().endsWith("%%EOF"), qPrintable(name));
        // Dates are fixed so that the files do not change from build to build.
        const QByteArray fixedDate = QByteArray("/CreationDate (D:") + FixedPdfDate;
        // A file may carry no creation date, but any date it does carry must be the fixed one.
        QVERIFY2(!data.contains("/CreationDate (D:") || data.contains(fixedDate), qPrintable(name));
        // Every sheet can be filled in: its write-in lines are text fields.
        const FormFields::TFormDocument form = FormFields::TFormDocument::FromData(data);
        // The form must parse without problems and must contain a field named 'event'.
        QVERIFY2(form.info().problem == FormFields::TProblem::None && form.info().find(QStringLiteral("event")),
                 qPrintable(name));
    }
}

void TestSampleCatalogue::vectorPagesAreWellFormed()
{
    const QStringList files = filesBelow(m_first.path(), {QStringLiteral("*.svg"), QStringLiteral("*.eps")});
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        QFile file(m_first.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        if (name.endsWith(QLatin1String(".svg"))) {
            // The document must be read to its end for the reader to notice an error anywhere in
            // it.
            QXmlStreamReader xml(data);
            while (!xml.atEnd()) {
                xml.readNext();
            }
            QVERIFY2(!xml.hasError(), qPrintable(name + QStringLiteral(": ") + xml.errorString()));
        } else {
            // EPS files are checked only for the standard header prefix and for the end marker
            // followed by a newline.
            QVERIFY2(data.startsWith("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 "), qPrintable(name));
            QVERIFY2(data.endsWith("%%EOF\n"), qPrintable(name));
        }
    }
}

void TestSampleCatalogue::odfPackagesStartWithMimetype()
{
    const QStringList packages =
        filesBelow(m_first.path(), {QStringLiteral("*.odt"), QStringLiteral("*.odg"), QStringLiteral("*.odp")});
    QVERIFY(!packages.isEmpty());
    const QHash<QString, QByteArray> mimetypes{
        {QStringLiteral("odt"), "application/vnd.oasis.opendocument.text"},
        {QStringLiteral("odg"), "application/vnd.oasis.opendocument.graphics"},
        {QStringLiteral("odp"), "application/vnd.oasis.opendocument.presentation"}};
    for (const QString& name : packages) {
        int code = 0;
        // ZIP_CHECKCONS adds a consistency check of the archive when it is opened.
        zip_t* zip = zip_open(QFile::encodeName(m_first.filePath(name)).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        QVERIFY2(zip, qPrintable(name));
        const auto closer = qScopeGuard([zip] { zip_discard(zip); });
        // The first member must be named mimetype, be stored uncompressed and hold the type that
        // matches the file suffix.
        QCOMPARE(QByteArray(zip_get_name(zip, 0, 0)), QByteArray("mimetype"));
        zip_stat_t stat;
        QCOMPARE(zip_stat_index(zip, 0, 0, &stat), 0);
        QCOMPARE(stat.comp_method, zip_uint16_t(ZIP_CM_STORE));
        QByteArray mimetype(qsizetype(stat.size), '\0');
        zip_file_t* entry = zip_fopen_index(zip, 0, 0);
        QVERIFY(entry);
        QCOMPARE(zip_fread(entry, mimetype.data(), stat.size), zip_int64_t(stat.size));
        zip_fclose(entry);
        QCOMPARE(mimetype, mimetypes.value(QFileInfo(name).suffix()));
        for (const char* part : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
            // zip_name_locate returns -1 for a missing member, and requiring more than 0 also
            // keeps these parts from being the first member.
            QVERIFY2(zip_name_locate(zip, part, 0) > 0, part);
        }
    }
}

void TestSampleCatalogue::odfLabelsKeepWholeWords_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("suffix");
    // One row per language and ODF suffix.
    for (const QString& lang : Languages()) {
        for (const char* suffix : {"odt", "odg", "odp"}) {
            QTest::newRow(qPrintable(lang + QLatin1Char(' ') + QLatin1String(suffix)))
                << lang << QString::fromLatin1(suffix);
        }
    }
}

// An office suite breaks a label inside a word once the line does not fit its frame. Every frame must hold its
// text on one line in the font and size the file declares, after the side padding the file declares: drawing and
// presentation programs read only the padding of each side and otherwise inset the text by their own default.
void TestSampleCatalogue::odfLabelsKeepWholeWords()
{
    QFETCH(QString, lang);
    QFETCH(QString, suffix);
    // Only the packages with this row's suffix below this language's folder are checked.
    const QStringList packages = filesBelow(m_first.filePath(lang), {QStringLiteral("*.") + suffix});
    QVERIFY(!packages.isEmpty());
    struct TFont
    {
        QString family;
        bool bold = false;
        double sizePt = 0;
    };
    // The cache is keyed by family, weight, size and text, because the same label recurs across
    // files.
    QHash<QString, double> widths; // measured once per font and text
    int labels = 0;
    for (const QString& name : packages) {
        const QString where = lang + QLatin1Char('/') + name;
        const QByteArray content = zipEntry(m_first.filePath(where), "content.xml");
        QVERIFY2(!content.isEmpty(), qPrintable(where));
        QHash<QString, QString> families;               // font face name -> family
        QHash<QString, QXmlStreamAttributes> frameLook; // graphic style -> its graphic properties
        QHash<QString, TFont> fonts;                    // paragraph style -> its font
        // styleName is the last style:style seen, and the property elements that follow belong to
        // that style.
        QString styleName;
        // A frame sets frameStyle and its first paragraph clears it, so only that paragraph is
        // measured and paragraphs outside frames are skipped.
        QString frameStyle;
        double frameWidth = 0;
        QXmlStreamReader xml(content);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView element = xml.qualifiedName();
            if (element == u"style:font-face") {
                // Quotes around family names are stripped, so QFont receives the bare family.
                families.insert(a.value("style:name"_L1).toString(),
                                a.value("svg:font-family"_L1).toString().remove(QLatin1Char('\'')));
            } else if (element == u"style:style") {
                styleName = a.value("style:name"_L1).toString();
            } else if (element == u"style:graphic-properties") {
                frameLook.insert(styleName, a);
            } else if (element == u"style:text-properties") {
                // A missing face maps to an empty family and a size in another unit maps to NaN;
                // the checks below catch both.
                fonts.insert(styleName,
                             {families.value(a.value("style:font-name"_L1).toString()),
                              a.value("fo:font-weight"_L1) == u"bold", lengthIn(a.value("fo:font-size"_L1), u"pt")});
            } else if (element == u"draw:frame") {
                frameStyle = a.value("draw:style-name"_L1).toString();
                // The width is in millimetres, and NaN when it is given in another unit.
                frameWidth = lengthIn(a.value("svg:width"_L1), u"mm");
            } else if (element == u"text:p" && !frameStyle.isEmpty()) {
                // An unknown paragraph style yields a default TFont with an empty family, which
                // fails the font check.
                const TFont font = fonts.value(a.value("text:style-name"_L1).toString());
                // Reads the paragraph's text and moves the reader past its end element.
                const QString text = xml.readElementText();
                const QXmlStreamAttributes look = frameLook.value(frameStyle);
                const QString label = QStringLiteral("%1: \"%2\"").arg(where, text);
                // room is the frame width minus both side paddings, and a missing padding makes it
                // NaN. For example, a frame 60 mm wide with 2 mm on each side gives 56 mm.
                const double room = frameWidth - lengthIn(look.value("fo:padding-left"_L1), u"mm") -
                                    lengthIn(look.value("fo:padding-right"_L1), u"mm");
                QVERIFY2(!qIsNaN(room), qPrintable(label + QStringLiteral(": no frame width or side padding")));
                QVERIFY2(!font.family.isEmpty() && font.sizePt > 0, qPrintable(label + QStringLiteral(": no font")));
                const QString key = font.family + QLatin1Char('/') + QString::number(font.bold) + QLatin1Char('/') +
                                    QString::number(font.sizePt) + QLatin1Char('/') + text;
                auto it = widths.constFind(key);
                if (it == widths.cend()) {
                    it = widths.insert(key, textWidth(font.family, font.bold, font.sizePt, text));
                }
                // The measured width must fit in the room, and the message gives both values with
                // two decimals.
                QVERIFY2(room >= *it, qPrintable(label + QStringLiteral(" needs %1 mm, its frame gives %2 mm")
                                                             .arg(*it, 0, 'f', 2)
                                                             .arg(room, 0, 'f', 2)));
                // Frames must also forbid wrapping.
                QVERIFY2(look.value("fo:wrap-option"_L1) == u"no-wrap",
                         qPrintable(label + QStringLiteral(": may wrap")));
                frameStyle.clear();
                ++labels;
            }
        }
        // An XML error ends the loop early, so it is checked after the loop.
        QVERIFY2(!xml.hasError(), qPrintable(where + QStringLiteral(": ") + xml.errorString()));
    }
    // At least one label must have been checked, so a run that finds none cannot pass.
    QVERIFY(labels > 0);
}

void TestSampleCatalogue::windowPicturesAndLicences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    for (const QString& lang : Languages()) {
        const QString img = lang + QStringLiteral("/res/img/");
        // Each language has a logo of 308 x 116, five button pictures of 150 x 136 and a licence
        // text.
        QTest::newRow(qPrintable(lang + QStringLiteral(" logo")))
            << img + QStringLiteral("logo.%1.jpg").arg(lang) << QSize(308, 116);
        for (const char* button : {"QBtnBracket", "QBtnRR", "QBtnSet", "QBtnFavs", "QBtnAll"}) {
            QTest::newRow(qPrintable(lang + QLatin1Char(' ') + QLatin1String(button)))
                << img + QStringLiteral("%1.%2.png").arg(QLatin1String(button), lang) << QSize(150, 136);
        }
        QTest::newRow(qPrintable(lang + QStringLiteral(" licence")))
            << QStringLiteral("license.%1.txt").arg(lang) << QSize();
    }
}

void TestSampleCatalogue::windowPicturesAndLicences()
{
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QString path = m_first.filePath(file);
    // A valid size marks a picture row, while the licence rows carry the invalid QSize().
    if (size.isValid()) {
        QImageReader reader(path);
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), size);
        return;
    }
    QFile licence(path);
    QVERIFY(licence.open(QIODevice::ReadOnly));
    const QByteArray data = licence.readAll();
    // The licence must start with the UTF-8 byte order mark, be longer than 200 bytes, decode as
    // UTF-8 without error and contain the program's name.
    QVERIFY(data.startsWith("\xEF\xBB\xBF"));
    QVERIFY(data.size() > 200);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    QVERIFY(!decoder.hasError());
    QVERIFY(text.contains(QLatin1String("Brackora")));
}

void TestSampleCatalogue::generationIsDeterministic()
{
    const QStringList first = filesBelow(m_first.path());
    // Both folders must hold the same sorted file list, and then the same bytes file by file.
    QCOMPARE(filesBelow(m_second.path()), first);
    for (const QString& name : first) {
        QFile a(m_first.filePath(name));
        QFile b(m_second.filePath(name));
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
    }
}

void TestSampleCatalogue::everythingIsReadableByAll()
{
    // The program folder is shared by every user of the machine; an owner-only file shows no thumbnail to
    // anyone else.
    QDirIterator it(m_first.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    int checked = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info
        {
        };
        // lstat reports the entry itself rather than what a link points to.
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0);
        // Directories must be 0755 and every other entry 0644. Masking with 07777 keeps the set-id
        // and sticky bits, so those must be clear too.
        const mode_t expected = S_ISDIR(info.st_mode) ? 0755 : 0644;
        QVERIFY2((info.st_mode & 07777) == expected,
                 qPrintable(path + QStringLiteral(" %1").arg(info.st_mode & 07777, 0, 8)));
        ++checked;
    }
    // At least one entry must have been checked, so an empty folder cannot pass.
    QVERIFY(checked > 0);
}

// A GUI application: measuring text needs the font database.
QTEST_MAIN(TestSampleCatalogue)
#include "test_samplecatalogue.moc"
