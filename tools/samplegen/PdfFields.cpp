#include "FormWriters.h"
#include "WriterCommon.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QHash>
#include <QRawFont>

#include <array>

namespace SampleGen {

using namespace detail;

namespace {

using Obj = QPDFObjectHandle;

// The font a filled field is drawn with. DejaVu Sans is referred to, not embedded: a copy of it in each of the
// catalogue's PDFs would outweigh the catalogue many times over, and every system Brackora runs on has it
// (fonts-dejavu-core). WinAnsi covers English and most of the Latin-1 letters; the letters of Czech and Slovak
// beyond it take the codes 1 to 24, which WinAnsi leaves unused.
constexpr const char* FontResource = "/DejaVuSans";
constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TExtraGlyph
{
    char16_t unicode;
    const char* name;
};
constexpr std::array<TExtraGlyph, 24> ExtraGlyphs{{
    {u'Č', "/Ccaron"},    {u'č', "/ccaron"},    {u'Ď', "/Dcaron"},    {u'ď', "/dcaron"},    {u'Ě', "/Ecaron"},
    {u'ě', "/ecaron"},    {u'Ň', "/Ncaron"},    {u'ň', "/ncaron"},    {u'Ř', "/Rcaron"},    {u'ř', "/rcaron"},
    {u'Ť', "/Tcaron"},    {u'ť', "/tcaron"},    {u'Ů', "/Uring"},     {u'ů', "/uring"},     {u'Ĺ', "/Lacute"},
    {u'ĺ', "/lacute"},    {u'Ľ', "/Lcaron"},    {u'ľ', "/lcaron"},    {u'Ŕ', "/Racute"},    {u'ŕ', "/racute"},
    {u'Ő', "/Odblacute"}, {u'ő', "/odblacute"}, {u'Ű', "/Udblacute"}, {u'ű', "/udblacute"},
}};

// WinAnsi's codes 128 to 159, where it differs from Latin-1; 0 where it has no character.
constexpr std::array<char16_t, 32> WinAnsiHigh{u'€', 0,    u'‚', u'ƒ', u'„', u'…', u'†', u'‡', u'ˆ', u'‰', u'Š',
                                               u'‹', u'Œ', 0,    u'Ž', 0,    0,    u'‘', u'’', u'“', u'”', u'•',
                                               u'–', u'—', u'˜', u'™', u'š', u'›', u'œ', 0,    u'ž', u'Ÿ'};

char16_t unicodeOfCode(int code)
{
    if (code >= 1 && code <= int(ExtraGlyphs.size())) {
        return ExtraGlyphs[size_t(code - 1)].unicode;
    }
    if (code >= 128 && code < 160) {
        return WinAnsiHigh[size_t(code - 128)];
    }
    return code >= 32 && code != 127 ? char16_t(code) : 0;
}

Obj makeFont(QPDF& pdf)
{
    QRawFont raw(QString::fromLatin1(FontFile), 1000);
    Obj widths = Obj::newArray();
    for (int code = 1; code <= 255; ++code) {
        double w = 0;
        if (const char16_t ch = unicodeOfCode(code); ch && raw.isValid()) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(ch)));
            if (!glyphs.isEmpty()) {
                w = raw.advancesForGlyphIndexes(glyphs).value(0).x();
            }
        }
        widths.appendItem(Obj::newInteger(qRound(w)));
    }
    Obj differences = Obj::newArray();
    differences.appendItem(Obj::newInteger(1));
    for (const TExtraGlyph& g : ExtraGlyphs) {
        differences.appendItem(Obj::newName(g.name));
    }
    Obj encoding = Obj::newDictionary();
    encoding.replaceKey("/Type", Obj::newName("/Encoding"));
    encoding.replaceKey("/BaseEncoding", Obj::newName("/WinAnsiEncoding"));
    encoding.replaceKey("/Differences", differences);

    Obj descriptor = Obj::newDictionary();
    descriptor.replaceKey("/Type", Obj::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", Obj::newName(FontResource));
    descriptor.replaceKey("/Flags", Obj::newInteger(32)); // non-symbolic
    descriptor.replaceKey("/FontBBox", Obj::newArray(QPDFObjectHandle::Rectangle(-1021, -463, 1793, 1232)));
    descriptor.replaceKey("/ItalicAngle", Obj::newInteger(0));
    descriptor.replaceKey("/Ascent", Obj::newInteger(928));
    descriptor.replaceKey("/Descent", Obj::newInteger(-236));
    descriptor.replaceKey("/CapHeight", Obj::newInteger(729));
    descriptor.replaceKey("/StemV", Obj::newInteger(87));

    Obj font = Obj::newDictionary();
    font.replaceKey("/Type", Obj::newName("/Font"));
    font.replaceKey("/Subtype", Obj::newName("/TrueType"));
    font.replaceKey("/BaseFont", Obj::newName(FontResource));
    font.replaceKey("/FirstChar", Obj::newInteger(1));
    font.replaceKey("/LastChar", Obj::newInteger(255));
    font.replaceKey("/Widths", widths);
    font.replaceKey("/Encoding", encoding);
    font.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
    return pdf.makeIndirectObject(font);
}

std::string appearance(double fontSizeMm)
{
    return std::string(FontResource) + ' ' + num(fontSizeMm * PointsPerMm).toStdString() + " Tf 0 g";
}

