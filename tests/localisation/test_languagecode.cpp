// Which names can be a language code: a code names the data folder, the language files and the favourites
// section, and one read from a settings file must never lead out of the program folder.
#include "FixtureBuilder.h"
#include "localisation/LangCode.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLanguageCode final : public QObject
{
    Q_OBJECT

private slots:
    void plainLanguageCode_data();
    void plainLanguageCode();
    void languageFoldersArePlainCodes();
};

void TestLanguageCode::plainLanguageCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("plain");
    QTest::newRow("EN") << u"EN"_s << true;
    QTest::newRow("lower case") << u"cs"_s << true;
    QTest::newRow("region and script") << u"pt-BR_Latn2"_s << true;
    QTest::newRow("empty") << QString() << false;
    // A code must be all of the name, not a part of it.
    QTest::newRow("parent folder before") << u"../EN"_s << false;
    QTest::newRow("subfolder after") << u"EN/x"_s << false;
    QTest::newRow("extension") << u"EN.old"_s << false;
    QTest::newRow("trailing blank") << u"EN "_s << false;
    QTest::newRow("parent folder") << u".."_s << false;
    QTest::newRow("backslash") << u"EN\\..\\CS"_s << false;
    QTest::newRow("line break") << u"EN\nCS"_s << false;
}

void TestLanguageCode::plainLanguageCode()
{
    QFETCH(QString, code);
    QFETCH(bool, plain);
    QCOMPARE(IsPlainLanguageCode(code), plain);
}

void TestLanguageCode::languageFoldersArePlainCodes()
{
    TFixtureBuilder fixture;
    for (const QString& folder : {u"EN"_s, u"CS"_s, u"EN.old"_s, u"EN backup"_s, u"_thumbs.x"_s})
        fixture.makeFolder(folder);
    fixture.writeFile(u"DE"_s, "a file, not a folder");
    QCOMPARE(LanguageFolders(fixture.programDir()), (QStringList{u"CS"_s, u"EN"_s}));
}

QTEST_GUILESS_MAIN(TestLanguageCode)
#include "test_languagecode.moc"
