#pragma once

#include "catalogue/Catalogue.h"
#include "session/BrowseSession.h"
#include "settings/Settings.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QWidget>

class QAction;
class TQvButtonedEdit;
class TQvComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTranslator;
class QTreeWidgetItem;
class TSaveDialogTexts;
class TCategoryTree;
class TClickLabel;
class TDetailPanel;
class TFillPanel;
class TPreviewWindow;
class TTemplateListModel;
class TTemplateListView;
class TWindowHeader;
struct TDragFile;
namespace TemplateCommands {
struct TCommandOutcome;
}

// The browser's main window: header, sidebar with the category tree and the filter boxes, the four pages
// (progress, welcome, About, data) and the footer, over the browse session it shows; the start sequence that
// applies the language and has the session load its catalogue; the category actions and the list filtering.
class TfrmBKView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBKView)

public:
    // programDir is the folder everything is read from (the executable's folder); it ends with '/'.
    explicit TfrmBKView(const QString& programDir, QWidget* parent = nullptr);
    ~TfrmBKView() override;

    // True once the first start sequence has shown the welcome page.
    bool isStarted() const { return m_session.hasStarted(); }
    // A load runs: the progress page shows and the category actions wait.
    bool isBusy() const { return m_session.isLoading(); }
    QString iniFileName() const { return m_iniFileName; }
    QString dataDir() const { return m_session.dataDir(); }
    QString kindCaption() const { return m_kindCaption; }
    TBrowseSession& session() { return m_session; }
    TCatalogue& catalogue() { return m_session.catalogue(); }
    TTemplateListModel* listModel() const { return m_model; }
    TTemplateListView* list() const { return vstList; }
    TDetailPanel* detailPanel() const { return pDetail; }
    TPreviewWindow* previewWindow() const { return m_preview; }

    void LanguageApplied();
    // Settles the language (code may be empty), points the language manager at its files and applies it.
    void SwitchLanguage(QString code, bool firstTime);
    // The click of a footer language link: saves the settings, then switches to the link's language.
    void lbLngENClick(QObject* sender);
    void mVerDblClick();
    // Empties the list and the boxes and has the session load the catalogue of its language; why is Loading
    // (a reload in place) or Switching (after a language was applied).
    void LoadCatalogue(TBrowseSession::Phase why);
    void ApplyFilter();
    void ResetFilterControls(bool keepStyleAndTheme);
    void UpdatePathLabel();
    void SelectKindNode(const QString& key);
    void CategoryUp();
    void UpdateDetail();
    void CloseDown();

    // Category actions; sender tells which control asked (a quick button, the tree, lbAll, imgQAll).
    void imgBracketClick(QObject* sender);
    void imgFavsClick();
    void imgAllClick(QObject* sender);

