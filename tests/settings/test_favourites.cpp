/*
 * Tests how favourite marks on catalogue items are read from and written to a per-language INI
 * section, and how a stored settings file merges them with what is already on disk. Helpers build
 * catalogues of items with file bases and lay out sections with odd, gapped keys. Every test loads
 * with LoadFavourites, toggles marks with ToggleFavourite, then saves with SaveFavourites or
 * Settings::StoreSettings and reads the section back. Later tests work on a real file and a
 * QLockFile at the path plus ".lock". They check that two copies saving at once wait for each
 * other, that a held lock fails the save, and that a failed save leaves the session's changes for
 * the next one.
 */
#include "FileSizeLimit.h"
#include "FixtureBuilder.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLoader.h"
#include "settings/Favourites.h"
#include "settings/Settings.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTest>

#include <optional>
#include <semaphore>
#include <thread>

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

    void mergedSave_data();
    void mergedSave();
    void unreadableFoldersKeepTheirFavourites_data();
    void unreadableFoldersKeepTheirFavourites();
    void concurrentSaveIsMerged();
    void simultaneousSaveWaitsForTheOther();
    void lockHeldTooLongFailsTheSave();
    void failedSaveKeepsSessionChanges();
};

namespace {

// Each id becomes one item whose file base uses style s1, theme t1 and the given language; the EN
// default makes the items match the EN sections the tests write.
void addItems(TCatalogue& catalogue, const QStringList& ids, const QString& lang = u"EN"_s)
{
    for (const QString& id : ids) {
        TTemplateItem* item = catalogue.AddItem();
        item->ID = id;
        item->SetFileBase(TFixtureBuilder::fileBase(u"s1"_s, u"t1"_s, id, lang));
    }
}

// Ids come out in catalogue order, not section order, so the comparisons show how marks landed on
// items.
QStringList marked(const TCatalogue& catalogue)
{
    QStringList ids;
    for (const auto& item : catalogue.Items) {
        if (item->Favourite)
            ids << item->ID;
    }
    return ids;
}

QString fb(const QString& id, const QString& style = u"s1"_s)
{
    return TFixtureBuilder::fileBase(style, u"t1"_s, id);
}

// Keys run 1, 3, 5 and so on, e.g. {a, b} gives "1=a\n3=b\n". The gaps let a test see that a save
// renumbers, because storedValues only accepts 0, 1, 2 and so on.
QString sectionText(const QStringList& values)
{
    QString text = u"[Favorites.EN]\n"_s;
    for (qsizetype i = 0; i < values.size(); ++i)
        text += QString::number(i * 2 + 1) + u'=' + values[i] + u'\n';
    return text;
}

// The section's values; fails the test unless its keys run from 0 without gaps.
QStringList storedValues(const TIniFile& ini)
{
    QStringList values;
    const auto lines = ini.readSection(Favourites::SectionName(u"EN"_s));
    for (const auto& [key, value] : lines) {
        // On the first key that breaks the count, the result is a one-element message list, which
        // can never equal a list of file bases, so the QCOMPARE fails and prints it.
        if (key != QString::number(values.size()))
            return {u"key "_s + key + u" out of sequence"_s};
        values << value;
    }
    return values;
}

// An unknown id yields nullptr, and ToggleFavourite(nullptr) returns false, so a typo in a test's
// id list fails its QVERIFY.
TTemplateItem* itemOf(const TCatalogue& catalogue, const QString& id)
{
    for (const auto& item : catalogue.Items) {
        if (item->ID == id)
            return item.get();
    }
    return nullptr;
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
    // The result is 2: the section name matches in lower case, the upper-case 103 entry still
    // finds its item, the repeated key 7 marks 101 once, and 999 under the key "x" has no item.
    QCOMPARE(Favourites::LoadFavourites(ini, u"EN"_s, catalogue), 2);
    QCOMPARE(marked(catalogue), (QStringList{u"101"_s, u"103"_s}));

    // The section header is rewritten as "[Favorites.EN]", with CRLF line ends and a blank line
    // after it.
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
    // After the swap the list reads 103, 102, 101, so key 0 holds 103 (hidden, still saved) and
    // key 1 holds 101. The old keys 5 and 9 do not survive.
    QCOMPARE(ini.readSection(u"Favorites.EN"_s),
             (QList<QPair<QString, QString>>{{u"0"_s, catalogue.Items.at(0)->FileBase()},
                                             {u"1"_s, catalogue.Items.at(2)->FileBase()}}));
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
        // There is no EN section, so nothing loads; the mark is set again below, so the save holds
        // 102 whatever the load did to the marks.
        QCOMPARE(Favourites::LoadFavourites(ini, u"EN"_s, english), 0);
        english.Items.at(1)->Favourite = true;
        Favourites::SaveFavourites(ini, u"EN"_s, english);
        QVERIFY(ini.updateFile());
    }
    TCatalogue czech;
    addItems(czech, {u"101"_s, u"102"_s}, u"CS"_s);
    // The EN save above left the CS section in the file, so the Czech catalogue still finds its
    // 101.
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
    QCOMPARE(Favourites::LoadFavourites(ini, u"EN"_s, catalogue), 1);
    QVERIFY(Favourites::ToggleFavourite(catalogue.Items.at(0).get())); // the last mark is taken off
    Favourites::SaveFavourites(ini, u"EN"_s, catalogue);
    // Removing the last mark erases the whole section rather than leaving it empty. The [Main]
    // section beside it stays.
    QVERIFY(!ini.sectionExists(u"Favorites.EN"_s));
    QCOMPARE(ini.readString(u"Main"_s, u"Left"_s), u"1"_s);
}

