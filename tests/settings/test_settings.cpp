/*
 * Tests Settings::ReadSettings and WriteSettings on in-memory INI text, and StoreSettings on a
 * real file. They cover window placement, the paper and format choices, the folders, the preview
 * placement and the fill-in values. current() gives the state a read starts from, and filled()
 * differs from it in every key. Tests check that missing, unparsable or out-of-range values fall
 * back, that letter case and unknown keys survive a write, and that stored values stay when the
 * state leaves them unset. everyKeyRoundTrips walks the Settings::Keys() table, so each key there
 * is round-tripped and checked for its fallback. ExportFolderPath is tested separately for
 * resolving stored export folders.
 */
#include "FixtureBuilder.h"
#include "catalogue/Catalogue.h"
#include "settings/Settings.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <span>

using namespace Qt::StringLiterals;
using Settings::TPlacement;
using Settings::TSettingsState;

class TestSettings final : public QObject
{
    Q_OBJECT

private slots:
    void firstRunCentres();
    void mainWithOnlyLeft();
    void placementKeysRead();
    void choices_data();
    void choices();
    void newFileLayout();
    void otherLetterCaseAndUnknownKept();
    void unsetValuesKeepStoredOnes();
    void previewPlacement_data();
    void previewPlacement();
    void everyKeyRoundTrips_data();
    void everyKeyRoundTrips();
    void storedRoundTrip();
    void unloadedFavouritesKeepStoredSection();
    void failedStoreGivesReason();
    void fillInRoundTrip_data();
    void fillInRoundTrip();
    void fillInKeptUntilUsed();
    void exportFolderPath_data();
    void exportFolderPath();
};

namespace {

// With this area, centring works on the midpoint (960, 520).
const QSize WorkArea(1920, 1040);

// The state on entry to a read: a normal 1100 by 800 window at (30, 40).
TSettingsState current()
{
    TSettingsState state;
    state.placement = TPlacement{30, 40, 30 + 1100, 40 + 800, Settings::StateNormal};
    return state;
}

// Input lines may end in "\n"; a written text comes back with CRLF, as the expected strings show.
TIniFile iniOf(const QString& text)
{
    TIniFile ini(QString{});
    ini.setText(text);
    return ini;
}

// A state unlike current() in every key, so every key is written and every section whole.
TSettingsState filled()
{
    TSettingsState state;
    state.placement = TPlacement{10, 20, 1030, 790, Settings::StateMaximised};
    state.language = u"CS"_s;
    state.paperSize = 4;
    state.paperOrient = 1;
    state.formatTag = 6;
    state.exportFolder = u"/srv/web export"_s;
    state.saveFolder = u"/home/me/copies"_s;
    state.previewPlacement = TPlacement{-20, 10, 700, 900, Settings::StateNormal};
    state.fillIn = Settings::TFillIn{u"Open"_s, u"1. 5."_s, u"Brno"_s, u"Anna\nBob"_s};
    return state;
}

// The text with the line of key in section replaced by line, or removed when line is null; found tells
// whether there was one.
QString replaceKeyLine(const QString& text, QStringView section, QStringView key, const QString& line, bool& found)
{
    // The split is on CRLF because the text comes from WriteSettings.
    QStringList lines = text.split(u"\r\n"_s);
    QStringView current;
    found = false;
    for (qsizetype i = 0; i < lines.size() && !found; ++i) {
        if (lines.at(i).startsWith(u'[')) {
            // "[FillIn]" gives "FillIn"; the match below is case-sensitive, which is enough for
            // written text.
            current = QStringView(lines.at(i)).mid(1, lines.at(i).size() - 2);
        } else if (current == section && lines.at(i).startsWith(key.toString() + u'=')) {
            found = true;
            if (line.isNull())
                lines.removeAt(i);
            else
                lines[i] = line;
        }
    }
    return lines.join(u"\r\n"_s);
}

} // namespace

