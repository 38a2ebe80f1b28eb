/*
 * Painting helpers for the flat controls: a vertical gradient image built in fixed point, frames
 * drawn as one-pixel rings, a greyed single-line hint, and key swallowing. TNativeHintMask
 * remembers one line edit and the placeholder brushes it replaced. apply switches the hiding on or
 * off, and reapply hides again whatever a new palette brought back.
 */
#include "support/widgets/FlatPainting.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRect>
#include <QStyle>

#include <algorithm>
#include <cstring>

namespace FlatPainting {

namespace {

// The width of the column that is computed pixel by pixel; the rest of each row is copied from it.
constexpr int StripWidth = 8;

// The colour groups whose placeholder brushes are hidden, index for index with m_saved.
constexpr std::array<QPalette::ColorGroup, 3> Groups = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Fills the first strip pixels of rows fromRow up to, but not including, toRow. The image must
// hold 32-bit pixels.
void fillStripRows(QImage& image, int strip, int fromRow, int toRow, QRgb colour)
{
    for (int y = fromRow; y < toRow; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)), strip, colour);
}

} // namespace

QImage VerticalGradient(QSize size, const QColor& top, const QColor& bottom)
{
    const int width = size.width();
    const int height = size.height();
    if (width <= 0 || height <= 0)
        return {};
    // RGB32 makes each scan line an array of QRgb, which fillStripRows and the copy below rely on.
    QImage image(width, height, QImage::Format_RGB32);
    const QColor from = bottom.toRgb();
    const QColor to = top.toRgb();
    const int start[3] = {from.red(), from.green(), from.blue()};
    const int end[3] = {to.red(), to.green(), to.blue()};
    qint32 current[3];
    qint32 step[3];
    for (int c = 0; c < 3; ++c) {
        // Channels are kept in 16.16 fixed point, with the colour level in the upper 16 bits. For
        // example, 0 to 255 over 256 rows gives a step of 65280, just under one level a row.
        current[c] = start[c] * 65536;
        // Integer division truncates toward zero, so a falling channel never overshoots its end either.
        step[c] = (end[c] - start[c]) * 65536 / height;
    }

    // Rows of one colour are filled together; only the left strip is computed.
    const int strip = std::min(width, StripWidth);
    int bandBottom = height; // one past the last row of the current band
    QRgb bandColour = qRgb(start[0], start[1], start[2]);
    // Rows run from the bottom up, so the bottom row has exactly the bottom colour, and the top
    // row stops one step short of top.
    for (int y = height - 1; y >= 0; --y) {
        const QRgb colour = qRgb(current[0] >> 16, current[1] >> 16, current[2] >> 16);
        // On a colour change the finished band below, rows y+1 up to bandBottom, is filled at
        // once, and a new band starts at this row.
        if (colour != bandColour) {
            fillStripRows(image, strip, y + 1, bandBottom, bandColour);
            bandBottom = y + 1;
            bandColour = colour;
        }
        for (int c = 0; c < 3; ++c)
            current[c] += step[c];
    }
    // The last band, which reaches the top row, is still open after the loop.
    fillStripRows(image, strip, 0, bandBottom, bandColour);

    // Widen by copying what is done onto its right, doubling the width each time.
    for (int done = strip; done < width; done *= 2) {
        // For example, width 20 with an 8-pixel strip copies 8 pixels, giving 16, then min(16, 4)
        // = 4, giving 20.
        const int count = std::min(done, width - done);
        for (int y = 0; y < height; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::memcpy(line + done, line, size_t(count) * sizeof(QRgb));
        }
    }
    return image;
}

void PaintVerticalGradient(QPainter& painter, const QRect& rect, const QColor& top, const QColor& bottom)
{
    const QImage image = VerticalGradient(rect.size(), top, bottom);
    // An empty rect gives a null image, and nothing is drawn.
    if (!image.isNull())
        painter.drawImage(rect.topLeft(), image);
}

void DrawRing(QPainter& painter, const QRect& rect, const QColor& colour)
{
    if (rect.isEmpty())
        return;
    // Four one-pixel lines along the inner edges of rect; the corners are painted twice.
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, colour);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), colour);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), colour);
}

void DrawFlatFrame(QPainter& painter, const QRect& rect, const QColor& frame, const QColor& fill)
{
    // The frame colour goes on the outer ring and the fill colour on the two rings inside it,
    // leaving the area within untouched.
    DrawRing(painter, rect, frame);
    DrawRing(painter, rect.adjusted(1, 1, -1, -1), fill);
    DrawRing(painter, rect.adjusted(2, 2, -2, -2), fill);
}

void DrawTextHint(QPainter& painter, const QWidget& widget, const QRect& rect, const QString& hint,
                  Qt::Alignment alignment)
{
    if (hint.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return;
    // save and restore keep the caller's font, pen and direction.
    painter.save();
    const QFontMetrics metrics(widget.font());
    painter.setFont(widget.font());
    painter.setPen(widget.palette().color(QPalette::Disabled, QPalette::Text));
    painter.setLayoutDirection(widget.layoutDirection());
    // Only the horizontal part of alignment is used, mirrored for right-to-left layouts; the text
    // is always centred vertically.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(widget.layoutDirection(), alignment & Qt::AlignHorizontal_Mask);
    painter.drawText(rect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine),
                     metrics.elidedText(hint, Qt::ElideRight, rect.width()));
    painter.restore();
}

bool HasActiveFocus(const QWidget& widget)
{
    // The focus counts only while the widget's window is active.
    return widget.hasFocus() && widget.isActiveWindow();
}

void TNativeHintMask::apply(QLineEdit* edit, bool hidden)
{
    // A different edit starts as not hidden, so its own brushes are saved before they are cleared.
    if (edit != m_edit) {
        m_edit = edit;
        m_hidden = false;
    }
    // Nothing happens for a null edit or an unchanged state; this keeps a second hide from saving
    // transparent brushes over the real ones.
    if (!edit || hidden == m_hidden)
        return;
    QPalette palette = edit->palette();
    if (hidden) {
        for (size_t i = 0; i < Groups.size(); ++i) {
            m_saved[i] = palette.brush(Groups[i], QPalette::PlaceholderText);
            palette.setBrush(Groups[i], QPalette::PlaceholderText, Qt::transparent);
        }
    } else {
        for (size_t i = 0; i < Groups.size(); ++i)
            palette.setBrush(Groups[i], QPalette::PlaceholderText, m_saved[i]);
    }
    m_hidden = hidden;
    edit->setPalette(palette);
}

void TNativeHintMask::reapply()
{
    if (!m_edit || !m_hidden)
        return;
    QPalette palette = m_edit->palette();
    bool changed = false;
    for (size_t i = 0; i < Groups.size(); ++i) {
        const QBrush brush = palette.brush(Groups[i], QPalette::PlaceholderText);
        // A group still transparent was not replaced by a new palette and keeps its saved brush.
        if (brush.color().alpha() == 0)
            continue;
        // A new palette brings its own placeholder colours; they are the ones to give back later.
        m_saved[i] = brush;
        palette.setBrush(Groups[i], QPalette::PlaceholderText, Qt::transparent);
        changed = true;
    }
    if (changed)
        m_edit->setPalette(palette);
}

bool SwallowEnterEscape(QKeyEvent* event)
{
    // Return, Enter and Escape are accepted and reported with true so that the caller can stop
    // them there; other keys return false and the event is left untouched.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace FlatPainting
