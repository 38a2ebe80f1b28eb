/*
 * Tests filling PDF forms with participant names. FormFill::Plan turns a read TFormInfo and
 * TValues into field values and issues, and FilledPdf or WriteFilledPdf writes those values into a
 * copy of the template, fillable or flat. The plan rows use made-up field lists with no PDF behind
 * them. The other tests build PDFs with FormPdf or take the sample bracket, then read the result
 * back through Poppler, QtPdf or pdftotext. main sets up an offscreen GUI application first, since
 * the sample drawing measures its texts.
 */
#include "FormPdf.h"
#include "FormWriters.h"
#include "forms/FormFill.h"

#include <poppler-form.h>
#include <poppler-qt6.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using FormFields::TFormDocument;
using FormFill::TIssue;
using Seeding::TMode;

namespace {

// The sample generator's 16-line bracket on A4, with its fields, as the Czech catalogue has it.
TFormDocument sampleBracket()
{
    // The tests below rely on this reading with no problem and having an event field and slot
    // fields on page 0.
    return TFormDocument::FromData(SampleGen::SampleBracketPdf(16, QStringLiteral("CS"), 1));
}

// Dark pixels inside box (points, top-left origin) of the first page as the preview's renderer draws it.
int inkIn(const QByteArray& pdf, const QRectF& box)
{
    // The bytes go through a QBuffer because QPdfDocument is loaded from a device here.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QSizeF points = document.pagePointSize(0);
    QPdfDocumentRenderOptions options;
    // Asks QtPdf to draw annotations too, so whatever it draws of the form widgets is counted.
    options.setRenderFlags(QPdfDocumentRenderOptions::RenderFlag::Annotations);
    // The page comes on a transparent ground, which as grey would count as ink.
    QImage page(points.toSize() * 2, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, document.render(0, page.size(), options));
    int ink = 0;
    // The box in pixels, shrunk by two on each side so its edges are not counted: a box at (40,
    // 60, 300, 18) becomes x 82 to 677, y 122 to 153.
    const QRect inside = QRectF(box.topLeft() * 2, box.size() * 2).toRect().adjusted(2, 2, -2, -2);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // A pixel with lightness below 100 out of 255 counts as ink.
            ink += page.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
    }
    return ink;
}

} // namespace

class TestFormFill final : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void readOnlyFieldLeftAlone();
    void bothWidgetsOfAFieldFilled();
    void scriptsNeverRun();
    void sourceNeverChanged();
    void seededSampleBracket_data();
    void seededSampleBracket();
    void lineSizesSitTogether();
    void flatCopyShowsTheValuesToThePreview();
};

namespace {

// Builds a TFormInfo with no PDF behind it: each name becomes a field with one 100 by 10 widget on
// page 0 and the same maxLength, so Plan can be checked on its own.
FormFields::TFormInfo infoWith(const QStringList& names, int maxLength = -1)
{
    FormFields::TFormInfo info;
    info.problem = FormFields::TProblem::None;
    for (const QString& n : names) {
        FormFields::TField f;
        f.name = n;
        f.maxLength = maxLength;
        f.widgets << FormFields::TWidget{0, QRectF(0, 0, 100, 10)};
        info.fields << f;
    }
    return info;
}

// Gives event, date and place, then slot.1 to slot.n.
QStringList slotFields(int n)
{
    QStringList names{QStringLiteral("event"), QStringLiteral("date"), QStringLiteral("place")};
    for (int i = 1; i <= n; ++i) {
        names << QStringLiteral("slot.%1").arg(i);
    }
    return names;
}

// Participants N1 to Nn, so the expected values show which list position went to which line.
QStringList names(int n)
{
    QStringList list;
    for (int i = 1; i <= n; ++i) {
        list << QStringLiteral("N%1").arg(i);
    }
    return list;
}

using Values = QMap<QString, QString>;

// The texts of every text widget of a PDF, by field name; a field whose widgets differ shows them joined by '|'.
Values widgetTexts(const QByteArray& pdf)
{
    Values texts;
    // A PDF that Poppler cannot load gives an empty map.
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(pdf);
    for (int p = 0; doc && p < doc->numPages(); ++p) {
        for (const auto& field : doc->page(p)->formFields()) {
            if (field->type() == Poppler::FormField::FormText) {
                const QString t = static_cast<const Poppler::FormFieldText*>(field.get())->text();
                const QString name = field->fullyQualifiedName();
                // The first widget's text is stored; a later widget with a different text is
                // appended after '|', so texts A and B give A|B, while A and A give A.
                texts[name] = texts.contains(name) && texts[name] != t ? texts[name] + u'|' + t : t;
            }
        }
    }
    return texts;
}

} // namespace