void TestSettings::firstRunCentres()
{
    TSettingsState state = current();
    // The result is false because there is no [Main] section, yet the [Settings] values are still
    // read.
    QVERIFY(!Settings::ReadSettings(iniOf(u"[Settings]\nLanguage=CS\n"_s), state, WorkArea));
    // The width stays 1100 from the entry and the height is 764. So left = 1920/2 - 1100/2 = 410
    // and top = 1040/2 - 764/2 = 138.
    QCOMPARE(state.placement, (TPlacement{960 - 550, 520 - 382, 960 - 550 + 1100, 520 - 382 + 764, 0}));
    QCOMPARE(state.language, u"CS"_s);
    QCOMPARE(state.exportFolder, Settings::DefaultExportFolder());
    // Odd sizes: integer divisions, each truncated.
    QCOMPARE(Settings::CentredPlacement(QSize(1025, 765), 1009).left, 512 - 504);
    QCOMPARE(Settings::CentredPlacement(QSize(1025, 765), 1009).top, 382 - 382);
}

void TestSettings::mainWithOnlyLeft()
{
    TSettingsState state = current();
    QVERIFY(Settings::ReadSettings(iniOf(u"[Main]\nLeft=100\n"_s), state, WorkArea));
    // Left is taken from the file; top, the 1100 width and state 0 come from the entry, and the
    // height is 764 again.
    QCOMPARE(state.placement, (TPlacement{100, 40, 100 + 1100, 40 + 764, 0}));
}

void TestSettings::placementKeysRead()
{
    TSettingsState state = current();
    // Every key is taken as written, including a negative left and state 2.
    Settings::ReadSettings(iniOf(u"[Main]\nState=2\nLeft=-8\nTop=5\nRight=1500\nBottom=900\n"_s), state, WorkArea);
    QCOMPARE(state.placement, (TPlacement{-8, 5, 1500, 900, 2}));
    state = current();
    // "x" and an empty Top do not parse, so left 30 and top 40 stay. The width stays 1100 and the
    // bottom becomes 40 + 764 = 804.
    Settings::ReadSettings(iniOf(u"[Main]\nLeft=x\nTop=\n"_s), state, WorkArea);
    QCOMPARE(state.placement, (TPlacement{30, 40, 1130, 804, 0}));
}

void TestSettings::choices_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("orient");
    QTest::addColumn<int>("format");
    // Each value that is out of range or unparsable falls back on its own to 1, 0 and 0. The rows
    // show the limits: PaperSize 5 passes but 6 and -1 do not, PaperOrient 1 passes but 2 does
    // not, and FileFormat 7 passes but 8 does not.
    QTest::newRow("missing: form defaults") << u""_s << 1 << 0 << 0;
    QTest::newRow("in range") << u"PaperSize=5\nPaperOrient=1\nFileFormat=3"_s << 5 << 1 << 3;
    QTest::newRow("PaperSize 6") << u"PaperSize=6"_s << 1 << 0 << 0;
    QTest::newRow("PaperSize -1") << u"PaperSize=-1"_s << 1 << 0 << 0;
    QTest::newRow("PaperOrient 2") << u"PaperOrient=2"_s << 1 << 0 << 0;
    QTest::newRow("FileFormat 8") << u"FileFormat=8"_s << 1 << 0 << 0;
    QTest::newRow("FileFormat 7 is the PPT tag") << u"FileFormat=7"_s << 1 << 0 << 7;
    QTest::newRow("not a number") << u"PaperSize=A3\nFileFormat=pdf"_s << 1 << 0 << 0;
}

void TestSettings::choices()
{
    QFETCH(QString, settings);
    QFETCH(int, paper);
    QFETCH(int, orient);
    QFETCH(int, format);
    TSettingsState state = current();
    Settings::ReadSettings(iniOf(u"[Settings]\n"_s + settings), state, WorkArea);
    QCOMPARE(state.paperSize, paper);
    QCOMPARE(state.paperOrient, orient);
    QCOMPARE(state.formatTag, format);
}

