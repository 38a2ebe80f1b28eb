/*
 * The main browsing window. It builds its layout, wires clicks, typing and list signals to
 * handlers, and drives a TBrowseSession that loads the catalogue on a worker and reports progress
 * and the result back. Each change to the search box or a filter control restarts a 300 ms
 * single-shot timer, whose timeout applies the filter. While the session is not ready, that
 * timeout only sets m_filterPending, and catalogueLoaded applies the filter later. Page buttons
 * switch the stacked pages and then refresh the path label. Most handlers return at once until the
 * session is ready, so a load's progress page stays in place.
 */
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
// Worked out: 1008 - 16 = 992 wide and 764 - 31 - 8 = 725 high. The resize(992, 760) below opens
// the window at exactly the minimum width.
constexpr int MinClientHeight = 764 - 31 - 8;

// Named so the timer can be found by object name. Restarting a single-shot timer before it fires
// pushes the timeout back, which makes TimerFilter fire once after the last of several quick
// changes.
QTimer* singleShotTimer(QObject* parent, const char* name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setSingleShot(true);
    timer->setInterval(interval);
    return timer;
}

// Takes the list by value, so the caller's list stays unsorted and a sorted copy is returned.
QStringList sortedCaseBlind(QStringList names)
{
    TextSearch::SortCaseBlind(names);
    return names;
}

// Refills a filter box with its empty entry and names, keeping the text it shows.
void refillBox(QComboBox* box, const QStringList& names)
{
    // The box's currentTextChanged is connected to edSearchChange. Blocking its signals keeps the
    // clear and refill from restarting the filter timer.
    const QSignalBlocker blocker(box);
    // The shown text is saved and restored, so a typed filter such as "Blue" survives the refill
    // even if the new names lack it.
    const QString text = box->currentText();
    box->clear();
    box->addItem(QString());
    box->addItems(names);
    box->setEditText(text);
}

} // namespace

