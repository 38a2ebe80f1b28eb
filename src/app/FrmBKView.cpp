#include "app/FrmBKView.h"
#include "browser/CatalogueExport.h"
#include "browser/Colours.h"

#include "browser/InterfaceFont.h"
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

namespace {

// The smallest outer size the user can drag the window to is 1008 x 764; Qt sizes the client area, so the
// limit is that size less a standard frame (8 px each side, 31 px caption).
constexpr int MinClientWidth = 1008 - 2 * 8;
constexpr int MinClientHeight = 764 - 31 - 8;

QTimer* singleShotTimer(QObject* parent, const char* name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setSingleShot(true);
    timer->setInterval(interval);
    return timer;
}

QStringList sortedCaseBlind(QStringList names)
{
    TextSearch::SortCaseBlind(names);
    return names;
}

// Refills a filter box with its empty entry and names, keeping the text it shows.
void refillBox(QComboBox* box, const QStringList& names)
{
    const QSignalBlocker blocker(box);
    const QString text = box->currentText();
    box->clear();
    box->addItem(QString());
    box->addItems(names);
    box->setEditText(text);
}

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

TfrmBKView::TfrmBKView(const QString& programDir, QWidget* parent)
    : QWidget(parent), m_programDir(programDir.endsWith(QLatin1Char('/')) ? programDir : programDir + QLatin1Char('/'))
{
    setObjectName(QStringLiteral("frmBKView"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    TPlainToolTips::Install();
    TFocusRingStyle::Install();
    setFont(InterfaceFont());
    setWindowTitle(UIConstants::app_title);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colours::Navy);
    setPalette(pal);
    setAutoFillBackground(true);

    m_model = new TTemplateListModel(m_catalogue, this);
    TimerStart = singleShotTimer(this, "TimerStart", 50);
    TimerFilter = singleShotTimer(this, "TimerFilter", 300);

    createLayout();
    setMinimumSize(MinClientWidth, MinClientHeight);
    resize(992, 760);

    connect(TimerStart, &QTimer::timeout, this, &TfrmBKView::TimerStartTimer);
    connect(TimerFilter, &QTimer::timeout, this, &TfrmBKView::TimerFilterTimer);

    connect(imgWelcome, &TClickLabel::clicked, this, &TfrmBKView::imgWelcomeClick);
    connect(imgAbout, &TClickLabel::clicked, this, &TfrmBKView::imgAboutClick);
    connect(imgFavs, &TClickLabel::clicked, this, &TfrmBKView::imgFavsClick);
    connect(imgQFavs, &TClickLabel::clicked, this, &TfrmBKView::imgFavsClick);
    connect(lbAll, &TClickLabel::clicked, this, [this] { imgAllClick(lbAll); });
    connect(imgQAll, &TClickLabel::clicked, this, [this] { imgAllClick(imgQAll); });
    for (TClickLabel* button : {imgQBracket, imgQRR, imgQSet})
        connect(button, &TClickLabel::clicked, this, [this, button] { imgBracketClick(button); });
    connect(tvCats, &TCategoryTree::treeClicked, this, [this] { imgBracketClick(tvCats); });
    connect(tvCats, &TCategoryTree::enterPressed, this, [this] { imgBracketClick(tvCats); });
    connect(lbemail, &TClickLabel::clicked, this, [this] { openContactLink(lbemail->hint()); });
    connect(lbweb, &TClickLabel::clicked, this, [this] { openContactLink(lbweb->hint()); });
    connect(imgLogo, &TClickLabel::clicked, this, [this] { openContactLink(lbweb->hint()); });
    for (TClickLabel* link : {imgLngEN, lbLngEN, imgLngCS, lbLngCS})
        connect(link, &TClickLabel::clicked, this, [this, link] { lbLngENClick(link); });

    connect(edSearch, &QLineEdit::textChanged, this, &TfrmBKView::edSearchChange);
    for (QComboBox* box : {cbStyle, cbTheme, cbKind, cbTag}) {
        connect(box, &QComboBox::currentTextChanged, this, &TfrmBKView::edSearchChange);
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    connect(cbFavs, &QCheckBox::clicked, this, &TfrmBKView::edSearchChange);
    edSearch->installEventFilter(this);
    connect(acSearch, &QAction::triggered, this, [this] {
        if (edSearch->isVisible() && edSearch->isEnabled())
            edSearch->setFocus(Qt::ShortcutFocusReason);
    });
    connect(acExport, &QAction::triggered, this, &TfrmBKView::acExportExecute);
    connect(btnClearFilter, &QToolButton::clicked, this, &TfrmBKView::btnClearFilterClick);
    connect(stSearchAll, &TClickLabel::clicked, this, &TfrmBKView::stSearchAllClick);

    vstList->setEmptyTextSource([] { return UIConstants::ls_empty; });
    connect(vstList, &TTemplateListView::starClicked, this, &TfrmBKView::vstListClickStar);
    connect(vstList, &TTemplateListView::categoryUpRequested, this, &TfrmBKView::CategoryUp);
    connect(vstList, &TTemplateListView::openRequested, this, &TfrmBKView::sbOpenClick);
    connect(vstList, &TTemplateListView::previewRequested, this, &TfrmBKView::miPreviewClick);
    connect(vstList, &TTemplateListView::resized, this, [this] {
        if (stSearchAll->isVisible())
            placeSearchAllLink();
    });
    connect(vstList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pumList->popup(vstList->viewport()->mapToGlobal(pos)); });
    connect(vstList->selectionModel(), &QItemSelectionModel::currentChanged, pDetail,
            &TDetailPanel::restartDetailTimer);
    connect(pDetail, &TDetailPanel::refreshRequested, this, &TfrmBKView::UpdateDetail);
    connect(pDetail, &TDetailPanel::openRequested, this, &TfrmBKView::sbOpenClick);
    connect(&ShellNotifier(), &TShellNotifier::noProgram, this, &TfrmBKView::shellNoProgram);
    connect(pDetail, &TDetailPanel::saveRequested, this, &TfrmBKView::sbSaveClick);
    // A format picked changes the variant; the panel itself only notes it.
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        connect(pDetail->formatButton(tag), &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                choiceChanged();
        });
    }
    connect(pDetail, &TDetailPanel::commandsEnabledChanged, this, [this](bool enabled) {
        for (QAction* action : std::as_const(m_templateActions))
            action->setEnabled(enabled);
    });
    for (QAction* action : std::as_const(m_templateActions))
        action->setEnabled(pDetail->commandsEnabled());
    connect(m_preview, &TPreviewWindow::printRequested, this, &TfrmBKView::miPrintClick);
    vstList->setDragSource([this](int row) { return dragFile(row); });
    updatePrintActions();
    connect(vstList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Same column: flip the direction; another column: keep the direction.
        Qt::SortOrder order = m_model->sortOrder();
        if (column == m_model->sortColumn())
            order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_model->setSort(column, order);
        vstList->header()->setSortIndicator(column, order);
    });

    FormCreate();
}

