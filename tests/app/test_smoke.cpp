#include "localisation/UIConstants.h"

#include <QTest>

// Keeps the suite non-empty while the window grows; checks the built-in defaults of the UI constants.
class TestSmoke : public QObject
{
    Q_OBJECT
private slots:
    void uiConstantDefaults()
    {
        QCOMPARE(UIConstants::app_title, QStringLiteral("Brackora"));
        QVERIFY(UIConstants::str_stats.startsWith(QStringLiteral("%s\n\nVersion:\t\t%s\n")));
    }
};

QTEST_GUILESS_MAIN(TestSmoke)
#include "test_smoke.moc"
