/*
 * Builds the opening page as one vertical stack: an italic heading, a single description line, a
 * middle row and the format list at the bottom. The middle row puts a 221 px explanation panel,
 * edged in white on its right, beside the grid of quick buttons. createQuickButtons and
 * createFormatList are each called once from the constructor, and the first of them fills the five
 * quick-button members. Until the constructor has run those members stay null, and so do the
 * accessors that return them. The page holds no other state.
 */
#include "app/pages/WelcomePage.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"
#include "support/widgets/ClickLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace AreaWidgets;

TWelcomePage::TWelcomePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::tsWelcome));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 6, 8, 0);
    page->setSpacing(4);

    QLabel* lbWelcome = label(this, ObjectNames::lbWelcome, QStringLiteral("Welcome!"));
    // The heading uses its own 19 px italic Arial rather than the page's font.
    QFont heading(QStringLiteral("Arial"));
    heading.setPixelSize(19);
    heading.setItalic(true);
    lbWelcome->setFont(heading);
    page->addWidget(lbWelcome);
    // The description is three labels in a row so only the name in the middle is bold; the stretch
    // keeps them together at the left.
    auto* descr = new QHBoxLayout;
    descr->setSpacing(4);
    descr->addWidget(label(this, ObjectNames::lbWelcomeDescr1, QStringLiteral("The")));
    QLabel* descr2 = label(this, ObjectNames::lbWelcomeDescr2, QStringLiteral("\"Brackora\""));
    descr2->setFont(boldFont(font()));
    descr->addWidget(descr2);
    descr->addWidget(label(this, ObjectNames::lbWelcomeDescr3,
                           QStringLiteral("is an ultimate collection of high quality printable materials, related to "
                                          "sport and competitions.")));
    descr->addStretch(1);
    page->addLayout(descr);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(12);
    auto* Panel2 = named(new QFrame(this), ObjectNames::Panel2);
    Panel2->setFixedWidth(221);
    // Keyed by object name so only this frame loses its border, except for the white line on the
    // right that divides it from the buttons.
    Panel2->setStyleSheet(
        QStringLiteral("#%1 { border: none; border-right: 1px solid white; }").arg(QLatin1String(ObjectNames::Panel2)));
    auto* panel2Layout = new QVBoxLayout(Panel2);
    // The 12 px right margin keeps the wrapped text off that dividing line.
    panel2Layout->setContentsMargins(0, 4, 12, 4);
    QLabel* Label21 = wrapLabel(Panel2, ObjectNames::Label21,
                                QStringLiteral("You can choose a variety of templates for organizing your tournaments, "
                                               "leagues, trainings and other events by selecting the desired cathegory "
                                               "in the left sidebar. \n\nThe resulting list allows filtering by text, "
                                               "so you can quickly find required templates. \n\nCommonly used "
                                               "templates are available by the large buttons on this welcome page."));
    Label21->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel2Layout->addWidget(Label21);
    panel2Layout->addStretch(1);
    middle->addWidget(Panel2);
    // Stretch 1 gives the button grid the rest of the row's width.
    middle->addWidget(createQuickButtons(), 1);
    // The middle row takes any spare page height; the format list below is added without stretch.
    page->addLayout(middle, 1);
    page->addWidget(createFormatList());
}

QWidget* TWelcomePage::createQuickButtons()
{
    auto* flow = named(new QWidget(this), ObjectNames::FlowPanel1);
    auto* grid = new QGridLayout(flow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(8);
    // Every quick button is a fixed 150 by 136 px label with centred content. Favourites and All
    // get no hint.
    auto quickButton = [flow](const char* name, const QString& hint) {
        auto* button = named(new TClickLabel(flow), name);
        button->setFixedSize(150, 136);
        button->setAlignment(Qt::AlignCenter);
        button->setCursor(Qt::PointingHandCursor);
        button->setHint(hint);
        return button;
    };
    m_imgQBracket = quickButton(ObjectNames::imgQBracket, QStringLiteral("Bracket"));
    m_imgQRR = quickButton(ObjectNames::imgQRR, QStringLiteral("Round-robin"));
    m_imgQSet = quickButton(ObjectNames::imgQSet, QStringLiteral("Set"));
    m_imgQFavs = quickButton(ObjectNames::imgQFavs, QString());
    m_imgQAll = quickButton(ObjectNames::imgQAll, QString());
    // Three per row: Bracket, Round-robin and Set fill row 0, columns 0 to 2; Favourites and All
    // go to row 1, columns 0 and 1.
    int position = 0;
    for (TClickLabel* button : {m_imgQBracket, m_imgQRR, m_imgQSet, m_imgQFavs, m_imgQAll}) {
        grid->addWidget(button, position / 3, position % 3, Qt::AlignLeft | Qt::AlignTop);
        ++position;
    }
    // The empty fourth column and third row absorb the spare space, so the fixed-size buttons stay
    // packed at the top left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    return flow;
}

QWidget* TWelcomePage::createFormatList()
{
    auto* Panel1 = named(new QWidget(this), ObjectNames::Panel1);
    // At least the designed 180 px; wrapped descriptions take what more they need from the buttons above.
    Panel1->setMinimumHeight(180);
    auto* formats = new QGridLayout(Panel1);
    formats->setContentsMargins(0, 0, 0, 0);
    formats->setHorizontalSpacing(6);
    formats->setVerticalSpacing(1);
    // The introduction spans both columns of row 0, so the format lines start at row 1.
    formats->addWidget(
        label(Panel1, ObjectNames::Label3, QStringLiteral("Templates are provided in the following formats:")), 0, 0, 1,
        2);
    // Each pair is a bold format name for column 0 and its description for column 1, in the order
    // shown.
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
        // Object names end in the row number, so the third format's labels get the two prefixes
        // followed by "3".
        const QByteArray nameId = ObjectNames::lbFormatNamePrefix + QByteArray::number(line);
        const QByteArray descrId = ObjectNames::lbFormatDescrPrefix + QByteArray::number(line);
        QLabel* nameLabel = label(Panel1, nameId.constData(), QString::fromUtf8(name));
        nameLabel->setFont(boldFont(font()));
        // The longer descriptions are wider than the page: they wrap rather than run off its edge.
        QLabel* descrLabel = wrapLabel(Panel1, descrId.constData(), QString::fromUtf8(description));
        formats->addWidget(descrLabel, line, 1, Qt::AlignTop);
        formats->addWidget(nameLabel, line, 0, Qt::AlignTop);
        ++line;
    }
    // Only the description column stretches; the name column stays as wide as the longest name.
    formats->setColumnStretch(1, 1);
    return Panel1;
}
