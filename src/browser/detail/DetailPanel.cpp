/*
 * Builds a side panel once and refills it for each focused template. The panel has a dark preview
 * stage with the template's identifier, title and thumbnail, paper and orientation radio groups, a
 * grid of format pictures and radio buttons, and Open and Save buttons. UpdateDetail reads the
 * current paper and orientation, asks FileNaming for a single preview or a page series, and
 * enables each format by the item's availability in that paper and orientation. A series is
 * stepped through m_udPages, whose handler loads the page file. Loaded pictures stay in
 * m_thumbnail and showThumbnail refits them whenever the picture label is resized. Paper,
 * orientation and the delay timer all end in refreshRequested, and clicks on pictures arrive
 * through eventFilter.
 */
#include "browser/detail/DetailPanel.h"
#include "support/widgets/EllipsisLabel.h"

#include "browser/list/TemplateTexts.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FileNaming.h"
#include "localisation/UIConstants.h"
#include "support/widgets/RadioGroup.h"
#include "support/widgets/UpDown.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Fixes the width of both the panel and its preview group.
constexpr int PanelWidth = 292;
// PreviewHeight is the preview group's largest height and PictureSize the picture's width and
// largest height; they give the preview's least height 340 - (280 - 200) = 260, so the group
// shrinks by exactly what the picture may lose.
constexpr int PreviewHeight = 340;
constexpr int PictureSize = 280;
// A window shorter than the design takes its missing height from the thumbnail, which is then drawn smaller,
// rather than let the choices below run into the preview.
constexpr int MinPictureHeight = 200;
// Logical size of each format picture; drawFormatPicture draws inside this 32 by 32 square.
constexpr int FormatPictureSize = 32;

// hint becomes the tool tip of both the picture and the radio button of a format; colour fills the
// picture's caption band.
struct TFormatInfo
{
    const char16_t* hint;
    QColor colour;
};

// Indexed by Tag; the captions are the formats' extensions in capitals.
const std::array<TFormatInfo, CatalogueCodes::FormatCount> FormatInfo{{
    {u"Adobe Pdf", QColor(0xC6, 0x28, 0x28)},
    {u"Adobe Eps", QColor(0xE6, 0x7E, 0x22)},
    {u"SVG (Scalable Vector Graphic)", QColor(0x2E, 0x9E, 0x4F)},
    {u"OpenOffice Draw", QColor(0xB8, 0x86, 0x0B)},
    {u"OpenOffice Write", QColor(0x1F, 0x6F, 0xB5)},
    {u"OpenOffice Impress", QColor(0xD3, 0x54, 0x00)},
    {u"Microsoft Office Word", QColor(0x2B, 0x57, 0x9A)},
    {u"Microsoft Office PowerPoint", QColor(0xB7, 0x47, 0x2A)},
}};

// "PDF": the caption of the format button of that Tag, and the end of its object names.
QString formatCaption(int tag)
{
    // tag indexes FormatsByTag, so it must lie in 0..FormatCount-1.
    return CatalogueCodes::FormatExt(CatalogueCodes::FormatsByTag.at(size_t(tag))).toString().toUpper();
}

// Drops '&' mnemonic markers so a caption such as "&Open" reads "Open" inside a tool tip.
QString plainCaption(const QAbstractButton* button)
{
    QString text = button->text();
    text.remove(u'&');
    return text;
}

// The paper items in the codes' order: the codes themselves, and for the screen size, which has no code, its
// localised name.
QStringList paperItems(const QString& screenText)
{
    // The loop stops before ScreenPaper, so the screen item is appended at index ScreenPaper;
    // rgPaperClick relies on that index.
    QStringList items;
    for (int p = 0; p < CatalogueCodes::ScreenPaper; ++p)
        items.append(CatalogueCodes::PaperNames[p].toString());
    items.append(screenText);
    return items;
}

// Drawn rather than loaded so the picture stays sharp at any scale: a page with a folded corner and a
// coloured band naming the format.
QPixmap drawFormatPicture(const QString& caption, const QColor& colour, qreal ratio)
{
    // The pixmap is sized in device pixels while the painter works in the 32-unit logical square;
    // at ratio 2 it holds 64 by 64 pixels.
    QPixmap pixmap(QSize(FormatPictureSize, FormatPictureSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // Half-pixel edges put the 1-pixel pen on pixel centres, so the outline is not smeared over
    // two pixels.
    const qreal left = 5.5;
    const qreal right = 26.5;
    const qreal top = 1.5;
    const qreal bottom = 30.5;
    const qreal fold = 7;
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    // The folded corner is a grey triangle drawn over the page's cut corner.
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    painter.setBrush(QColor(0xD8, 0xD8, 0xD8));
    painter.drawPath(corner);

    // The band runs from x 1 to 31, wider than the page (5.5 to 26.5), so the caption has room at
    // the 9-pixel size.
    const QRectF band(1, 15, 30, 11);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(band, 2, 2);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, caption);
    return pixmap;
}

} // namespace