void TestFavourites::failedLoadKeepsStoredSection()
{
    const QString stored = u"[Favorites.EN]\r\n3=s1\\t1\\101\\101-EN-s1-t1\r\n\r\n"_s;
    TCatalogue empty;
    TIniFile ini(QString{});
    ini.setText(stored);
    // With no items at all, the save leaves the text byte for byte, so key 3 is not renumbered and
    // CRLF stays as it was.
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
    // The result says whether anything was toggled; a null item gives false and changes nothing.
    QVERIFY(!Favourites::ToggleFavourite(nullptr));
}

void TestFavourites::mergedSave_data()
{
    QTest::addColumn<QStringList>("stored");     // the section when the load read it, and still at the save
    QTest::addColumn<bool>("complete");          // whether the load ran to its end (and so marked the favourites)
    QTest::addColumn<QStringList>("toggled");    // ids toggled in the session, in order
    QTest::addColumn<QStringList>("unreadable"); // folders the load could not read
    QTest::addColumn<QStringList>("expected");   // the section after the save
    QTest::addColumn<bool>("untouched");         // the whole file text stays byte for byte

    const QString elsewhere = fb(u"7"_s, u"s9"_s); // names no entry, in a folder that could not be read
    // The load marks 101 and 103. Toggling 102 on and 103 off leaves 101 and 102. The 999 entry
    // has no item and is dropped.
    QTest::newRow("whole load: marks as they are now, absent entries dropped")
        << QStringList{fb(u"103"_s).toUpper(), fb(u"101"_s), fb(u"999"_s)} << true << QStringList{u"102"_s, u"103"_s}
        << QStringList{} << QStringList{fb(u"101"_s), fb(u"102"_s)} << false;
    // 999 is dropped, but the s9 entry's folder is listed as unreadable, so it stays. It follows
    // the marked 101, although the file held it first.
    QTest::newRow("whole load: entries in unreadable folders stay")
        << QStringList{fb(u"999"_s), elsewhere, fb(u"101"_s)} << true << QStringList{} << QStringList{u"s9\\t1\\7\\"_s}
        << QStringList{fb(u"101"_s), elsewhere} << false;
    // The load is skipped, so all three stored entries stay. 103 stays too: it was toggled on and
    // off, so the net change is nothing. 102, toggled on once, is added.
    QTest::newRow("broken-off load: stored entries stay, the session's marks are added")
        << QStringList{fb(u"101"_s), fb(u"999"_s), fb(u"103"_s)} << false << QStringList{u"102"_s, u"103"_s, u"103"_s}
        << QStringList{} << QStringList{fb(u"101"_s), fb(u"102"_s), fb(u"103"_s), fb(u"999"_s)} << false;
    // 102 is toggled twice, so there is no net change. The save then leaves even the duplicate and
    // the upper-case entry as they are.
    QTest::newRow("broken-off load without changes: section untouched")
        << QStringList{fb(u"101"_s).toUpper(), fb(u"999"_s), fb(u"101"_s)} << false << QStringList{u"102"_s, u"102"_s}
        << QStringList{} << QStringList{fb(u"101"_s).toUpper(), fb(u"999"_s), fb(u"101"_s)} << true;
}

