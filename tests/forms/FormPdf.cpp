/*
 * Builds test PDFs from a recipe with qpdf. Make lays out the pages and turns each field recipe
 * into a text field whose widget boxes are hung on those pages' /Annots. It then gathers the
 * fields into an /AcroForm dictionary and writes the whole to memory. Field only fills a recipe
 * with its defaults, and the recipe's switches add an XFA stream, a parent ring, drop the form
 * dictionary or encrypt the output.
 */
#include "FormPdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace FormPdf {

namespace {

using Obj = QPDFObjectHandle;

Obj parse(const QByteArray& text)
{
    return Obj::parse(text.toStdString());
}

} // namespace

TFieldRecipe Field(const QString& name, const QString& altName, const QList<QRectF>& boxes)
{
    TFieldRecipe f;
    f.name = name;
    f.altName = altName;
    // An empty box list becomes one 200 by 20 point box at (50, 50), so a field made here has at
    // least one widget.
    f.boxes = boxes.isEmpty() ? QList<QRectF>{QRectF(50, 50, 200, 20)} : boxes;
    return f;
}

QByteArray Make(const TPdfRecipe& given)
{
    // Works on a copy so that the default page can be added without touching the caller's recipe.
    TPdfRecipe recipe = given;
    if (recipe.pages.isEmpty()) {
        recipe.pages << QSizeF(595, 842);
    }
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    for (const QSizeF& size : recipe.pages) {
        Obj page = parse("<< /Type /Page /MediaBox [0 0 " + QByteArray::number(size.width()) + ' ' +
                         QByteArray::number(size.height()) + "] /Resources << >> >>");
        page.replaceKey("/Contents", Obj::newStream(&pdf, std::string("0 0 1 rg 10 10 5 5 re f\n")));
        pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    const std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
    Obj fields = Obj::newArray();
    for (const TFieldRecipe& f : recipe.fields) {
        Obj field = parse("<< /FT /Tx /DA (/Helv 10 Tf 0 g) " + f.extra + " >>");
        field.replaceKey("/T", Obj::newUnicodeString(f.name.toStdString()));
        if (!f.altName.isEmpty()) {
            field.replaceKey("/TU", Obj::newUnicodeString(f.altName.toStdString()));
        }
        if (f.maxLength >= 0) {
            field.replaceKey("/MaxLen", Obj::newInteger(f.maxLength));
        }
        if (f.readOnly) {
            field.replaceKey("/Ff", Obj::newInteger(1));
        }
        // One box: the field is its own widget, as form editors write it. More: the boxes are its kids.
        const bool merged = f.boxes.size() == 1;
        // Made indirect before the widgets are built, so that kid widgets' /Parent, a page's
        // /Annots and the /Fields array all refer to the same object.
        field = pdf.makeIndirectObject(field);
        // Only the first field gets the ring: its /Parent is a, a's is b and b's is a again, so a
        // walk up the parents never reaches a top.
        if (recipe.parentRing && fields.getArrayNItems() == 0) {
            Obj a = pdf.makeIndirectObject(parse("<< /T (a) >>"));
            Obj b = pdf.makeIndirectObject(parse("<< /T (b) >>"));
            a.replaceKey("/Parent", b);
            b.replaceKey("/Parent", a);
            field.replaceKey("/Parent", a);
        }
        Obj kids = Obj::newArray();
        for (qsizetype i = 0; i < f.boxes.size(); ++i) {
            // A box past the end of f.pages goes on page 0; the page number indexes both the page
            // list and recipe.pages, so it must be below the count of pages.
            const int pageNo = i < f.pages.size() ? f.pages[i] : 0;
            Obj page = all[size_t(pageNo)].getObjectHandle();
            const double h = recipe.pages[pageNo].height();
            const QRectF& r = f.boxes[i];
            Obj widget = merged ? field : pdf.makeIndirectObject(Obj::newDictionary());
            widget.replaceKey("/Type", Obj::newName("/Annot"));
            widget.replaceKey("/Subtype", Obj::newName("/Widget"));
            widget.replaceKey("/F", Obj::newInteger(4));
            // Recipe boxes count down from the top, PDF rectangles up from the bottom, so y flips
            // against the box's own page height: box (40, 60, 300, 18) on an 842-high page becomes
            // [40 764 340 782].
            widget.replaceKey("/Rect", Obj::newArray(Obj::Rectangle(r.left(), h - r.bottom(), r.right(), h - r.top())));
            widget.replaceKey("/P", page);
            if (!merged) {
                widget.replaceKey("/Parent", field);
                kids.appendItem(widget);
            }
            // The page's /Annots array is made on its first widget and only appended to after
            // that.
            if (!page.getKey("/Annots").isArray()) {
                page.replaceKey("/Annots", Obj::newArray());
            }
            page.getKey("/Annots").appendItem(widget);
        }
        if (!merged) {
            field.replaceKey("/Kids", kids);
        }
        fields.appendItem(field);
    }
    Obj form = parse("<< /DR << /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                     "/Encoding /WinAnsiEncoding >> >> >> /DA (/Helv 10 Tf 0 g) >>");
    form.replaceKey("/Fields", fields);
    if (recipe.xfa) {
        form.replaceKey("/XFA", Obj::newStream(&pdf, std::string("<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">"
                                                                 "<template/></xdp:xdp>")));
    }
    // The catalogue gets /AcroForm only when there is a field or an XFA packet, and not when
    // noFormDictionary asks for widgets standing on their pages alone.
    if ((!recipe.fields.isEmpty() || recipe.xfa) && !recipe.noFormDictionary) {
        pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(form));
    }
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // Gives a fixed document ID instead of one that changes from write to write.
    writer.setStaticID(true);
    if (recipe.encrypted) {
        writer.setR6EncryptionParameters(recipe.userPassword.constData(), "owner", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
    }
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()), qsizetype(out->getSize()));
}

} // namespace FormPdf