// The folder is normalised to end in a slash, e.g. "/opt/app" becomes "/opt/app/". m_session is
// built from m_programDir, so m_programDir must be declared before m_session in the class.
TfrmBKView::TfrmBKView(const QString& programDir, QWidget* parent)
    : QWidget(parent), m_programDir(programDir.endsWith(QLatin1Char('/')) ? programDir : programDir + QLatin1Char('/')),
      m_session(m_programDir)
{
    setObjectName(QStringLiteral("frmBKView"));
    // Closing only hides the window and does not delete it. The destructor still runs CloseDown
    // for an owner that deletes the window later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    TPlainToolTips::Install();
    TFocusRingStyle::Install();
    setFont(InterfaceFont());
    setWindowTitle(m_session.texts().app_title);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Colours::Navy);
    setPalette(pal);
    setAutoFillBackground(true);

    m_model = new TTemplateListModel(m_session.catalogue(), this);
    // TimerStart fires 50 ms after being started. TimerFilter debounces typing at 300 ms.
    TimerStart = singleShotTimer(this, "TimerStart", 50);
    TimerFilter = singleShotTimer(this, "TimerFilter", 300);

    // createLayout creates every widget pointer that the connections below use, so it must run
    // first.
    createLayout();
    setMinimumSize(MinClientWidth, MinClientHeight);
    resize(992, 760);

    connect(TimerStart, &QTimer::timeout, this, &TfrmBKView::TimerStartTimer);
    connect(TimerFilter, &QTimer::timeout, this, &TfrmBKView::TimerFilterTimer);
    connect(&m_session, &TBrowseSession::loadProgress, this, &TfrmBKView::showLoadProgress);
    connect(&m_session, &TBrowseSession::loadFinished, this, &TfrmBKView::catalogueLoaded);

    connect(imgWelcome, &TClickLabel::clicked, this, &TfrmBKView::imgWelcomeClick);
    connect(imgAbout, &TClickLabel::clicked, this, &TfrmBKView::imgAboutClick);
    connect(imgFavs, &TClickLabel::clicked, this, &TfrmBKView::imgFavsClick);
    connect(imgQFavs, &TClickLabel::clicked, this, &TfrmBKView::imgFavsClick);
    // Each lambda passes the label that was clicked, because imgAllClick treats imgQAll
    // differently from lbAll.
    connect(lbAll, &TClickLabel::clicked, this, [this] { imgAllClick(lbAll); });
    connect(imgQAll, &TClickLabel::clicked, this, [this] { imgAllClick(imgQAll); });
    for (TClickLabel* button : {imgQBracket, imgQRR, imgQSet})
        connect(button, &TClickLabel::clicked, this, [this, button] { imgBracketClick(button); });
    // Both a click and Enter in the tree go through imgBracketClick with tvCats as the sender.
    // That call then reads the tree's current node.
    connect(tvCats, &TCategoryTree::treeClicked, this, [this] { imgBracketClick(tvCats); });
    connect(tvCats, &TCategoryTree::enterPressed, this, [this] { imgBracketClick(tvCats); });
    connect(lbemail, &TClickLabel::clicked, this, [this] { openContactLink(lbemail->hint()); });
    connect(lbweb, &TClickLabel::clicked, this, [this] { openContactLink(lbweb->hint()); });
    connect(imgLogo, &TClickLabel::clicked, this, [this] { openContactLink(lbweb->hint()); });
    for (TClickLabel* link : std::as_const(m_languageLinks))
        connect(link, &TClickLabel::clicked, this, [this, link] { lbLngENClick(link); });

    connect(edSearch, &QLineEdit::textChanged, this, &TfrmBKView::edSearchChange);
    // Keys typed into an editable box reach its line edit, not the box. Both therefore carry the
    // filter, so eventFilter sees the keys.
    for (QComboBox* box : {cbStyle, cbTheme, cbKind, cbTag}) {
        connect(box, &QComboBox::currentTextChanged, this, &TfrmBKView::edSearchChange);
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    connect(cbFavs, &QCheckBox::clicked, this, &TfrmBKView::edSearchChange);
    edSearch->installEventFilter(this);
    // The shortcut moves focus only when the search box can take it.
    connect(acSearch, &QAction::triggered, this, [this] {
        if (edSearch->isVisible() && edSearch->isEnabled())
            edSearch->setFocus(Qt::ShortcutFocusReason);
    });
    connect(acExport, &QAction::triggered, this, &TfrmBKView::acExportExecute);
    connect(btnClearFilter, &QToolButton::clicked, this, &TfrmBKView::btnClearFilterClick);
    connect(stSearchAll, &TClickLabel::clicked, this, &TfrmBKView::stSearchAllClick);

    // The empty-list text is read through a callback on each use, so a language switch changes it
    // without setting it again.
    vstList->setEmptyTextSource([this] { return m_session.texts().ls_empty; });
    connect(vstList, &TTemplateListView::starClicked, this, &TfrmBKView::vstListClickStar);
    connect(vstList, &TTemplateListView::categoryUpRequested, this, &TfrmBKView::CategoryUp);
    connect(vstList, &TTemplateListView::openRequested, this, &TfrmBKView::sbOpenClick);
    connect(vstList, &TTemplateListView::previewRequested, this, &TfrmBKView::miPreviewClick);
    // The search-all link sits at the list's centre. It is placed again on a resize only while it
    // is shown.
    connect(vstList, &TTemplateListView::resized, this, [this] {
        if (stSearchAll->isVisible())
            placeSearchAllLink();
    });
    connect(vstList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { pumList->popup(vstList->viewport()->mapToGlobal(pos)); });
    // A move of the current row only restarts the panel's timer. The panel's refreshRequested,
    // connected below, then calls UpdateDetail.
    connect(vstList->selectionModel(), &QItemSelectionModel::currentChanged, pDetail,
            &TDetailPanel::restartDetailTimer);
    connect(pDetail, &TDetailPanel::refreshRequested, this, &TfrmBKView::UpdateDetail);
    connect(pDetail, &TDetailPanel::openRequested, this, &TfrmBKView::sbOpenClick);
    connect(&ShellNotifier(), &TShellNotifier::noProgram, this, &TfrmBKView::shellNoProgram);
    connect(pDetail, &TDetailPanel::saveRequested, this, &TfrmBKView::sbSaveClick);
    // A format picked changes the variant; the panel itself only notes it.
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        // Toggling a radio group fires for the button turned off as well. Only the one turned on
        // triggers choiceChanged.
        connect(pDetail->formatButton(tag), &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                choiceChanged();
        });
    }
    connect(pDetail, &TDetailPanel::commandsEnabledChanged, this, [this](bool enabled) {
        for (QAction* action : std::as_const(m_templateActions))
            action->setEnabled(enabled);
    });
    // The signal reports only later changes, so the panel's state at this moment is copied to the
    // actions once.
    for (QAction* action : std::as_const(m_templateActions))
        action->setEnabled(pDetail->commandsEnabled());
    connect(m_preview, &TPreviewWindow::printRequested, this, &TfrmBKView::miPrintClick);
    setupFillIn();
    vstList->setDragSource([this](int row) { return dragFile(row); });
    updatePrintActions();
    // Worked example: the list is sorted by column 1 ascending. Clicking column 1 sorts it
    // descending; clicking column 2 then sorts column 2 still descending.
    connect(vstList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Same column: flip the direction; another column: keep the direction.
        Qt::SortOrder order = m_model->sortOrder();
        if (column == m_model->sortColumn())
            order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        m_model->setSort(column, order);
        vstList->header()->setSortIndicator(column, order);
    });

    // FormCreate runs after every connection is made, so anything it starts reaches the handlers
    // above.
    FormCreate();
}