void TestSettings::newFileLayout()
{
    TSettingsState state;
    state.placement = TPlacement{10, 20, 1030, 790, 0};
    state.language = u"EN"_s;
    state.paperSize = 1;
    state.exportFolder = u"e:\\temp"_s;
    TIniFile ini(QString{});
    // Into empty text, [Main] is written and then [Settings], with keys in a fixed order and a
    // blank line after each section. ExportFolder's backslash is written as it stands, not
    // doubled.
    Settings::WriteSettings(ini, state);
    QCOMPARE(ini.text(), u"[Main]\r\nState=0\r\nLeft=10\r\nTop=20\r\nRight=1030\r\nBottom=790\r\n\r\n"
                         "[Settings]\r\nLanguage=EN\r\nPaperSize=1\r\nPaperOrient=0\r\nFileFormat=0\r\n"
                         "ExportFolder=e:\\temp\r\n\r\n"_s);
}

void TestSettings::otherLetterCaseAndUnknownKept()
{
    // The section and key names are stored in lower case, with ExportFolder ending in a backslash.
    TIniFile ini = iniOf(u"[Extra]\nmine=1\n[main]\nleft=100\nstate=0\n"
                         "[settings]\npapersize=3\nexportfolder=D:\\My Files\\\nlanguage=CS\n"_s);
    TSettingsState state = current();
    Settings::ReadSettings(ini, state, WorkArea);
    QCOMPARE(state.placement.left, 100);
    QCOMPARE(state.paperSize, 3);
    QCOMPARE(state.language, u"CS"_s);
    QCOMPARE(state.exportFolder, u"D:\\My Files\\"_s);

    // Existing lines stay where they were and get their keys' usual spelling, e.g. left becomes
    // Left. Section headers keep their case. Missing keys are added after the existing ones.
    // [Extra] stays first.
    Settings::WriteSettings(ini, state);
    QCOMPARE(ini.text(), u"[Extra]\r\nmine=1\r\n\r\n"
                         "[main]\r\nLeft=100\r\nState=0\r\nTop=40\r\nRight=1200\r\nBottom=804\r\n\r\n"
                         "[settings]\r\nPaperSize=3\r\nExportFolder=D:\\My Files\\\r\nLanguage=CS\r\n"
                         "PaperOrient=0\r\nFileFormat=0\r\n\r\n"_s);
}

void TestSettings::unsetValuesKeepStoredOnes()
{
    TIniFile ini = iniOf(u"[Settings]\nFileFormat=5\nExportFolder=/srv/out\n"_s);
    TSettingsState state = current();
    // -1 means no format chosen, so the stored 5 must stay. current() sets no export folder, so
    // /srv/out stays as well.
    state.formatTag = -1;
    Settings::WriteSettings(ini, state);
    QCOMPARE(ini.readInteger(u"Settings"_s, u"FileFormat"_s, -1), 5);
    QCOMPARE(ini.readString(u"Settings"_s, u"ExportFolder"_s), u"/srv/out"_s);
}

void TestSettings::previewPlacement_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("present");
    QTest::addColumn<TPlacement>("placement");
    // The preview placement is taken whole or not at all. A missing State means 0. Lower-case
    // names match. A missing edge, a zero width (Left equals Right) or a bad number leaves no
    // placement.
    QTest::newRow("whole rectangle, maximised") << u"[Preview]\nState=2\nLeft=-20\nTop=10\nRight=700\nBottom=900\n"_s
                                                << true << TPlacement{-20, 10, 700, 900, 2};
    QTest::newRow("no state: a normal window")
        << u"[preview]\nleft=5\ntop=6\nright=7\nbottom=8\n"_s << true << TPlacement{5, 6, 7, 8, 0};
    QTest::newRow("no section: the default placement") << u""_s << false << TPlacement{};
    QTest::newRow("an edge missing") << u"[Preview]\nLeft=5\nTop=6\nRight=700\n"_s << false << TPlacement{};
    QTest::newRow("no area") << u"[Preview]\nLeft=500\nTop=6\nRight=500\nBottom=900\n"_s << false << TPlacement{};
    QTest::newRow("not a number") << u"[Preview]\nLeft=x\nTop=6\nRight=500\nBottom=900\n"_s << false << TPlacement{};
}

