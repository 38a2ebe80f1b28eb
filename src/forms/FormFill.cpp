#include "FormFill.h"

#include "FieldNames.h"
#include "support/FileUtils.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QBuffer>
#include <QCoreApplication>

#include <algorithm>

namespace FormFill {

namespace {

using FieldNames::TKind;

void setName(TPlan& plan, const FormFields::TFormInfo& info, const QString& field, const QString& value)
{
    const FormFields::TField* f = info.find(field);
    // A read-only field is the template maker's own text.
    if (!f || f->readOnly || value.isEmpty()) {
        return;
    }
    const int limit = f->maxLength >= 0 ? std::min(f->maxLength, MaxValueLength) : MaxValueLength;
    if (value.size() > limit) {
        plan.issues << TIssue{TIssue::Kind::TooLong, f->caption(), int(value.size()), limit};
        return;
    }
    plan.values.insert(field, value);
}

} // namespace

TPlan Plan(const FormFields::TFormInfo& info, const TValues& values)
{
    TPlan plan;
    int slotCount = 0;
    int players = 0;
    int sides = 0;
    for (const FormFields::TField& f : info.fields) {
        const FieldNames::TName n = FieldNames::Parse(f.name);
        if (n.kind == TKind::Slot) {
            slotCount = std::max(slotCount, n.number);
        } else if (n.kind == TKind::Player) {
            players = std::max(players, n.number);
        } else if (n.kind == TKind::TeamHome || n.kind == TKind::TeamAway) {
            ++sides;
        }
    }
    setName(plan, info, FieldNames::Compose(TKind::Event), values.event);
    setName(plan, info, FieldNames::Compose(TKind::Date), values.date);
    setName(plan, info, FieldNames::Compose(TKind::Place), values.place);
    for (auto it = values.other.cbegin(); it != values.other.cend(); ++it) {
        if (FieldNames::Parse(it.key()).kind == TKind::Other) {
            setName(plan, info, it.key(), it.value());
        }
    }

    const QStringList& names = values.participants;
    const int lines = slotCount + players + sides;
    if (lines > 0 && names.isEmpty()) {
        plan.issues << TIssue{TIssue::Kind::NoNames, {}, 0, lines};
    }
    if (slotCount > 0) {
        QStringList arranged;
        if (slotCount >= Seeding::MinSlots && slotCount <= Seeding::MaxSlots) {
            arranged = Seeding::Arrange(names, slotCount, values.mode, names.isEmpty() ? QString() : values.byeWord);
        } else {
            if (slotCount > Seeding::MaxSlots && values.mode == Seeding::TMode::Seeded) {
                plan.issues << TIssue{TIssue::Kind::TooManyLines, {}, slotCount, Seeding::MaxSlots};
            }
            arranged = names.mid(0, slotCount);
        }
        for (int i = 0; i < arranged.size(); ++i) {
            setName(plan, info, FieldNames::Compose(TKind::Slot, i + 1), arranged[i]);
        }
        if (names.size() > slotCount) {
            plan.issues << TIssue{TIssue::Kind::TooManyNames, {}, int(names.size()), slotCount};
        }
    }
    if (players > 0) {
        for (int i = 0; i < std::min<int>(players, names.size()); ++i) {
            setName(plan, info, FieldNames::Compose(TKind::Player, i + 1), names[i]);
        }
        if (names.size() > players && slotCount == 0) {
            plan.issues << TIssue{TIssue::Kind::TooManyNames, {}, int(names.size()), players};
        }
    }
    if (sides > 0) {
        if (!names.isEmpty()) {
            setName(plan, info, FieldNames::Compose(TKind::TeamHome), names[0]);
        }
        if (names.size() > 1) {
            setName(plan, info, FieldNames::Compose(TKind::TeamAway), names[1]);
        }
        if (names.size() > 2 && slotCount == 0 && players == 0) {
            plan.issues << TIssue{TIssue::Kind::TooManyNames, {}, int(names.size()), 2};
        }
    }
    return plan;
}

QByteArray FilledPdf(const FormFields::TFormDocument& document, const QMap<QString, QString>& values,
                     QString* errorText)
{
    const auto fail = [&](const char* why) {
        if (errorText) {
            *errorText = QCoreApplication::translate("FormFill", why);
        }
        return QByteArray();
    };
    if (!document.document()) {
        return fail("The template cannot be filled.");
    }
    // A fresh document for every copy, so no value of an earlier fill can linger in this one.
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(document.data());
    if (!doc || doc->isLocked()) {
        return fail("The template cannot be read.");
    }
    for (int p = 0; p < doc->numPages(); ++p) {
        const std::unique_ptr<Poppler::Page> page = doc->page(p);
        if (!page) {
            return fail("The template cannot be read.");
        }
        for (const std::unique_ptr<Poppler::FormField>& field : page->formFields()) {
            if (field->type() != Poppler::FormField::FormText) {
                continue;
            }
            const auto it = values.constFind(field->fullyQualifiedName());
            if (it != values.constEnd()) {
                // Every widget of a field gets the text, so each draws its own appearance of it.
                static_cast<Poppler::FormFieldText*>(field.get())->setText(*it);
            }
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::unique_ptr<Poppler::PDFConverter> converter = doc->pdfConverter();
    converter->setOutputDevice(&buffer);
    converter->setPDFOptions(Poppler::PDFConverter::WithChanges);
    if (!converter->convert()) {
        return fail("The filled copy could not be made.");
    }
    buffer.close();
    return bytes;
}

bool WriteFilledPdf(const FormFields::TFormDocument& document, const QMap<QString, QString>& values,
                    const QString& target, QString* errorText)
{
    const QByteArray bytes = FilledPdf(document, values, errorText);
    return !bytes.isEmpty() && FileUtils::ReplaceFile(target, bytes, errorText);
}

} // namespace FormFill
