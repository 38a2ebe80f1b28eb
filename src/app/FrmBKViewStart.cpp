#include "app/FrmBKView.h"

#include "browser/CatalogueExport.h"
#include "browser/Colours.h"
#include "browser/InterfaceFont.h"
#include "browser/Languages.h"
#include "browser/WindowPlacement.h"
#include "browser/detail/DetailPanel.h"
#include "browser/detail/TemplateCommands.h"
#include "browser/list/CategoryTree.h"
#include "browser/list/FilterRules.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "browser/print/TemplatePrinting.h"
#include "catalogue/CatalogueLoader.h"
#include "localisation/LangCode.h"
#include "localisation/LanguageManager.h"
#include "localisation/UIConstants.h"
#include "settings/Favourites.h"
#include "settings/Settings.h"
#include "settings/SettingsLocation.h"
#include "support/FileUtils.h"
#include "support/IniFile.h"
#include "support/ShellOpen.h"
#include "support/TextFormat.h"
#include "support/TextSearch.h"
#include "support/VersionInfo.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"
#include "support/widgets/FocusRing.h"
#include "support/widgets/PlainToolTips.h"
#include "support/widgets/QvButtonedEdit.h"
#include "support/widgets/QvComboBox.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

// The window's start, its language switch and the settings it keeps: the steps from the first timer tick to the
// welcome page, and back at every switch.

namespace {

// A picture of the data folder, read as the format its name gives. Left to guess, Qt's reader loads every
// image plugin it has to ask each about a PNG, which costs the start more than all the pictures together; a
// file whose content is of another format is still read, by guessing.
// The language's pictures: the title, then the five quick buttons, in the order of languagePictureLabels.
struct TLanguagePicture
{
    const char* prefix;
    const char* extension;
};
constexpr TLanguagePicture LanguagePictures[] = {
    {"res\\img\\logo.", ".jpg"},    {"res\\img\\QBtnBracket.", ".png"}, {"res\\img\\QBtnRR.", ".png"},
    {"res\\img\\QBtnSet.", ".png"}, {"res\\img\\QBtnFavs.", ".png"},    {"res\\img\\QBtnAll.", ".png"},
};

QString languagePicturePath(const QString& dataDir, const QString& langCode, const TLanguagePicture& picture)
{
    return dataDir + FileUtils::NativePath(QLatin1String(picture.prefix) + langCode + QLatin1String(picture.extension));
}

// Safe on any thread: the start decodes the pictures during its pause, before the language is applied.
QImage readPicture(const QString& path, const char* format)
{
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (image.isNull())
        image = QImageReader(path).read();
    return image;
}

QHash<QString, QImage> readLanguagePictures(const QString& dataDir, const QString& langCode)
{
    QHash<QString, QImage> images;
    for (const TLanguagePicture& picture : LanguagePictures) {
        const QString path = languagePicturePath(dataDir, langCode, picture);
        images.insert(path, readPicture(path, picture.extension + 1));
    }
    return images;
}

// A group box caption with exactly one space on each side; the language files may bring any padding.
QString paddedCaption(const QString& caption)
{
    qsizetype begin = 0;
    qsizetype end = caption.size();
    while (begin < end && caption.at(begin) <= u' ')
        ++begin;
    while (end > begin && caption.at(end - 1) <= u' ')
        --end;
    return u' ' + caption.mid(begin, end - begin) + u' ';
}

} // namespace

void TfrmBKView::FormCreate()
{
    InitWindow();
    TimerStart->start();
    // The pause before the language is applied is idle time: the pictures it will show are decoded in it.
    m_picturePrefetch = QtConcurrent::run(readLanguagePictures, m_dataDir, LangCode());
}

void TfrmBKView::InitWindow()
{
    lbTCount->clear();
    lbWhere->clear();
    m_iniFileName = Settings::SettingsFilePath(m_programDir);
    m_shutDownDone = false;
    m_busy = false;
    LoadSettings();
    m_dataDir = m_programDir + LangCode() + QLatin1Char('/');
    pcMain->setCurrentWidget(tsProgress);
}

void TfrmBKView::TimerStartTimer()
{
    TimerStart->stop();
    SwitchLanguage(LangCode(), true);
}

namespace {

// The folder of folders that holds the language of code, matched without regard to letter case (the
// system table gives "cs" for the folder CS); empty when there is none or code cannot name a language.
QString languageFolder(const QStringList& folders, const QString& code)
{
    return IsPlainLanguageCode(code) ? FileUtils::MatchCaseBlind(folders, code) : QString();
}

} // namespace

