/*
 * Builds the fixed 120 px navy band at the window's top out of children placed at absolute
 * coordinates: a title picture that starts hidden, a rounded box behind the location and count
 * labels, the bold "All templates" link, the version label and three 48 px page buttons. The
 * constructor places everything whose position never changes. layoutRightEdge places the buttons
 * and the version against the current width. It is therefore only correct once the widget has its
 * final width, and again after the version text changes.
 */
#include "app/WindowHeader.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"
#include "browser/Colours.h"
#include "browser/SmallImages.h"
#include "support/widgets/ClickLabel.h"

#include <QLabel>

using namespace AreaWidgets;

TWindowHeader::TWindowHeader(QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::pHead));
    fillBackground(this, Colours::Navy);
    // Every child is positioned by hand inside these 120 px; for example, the link at y 100 with
    // height 18 ends at 118, just inside the band.
    setFixedHeight(120);

    m_imgTitle = named(new QLabel(this), ObjectNames::imgTitle);
    m_imgTitle->setGeometry(0, 2, 308, 116);
    m_imgTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_imgTitle->setTextFormat(Qt::PlainText);
    m_imgTitle->hide();

    m_shpPath = named(new QWidget(this), ObjectNames::shpPath);
    m_shpPath->setGeometry(175, 97, 40, 25);
    // The selector is the object name, so the rounded fill and border apply to this widget only
    // and do not cascade to other QWidgets.
    m_shpPath->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 6px; }")
            .arg(QLatin1String(ObjectNames::shpPath), Colours::Highlight.name(), Colours::Main.name()));
    // A plain QWidget paints no style sheet background without this attribute, so the box would
    // stay invisible.
    m_shpPath->setAttribute(Qt::WA_StyledBackground);

    m_lbWhere = label(this, ObjectNames::lbWhere, QString());
    m_lbWhere->move(183, 102);

    m_lbTCount = label(this, ObjectNames::lbTCount, QString(), palette().color(QPalette::ToolTipBase));
    m_lbTCount->move(221, 102);

    m_lbAll = link(this, ObjectNames::lbAll, QStringLiteral("All templates"), Qt::white);
    m_lbAll->setFont(boldFont(font()));
    m_lbAll->setGeometry(11, 100, 162, 18);

    m_lbVersion = label(this, ObjectNames::lbVersion, QString(), QColor(0xC0, 0xC0, 0xC0));
    m_lbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Builds the three page buttons identically; only the name, picture and hint differ.
    auto headerButton = [this](const char* name, TSmallImage image, const QString& hint) {
        auto* button = named(new TClickLabel(this), name);
        button->setFixedSize(48, 48);
        button->setIcon(SmallImageIcon(image));
        button->setHint(hint);
        button->setCursor(Qt::PointingHandCursor);
        button->setPressedLook(true);
        return button;
    };
    m_imgWelcome = headerButton(ObjectNames::imgWelcome, TSmallImage::HeaderWelcome, QStringLiteral("Welcome page"));
    m_imgFavs = headerButton(ObjectNames::imgFavs, TSmallImage::HeaderFavourites, QStringLiteral("Favorites"));
    m_imgAbout = headerButton(ObjectNames::imgAbout, TSmallImage::HeaderAbout, QStringLiteral("About ..."));
}

void TWindowHeader::layoutRightEdge()
{
    // Worked example at width 800: right is 788, so About sits at 740, Favourites at 684 and
    // Welcome at 628, each one 56 px (48 wide plus an 8 px gap) left of the last.
    const int right = width() - 12;
    int x = right - 48;
    for (TClickLabel* button : {m_imgAbout, m_imgFavs, m_imgWelcome}) {
        // A pressed button is drawn 1 px right and 1 px lower than its resting place.
        button->move(button->isPressed() ? QPoint(x + 1, 13) : QPoint(x, 12));
        x -= 48 + 8;
    }
    // Sizing the label to its text first is what makes width() correct, so the version's right end
    // lines up with the buttons' right edge.
    m_lbVersion->adjustSize();
    m_lbVersion->move(right - m_lbVersion->width(), 102);
}
