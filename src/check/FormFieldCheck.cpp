/*
 * Reads the text form fields of each PDF variant of an entry through FormFields::ReadFields and
 * turns them into findings. CheckFormFields sorts the variants by shown name and checks each
 * readable one on its own: slot numbering, boxes beyond their page, and names FieldNames
 * classifies as Other. It then compares each variant's set of field names with that of the first
 * readable variant. A variant whose read reports a problem other than NoFields is left out of both
 * the single checks and the comparison. The helpers only append to the vector they are given.
 */
#include "check/FormFieldCheck.h"

#include "forms/FieldNames.h"
#include "forms/FormFields.h"

#include <QSet>

#include <algorithm>

namespace CatalogueCheck {

namespace {

using FieldNames::TKind;

// Boxes drawn to the page's edge come out a hair beyond it after unit conversions.
constexpr double EdgeTolerance = 0.5;

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

// Joins with ", ": {3, 7} gives "3, 7"; an empty list gives an empty string.
QString numbers(const QList<int>& list)
{
    QStringList texts;
    for (int n : list) {
        texts << QString::number(n);
    }
    return texts.join(QStringLiteral(", "));
}

// Collects the number of every field parsed as a slot, and separately the numbers of fields that
// have more than one widget box.
void checkSlots(const QString& file, const FormFields::TFormInfo& info, std::vector<TFinding>& findings)
{
    QList<int> seen;
    QList<int> twice;
    for (const FormFields::TField& f : info.fields) {
        const FieldNames::TName n = FieldNames::Parse(f.name);
        if (n.kind != TKind::Slot) {
            continue;
        }
        seen << n.number;
        if (f.widgets.size() > 1) {
            twice << n.number;
        }
    }
    if (seen.isEmpty()) {
        return;
    }
    std::sort(seen.begin(), seen.end());
    QList<int> missing;
    // Walks 1 to the largest number and advances i over each one present. Slots 1, 2, 5 give 3 and
    // 4 as missing. A lowest slot above 1 makes every number below it missing.
    for (int n = 1, i = 0; n <= seen.back(); ++n) {
        if (i < seen.size() && seen[i] == n) {
            ++i;
        } else {
            missing << n;
        }
    }
    // Only the first ten missing numbers are named, followed by " ..." when there are more.
    if (!missing.isEmpty()) {
        findings.push_back(MakeFinding(TCode::FormSlotNumbers, file,
                                       QStringLiteral("the bracket's lines slot.1 to slot.") +
                                           QString::number(seen.back()) + QStringLiteral(" lack ") +
                                           numbers(missing.mid(0, 10)) +
                                           (missing.size() > 10 ? QStringLiteral(" ...") : QString()) +
                                           QStringLiteral(": seeding counts the lines from 1 without gaps")));
    }
    if (!twice.isEmpty()) {
        findings.push_back(MakeFinding(TCode::FormSlotNumbers, file,
                                       QStringLiteral("slot ") + numbers(twice.mid(0, 10)) +
                                           QStringLiteral(" has more than one box: each line of a bracket is one "
                                                          "player's place")));
    }
}

void checkBoxes(const QString& file, const FormFields::TFormInfo& info, std::vector<TFinding>& findings)
{
    for (const FormFields::TField& f : info.fields) {
        for (const FormFields::TWidget& w : f.widgets) {
            const QSizeF page = info.pageSizes.value(w.page);
            // The page rectangle is grown by EdgeTolerance on every side: on a 595 by 842 page a
            // box may reach from -0.5 to 595.5 across.
            const QRectF bounds =
                QRectF(QPointF(0, 0), page).adjusted(-EdgeTolerance, -EdgeTolerance, EdgeTolerance, EdgeTolerance);
            if (!bounds.contains(w.rect)) {
                findings.push_back(MakeFinding(TCode::FormFieldOutsidePage, file,
                                               QStringLiteral("the field ") + quoted(f.name) +
                                                   QStringLiteral(" lies outside page ") + QString::number(w.page + 1) +
                                                   QStringLiteral(", so what is filled in is not printed")));
                // One finding per field: the first box outside its page ends the look at that
                // field's other boxes.
                break;
            }
        }
    }
}

void checkNames(const QString& file, const FormFields::TFormInfo& info, std::vector<TFinding>& findings)
{
    for (const FormFields::TField& f : info.fields) {
        // Only names Parse classifies as Other are reported; LooksReserved chooses between the two
        // explanations.
        if (FieldNames::Parse(f.name).kind != TKind::Other) {
            continue;
        }
        findings.push_back(MakeFinding(
            TCode::FormFieldUnknown, file,
            QStringLiteral("the field ") + quoted(f.name) +
                (FieldNames::LooksReserved(f.name)
                     ? QStringLiteral(" looks like a name Brackora fills but is none (the names are lower case; "
                                      "slot and player numbers from 1 without leading zeros)")
                     : QStringLiteral(" is not one Brackora fills; the fill-in offers it under its alternative name "
                                      "or its own"))));
    }
}

QSet<QString> namesOf(const FormFields::TFormInfo& info)
{
    QSet<QString> names;
    for (const FormFields::TField& f : info.fields) {
        names.insert(f.name);
    }
    return names;
}

QString someOf(QSet<QString> names)
{
    // Sorted before cutting to five, so the text does not depend on the set's iteration order:
    // {"b","a"} gives "a", "b", each quoted.
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    for (QString& n : list) {
        n = quoted(n);
    }
    return list.mid(0, 5).join(QStringLiteral(", ")) + (list.size() > 5 ? QStringLiteral(" ...") : QString());
}

} // namespace

// The variants are taken by value, so they can be sorted here without changing the caller's.
std::vector<TFinding> CheckFormFields(std::vector<TPdfVariant> variants)
{
    // The first variant by name is the one the others are compared with, whatever order the folder lists.
    std::sort(variants.begin(), variants.end(),
              [](const TPdfVariant& a, const TPdfVariant& b) { return a.shownFile < b.shownFile; });
    std::vector<TFinding> findings;
    const TPdfVariant* first = nullptr;
    QSet<QString> firstNames;
    for (const TPdfVariant& variant : variants) {
        const FormFields::TFormInfo info = FormFields::ReadFields(variant.path);
        // NoFields still goes on: its empty name set can become the reference or differ from it.
        if (info.problem != FormFields::TProblem::None && info.problem != FormFields::TProblem::NoFields) {
            continue;
        }
        checkSlots(variant.shownFile, info, findings);
        checkBoxes(variant.shownFile, info, findings);
        checkNames(variant.shownFile, info, findings);
        const QSet<QString> names = namesOf(info);
        // first points into the sorted vector, which the loop does not change. The reference is
        // the first variant by name that reads, not necessarily variants[0].
        if (!first) {
            first = &variant;
            firstNames = names;
        } else if (names != firstNames) {
            QString text = QStringLiteral("the fields differ from those of ") + first->shownFile;
            // Set differences both ways, each listed only when non-empty.
            if (const QSet<QString> extra = names - firstNames; !extra.isEmpty()) {
                text += QStringLiteral("; only here: ") + someOf(extra);
            }
            if (const QSet<QString> lacking = firstNames - names; !lacking.isEmpty()) {
                text += QStringLiteral("; only there: ") + someOf(lacking);
            }
            findings.push_back(MakeFinding(TCode::FormFieldsDiffer, variant.shownFile,
                                           text + QStringLiteral(": every size and orientation is filled alike")));
        }
    }
    return findings;
}

} // namespace CatalogueCheck
