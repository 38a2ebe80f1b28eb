// Builds the window's components. Every component carries its name as objectName, so the language files
// and the tests reach it by name.
#include "app/FrmBKView.h"
#include "browser/Colours.h"
#include "browser/detail/TemplateCommands.h"
#include "support/widgets/Dialogs.h"

#include "browser/SmallImages.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/CategoryTree.h"
#include "browser/list/TemplateListModel.h"
#include "browser/list/TemplateListView.h"
#include "browser/preview/PreviewWindow.h"
#include "localisation/Languages.h"
#include "support/widgets/ClickLabel.h"
#include "support/widgets/QvButtonedEdit.h"
#include "support/widgets/QvComboBox.h"
#include "support/widgets/WrapLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QWidget* panel(QWidget* parent, const char* name, const QColor& colour)
{
    auto* widget = named(new QWidget(parent), name);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
    return widget;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QColor& colour = Qt::white)
{
    auto* widget = named(new QLabel(text, parent), name);
    widget->setTextFormat(Qt::PlainText);
    setTextColour(widget, colour);
    return widget;
}

// A label whose text wraps at word boundaries.
QLabel* wrapLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* widget = named(new TWrapLabel(parent), name);
    widget->setText(text);
    widget->setTextFormat(Qt::PlainText);
    setTextColour(widget, Qt::white);
    return widget;
}

TClickLabel* link(QWidget* parent, const char* name, const QString& text, const QColor& colour)
{
    auto* widget = named(new TClickLabel(parent), name);
    widget->setText(text);
    widget->setTextFormat(Qt::PlainText);
    widget->setHoverUnderline(true);
    widget->setCursor(Qt::PointingHandCursor);
    setTextColour(widget, colour);
    return widget;
}