TfrmBKView::~TfrmBKView()
{
    CloseDown();
}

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
    if (firstTime) {
        const bool hasEN = !languageFolder(folders, QStringLiteral("EN")).isEmpty();
        const bool hasCS = !languageFolder(folders, QStringLiteral("CS")).isEmpty();
        for (QWidget* widget : std::initializer_list<QWidget*>{imgLngEN, lbLngEN})
            widget->setVisible(hasEN);
        for (QWidget* widget : std::initializer_list<QWidget*>{imgLngCS, lbLngCS})
            widget->setVisible(hasCS);
        Label29->setVisible(hasEN && hasCS);
    }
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
    manager.SetFolder(m_dataDir + QStringLiteral("res/Langs/"));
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
    Settings::TSettingsState state = currentSettings();
    Settings::ReadSettings(ini, state, WindowPlacement::WorkArea(*this).size());
    WindowPlacement::ApplyPlacement(*this, state.placement);
    SetLangCode(state.language);
    pDetail->setPaperIndex(state.paperSize);
    pDetail->setOrientationIndex(state.paperOrient);
    if (state.formatTag >= 0)
        pDetail->checkFormatTag(state.formatTag);
    m_exportFolder = state.exportFolder;
    m_saveFolder = state.saveFolder;
    m_previewPlacement = state.previewPlacement;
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
    Settings::TSettingsState state;
    state.placement = WindowPlacement::CurrentPlacement(*this);
    state.language = LangCode();
    state.paperSize = pDetail->paperIndex();
    state.paperOrient = pDetail->orientationIndex();
    state.formatTag = pDetail->checkedFormatTag();
    state.exportFolder = m_exportFolder;
    state.saveFolder = m_saveFolder;
    state.previewPlacement =
        m_previewPlaced ? std::optional(WindowPlacement::CurrentPlacement(*m_preview)) : m_previewPlacement;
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