void TestFavourites::mergedSave()
{
    QFETCH(QStringList, stored);
    QFETCH(bool, complete);
    QFETCH(QStringList, toggled);
    QFETCH(QStringList, unreadable);
    QFETCH(QStringList, expected);
    QFETCH(bool, untouched);
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s, u"103"_s});
    for (const QString& folder : unreadable)
        catalogue.UnreadableFolders.insert(folder.toLower());
    TIniFile ini(QString{});
    ini.setText(sectionText(stored) + u"[Main]\nLeft=1\n"_s);
    // A broken-off row skips the load, so only the toggles below mark items.
    if (complete)
        Favourites::LoadFavourites(ini, u"EN"_s, catalogue);
    for (const QString& id : toggled)
        QVERIFY(Favourites::ToggleFavourite(itemOf(catalogue, id)));
    // The text is taken after the toggles, so an untouched row checks that the save alone changed
    // nothing.
    const QString before = ini.text();

    // complete tells the save whether the catalogue's marks came from a whole load, which selects
    // between the two behaviours in the rows.
    Favourites::SaveFavourites(ini, u"EN"_s, catalogue, complete);
    if (untouched)
        QCOMPARE(ini.text(), before);
    else
        QCOMPARE(storedValues(ini), expected);
}

void TestFavourites::unreadableFoldersKeepTheirFavourites_data()
{
    QTest::addColumn<bool>("permissions"); // true: the style folder's permissions are off; false: a link loop
    QTest::newRow("style folder without permissions") << true;
    QTest::newRow("style folder in a loop of links") << false;
}

