#pragma once

#include "localisation/UIConstants.h"

#include "browser/detail/TemplateCommands.h"
#include "catalogue/Catalogue.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TRadioGroup;
class TUpDown;
struct TTemplateItem;

// The panel beside the template list (objectName "pDetail"): the focused template's identifier, title and
// thumbnail pages, and the paper, orientation and format choices, of which only the variants whose files
// exist can be picked. It knows nothing of the list: the window hands it the focused item in UpdateDetail
// and answers refreshRequested by doing so; the panel reports the person's commands as signals.
class TDetailPanel final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DetailDelayMs = 250;

    explicit TDetailPanel(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(TDetailPanel)

    // Shows item (nullptr: no visible focused row, the panel empties and disables its commands). styleId and
    // themeId complete the identifier; availability is filled on item when it was not yet.
    void UpdateDetail(TTemplateItem* item, const QString& dataDir, const QString& styleId, const QString& themeId);
    // The language the identifier is written in, and the label before it; taken at the next UpdateDetail.
    void setLanguage(const QString& langCode, const QString& templateIdLabel);

    // Restarts TimerDetail; refreshRequested follows once, DetailDelayMs after the last restart.
    void restartDetailTimer();
    QTimer* detailTimer() const { return m_timerDetail; }

    // The page change of the stepper: false (nothing changes) unless the stepper is shown and position is
    // within the listed pages.
    bool udPagesChangingEx(int position);
    // A click on a format picture: checks the button with that Tag and asks to open.
    void imgPPTClick(int tag);
    void rgPaperClick(int index);
    void rgOrientationClick(int index);

    // The choices, as the settings store them.
    int paperIndex() const;
    void setPaperIndex(int index);
    // The paper code of the selected item: the items stand in the codes' order, whatever their captions.
    CatalogueCodes::TPaper paper() const;
    int orientationIndex() const;
    void setOrientationIndex(int index);
    bool landscape() const { return orientationIndex() == 1; }
    // Tag of the first checked format button in the order PDF, EPS, SVG, DOC, PPT, ODG, ODP, ODT; -1 if none.
    int checkedFormatTag() const;
    void checkFormatTag(int tag); // 0..7; checking one unchecks the others

    // The format of the checked button; none when no button is checked.
    std::optional<CatalogueCodes::TFormat> checkedFormat() const;
    // The formats whose buttons are enabled: those the shown template has in this paper and orientation.
    TemplateCommands::TFormatSet availableFormats() const;
    // The format's name as its button's tool tip gives it (translated by the language files).
    QString formatHint(CatalogueCodes::TFormat format) const;

    // What Open and Save as read.
    bool pagesShown() const;
    int pagePosition() const;
    int pageMaximum() const;
    // The choice of the controls in codes; the only place where captions turn into codes.
    TemplateCommands::TTemplateChoice templateChoice(const TTemplateItem* item, const QString& dataDir) const;

    const QStringList& pageFiles() const { return m_pageFiles; }
    // The thumbnail page shown; null when none is.
    QPixmap thumbnail() const;
    bool commandsEnabled() const { return m_commandsEnabled; }

    QRadioButton* formatButton(int tag) const { return m_formatButtons.at(tag); }
    QLabel* formatPicture(int tag) const { return m_formatPictures.at(tag); }
    TRadioGroup* paperGroup() const { return m_rgPaper; }
    TRadioGroup* orientationGroup() const { return m_rgOrientation; }
    QPushButton* openButton() const { return m_sbOpen; }
    QPushButton* saveButton() const { return m_sbSave; }

signals:
    // sbOpen, a click on the preview or on a format picture: run sbOpenClick for the focused row.
    void openRequested();
    // sbSave: run sbSaveClick for the focused row.
    void saveRequested();
    // TimerDetail fired, or the paper or orientation changed: call UpdateDetail with the focused row.
    void refreshRequested();
    // The commands on the focused template became available or not: set miOpenTemplate, miSave, miPreview,
    // miAddToFavs and miRemoveFromFav alike (Print also asks whether the chosen format can be printed).
    void commandsEnabledChanged(bool enabled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_langCode = QStringLiteral("EN");
    QString m_templateIdLabel = TUiTexts().str_tmpl_id;
    void buildPreview();
    void buildFormats();
    void paintPictures();
    void showSeries(const QString& prefix);
    // Shows the thumbnail in the room the picture has, scaled down only when it does not fit.
    void showThumbnail();
    bool loadPicture(const QString& path);
    void clearPicture();
    void hideStepper();
    void setCommandsEnabled(bool enable);

    QGroupBox* m_pPreview = nullptr;
    QLineEdit* m_edTemplate = nullptr;
    QLabel* m_lbTmplTitle = nullptr;
    QLabel* m_imgPreview = nullptr;
    QPixmap m_thumbnail; // the page's thumbnail as loaded; the picture may show it smaller
    QLabel* m_lbPages = nullptr;
    TUpDown* m_udPages = nullptr;
    TRadioGroup* m_rgPaper = nullptr;
    TRadioGroup* m_rgOrientation = nullptr;
    QGroupBox* m_gbFF = nullptr;
    std::array<QRadioButton*, CatalogueCodes::FormatCount> m_formatButtons{};
    std::array<QLabel*, CatalogueCodes::FormatCount> m_formatPictures{};
    QPushButton* m_sbOpen = nullptr;
    QPushButton* m_sbSave = nullptr;
    QTimer* m_timerDetail = nullptr;

    QStringList m_pageFiles;
    bool m_commandsEnabled = true;
    bool m_picturesPainted = false;
};