TDetailPanel::TDetailPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pDetail"));
    setFixedWidth(PanelWidth);

    // Single shot, so restarting it before it fires yields one refreshRequested after the last
    // restart.
    m_timerDetail = new QTimer(this);
    m_timerDetail->setObjectName(QStringLiteral("TimerDetail"));
    m_timerDetail->setSingleShot(true);
    m_timerDetail->setInterval(DetailDelayMs);
    connect(m_timerDetail, &QTimer::timeout, this, &TDetailPanel::refreshRequested);

    // The designed 340 px preview and the choices below it fill the data page of the designed window
    // height exactly, so the groups are laid out tight.
    auto* layout = new QVBoxLayout(this);
    // No margins: the panel's width is the preview's fixed width.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    buildPreview();
    // The preview takes the height it is short of first; only then does the room below the commands grow.
    layout->addWidget(m_pPreview, 1);

    m_rgPaper = new TRadioGroup(QStringLiteral("rgPaper"), QStringLiteral(" Paper size "),
                                paperItems(TUiTexts().str_screen), 2, this);
    // Starts on the default paper in portrait; the window may later set stored choices through
    // setPaperIndex and setOrientationIndex.
    m_rgPaper->setItemIndex(CatalogueCodes::DefaultPaper);
    connect(m_rgPaper, &TRadioGroup::clicked, this, &TDetailPanel::rgPaperClick);
    m_rgOrientation = new TRadioGroup(QStringLiteral("rgOrientation"), QStringLiteral(" Orientation "),
                                      {QStringLiteral("Portrait"), QStringLiteral("Landscape")}, 1, this);
    m_rgOrientation->setItemIndex(0);
    connect(m_rgOrientation, &TRadioGroup::clicked, this, &TDetailPanel::rgOrientationClick);
    // Tightens both groups only when their layout is a QGridLayout; qobject_cast gives null
    // otherwise and the group keeps its spacing.
    for (TRadioGroup* group : {m_rgPaper, m_rgOrientation}) {
        if (auto* grid = qobject_cast<QGridLayout*>(group->layout())) {
            grid->setContentsMargins(6, 2, 6, 2);
            grid->setVerticalSpacing(0);
        }
    }
    auto* choices = new QHBoxLayout;
    // Stretch factors 3 and 2 share the row's width between paper and orientation.
    choices->addWidget(m_rgPaper, 3);
    choices->addWidget(m_rgOrientation, 2);
    layout->addLayout(choices);

    buildFormats();
    layout->addWidget(m_gbFF);

    m_sbOpen = new QPushButton(QStringLiteral("Open template"), this);
    m_sbOpen->setObjectName(QStringLiteral("sbOpen"));
    m_sbSave = new QPushButton(QStringLiteral("Save as ..."), this);
    m_sbSave->setObjectName(QStringLiteral("sbSave"));
    connect(m_sbOpen, &QPushButton::clicked, this, &TDetailPanel::openRequested);
    connect(m_sbSave, &QPushButton::clicked, this, &TDetailPanel::saveRequested);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_sbOpen);
    commands->addWidget(m_sbSave);
    layout->addLayout(commands);
    // Takes the height left over once the preview has reached its largest height.
    layout->addStretch(0);

    // Until the window names a template the panel is empty and offers no commands.
    UpdateDetail(nullptr, {}, {}, {});
}

