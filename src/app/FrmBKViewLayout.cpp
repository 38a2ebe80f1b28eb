// Composes the window from its areas and keeps the pointers to their components, so the window's logic
// reaches every component directly. The areas name their components (ObjectNames.h), so the language files
// and the tests reach them by name.
#include "app/AreaWidgets.h"
#include "app/FrmBKView.h"
#include "app/ObjectNames.h"
#include "app/WindowFooter.h"
#include "app/WindowHeader.h"
#include "app/WindowSidebar.h"
#include "app/pages/AboutPage.h"
#include "app/pages/DataPage.h"
#include "app/pages/ProgressPage.h"
#include "app/pages/WelcomePage.h"
#include "browser/Colours.h"
#include "browser/SmallImages.h"
#include "browser/detail/DetailPanel.h"
#include "browser/detail/TemplateCommands.h"
#include "browser/list/CategoryTree.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "localisation/Languages.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/Dialogs.h"
#include "support/widgets/QvButtonedEdit.h"
#include "support/widgets/QvComboBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using AreaWidgets::named;

void TfrmBKView::createLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new TWindowHeader(this);
    pHead = m_header;
    imgTitle = m_header->imgTitle();
    shpPath = m_header->shpPath();
    lbWhere = m_header->lbWhere();
    lbTCount = m_header->lbTCount();
    lbAll = m_header->lbAll();
    lbVersion = m_header->lbVersion();
    imgWelcome = m_header->imgWelcome();
    imgFavs = m_header->imgFavs();
    imgAbout = m_header->imgAbout();
    pHead->installEventFilter(this);
    root->addWidget(pHead);

    auto* sidebar = new TWindowSidebar(this);
    tvCats = sidebar->tvCats();
    edSearch = sidebar->edSearch();
    cbStyle = sidebar->cbStyle();
    cbTheme = sidebar->cbTheme();
    cbKind = sidebar->cbKind();
    cbTag = sidebar->cbTag();
    cbFavs = sidebar->cbFavs();
    btnClearFilter = sidebar->btnClearFilter();

    QWidget* pMain = AreaWidgets::panel(this, ObjectNames::pMain, Colours::Main);
    auto* mainLayout = new QVBoxLayout(pMain);
    mainLayout->setContentsMargins(8, 2, 8, 10);
    pcMain = named(new QStackedWidget(pMain), ObjectNames::pcMain);
    auto* progress = new TProgressPage(pcMain);
    tsProgress = progress;
    lbStatItem = progress->lbStatItem();
    pbLoad = progress->pbLoad();
    auto* welcome = new TWelcomePage(pcMain);
    tsWelcome = welcome;
    imgQBracket = welcome->imgQBracket();
    imgQRR = welcome->imgQRR();
    imgQSet = welcome->imgQSet();
    imgQFavs = welcome->imgQFavs();
    imgQAll = welcome->imgQAll();
    auto* about = new TAboutPage(pcMain);
    tsAbout = about;
    mVer = about->mVer();
    mLic = about->mLic();
    mVer->viewport()->installEventFilter(this);
    auto* data = new TDataPage(m_model, pcMain);
    tsData = data;
    vstList = data->vstList();
    pDetail = data->pDetail();
    stSearchAll = data->stSearchAll();
    for (QWidget* page : {tsProgress, tsWelcome, tsAbout, tsData})
        pcMain->addWidget(page);
    mainLayout->addWidget(pcMain);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(sidebar);
    middle->addWidget(pMain, 1);
    QWidget* pRight = AreaWidgets::panel(this, ObjectNames::pRight, Colours::Navy);
    pRight->setFixedWidth(12);
    middle->addWidget(pRight);
    root->addLayout(middle, 1);

    auto* footer = new TWindowFooter(m_programDir, this);
    lbemail = footer->lbemail();
    lbweb = footer->lbweb();
    imgLogo = footer->imgLogo();
    m_languageLinks = footer->languageLinks();
    root->addWidget(footer);

    createListMenu();
    // Made with the window, so that Translate reaches its texts with the window's own.
    m_preview = new TPreviewWindow(this);

    acSearch = named(new QAction(QStringLiteral("Search"), this), ObjectNames::acSearch);
    acSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    acSearch->setShortcutContext(Qt::WindowShortcut);
    addAction(acSearch);

    // No menu entry or button: the fragment is a tool for the people who keep the web site.
    acExport = named(new QAction(QStringLiteral("Export"), this), ObjectNames::acExport);
    acExport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12));
    acExport->setShortcutContext(Qt::WindowShortcut);
    addAction(acExport);
    chainTabOrder();
}