TQvComboBox* filterBox(QWidget* parent, const char* name)
{
    auto* box = named(new TQvComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A partial text must match nothing: only a picked entry or a text equal to one filters, so nothing may
    // complete what is typed.
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(24);
    box->setFocusedColor(clWindow);
    box->addItem(QString());
    return box;
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

void TfrmBKView::createLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(createHeader());

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(createSidebar());
    middle->addWidget(createMain(), 1);
    QWidget* pRight = panel(this, "pRight", Colours::Navy);
    pRight->setFixedWidth(12);
    middle->addWidget(pRight);
    root->addLayout(middle, 1);

    root->addWidget(createFooter());
    createListMenu();
    // Made with the window, so that Translate reaches its texts with the window's own.
    m_preview = new TPreviewWindow(this);

    acSearch = named(new QAction(QStringLiteral("Search"), this), "acSearch");
    acSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    acSearch->setShortcutContext(Qt::WindowShortcut);
    addAction(acSearch);

    // No menu entry or button: the fragment is a tool for the people who keep the web site.
    acExport = named(new QAction(QStringLiteral("Export"), this), "acExport");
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

QWidget* TfrmBKView::createHeader()
{
    pHead = panel(this, "pHead", Colours::Navy);
    pHead->setFixedHeight(120);

    imgTitle = named(new QLabel(pHead), "imgTitle");
    imgTitle->setGeometry(0, 2, 308, 116);
    imgTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgTitle->setTextFormat(Qt::PlainText);
    imgTitle->hide();

    shpPath = named(new QWidget(pHead), "shpPath");
    shpPath->setGeometry(175, 97, 40, 25);
    shpPath->setStyleSheet(QStringLiteral("#shpPath { background: %1; border: 1px solid %2; border-radius: 6px; }")
                               .arg(Colours::Highlight.name(), Colours::Main.name()));
    shpPath->setAttribute(Qt::WA_StyledBackground);

    lbWhere = label(pHead, "lbWhere", QString());
    lbWhere->move(183, 102);

    QPalette tipPalette = palette();
    lbTCount = label(pHead, "lbTCount", QString(), tipPalette.color(QPalette::ToolTipBase));
    lbTCount->move(221, 102);

    lbAll = link(pHead, "lbAll", QStringLiteral("All templates"), Qt::white);
    lbAll->setFont(boldFont(font()));
    lbAll->setGeometry(11, 100, 162, 18);

    lbVersion = label(pHead, "lbVersion", QString(), QColor(0xC0, 0xC0, 0xC0));
    lbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto headerButton = [this](const char* name, TSmallImage image, const QString& hint) {
        auto* button = named(new TClickLabel(pHead), name);
        button->setFixedSize(48, 48);
        button->setIcon(SmallImageIcon(image));
        button->setHint(hint);
        button->setCursor(Qt::PointingHandCursor);
        button->setPressedLook(true);
        return button;
    };
    imgWelcome = headerButton("imgWelcome", TSmallImage::HeaderWelcome, QStringLiteral("Welcome page"));
    imgFavs = headerButton("imgFavs", TSmallImage::HeaderFavourites, QStringLiteral("Favorites"));
    imgAbout = headerButton("imgAbout", TSmallImage::HeaderAbout, QStringLiteral("About ..."));

    pHead->installEventFilter(this);
    return pHead;
}

void TfrmBKView::layoutHeader()
{
    const int right = pHead->width() - 12;
    int x = right - 48;
    for (TClickLabel* button : {imgAbout, imgFavs, imgWelcome}) {
        button->move(button->isPressed() ? QPoint(x + 1, 13) : QPoint(x, 12));
        x -= 48 + 8;
    }
    lbVersion->adjustSize();
    lbVersion->move(right - lbVersion->width(), 102);
}

QWidget* TfrmBKView::createFooter()
{
    QWidget* pFoot = panel(this, "pFoot", Colours::Navy);
    pFoot->setFixedHeight(65);
    auto* outer = new QVBoxLayout(pFoot);
    outer->setContentsMargins(12, 0, 12, 0);
    outer->setSpacing(0);
    auto* shp1 = named(new QFrame(pFoot), "shp1");
    shp1->setFixedHeight(1);
    shp1->setAutoFillBackground(true);
    QPalette white = shp1->palette();
    white.setColor(QPalette::Window, Qt::white);
    shp1->setPalette(white);
    outer->addWidget(shp1);
    outer->addSpacing(15);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    outer->addLayout(row);
    outer->addStretch(1);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(label(pFoot, "lbCopyright",
                           QStringLiteral("Brackora \u2013 print templates for sport events. All rights reserved.")));
    auto* contacts = new QHBoxLayout;
    contacts->setSpacing(4);
    contacts->addWidget(label(pFoot, "lbemailcap", QStringLiteral("e-mail:")));
    lbemail = link(pFoot, "lbemail", QStringLiteral("info@brackora.example"), Qt::white);
    lbemail->setHint(QStringLiteral("mailto:info@brackora.example"));
    contacts->addWidget(lbemail);
    contacts->addSpacing(16);
    contacts->addWidget(label(pFoot, "lbwebcap", QStringLiteral("web:")));
    lbweb = link(pFoot, "lbweb", QStringLiteral("www.brackora.example"), Qt::white);
    lbweb->setHint(QStringLiteral("https://brackora.example"));
    contacts->addWidget(lbweb);
    contacts->addStretch(1);
    texts->addLayout(contacts);
    row->addLayout(texts, 1);

    auto* languages = new QHBoxLayout;
    languages->setSpacing(4);
    // English and Czech have their flags and design names, and their components always exist (the language files
    // address them); every other language folder gets its name only, from its own files. Each reads flag first,
    // then its name; the hint carries the language code and is never shown.
    struct TBuiltInLanguage
    {
        QStringView code;
        TSmallImage flag;
        QStringView name;
    };
    static constexpr TBuiltInLanguage BuiltIn[] = {{u"EN", TSmallImage::FlagEN, u"English"},
                                                   {u"CS", TSmallImage::FlagCS, u"\u010Cesky"}};
    const QStringList found = Languages::FoundLanguages(m_programDir);
    QStringList codes;
    for (const TBuiltInLanguage& language : BuiltIn)
        codes << language.code.toString();
    for (const QString& code : found) {
        if (!codes.contains(code, Qt::CaseInsensitive))
            codes << code;
    }
    bool anyShown = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QString& code = codes.at(i);
        const bool shown = found.contains(code, Qt::CaseInsensitive);
        const TBuiltInLanguage* builtIn = i < std::ssize(BuiltIn) ? &BuiltIn[i] : nullptr;
        if (i > 0) {
            const QByteArray name = i == 1 ? QByteArrayLiteral("Label29") : "lbLngSep" + code.toLatin1();
            QLabel* separator = label(pFoot, name.constData(), QStringLiteral("|"), Qt::gray);
            separator->setVisible(shown && anyShown);
            languages->addWidget(separator, 0, Qt::AlignTop);
        }
        const auto languageLink = [&](TClickLabel* widget) {
            widget->setHintShown(false);
            widget->setHint(code);
            widget->setCursor(Qt::PointingHandCursor);
            widget->setVisible(shown);
            languages->addWidget(widget, 0, Qt::AlignTop);
            m_languageLinks << widget;
        };
        if (builtIn) {
            // The flag does what the name beside it does; Tab stops at the name only.
            auto* flag = named(new TClickLabel(pFoot), qPrintable(QStringLiteral("imgLng") + code));
            flag->setFocusPolicy(Qt::NoFocus);
            flag->setFixedSize(16, 11);
            flag->setIcon(SmallImageIcon(builtIn->flag));
            languageLink(flag);
        }
        const QString name = builtIn ? builtIn->name.toString() : Languages::LanguageName(m_programDir, code);
        languageLink(link(pFoot, qPrintable(QStringLiteral("lbLng") + code), name, Colours::Link));
        anyShown = anyShown || shown;
    }
    auto* languageColumn = new QVBoxLayout;
    languageColumn->addLayout(languages);
    languageColumn->addStretch(1);
    row->addLayout(languageColumn);
    row->addSpacing(16);

    imgLogo = named(new TClickLabel(pFoot), "imgLogo");
    imgLogo->setFixedSize(109, 43);
    imgLogo->setIcon(SmallImageIcon(TSmallImage::MakerLogo));
    imgLogo->setCursor(Qt::PointingHandCursor);
    imgLogo->setHint(lbweb->hint());
    imgLogo->setFocusPolicy(Qt::NoFocus); // the web link lbweb goes to the same page
    row->addWidget(imgLogo, 0, Qt::AlignTop);
    // The footer starts 16 px below its top edge; the logo sits in the same band.
    outer->setContentsMargins(12, 0, 12, 0);
    return pFoot;
}

QWidget* TfrmBKView::createSidebar()
{
    QWidget* pSidebar = panel(this, "pSidebar", Colours::Navy);
    pSidebar->setFixedWidth(175);
    auto* column = new QVBoxLayout(pSidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* pCats = panel(pSidebar, "pCats", Colours::Navy);
    auto* catsLayout = new QVBoxLayout(pCats);
    catsLayout->setContentsMargins(4, 4, 2, 4);
    tvCats = new TCategoryTree(pCats);
    catsLayout->addWidget(tvCats);
    column->addWidget(pCats, 1);

    QWidget* pSearch = panel(pSidebar, "pSearch", Colours::Navy);
    pSearch->setFixedHeight(183);
    auto* form = new QVBoxLayout(pSearch);
    form->setContentsMargins(8, 4, 8, 8);
    form->setSpacing(2);
    QLabel* lbSearch = label(pSearch, "lbSearch", QStringLiteral("Search text:"));
    form->addWidget(lbSearch);
    edSearch = named(new TQvButtonedEdit(pSearch), "edSearch");
    lbSearch->setBuddy(edSearch);
    edSearch->setRightButtonIcon(SmallImageIcon(TSmallImage::Search));
    edSearch->setRightButtonVisible(true);
    form->addWidget(edSearch);
    form->addSpacing(4);
    QLabel* lbStyle = label(pSearch, "lbStyle", QStringLiteral("Style:"));
    form->addWidget(lbStyle);
    cbStyle = filterBox(pSearch, "cbStyle");
    lbStyle->setBuddy(cbStyle);
    form->addWidget(cbStyle);
    form->addSpacing(4);
    QLabel* lbTheme = label(pSearch, "lbTheme", QStringLiteral("Theme:"));
    form->addWidget(lbTheme);
    cbTheme = filterBox(pSearch, "cbTheme");
    lbTheme->setBuddy(cbTheme);
    form->addWidget(cbTheme);

    // The category conditions live in hidden controls so that the events and the translation see one state.
    cbKind = filterBox(pSearch, "cbKind");
    cbKind->setTextHint(QStringLiteral("Kind"));
    cbKind->hide();
    cbTag = filterBox(pSearch, "cbTag");
    cbTag->setTextHint(QStringLiteral("Tags"));
    cbTag->hide();
    cbFavs = named(new QCheckBox(QStringLiteral("Favs"), pSearch), "cbFavs");
    cbFavs->hide();

    form->addSpacing(6);
    btnClearFilter = named(new QToolButton(pSearch), "btnClearFilter");
    btnClearFilter->setText(QStringLiteral("Remove filter"));
    btnClearFilter->setToolTip(QStringLiteral("Clear filter (show all templates)"));
    btnClearFilter->setIcon(SmallImageIcon(TSmallImage::RemoveFilter));
    btnClearFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnClearFilter->setAutoRaise(true);
    btnClearFilter->setCursor(Qt::PointingHandCursor);
    setTextColour(btnClearFilter, Qt::white);
    QPalette buttonPalette = btnClearFilter->palette();
    buttonPalette.setColor(QPalette::ButtonText, Qt::white);
    btnClearFilter->setPalette(buttonPalette);
    form->addWidget(btnClearFilter, 0, Qt::AlignLeft);
    form->addStretch(1);
    column->addWidget(pSearch);
    return pSidebar;
}

QWidget* TfrmBKView::createMain()
{
    QWidget* pMain = panel(this, "pMain", Colours::Main);
    auto* layout = new QVBoxLayout(pMain);
    layout->setContentsMargins(8, 2, 8, 10);
    pcMain = named(new QStackedWidget(pMain), "pcMain");
    pcMain->addWidget(createProgressPage());
    pcMain->addWidget(createWelcomePage());
    pcMain->addWidget(createAboutPage());
    pcMain->addWidget(createDataPage());
    layout->addWidget(pcMain);
    return pMain;
}

QWidget* TfrmBKView::createProgressPage()
{
    tsProgress = named(new QWidget(pcMain), "tsProgress");
    QLabel* lbStatus = label(tsProgress, "lbStatus", QStringLiteral("Loading data ..."));
    lbStatus->move(32, 96);
    lbStatus->adjustSize();
    lbStatItem = label(tsProgress, "lbStatItem", QString());
    lbStatItem->setGeometry(32, 116, 600, 18);
    // A person waits here at start: the bar shows template elements read of all.
    pbLoad = named(new QProgressBar(tsProgress), "pbLoad");
    pbLoad->setGeometry(32, 142, 320, 14);
    pbLoad->setTextVisible(false);
    pbLoad->setRange(0, 1);
    pbLoad->setValue(0);
    return tsProgress;
}

QWidget* TfrmBKView::createWelcomePage()
{
    tsWelcome = named(new QWidget(pcMain), "tsWelcome");
    auto* page = new QVBoxLayout(tsWelcome);
    page->setContentsMargins(8, 6, 8, 0);
    page->setSpacing(4);

    QLabel* lbWelcome = label(tsWelcome, "lbWelcome", QStringLiteral("Welcome!"));
    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(19);
    heading.setItalic(true);
    lbWelcome->setFont(heading);
    page->addWidget(lbWelcome);
    auto* descr = new QHBoxLayout;
    descr->setSpacing(4);
    descr->addWidget(label(tsWelcome, "lbWelcomeDescr1", QStringLiteral("The")));
    QLabel* descr2 = label(tsWelcome, "lbWelcomeDescr2", QStringLiteral("\"Brackora\""));
    descr2->setFont(boldFont(font()));
    descr->addWidget(descr2);
    descr->addWidget(label(tsWelcome, "lbWelcomeDescr3",
                           QStringLiteral("is an ultimate collection of high quality printable materials, related to "
                                          "sport and competitions.")));
    descr->addStretch(1);
    page->addLayout(descr);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    auto* Panel2 = named(new QFrame(tsWelcome), "Panel2");
    Panel2->setFixedWidth(221);
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { border: none; border-right: 1px solid white; }"));
    auto* panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 4, 12, 4);
    QLabel* Label21 = wrapLabel(Panel2, "Label21",
                                QStringLiteral("You can choose a variety of templates for organizing your tournaments, "
                                               "leagues, trainings and other events by selecting the desired cathegory "
                                               "in the left sidebar. \n\nThe resulting list allows filtering by text, "
                                               "so you can quickly find required templates. \n\nCommonly used "
                                               "templates are available by the large buttons on this welcome page."));
    Label21->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel2Layout->addWidget(Label21);
    panel2Layout->addStretch(1);
    middle->addWidget(Panel2);

    auto* flow = named(new QWidget(tsWelcome), "FlowPanel1");
    auto* grid = new QGridLayout(flow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    auto quickButton = [flow](const char* name, const QString& hint) {
        auto* button = named(new TClickLabel(flow), name);
        button->setFixedSize(150, 136);
        button->setAlignment(Qt::AlignCenter);
        button->setCursor(Qt::PointingHandCursor);
        button->setHint(hint);
        return button;
    };
    imgQBracket = quickButton("imgQBracket", QStringLiteral("Bracket"));
    imgQRR = quickButton("imgQRR", QStringLiteral("Round-robin"));
    imgQSet = quickButton("imgQSet", QStringLiteral("Set"));
    imgQFavs = quickButton("imgQFavs", QString());
    imgQAll = quickButton("imgQAll", QString());
    const std::initializer_list<TClickLabel*> quick{imgQBracket, imgQRR, imgQSet, imgQFavs, imgQAll};
    int position = 0;
    for (TClickLabel* button : quick) {
        grid->addWidget(button, position / 3, position % 3, Qt::AlignLeft | Qt::AlignTop);
        ++position;
    }
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    middle->addWidget(flow, 1);
    page->addLayout(middle, 1);

    auto* Panel1 = named(new QWidget(tsWelcome), "Panel1");
    // At least the designed 180 px; wrapped descriptions take what more they need from the buttons above.
    Panel1->setMinimumHeight(180);
    auto* formats = new QGridLayout(Panel1);
    formats->setContentsMargins(0, 0, 0, 0);
    formats->setHorizontalSpacing(6);
    formats->setVerticalSpacing(1);
    formats->addWidget(label(Panel1, "Label3", QStringLiteral("Templates are provided in the following formats:")), 0,
                       0, 1, 2);
    static const std::pair<const char*, const char*> formatLines[] = {
        {"- Adobe PDF", "- highest quality templates, that can be used for any print materials"},
        {"- Adobe EPS", "- highest quality templates, intended for further processing in your graphics applications "
                        "(available in portrait and landscape of A4 paper size)"},
        {"- Microsoft Office Word", "- fully editable and ready to use documents in a middle quality"},
        {"- Microsoft Office PowerPoint", "- middle quality templates suitable for electronic presentation materials "
                                          "(available in \"screen\" resolution only)"},
        {"- Open Office Writer", "- fully editable and ready to use documents in a middle quality"},
        {"- OpenOffice Draw",
         "- high quality vector graphic documents, that are fully editable and ready to common use"},
        {"- OpenOffice Impress", "- middle quality templates suitable for electronic presentation materials (available "
                                 "in \"screen\" resolution only)"},
        {"- SVG", "- high quality vector graphic templates, that can be printed directly from your web browser "
                  "(available in portrait and landscape of A4 paper size)"},
        {"- HTML", "- middle quality web templates, you need only the web browser to preview, print or use them in "
                   "your websites (available in \"screen\" resolution only)"},
        {"- SVG+XML", "- same as Svg, but can be easily filled with your data in xml format and included into your "
                      "websites"},
        {"- HTML+XML", "- same as Html, but can be easily filled with your data in xml format and included into your "
                       "websites"},
    };
    int line = 1;
    for (const auto& [name, description] : formatLines) {
        const QByteArray nameId = "lbFormatName" + QByteArray::number(line);
        const QByteArray descrId = "lbFormatDescr" + QByteArray::number(line);
        QLabel* nameLabel = label(Panel1, nameId.constData(), QString::fromUtf8(name));
        nameLabel->setFont(boldFont(font()));
        // The longer descriptions are wider than the page: they wrap rather than run off its edge.
        QLabel* descrLabel = wrapLabel(Panel1, descrId.constData(), QString::fromUtf8(description));
        formats->addWidget(descrLabel, line, 1, Qt::AlignTop);
        formats->addWidget(nameLabel, line, 0, Qt::AlignTop);
        ++line;
    }
    formats->setColumnStretch(1, 1);
    page->addWidget(Panel1);
    return tsWelcome;
}

QWidget* TfrmBKView::createAboutPage()
{
    tsAbout = named(new QWidget(pcMain), "tsAbout");
    auto* layout = new QVBoxLayout(tsAbout);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Read-only text on the page's own colour: no frame, no scroll bars, lines wrap.
    auto memo = [](QWidget* parent, const char* name) {
        auto* box = named(new QPlainTextEdit(parent), name);
        box->setReadOnly(true);
        box->setFrameShape(QFrame::NoFrame);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->viewport()->setAutoFillBackground(false);
        // Read-only text shows no caret: a frame tells that the keys now scroll it. The unfocused frame is
        // there but transparent, so the text does not move when the focus comes.
        box->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; color: white; "
                                          "border: 1px solid transparent; } "
                                          "QPlainTextEdit:focus { border-color: white; }"));
        return box;
    };
    auto* Panel3 = named(new QWidget(tsAbout), "Panel3");
    Panel3->setFixedHeight(157);
    auto* panelLayout = new QVBoxLayout(Panel3);
    panelLayout->setContentsMargins(0, 8, 0, 8);
    panelLayout->setSpacing(0);
    mVer = memo(Panel3, "mVer");
    mVer->setFixedHeight(140);
    // The statistics text aligns its values with one or two tabs per label, as authored for a memo whose
    // tab stops fall between the widths of "Patterns:" and "Released:" at the 11 px interface font.
    mVer->setTabStopDistance(52);
    mVer->viewport()->installEventFilter(this);
    panelLayout->addWidget(mVer);
    auto* Shape3 = named(new QFrame(Panel3), "Shape3");
    Shape3->setFixedHeight(1);
    Shape3->setStyleSheet(QStringLiteral("#Shape3 { background: white; }"));
    panelLayout->addStretch(1);
    panelLayout->addWidget(Shape3);
    mLic = memo(tsAbout, "mLic");
    layout->addWidget(Panel3);
    layout->addWidget(mLic, 1);
    return tsAbout;
}

