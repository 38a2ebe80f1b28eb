/*
 * Tests DrawTextCentered by painting onto a white image and measuring the box of the dark pixels
 * it leaves. The tests check that wrapped and single-line text is centred within kTolerance and
 * that single-line text too long to fit ends in an ellipsis. They also check that '&' is drawn as
 * a character in both modes. inkedBox also requires the painter's brush to be NoBrush afterwards,
 * and returns an empty box otherwise, so every check built on it then fails.
 */
#include "support/widgets/DrawText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A pixel counts as ink when its gray value is below 160. The result is the union of those pixels,
// and a null rectangle when there are none. area must lie inside image.
QRect inkIn(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        // Valid because the image is Format_RGB32, one QRgb per pixel.
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(line[x]) < 160)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Paints text with DrawTextCentered on white and returns the box of the inked pixels.
QRect inkedBox(const QString& text, const QRect& rect, bool multiLine, QImage* picture = nullptr)
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // Set to a solid red so the check below can tell whether DrawTextCentered left the brush
        // cleared.
        painter.setBrush(Qt::red);
        DrawTextCentered(painter, text, rect, multiLine);
        // Returning an empty box makes the callers' isNull checks fail.
        if (painter.brush().style() != Qt::NoBrush)
            return {};
    }
    if (picture)
        *picture = image;
    return inkIn(image, image.rect());
}

// Glyph side bearings and the gap between ink and line box allow a few pixels either way.
constexpr int kTolerance = 4;

} // namespace

class TestDrawText final : public QObject
{
    Q_OBJECT

private slots:
    void multiLineBlockIsCentred();
    void singleLineIsCentredAndElided();
    void ampersandIsDrawnLiterally();
};

void TestDrawText::multiLineBlockIsCentred()
{
    const QRect rect(30, 20, 120, 110);
    const QRect box = inkedBox(u"No templates match the search text you typed"_s, rect, true);
    QVERIFY2(!box.isNull(), "nothing drawn, or the brush was left solid");
    const int lineHeight = QFontMetrics(QApplication::font()).height();
    // More than one and a half line heights means at least two lines were drawn.
    QVERIFY2(box.height() > lineHeight * 3 / 2, "the text was not wrapped");
    QVERIFY(rect.contains(box));
    // The left and right gaps may differ by at most kTolerance; the next line applies the same
    // limit to the top and bottom gaps.
    QVERIFY(qAbs((box.left() - rect.left()) - (rect.right() - box.right())) <= kTolerance);
    QVERIFY(qAbs((box.top() - rect.top()) - (rect.bottom() - box.bottom())) <= kTolerance);
}

void TestDrawText::singleLineIsCentredAndElided()
{
    const QRect rect(40, 50, 100, 30);
    const QString shortText = u"Empty"_s;
    const QRect shortBox = inkedBox(shortText, rect, false);
    QVERIFY(!shortBox.isNull());
    QVERIFY(qAbs((shortBox.left() - rect.left()) - (rect.right() - shortBox.right())) <= kTolerance);
    QVERIFY(qAbs((shortBox.top() - rect.top()) - (rect.bottom() - shortBox.bottom())) <= kTolerance);

    // Too long for the rectangle: it ends in an ellipsis, three dots low on the line, where a text cut off
    // at the edge would show the tall strokes of letters.
    QImage image;
    const QRect longBox =
        inkedBox(u"Wide words that never fit into the narrow rectangle at all"_s, rect, false, &image);
    QVERIFY(rect.contains(longBox));
    const int ellipsisWidth = QFontMetrics(QApplication::font()).horizontalAdvance(u'…');
    // The strip runs from 3 pixels past the left edge of the last character's advance to the ink's
    // right edge. Ink there no more than 3 pixels tall fits the dots of an ellipsis, not tall
    // letter strokes.
    const QRect tail = inkIn(image, QRect(longBox.right() - ellipsisWidth + 3, 0, ellipsisWidth - 3, image.height()));
    QVERIFY2(!tail.isNull() && tail.height() <= 3, "no ellipsis at the end");
}

void TestDrawText::ampersandIsDrawnLiterally()
{
    const QRect rect(0, 40, 240, 40);
    const QRect withAmpersand = inkedBox(u"M&M"_s, rect, false);
    const QRect without = inkedBox(u"MM"_s, rect, false);
    const int ampersandWidth = QFontMetrics(QApplication::font()).horizontalAdvance(u'&');
    // If '&' were taken as a shortcut marker it would not be drawn, and the box would lack about
    // its width.
    QVERIFY(withAmpersand.width() >= without.width() + ampersandWidth - kTolerance);

    const QRect multi = inkedBox(u"M&M"_s, rect, true);
    // Multi-line mode must draw the '&' as well, giving the same width.
    QCOMPARE(multi.width(), withAmpersand.width());
}

QTEST_MAIN(TestDrawText)
#include "test_drawtext.moc"
