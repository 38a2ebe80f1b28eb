#include "FixtureBuilder.h"
#include "catalogue/Catalogue.h"
#include "settings/Favourites.h"
#include "support/IniFile.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestFavourites final : public QObject
{
    Q_OBJECT

private slots:
    void loadIgnoresCaseDuplicatesAndGaps();
    void saveRenumbersInListOrder();
    void sectionsArePerLanguage();
    void saveWithoutMarksDropsSection();
    void failedLoadKeepsStoredSection();
    void toggleInverts();
};

namespace {

void addItems(TCatalogue& catalogue, const QStringList& ids, const QString& lang = u"EN"_s)
{
    for (const QString& id : ids) {
        TTemplateItem* item = catalogue.AddItem();
        item->ID = id;
        item->FileBase = TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, id, lang);
    }
}

QStringList marked(const TCatalogue& catalogue)
{
    QStringList ids;
    for (const auto& item : catalogue.Items) {
        if (item->Favourite)
            ids << item->ID;
    }
    return ids;
}

} // namespace

void TestFavourites::loadIgnoresCaseDuplicatesAndGaps()
{
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s, u"103"_s});
    TIniFile ini(QString{});
    ini.setText(u"[favorites.en]\n"
                "3=S1\\T1\\103\\103-en-S1-T1\n"
                "7=s1\\t1\\101\\101-EN-s1-t1\n"
                "7=s1\\t1\\101\\101-EN-s1-t1\n"
                "x=s1\\t1\\999\\999-EN-s1-t1\n"_s);
    QCOMPARE(Favourites::LoadFavourites(ini, u"EN"_s, catalogue), 2);
    QCOMPARE(marked(catalogue), (QStringList{u"101"_s, u"103"_s}));

    Favourites::SaveFavourites(ini, u"EN"_s, catalogue);
    // Written back once each, in the loaded letter case; the unknown one is gone.
    QCOMPARE(ini.text(), u"[Favorites.EN]\r\n"
                         "0=s1\\t1\\101\\101-EN-s1-t1\r\n"
                         "1=s1\\t1\\103\\103-EN-s1-t1\r\n\r\n"_s);
}

void TestFavourites::saveRenumbersInListOrder()
{
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s, u"103"_s});
    catalogue.Items.at(2)->Favourite = true;
    catalogue.Items.at(0)->Favourite = true;
    catalogue.Items.at(2)->Visible = false;                  // hidden rows count too
    std::swap(catalogue.Items.at(0), catalogue.Items.at(2)); // a sort reorders the list
    TIniFile ini(QString{});
    ini.setText(u"[Favorites.EN]\n5=old\n9=older\n"_s);
    Favourites::SaveFavourites(ini, u"EN"_s, catalogue);
    QCOMPARE(ini.readSection(u"Favorites.EN"_s),
             (QList<QPair<QString, QString>>{{u"0"_s, catalogue.Items.at(0)->FileBase},
                                             {u"1"_s, catalogue.Items.at(2)->FileBase}}));
}

void TestFavourites::sectionsArePerLanguage()
{
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"b.ini"_s, "[Favorites.CS]\n0=s1\\t1\\101\\101-CS-s1-t1\n");
    TCatalogue english;
    addItems(english, {u"101"_s, u"102"_s});
    english.Items.at(1)->Favourite = true;
    {
        TIniFile ini(path);
        QCOMPARE(Favourites::LoadFavourites(ini, u"EN"_s, english), 0);
        english.Items.at(1)->Favourite = true;
        Favourites::SaveFavourites(ini, u"EN"_s, english);
        QVERIFY(ini.updateFile());
    }
    TCatalogue czech;
    addItems(czech, {u"101"_s, u"102"_s}, u"CS"_s);
    QCOMPARE(Favourites::LoadFavourites(TIniFile(path), u"CS"_s, czech), 1);
    QCOMPARE(marked(czech), QStringList{u"101"_s});

    TCatalogue englishAgain;
    addItems(englishAgain, {u"101"_s, u"102"_s});
    QCOMPARE(Favourites::LoadFavourites(TIniFile(path), u"EN"_s, englishAgain), 1);
    QCOMPARE(marked(englishAgain), QStringList{u"102"_s});
}

void TestFavourites::saveWithoutMarksDropsSection()
{
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s});
    TIniFile ini(QString{});
    ini.setText(u"[Favorites.EN]\n0=s1\\t1\\101\\101-EN-s1-t1\n[Main]\nLeft=1\n"_s);
    Favourites::SaveFavourites(ini, u"EN"_s, catalogue);
    QVERIFY(!ini.sectionExists(u"Favorites.EN"_s));
    QCOMPARE(ini.readString(u"Main"_s, u"Left"_s), u"1"_s);
}

void TestFavourites::failedLoadKeepsStoredSection()
{
    const QString stored = u"[Favorites.EN]\r\n3=s1\\t1\\101\\101-EN-s1-t1\r\n\r\n"_s;
    TCatalogue empty;
    TIniFile ini(QString{});
    ini.setText(stored);
    Favourites::SaveFavourites(ini, u"EN"_s, empty);
    QCOMPARE(ini.text(), stored);
}

void TestFavourites::toggleInverts()
{
    TTemplateItem item;
    QVERIFY(Favourites::ToggleFavourite(&item));
    QVERIFY(item.Favourite);
    QVERIFY(Favourites::ToggleFavourite(&item));
    QVERIFY(!item.Favourite);
    QVERIFY(!Favourites::ToggleFavourite(nullptr));
}

QTEST_GUILESS_MAIN(TestFavourites)
#include "test_favourites.moc"