void TDetailPanel::buildPreview()
{
    m_pPreview = new QGroupBox(QStringLiteral(" Preview "), this);
    m_pPreview->setObjectName(QStringLiteral("pPreview"));
    m_pPreview->setFixedWidth(PanelWidth);
    // 340 - (280 - 200) = 260.
    m_pPreview->setMinimumHeight(PreviewHeight - (PictureSize - MinPictureHeight));
    m_pPreview->setMaximumHeight(PreviewHeight);
    // Fixed width but expanding height, between 260 and 340.
    m_pPreview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // A dark stage makes the white thumbnails stand out; its texts are white.
    QPalette stage = m_pPreview->palette();
    const QColor dark(0x3F, 0x48, 0x52);
    stage.setColor(QPalette::Window, dark);
    stage.setColor(QPalette::Base, dark);
    stage.setColor(QPalette::WindowText, Qt::white);
    stage.setColor(QPalette::Text, Qt::white);
    // Disabled texts turn light grey, so an empty panel still reads on the dark stage.
    stage.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0xA0, 0xA8, 0xB0));
    stage.setColor(QPalette::Disabled, QPalette::Text, QColor(0xA0, 0xA8, 0xB0));
    m_pPreview->setPalette(stage);
    // Without automatic filling the Window colour would not be painted behind the group.
    m_pPreview->setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(m_pPreview);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    // A frameless read-only line edit looks like a label but lets the identifier be selected and
    // copied.
    m_edTemplate = new QLineEdit(m_pPreview);
    m_edTemplate->setObjectName(QStringLiteral("edTemplate"));
    m_edTemplate->setFrame(false);
    m_edTemplate->setReadOnly(true);
    m_edTemplate->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_edTemplate);

    m_lbTmplTitle = new TEllipsisLabel(m_pPreview);
    m_lbTmplTitle->setObjectName(QStringLiteral("lbTmplTitle"));
    m_lbTmplTitle->setAlignment(Qt::AlignCenter);
    // Plain text, so a title holding markup characters is shown as written.
    m_lbTmplTitle->setTextFormat(Qt::PlainText);
    layout->addWidget(m_lbTmplTitle);

    m_imgPreview = new QLabel(m_pPreview);
    m_imgPreview->setObjectName(QStringLiteral("imgPreview"));
    m_imgPreview->setFixedWidth(PictureSize);
    m_imgPreview->setMinimumHeight(MinPictureHeight);
    m_imgPreview->setMaximumHeight(PictureSize);
    m_imgPreview->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Centred at its own size: a picture control never stretches a thumbnail.
    m_imgPreview->setAlignment(Qt::AlignCenter);
    m_imgPreview->setTextFormat(Qt::PlainText);
    m_imgPreview->setScaledContents(false);
    m_imgPreview->setCursor(Qt::PointingHandCursor);
    // The filter refits the thumbnail on resizes and turns left clicks into openRequested.
    m_imgPreview->installEventFilter(this);
    layout->addWidget(m_imgPreview, 1, Qt::AlignHCenter);
    layout->addStretch(0);

    // The page counter and stepper are children of the picture, overlaid at its top-right corner:
    // x = 280 - 30 = 250, the label 17 high at y 0 and the stepper 16 high below it at y 17.
    m_lbPages = new QLabel(m_imgPreview);
    m_lbPages->setObjectName(QStringLiteral("lbPages"));
    m_lbPages->setGeometry(PictureSize - 30, 0, 30, 17);
    m_lbPages->setAlignment(Qt::AlignCenter);
    m_lbPages->setTextFormat(Qt::PlainText);
    m_udPages = new TUpDown(m_imgPreview);
    m_udPages->setObjectName(QStringLiteral("udPages"));
    m_udPages->setGeometry(PictureSize - 30, 17, 30, 16);
    // One page until showSeries sets the real range.
    m_udPages->setRange(1, 1);
    m_udPages->setPosition(1);
    // The handler's result decides whether the stepper accepts the new position.
    m_udPages->setChangingHandler([this](int position) { return udPagesChangingEx(position); });
    hideStepper();
}

void TDetailPanel::buildFormats()
{
    m_gbFF = new QGroupBox(QStringLiteral(" File format "), this);
    m_gbFF->setObjectName(QStringLiteral("gbFF"));
    auto* grid = new QGridLayout(m_gbFF);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    // Tags fill four columns, each taking two grid rows: tag 5 goes to row (5 / 4) * 2 = 2, column
    // 1, with its picture in row 2 and its button in row 3.
    constexpr int Columns = 4;
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        const QString caption = formatCaption(tag);
        const QString hint = QString::fromUtf16(FormatInfo.at(tag).hint);

        auto* picture = new QLabel(m_gbFF);
        picture->setObjectName(QStringLiteral("img") + caption);
        picture->setMinimumSize(FormatPictureSize, FormatPictureSize);
        picture->setAlignment(Qt::AlignCenter);
        picture->setTextFormat(Qt::PlainText);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setToolTip(hint);
        picture->installEventFilter(this);

        auto* button = new QRadioButton(caption, m_gbFF);
        button->setObjectName(QStringLiteral("rb") + caption);
        button->setToolTip(hint);

        const int row = (tag / Columns) * 2;
        grid->addWidget(picture, row, tag % Columns, Qt::AlignHCenter);
        grid->addWidget(button, row + 1, tag % Columns, Qt::AlignHCenter);
        m_formatPictures[tag] = picture;
        m_formatButtons[tag] = button;
    }
    // The buttons share a parent and so are auto-exclusive; checking the first gives a chosen
    // format from the start.
    m_formatButtons[0]->setChecked(true);
}

