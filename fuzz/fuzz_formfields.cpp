// A PDF's text form fields over hostile bytes, read as the fill-in reads a template: whatever the file, the
// reader ends with fields or with a reason for none, never both; every box lies on a page the file has; no
// name is listed twice; the count stays within the limit; and a plan over the fields fills only fields that
// are there, with no value beyond its field's limit.
#include "FuzzInput.h"
#include "forms/FormFields.h"
#include "forms/FormFill.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const FormFields::TFormDocument doc = FormFields::TFormDocument::FromData(bytes);
    const FormFields::TFormInfo& info = doc.info();

    FuzzInput::Check((info.problem == FormFields::TProblem::None) == !info.fields.isEmpty(),
                     "fields exactly when there is no reason against them");
    QSet<QString> names;
    int widgets = 0;
    for (const FormFields::TField& field : info.fields) {
        FuzzInput::Check(!names.contains(field.name), "each name is listed once");
        names.insert(field.name);
        FuzzInput::Check(!field.widgets.isEmpty(), "a listed field has a box");
        for (const FormFields::TWidget& widget : field.widgets) {
            ++widgets;
            FuzzInput::Check(widget.page >= 0 && widget.page < info.pageSizes.size(), "a box is on a page");
        }
    }
    FuzzInput::Check(widgets <= FormFields::MaxWidgets, "no more boxes than the limit");

    FormFill::TValues values;
    values.event = QStringLiteral("Event");
    values.participants = {QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Čeněk")};
    values.byeWord = QStringLiteral("bye");
    const FormFill::TPlan plan = FormFill::Plan(info, values);
    for (auto it = plan.values.cbegin(); it != plan.values.cend(); ++it) {
        const FormFields::TField* field = info.find(it.key());
        FuzzInput::Check(field, "only fields that are there are filled");
        FuzzInput::Check(field->maxLength < 0 || it.value().size() <= field->maxLength,
                         "no value beyond its field's limit");
    }
    return 0;
}