void TestSettings::previewPlacement()
{
    QFETCH(QString, section);
    QFETCH(bool, present);
    QFETCH(TPlacement, placement);
    TSettingsState state = current();
    // A [Main] section is always present, so only the preview section varies between rows.
    Settings::ReadSettings(iniOf(u"[Main]\nLeft=1\n"_s + section), state, WorkArea);
    QCOMPARE(state.previewPlacement.has_value(), present);
    if (present)
        QCOMPARE(*state.previewPlacement, placement);

    // What was read is written back as it was; none is written without one.
    TIniFile written(QString{});
    Settings::WriteSettings(written, state);
    QCOMPARE(written.sectionExists(u"Preview"_s), present);
    TSettingsState again = current();
    Settings::ReadSettings(written, again, WorkArea);
    QCOMPARE(again.previewPlacement, state.previewPlacement);
}

void TestSettings::everyKeyRoundTrips_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored"); // what a read of the written file finds instead; null: no line
    // Each key gets a row with its line removed. An integer key also gets a row whose line reads
    // "Key=1x".
    const std::span<const Settings::TSettingKey> keys = Settings::Keys();
    for (int i = 0; i < int(keys.size()); ++i) {
        const QString name = keys[i].section.toString() + u'/' + keys[i].key.toString();
        QTest::addRow("%s missing", qPrintable(name)) << i << QString();
        if (keys[i].type == Settings::TKeyType::Integer)
            QTest::addRow("%s not a number", qPrintable(name)) << i << keys[i].key.toString() + u"=1x"_s;
    }
}

void TestSettings::everyKeyRoundTrips()
{
    QFETCH(int, index);
    QFETCH(QString, stored);
    const Settings::TSettingKey& key = Settings::Keys()[index];
    // Another value the key can hold than filled() has, so the read cannot pass by keeping the entry's.
    TSettingsState state = filled();
    const QVariant before = key.value(state);
    QVERIFY(before.isValid());
    // A text value gets " é=x" added, which tests non-ASCII text and '=' inside a value. An
    // integer gets +1, and a key already at its maximum gets its minimum instead.
    QVariant value = key.type == Settings::TKeyType::Text ? QVariant(before.toString() + u" \u00E9=x"_s)
                                                          : QVariant(before.toInt() + 1);
    if (key.type == Settings::TKeyType::Integer && value.toInt() > key.maximum)
        value = key.minimum;
    key.setValue(state, value);

    TIniFile ini(QString{});
    Settings::WriteSettings(ini, state);
    TSettingsState read = current();
    Settings::ReadSettings(iniOf(ini.text()), read, WorkArea);
    QCOMPARE(key.value(read), value);
    // The whole state is compared, so writing one key must not disturb any other key.
    QCOMPARE(read, state);

    // Without a readable value the key reads as its fallback, and every other key as written.
    bool found = false;
    const QString text = replaceKeyLine(ini.text(), key.section, key.key, stored, found);
    QVERIFY2(found, qPrintable(ini.text()));
    const TSettingsState entry = current();
    TSettingsState expected = state;
    // The fallback is worked out from the entry state and the expected state. A key with no
    // fallback belongs to the preview, and losing it drops the whole preview placement back to the
    // entry's.
    if (key.fallback) {
        key.setValue(expected, key.fallback(entry, expected));
    } else {
        QCOMPARE(key.section.toString(), u"Preview"_s); // only a whole placement is taken
        expected.previewPlacement = entry.previewPlacement;
    }
    // The read starts from the entry state, so any fallback that uses it is exercised.
    read = entry;
    Settings::ReadSettings(iniOf(text), read, WorkArea);
    QCOMPARE(read, expected);
}