// The fields by their dotted names: "slot.3" is the field "3" below "slot", as partial names hold no period.
class TFieldTree final
{
public:
    explicit TFieldTree(QPDF& pdf) : m_pdf(pdf), m_fields(Obj::newArray()) {}

    // The terminal field of the box's name, made on first use; with widgets as kids unless it is its own.
    Obj terminal(const TFieldBox& box, bool ownWidget)
    {
        if (const auto it = m_terminals.find(box.name); it != m_terminals.end()) {
            return it.value();
        }
        const qsizetype dot = box.name.indexOf(u'.');
        Obj field = Obj::newDictionary();
        field.replaceKey("/FT", Obj::newName("/Tx"));
        field.replaceKey("/T", Obj::newUnicodeString((dot < 0 ? box.name : box.name.mid(dot + 1)).toStdString()));
        if (!box.caption.isEmpty()) {
            field.replaceKey("/TU", Obj::newUnicodeString(box.caption.toStdString()));
        }
        field.replaceKey("/DA", Obj::newString(appearance(box.fontSize)));
        if (!ownWidget) {
            field.replaceKey("/Kids", Obj::newArray());
        }
        field = m_pdf.makeIndirectObject(field);
        if (dot < 0) {
            m_fields.appendItem(field);
        } else {
            Obj parent = group(box.name.left(dot));
            field.replaceKey("/Parent", parent);
            parent.getKey("/Kids").appendItem(field);
        }
        m_terminals.insert(box.name, field);
        return field;
    }

    Obj fields() const { return m_fields; }

private:
    Obj group(const QString& name)
    {
        if (const auto it = m_groups.find(name); it != m_groups.end()) {
            return it.value();
        }
        Obj g = Obj::newDictionary();
        g.replaceKey("/T", Obj::newUnicodeString(name.toStdString()));
        g.replaceKey("/Kids", Obj::newArray());
        g = m_pdf.makeIndirectObject(g);
        m_fields.appendItem(g);
        m_groups.insert(name, g);
        return g;
    }

    QPDF& m_pdf;
    Obj m_fields;
    QHash<QString, Obj> m_groups;
    QHash<QString, Obj> m_terminals;
};

} // namespace

QByteArray AddFormFields(const QByteArray& pdf, const std::vector<TPage>& pages)
{
    bool any = false;
    for (const TPage& p : pages) {
        any = any || !p.fields.empty();
    }
    if (!any) {
        return pdf;
    }
    QPDF doc;
    doc.processMemoryFile("form", pdf.constData(), size_t(pdf.size()));
    std::vector<QPDFPageObjectHelper> pdfPages = QPDFPageDocumentHelper(doc).getAllPages();
    // Every box of a name, in page order, so a name with one box becomes a field that is its own widget.
    QHash<QString, int> boxCount;
    for (const TPage& p : pages) {
        for (const TFieldBox& box : p.fields) {
            ++boxCount[box.name];
        }
    }
    TFieldTree tree(doc);
    for (size_t i = 0; i < pages.size() && i < pdfPages.size(); ++i) {
        Obj page = pdfPages[i].getObjectHandle();
        const double height = pdfPages[i].getMediaBox().getArrayAsRectangle().ury;
        Obj annots = page.getKey("/Annots");
        if (!annots.isArray()) {
            annots = Obj::newArray();
            page.replaceKey("/Annots", annots);
        }
        for (const TFieldBox& box : pages[i].fields) {
            const QRectF& r = box.rect;
            const bool merged = boxCount.value(box.name) == 1;
            Obj field = tree.terminal(box, merged);
            Obj widget = merged ? field : doc.makeIndirectObject(Obj::newDictionary());
            widget.replaceKey("/Type", Obj::newName("/Annot"));
            widget.replaceKey("/Subtype", Obj::newName("/Widget"));
            widget.replaceKey("/Rect", Obj::newArray(QPDFObjectHandle::Rectangle(
                                           r.left() * PointsPerMm, height - r.bottom() * PointsPerMm,
                                           r.right() * PointsPerMm, height - r.top() * PointsPerMm)));
            widget.replaceKey("/F", Obj::newInteger(4)); // printed
            widget.replaceKey("/P", page);
            if (box.opaque) {
                widget.replaceKey("/MK", Obj::parse("<< /BG [1 1 1] >>"));
            }
            if (!merged) {
                widget.replaceKey("/Parent", field);
                field.getKey("/Kids").appendItem(widget);
            }
            annots.appendItem(widget);
        }
    }
    Obj fonts = Obj::newDictionary();
    fonts.replaceKey(FontResource, makeFont(doc));
    Obj resources = Obj::newDictionary();
    resources.replaceKey("/Font", fonts);
    Obj form = Obj::newDictionary();
    form.replaceKey("/Fields", tree.fields());
    form.replaceKey("/DR", resources);
    form.replaceKey("/DA", Obj::newString(appearance(3.6)));
    doc.getRoot().replaceKey("/AcroForm", doc.makeIndirectObject(form));

    QPDFWriter writer(doc);
    writer.setOutputMemory();
    // The same bytes for the same input: the file's id is a digest of its content.
    writer.setDeterministicID(true);
    writer.setStreamDataMode(qpdf_s_preserve);
    // The fields' dictionaries go into compressed object streams: a 64-line bracket has hundreds of them.
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

} // namespace SampleGen