// Each row gives the form's field names, a maxLength for every field but the first (-1 for none),
// the participants, the mode and the event text. It also gives the values Plan must produce and
// the issues it must report; the bye word is always "bye".
void TestFormFill::plan_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QStringList>("participants");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("event");
    QTest::addColumn<Values>("expected");
    QTest::addColumn<QList<TIssue>>("issues");

    const QString bye = QStringLiteral("bye");
    // Seeded on four lines puts seed 1 on slot.1, 4 on slot.2, 2 on slot.3 and 3 on slot.4; date
    // and place have nothing to fill and are absent from the map.
    QTest::newRow("four seeded") << slotFields(4) << -1 << names(4) << int(TMode::Seeded) << QStringLiteral("Cup")
                                 << Values{{QStringLiteral("event"), QStringLiteral("Cup")},
                                           {QStringLiteral("slot.1"), QStringLiteral("N1")},
                                           {QStringLiteral("slot.2"), QStringLiteral("N4")},
                                           {QStringLiteral("slot.3"), QStringLiteral("N2")},
                                           {QStringLiteral("slot.4"), QStringLiteral("N3")}}
                                 << QList<TIssue>{};
    // With three names, the missing fourth seed becomes the bye word on the line opposite seed 1.
    QTest::newRow("three of four: seed 1 has the bye")
        << slotFields(4) << -1 << names(3) << int(TMode::Seeded) << QString()
        << Values{{QStringLiteral("slot.1"), QStringLiteral("N1")},
                  {QStringLiteral("slot.2"), bye},
                  {QStringLiteral("slot.3"), QStringLiteral("N2")},
                  {QStringLiteral("slot.4"), QStringLiteral("N3")}}
        << QList<TIssue>{};
    // The TooManyNames issue carries the count of names given and the count of lines: 6 and 4.
    QTest::newRow("too many names: told, the first four placed")
        << slotFields(4) << -1 << names(6) << int(TMode::AsListed) << QString()
        << Values{{QStringLiteral("slot.1"), QStringLiteral("N1")},
                  {QStringLiteral("slot.2"), QStringLiteral("N2")},
                  {QStringLiteral("slot.3"), QStringLiteral("N3")},
                  {QStringLiteral("slot.4"), QStringLiteral("N4")}}
        << QList<TIssue>{{TIssue::Kind::TooManyNames, {}, 6, 4}};
    // No names but slot lines give NoNames with 0 and 4, and no bye words are placed either.
    QTest::newRow("empty list: told, no bye words")
        << slotFields(4) << -1 << QStringList{} << int(TMode::Seeded) << QStringLiteral("Cup")
        << Values{{QStringLiteral("event"), QStringLiteral("Cup")}} << QList<TIssue>{{TIssue::Kind::NoNames, {}, 0, 4}};
    QTest::newRow("no lines for names: the list is not needed")
        << QStringList{QStringLiteral("event")} << -1 << QStringList{} << int(TMode::Seeded) << QStringLiteral("Cup")
        << Values{{QStringLiteral("event"), QStringLiteral("Cup")}} << QList<TIssue>{};
    // The limit 5 falls on the slots only; the second name has 10 characters, so slot.2 stays
    // empty and TooLong reports that field with 10 and 5.
    QTest::newRow("too long for the field: left empty, told")
        << slotFields(2) << 5 << QStringList{QStringLiteral("Anna"), QStringLiteral("Bartoloměj")}
        << int(TMode::AsListed) << QStringLiteral("Cup")
        << Values{{QStringLiteral("event"), QStringLiteral("Cup")}, {QStringLiteral("slot.1"), QStringLiteral("Anna")}}
        << QList<TIssue>{{TIssue::Kind::TooLong, QStringLiteral("slot.2"), 10, 5}};
    // With no field limit FormFill::MaxValueLength is the cap: a 1,048,576-character name is left
    // out and reported against it.
    QTest::newRow("a megabyte, no field limit")
        << slotFields(2) << -1 << QStringList{QString(1 << 20, u'x'), QStringLiteral("B")} << int(TMode::AsListed)
        << QString() << Values{{QStringLiteral("slot.2"), QStringLiteral("B")}}
        << QList<TIssue>{{TIssue::Kind::TooLong, QStringLiteral("slot.1"), 1 << 20, FormFill::MaxValueLength}};
    // player and team fields take names in list order; with two names player.3 is left empty,
    // without a bye.
    QTest::newRow("round robin and sides")
        << QStringList{QStringLiteral("player.1"), QStringLiteral("player.2"), QStringLiteral("player.3"),
                       QStringLiteral("team.home"), QStringLiteral("team.away")}
        << -1 << names(2) << int(TMode::Seeded) << QString()
        << Values{{QStringLiteral("player.1"), QStringLiteral("N1")},
                  {QStringLiteral("player.2"), QStringLiteral("N2")},
                  {QStringLiteral("team.home"), QStringLiteral("N1")},
                  {QStringLiteral("team.away"), QStringLiteral("N2")}}
        << QList<TIssue>{};
    // With only two sides, a third name gives TooManyNames with 3 and 2.
    QTest::newRow("sides: a third name is too many")
        << QStringList{QStringLiteral("team.home"), QStringLiteral("team.away")} << -1 << names(3) << int(TMode::Seeded)
        << QString()
        << Values{{QStringLiteral("team.home"), QStringLiteral("N1")},
                  {QStringLiteral("team.away"), QStringLiteral("N2")}}
        << QList<TIssue>{{TIssue::Kind::TooManyNames, {}, 3, 2}};
    // The bracket size comes from the highest slot number, 4, not from the count of slots, 3: seed
    // 2 belongs on slot.3, which has no field, so N2 is not placed.
    QTest::newRow("a gap in the slots: the highest counts")
        << QStringList{QStringLiteral("slot.1"), QStringLiteral("slot.2"), QStringLiteral("slot.4")} << -1 << names(4)
        << int(TMode::Seeded) << QString()
        << Values{{QStringLiteral("slot.1"), QStringLiteral("N1")},
                  {QStringLiteral("slot.2"), QStringLiteral("N4")},
                  {QStringLiteral("slot.4"), QStringLiteral("N3")}}
        << QList<TIssue>{};
}

