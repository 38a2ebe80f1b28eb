/*
 * Lays out the list page: the template list view on the given model takes all spare width, and the
 * detail panel sits at its right, 10 px away. The search-all link is created outside the layout
 * and starts hidden, so it floats wherever it is moved.
 */
#include "app/pages/DataPage.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"
#include "browser/detail/DetailPanel.h"
#include "browser/list/TemplateListView.h"
#include "support/widgets/ClickLabel.h"

#include <QHBoxLayout>

using namespace AreaWidgets;

TDataPage::TDataPage(TTemplateListModel* model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::tsData));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_vstList = new TTemplateListView(this);
    m_vstList->setListModel(model);
    layout->addWidget(m_vstList, 1);

    m_pDetail = new TDetailPanel(this);
    layout->addWidget(m_pDetail);

    // The window places it over the list when a filter within a category finds nothing.
    m_stSearchAll = link(this, ObjectNames::stSearchAll, QStringLiteral("Search in all templates?"),
                         palette().color(QPalette::Link));
    // With a white window fill the link covers the list rows beneath it instead of showing them
    // through.
    m_stSearchAll->setAutoFillBackground(true);
    QPalette linkPalette = m_stSearchAll->palette();
    linkPalette.setColor(QPalette::Window, Qt::white);
    m_stSearchAll->setPalette(linkPalette);
    m_stSearchAll->hide();
}
