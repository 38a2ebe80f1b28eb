#include "forms/PdfFlatten.h"

#include <QFile>
#include <QFileInfo>

#include <fontconfig/fontconfig.h>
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

struct TSystemFont
{
    std::string deflated; // the file as a FlateDecode stream's data; empty: the system has no such font
    qint64 length = 0;
};

std::string fcString(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                           : std::string();
}

// The system's TrueType font of that PostScript name (as a PDF's /BaseFont gives it), and only that one:
// fontconfig answers every question with some font, and a stand-in's letters would sit at the wrong widths.
TSystemFont findSystemFont(const std::string& postscriptName)
{
    TSystemFont font;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(postscriptName.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) {
        return font;
    }
    int index = 0;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    const std::string file = fcString(match, FC_FILE);
    const bool exact = fcString(match, FC_POSTSCRIPT_NAME) == postscriptName &&
                       fcString(match, FC_FONTFORMAT) == "TrueType" && index == 0;
    FcPatternDestroy(match);
    const QString path = QString::fromStdString(file);
    const QFileInfo info(path);
    QFile data(path);
    // A collection holds several fonts in one file, which a PDF cannot embed as one.
    if (!exact || !path.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) || !info.isFile() ||
        info.size() > MaxFontFile || !data.open(QIODevice::ReadOnly)) {
        return font;
    }
    const QByteArray bytes = data.readAll();
    // qCompress writes a zlib stream after four bytes of length: the stream is what FlateDecode reads.
    const QByteArray deflated = qCompress(bytes).mid(4);
    font.deflated.assign(deflated.constData(), size_t(deflated.size()));
    font.length = bytes.size();
    return font;
}

// Looked up and compressed once per name: every redraw while the person types embeds the same font.
const TSystemFont& systemFont(const std::string& postscriptName)
{
    static std::mutex lock;
    static std::map<std::string, TSystemFont> fonts;
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = fonts.find(postscriptName);
    if (found != fonts.end()) {
        return found->second;
    }
    return fonts.emplace(postscriptName, findSystemFont(postscriptName)).first->second;
}

// The form's own fonts, those its fields' texts are drawn with, get the system's font file when they name one
// without carrying it. QtPdf draws a missing font with a stand-in that has none of the letters a font's
// differences place at codes of their own (the Czech letters of the sample catalogue); with the file each
// letter is found by its glyph name.
void embedFormFonts(QPDF& document)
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
        const std::string name = font.getKey("/BaseFont").getName().substr(1);
        const TSystemFont& file = systemFont(name);
        if (file.deflated.empty()) {
            continue;
        }
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document, file.deflated);
        stream.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
        stream.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(file.length));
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

QByteArray Flattened(const QByteArray& pdf, bool embedFonts)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("filled", pdf.constData(), size_t(pdf.size()));
        if (embedFonts) {
            embedFormFonts(document);
        }
        flattenWidgets(document);
        QPDFWriter writer(document);
        writer.setOutputMemory();
        // A copy that lives until the next key: the streams go out as they are, not compressed again.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace PdfFlatten
