#include "FixtureBuilder.h"
#include "PermissionBits.h"
#include "catalogue/Catalogue.h"
#include "settings/Settings.h"
#include "settings/SettingsLocation.h"
#include "support/IniFile.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QByteArray StoredFile =
    "[Favorites.CS]\r\n0=s1\\t1\\1\\1-CS-s1-t1\r\n\r\n[Settings]\r\nLanguage=CS\r\nPaperSize=3\r\n";

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString configFile()
{
    return configFolder() + u"/brackora.ini"_s;
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets a file's or folder's mode for its own lifetime, so the fixture can still be removed.
class TMode final
{
public:
    TMode(const QString& path, QFileDevice::Permissions mode) : m_path(path), m_previous(QFile::permissions(path))
    {
        QFile::setPermissions(path, mode);
    }
    ~TMode() { QFile::setPermissions(m_path, m_previous); }
    TMode(const TMode&) = delete;
    TMode& operator=(const TMode&) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_previous;
};

const QFileDevice::Permissions ReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
const QFileDevice::Permissions ReadOnlyFile = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

} // namespace

class TestSettingsLocation final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writableFolderKeepsPortableFile_data();
    void writableFolderKeepsPortableFile();
    void notWritableUsesConfigFolder_data();
    void notWritableUsesConfigFolder();
    void configFileSeededOnce();
    void storedAndReadBackNextStart();
    void configFolderNotWritableEither();
    void relativeXdgConfigHomeIgnored();

private:
    QTemporaryDir m_home;
};

void TestSettingsLocation::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The configuration folder of the test mode lies below the home folder: a temporary one, so the tests
    // never meet a file of an earlier run or of the person running them.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(configFolder().startsWith(m_home.path()));
}

void TestSettingsLocation::init()
{
    QDir(m_home.path() + u"/.qttest"_s).removeRecursively();
}

void TestSettingsLocation::writableFolderKeepsPortableFile_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("first start") << QByteArray();
    QTest::newRow("stored settings") << StoredFile;
}

void TestSettingsLocation::writableFolderKeepsPortableFile()
{
    QFETCH(QByteArray, stored);
    TFixtureBuilder fixture;
    if (!stored.isEmpty())
        fixture.writeFile(u"brackora.ini"_s, stored);
    const QStringList before = QDir(fixture.programDir()).entryList(QDir::AllEntries | QDir::Hidden);

    QCOMPARE(Settings::SettingsFilePath(fixture.programDir()), fixture.programDir() + u"brackora.ini"_s);
    // Without the trailing separator too: the window passes the folder as the application reports it.
    QCOMPARE(Settings::SettingsFilePath(QDir(fixture.programDir()).absolutePath()),
             fixture.programDir() + u"brackora.ini"_s);
    QVERIFY(!QFileInfo::exists(configFolder()));
    // The probes of the folder and of the file leave nothing behind, and the stored settings as they were.
    QCOMPARE(QDir(fixture.programDir()).entryList(QDir::AllEntries | QDir::Hidden), before);
    if (!stored.isEmpty())
        QCOMPARE(contentOf(fixture.programDir() + u"brackora.ini"_s), stored);
}

void TestSettingsLocation::notWritableUsesConfigFolder_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("folderReadOnly");
    QTest::addColumn<bool>("fileReadOnly");
    QTest::newRow("installed: folder and file read-only") << StoredFile << true << true;
    QTest::newRow("read-only folder, first start") << QByteArray() << true << false;
    // The save replaces the file through a new one beside it: a writable file alone is not enough.
    QTest::newRow("read-only folder, writable file") << StoredFile << true << false;
    QTest::newRow("read-only file, writable folder") << StoredFile << false << true;
}

void TestSettingsLocation::notWritableUsesConfigFolder()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, folderReadOnly);
    QFETCH(bool, fileReadOnly);
    TFixtureBuilder fixture;
    const QString portable = fixture.programDir() + u"brackora.ini"_s;
    if (!stored.isEmpty())
        fixture.writeFile(u"brackora.ini"_s, stored);
    const QStringList before = QDir(fixture.programDir()).entryList(QDir::AllEntries | QDir::Hidden);

    const TPermissionBitsBite bits;
    if (!TPermissionBitsBite::bite())
        QSKIP("Root writes through permission bits here and CAP_DAC_OVERRIDE could not be dropped");
    QString path;
    {
        std::optional<TMode> fileMode;
        std::optional<TMode> folderMode;
        if (fileReadOnly)
            fileMode.emplace(portable, ReadOnlyFile);
        if (folderReadOnly)
            folderMode.emplace(fixture.programDir(), ReadOnlyFolder);
        path = Settings::SettingsFilePath(fixture.programDir());
    }

    QCOMPARE(path, configFile());
    if (stored.isEmpty()) {
        // Nothing to carry over: the first save creates the file; its folder is ready for it.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo(configFolder()).isDir());
    } else {
        QCOMPARE(contentOf(path), stored);
        // The person's file, not a copy of the read-only mode: QSaveFile refuses a file it cannot open.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Append));
    }
    QCOMPARE(QDir(fixture.programDir()).entryList(QDir::AllEntries | QDir::Hidden), before);
    QCOMPARE(contentOf(portable), stored);
}