signals:
    void startupFinished();
    // A load's catalogue is shown (the first start's also emits startupFinished after it).
    void catalogueShown();
    // CloseDown ran its closing work (once per window).
    void closedDown();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void InitWindow();
    void TimerStartTimer();
    void LoadSettings();
    void SaveSettings();
    Settings::TSettingsState currentSettings() const;
    void loadLanguagePictures();
    void loadLicence();
    void loadQtTranslations();
    void showLoadProgress(const QString& text, int done, int total);
    void catalogueLoaded(const TLoadResult& result, TBrowseSession::Phase ranIn);
    QString releasedText() const;

    // Composes the areas (header, sidebar, pages, footer) and takes their components' pointers.
    void createLayout();
    void createListMenu();
    void layoutHeader();
    void chainTabOrder();

    TFilterConditions currentConditions() const;
    void fillFilterBoxes();
    void placeSearchAllLink();
    void focusListIfPossible();
    bool listHasVisibleRow() const;

    void imgWelcomeClick();
    void imgAboutClick();
    void openContactLink(const QString& target);
    void edSearchChange();
    void TimerFilterTimer();
    bool edSearchKeyDown(int key);
    bool cbStyleKeyDown(QComboBox* box, int key);
    void btnClearFilterClick();
    void stSearchAllClick();
    void vstListClickStar(int row);
    void toggleFocusedFavourite();
    TTemplateItem* focusedVisibleItem() const;
    void sbOpenClick();
    void sbSaveClick();
    void miPrintClick();
    // The variant the detail panel chooses changed: the preview and Print follow it.
    void choiceChanged();
    // Print is offered only for formats drawn here; its hint tells why it is not.
    void updatePrintActions();
    // What a row dragged out of the list offers: the file of the variant the detail panel chooses for it.
    TDragFile dragFile(int row);
    void miPreviewClick();
    // Fill in ...: the preview with the fill-in panel beside its pages, which show the filled copy.
    void setupFillIn();
    void miFillInClick();
    // Why the chosen variant cannot be filled in, in the language shown; empty when it can.
    QString fillInProblem();
    void updateFillActions();
    bool fillOpen() const;
    void redrawFilled();
    void saveFilledClick();
    void printFilled(QWidget* parent);
    QString previewDragFile();
    void placePreviewWindow();
    void followInPreview();
    void settleDetail();
    // The variant the detail panel chooses for the focused row, as the session now holds it.
    const TTemplateChoice& chosenVariant();
    void acExportExecute();
    void showCommandOutcome(const TemplateCommands::TCommandOutcome& outcome);
    // Save as starts in the folder it last wrote into, kept with the settings.
    void rememberSaveFolder(const QString& copy);
    QString saveDialogFolder() const;
    // The desktop found no program for a file it was asked to open.
    void shellNoProgram(const QString& file);

    QString m_programDir;
    QString m_iniFileName;
    QString m_kindCaption;
    // The location of the last filtering; lbWhere shows it on the data page only, so no tooltip may carry it.
    QString m_whereText;
    // The settings as read; the keys no control shows (the export folder, the folder Save as last wrote into,
    // the preview's placement until it is shown) live here and are written back from here.
    Settings::TSettingsState m_settings;
    bool m_saveFailureShown = false;
    // The filter controls changed while a load ran: the filter waits for the load's end.
    bool m_filterPending = false;
    QTranslator* m_qtTranslator = nullptr;
    // The progress bar and label show a few steps a second, not every element.
    QElapsedTimer m_progressShown;

    // Before every component: the components show it, and it outlives them.
    TBrowseSession m_session;
    TTemplateListModel* m_model = nullptr;

    // Header.
    QWidget* pHead = nullptr;
    QLabel* imgTitle = nullptr;
    QWidget* shpPath = nullptr;
    QLabel* lbWhere = nullptr;
    QLabel* lbTCount = nullptr;
    TClickLabel* lbAll = nullptr;
    QLabel* lbVersion = nullptr;
    TClickLabel* imgWelcome = nullptr;
    TClickLabel* imgFavs = nullptr;
    TClickLabel* imgAbout = nullptr;
    // Footer.
    TClickLabel* lbemail = nullptr;
    TClickLabel* lbweb = nullptr;
    TClickLabel* imgLogo = nullptr;
    // The flags and names of the languages found, in the footer's order (imgLngEN, lbLngEN, imgLngCS, lbLngCS,
    // then lbLng + code of the others); the separators between them are Label29, then lbLngSep + code.
    QList<TClickLabel*> m_languageLinks;
    // Sidebar.
    TCategoryTree* tvCats = nullptr;
    TQvButtonedEdit* edSearch = nullptr;
    TQvComboBox* cbStyle = nullptr;
    TQvComboBox* cbTheme = nullptr;
    TQvComboBox* cbKind = nullptr;
    TQvComboBox* cbTag = nullptr;
    QCheckBox* cbFavs = nullptr;
    QToolButton* btnClearFilter = nullptr;
    // Pages.
    QStackedWidget* pcMain = nullptr;
    QWidget* tsProgress = nullptr;
    QWidget* tsWelcome = nullptr;
    QWidget* tsAbout = nullptr;
    QWidget* tsData = nullptr;
    QLabel* lbStatItem = nullptr;
    QProgressBar* pbLoad = nullptr;
    TClickLabel* imgQBracket = nullptr;
    TClickLabel* imgQRR = nullptr;
    TClickLabel* imgQSet = nullptr;
    TClickLabel* imgQFavs = nullptr;
    TClickLabel* imgQAll = nullptr;
    QPlainTextEdit* mVer = nullptr;
    QPlainTextEdit* mLic = nullptr;
    TTemplateListView* vstList = nullptr;
    TClickLabel* stSearchAll = nullptr;
    TDetailPanel* pDetail = nullptr;
    QMenu* pumList = nullptr;
    TSaveDialogTexts* sdTmpl = nullptr;
    // The commands on the focused template; enabled while the detail panel shows one.
    QList<QAction*> m_templateActions;
    QAction* acSearch = nullptr;
    QAction* acExport = nullptr;
    QAction* miPrint = nullptr;
    QAction* miFillIn = nullptr;
    TPreviewWindow* m_preview = nullptr;
    TFillPanel* m_fill = nullptr;
    // The panel starts with the remembered values when first opened.
    bool m_fillStarted = false;
    // From its first showing on, the preview's placement is the window's own.
    bool m_previewPlaced = false;

    QTimer* TimerStart = nullptr;
    QTimer* TimerFilter = nullptr;
    // The language pictures decoded during the start's pause, by path.
    QFuture<QHash<QString, QImage>> m_picturePrefetch;

    TWindowHeader* m_header = nullptr;
};