void TfrmBKView::LoadCatalogue()
{
    m_busy = true;
    const std::initializer_list<QWidget*> suspended{tvCats, cbStyle, cbTheme, cbKind, cbTag, vstList};
    for (QWidget* widget : suspended)
        widget->setUpdatesEnabled(false);

    tvCats->fill({});
    for (QComboBox* box : {cbStyle, cbTheme, cbKind, cbTag})
        refillBox(box, {});
    {
        const QSignalBlocker blocker(edSearch);
        edSearch->clear();
    }
    // What is typed from here on belongs to the new catalogue and is applied when it has loaded.
    TimerFilter->stop();
    m_filterPending = false;
    m_model->detach();

    TLoadHooks hooks;
    // A progress bar repaints at once on every new value, and the element's label at the next pass of the
    // events: either costs more than reading an element, and a few steps a second are all a person can see.
    // The events still run at every element, so the window answers at once.
    QElapsedTimer barShown;
    hooks.progress = [this, &barShown](const QString& text, int done, int total) {
        if (!barShown.isValid() || barShown.elapsed() >= 40 || done == total) {
            lbStatItem->setText(text);
            pbLoad->setRange(0, qMax(total, 1));
            pbLoad->setValue(done);
            barShown.start();
        }
        QCoreApplication::processEvents();
    };
    // Closing the window during the load ends the load at the next element; the settings were saved by the
    // close, keeping the stored favourites the load had not checked yet.
    hooks.cancelled = [this] { return m_shutDownDone; };
    hooks.loadFavourites = [this](TCatalogue& catalogue) {
        Favourites::LoadFavourites(TIniFile(m_iniFileName), LangCode(), catalogue);
        m_loadComplete = true;
    };
    // Until the load has ended without error, an entry it did not find may still exist: the save then
    // keeps the stored favourites it cannot check.
    m_loadComplete = false;
    const TLoadResult result = LoadCatalogueData(m_catalogue, m_dataDir, LangCode(), hooks);

    tvCats->fill(m_catalogue.Kinds);
    if (tvCats->topLevelItemCount() > 0)
        tvCats->selectNode(tvCats->topLevelItem(0));
    fillFilterBoxes();
    m_model->attach(LangCode(), UIConstants::str_tmpl_id);
    for (QWidget* widget : suspended)
        widget->setUpdatesEnabled(true);

    if (!result.ok && !result.cancelled)
        CurrentMessageBox().show(this, UIConstants::app_title, LoadErrorText(result, UIConstants::msg_catalogue_error));
    m_busy = false;

    const TVersionInfo version(QCoreApplication::applicationFilePath());
    mVer->setPlainText(
        FormatStatsText(UIConstants::str_stats, windowTitle(), releasedText(), version.FileVersion(), m_catalogue));
}