void TDetailPanel::showEvent(QShowEvent* event)
{
    // Pictures are painted before the base class handles the show, so the first frame already has
    // them.
    paintPictures();
    QWidget::showEvent(event);
}

void TDetailPanel::paintPictures()
{
    // The window starts on another page, and the style's icon files (read in several sizes) and the format
    // captions (a bold face of their own) cost more than every other part of the panel: they wait for the
    // panel to show.
    if (m_picturesPainted)
        return;
    // Set first, so later shows skip the work.
    m_picturesPainted = true;
    m_sbOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_sbSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The ratio of the panel's screen at first show.
    const qreal ratio = devicePixelRatio();
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        m_formatPictures.at(tag)->setPixmap(drawFormatPicture(formatCaption(tag), FormatInfo.at(tag).colour, ratio));
    }
}

bool TDetailPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Each resize of the picture refits the thumbnail; the event then carries on to the base
    // filter and is not consumed.
    if (watched == m_imgPreview && event->type() == QEvent::Resize)
        showThumbnail();
    if (event->type() != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A click counts only on an enabled widget, with the left button, released inside it;
    // releasing after dragging off does nothing, and a picture of an unavailable format is
    // disabled and so ignores clicks.
    if (!widget || !widget->isEnabled() || mouse->button() != Qt::LeftButton ||
        !widget->rect().contains(mouse->position().toPoint()))
        return QWidget::eventFilter(watched, event);
    if (widget == m_imgPreview) {
        emit openRequested();
        // Consumed, so the release goes no further.
        return true;
    }
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        if (widget == m_formatPictures.at(tag)) {
            imgPPTClick(tag);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDetailPanel::setLanguage(const QString& langCode, const QString& templateIdLabel)
{
    // Only stored; the identifier changes at the next UpdateDetail.
    m_langCode = langCode;
    m_templateIdLabel = templateIdLabel;
}

void TDetailPanel::UpdateDetail(TTemplateItem* item, const QString& dataDir, const QString& styleId,
                                const QString& themeId)
{
    // No item: texts, tool tips, picture and stepper are cleared and every command is disabled.
    if (!item) {
        m_edTemplate->clear();
        m_lbTmplTitle->clear();
        m_lbTmplTitle->setToolTip({});
        m_imgPreview->setToolTip({});
        clearPicture();
        hideStepper();
        setCommandsEnabled(false);
        return;
    }

    m_edTemplate->setText(m_templateIdLabel + u' ' + TemplateTexts::FullId(*item, styleId, themeId, m_langCode));
    // Cursor at 0, so a long identifier shows its start.
    m_edTemplate->setCursorPosition(0);
    // The title reads as the list's two lines do: the heading, then the detail line.
    const QString title = TemplateTexts::Heading(*item) + QStringLiteral(", ") + TemplateTexts::DetailLine(*item);
    m_lbTmplTitle->setText(title);
    m_lbTmplTitle->setToolTip(title);
    // For example: Open template "Title, detail".
    m_imgPreview->setToolTip(plainCaption(m_sbOpen) + QStringLiteral(" \"") + title + u'"');

    // Paper and orientation are read once and used for both the preview lookup and the format
    // availability.
    const int paper = int(this->paper());
    const bool isLandscape = landscape();
    // Hidden first; only a series with more than one page shows the stepper again.
    hideStepper();

    const FileNaming::TPreview preview = FileNaming::FindPreview(dataDir, *item, paper, isLandscape);
    switch (preview.kind) {
    case FileNaming::TPreviewKind::Single:
        // A preview that fails to load clears the picture, so the previous template's thumbnail
        // does not remain.
        if (!loadPicture(preview.path))
            clearPicture();
        break;
    case FileNaming::TPreviewKind::Series:
        showSeries(preview.path);
        break;
    case FileNaming::TPreviewKind::None:
        clearPicture();
        break;
    }

    // Fills the item's availability before AvailAt reads it.
    FileNaming::EnsureAvailability(dataDir, *item);
    // 0 for portrait and 1 for landscape, the orientation group's item order.
    const int orient = isLandscape ? 1 : 0;
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        // The check mark stays where the person put it, even on a button that becomes disabled.
        const bool available = item->AvailAt(orient, paper, int(CatalogueCodes::FormatsByTag.at(size_t(tag))));
        m_formatButtons.at(tag)->setEnabled(available);
        m_formatPictures.at(tag)->setEnabled(available);
    }
    // Runs after the per-format loop, so the formats keep the states just set.
    setCommandsEnabled(true);
}

void TDetailPanel::setCommandsEnabled(bool enable)
{
    // Disabling always disables every format, even when commands were already off; enabling leaves
    // the formats as UpdateDetail set them.
    if (!enable) {
        for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
            m_formatButtons.at(tag)->setEnabled(false);
            m_formatPictures.at(tag)->setEnabled(false);
        }
    }
    // The signal is sent only on a change; m_commandsEnabled starts true, so the constructor's
    // empty UpdateDetail sends it once with false.
    if (m_commandsEnabled == enable)
        return;
    m_commandsEnabled = enable;
    // Disabling m_pPreview also turns its texts to the disabled colours of its palette.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_sbOpen, m_sbSave, m_gbFF, m_rgPaper, m_rgOrientation, m_pPreview})
        widget->setEnabled(enable);
    emit commandsEnabledChanged(enable);
}