TfrmBKView::~TfrmBKView()
{
    // The destructor runs CloseDown too. Its phase check ends the call early once the session
    // reports Closing.
    CloseDown();
}

// Empties the tree, the filter boxes and the search box before the load. The blocker keeps
// clearing the search box from restarting the filter timer.
void TfrmBKView::LoadCatalogue(TBrowseSession::Phase why)
{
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
    m_progressShown.invalidate();
    // The list's search texts and sort order are made on the worker too: at 100,000 entries they cost the
    // window's thread more than a second.
    const int sortColumn = m_model->sortColumn();
    const Qt::SortOrder sortOrder = m_model->sortOrder();
    // The language code, the id caption and the sort order are captured by value, so the worker
    // uses this moment's values instead of reading the window's members.
    m_session.startLoad(m_iniFileName, why,
                        [code = m_session.languageCode(), idLabel = m_session.texts().str_tmpl_id, sortColumn,
                         sortOrder](TCatalogue& catalogue) -> std::any {
                            return TTemplateListModel::Prepare(catalogue, code, idLabel, sortColumn, sortOrder);
                        });
}

// Updates are throttled to one per 40 ms, but the final step (done equal to total) always shows.
// After LoadCatalogue invalidates the timer, the first report shows at once. For example, reports
// at 0, 10, 30 and 45 ms are shown at 0 and 45.
void TfrmBKView::showLoadProgress(const QString& text, int done, int total)
{
    // A progress bar repaints at once on every new value, and the element's label at the next paint: a few
    // steps a second are all a person can see.
    if (m_progressShown.isValid() && m_progressShown.elapsed() < 40 && done != total)
        return;
    lbStatItem->setText(text);
    // A range of 0..0 turns a QProgressBar into a busy indicator. qMax keeps at least 0..1 when
    // total is 0.
    pbLoad->setRange(0, qMax(total, 1));
    pbLoad->setValue(done);
    m_progressShown.start();
}