void TestFavourites::unreadableFoldersKeepTheirFavourites()
{
    QFETCH(bool, permissions);
    // Some platform users ignore folder permissions, so that row cannot make s1 unreadable and is
    // skipped.
    if (permissions && !TPermissionsOff::bites())
        QSKIP("permissions do not stop root");
    TFixtureBuilder fixture;
    fixture.writeStyles({{u"s1"_s, u"Classic"_s}, {u"s2"_s, u"Bold"_s}});
    fixture.writeThemes({{u"t1"_s, u"Plain"_s}});
    // Template 2 was taken out of the catalogue since the favourites were stored.
    fixture.writeTemplates(u"<k name=\"K\"><g name=\"G\"><s><t id=\"1\"/></s></g></k>"_s);
    for (const QString& style : {u"s1"_s, u"s2"_s})
        fixture.addTemplateFiles(style, u"t1"_s, u"1"_s, {u"-A4.pdf"_s});
    // The file holds s1/1, s2/2 and s2/1. Template 2 no longer exists, so s2/2 has no entry.
    const QString path = fixture.writeFile(
        u"brackora.ini"_s, sectionText({fb(u"1"_s, u"s1"_s), fb(u"2"_s, u"s2"_s), fb(u"1"_s, u"s2"_s)}).toUtf8());
    // The optional keeps the TPermissionsOff object alive until the test ends, across both the
    // load and the store.
    std::optional<TPermissionsOff> off;
    if (permissions) {
        off.emplace(fixture.dataDir() + u"s1"_s);
    } else {
        QVERIFY(QDir(fixture.dataDir() + u"s1"_s).removeRecursively());
        fixture.makeLink(u"EN/s1"_s, u"s1"_s);
    }

    TCatalogue catalogue;
    TLoadHooks hooks;
    // The loader calls this hook with the catalogue it is filling; each call reads the file
    // afresh.
    hooks.loadFavourites = [&path](TCatalogue& c) { Favourites::LoadFavourites(TIniFile(path), u"EN"_s, c); };
    const TLoadResult result = LoadCatalogueData(catalogue, fixture.dataDir(), u"EN"_s, hooks);
    QVERIFY(result.ok);
    // Only s2's template 1 becomes an entry, because s1 cannot be read.
    QCOMPARE(catalogue.Items.size(), size_t(1));
    Settings::TSettingsState state;
    state.language = u"EN"_s;
    QVERIFY(Settings::StoreSettings(path, state, catalogue, result.ok));
    // s2/1 is marked and written first. s1/1 is kept because its folder was unreadable. s2/2 is
    // dropped because its template is gone.
    QCOMPARE(storedValues(TIniFile(path)), (QStringList{fb(u"1"_s, u"s2"_s), fb(u"1"_s, u"s1"_s)}));
}

void TestFavourites::concurrentSaveIsMerged()
{
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"brackora.ini"_s, sectionText({fb(u"101"_s), fb(u"102"_s)}).toUtf8());
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s, u"103"_s, u"104"_s});
    QCOMPARE(Favourites::LoadFavourites(TIniFile(path), u"EN"_s, catalogue), 2);
    // Another copy, started on the same file, saves first: it unmarked 102 and marked 103.
    {
        TIniFile other(path);
        other.eraseSection(u"Favorites.EN"_s);
        other.writeString(u"Favorites.EN"_s, u"0"_s, fb(u"101"_s));
        other.writeString(u"Favorites.EN"_s, u"1"_s, fb(u"103"_s));
        QVERIFY(other.updateFile());
    }
    QVERIFY(Favourites::ToggleFavourite(itemOf(catalogue, u"101"_s)));
    QVERIFY(Favourites::ToggleFavourite(itemOf(catalogue, u"104"_s)));
    Settings::TSettingsState state;
    state.language = u"EN"_s;
    // The store compares the marks with what the load read, {101, 102}. This session took off 101
    // and the other copy took off 102, so both go. 103 from the other copy and 104 from here both
    // stay, giving {103, 104}.
    QVERIFY(Settings::StoreSettings(path, state, catalogue));
    QCOMPARE(storedValues(TIniFile(path)), (QStringList{fb(u"103"_s), fb(u"104"_s)}));

    // The next save of the same session merges against what this one wrote, so the other copy may mark 101
    // again.
    {
        TIniFile other(path);
        // The lone key 9 is a gap, yet the next store still reads it and renumbers the section
        // from 0.
        other.writeString(u"Favorites.EN"_s, u"9"_s, fb(u"101"_s));
        QVERIFY(other.updateFile());
    }
    // 101 now counts as the other copy's new mark, not as a change this session already undid, so
    // it comes back with 103 and 104.
    QVERIFY(Settings::StoreSettings(path, state, catalogue));
    QCOMPARE(storedValues(TIniFile(path)), (QStringList{fb(u"101"_s), fb(u"103"_s), fb(u"104"_s)}));
}