void TfrmBKView::SwitchLanguage(QString code, bool firstTime)
{
    if (code == LangCode() && !code.isEmpty() && !firstTime)
        return;
    const QStringList folders = LanguageFolders(m_programDir);
    if (!IsPlainLanguageCode(code))
        code.clear(); // as if none were stored
    if (code.isEmpty())
        code = TLanguageManager::GetSystemLanguageCode();
    // File names are case-sensitive here: the code settles to the folder's own spelling, so the data
    // folder, the language files and every catalogue name that carries the code are found.
    QString folder = languageFolder(folders, code);
    if (folder.isEmpty())
        folder = languageFolder(folders, QStringLiteral("EN"));
    if (folder.isEmpty())
        folder = QStringLiteral("CS");

    m_switching = true;
    const QString previousCode = LangCode();
    SetLangCode(folder);
    m_dataDir = m_programDir + folder + QLatin1Char('/');
    TLanguageManager& manager = LangManager();
    manager.SetFolder(Languages::LanguageFilesFolder(m_dataDir));
    bool applied = false;
    manager.SetOnLanguageChanged([this, &applied](TLanguageManager*) {
        applied = true;
        LanguageApplied();
    });
    manager.SetLanguageCode(folder);
    manager.SetOnLanguageChanged({});
    m_switching = false;

    if (manager.LastError().isEmpty())
        return;
    if (applied) {
        // The language is in place, catalogue and all; only some entries of its files did not apply. Going
        // back to the previous code now would save that language's favourites against this catalogue.
        if (!m_shutDownDone)
            CurrentMessageBox().show(this, UIConstants::app_title, manager.LastError());
        return;
    }
    if (m_started) {
        // The window keeps the language it shows, and so do the settings; so does the message, which the
        // failed language cannot give.
        SetLangCode(previousCode);
        m_dataDir = m_programDir + previousCode + QLatin1Char('/');
        CurrentMessageBox().show(this, UIConstants::app_title,
                                 manager.LanguageMissing() ? UIConstants::msg_langnotfound : manager.LastError());
        return;
    }
    // The first start has no language to keep: the window comes up with its built-in texts over the
    // catalogue of the chosen folder, and the person learns why.
    const QString error = manager.LastError();
    m_switching = true;
    LanguageApplied();
    m_switching = false;
    if (!m_shutDownDone)
        CurrentMessageBox().show(this, UIConstants::app_title, error);
}

void TfrmBKView::lbLngENClick(QObject* sender)
{
    // A click that arrives while a switch or a load processes pending events would start a second switch
    // inside the first.
    if (m_switching || m_busy)
        return;
    SaveSettings();
    if (auto* link = qobject_cast<TClickLabel*>(sender))
        SwitchLanguage(link->hint(), false);
}

void TfrmBKView::LoadSettings()
{
    const TIniFile ini(m_iniFileName);
    m_settings = currentSettings();
    Settings::ReadSettings(ini, m_settings, WindowPlacement::WorkArea(*this).size());
    WindowPlacement::ApplyPlacement(*this, m_settings.placement);
    SetLangCode(m_settings.language);
    pDetail->setPaperIndex(m_settings.paperSize);
    pDetail->setOrientationIndex(m_settings.paperOrient);
    if (m_settings.formatTag >= 0)
        pDetail->checkFormatTag(m_settings.formatTag);
    // Fitted now, not only when the preview is first shown: a session without it saves the placement back.
    if (m_settings.previewPlacement)
        m_settings.previewPlacement = WindowPlacement::FittedPlacement(*this, *m_settings.previewPlacement);
}

void TfrmBKView::SaveSettings()
{
    // Closing always completes: a settings file that cannot be written keeps its previous content, and the
    // person hears of it once, not at every language switch and again at the close.
    QString error;
    if (!Settings::StoreSettings(m_iniFileName, currentSettings(), m_catalogue, m_loadComplete, &error) &&
        !m_saveFailureShown) {
        m_saveFailureShown = true;
        CurrentMessageBox().show(this, UIConstants::app_title,
                                 UIConstants::msg_settingsnotsaved + QStringLiteral("\n\n") + error);
    }
}

