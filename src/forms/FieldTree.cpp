/*
 * Checks a PDF with qpdf before poppler is asked for its field names. The file is loaded with
 * repair turned off, and warnings are silenced but still counted. The field tree is walked
 * depth-first from /AcroForm /Fields on an explicit stack, and every field's /Parent chain must
 * end within the depth bound. The widgets in each page's /Annots get the same parent check. Any
 * warning, exception, over-deep tree or ring gives false.
 */
#include "forms/FieldTree.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <set>
#include <vector>

namespace FieldTree {

namespace {

// A chain of parent fields longer than this is no form anyone drew.
constexpr int MaxFieldDepth = 32;

// Follows /Parent until it reaches something that is not a dictionary. A chain longer than
// MaxFieldDepth fails, and so does a chain that meets an indirect object a second time, which is a
// ring.
bool parentsEnd(QPDFObjectHandle object)
{
    std::set<QPDFObjGen> seen;
    for (int depth = 0; object.isDictionary(); ++depth) {
        if (depth > MaxFieldDepth || (object.isIndirect() && !seen.insert(object.getObjGen()).second)) {
            return false;
        }
        object = object.getKey("/Parent");
    }
    return true;
}

} // namespace

bool Sound(const QByteArray& data)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Without recovery, a damaged file fails here or leaves a warning, rather than being
        // mended in some way poppler may not repeat.
        pdf.setAttemptRecovery(false);
        pdf.processMemoryFile("template", data.constData(), size_t(data.size()));
        // A field reached twice through shared /Kids is walked only once, which also stops a ring
        // made through /Kids.
        std::set<QPDFObjGen> visited;
        std::vector<std::pair<QPDFObjectHandle, int>> pending;
        // qpdf counts a key looked up in what is no dictionary as a warning: look only where there is one.
        QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
        QPDFObjectHandle fields = form.isDictionary() ? form.getKey("/Fields") : QPDFObjectHandle::newNull();
        if (fields.isArray()) {
            for (int i = 0; i < fields.getArrayNItems(); ++i) {
                pending.emplace_back(fields.getArrayItem(i), 0);
            }
        }
        while (!pending.empty()) {
            auto [field, depth] = pending.back();
            pending.pop_back();
            if (!field.isDictionary() || (field.isIndirect() && !visited.insert(field.getObjGen()).second)) {
                continue;
            }
            // depth counts /Kids levels below /Fields, and the parent check covers the chain
            // upward.
            if (depth > MaxFieldDepth || !parentsEnd(field)) {
                return false;
            }
            QPDFObjectHandle kids = field.getKey("/Kids");
            for (int i = 0; kids.isArray() && i < kids.getArrayNItems(); ++i) {
                pending.emplace_back(kids.getArrayItem(i), depth + 1);
            }
        }
        // A widget listed on a page but absent from /Fields still has a /Parent chain that poppler
        // follows.
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            QPDFObjectHandle annots = page.getObjectHandle().getKey("/Annots");
            for (int i = 0; annots.isArray() && i < annots.getArrayNItems(); ++i) {
                if (!parentsEnd(annots.getArrayItem(i))) {
                    return false;
                }
            }
        }
        // A clean walk can still fail here, for example when the file itself gave qpdf cause to
        // warn while it was read.
        return !pdf.anyWarnings();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace FieldTree
