#include "forms/PdfFlatten.h"

#include <QFileInfo>

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <qpdf/Buffer.hh>
#include <qpdf/Constants.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace PdfFlatten {

namespace {

// No font file a form names is this large; a bigger match is not read.
constexpr qint64 MaxFontFile = 32 * 1024 * 1024;

std::string fcString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                           : std::string();
}

// The system's TrueType font of that PostScript name (as a PDF's /BaseFont gives it), and only that one:
// fontconfig answers every question with some font, and a stand-in's letters would sit at the wrong widths.
// Null when the system has none.
hb_face_t* findSystemFont(const std::string& postscriptName)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postscriptName.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return nullptr;
    }
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const std::string file = fcString(match, FC_FILE);
    const bool exact = fcString(match, FC_POSTSCRIPT_NAME) == postscriptName &&
                       fcString(match, FC_FONTFORMAT) == "TrueType" && index == 0;
    FcPatternDestroy(match);
    const QFileInfo info(QString::fromStdString(file));
    // A collection holds several fonts in one file, which a PDF cannot embed as one.
    if (!exact || info.suffix().compare(QLatin1String("ttf"), Qt::CaseInsensitive) != 0 || !info.isFile() ||
        info.size() > MaxFontFile) {
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob) {
        return nullptr;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    return face;
}

struct TFaceRelease
{
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};

// Looked up once per name and kept open until the program ends: every redraw while the person types embeds
// the same font again.
hb_face_t* systemFont(const std::string& postscriptName)
{
    static std::mutex lock;
    static std::map<std::string, std::unique_ptr<hb_face_t, TFaceRelease>> fonts;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = fonts.find(postscriptName);
    if (found == fonts.end()) {
        found = fonts.emplace(postscriptName, findSystemFont(postscriptName)).first;
    }
    return found->second.get();
}

// The font cut down to the letters of Latin-1 and Latin Extended-A, the typographic signs of WinAnsi and the
// letters of texts: about 20 kB of DejaVu Sans's 740, read by the renderer in a fraction of the time. A field
// filled before, in the template itself, is drawn with the same font, so the common letters stay whatever was
// typed. The layout tables only a text shaper reads are left out; the glyph names stay, as the fields' fonts
// name their letters by them. Empty when harfbuzz cannot cut it.
std::string subsetOf(hb_face_t* face, const QString& texts)
{
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) {
        return {};
    }
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    hb_set_add_range(unicodes, 0x20, 0x7E);
    hb_set_add_range(unicodes, 0xA0, 0x17F);
    for (const hb_codepoint_t sign : {0x192,  0x2C6,  0x2DC,  0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D,
                                      0x201E, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122}) {
        hb_set_add(unicodes, sign);
    }
    for (const char32_t letter : texts.toUcs4()) {
        hb_set_add(unicodes, letter);
    }
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "JSTF", "MATH", "FFTM"}) {
        hb_set_add(dropped, hb_tag_from_string(tag, -1));
    }
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_GLYPH_NAMES);
    hb_face_t* subset = hb_subset_or_fail(face, input);
    hb_subset_input_destroy(input);
    if (!subset) {
        return {};
    }
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string bytes(data ? data : "", data ? length : 0);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return bytes;
}

// The form's own fonts, those its fields' texts are drawn with, get the system's font when they name one
// without carrying it. QtPdf draws a missing font with a stand-in that has none of the letters a font's
// differences place at codes of their own (the Czech letters of the sample catalogue); with the font each
// letter is found by its glyph name.
void embedFormFonts(QPDF& document, const QString& texts)
{
    QPDFObjectHandle form = document.getRoot().getKey("/AcroForm");
    QPDFObjectHandle resources = form.isDictionary() ? form.getKey("/DR") : QPDFObjectHandle::newNull();
    QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    if (!fonts.isDictionary()) {
        return;
    }
    for (const std::string& key : fonts.getKeys()) {
        QPDFObjectHandle font = fonts.getKey(key);
        if (!font.isDictionary() || !font.getKey("/Subtype").isNameAndEquals("/TrueType") ||
            !font.getKey("/BaseFont").isName()) {
            continue;
        }
        QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
        if (!descriptor.isDictionary() || descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") ||
            descriptor.hasKey("/FontFile3")) {
            continue;
        }
        hb_face_t* face = systemFont(font.getKey("/BaseFont").getName().substr(1));
        const std::string file = face ? subsetOf(face, texts) : std::string();
        if (file.empty()) {
            continue;
        }
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document, file);
        stream.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(qint64(file.size())));
        descriptor.replaceKey("/FontFile2", stream);
    }
}

// Every printable widget's normal appearance drawn into its page, after the page's own content, and the
// widgets and the form gone. qpdf's own flattening reads the whole field tree twice over to keep the fields of
// annotations it leaves; a copy that keeps no field at all needs none of that, and a redraw while the person
// types is three times faster without it.
void flattenWidgets(QPDF& document)
{
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        QPDFObjectHandle pageObject = page.getObjectHandle();
        QPDFObjectHandle kept = QPDFObjectHandle::newArray();
        std::string drawn;
        QPDFObjectHandle resources;
        QPDFObjectHandle xobjects;
        int suffix = 0;
        QPDFObjectHandle rotation = page.getAttribute("/Rotate", false);
        const int rotate = rotation.isInteger() ? rotation.getIntValueAsInt() : 0;
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations()) {
            QPDFObjectHandle object = annotation.getObjectHandle();
            if (!object.getKey("/Subtype").isNameAndEquals("/Widget")) {
                kept.appendItem(object);
                continue;
            }
            // A widget whose normal appearance is one stream has no states to choose from; poppler writes a
            // state all the same once a field's size is set, and qpdf would then find no appearance.
            QPDFObjectHandle appearances = object.getKey("/AP");
            if (object.hasKey("/AS") && appearances.isDictionary() && appearances.getKey("/N").isStream()) {
                object.removeKey("/AS");
            }
            QPDFObjectHandle normal = annotation.getAppearanceStream("/N");
            if (!normal.isStream()) {
                continue;
            }
            if (!xobjects.isDictionary()) {
                resources = page.getAttribute("/Resources", true);
                if (!resources.isDictionary()) {
                    resources = QPDFObjectHandle::newDictionary();
                    pageObject.replaceKey("/Resources", resources);
                }
                xobjects = resources.getKey("/XObject");
                if (!xobjects.isDictionary()) {
                    xobjects = QPDFObjectHandle::newDictionary();
                    resources.replaceKey("/XObject", xobjects);
                }
            }
            const std::string name = resources.getUniqueResourceName("/Fxo", suffix);
            const std::string content = annotation.getPageContentForAppearance(name, rotate, an_print);
            if (!content.empty()) {
                xobjects.replaceKey(name, normal);
                drawn += content;
            }
        }
        pageObject.replaceKey("/Annots", kept);
        if (!drawn.empty()) {
            // The page's own content may leave its graphics state changed; the appearances start from a clean one.
            page.addPageContents(QPDFObjectHandle::newStream(&document, "q\n"), true);
            page.addPageContents(QPDFObjectHandle::newStream(&document, "\nQ\n" + drawn), false);
        }
    }
    document.getRoot().removeKey("/AcroForm");
}

} // namespace

QByteArray Flattened(const QByteArray& pdf, const QString& texts)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("filled", pdf.constData(), size_t(pdf.size()));
        embedFormFonts(document, texts);
        flattenWidgets(document);
        QPDFWriter writer(document);
        writer.setOutputMemory();
        // A copy that lives until the next key: the streams go out as they are, not compressed again.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace PdfFlatten