void TestFormFill::plan()
{
    QFETCH(QStringList, fields);
    QFETCH(int, maxLength);
    QFETCH(QStringList, participants);
    QFETCH(int, mode);
    QFETCH(QString, event);
    QFETCH(Values, expected);
    QFETCH(QList<TIssue>, issues);

    FormFill::TValues values;
    values.event = event;
    values.participants = participants;
    values.mode = TMode(mode);
    values.byeWord = QStringLiteral("bye");
    FormFields::TFormInfo info = infoWith(fields, maxLength);
    // Only the first field, the event, is freed from the limit, so the limit lands on the name
    // lines.
    if (maxLength >= 0) {
        info.fields[0].maxLength = -1; // the event keeps no limit
    }
    const FormFill::TPlan plan = FormFill::Plan(info, values);
    QCOMPARE(plan.values, expected);
    QCOMPARE(plan.issues, issues);
}

void TestFormFill::readOnlyFieldLeftAlone()
{
    FormFields::TFormInfo info = infoWith({QStringLiteral("event"), QStringLiteral("date")});
    // A read-only field gets no value even though an event text is given for it.
    info.fields[0].readOnly = true;
    FormFill::TValues values;
    values.event = QStringLiteral("Cup");
    values.date = QStringLiteral("Today");
    const FormFill::TPlan plan = FormFill::Plan(info, values);
    QCOMPARE(plan.values, (Values{{QStringLiteral("date"), QStringLiteral("Today")}}));
}

