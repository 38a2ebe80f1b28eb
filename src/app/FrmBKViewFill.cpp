#include "app/FrmBKView.h"
#include "browser/detail/DetailPanel.h"
#include "browser/detail/TemplateCommands.h"
#include "browser/fill/FillPanel.h"
#include "browser/preview/PreviewWindow.h"
#include "browser/print/TemplatePrinting.h"
#include "support/widgets/Dialogs.h"

#include <QAction>
#include <QTimer>

// Fill in ...: the chosen PDF variant's form fields written from the panel beside the preview. Everything the
// person gets from it (the pages shown, the print, Save as, the drag) is a filled copy; the catalogue's file is
// only read.

void TfrmBKView::setupFillIn()
{
    m_fill = new TFillPanel;
    m_preview->setSidePanel(m_fill);
    connect(miFillIn, &QAction::triggered, this, &TfrmBKView::miFillInClick);
    connect(m_preview, &TPreviewWindow::fillInRequested, this, &TfrmBKView::miFillInClick);
    connect(m_fill, &TFillPanel::redrawDue, this, &TfrmBKView::redrawFilled);
    connect(m_fill, &TFillPanel::saveRequested, this, &TfrmBKView::saveFilledClick);
    m_preview->dragFile = [this] { return previewDragFile(); };
}

bool TfrmBKView::fillOpen() const
{
    return m_preview->isVisible() && !m_fill->isHidden();
}

QString TfrmBKView::fillInProblem()
{
    const TUiTexts& texts = m_session.texts();
    if (!pDetail->commandsEnabled() || !focusedVisibleItem())
        return texts.msg_fill_notemplate;
    const TTemplateChoice& choice = chosenVariant();
    if (!choice.format)
        return texts.msg_fill_notemplate;
    if (*choice.format != CatalogueCodes::TFormat::Pdf)
        return texts.msg_fill_notpdf;
    // The panel keeps the file it read: opening it after this check reads nothing again.
    switch (m_fill->setTemplate(TemplateCommands::TemplatePath(choice))) {
    case FormFields::TProblem::None:
        return {};
    case FormFields::TProblem::NoFields:
    case FormFields::TProblem::XfaOnly:
        return texts.msg_fill_nofields;
    case FormFields::TProblem::Encrypted:
        return texts.msg_fill_encrypted;
    case FormFields::TProblem::Damaged:
        return texts.msg_fill_damaged;
    case FormFields::TProblem::TooLarge:
        return texts.msg_fill_toolarge;
    case FormFields::TProblem::TooManyFields:
        return texts.msg_fill_toomanyfields;
    case FormFields::TProblem::Unreadable:
        break;
    }
    return texts.msg_fill_unreadable;
}

void TfrmBKView::updateFillActions()
{
    const QString problem = fillInProblem();
    for (QAction* action : {miFillIn, m_preview->fillInAction()}) {
        action->setEnabled(problem.isEmpty());
        action->setToolTip(problem.isEmpty() ? action->text() : problem);
    }
    if (!m_preview->isVisible() || m_fill->isHidden())
        return;
    // The open panel follows the choice; a variant it cannot fill shows as it is, without the panel.
    if (!problem.isEmpty()) {
        m_fill->hide();
        m_preview->showChoice(chosenVariant());
        return;
    }
    if (m_preview->source().templatePath != m_fill->templatePath())
        m_preview->showChoice(chosenVariant());
    redrawFilled();
}

void TfrmBKView::miFillInClick()
{
    settleDetail();
    if (!focusedVisibleItem() || !fillInProblem().isEmpty())
        return;
    if (!std::exchange(m_fillStarted, true) && m_settings.fillIn)
        m_fill->setValues(*m_settings.fillIn);
    miPreviewClick();
    m_fill->show();
    redrawFilled();
}

void TfrmBKView::redrawFilled()
{
    m_fill->redrawTimer()->stop();
    if (!fillOpen())
        return;
    m_settings.fillIn = m_fill->values();
    // A copy that cannot be written leaves the pages shown before; Save as and Print tell why.
    const QString copy = m_fill->writePreviewCopy();
    if (!copy.isEmpty())
        m_preview->showCopy(copy);
}

void TfrmBKView::saveFilledClick()
{
    if (!fillOpen())
        return;
    m_settings.fillIn = m_fill->values();
    const std::optional<QString> chosen =
        TemplateCommands::AskSaveTarget(m_fill->templatePath(), m_preview, sdTmpl->title(), saveDialogFolder());
    if (!chosen)
        return;
    const QString& target = *chosen;
    QString errorText;
    if (!m_fill->saveFilled(target, &errorText)) {
        CurrentMessageBox().show(m_preview, m_session.texts().app_title,
                                 TemplateCommands::ErrorMessage(errorText, target));
        return;
    }
    rememberSaveFolder(target);
}

void TfrmBKView::printFilled(QWidget* parent)
{
    m_settings.fillIn = m_fill->values();
    QString errorText;
    const QString copy = m_fill->writeCopy(FormFill::TCopy::Flat, &errorText);
    if (copy.isEmpty()) {
        CurrentMessageBox().show(parent, m_session.texts().app_title,
                                 TemplateCommands::ErrorMessage(errorText, m_fill->templatePath()));
        return;
    }
    showCommandOutcome(TemplatePrinting::PrintPdfWithDialog(copy, parent, m_session.texts()));
}

QString TfrmBKView::previewDragFile()
{
    if (fillOpen())
        return m_fill->writeCopy(FormFill::TCopy::Fillable);
    return m_preview->source().templatePath;
}