// Repainting is suspended on the tree, the boxes and the list while they refill, then resumed
// together.
void TfrmBKView::catalogueLoaded(const TLoadResult& result, TBrowseSession::Phase ranIn)
{
    const std::initializer_list<QWidget*> suspended{tvCats, cbStyle, cbTheme, cbKind, cbTag, vstList};
    for (QWidget* widget : suspended)
        widget->setUpdatesEnabled(false);
    tvCats->fill(m_session.catalogue().Kinds);
    if (tvCats->topLevelItemCount() > 0)
        tvCats->selectNode(tvCats->topLevelItem(0));
    fillFilterBoxes();
    std::shared_ptr<TTemplateListModel::TPrepared> prepared;
    // takePrepared can hand back an empty value, and attach then gets a null pointer.
    if (const std::any made = m_session.takePrepared(); made.has_value())
        prepared = std::any_cast<std::shared_ptr<TTemplateListModel::TPrepared>>(made);
    m_model->attach(m_session.languageCode(), m_session.texts().str_tmpl_id, std::move(prepared));
    for (QWidget* widget : suspended)
        widget->setUpdatesEnabled(true);

    const TVersionInfo version(QCoreApplication::applicationFilePath());
    mVer->setPlainText(FormatStatsText(m_session.texts().str_stats, windowTitle(), releasedText(),
                                       version.FileVersion(), m_session.catalogue()));

    // std::exchange reads the pending flag and clears it in one step. A filter typed during the
    // load then runs through TimerFilterTimer, which also switches to the data page.
    if (std::exchange(m_filterPending, false)) {
        TimerFilterTimer(); // what was typed during the load, on the data page as ever
    } else {
        ApplyFilter();
        // A reload in place keeps its page (About); a new language starts at the welcome page.
        if (ranIn != TBrowseSession::Phase::Loading) {
            pcMain->setCurrentWidget(tsWelcome);
            UpdatePathLabel();
        }
    }
    emit catalogueShown();
    // startupFinished is emitted only for the load that ran while starting.
    if (ranIn == TBrowseSession::Phase::Starting)
        emit startupFinished();
    // A cancelled load shows no error box; only a failed, uncancelled one does.
    if (!result.ok && !result.cancelled)
        CurrentMessageBox().show(this, m_session.texts().app_title,
                                 LoadErrorText(result, m_session.texts().msg_catalogue_error));
}

// Style and theme boxes list display names sorted without regard to case. The kind box keeps only
// its empty entry, and kinds are set by category clicks.
void TfrmBKView::fillFilterBoxes()
{
    QStringList styles;
    const TCatalogue& catalogue = m_session.catalogue();
    for (const QString& line : std::as_const(catalogue.StyleList))
        styles << LineDisplayName(line);
    QStringList themes;
    for (const QString& line : std::as_const(catalogue.ThemeList))
        themes << LineDisplayName(line);
    refillBox(cbStyle, sortedCaseBlind(styles));
    refillBox(cbTheme, sortedCaseBlind(themes));
    refillBox(cbKind, {});
    refillBox(cbTag, sortedCaseBlind(catalogue.TagNames));
}

TFilterConditions TfrmBKView::currentConditions() const
{
    TFilterConditions conditions;
    conditions.favourites = cbFavs->isChecked();
    conditions.kind = cbKind->currentText();
    // The category's group travels in cbKind's tool tip. imgBracketClick sets it and
    // ResetFilterControls clears it.
    conditions.group = cbKind->toolTip();
    conditions.style = cbStyle->currentText();
    conditions.theme = cbTheme->currentText();
    conditions.tag = cbTag->currentText();
    return conditions;
}

