// The language files over hostile text: the input is main.EN.lng, optionally followed by an update file
// fix.EN.lngu after a 0x01 byte. The language manager loads them as it does at a language switch, then
// translates a small window of the widgets the real one uses (offscreen) and answers constant look-ups.
#include "FuzzInput.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLoader.h"
#include "localisation/LanguageManager.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"
#include "support/widgets/HeaderColumns.h"
#include "support/widgets/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The template list's shape for the files: its column captions are reached as Header.Columns[n].Text.
class TFuzzListView final : public QTreeView
{
    Q_OBJECT
    Q_PROPERTY(QObject* Header READ headerColumns)

public:
    // The model starts with no rows and five columns. The header object built over it in the body
    // is what the Header property hands to the language files.
    explicit TFuzzListView(QWidget* parent) : QTreeView(parent), m_model(0, 5, this)
    {
        setModel(&m_model);
        m_columns = new THeaderColumns(&m_model, this);
    }
    QObject* headerColumns() const { return m_columns; }

private:
    QStandardItemModel m_model;
    THeaderColumns* m_columns = nullptr;
};

// Properties of every kind the files can convert a value to, on one object.
class TFuzzProbe final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER m_int)
    Q_PROPERTY(uint Colour MEMBER m_uint)
    Q_PROPERTY(qlonglong Big MEMBER m_longLong)
    Q_PROPERTY(short Small MEMBER m_short)
    Q_PROPERTY(signed char Tiny MEMBER m_char)
    Q_PROPERTY(QChar Letter MEMBER m_qchar)
    Q_PROPERTY(bool Flag MEMBER m_bool)
    Q_PROPERTY(double Ratio MEMBER m_double)
    Q_PROPERTY(float Scale MEMBER m_float)
    Q_PROPERTY(TMode Mode MEMBER m_mode)
    Q_PROPERTY(Qt::Alignment Align MEMBER m_align)
    Q_PROPERTY(QKeySequence ShortCut MEMBER m_keys)
    Q_PROPERTY(QStringList Lines MEMBER m_lines)
    Q_PROPERTY(QObjectList Columns MEMBER m_columns)
    Q_PROPERTY(QObject* Child MEMBER m_child)

public:
    // Q_ENUM registers the names First, Second and Third with the meta-object. The Mode property
    // therefore has an enumeration type with known keys.
    enum TMode { First, Second, Third };
    Q_ENUM(TMode)
    explicit TFuzzProbe(QObject* parent) : QObject(parent), m_child(new QObject(this))
    {
        m_child->setObjectName(u"child"_s);
        for (int i = 0; i < 3; ++i) {
            auto* column = new QObject(this);
            column->setProperty("id", 10 + i);
            m_columns.append(column);
        }
    }

private:
    int m_int = 0;
    uint m_uint = 0;
    qlonglong m_longLong = 0;
    short m_short = 0;
    signed char m_char = 0;
    QChar m_qchar;
    bool m_bool = false;
    double m_double = 0;
    float m_float = 0;
    TMode m_mode = First;
    Qt::Alignment m_align;
    QKeySequence m_keys;
    QStringList m_lines;
    QObjectList m_columns;
    QObject* m_child = nullptr;
};

// Created once in LLVMFuzzerInitialize. Every run writes its files into this same folder.
std::unique_ptr<QTemporaryDir> Folder;

// Truncate matters because the folder is reused: a shorter input must not keep the tail of the
// previous run's file. A failed open or a short write ends the whole fuzz run.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        FuzzInput::Fail("cannot write the language file");
}

void checkSortedUnique(const TLanguageManager::TTable& table, const char* what)
{
    // True when a key is not strictly below the next one. adjacent_find thus stops at the first
    // pair that is out of order or equal; keys a, b, b stop at the pair b, b. An empty or
    // one-entry table always passes.
    const auto notAscending = [](const LanguageFile::TEntry& a, const LanguageFile::TEntry& b) {
        return !(a.key < b.key);
    };
    FuzzInput::Check(std::adjacent_find(table.cbegin(), table.cend(), notAscending) == table.cend(), what);
}

} // namespace