void TestFormFill::bothWidgetsOfAFieldFilled()
{
    FormPdf::TPdfRecipe recipe;
    FormPdf::TFieldRecipe player =
        FormPdf::Field(QStringLiteral("player.1"), {}, {QRectF(40, 100, 150, 16), QRectF(300, 60, 60, 16)});
    recipe.fields = {player, FormPdf::Field(QStringLiteral("player.2"), {}, {QRectF(40, 120, 150, 16)}),
                     FormPdf::Field(QStringLiteral("Umpire"))};
    const TFormDocument doc = TFormDocument::FromData(FormPdf::Make(recipe));
    QCOMPARE(doc.info().problem, FormFields::TProblem::None);

    FormFill::TValues values;
    values.participants = {QStringLiteral("Žaneta Čížková"), QStringLiteral("Ödön")};
    // other fills fields by name, but player.1, which the participants already fill, keeps the
    // participant's value.
    values.other = {{QStringLiteral("Umpire"), QStringLiteral("Řehoř")},
                    {QStringLiteral("player.1"), QStringLiteral("not by name")}};
    const FormFill::TPlan plan = FormFill::Plan(doc.info(), values);
    QVERIFY(plan.issues.isEmpty());
    QString error;
    // On failure FilledPdf returns empty bytes and puts the reason in error.
    const QByteArray filled = FormFill::FilledPdf(doc, plan.values, &error);
    QVERIFY2(!filled.isEmpty(), qPrintable(error));
    QCOMPARE(widgetTexts(filled), (Values{{QStringLiteral("player.1"), QStringLiteral("Žaneta Čížková")},
                                          {QStringLiteral("player.2"), QStringLiteral("Ödön")},
                                          {QStringLiteral("Umpire"), QStringLiteral("Řehoř")}}));

    // Each fill starts from the template: a value left out now is not carried over from the last fill.
    const QByteArray again = FormFill::FilledPdf(doc, {{QStringLiteral("player.2"), QStringLiteral("Eva")}});
    QCOMPARE(widgetTexts(again), (Values{{QStringLiteral("player.1"), QString()},
                                         {QStringLiteral("player.2"), QStringLiteral("Eva")},
                                         {QStringLiteral("Umpire"), QString()}}));
}

void TestFormFill::scriptsNeverRun()
{
    // Keystroke, format and calculate scripts would each change the value; an open action would run first.
    FormPdf::TPdfRecipe recipe;
    FormPdf::TFieldRecipe scripted = FormPdf::Field(QStringLiteral("event"));
    scripted.extra = "/AA << /K << /S /JavaScript /JS (event.value = 'K';) >> /F << /S /JavaScript /JS "
                     "(event.value = 'F';) >> /C << /S /JavaScript /JS (event.value = 'C';) >> >>";
    recipe.fields = {scripted};
    QByteArray pdf = FormPdf::Make(recipe);
    const TFormDocument doc = TFormDocument::FromData(pdf);
    QCOMPARE(doc.info().problem, FormFields::TProblem::None);
    const QByteArray filled = FormFill::FilledPdf(doc, {{QStringLiteral("event"), QStringLiteral("Open 2026")}});
    // Each script would set a different letter, so any that ran would show here instead of the
    // given text.
    QCOMPARE(widgetTexts(filled).value(QStringLiteral("event")), QStringLiteral("Open 2026"));
    QVERIFY(filled.contains("event.value = 'F';")); // kept as data, never run
}