void TestSettings::storedRoundTrip()
{
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"brackora.ini"_s, "[Favorites.CS]\n0=s1\\t1\\1\\1-CS-s1-t1\n");
    TCatalogue catalogue;
    TSettingsState state = current();
    state.language = u"CS"_s;
    state.paperSize = 3;
    state.paperOrient = 1;
    state.formatTag = 6;
    state.exportFolder = u"/home/me/web export"_s;
    // No entries: a failed load keeps the stored favourites of the language.
    QVERIFY(Settings::StoreSettings(path, state, catalogue));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with a UTF-8 byte order mark. The empty catalogue leaves the CS section in
    // place, now with CRLF line ends, and [Main] follows it.
    QVERIFY(file.readAll().startsWith("\xEF\xBB\xBF[Favorites.CS]\r\n0=s1\\t1\\1\\1-CS-s1-t1\r\n\r\n[Main]\r\n"));

    TSettingsState read;
    // This time the read returns true, because [Main] now exists, and the full placement, 800
    // height included, comes back.
    QVERIFY(Settings::ReadSettings(TIniFile(path), read, WorkArea));
    QCOMPARE(read.placement, state.placement);
    QCOMPARE(read.language, u"CS"_s);
    QCOMPARE(read.paperSize, 3);
    QCOMPARE(read.paperOrient, 1);
    QCOMPARE(read.formatTag, 6);
    QCOMPARE(read.exportFolder, u"/home/me/web export"_s);
}

void TestSettings::unloadedFavouritesKeepStoredSection()
{
    // A catalogue whose load broke off (or still runs) has entries but no marks yet.
    TFixtureBuilder fixture;
    const QString path = fixture.writeFile(u"brackora.ini"_s, "[Favorites.EN]\n0=s1\\t1\\1\\1-EN-s1-t1\n");
    TCatalogue catalogue;
    // The item is never marked, like a catalogue whose load has not given marks yet.
    catalogue.AddItem()->SetFileBase(u"s1\\t1\\2\\2-EN-s1-t1"_s);
    TSettingsState state = current();
    state.language = u"EN"_s;
    QVERIFY(Settings::StoreSettings(path, state, catalogue, false));
    QCOMPARE(TIniFile(path).readString(u"Favorites.EN"_s, u"0"_s), u"s1\\t1\\1\\1-EN-s1-t1"_s);
    QCOMPARE(TIniFile(path).readString(u"Settings"_s, u"Language"_s), u"EN"_s);

    // Passed as complete, the unmarked catalogue means no favourites, so the section is erased.
    QVERIFY(Settings::StoreSettings(path, state, catalogue, true));
    QVERIFY(!TIniFile(path).sectionExists(u"Favorites.EN"_s));
}

