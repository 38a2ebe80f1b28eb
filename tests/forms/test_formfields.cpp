/*
 * Tests reading form fields from PDFs. FormPdf builds documents with known fields, and
 * TFormDocument::FromData or FromFile reads them. The checks look at the TFormInfo that comes
 * back: fields, captions, limits, widget pages and rectangles. They also cover the problem
 * reported for damaged, encrypted, XML-only, oversized or missing input, and whenever a problem is
 * reported the field list must be empty.
 */
#include "FormPdf.h"
#include "forms/FormFields.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using FormFields::TFormDocument;
using FormFields::TProblem;

class TestFormFields final : public QObject
{
    Q_OBJECT

private slots:
    void readsTextFields();
    void problems_data();
    void problems();
    void fieldCountLimit_data();
    void fieldCountLimit();
    void namesStayData();
    void largeFileRefusedUnread();
};

void TestFormFields::readsTextFields()
{
    FormPdf::TPdfRecipe recipe;
    // Two pages, the second landscape, so a widget on page 1 shows that page numbers and page
    // heights are kept apart.
    recipe.pages = {QSizeF(595, 842), QSizeF(842, 595)};
    FormPdf::TFieldRecipe event =
        FormPdf::Field(QStringLiteral("event"), QStringLiteral("Název akce"), {QRectF(40, 60, 300, 18)});
    event.maxLength = 40;
    FormPdf::TFieldRecipe player =
        FormPdf::Field(QStringLiteral("player.1"), {}, {QRectF(40, 100, 120, 14), QRectF(300, 80, 30, 14)});
    player.pages = {0, 1};
    FormPdf::TFieldRecipe locked = FormPdf::Field(QStringLiteral("Umpire"), {}, {QRectF(40, 500, 100, 14)});
    locked.readOnly = true;
    recipe.fields = {event, player, locked};

    const TFormDocument doc = TFormDocument::FromData(FormPdf::Make(recipe));
    const FormFields::TFormInfo& info = doc.info();
    QCOMPARE(info.problem, TProblem::None);
    QCOMPARE(info.pageSizes, (QList<QSizeF>{QSizeF(595, 842), QSizeF(842, 595)}));
    QCOMPARE(info.fields.size(), 3);

    const FormFields::TField* e = info.find(QStringLiteral("event"));
    QVERIFY(e);
    QCOMPARE(e->caption(), QStringLiteral("Název akce"));
    QCOMPARE(e->maxLength, 40);
    QVERIFY(!e->readOnly);
    QCOMPARE(e->widgets.size(), 1);
    QCOMPARE(e->widgets[0].page, 0);
    const QRectF r = e->widgets[0].rect;
    // Rectangles come back in points with a top-left origin, as the recipe gave them, within half
    // a point of rounding.
    QVERIFY2(qAbs(r.left() - 40) < 0.5 && qAbs(r.top() - 60) < 0.5 && qAbs(r.width() - 300) < 0.5 &&
                 qAbs(r.height() - 18) < 0.5,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())));

    const FormFields::TField* p = info.find(QStringLiteral("player.1"));
    QVERIFY(p);
    // With no /TU the caption falls back to the field's own name.
    QCOMPARE(p->caption(), QStringLiteral("player.1"));
    QCOMPARE(p->maxLength, -1);
    QCOMPARE(p->widgets.size(), 2);
    QCOMPARE(p->widgets[1].page, 1);
    QVERIFY(qAbs(p->widgets[1].rect.top() - 80) < 0.5);

    QVERIFY(info.find(QStringLiteral("Umpire"))->readOnly);
}

void TestFormFields::problems_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("problem");

    FormPdf::TPdfRecipe plain;
    QTest::newRow("no form") << FormPdf::Make(plain) << int(TProblem::NoFields);
    FormPdf::TPdfRecipe xfa;
    xfa.xfa = true;
    // An XFA stream with no AcroForm fields is XfaOnly; beside real fields the same stream reads
    // as None.
    QTest::newRow("XML form only") << FormPdf::Make(xfa) << int(TProblem::XfaOnly);
    FormPdf::TPdfRecipe hybrid;
    hybrid.xfa = true;
    hybrid.fields = {FormPdf::Field(QStringLiteral("event"))};
    QTest::newRow("XML form beside fields") << FormPdf::Make(hybrid) << int(TProblem::None);

    FormPdf::TPdfRecipe encrypted;
    encrypted.fields = {FormPdf::Field(QStringLiteral("event"))};
    encrypted.encrypted = true;
    // Encryption is reported whether or not a password is needed to open the file.
    QTest::newRow("encrypted, opens without password") << FormPdf::Make(encrypted) << int(TProblem::Encrypted);
    encrypted.userPassword = "secret";
    QTest::newRow("encrypted with a password") << FormPdf::Make(encrypted) << int(TProblem::Encrypted);

    FormPdf::TPdfRecipe good;
    good.fields = {FormPdf::Field(QStringLiteral("event"))};
    const QByteArray whole = FormPdf::Make(good);
    QTest::newRow("not a PDF") << QByteArray("<html>hello</html>") << int(TProblem::Damaged);
    QTest::newRow("empty") << QByteArray() << int(TProblem::Damaged);
    QTest::newRow("header only") << QByteArray("%PDF-1.7\n") << int(TProblem::Damaged);
    QByteArray noObjects = whole;
    // Renaming every " obj" keyword leaves a header, tables and trailer but no object that parses.
    noObjects.replace(" obj", " job");
    QTest::newRow("objects unreadable") << noObjects << int(TProblem::Damaged);
    // Poppler follows a field's parents to make its full name and never stops on a ring.
    good.parentRing = true;
    QTest::newRow("parents in a ring") << FormPdf::Make(good) << int(TProblem::Damaged);
    // Poppler makes fields of widget boxes on the pages even without a form dictionary (found by fuzzing).
    good.noFormDictionary = true;
    QTest::newRow("parents in a ring, no form dictionary") << FormPdf::Make(good) << int(TProblem::Damaged);
    good.noFormDictionary = false;
    // A file that needs repair before it reads is one whose fields poppler may see otherwise than checked.
    QByteArray badOffsets = whole;
    // Offsets below 1000 are written with seven leading zeros, so each grows by 1000: 0000000015
    // becomes 0000001015, and the table points at the wrong places.
    badOffsets.replace("\n0000000", "\n0000001");
    QTest::newRow("cross-reference table off") << badOffsets << int(TProblem::Damaged);
}