// Stopping the timer keeps an earlier pending change from filtering a second time. Nothing happens
// until the session is ready.
void TfrmBKView::ApplyFilter()
{
    TimerFilter->stop();
    if (!m_session.isReady())
        return;

    TTemplateItem* focused = m_model->item(vstList->currentIndex());
    // Refocusing the same row in another column would restart the detail timer as a move of the focus does.
    const int focusedColumn = focused ? vstList->currentIndex().column() : 0;
    const TFilterConditions conditions = currentConditions();
    const QString searchText = edSearch->text();
    m_session.setFilter(conditions, searchText);
    const TFilterPass pass = RunFilter(*m_model, conditions, searchText);
    m_whereText = LocationText(conditions, m_kindCaption, imgFavs->hint(), lbAll->text(), searchText);

    TTemplateItem* first = pass.first;
    // With no first row and a count of -1, the focused row is scrolled to the centre if there is
    // one. Otherwise the catalogue's first item is chosen.
    if (!first && pass.count == -1) {
        if (focused) {
            const int row = m_model->rowOf(focused);
            if (row >= 0)
                vstList->scrollTo(m_model->index(row, TTemplateListModel::ColTemplate),
                                  QAbstractItemView::PositionAtCenter);
        } else if (!m_session.catalogue().Items.empty()) {
            first = m_session.catalogue().Items.front().get();
        }
    }
    // The user's selection survives filtering.
    if (focused && focused->Visible)
        first = focused;
    // The current row is set in the column that had focus, so a filter pass does not look like a
    // focus move to another column.
    if (first) {
        const int row = m_model->rowOf(first);
        if (row >= 0) {
            vstList->selectionModel()->setCurrentIndex(m_model->index(row, focusedColumn),
                                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    // A cleared selection emits no current change, so the detail panel is emptied explicitly.
    if (!vstList->currentIndex().isValid()) {
        vstList->selectionModel()->clear();
        UpdateDetail();
    }

    // The search-all link appears only when the pass did not cover everything and no row survived
    // it.
    if (pass.all || m_model->rowCount() > 0)
        stSearchAll->hide();
    else
        placeSearchAllLink();
}

void TfrmBKView::placeSearchAllLink()
{
    stSearchAll->adjustSize();
    const QRect list = vstList->geometry();
    // Worked example: a list at top 100 and 400 high with a 20 px link gives y = 100 + 190 + 32 =
    // 322, just below the centre.
    stSearchAll->move(list.left() + (list.width() - stSearchAll->width()) / 2,
                      list.top() + (list.height() - stSearchAll->height()) / 2 + 32);
    stSearchAll->show();
    stSearchAll->raise();
}

// Category clicks pass true and keep the chosen style and theme. The favourites and all-templates
// views clear every control.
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

// The welcome and About pages show their button's hint. The data page shows m_whereText and the
// row count, e.g. "(12)".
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
    // The path shape is 15 px wider than its label.
    shpPath->resize(lbWhere->width() + 15, shpPath->height());
    // right() is the shape's last pixel, so the count starts 6 px beyond it. A shape at x 10 that
    // is 100 wide puts the count at 116.
    lbTCount->move(shpPath->geometry().right() + 1 + 6, lbTCount->y());
}

// Only top-level nodes are compared, without regard to case. With no match, both the selection and
// the caption stay as they were.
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
    // The category actions and the page buttons wait for a load to end: its progress page stays.
    if (!m_session.isReady())
        return;
    ResetFilterControls(true);
    if (sender == imgQBracket || sender == imgQRR || sender == imgQSet) {
        // Each quick button carries its kind key in its hint.
        const QString key = static_cast<TClickLabel*>(sender)->hint();
        SelectKindNode(key);
        cbKind->setEditText(key);
    } else if (sender == tvCats) {
        if (QTreeWidgetItem* node = tvCats->currentItem()) {
            QStringList keysFromKind;
            QTreeWidgetItem* kind = node;
            // Walks from the chosen node up to the root, prepending each key. Kind, group and tag
            // arrive in that order, and kind ends as the root node, whose caption is shown.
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

// Clears every filter, style and theme included, before turning favourites on.
void TfrmBKView::imgFavsClick()
{
    if (!m_session.isReady())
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
    if (!m_session.isReady())
        return;
    // Filters are reset only from the data page or through the quick button. Coming from another
    // page through lbAll returns to the data page with the filters as they were.
    if (pcMain->currentWidget() == tsData || sender == imgQAll) {
        ResetFilterControls(false);
        ApplyFilter();
    }
    pcMain->setCurrentWidget(tsData);
    focusListIfPossible();
    UpdatePathLabel();
}

// Selecting the parent re-filters on it. A top-level node goes up to all templates instead.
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

// A row hidden by the filter, or no row at all, empties the panel.
void TfrmBKView::UpdateDetail()
{
    TTemplateItem* item = focusedVisibleItem();
    const TCatalogue& catalogue = m_session.catalogue();
    if (!item)
        pDetail->UpdateDetail(nullptr, m_session.dataDir(), {}, {});
    else
        pDetail->UpdateDetail(item, m_session.dataDir(), catalogue.StyleIdOf(item->Style),
                              catalogue.ThemeIdOf(item->Theme));
    // Another row keeps the commands enabled but may choose another format.
    choiceChanged();
}

void TfrmBKView::choiceChanged()
{
    followInPreview();
    updatePrintActions();
}

// Nothing is done once the session reports Closing.
void TfrmBKView::CloseDown()
{
    if (m_session.phase() == TBrowseSession::Phase::Closing)
        return;
    // Saved before the load ends: a load cut short keeps the stored favourites it had not checked yet.
    SaveSettings();
    m_session.close();
    m_preview->close();
    emit closedDown();
}

void TfrmBKView::closeEvent(QCloseEvent* event)
{
    CloseDown();
    QWidget::closeEvent(event);
}

void TfrmBKView::imgWelcomeClick()
{
    if (!m_session.isReady())
        return;
    // Clicking again leaves the page for the data page.
    pcMain->setCurrentWidget(pcMain->currentWidget() == tsWelcome ? tsData : tsWelcome);
    UpdatePathLabel();
}

void TfrmBKView::imgAboutClick()
{
    if (!m_session.isReady())
        return;
    pcMain->setCurrentWidget(pcMain->currentWidget() == tsAbout ? tsData : tsAbout);
    UpdatePathLabel();
}

void TfrmBKView::edSearchChange()
{
    TimerFilter->start();
}

void TfrmBKView::TimerFilterTimer()
{
    TimerFilter->stop();
    // The list it would filter is not there yet, and the progress page stays until the load ends.
    if (!m_session.isReady()) {
        m_filterPending = true;
        return;
    }
    if (pcMain->currentWidget() != tsData)
        pcMain->setCurrentWidget(tsData);
    ApplyFilter();
    UpdatePathLabel();
}

// Return moves into the list when it has rows. Otherwise it runs a shown search-all link while
// focus stays in the search box. Both keys are always consumed.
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
    // The first Escape clears the text. Once the text is empty, Escape moves into the list.
    if (key == Qt::Key_Escape) {
        if (!edSearch->text().isEmpty())
            edSearch->clear();
        else if (listHasVisibleRow() && vstList->isVisible() && vstList->isEnabled())
            vstList->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

// A popup counts as dropped down while the box's view is visible.
bool TfrmBKView::cbStyleKeyDown(QComboBox* box, int key)
{
    const bool droppedDown = box->view() && box->view()->isVisible();
    switch (key) {
    // Tab closes an open popup but returns false, so focus still moves on.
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
    // Escape goes one step at a time: close the popup, then clear the text, then move into the
    // list.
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
    // A double-click on the version text is consumed here.
    if (watched == mVer->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        mVerDblClick();
        return true;
    }
    // A resize of the header area relays its layout but is not consumed.
    if (watched == pHead && event->type() == QEvent::Resize) {
        layoutHeader();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key presses with Ctrl or Alt pass through untouched, so shortcuts still work inside the
    // search box and the filter boxes.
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

// Without a valid current row, nothing is toggled.
void TfrmBKView::toggleFocusedFavourite()
{
    const QModelIndex current = vstList->currentIndex();
    if (current.isValid())
        m_model->toggleFavourite(current.row());
}