void TfrmBKView::fillFilterBoxes()
{
    QStringList styles;
    for (const QString& line : std::as_const(m_catalogue.StyleList))
        styles << LineDisplayName(line);
    QStringList themes;
    for (const QString& line : std::as_const(m_catalogue.ThemeList))
        themes << LineDisplayName(line);
    refillBox(cbStyle, sortedCaseBlind(styles));
    refillBox(cbTheme, sortedCaseBlind(themes));
    refillBox(cbKind, {});
    refillBox(cbTag, sortedCaseBlind(m_catalogue.TagNames));
}

TFilterConditions TfrmBKView::currentConditions() const
{
    TFilterConditions conditions;
    conditions.favourites = cbFavs->isChecked();
    conditions.kind = cbKind->currentText();
    conditions.group = cbKind->toolTip();
    conditions.style = cbStyle->currentText();
    conditions.theme = cbTheme->currentText();
    conditions.tag = cbTag->currentText();
    return conditions;
}

void TfrmBKView::ApplyFilter()
{
    TimerFilter->stop();
    if (m_busy)
        return;
    m_busy = true;

    TTemplateItem* focused = m_model->item(vstList->currentIndex());
    // Refocusing the same row in another column would restart the detail timer as a move of the focus does.
    const int focusedColumn = focused ? vstList->currentIndex().column() : 0;
    const TFilterConditions conditions = currentConditions();
    const QString searchText = edSearch->text();
    const TFilterPass pass = RunFilter(*m_model, conditions, searchText);
    m_whereText = LocationText(conditions, m_kindCaption, imgFavs->hint(), lbAll->text(), searchText);
    m_busy = false;

    TTemplateItem* first = pass.first;
    if (!first && pass.count == -1) {
        if (focused) {
            const int row = m_model->rowOf(focused);
            if (row >= 0)
                vstList->scrollTo(m_model->index(row, TTemplateListModel::ColTemplate),
                                  QAbstractItemView::PositionAtCenter);
        } else if (!m_catalogue.Items.empty()) {
            first = m_catalogue.Items.front().get();
        }
    }
    // The user's selection survives filtering.
    if (focused && focused->Visible)
        first = focused;
    if (first) {
        const int row = m_model->rowOf(first);
        if (row >= 0) {
            vstList->selectionModel()->setCurrentIndex(m_model->index(row, focusedColumn),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    if (!vstList->currentIndex().isValid()) {
        vstList->selectionModel()->clear();
        UpdateDetail();
    }

    if (pass.all || m_model->rowCount() > 0)
        stSearchAll->hide();
    else
        placeSearchAllLink();
}

void TfrmBKView::placeSearchAllLink()
{
    stSearchAll->adjustSize();
    const QRect list = vstList->geometry();
    stSearchAll->move(list.left() + (list.width() - stSearchAll->width()) / 2,
                      list.top() + (list.height() - stSearchAll->height()) / 2 + 32);
    stSearchAll->show();
    stSearchAll->raise();
}

void TfrmBKView::ResetFilterControls(bool keepStyleAndTheme)
{
    if (!keepStyleAndTheme) {
        cbStyle->setEditText(QString());
        cbTheme->setEditText(QString());
    }
    cbKind->setEditText(QString());
    cbKind->setToolTip(QString());
    cbTag->setEditText(QString());
    edSearch->clear();
    cbFavs->setChecked(false);
    // The changes above restarted the filter timer; the caller filters itself.
    TimerFilter->stop();
}

void TfrmBKView::UpdatePathLabel()
{
    lbTCount->hide();
    QWidget* page = pcMain->currentWidget();
    if (page == tsWelcome) {
        lbWhere->setText(imgWelcome->hint());
    } else if (page == tsAbout) {
        lbWhere->setText(imgAbout->hint());
    } else {
        lbWhere->setText(m_whereText);
        lbTCount->setText(QLatin1Char('(') + QString::number(m_model->rowCount()) + QLatin1Char(')'));
        lbTCount->adjustSize();
        lbTCount->show();
    }
    lbWhere->adjustSize();
    shpPath->resize(lbWhere->width() + 15, shpPath->height());
    lbTCount->move(shpPath->geometry().right() + 1 + 6, lbTCount->y());
}

void TfrmBKView::SelectKindNode(const QString& key)
{
    const QString wanted = key.toLower();
    for (int i = 0; i < tvCats->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = tvCats->topLevelItem(i);
        if (TCategoryTree::nodeKey(node).toLower() == wanted) {
            tvCats->selectNode(node);
            m_kindCaption = node->text(0);
            return;
        }
    }
}

void TfrmBKView::imgBracketClick(QObject* sender)
{
    // The category actions and the page buttons wait for a switch or a load to end: its progress page stays.
    if (m_busy || m_switching)
        return;
    ResetFilterControls(true);
    if (sender == imgQBracket || sender == imgQRR || sender == imgQSet) {
        const QString key = static_cast<TClickLabel*>(sender)->hint();
        SelectKindNode(key);
        cbKind->setEditText(key);
    } else if (sender == tvCats) {
        if (QTreeWidgetItem* node = tvCats->currentItem()) {
            QStringList keysFromKind;
            QTreeWidgetItem* kind = node;
            for (QTreeWidgetItem* up = node; up; up = up->parent()) {
                keysFromKind.prepend(TCategoryTree::nodeKey(up));
                kind = up;
            }
            const TCategoryConditions conditions = CategoryConditions(keysFromKind);
            m_kindCaption = kind->text(0);
            cbKind->setEditText(conditions.kind);
            cbKind->setToolTip(conditions.group);
            cbTag->setEditText(conditions.tag);
        }
    }
    ApplyFilter();
    pcMain->setCurrentWidget(tsData);
    focusListIfPossible();
    UpdatePathLabel();
}

void TfrmBKView::imgFavsClick()
{
    if (m_busy || m_switching)
        return;
    ResetFilterControls(false);
    cbFavs->setChecked(true);
    ApplyFilter();
    pcMain->setCurrentWidget(tsData);
    focusListIfPossible();
    UpdatePathLabel();
}

void TfrmBKView::imgAllClick(QObject* sender)
{
    if (m_busy || m_switching)
        return;
    if (pcMain->currentWidget() == tsData || sender == imgQAll) {
        ResetFilterControls(false);
        ApplyFilter();
    }
    pcMain->setCurrentWidget(tsData);
    focusListIfPossible();
    UpdatePathLabel();
}

void TfrmBKView::CategoryUp()
{
    QTreeWidgetItem* node = tvCats->currentItem();
    if (!node)
        return;
    if (QTreeWidgetItem* parent = node->parent()) {
        tvCats->selectNode(parent);
        imgBracketClick(tvCats);
    } else {
        imgAllClick(lbAll);
    }
}

void TfrmBKView::focusListIfPossible()
{
    if (vstList->isVisible() && vstList->isEnabled())
        vstList->setFocus(Qt::OtherFocusReason);
}

bool TfrmBKView::listHasVisibleRow() const
{
    return m_model->rowCount() > 0;
}

TTemplateItem* TfrmBKView::focusedVisibleItem() const
{
    // The model holds the visible rows only, so a focused row hidden by the filter yields none.
    return m_model->item(vstList->currentIndex());
}

void TfrmBKView::UpdateDetail()
{
    TTemplateItem* item = focusedVisibleItem();
    if (!item)
        pDetail->UpdateDetail(nullptr, m_dataDir, {}, {});
    else
        pDetail->UpdateDetail(item, m_dataDir, m_catalogue.StyleIdOf(item->Style), m_catalogue.ThemeIdOf(item->Theme));
    // Another row keeps the commands enabled but may choose another format.
    choiceChanged();
}

void TfrmBKView::choiceChanged()
{
    followInPreview();
    updatePrintActions();
}

void TfrmBKView::CloseDown()
{
    if (m_shutDownDone)
        return;
    m_shutDownDone = true;
    SaveSettings();
    m_preview->close();
    emit closedDown();
}

void TfrmBKView::acExportExecute()
{
    // A missing folder means that this machine does not export; nothing to tell.
    if (m_busy || m_switching || !QFileInfo(m_exportFolder).isDir())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    QList<CatalogueExport::TFormatHint> formats;
    const QList<TemplateCommands::TFormatButton> buttons = pDetail->formatButtons();
    for (const TemplateCommands::TFormatButton& button : buttons)
        formats.append({button.caption, button.hint});
    // A failed write is not reported: the fragment is a by-product, and an old one stays whole.
    CatalogueExport::ExportCatalogue(m_exportFolder, m_catalogue, m_dataDir, LangCode(), formats);
    QApplication::restoreOverrideCursor();
}

void TfrmBKView::closeEvent(QCloseEvent* event)
{
    CloseDown();
    QWidget::closeEvent(event);
}

void TfrmBKView::imgWelcomeClick()
{
    if (m_busy || m_switching)
        return;
    pcMain->setCurrentWidget(pcMain->currentWidget() == tsWelcome ? tsData : tsWelcome);
    UpdatePathLabel();
}

void TfrmBKView::imgAboutClick()
{
    if (m_busy || m_switching)
        return;
    pcMain->setCurrentWidget(pcMain->currentWidget() == tsAbout ? tsData : tsAbout);
    UpdatePathLabel();
}

void TfrmBKView::openContactLink(const QString& target)
{
    // Only mail and web links leave the program; anything else in a replaced link text is refused.
    const QString scheme = QUrl(target).scheme().toLower();
    QString error;
    if (scheme != QLatin1String("mailto") && scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        error = QStringLiteral("Only e-mail and web links can be opened.");
    else if (ShellOpen(target, {}, {}, {}, SW_SHOW, &error))
        return;
    CurrentMessageBox().show(this, UIConstants::app_title,
                             error + QLatin1Char('\n') + QLatin1Char('"') + target + QLatin1Char('"'));
}

void TfrmBKView::edSearchChange()
{
    TimerFilter->start();
}

void TfrmBKView::TimerFilterTimer()
{
    TimerFilter->stop();
    // The load runs the window's events while it reads; the list it would filter is not there yet, and the
    // progress page stays until the load ends.
    if (m_busy) {
        m_filterPending = true;
        return;
    }
    if (pcMain->currentWidget() != tsData)
        pcMain->setCurrentWidget(tsData);
    ApplyFilter();
    UpdatePathLabel();
}

bool TfrmBKView::edSearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (listHasVisibleRow() && vstList->isVisible() && vstList->isEnabled()) {
            vstList->setFocus(Qt::OtherFocusReason);
        } else if (stSearchAll->isVisible()) {
            stSearchAllClick();
            edSearch->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (!edSearch->text().isEmpty())
            edSearch->clear();
        else if (listHasVisibleRow() && vstList->isVisible() && vstList->isEnabled())
            vstList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TfrmBKView::cbStyleKeyDown(QComboBox* box, int key)
{
    const bool droppedDown = box->view() && box->view()->isVisible();
    switch (key) {
    case Qt::Key_Tab:
        if (droppedDown)
            box->hidePopup();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (droppedDown)
            box->hidePopup();
        else if (listHasVisibleRow() && vstList->isVisible() && vstList->isEnabled())
            vstList->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        if (droppedDown)
            box->hidePopup();
        else if (!box->currentText().isEmpty())
            box->setEditText(QString()); // the change restarts the filter timer
        else if (listHasVisibleRow() && vstList->isVisible() && vstList->isEnabled())
            vstList->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

bool TfrmBKView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mVer->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        mVerDblClick();
        return true;
    }
    if (watched == pHead && event->type() == QEvent::Resize) {
        layoutHeader();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (static_cast<QKeyEvent*>(event)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (watched == edSearch)
        return edSearchKeyDown(key);
    for (QComboBox* box : {cbStyle, cbTheme, cbKind, cbTag}) {
        if (watched == box || watched == box->lineEdit())
            return cbStyleKeyDown(box, key);
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmBKView::btnClearFilterClick()
{
    imgAllClick(lbAll);
}

void TfrmBKView::stSearchAllClick()
{
    const QString text = edSearch->text();
    imgAllClick(lbAll);
    edSearch->setText(text); // restarts the filter timer: the search then runs over all templates
}

void TfrmBKView::vstListClickStar(int row)
{
    // The filter is not applied again: an un-marked row stays in the favourites view until the next filtering.
    m_model->toggleFavourite(row);
}

void TfrmBKView::toggleFocusedFavourite()
{
    const QModelIndex current = vstList->currentIndex();
    if (current.isValid())
        m_model->toggleFavourite(current.row());
}

void TfrmBKView::settleDetail()
{
    // The panel follows the focus after a pause; a command given within it would combine the focused row
    // with the previous row's choices (and name a file that does not exist).
    if (pDetail->detailTimer()->isActive()) {
        pDetail->detailTimer()->stop();
        UpdateDetail();
    }
}

void TfrmBKView::sbOpenClick()
{
    settleDetail();
    // Double click and Enter arrive here whatever the state of the buttons, so the row is checked again.
    if (const TTemplateItem* item = focusedVisibleItem())
        showCommandOutcome(TemplateCommands::OpenTemplate(pDetail->templateChoice(item, m_dataDir)));
}

void TfrmBKView::miPrintClick()
{
    settleDetail();
    const TTemplateItem* item = focusedVisibleItem();
    if (!item)
        return;
    const TemplateCommands::TTemplateChoice choice = pDetail->templateChoice(item, m_dataDir);
    if (TemplatePrinting::PrintSupport(choice) != TemplatePrinting::TPrintSupport::Printable)
        return;
    // Asked from the preview, the print dialog belongs to the preview.
    QWidget* parent = m_preview->isActiveWindow() ? static_cast<QWidget*>(m_preview) : this;
    showCommandOutcome(TemplatePrinting::PrintWithDialog(choice, parent));
}

void TfrmBKView::updatePrintActions()
{
    const TTemplateItem* item = pDetail->commandsEnabled() ? focusedVisibleItem() : nullptr;
    const TemplatePrinting::TPrintSupport support =
        item ? TemplatePrinting::PrintSupport(pDetail->templateChoice(item, m_dataDir))
             : TemplatePrinting::TPrintSupport::NoTemplate;
    QString hint;
    if (support == TemplatePrinting::TPrintSupport::UnsupportedFormat)
        hint = UIConstants::msg_print_unsupported;
    else if (support == TemplatePrinting::TPrintSupport::NoTemplate)
        hint = UIConstants::msg_print_notemplate;
    for (QAction* action : {miPrint, m_preview->printAction()}) {
        action->setEnabled(support == TemplatePrinting::TPrintSupport::Printable);
        action->setToolTip(hint.isEmpty() ? action->text() : hint);
    }
}

TDragFile TfrmBKView::dragFile(int row)
{
    // The pressed row is focused by the press; the panel has not followed it yet.
    settleDetail();
    const TTemplateItem* item = focusedVisibleItem();
    if (!item || !pDetail->commandsEnabled() || m_model->item(row) != item)
        return {};
    TDragFile file;
    file.path = TemplateCommands::TemplatePath(pDetail->templateChoice(item, m_dataDir));
    file.thumbnail = pDetail->thumbnail();
    return file;
}

void TfrmBKView::sbSaveClick()
{
    settleDetail();
    const TTemplateItem* item = focusedVisibleItem();
    if (!item)
        return;
    QString copy;
    const TemplateCommands::TCommandOutcome outcome = TemplateCommands::SaveTemplateAs(
        pDetail->templateChoice(item, m_dataDir), this, sdTmpl->title(), saveDialogFolder(), &copy);
    rememberSaveFolder(copy);
    showCommandOutcome(outcome);
}

QString TfrmBKView::saveDialogFolder() const
{
    if (!m_saveFolder.isEmpty() && QFileInfo(m_saveFolder).isDir())
        return m_saveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TfrmBKView::rememberSaveFolder(const QString& copy)
{
    if (!copy.isEmpty())
        m_saveFolder = QFileInfo(copy).absolutePath();
}

void TfrmBKView::shellNoProgram(const QString& file)
{
    if (m_shutDownDone)
        return;
    const QString type = TemplateCommands::FileExtension(file).mid(1).toUpper();
    const QString text = TextFormat::FillPlaceholders(UIConstants::msg_open_noprogram, {type}) +
                         QStringLiteral("\n\"") + QDir::toNativeSeparators(file) + u'"';
    // A copy the person saved is already where they wanted it; only a catalogue file is worth a copy.
    if (!QFileInfo(file).absoluteFilePath().startsWith(QDir(m_programDir).absolutePath() + u'/')) {
        CurrentMessageBox().show(this, UIConstants::app_title, text);
        return;
    }
    if (!CurrentMessageBox().ask(this, UIConstants::app_title,
                                 text + QStringLiteral("\n\n") + UIConstants::msg_open_offersave))
        return;
    QString copy;
    const TemplateCommands::TCommandOutcome outcome =
        TemplateCommands::SaveFileAs(file, this, sdTmpl->title(), saveDialogFolder(), false, &copy);
    rememberSaveFolder(copy);
    showCommandOutcome(outcome);
}

void TfrmBKView::miPreviewClick()
{
    settleDetail();
    const TTemplateItem* item = focusedVisibleItem();
    if (!item)
        return;
    placePreviewWindow();
    if (m_preview->isVisible())
        m_preview->raise(); // from behind another window; a window being shown comes up on top
    m_preview->show();
    m_preview->activateWindow();
    m_preview->showChoice(pDetail->templateChoice(item, m_dataDir));
}

void TfrmBKView::placePreviewWindow()
{
    if (std::exchange(m_previewPlaced, true))
        return;
    if (m_previewPlacement) {
        Settings::TPlacement placement = *m_previewPlacement;
        // A quick look asked for is a quick look shown.
        if (placement.state == Settings::StateMinimised)
            placement.state = Settings::StateNormal;
        WindowPlacement::ApplyPlacement(*m_preview, placement);
        return;
    }
    // The first time: tall enough for a portrait page, centred on this window, within its screen.
    const QRect area = WindowPlacement::WorkArea(*this);
    const int height = qMin(area.height() * 9 / 10, 1000);
    const int width = qMin(height * 4 / 5, area.width() * 9 / 10);
    QRect rect(0, 0, width, height);
    rect.moveCenter(frameGeometry().center());
    rect.moveLeft(qBound(area.left(), rect.left(), qMax(area.left(), area.right() + 1 - width)));
    rect.moveTop(qBound(area.top(), rect.top(), qMax(area.top(), area.bottom() + 1 - height)));
    rect.translate(-area.topLeft());
    WindowPlacement::ApplyPlacement(*m_preview, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1});
}

void TfrmBKView::followInPreview()
{
    if (!m_preview->isVisible())
        return;
    const TTemplateItem* item = focusedVisibleItem();
    m_preview->showChoice(item ? pDetail->templateChoice(item, m_dataDir) : TemplateCommands::TTemplateChoice{});
}

void TfrmBKView::showCommandOutcome(const TemplateCommands::TCommandOutcome& outcome)
{
    if (!outcome.message.isEmpty())
        CurrentMessageBox().show(this, UIConstants::app_title, outcome.message);
}
