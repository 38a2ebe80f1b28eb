#include "app/pages/AboutPage.h"

#include "app/AreaWidgets.h"
#include "app/ObjectNames.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace AreaWidgets;

namespace {

// Read-only text on the page's own colour: no frame, no scroll bars, lines wrap.
QPlainTextEdit* memo(QWidget* parent, const char* name)
{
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
}

} // namespace

TAboutPage::TAboutPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QLatin1String(ObjectNames::tsAbout));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* Panel3 = named(new QWidget(this), ObjectNames::Panel3);
    Panel3->setFixedHeight(157);
    auto* panelLayout = new QVBoxLayout(Panel3);
    panelLayout->setContentsMargins(0, 8, 0, 8);
    panelLayout->setSpacing(0);
    m_mVer = memo(Panel3, ObjectNames::mVer);
    m_mVer->setFixedHeight(140);
    // The statistics text aligns its values with one or two tabs per label, as authored for a memo whose
    // tab stops fall between the widths of "Patterns:" and "Released:" at the 11 px interface font.
    m_mVer->setTabStopDistance(52);
    panelLayout->addWidget(m_mVer);
    auto* Shape3 = named(new QFrame(Panel3), ObjectNames::Shape3);
    Shape3->setFixedHeight(1);
    Shape3->setStyleSheet(QStringLiteral("#%1 { background: white; }").arg(QLatin1String(ObjectNames::Shape3)));
    panelLayout->addStretch(1);
    panelLayout->addWidget(Shape3);
    m_mLic = memo(this, ObjectNames::mLic);
    layout->addWidget(Panel3);
    layout->addWidget(m_mLic, 1);
}