void TestSettingsLocation::configFileSeededOnce()
{
    TFixtureBuilder fixture;
    fixture.writeFile(u"brackora.ini"_s, StoredFile);
    const TPermissionBitsBite bits;
    if (!TPermissionBitsBite::bite())
        QSKIP("Root writes through permission bits here and CAP_DAC_OVERRIDE could not be dropped");

    {
        const TMode folderMode(fixture.programDir(), ReadOnlyFolder);
        QCOMPARE(Settings::SettingsFilePath(fixture.programDir()), configFile());
    }
    // The person's own choices since then, and a portable file that changed under them (an upgrade).
    const QByteArray own = "[Settings]\r\nLanguage=EN\r\n";
    QFile file(configFile());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(own);
    file.close();
    fixture.writeFile(u"brackora.ini"_s, "[Settings]\r\nLanguage=CS\r\n");

    const TMode folderMode(fixture.programDir(), ReadOnlyFolder);
    QCOMPARE(Settings::SettingsFilePath(fixture.programDir()), configFile());
    QCOMPARE(contentOf(configFile()), own);
}

void TestSettingsLocation::storedAndReadBackNextStart()
{
    TFixtureBuilder fixture;
    const QString portable = fixture.writeFile(u"brackora.ini"_s, StoredFile);
    const TPermissionBitsBite bits;
    if (!TPermissionBitsBite::bite())
        QSKIP("Root writes through permission bits here and CAP_DAC_OVERRIDE could not be dropped");
    const TMode folderMode(fixture.programDir(), ReadOnlyFolder);

    Settings::TSettingsState state;
    state.placement = Settings::TPlacement{30, 40, 1130, 840, Settings::StateNormal};
    state.language = u"CS"_s;
    state.paperSize = 5;
    state.paperOrient = 1;
    state.formatTag = 2;
    state.exportFolder = u"/home/me/export"_s;
    const QString first = Settings::SettingsFilePath(fixture.programDir());
    TCatalogue catalogue; // a load that found nothing: the stored favourites stay
    QString error;
    QVERIFY2(Settings::StoreSettings(first, state, catalogue, true, &error), qPrintable(error));

    const QString next = Settings::SettingsFilePath(fixture.programDir());
    QCOMPARE(next, first);
    const TIniFile ini(next);
    Settings::TSettingsState read;
    QVERIFY(Settings::ReadSettings(ini, read, QSize(1920, 1040)));
    QCOMPARE(read.placement, state.placement);
    QCOMPARE(read.language, u"CS"_s);
    QCOMPARE(read.paperSize, 5);
    QCOMPARE(read.paperOrient, 1);
    QCOMPARE(read.formatTag, 2);
    QCOMPARE(read.exportFolder, u"/home/me/export"_s);
    // The favourites carried over from the portable file survive the merge of the save.
    QCOMPARE(ini.readString(u"Favorites.CS"_s, u"0"_s), u"s1\\t1\\1\\1-CS-s1-t1"_s);
    QCOMPARE(contentOf(portable), StoredFile);
}

void TestSettingsLocation::configFolderNotWritableEither()
{
    TFixtureBuilder fixture;
    const QString portable = fixture.writeFile(u"brackora.ini"_s, StoredFile);
    // The folder the configuration folder would be created in.
    const QString parent = QFileInfo(configFolder()).path();
    QVERIFY(QDir().mkpath(parent));
    const TPermissionBitsBite bits;
    if (!TPermissionBitsBite::bite())
        QSKIP("Root writes through permission bits here and CAP_DAC_OVERRIDE could not be dropped");
    const TMode parentMode(parent, ReadOnlyFolder);
    const TMode folderMode(fixture.programDir(), ReadOnlyFolder);

    // The save into it then fails and says so, as it always did; nothing was written anywhere.
    QCOMPARE(Settings::SettingsFilePath(fixture.programDir()), portable);
    QVERIFY(!QFileInfo::exists(configFolder()));
    QCOMPARE(contentOf(portable), StoredFile);
}

// The XDG rules make a relative XDG_CONFIG_HOME invalid: the settings go below ~/.config, not below whatever
// folder the program was started from.
void TestSettingsLocation::relativeXdgConfigHomeIgnored()
{
    TFixtureBuilder fixture;
    fixture.writeFile(u"brackora.ini"_s, StoredFile);
    QTemporaryDir startedFrom;
    const QString previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(startedFrom.path()));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    // The test mode has a configuration folder of its own, whatever XDG_CONFIG_HOME says.
    QStandardPaths::setTestModeEnabled(false);
    const auto restore = qScopeGuard([&] {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("XDG_CONFIG_HOME");
        QDir::setCurrent(previousFolder);
        QDir(m_home.path() + u"/.config"_s).removeRecursively();
    });
    const TPermissionBitsBite bits;
    if (!TPermissionBitsBite::bite())
        QSKIP("Root writes through permission bits here and CAP_DAC_OVERRIDE could not be dropped");
    const TMode folderMode(fixture.programDir(), ReadOnlyFolder);

    const QString path = Settings::SettingsFilePath(fixture.programDir());
    QVERIFY2(path.startsWith(m_home.path() + u"/.config/"_s) && path.endsWith(u"/brackora.ini"_s), qPrintable(path));
    QCOMPARE(contentOf(path), StoredFile);
    QCOMPARE(QDir(startedFrom.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "test_settingslocation.moc"
