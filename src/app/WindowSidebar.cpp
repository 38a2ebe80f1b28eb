/*
 * Builds the 175 px navy column at the window's left. A category tree panel takes whatever height
 * is left above a 183 px search panel. That panel holds the search edit, the style and theme boxes
 * and the clear-filter button. It also holds the kind and tag boxes and the favourites check box,
 * which are created but hidden. The widgets are only built and named here; other code reaches them
 * through the accessors and connects their events.
 */
#include "app/WindowSidebar.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"
#include "browser/Colours.h"
#include "browser/SmallImages.h"
#include "browser/list/CategoryTree.h"
#include "support/widgets/QvButtonedEdit.h"
#include "support/widgets/QvComboBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace AreaWidgets;

namespace {

// Makes an editable box that never adds typed text as an entry and shows up to 24 entries at once.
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
    // The blank first entry gives every box an item that stands for no filter.
    box->addItem(QString());
    return box;
}

} // namespace

TWindowSidebar::TWindowSidebar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::pSidebar));
    fillBackground(this, Colours::Navy);
    setFixedWidth(175);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* pCats = panel(this, ObjectNames::pCats, Colours::Navy);
    auto* catsLayout = new QVBoxLayout(pCats);
    catsLayout->setContentsMargins(4, 4, 2, 4);
    m_tvCats = new TCategoryTree(pCats);
    catsLayout->addWidget(m_tvCats);
    // Stretch 1 gives the tree panel all height the fixed-height search panel leaves over.
    column->addWidget(pCats, 1);

    QWidget* pSearch = panel(this, ObjectNames::pSearch, Colours::Navy);
    pSearch->setFixedHeight(183);
    auto* form = new QVBoxLayout(pSearch);
    form->setContentsMargins(8, 4, 8, 8);
    form->setSpacing(2);
    QLabel* lbSearch = label(pSearch, ObjectNames::lbSearch, QStringLiteral("Search text:"));
    form->addWidget(lbSearch);
    m_edSearch = named(new TQvButtonedEdit(pSearch), ObjectNames::edSearch);
    // Ties each caption to the control it names, as for the style and theme boxes below.
    lbSearch->setBuddy(m_edSearch);
    m_edSearch->setRightButtonIcon(SmallImageIcon(TSmallImage::Search));
    m_edSearch->setRightButtonVisible(true);
    form->addWidget(m_edSearch);
    form->addSpacing(4);
    QLabel* lbStyle = label(pSearch, ObjectNames::lbStyle, QStringLiteral("Style:"));
    form->addWidget(lbStyle);
    m_cbStyle = filterBox(pSearch, ObjectNames::cbStyle);
    lbStyle->setBuddy(m_cbStyle);
    form->addWidget(m_cbStyle);
    form->addSpacing(4);
    QLabel* lbTheme = label(pSearch, ObjectNames::lbTheme, QStringLiteral("Theme:"));
    form->addWidget(lbTheme);
    m_cbTheme = filterBox(pSearch, ObjectNames::cbTheme);
    lbTheme->setBuddy(m_cbTheme);
    form->addWidget(m_cbTheme);

    // The category conditions live in hidden controls so that the events and the translation see one state.
    m_cbKind = filterBox(pSearch, ObjectNames::cbKind);
    m_cbKind->setTextHint(QStringLiteral("Kind"));
    m_cbKind->hide();
    // Hidden like the kind box; it exists only to hold the tag condition.
    m_cbTag = filterBox(pSearch, ObjectNames::cbTag);
    m_cbTag->setTextHint(QStringLiteral("Tags"));
    m_cbTag->hide();
    // Stays hidden; its checked state is the favourites condition.
    m_cbFavs = named(new QCheckBox(QStringLiteral("Favs"), pSearch), ObjectNames::cbFavs);
    m_cbFavs->hide();

    form->addSpacing(6);
    m_btnClearFilter = named(new QToolButton(pSearch), ObjectNames::btnClearFilter);
    m_btnClearFilter->setText(QStringLiteral("Remove filter"));
    m_btnClearFilter->setToolTip(QStringLiteral("Clear filter (show all templates)"));
    m_btnClearFilter->setIcon(SmallImageIcon(TSmallImage::RemoveFilter));
    m_btnClearFilter->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_btnClearFilter->setAutoRaise(true);
    m_btnClearFilter->setCursor(Qt::PointingHandCursor);
    setTextColour(m_btnClearFilter, Qt::white);
    // A QToolButton paints its text with the ButtonText role, so that role is set to white as
    // well.
    QPalette buttonPalette = m_btnClearFilter->palette();
    buttonPalette.setColor(QPalette::ButtonText, Qt::white);
    m_btnClearFilter->setPalette(buttonPalette);
    form->addWidget(m_btnClearFilter, 0, Qt::AlignLeft);
    // The stretch keeps the controls packed at the top of the fixed-height panel.
    form->addStretch(1);
    column->addWidget(pSearch);
}
