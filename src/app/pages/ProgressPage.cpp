/*
 * Places the loading page's widgets at fixed coordinates: a constant status caption, a 600 px
 * label for the element being read and a 320 px bar without text.
 */
#include "app/pages/ProgressPage.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"

#include <QLabel>
#include <QProgressBar>

using namespace AreaWidgets;

TProgressPage::TProgressPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::tsProgress));
    QLabel* lbStatus = label(this, ObjectNames::lbStatus, QStringLiteral("Loading data ..."));
    lbStatus->move(32, 96);
    lbStatus->adjustSize();
    m_lbStatItem = label(this, ObjectNames::lbStatItem, QString());
    m_lbStatItem->setGeometry(32, 116, 600, 18);
    // A person waits here at start: the bar shows template elements read of all.
    m_pbLoad = named(new QProgressBar(this), ObjectNames::pbLoad);
    m_pbLoad->setGeometry(32, 142, 320, 14);
    m_pbLoad->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty bar until a real total is set.
    m_pbLoad->setRange(0, 1);
    m_pbLoad->setValue(0);
}