Settings::TSettingsState TfrmBKView::currentSettings() const
{
    // What the window shows live; every other key travels unchanged from the read to the write.
    Settings::TSettingsState state = m_settings;
    state.placement = WindowPlacement::CurrentPlacement(*this);
    state.language = LangCode();
    state.paperSize = pDetail->paperIndex();
    state.paperOrient = pDetail->orientationIndex();
    state.formatTag = pDetail->checkedFormatTag();
    if (m_previewPlaced)
        state.previewPlacement = WindowPlacement::CurrentPlacement(*m_preview);
    return state;
}

void TfrmBKView::loadLanguagePictures()
{
    // Only the first application of the language can use the decoded pictures, and only those of its paths.
    QHash<QString, QImage> decoded;
    if (m_picturePrefetch.isValid()) {
        decoded = m_picturePrefetch.result();
        m_picturePrefetch = {};
    }
    QLabel* const labels[] = {imgTitle, imgQBracket, imgQRR, imgQSet, imgQFavs, imgQAll};
    static_assert(std::size(labels) == std::size(LanguagePictures));
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        const QString path = languagePicturePath(m_dataDir, LangCode(), LanguagePictures[i]);
        const auto ready = decoded.constFind(path);
        const QImage image = ready != decoded.cend() ? *ready : readPicture(path, LanguagePictures[i].extension + 1);
        if (!image.isNull())
            labels[i]->setPixmap(QPixmap::fromImage(image));
    }
    imgTitle->setVisible(true);
}

QString TfrmBKView::releasedText() const
{
    return TVersionInfo(QCoreApplication::applicationFilePath()).ReleaseText();
}

void TfrmBKView::loadLicence()
{
    // The code may differ in letter case from the file's name ("cs" from the system table, license.CS.txt).
    const QString name = FileUtils::MatchCaseBlind(QDir(m_programDir).entryList(QDir::Files),
                                                   QStringLiteral("license.") + LangCode() + QStringLiteral(".txt"));
    // A missing or unreadable licence keeps the text the box shows; the size limit keeps a device or a stray
    // huge file from being read whole.
    constexpr qint64 MaxLicenceSize = 4 * 1024 * 1024;
    QString text;
    QString error;
    if (!name.isEmpty() && FileUtils::ReadTextFile(m_programDir + name, MaxLicenceSize, text, error))
        mLic->setPlainText(text);
}

void TfrmBKView::mVerDblClick()
{
    // A reload in place: the About page stays, window texts and licence are untouched, and marks set since
    // the settings were last written are not kept (the catalogue reads them from the file again).
    if (m_busy || m_switching)
        return;
    LoadCatalogue();
    if (std::exchange(m_filterPending, false))
        TimerFilterTimer();
    else
        ApplyFilter();
}

void TfrmBKView::loadQtTranslations()
{
    // The buttons of message boxes and the standard dialogs speak the language of the window.
    if (!m_qtTranslator)
        m_qtTranslator = new QTranslator(this);
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (m_qtTranslator->load(QLocale(LangCode().toLower()), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator);
}

void TfrmBKView::LanguageApplied()
{
    loadLanguagePictures();
    QCoreApplication::processEvents();

    UIConstants::app_title.clear();
    UIConstants::LoadUIConstants(&LangManager());
    LangManager().ClearLists(true, false, false);
    // A failed entry leaves its component as it was; the rest of the window is still translated.
    LangManager().Translate(this);
    loadQtTranslations();
    pcMain->setCurrentWidget(tsProgress);

    const TVersionInfo version(QCoreApplication::applicationFilePath());
    if (UIConstants::app_title.isEmpty())
        UIConstants::app_title = version.ProductName();
    if (UIConstants::app_title.isEmpty()) // an executable without version data still needs a caption
        UIConstants::app_title = QCoreApplication::applicationName();
    setWindowTitle(UIConstants::app_title);
    lbVersion->setText(UIConstants::pi_app_version + QLatin1Char(' ') + releasedText());
    layoutHeader();
    loadLicence();
    for (const char* name : {"pPreview", "rgPaper", "rgOrientation", "gbFF"}) {
        if (auto* box = pDetail->findChild<QGroupBox*>(QLatin1String(name)))
            box->setTitle(paddedCaption(box->title()));
    }
    QCoreApplication::processEvents();

    LoadCatalogue();
    // A window closed during the load has said its last word.
    if (m_shutDownDone)
        return;
    if (std::exchange(m_filterPending, false)) {
        TimerFilterTimer(); // what was typed during the load, on the data page as ever
    } else {
        ApplyFilter();
        pcMain->setCurrentWidget(tsWelcome);
        UpdatePathLabel();
    }
    if (!m_started) {
        m_started = true;
        emit startupFinished();
    }
}