void TestFormFill::sourceNeverChanged()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FormPdf::TPdfRecipe recipe;
    recipe.fields = {FormPdf::Field(QStringLiteral("event"))};
    const QString source = dir.filePath(QStringLiteral("template.pdf"));
    const QByteArray original = FormPdf::Make(recipe);
    {
        QFile f(source);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The inner scope closes the file, so its bytes are on disk before FromFile reads them.
        f.write(original);
    }
    const TFormDocument doc = TFormDocument::FromFile(source);
    const QString target = dir.filePath(QStringLiteral("filled.pdf"));
    QString error;
    QVERIFY2(FormFill::WriteFilledPdf(doc, {{QStringLiteral("event"), QStringLiteral("Final")}}, target, &error),
             qPrintable(error));
    QFile s(source);
    QVERIFY(s.open(QIODevice::ReadOnly));
    // The template must match byte for byte after the filled copy has been written next to it.
    QCOMPARE(s.readAll(), original);
    QCOMPARE(widgetTexts(TFormDocument::FromFile(target).data()).value(QStringLiteral("event")),
             QStringLiteral("Final"));

    // A target that cannot be written leaves nothing behind and says why.
    const QString blocked = dir.filePath(QStringLiteral("no/such/folder/filled.pdf"));
    QVERIFY(!FormFill::WriteFilledPdf(doc, {{QStringLiteral("event"), QStringLiteral("Final")}}, blocked, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(blocked));

    // A document that could not be read gives no copy.
    QVERIFY(
        FormFill::FilledPdf(TFormDocument::FromData("junk"), {{QStringLiteral("event"), QStringLiteral("x")}}, &error)
            .isEmpty());
}

void TestFormFill::seededSampleBracket_data()
{
    QTest::addColumn<FormFill::TCopy>("copy");
    // Both kinds of copy must put the names where pdftotext finds them.
    QTest::newRow("fillable") << FormFill::TCopy::Fillable;
    QTest::newRow("flat") << FormFill::TCopy::Flat;
}

void TestFormFill::seededSampleBracket()
{
    QFETCH(FormFill::TCopy, copy);
    // pdftotext reads the filled file back with word boxes; the test skips where it is not on the
    // path.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        QSKIP("pdftotext (poppler-utils) is not installed");
    }
    const TFormDocument doc = sampleBracket();
    QCOMPARE(doc.info().problem, FormFields::TProblem::None);

    FormFill::TValues values;
    values.event = QStringLiteral("Přebor Žďáru");
    for (int i = 1; i <= 16; ++i) {
        // Names are zero-padded to two digits, so text order and number order agree.
        values.participants << QStringLiteral("Hráč%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    values.participants[4] += QStringLiteral(" Maximilián Dlouhovlasý"); // shrunk to its line, not past it
    const FormFill::TPlan plan = FormFill::Plan(doc.info(), values);
    QVERIFY(plan.issues.isEmpty());
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("filled.pdf"));
    QString error;
    QVERIFY2(FormFill::WriteFilledPdf(doc, plan.values, target, &error, copy), qPrintable(error));

    QProcess run;
    // -bbox gives each word as a word element with xMin, yMin, xMax and yMax, which the pattern
    // below picks apart; "-" sends it to standard output.
    run.start(pdftotext,
              {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), target, QStringLiteral("-")});
    QVERIFY(run.waitForFinished(60000));
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([^\"]*)\" yMin=\"([^\"]*)\" xMax=\"([^\"]*)\" yMax=\"([^\"]*)\">([^<]*)</word>"));
    QList<QRectF> slotBoxes;
    for (const FormFields::TField& field : doc.info().fields) {
        if (field.name.startsWith(QStringLiteral("slot."))) {
            // The first widget of each slot field is the line a name must stay inside.
            slotBoxes << field.widgets.first().rect;
        }
    }
    QList<std::pair<double, QString>> players;
    QStringList words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                         QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        words << m.captured(5);
        if (m.captured(5).startsWith(QStringLiteral("Hráč"))) {
            players.append({box.top(), m.captured(5)});
        }
        // A name is never drawn past its line's end.
        for (const QRectF& slot : slotBoxes) {
            // A word belongs to the slot whose box holds its centre; its right end may pass the
            // line's end by half a point at most.
            if (slot.contains(box.center())) {
                QVERIFY2(box.right() <= slot.right() + 0.5, qPrintable(QStringLiteral("%1 ends at %2, its line at %3")
                                                                           .arg(m.captured(5))
                                                                           .arg(box.right())
                                                                           .arg(slot.right())));
            }
        }
    }
    std::sort(players.begin(), players.end());
    QCOMPARE(players.size(), 16);
    QCOMPARE(players[0].second, QStringLiteral("Hráč01"));
    QCOMPARE(players[1].second, QStringLiteral("Hráč16"));
    QCOMPARE(players[15].second, QStringLiteral("Hráč15"));
    // The event's words and the long name's last word must be found on the page.
    QVERIFY2(words.contains(QStringLiteral("Přebor")) && words.contains(QStringLiteral("Žďáru")) &&
                 words.contains(QStringLiteral("Dlouhovlasý")),
             qPrintable(words.join(u' ')));
}

