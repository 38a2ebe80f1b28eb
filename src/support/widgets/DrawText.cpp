/*
 * Draws a string centred in a rectangle. It is either a word-wrapped block that is measured first
 * and then placed in the middle, or one line cut to the width with a trailing ellipsis.
 */
#include "support/widgets/DrawText.h"

#include <QFontMetrics>
#include <QPainter>

#include <climits>

void DrawTextCentered(QPainter& painter, const QString& text, const QRect& rect, bool multiLine)
{
    painter.setBrush(Qt::NoBrush);
    // QPainter draws '&' literally unless asked for mnemonics, which is what is wanted here.
    if (multiLine) {
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
        // The measuring box has the target width and a nearly unbounded height, so the wrapped
        // text's full height comes back. For example, a 100x40 rect and an 80x20 measure put the
        // block 10 px in from the left and 10 px down.
        const QRect measured = painter.boundingRect(QRect(0, 0, rect.width(), INT_MAX / 2), flags, text);
        const QRect block(rect.left() + rect.width() / 2 - measured.width() / 2,
                          rect.top() + rect.height() / 2 - measured.height() / 2, measured.width(), measured.height());
        painter.drawText(block, flags, text);
    } else {
        const QFontMetrics metrics(painter.font(), painter.device());
        const QString elided = metrics.elidedText(text, Qt::ElideRight, rect.width());
        painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, elided);
    }
}
