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

// The commands on the chosen template (open, save as, print, preview, drag out), the export and the contact
// links: everything that hands a file or a link to the desktop.

void TfrmBKView::acExportExecute()
{
    // A missing folder means that this machine does not export; nothing to tell.
    const QString folder = Settings::ExportFolderPath(m_settings.exportFolder, m_programDir);
    if (!m_session.isReady() || !QFileInfo(folder).isDir())
        return;
    // The busy cursor shows before the work, which runs as the next queued step rather than inside a pass of
    // pending events; a load or switch that began in between has the catalogue, and the export gives way.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTimer::singleShot(0, this, [this, folder] {
        if (m_session.isReady()) {
            QList<CatalogueExport::TFormatHint> formats;
            for (const CatalogueCodes::TFormat format : CatalogueCodes::FormatCommandOrder)
                formats.append({format, pDetail->formatHint(format)});
            // A failed write is not reported: the fragment is a by-product, and an old one stays whole.
            CatalogueExport::ExportCatalogue(folder, m_session.catalogue(), m_session.dataDir(),
                                             m_session.languageCode(), formats);
        }
        QApplication::restoreOverrideCursor();
    });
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
    CurrentMessageBox().show(this, m_session.texts().app_title,
                             error + QLatin1Char('\n') + QLatin1Char('"') + target + QLatin1Char('"'));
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
    if (focusedVisibleItem())
        showCommandOutcome(TemplateCommands::OpenTemplate(chosenVariant()));
}

void TfrmBKView::miPrintClick()
{
    settleDetail();
    if (!focusedVisibleItem())
        return;
    const TTemplateChoice choice = chosenVariant();
    if (TemplatePrinting::PrintSupport(choice) != TemplatePrinting::TPrintSupport::Printable)
        return;
    // Asked from the preview, the print dialog belongs to the preview.
    QWidget* parent = m_preview->isActiveWindow() ? static_cast<QWidget*>(m_preview) : this;
    if (fillOpen()) {
        printFilled(parent);
        return;
    }
    showCommandOutcome(TemplatePrinting::PrintWithDialog(choice, parent, m_session.texts()));
}

void TfrmBKView::updatePrintActions()
{
    const bool shown = pDetail->commandsEnabled() && focusedVisibleItem();
    const TemplatePrinting::TPrintSupport support =
        shown ? TemplatePrinting::PrintSupport(chosenVariant()) : TemplatePrinting::TPrintSupport::NoTemplate;
    QString hint;
    if (support == TemplatePrinting::TPrintSupport::UnsupportedFormat)
        hint = m_session.texts().msg_print_unsupported;
    else if (support == TemplatePrinting::TPrintSupport::NoTemplate)
        hint = m_session.texts().msg_print_notemplate;
    for (QAction* action : {miPrint, m_preview->printAction()}) {
        action->setEnabled(support == TemplatePrinting::TPrintSupport::Printable);
        action->setToolTip(hint.isEmpty() ? action->text() : hint);
    }
    updateFillActions();
}

TDragFile TfrmBKView::dragFile(int row)
{
    // The pressed row is focused by the press; the panel has not followed it yet.
    settleDetail();
    const TTemplateItem* item = focusedVisibleItem();
    if (!item || !pDetail->commandsEnabled() || m_model->item(row) != item)
        return {};
    TDragFile file;
    file.path = TemplateCommands::TemplatePath(chosenVariant());
    file.thumbnail = pDetail->thumbnail();
    return file;
}

void TfrmBKView::sbSaveClick()
{
    settleDetail();
    if (!focusedVisibleItem())
        return;
    QString copy;
    const TemplateCommands::TCommandOutcome outcome = TemplateCommands::SaveTemplateAs(
        chosenVariant(), this, sdTmpl->title(), saveDialogFolder(), &copy, m_session.texts());
    rememberSaveFolder(copy);
    showCommandOutcome(outcome);
}

QString TfrmBKView::saveDialogFolder() const
{
    if (!m_settings.saveFolder.isEmpty() && QFileInfo(m_settings.saveFolder).isDir())
        return m_settings.saveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TfrmBKView::rememberSaveFolder(const QString& copy)
{
    if (!copy.isEmpty())
        m_settings.saveFolder = QFileInfo(copy).absolutePath();
}

void TfrmBKView::shellNoProgram(const QString& file)
{
    if (m_session.phase() == TBrowseSession::Phase::Closing)
        return;
    const QString type = TemplateCommands::FileExtension(file).mid(1).toUpper();
    const QString text = TextFormat::FillPlaceholders(m_session.texts().msg_open_noprogram, {type}) +
                         QStringLiteral("\n\"") + QDir::toNativeSeparators(file) + u'"';
    // A copy the person saved is already where they wanted it; only a catalogue file is worth a copy.
    if (!QFileInfo(file).absoluteFilePath().startsWith(QDir(m_programDir).absolutePath() + u'/')) {
        CurrentMessageBox().show(this, m_session.texts().app_title, text);
        return;
    }
    if (!CurrentMessageBox().ask(this, m_session.texts().app_title,
                                 text + QStringLiteral("\n\n") + m_session.texts().msg_open_offersave))
        return;
    QString copy;
    const TemplateCommands::TCommandOutcome outcome =
        TemplateCommands::SaveFileAs(file, this, sdTmpl->title(), saveDialogFolder(), false, &copy, m_session.texts());
    rememberSaveFolder(copy);
    showCommandOutcome(outcome);
}

void TfrmBKView::miPreviewClick()
{
    settleDetail();
    if (!focusedVisibleItem())
        return;
    placePreviewWindow();
    // Preview shows the template as it is; Fill in ... opens the panel again.
    m_fill->hide();
    if (m_preview->isVisible())
        m_preview->raise(); // from behind another window; a window being shown comes up on top
    m_preview->show();
    m_preview->activateWindow();
    m_preview->showChoice(chosenVariant());
}

void TfrmBKView::placePreviewWindow()
{
    if (std::exchange(m_previewPlaced, true))
        return;
    if (m_settings.previewPlacement) {
        Settings::TPlacement placement = *m_settings.previewPlacement;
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
    // The open fill-in panel follows the choice itself (updateFillActions).
    if (!m_preview->isVisible() || fillOpen())
        return;
    m_preview->showChoice(chosenVariant());
}

const TTemplateChoice& TfrmBKView::chosenVariant()
{
    // The page stepper moves without telling the window: the choice is read afresh for every command.
    const TTemplateItem* item = focusedVisibleItem();
    m_session.setChoice(item ? pDetail->templateChoice(item, m_session.dataDir()) : TTemplateChoice{});
    return m_session.choice();
}

void TfrmBKView::showCommandOutcome(const TemplateCommands::TCommandOutcome& outcome)
{
    if (!outcome.message.isEmpty())
        CurrentMessageBox().show(this, m_session.texts().app_title, outcome.message);
}
