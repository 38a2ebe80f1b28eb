/*
 * Draws the label's text elided to the width of its contents rectangle, using the style's
 * item-text drawing. It reports a minimum width of zero so that layouts can shrink it freely.
 */
#include "support/widgets/EllipsisLabel.h"

#include <QPainter>
#include <QStyle>

QSize TEllipsisLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void TEllipsisLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}