void TDetailPanel::showSeries(const QString& prefix)
{
    // The page is read before the new list is built: from page 3, a new series of 5 pages stays on
    // page 3 and a series of 2 pages goes back to page 1.
    const int remembered = m_udPages->position();
    m_pageFiles = FileNaming::ListPages(prefix);
    if (m_pageFiles.isEmpty()) {
        hideStepper();
        clearPicture();
        return;
    }
    const int count = int(m_pageFiles.size());
    m_udPages->setRange(1, count);
    // Provisional text; udPagesChangingEx below writes the real position.
    m_lbPages->setText(QStringLiteral("1/") + QString::number(count));
    // Shown before the page is loaded, because udPagesChangingEx refuses while the stepper is
    // hidden.
    m_udPages->show();
    m_lbPages->show();
    m_udPages->setPosition(remembered >= 1 && remembered <= count ? remembered : 1);
    udPagesChangingEx(m_udPages->position());
    // One page needs no stepper.
    if (count == 1)
        hideStepper();
}

bool TDetailPanel::udPagesChangingEx(int position)
{
    // position is 1-based, so page n is m_pageFiles[n - 1].
    if (m_udPages->isHidden() || position < 1 || position > m_pageFiles.size())
        return false;
    const QString& file = m_pageFiles.at(position - 1);
    // A page that is missing or does not load clears the picture and leaves the counter text
    // unchanged.
    if (QFileInfo(file).isFile() && loadPicture(file))
        m_lbPages->setText(QString::number(position) + u'/' + QString::number(m_pageFiles.size()));
    else
        clearPicture();
    // True even when the page could not be shown, so the stepper still moves.
    return true;
}

bool TDetailPanel::loadPicture(const QString& path)
{
    QPixmap pixmap;
    if (!pixmap.load(path))
        return false;
    // Kept at its loaded size; only the shown copy is scaled.
    m_thumbnail = pixmap;
    showThumbnail();
    return true;
}

void TDetailPanel::showThumbnail()
{
    if (m_thumbnail.isNull())
        return;
    const QSize room = m_imgPreview->size();
    const QSizeF shown = m_thumbnail.deviceIndependentSize();
    // A thumbnail that fits is shown as is and never enlarged.
    if (shown.width() <= room.width() && shown.height() <= room.height()) {
        m_imgPreview->setPixmap(m_thumbnail);
        return;
    }
    const qreal ratio = m_imgPreview->devicePixelRatioF();
    // Scaled to the room in device pixels, keeping its aspect: room 280 by 260 at ratio 2 and a
    // 400 by 600 picture give 347 by 520 pixels, shown 173 by 260.
    QPixmap smaller = m_thumbnail.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    smaller.setDevicePixelRatio(ratio);
    m_imgPreview->setPixmap(smaller);
}

QPixmap TDetailPanel::thumbnail() const
{
    return m_thumbnail;
}

void TDetailPanel::clearPicture()
{
    // The null thumbnail also stops later resizes from showing anything.
    m_thumbnail = QPixmap();
    m_imgPreview->clear();
}

