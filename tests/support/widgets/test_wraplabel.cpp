// The remembered sizes of a wrapped label must always be those a plain wrapped QLabel computes now: a new
// text (set as a language file sets it, through the property), font or width limit may never leave an old
// answer behind.
#include "support/widgets/WrapLabel.h"

#include <QFont>
#include <QLabel>
#include <QTest>

class TestWrapLabel : public QObject
{
    Q_OBJECT

private slots:
    void answersAsAPlainLabel_data();
    void answersAsAPlainLabel();
};

namespace {

const QString LongText =
    QStringLiteral("You can choose a variety of templates for organizing your tournaments, leagues, "
                   "trainings and other events by selecting the desired category.");

} // namespace

void TestWrapLabel::answersAsAPlainLabel_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("unchanged") << QString();
    QTest::newRow("text through the property") << QStringLiteral("text");
    QTest::newRow("font") << QStringLiteral("font");
    QTest::newRow("maximum width") << QStringLiteral("maximumWidth");
}

void TestWrapLabel::answersAsAPlainLabel()
{
    QFETCH(QString, change);
    TWrapLabel label;
    QLabel plain;
    plain.setWordWrap(true);
    for (QLabel* each : {static_cast<QLabel*>(&label), &plain})
        each->setText(LongText);
    const int widths[] = {40, 120, 300, 40};
    // Fill the memory first, so a change that is not noticed answers from it.
    for (int width : widths)
        QCOMPARE(label.heightForWidth(width), plain.heightForWidth(width));
    QCOMPARE(label.sizeHint(), plain.sizeHint());
    QCOMPARE(label.minimumSizeHint(), plain.minimumSizeHint());

    for (QLabel* each : {static_cast<QLabel*>(&label), &plain}) {
        if (change == QLatin1String("text")) {
            each->setProperty("text", QString(LongText + LongText));
        } else if (change == QLatin1String("font")) {
            QFont font = each->font();
            font.setPixelSize(23);
            each->setFont(font);
        } else if (change == QLatin1String("maximumWidth")) {
            each->setMaximumWidth(90);
        }
    }
    for (int width : widths)
        QCOMPARE(label.heightForWidth(width), plain.heightForWidth(width));
    QCOMPARE(label.sizeHint(), plain.sizeHint());
    QCOMPARE(label.minimumSizeHint(), plain.minimumSizeHint());
}

QTEST_MAIN(TestWrapLabel)
#include "test_wraplabel.moc"