void TestSettings::failedStoreGivesReason()
{
    TFixtureBuilder fixture;
    const QString path = fixture.programDir() + u"brackora.ini"_s;
    // A folder with the file's name makes the write fail.
    QVERIFY(QDir().mkpath(path)); // a folder where the file should be
    TCatalogue catalogue;
    QString error;
    QVERIFY(!Settings::StoreSettings(path, current(), catalogue, true, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
}

void TestSettings::fillInRoundTrip_data()
{
    QTest::addColumn<QString>("participants");
    QTest::addColumn<QString>("line"); // as the file holds it

    // Line breaks are stored as \n, backslashes doubled and CR as \r, while '=', ';' and '[' are
    // written as they are. A literal "\n" typed by the user becomes "\\n" and so reads back as
    // text, and a null string gives an empty value.
    QTest::newRow("Czech names") << u"Čeněk Žďárský\nŘíha Ůlehla\nďábel"_s
                                 << u"Participants=Čeněk Žďárský\\nŘíha Ůlehla\\nďábel"_s;
    QTest::newRow("signs the file uses") << u"a=b; c\n[x]\n;d"_s << u"Participants=a=b; c\\n[x]\\n;d"_s;
    QTest::newRow("backslashes") << u"C:\\teams\\\nend\\"_s << u"Participants=C:\\\\teams\\\\\\nend\\\\"_s;
    QTest::newRow("written escapes stay text")
        << u"\\n is no break\r\nx"_s << u"Participants=\\\\n is no break\\r\\nx"_s;
    QTest::newRow("empty") << QString() << u"Participants="_s;
}

void TestSettings::fillInRoundTrip()
{
    QFETCH(QString, participants);
    QFETCH(QString, line);

    TSettingsState state = filled();
    state.fillIn->participants = participants;
    state.fillIn->event = u"Přebor = 1; \\ ok"_s;
    state.fillIn->seeded = false;
    TIniFile ini(QString{});
    Settings::WriteSettings(ini, state);
    QVERIFY2(ini.text().contains(u"\r\n[FillIn]\r\nEvent=Přebor = 1; \\\\ ok\r\n"_s), qPrintable(ini.text()));
    // The Participants line must come straight before "Seeded=0", the form of seeded = false.
    QVERIFY2(ini.text().contains(u"\r\n"_s + line + u"\r\nSeeded=0"_s), qPrintable(ini.text()));

    TSettingsState read = current();
    Settings::ReadSettings(iniOf(ini.text()), read, WorkArea);
    QCOMPARE(read.fillIn, state.fillIn);
}

void TestSettings::fillInKeptUntilUsed()
{
    // A session that never filled anything in leaves the stored values alone; one that did writes them, an
    // emptied box too.
    TIniFile ini = iniOf(u"[FillIn]\nEvent=Cup\nParticipants=A\\nB\n"_s);
    TSettingsState unused = current();
    // current() has no fill-in, so the write leaves the stored section, escapes included, as it
    // is.
    Settings::WriteSettings(ini, unused);
    QCOMPARE(ini.readString(u"FillIn"_s, u"Participants"_s), u"A\\nB"_s);

    TSettingsState read = current();
    Settings::ReadSettings(ini, read, WorkArea);
    // The escaped "A\nB" reads back as two lines. The fields missing from the file read as empty.
    QCOMPARE(read.fillIn, (Settings::TFillIn{u"Cup"_s, {}, {}, u"A\nB"_s}));
    read.fillIn->event.clear();
    Settings::WriteSettings(ini, read);
    // An emptied event is still written, as "Event=", which is a present but empty value, not a
    // missing line.
    QCOMPARE(ini.value(u"FillIn"_s, u"Event"_s), std::optional<QString>(QString()));

    // Without the section the state on entry stays.
    TSettingsState entry = current();
    entry.fillIn = Settings::TFillIn{u"Mine"_s, {}, {}, {}};
    Settings::ReadSettings(iniOf(u"[Main]\nLeft=1\n"_s), entry, WorkArea);
    QCOMPARE(entry.fillIn->event, u"Mine"_s);
}

void TestSettings::exportFolderPath_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("folder");
    // Absolute paths stay as they are. Relative ones go below the program folder with dot segments
    // resolved and the trailing slash dropped. A drive letter is not a root on this platform. An
    // empty stored value gives a null path.
    QTest::newRow("absolute: as written") << u"/srv/web export"_s << u"/srv/web export"_s;
    QTest::newRow("relative: below the program folder") << u"web/export"_s << u"/opt/brackora/web/export"_s;
    QTest::newRow("dot segments") << u"./a/../out/"_s << u"/opt/brackora/out"_s;
    QTest::newRow("a drive letter is no root here") << u"e:\\temp"_s << u"/opt/brackora/e:\\temp"_s;
    QTest::newRow("empty: no folder") << QString() << QString();
}

void TestSettings::exportFolderPath()
{
    QFETCH(QString, stored);
    QFETCH(QString, folder);
    QCOMPARE(Settings::ExportFolderPath(stored, u"/opt/brackora/"_s), folder);
    // The program folder gives the same result with or without its trailing slash.
    QCOMPARE(Settings::ExportFolderPath(stored, u"/opt/brackora"_s), folder);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