void TestFormFields::problems()
{
    QFETCH(QByteArray, data);
    QFETCH(int, problem);

    const TFormDocument doc = TFormDocument::FromData(data);
    QCOMPARE(int(doc.info().problem), problem);
    // Whatever the problem, no partial field list is handed on.
    if (problem != int(TProblem::None)) {
        QVERIFY(doc.info().fields.isEmpty());
    }
    if (problem == int(TProblem::Encrypted)) {
        QVERIFY(!doc.document()); // nothing to fill from
    }
}

void TestFormFields::fieldCountLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("problem");

    // Exactly MaxWidgets one-box fields is still accepted; 10,000 is past the limit and gives
    // TooManyFields.
    QTest::newRow("at the limit") << FormFields::MaxWidgets << int(TProblem::None);
    QTest::newRow("10,000") << 10000 << int(TProblem::TooManyFields);
}

void TestFormFields::fieldCountLimit()
{
    QFETCH(int, count);
    QFETCH(int, problem);

    FormPdf::TPdfRecipe recipe;
    recipe.pages = {QSizeF(595, 842), QSizeF(595, 842), QSizeF(595, 842), QSizeF(595, 842)};
    for (int i = 0; i < count; ++i) {
        FormPdf::TFieldRecipe f = FormPdf::Field(QStringLiteral("slot.%1").arg(i + 1), {},
                                                 {QRectF(10 + i % 50 * 11, 10 + i / 50 % 60 * 13, 10, 12)});
        f.pages = {i % 4};
        recipe.fields << f;
    }
    const TFormDocument doc = TFormDocument::FromData(FormPdf::Make(recipe));
    QCOMPARE(int(doc.info().problem), problem);
    // Past the limit no fields are kept at all, not even the first MaxWidgets.
    QCOMPARE(doc.info().fields.size(), problem == int(TProblem::None) ? count : 0);
}

void TestFormFields::namesStayData()
{
    // Markup and a script-like attribute in a name must come back as plain text, unescaped and
    // unchanged.
    const QString markup = QStringLiteral("<b>Round</b> & <img src=x onerror=alert(1)>");
    FormPdf::TPdfRecipe recipe;
    recipe.fields = {FormPdf::Field(markup, QStringLiteral("<i>Šéf</i>"))};
    const TFormDocument doc = TFormDocument::FromData(FormPdf::Make(recipe));
    QCOMPARE(doc.info().problem, TProblem::None);
    QCOMPARE(doc.info().fields.value(0).name, markup);
    QCOMPARE(doc.info().fields.value(0).caption(), QStringLiteral("<i>Šéf</i>"));
}

void TestFormFields::largeFileRefusedUnread()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile big(dir.filePath(QStringLiteral("big.pdf")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.write("%PDF-1.7\n") > 0);
    // One byte past MaxFileSize must already give TooLarge.
    QVERIFY(big.resize(FormFields::MaxFileSize + 1)); // sparse: costs no disk
    big.close();
    QCOMPARE(TFormDocument::FromFile(big.fileName()).info().problem, TProblem::TooLarge);

    // A missing file and a folder both report Unreadable, and the missing one must carry a detail
    // text.
    const FormFields::TFormInfo missing = FormFields::ReadFields(dir.filePath(QStringLiteral("none.pdf")));
    QCOMPARE(missing.problem, TProblem::Unreadable);
    QVERIFY(!missing.detail.isEmpty());
    QCOMPARE(FormFields::ReadFields(dir.path()).problem, TProblem::Unreadable);
}

// Reading fields runs under a QCoreApplication with no display.
QTEST_GUILESS_MAIN(TestFormFields)
#include "test_formfields.moc"
