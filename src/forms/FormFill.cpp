#include "FormFill.h"

#include "FieldNames.h"
#include "PdfFlatten.h"
#include "support/FileUtils.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

// The lines that hold names of one kind: a bracket's slots, a table's players, the two sides.
int nameGroup(const QString& field)
{
    switch (FieldNames::Parse(field).kind) {
    case TKind::Slot:
        return 1;
    case TKind::Player:
        return 2;
    case TKind::TeamHome:
    case TKind::TeamAway:
        return 3;
    default:
        return 0;
    }
}

struct TNameWidget
{
    Poppler::FormFieldText* field = nullptr;
    QRectF box; // in points
    QString text;
};

// Names of one kind drawn at sizes that sit together. Left to size itself, each line would give a short name or
// the bye word the box's full height and a long name a fraction of it. Each line's size is the largest at
// which its name fits its box, reckoned the way poppler sizes a line alone (the box less its border and
// padding) with a wide sans face and some room to spare, so a narrower face fits too; but no line is drawn
// larger than the typical (median) name of its kind. Lines with a size of their own keep it.
void evenNameSizes(const std::vector<TNameWidget>& widgets)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return; // no fonts to measure with
    }
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPointSizeF(100);
    const QFontMetricsF metrics(face);
    // A field with several widgets has one size for all: the one that fits the smallest.
    std::map<Poppler::FormFieldText*, double> fits;
    std::map<int, std::vector<double>> groupFits;
    std::map<QString, double> fieldFits;
    for (const TNameWidget& widget : widgets) {
        const int group = nameGroup(widget.field->fullyQualifiedName());
        if (group == 0 || widget.field->getFontSize() > 0 ||
            widget.field->textType() != Poppler::FormFieldText::Normal) {
            continue;
        }
        const double advance = metrics.horizontalAdvance(widget.text) / 100 / 0.92;
        double fit = widget.box.height() - 2;
        if (advance > 0) {
            fit = std::min(fit, (widget.box.width() - 6) / advance);
        }
        fits[widget.field] = fit;
        groupFits[group].push_back(fit);
        const QString name = widget.field->fullyQualifiedName();
        const auto known = fieldFits.find(name);
        fieldFits[name] = known == fieldFits.end() ? fit : std::min(known->second, fit);
    }
    std::map<int, double> caps;
    for (auto& [group, values] : groupFits) {
        std::sort(values.begin(), values.end());
        caps[group] = values[values.size() / 2];
    }
    for (const auto& [field, fit] : fits) {
        const QString name = field->fullyQualifiedName();
        const int size = int(std::floor(std::min(fieldFits[name], caps[nameGroup(name)])));
        if (size >= 1) {
            field->setFontSize(size);
        }
    }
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
                     QString* errorText, TCopy copy)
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
    // The pages and their fields are kept until every text is set: the sizes are settled over all of them first.
    std::vector<std::unique_ptr<Poppler::Page>> pages;
    std::vector<std::unique_ptr<Poppler::FormField>> fields;
    std::vector<TNameWidget> widgets;
    for (int p = 0; p < doc->numPages(); ++p) {
        std::unique_ptr<Poppler::Page> page = doc->page(p);
        if (!page) {
            return fail("The template cannot be read.");
        }
        const QSizeF points = page->pageSizeF();
        for (std::unique_ptr<Poppler::FormField>& field : page->formFields()) {
            if (field->type() != Poppler::FormField::FormText) {
                continue;
            }
            const auto it = values.constFind(field->fullyQualifiedName());
            if (it != values.constEnd()) {
                widgets.push_back({static_cast<Poppler::FormFieldText*>(field.get()),
                                   FormFields::BoxInPoints(field->rect(), points), *it});
                fields.push_back(std::move(field));
            }
        }
        pages.push_back(std::move(page));
    }
    evenNameSizes(widgets);
    for (const TNameWidget& widget : widgets) {
        // Every widget of a field gets the text, so each draws its own appearance of it.
        widget.field->setText(widget.text);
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
    if (copy == TCopy::Flat) {
        QString texts;
        for (const QString& value : values) {
            texts += value;
        }
        bytes = PdfFlatten::Flattened(bytes, texts);
        if (bytes.isEmpty()) {
            return fail("The filled copy could not be made.");
        }
    }
    return bytes;
}

bool WriteFilledPdf(const FormFields::TFormDocument& document, const QMap<QString, QString>& values,
                    const QString& target, QString* errorText, TCopy copy)
{
    const QByteArray bytes = FilledPdf(document, values, errorText, copy);
    return !bytes.isEmpty() && FileUtils::ReplaceFile(target, bytes, errorText);
}

} // namespace FormFill