QWidget* TfrmBKView::createDataPage()
{
    tsData = named(new QWidget(pcMain), "tsData");
    auto* layout = new QHBoxLayout(tsData);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    vstList = new TTemplateListView(tsData);
    vstList->setListModel(m_model);
    layout->addWidget(vstList, 1);

    pDetail = new TDetailPanel(tsData);
    layout->addWidget(pDetail);

    stSearchAll =
        link(tsData, "stSearchAll", QStringLiteral("Search in all templates?"), palette().color(QPalette::Link));
    stSearchAll->setAutoFillBackground(true);
    QPalette linkPalette = stSearchAll->palette();
    linkPalette.setColor(QPalette::Window, Qt::white);
    stSearchAll->setPalette(linkPalette);
    stSearchAll->hide();
    return tsData;
}

void TfrmBKView::createListMenu()
{
    sdTmpl = new TSaveDialogTexts(QStringLiteral("sdTmpl"), TemplateCommands::DefaultSaveTitle, this);
    pumList = named(new QMenu(this), "pumList");
    auto add = [this](const char* name, const QString& caption, TSmallImage image) {
        QAction* action = named(pumList->addAction(SmallImageIcon(image), caption), name);
        return action;
    };
    QAction* miOpenTemplate = add("miOpenTemplate", QStringLiteral("Open template"), TSmallImage::Open);
    QAction* miSave = add("miSave", QStringLiteral("Save template as ..."), TSmallImage::Save);
    QAction* miPreview = add("miPreview", QStringLiteral("Preview"), TSmallImage::Preview);
    miPrint = add("miPrint", QStringLiteral("Print ..."), TSmallImage::Print);
    miPrint->setShortcut(QKeySequence::Print);
    miPrint->setShortcutContext(Qt::WindowShortcut);
    // The menu alone would not hear Ctrl+P while it is closed.
    addAction(miPrint);
    // The hint of a disabled Print says why.
    pumList->setToolTipsVisible(true);
    named(pumList->addSeparator(), "N2");
    QAction* miAddToFavs = add("miAddToFavs", QStringLiteral("Add to favorites"), TSmallImage::AddFavourite);
    // Both items toggle the mark; the key, as browsers bookmark a page, shows beside the first. Like Print, it
    // belongs to the window too, or it would act only while the menu is open.
    miAddToFavs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    miAddToFavs->setShortcutContext(Qt::WindowShortcut);
    addAction(miAddToFavs);
    QAction* miRemoveFromFav = add("miRemoveFromFav", QStringLiteral("Remove from favorites"), TSmallImage::None);
    named(pumList->addSeparator(), "N1");
    QAction* Removefilter1 = add("Removefilter1", QStringLiteral("Remove filter"), TSmallImage::RemoveFilter);

    connect(miOpenTemplate, &QAction::triggered, this, &TfrmBKView::sbOpenClick);
    connect(miSave, &QAction::triggered, this, &TfrmBKView::sbSaveClick);
    connect(miPreview, &QAction::triggered, this, &TfrmBKView::miPreviewClick);
    connect(miPrint, &QAction::triggered, this, &TfrmBKView::miPrintClick);
    connect(miAddToFavs, &QAction::triggered, this, &TfrmBKView::toggleFocusedFavourite);
    connect(miRemoveFromFav, &QAction::triggered, this, &TfrmBKView::toggleFocusedFavourite);
    connect(Removefilter1, &QAction::triggered, this, &TfrmBKView::btnClearFilterClick);
    m_templateActions = {miOpenTemplate, miSave, miPreview, miAddToFavs, miRemoveFromFav};
}
