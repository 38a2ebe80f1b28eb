#pragma once

#include "FormFields.h"
#include "Seeding.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Fills a template's text fields: which text goes into which field, what cannot be filled as asked, and the
// filled copy as bytes or as a file. The template itself is only ever read.
namespace FormFill {

// What the person typed.
struct TValues
{
    QString event;
    QString date;
    QString place;
    QStringList participants; // already split into names (Seeding::ParseParticipants)
    Seeding::TMode mode = Seeding::TMode::Seeded;
    QString byeWord;              // shown on the lines of absent seeds
    QMap<QString, QString> other; // fields Brackora does not know, by field name
};

// A value longer than this is refused even for a field without a limit of its own: no line of a printed
// sheet holds it, and laying it out would only cost time.
inline constexpr int MaxValueLength = 4096;

// Something that keeps the copy from being filled exactly as asked. Nothing is ever shortened: a value too long
// for its field leaves the field empty, and names beyond the lines are not written.
struct TIssue
{
    enum class Kind {
        TooManyNames, // count names for limit lines (slots, players or the two sides)
        NoNames,      // the template has lines for names and the list is empty
        TooLong,      // field's value has count characters, the field takes limit
        TooManyLines, // the template's slot.N go beyond the seeding's limit; the names go in list order
    };
    Kind kind = Kind::TooManyNames;
    QString field; // for TooLong: the field's caption
    int count = 0;
    int limit = 0;

    bool operator==(const TIssue&) const = default;
};

struct TPlan
{
    QMap<QString, QString> values; // field name -> text; fields left out stay as they are
    QList<TIssue> issues;
};

// Decides every field's text. Slots: the highest slot.N is the number of lines (missing numbers get nothing);
// players in list order; team.home and team.away the first two names. Read-only fields are left as they are.
TPlan Plan(const FormFields::TFormInfo& info, const TValues& values);

// What a filled copy keeps of its fields. Fillable: the fields, holding the values, so a PDF editor can still
// change them (Save as, the drag). Flat: the values drawn into the pages and the fields gone, for QtPdf, which
// the preview and the printer draw with and which draws no form fields.
enum class TCopy { Fillable, Flat };

// The document with the values set in every widget of their fields, as PDF bytes; empty when poppler could not
// write it (why in errorText). The document's own data are not changed.
QByteArray FilledPdf(const FormFields::TFormDocument& document, const QMap<QString, QString>& values,
                     QString* errorText = nullptr, TCopy copy = TCopy::Fillable);

// Writes the filled copy to target whole or not at all (a new file renamed over the name once written).
bool WriteFilledPdf(const FormFields::TFormDocument& document, const QMap<QString, QString>& values,
                    const QString& target, QString* errorText = nullptr, TCopy copy = TCopy::Fillable);

} // namespace FormFill
