#include "support/widgets/PlainToolTips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPointer>
#include <QTextDocument>
#include <QToolTip>

namespace {

// The tip an item view would show at pos of its viewport, with the area it belongs to.
bool itemViewTip(const QWidget* viewport, QPoint pos, QString& text, QRect& area)
{
    auto* view = qobject_cast<const QAbstractItemView*>(viewport->parentWidget());
    if (!view || view->viewport() != viewport)
        return false;
    if (auto* header = qobject_cast<const QHeaderView*>(view)) {
        const int section = header->logicalIndexAt(pos);
        if (section >= 0 && header->model()) {
            text = header->model()->headerData(section, header->orientation(), Qt::ToolTipRole).toString();
            const int start = header->sectionViewportPosition(section);
            area = header->orientation() == Qt::Horizontal
                       ? QRect(start, 0, header->sectionSize(section), header->height())
                       : QRect(0, start, header->width(), header->sectionSize(section));
        }
        return true;
    }
    const QModelIndex index = view->indexAt(pos);
    if (index.isValid()) {
        text = index.data(Qt::ToolTipRole).toString();
        area = view->visualRect(index);
    }
    return true;
}

} // namespace

TPlainToolTips::TPlainToolTips(QObject* parent) : QObject(parent) {}

void TPlainToolTips::Install()
{
    static QPointer<TPlainToolTips> installed;
    if (installed || !qApp)
        return;
    installed = new TPlainToolTips(qApp);
    qApp->installEventFilter(installed);
}

bool TPlainToolTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    auto* help = static_cast<QHelpEvent*>(event);
    QString text;
    QRect area;
    if (!itemViewTip(widget, help->pos(), text, area)) {
        text = widget->toolTip();
        // Without a tip of its own the event travels on to the parent, which this filter sees next.
        if (text.isEmpty())
            return false;
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(help->globalPos(), PlainToolTipText(text), widget, area, widget->toolTipDuration());
    return true;
}

QString PlainToolTipText(const QString& text)
{
    // White space "pre": like a plain tip, the text is neither wrapped nor has its blanks folded.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}
