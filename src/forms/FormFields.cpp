/*
 * Reads a PDF's bytes from a file or from memory, within MaxFileSize, and runs them through load.
 * load sorts a file that offers nothing to fill into a TProblem and collects its text fields, with
 * each widget's page and box. The order in load matters: poppler is silenced, the file is opened,
 * encryption is checked, and FieldTree::Sound must pass before any field name is asked for.
 * m_document is kept only when every page was read, so FormFill::FilledPdf refuses a document
 * whose load stopped early.
 */
#include "FormFields.h"

#include "forms/FieldTree.h"
#include "support/FileUtils.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QHash>

#include <mutex>

namespace FormFields {

namespace {

// Poppler reports every oddity of a damaged file on stderr; the reader says what matters in its own terms.
void quietPoppler()
{
    // call_once installs the empty handler a single time, even when several threads load at once.
    static std::once_flag once;
    std::call_once(once, [] { Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant()); });
}

} // namespace

QString TField::caption() const
{
    // An altName made only of whitespace counts as none, so the field's name is shown instead.
    return altName.trimmed().isEmpty() ? name : altName;
}

const TField* TFormInfo::find(const QString& name) const
{
    // load keeps names unique, so the first match is the only one.
    for (const TField& f : fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// These are defined here rather than in the header, because unique_ptr needs Poppler::Document
// complete, and the header only declares it.
TFormDocument::TFormDocument() = default;
TFormDocument::~TFormDocument() = default;
TFormDocument::TFormDocument(TFormDocument&&) noexcept = default;
TFormDocument& TFormDocument::operator=(TFormDocument&&) noexcept = default;

TFormDocument TFormDocument::FromFile(const QString& path)
{
    TFormDocument doc;
    QString error;
    // Only a successful read reaches load. TooLarge leaves detail empty, and every other failure
    // is Unreadable with the system's words.
    switch (FileUtils::ReadFileBytes(path, MaxFileSize, doc.m_data, error)) {
    case FileUtils::TReadStatus::Read:
        doc.load();
        break;
    case FileUtils::TReadStatus::TooLarge:
        doc.m_info.problem = TProblem::TooLarge;
        break;
    default:
        doc.m_info.problem = TProblem::Unreadable;
        doc.m_info.detail = error;
        break;
    }
    return doc;
}

TFormDocument TFormDocument::FromData(const QByteArray& data)
{
    TFormDocument doc;
    // This is the same limit FromFile applies. Oversized data is never stored.
    if (data.size() > MaxFileSize) {
        doc.m_info.problem = TProblem::TooLarge;
        return doc;
    }
    doc.m_data = data;
    doc.load();
    return doc;
}

void TFormDocument::load()
{
    quietPoppler();
    // The reset makes load start from empty info. Damaged is set first, so any early return below
    // reports it.
    m_info = TFormInfo();
    m_info.problem = TProblem::Damaged;
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(m_data);
    if (!document) {
        // Poppler gives no document for a file it cannot open at all; an encrypted one is among them when no
        // empty password opens it, so look for the encryption dictionary's mark before calling it damaged.
        if (m_data.startsWith("%PDF") && m_data.contains("/Encrypt")) {
            m_info.problem = TProblem::Encrypted;
        }
        return;
    }
    if (document->isLocked() || document->isEncrypted()) {
        m_info.problem = TProblem::Encrypted;
        return;
    }
    // Poppler makes fields of the pages' widget boxes even without a form dictionary, so every file is looked over.
    if (!FieldTree::Sound(m_data)) {
        return;
    }
    const int pages = document->numPages();
    // A PDF with no pages stays Damaged.
    if (pages <= 0) {
        return;
    }
    int widgets = 0;
    // Maps each full name to its index in fields, so the widgets of one field gather under the
    // entry its first widget created.
    QHash<QString, qsizetype> byName;
    for (int p = 0; p < pages; ++p) {
        const std::unique_ptr<Poppler::Page> page = document->page(p);
        // A page that cannot be read drops everything collected so far, and the problem stays
        // Damaged.
        if (!page) {
            m_info.fields.clear();
            return;
        }
        const QSizeF size = page->pageSizeF();
        m_info.pageSizes << size;
        for (const std::unique_ptr<Poppler::FormField>& field : page->formFields()) {
            // Widgets of every type are counted, checkboxes and buttons too, before the filtering
            // below. The 4001st widget ends the read.
            if (++widgets > MaxWidgets) {
                m_info.fields.clear();
                m_info.problem = TProblem::TooManyFields;
                return;
            }
            if (field->type() != Poppler::FormField::FormText) {
                continue;
            }
            const auto* text = static_cast<const Poppler::FormFieldText*>(field.get());
            // File-select text fields are left out, as is every non-text field above.
            if (text->textType() == Poppler::FormFieldText::FileSelect) {
                continue;
            }
            // poppler gives the box as fractions of the page; it is stored in points, for example
            // 0.1 × 595 = 59.5.
            const TWidget widget{p, BoxInPoints(field->rect(), size)};
            const QString name = field->fullyQualifiedName();
            auto at = byName.constFind(name);
            if (at == byName.constEnd()) {
                TField f;
                f.name = name;
                f.altName = field->uiName();
                f.maxLength = text->maximumLength();
                f.readOnly = field->isReadOnly();
                at = byName.insert(name, m_info.fields.size());
                m_info.fields << f;
            }
            // A field drawn on several pages or places collects one widget for each.
            m_info.fields[*at].widgets << widget;
        }
    }
    if (!m_info.fields.isEmpty()) {
        m_info.problem = TProblem::None;
    } else {
        // XfaOnly is reported only when no text field of the PDF's own kind was found.
        m_info.problem = document->formType() == Poppler::Document::XfaForm ? TProblem::XfaOnly : TProblem::NoFields;
    }
    m_document = std::move(document);
}

TFormInfo ReadFields(const QString& path)
{
    // The document lives only for this call; only its info is kept.
    return TFormDocument::FromFile(path).info();
}

} // namespace FormFields