void TestFavourites::simultaneousSaveWaitsForTheOther()
{
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"brackora.ini"_s, sectionText({fb(u"101"_s)}).toUtf8());
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s, u"103"_s});
    Favourites::LoadFavourites(TIniFile(path), u"EN"_s, catalogue);
    QVERIFY(Favourites::ToggleFavourite(itemOf(catalogue, u"102"_s)));

    // Another copy closes at the same moment: it has read the file and marked 103, and writes a little later.
    std::binary_semaphore otherHasRead(0);
    bool otherWrote = false;
    std::thread other([&] {
        QLockFile lock(path + u".lock"_s);
        const bool locked = lock.tryLock(0);
        TIniFile ini(path);
        otherHasRead.release();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ini.writeString(u"Favorites.EN"_s, u"9"_s, fb(u"103"_s));
        // This is true only if the thread really held the lock. The test would fail if the store
        // had taken the lock first.
        otherWrote = locked && ini.updateFile();
    });
    otherHasRead.acquire();
    Settings::TSettingsState state;
    state.language = u"EN"_s;
    QString error;
    const bool saved = Settings::StoreSettings(path, state, catalogue, true, &error);
    // The join comes before the checks, so the thread's QLockFile has been destroyed and its lock
    // released by then.
    other.join();
    QVERIFY(otherWrote);
    QVERIFY2(saved, qPrintable(error));
    // Both copies' new marks survive: this save read the file only after the other had written it.
    QCOMPARE(storedValues(TIniFile(path)), (QStringList{fb(u"101"_s), fb(u"102"_s), fb(u"103"_s)}));
    // No lock file is left behind by either the store or the thread.
    QVERIFY(!QFile::exists(path + u".lock"_s));
}

void TestFavourites::lockHeldTooLongFailsTheSave()
{
    TFixtureBuilder fixture;
    const QByteArray content = sectionText({fb(u"101"_s)}).toUtf8();
    const QString path = fixture.writeFile(u"brackora.ini"_s, content);
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s});
    Favourites::LoadFavourites(TIniFile(path), u"EN"_s, catalogue);
    QVERIFY(Favourites::ToggleFavourite(itemOf(catalogue, u"102"_s)));
    QLockFile held(path + u".lock"_s);
    // The test holds the lock itself, for the whole store below, so the store never gets it.
    QVERIFY(held.tryLock(0));
    Settings::TSettingsState state;
    state.language = u"EN"_s;
    QString error;
    QVERIFY(!Settings::StoreSettings(path, state, catalogue, true, &error));
    // The error names the file, in native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file keeps its exact bytes after the failed store.
    QCOMPARE(file.readAll(), content);
    // The marks were not stored: the next save, once the other copy is done, still writes them.
    held.unlock();
    QVERIFY(Settings::StoreSettings(path, state, catalogue));
    QCOMPARE(storedValues(TIniFile(path)), (QStringList{fb(u"101"_s), fb(u"102"_s)}));
}

void TestFavourites::failedSaveKeepsSessionChanges()
{
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"brackora.ini"_s, sectionText({fb(u"101"_s)}).toUtf8());
    TCatalogue catalogue;
    addItems(catalogue, {u"101"_s, u"102"_s});
    Favourites::LoadFavourites(TIniFile(path), u"EN"_s, catalogue);
    QVERIFY(Favourites::ToggleFavourite(itemOf(catalogue, u"102"_s)));
    Settings::TSettingsState state;
    state.language = u"EN"_s;
    {
        // While the limit object is in scope, the store is expected to fail and report the path.
        const TFileSizeLimit limit(16);
        QString error;
        QVERIFY(!Settings::StoreSettings(path, state, catalogue, true, &error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }
    // Had the failed save taken the marks as stored, this one would see no change and keep the file's word.
    QVERIFY(Settings::StoreSettings(path, state, catalogue));
    QCOMPARE(storedValues(TIniFile(path)), (QStringList{fb(u"101"_s), fb(u"102"_s)}));
}

QTEST_GUILESS_MAIN(TestFavourites)
#include "test_favourites.moc"