void TDetailPanel::hideStepper()
{
    m_lbPages->hide();
    m_udPages->hide();
}

void TDetailPanel::restartDetailTimer()
{
    // Starting a running timer restarts its interval.
    m_timerDetail->start();
}

void TDetailPanel::imgPPTClick(int tag)
{
    if (tag < 0 || tag >= CatalogueCodes::FormatCount)
        return;
    // Checked before the signal, so the open sees this format as the chosen one.
    m_formatButtons.at(tag)->setChecked(true);
    emit openRequested();
}

void TDetailPanel::rgPaperClick(int index)
{
    // A screen has no orientation; its thumbnails and files are the landscape ones.
    if (index == CatalogueCodes::ScreenPaper)
        m_rgOrientation->setItemIndex(1);
    emit refreshRequested();
}

void TDetailPanel::rgOrientationClick(int)
{
    emit refreshRequested();
}

int TDetailPanel::paperIndex() const
{
    return m_rgPaper->itemIndex();
}

void TDetailPanel::setPaperIndex(int index)
{
    // An index outside the group, such as one from settings, is ignored and the current choice
    // stays.
    if (index >= 0 && index < m_rgPaper->count())
        m_rgPaper->setItemIndex(index);
}

CatalogueCodes::TPaper TDetailPanel::paper() const
{
    const int index = m_rgPaper->itemIndex();
    // A language file that lists fewer items leaves no code for an index beyond them.
    if (index < 0 || index >= CatalogueCodes::PaperCount)
        return CatalogueCodes::TPaper(CatalogueCodes::DefaultPaper);
    return CatalogueCodes::TPaper(index);
}

int TDetailPanel::orientationIndex() const
{
    return m_rgOrientation->itemIndex();
}

void TDetailPanel::setOrientationIndex(int index)
{
    if (index >= 0 && index < m_rgOrientation->count())
        m_rgOrientation->setItemIndex(index);
}

int TDetailPanel::checkedFormatTag() const
{
    // Buttons are tested in FormatCommandOrder, not in tag order; the first checked one wins, and
    // -1 means none.
    for (const CatalogueCodes::TFormat format : CatalogueCodes::FormatCommandOrder) {
        const int tag = CatalogueCodes::TagOfFormat(format);
        if (m_formatButtons.at(tag)->isChecked())
            return tag;
    }
    return -1;
}

void TDetailPanel::checkFormatTag(int tag)
{
    if (tag >= 0 && tag < CatalogueCodes::FormatCount)
        m_formatButtons.at(tag)->setChecked(true);
}

std::optional<CatalogueCodes::TFormat> TDetailPanel::checkedFormat() const
{
    const int tag = checkedFormatTag();
    if (tag < 0)
        return std::nullopt;
    return CatalogueCodes::FormatsByTag.at(size_t(tag));
}

TemplateCommands::TFormatSet TDetailPanel::availableFormats() const
{
    TemplateCommands::TFormatSet available;
    for (int tag = 0; tag < CatalogueCodes::FormatCount; ++tag) {
        // isEnabledTo: the availability of the format, whatever the state of the panel's parents.
        if (m_formatButtons.at(tag)->isEnabledTo(m_gbFF))
            available.set(size_t(CatalogueCodes::FormatsByTag.at(size_t(tag))));
    }
    return available;
}

QString TDetailPanel::formatHint(CatalogueCodes::TFormat format) const
{
    // Reads the tool tip set from FormatInfo, or whatever it was later changed to.
    return m_formatButtons.at(CatalogueCodes::TagOfFormat(format))->toolTip();
}

bool TDetailPanel::pagesShown() const
{
    return !m_udPages->isHidden();
}

int TDetailPanel::pagePosition() const
{
    return m_udPages->position();
}

int TDetailPanel::pageMaximum() const
{
    return m_udPages->maximum();
}

// Reads every control at call time; the format is picked by ChooseFormat from the checked format
// and the enabled set.
TemplateCommands::TTemplateChoice TDetailPanel::templateChoice(const TTemplateItem* item, const QString& dataDir) const
{
    TemplateCommands::TTemplateChoice choice;
    choice.item = item;
    choice.dataDir = dataDir;
    choice.paper = paper();
    choice.landscape = landscape();
    // checkedFormat is empty when no button is checked.
    choice.format = TemplateCommands::ChooseFormat(checkedFormat(), availableFormats());
    choice.pagesShown = pagesShown();
    choice.pagePosition = pagePosition();
    choice.pageMaximum = pageMaximum();
    return choice;
}