void TfrmBKView::chainTabOrder()
{
    // Reading order: the header left to right, the sidebar top down, the page shown, then the footer. Tab
    // skips the controls of the hidden pages by itself.
    QList<QWidget*> order{lbAll,    imgWelcome, imgFavs,        imgAbout,    tvCats,  edSearch,
                          cbStyle,  cbTheme,    btnClearFilter, imgQBracket, imgQRR,  imgQSet,
                          imgQFavs, imgQAll,    mVer,           mLic,        vstList, stSearchAll};
    // The detail panel keeps its own order, after the list whose row it shows.
    for (QWidget* widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        if (pDetail->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus))
            order.append(widget);
    }
    order << lbemail << lbweb;
    for (TClickLabel* language : std::as_const(m_languageLinks)) {
        if (language->focusPolicy() & Qt::TabFocus)
            order << language;
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    // The window opens with the focus in the category tree, where browsing starts, not on the first link.
    tvCats->setFocus(Qt::OtherFocusReason);
}

void TfrmBKView::layoutHeader()
{
    m_header->layoutRightEdge();
}

void TfrmBKView::createListMenu()
{
    sdTmpl = new TSaveDialogTexts(QLatin1String(ObjectNames::sdTmpl), TemplateCommands::DefaultSaveTitle, this);
    pumList = named(new QMenu(this), ObjectNames::pumList);
    auto add = [this](const char* name, const QString& caption, TSmallImage image) {
        QAction* action = named(pumList->addAction(SmallImageIcon(image), caption), name);
        return action;
    };
    QAction* miOpenTemplate = add(ObjectNames::miOpenTemplate, QStringLiteral("Open template"), TSmallImage::Open);
    QAction* miSave = add(ObjectNames::miSave, QStringLiteral("Save template as ..."), TSmallImage::Save);
    QAction* miPreview = add(ObjectNames::miPreview, QStringLiteral("Preview"), TSmallImage::Preview);
    miFillIn = add(ObjectNames::miFillIn, QStringLiteral("Fill in ..."), TSmallImage::None);
    miFillIn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    miFillIn->setShortcutContext(Qt::WindowShortcut);
    addAction(miFillIn);
    miPrint = add(ObjectNames::miPrint, QStringLiteral("Print ..."), TSmallImage::Print);
    miPrint->setShortcut(QKeySequence::Print);
    miPrint->setShortcutContext(Qt::WindowShortcut);
    // The menu alone would not hear Ctrl+P while it is closed.
    addAction(miPrint);
    // The hint of a disabled Print says why.
    pumList->setToolTipsVisible(true);
    named(pumList->addSeparator(), ObjectNames::N2);
    QAction* miAddToFavs = add(ObjectNames::miAddToFavs, QStringLiteral("Add to favorites"), TSmallImage::AddFavourite);
    // Both items toggle the mark; the key, as browsers bookmark a page, shows beside the first. Like Print, it
    // belongs to the window too, or it would act only while the menu is open.
    miAddToFavs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    miAddToFavs->setShortcutContext(Qt::WindowShortcut);
    addAction(miAddToFavs);
    QAction* miRemoveFromFav =
        add(ObjectNames::miRemoveFromFav, QStringLiteral("Remove from favorites"), TSmallImage::None);
    named(pumList->addSeparator(), ObjectNames::N1);
    QAction* Removefilter1 =
        add(ObjectNames::Removefilter1, QStringLiteral("Remove filter"), TSmallImage::RemoveFilter);

    connect(miOpenTemplate, &QAction::triggered, this, &TfrmBKView::sbOpenClick);
    connect(miSave, &QAction::triggered, this, &TfrmBKView::sbSaveClick);
    connect(miPreview, &QAction::triggered, this, &TfrmBKView::miPreviewClick);
    connect(miPrint, &QAction::triggered, this, &TfrmBKView::miPrintClick);
    connect(miAddToFavs, &QAction::triggered, this, &TfrmBKView::toggleFocusedFavourite);
    connect(miRemoveFromFav, &QAction::triggered, this, &TfrmBKView::toggleFocusedFavourite);
    connect(Removefilter1, &QAction::triggered, this, &TfrmBKView::btnClearFilterClick);
    m_templateActions = {miOpenTemplate, miSave, miPreview, miAddToFavs, miRemoveFromFav};
}
