/*
 * Checks that a default-constructed TUiTexts carries the built-in application title, and a
 * statistics format string that opens with placeholders and a version line.
 */
#include "localisation/UIConstants.h"

#include <QTest>

// The built-in defaults of the UI constants.
class TestUIConstants : public QObject
{
    Q_OBJECT
private slots:
    void uiConstantDefaults()
    {
        const TUiTexts texts;
        QCOMPARE(texts.app_title, QStringLiteral("Brackora"));
        QVERIFY(texts.str_stats.startsWith(QStringLiteral("%s\n\nVersion:\t\t%s\n")));
    }
};

QTEST_GUILESS_MAIN(TestUIConstants)
#include "test_uiconstants.moc"