void TestFormFill::lineSizesSitTogether()
{
    // Twelve names on sixteen lines: four byes, and one name much longer than the rest.
    const TFormDocument doc = sampleBracket();
    FormFill::TValues values;
    for (int i = 1; i <= 12; ++i) {
        values.participants << QStringLiteral("Hráč%1").arg(i, 2, 10, QLatin1Char('0'));
    }
    // The third name becomes the long one; the size check below starts past it.
    values.participants[2] += QStringLiteral(" Dlouhovlasý");
    values.byeWord = QStringLiteral("volný los");
    const FormFill::TPlan plan = FormFill::Plan(doc.info(), values);
    QString error;
    const QByteArray filled = FormFill::FilledPdf(doc, plan.values, &error);
    QVERIFY2(!filled.isEmpty(), qPrintable(error));

    const std::unique_ptr<Poppler::Document> read = Poppler::Document::loadFromData(filled);
    // Keyed by the shown text, so lines with the same text, the byes, share one entry.
    QMap<QString, double> sizeOf; // by the text a line shows
    for (const auto& field : read->page(0)->formFields()) {
        if (field->fullyQualifiedName().startsWith(QStringLiteral("slot."))) {
            const auto* text = static_cast<const Poppler::FormFieldText*>(field.get());
            sizeOf[text->text()] = text->getFontSize();
        }
    }
    const double typical = sizeOf.value(QStringLiteral("Hráč01"));
    // A missing entry reads 0, so a size of at least 3 shows one was found at all.
    QVERIFY(typical >= 3);
    for (int i = 4; i <= 12; ++i) {
        QCOMPARE(sizeOf.value(QStringLiteral("Hráč%1").arg(i, 2, 10, QLatin1Char('0'))), typical);
    }
    // The bye is no larger than the names beside it; the long name alone is drawn smaller.
    QVERIFY(sizeOf.value(QStringLiteral("volný los")) <= typical);
    QVERIFY(sizeOf.value(QStringLiteral("Hráč03 Dlouhovlasý")) < typical);
}

void TestFormFill::flatCopyShowsTheValuesToThePreview()
{
    // The preview and the printer draw with QtPdf, which draws no form widgets: the names must be in the page.
    const TFormDocument doc = sampleBracket();
    QCOMPARE(doc.info().problem, FormFields::TProblem::None);
    QRectF eventBox;
    for (const FormFields::TField& field : doc.info().fields) {
        if (field.name == QStringLiteral("event")) {
            eventBox = field.widgets.first().rect;
        }
    }
    QVERIFY(!eventBox.isEmpty());
    // The template draws nothing in the event box, so any ink after filling comes from the value.
    QCOMPARE(inkIn(doc.data(), eventBox), 0);
    QString error;
    // Letters beyond WinAnsi only: the field's font places them at codes of its own, which a stand-in font
    // for the one the file names but does not carry would draw as nothing.
    const QByteArray flat = FormFill::FilledPdf(doc, {{QStringLiteral("event"), QStringLiteral("ŘČĚŮŇŘČĚŮŇ")}}, &error,
                                                FormFill::TCopy::Flat);
    QVERIFY2(!flat.isEmpty(), qPrintable(error));
    // More than 50 dark pixels shows that the letters were drawn into the page itself.
    QVERIFY2(inkIn(flat, eventBox) > 50, qPrintable(QString::number(inkIn(flat, eventBox))));
    // Flat means no field is left for a later fill to write over the drawn text.
    QCOMPARE(TFormDocument::FromData(flat).info().problem, FormFields::TProblem::NoFields);
}

int main(int argc, char** argv)
{
    // The sample drawing measures its texts, which needs a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM must be set before QGuiApplication is built to take effect.
    QGuiApplication app(argc, argv);
    // Runs each private slot, with its _data rows, against test.
    TestFormFill test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_formfill.moc"