// The section name of the shipped files is the window's class name.
class TfrmBKView final : public QWidget
{
    Q_OBJECT

public:
    TfrmBKView()
    {
        // Each widget gets the object name the language files address it by, such as lbStatus.
        // TRadioGroup and TSaveDialogTexts take their names as constructor arguments, and the
        // plain holder widget stays unnamed.
        const auto named = [](QObject* object, const QString& name) {
            object->setObjectName(name);
            return object;
        };
        named(new QLabel(u"Loading"_s, this), u"lbStatus"_s);
        named(new TClickLabel(this), u"imgFavs"_s);
        named(new QLineEdit(this), u"edSearch"_s);
        named(new QPushButton(this), u"btnClearFilter"_s);
        named(new QCheckBox(this), u"cbFavs"_s);
        auto* group = new QWidget(this);
        new TRadioGroup(u"rgPaper"_s, u"Paper size"_s, {u"A3"_s, u"A4"_s, u"Screen"_s}, 2, group);
        new TRadioGroup(u"rgOrientation"_s, u"Orientation"_s, {u"Portrait"_s, u"Landscape"_s}, 1, group);
        named(new QAction(u"Search"_s, this), u"acSearch"_s);
        named(new QPlainTextEdit(this), u"mLic"_s);
        named(new TFuzzListView(this), u"vstList"_s);
        new TSaveDialogTexts(u"sdTmpl"_s, u"Save as"_s, this);
        // Kept so the second Translate call can aim its properties at the probe object.
        target = named(new TFuzzProbe(this), u"probe"_s);
    }

    QObject* target = nullptr;
};

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Set before the QApplication exists, so the offscreen platform plugin is chosen and no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's warnings about odd property values would bury libFuzzer's own lines; a fatal message still aborts.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    new QApplication(*argc, *argv); // lives until the process ends, as a program's would
    Folder = std::make_unique<QTemporaryDir>();
    if (!Folder->isValid())
        FuzzInput::Fail("no temporary folder");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first part becomes main.EN.lng.
    const QList<QByteArray> parts = FuzzInput::SplitParts(data, size);
    const QString folder = Folder->path();
    writeFile(folder + u"/main.EN.lng"_s, parts.at(0));
    const QString updatePath = folder + u"/fix.EN.lngu"_s;
    // Without a second part, the update file left by the previous run is removed, so it cannot
    // leak into this input.
    if (parts.size() > 1)
        writeFile(updatePath, parts.at(1));
    else
        QFile::remove(updatePath);

    TLanguageManager manager(folder);
    manager.SetFolder(folder);
    // The input's length parity picks this switch. Both settings get exercised without spending
    // any input bytes on it.
    manager.SetAllowSpecialProps(size % 2 == 0);
    manager.SetLanguageCode(u"EN"_s);
    // The manager reports EN only if it found this language's files in the folder.
    FuzzInput::Check(manager.LanguageCode() == u"EN"_s, "the files of the language were found");
    checkSortedUnique(manager.Properties(), "properties sorted with each key once");
    checkSortedUnique(manager.Constants(), "constants sorted with each key once");
    // Originals and translations are parallel lists, so their sizes must match.
    FuzzInput::Check(manager.MessageOriginals().size() == manager.MessageTranslations().size(),
                     "every message original has its translation");

    TfrmBKView window;
    // Translate's boolean result must agree with whether LastError is empty, with and without a
    // target object.
    FuzzInput::Check(manager.Translate(&window) == manager.LastError().isEmpty(), "Translate's result");
    FuzzInput::Check(manager.Translate(&window, u"TfrmBKView"_s, window.target) == manager.LastError().isEmpty(),
                     "Translate's result with a target");

    // The stats format comes from the hostile file and may hold any mix of placeholders. It is fed
    // to FormatStatsText with an empty catalogue, as catalogueLoaded does with a real one.
    const QString stats = manager.GetConstant(u"str_stats"_s, u"%s %s %s %d %d %d %d %%"_s);
    FormatStatsText(stats, manager.GetConstant(u"app_title"_s, {}), u"2024"_s, u"1.0"_s, TCatalogue());
    return 0;
}

#include "fuzz_language.moc"
