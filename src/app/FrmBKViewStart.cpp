#include "app/FrmBKView.h"

#include "browser/CatalogueExport.h"
#include "browser/Colours.h"
#include "browser/InterfaceFont.h"
#include "browser/WindowPlacement.h"
#include "browser/detail/DetailPanel.h"
#include "browser/detail/TemplateCommands.h"
#include "browser/fill/FillPanel.h"
#include "browser/list/CategoryTree.h"
#include "browser/list/FilterRules.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "browser/print/TemplatePrinting.h"
#include "catalogue/CatalogueLoader.h"
#include "localisation/LangCode.h"
#include "localisation/LanguageManager.h"
#include "localisation/Languages.h"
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
    m_picturePrefetch = QtConcurrent::run(readLanguagePictures, m_session.dataDir(), m_session.languageCode());
}

void TfrmBKView::InitWindow()
{
    lbTCount->clear();
    lbWhere->clear();
    m_iniFileName = Settings::SettingsFilePath(m_programDir);
    LoadSettings();
    pcMain->setCurrentWidget(tsProgress);
}

void TfrmBKView::TimerStartTimer()
{
    TimerStart->stop();
    SwitchLanguage(m_session.languageCode(), true);
}

void TfrmBKView::SwitchLanguage(QString code, bool firstTime)
{
    if (m_session.phase() == TBrowseSession::Phase::Closing)
        return;
    if (code == m_session.languageCode() && !code.isEmpty() && !firstTime)
        return;
    const QString folder = m_session.settledLanguage(code);
    TLanguageManager& manager = m_session.languageManager();
    if (m_session.loadLanguage(folder)) {
        LanguageApplied();
        // The language is in place and its catalogue loading; only some entries of its files did not apply.
        // Going back to the previous language now would save its favourites against this catalogue.
        if (!manager.LastError().isEmpty())
            CurrentMessageBox().show(this, m_session.texts().app_title, manager.LastError());
        return;
    }
    if (!firstTime) {
        // The window keeps the language it shows, and so do the settings; so does the message, which the
        // failed language cannot give.
        CurrentMessageBox().show(this, m_session.texts().app_title,
                                 manager.LanguageMissing() ? m_session.texts().msg_langnotfound : manager.LastError());
        return;
    }
    // The first start has no language to keep: the window comes up with its built-in texts over the
    // catalogue of the chosen folder, and the person learns why.
    const QString error = manager.LastError();
    m_session.adoptLanguage(folder);
    LanguageApplied();
    CurrentMessageBox().show(this, m_session.texts().app_title, error);
}

void TfrmBKView::lbLngENClick(QObject* sender)
{
    // Before the first start has applied a language the links name nothing yet; a click during a load
    // cancels that load for the new language's.
    if (TimerStart->isActive() || m_session.phase() == TBrowseSession::Phase::Closing)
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
    m_session.setLanguageCode(m_settings.language);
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
    if (!Settings::StoreSettings(m_iniFileName, currentSettings(), m_session.catalogue(), m_session.loadComplete(),
                                 &error) &&
        !m_saveFailureShown) {
        m_saveFailureShown = true;
        CurrentMessageBox().show(this, m_session.texts().app_title,
                                 m_session.texts().msg_settingsnotsaved + QStringLiteral("\n\n") + error);
    }
}

Settings::TSettingsState TfrmBKView::currentSettings() const
{
    // What the window shows live; every other key travels unchanged from the read to the write.
    Settings::TSettingsState state = m_settings;
    state.placement = WindowPlacement::CurrentPlacement(*this);
    state.language = m_session.languageCode();
    state.paperSize = pDetail->paperIndex();
    state.paperOrient = pDetail->orientationIndex();
    state.formatTag = pDetail->checkedFormatTag();
    if (m_previewPlaced)
        state.previewPlacement = WindowPlacement::CurrentPlacement(*m_preview);
    // Typing not yet paused for a redraw counts too.
    if (m_fillStarted)
        state.fillIn = m_fill->values();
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
        const QString path = languagePicturePath(m_session.dataDir(), m_session.languageCode(), LanguagePictures[i]);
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
    const QString name =
        FileUtils::MatchCaseBlind(QDir(m_programDir).entryList(QDir::Files),
                                  QStringLiteral("license.") + m_session.languageCode() + QStringLiteral(".txt"));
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
    if (!m_session.isReady())
        return;
    LoadCatalogue(TBrowseSession::Phase::Loading);
}

void TfrmBKView::loadQtTranslations()
{
    // The buttons of message boxes and the standard dialogs speak the language of the window.
    if (!m_qtTranslator)
        m_qtTranslator = new QTranslator(this);
    QCoreApplication::removeTranslator(m_qtTranslator);
    if (m_qtTranslator->load(QLocale(m_session.languageCode().toLower()), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator);
}

void TfrmBKView::LanguageApplied()
{
    loadLanguagePictures();
    const TUiTexts& texts = m_session.texts();
    TLanguageManager& manager = m_session.languageManager();
    manager.ClearLists(true, false, false);
    // A failed entry leaves its component as it was; the rest of the window is still translated.
    manager.Translate(this);
    m_fill->languageApplied();
    loadQtTranslations();
    pcMain->setCurrentWidget(tsProgress);
    pDetail->setLanguage(m_session.languageCode(), texts.str_tmpl_id);
    m_preview->setMessageTitle(texts.app_title);

    setWindowTitle(texts.app_title);
    lbVersion->setText(texts.pi_app_version + QLatin1Char(' ') + releasedText());
    layoutHeader();
    loadLicence();
    for (const char* name : {"pPreview", "rgPaper", "rgOrientation", "gbFF"}) {
        if (auto* box = pDetail->findChild<QGroupBox*>(QLatin1String(name)))
            box->setTitle(paddedCaption(box->title()));
    }
    // The progress page paints while the catalogue loads on the session's worker.
    LoadCatalogue(TBrowseSession::Phase::Switching);
}
