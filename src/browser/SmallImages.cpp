/*
 * Paints the window's small pictures in vector form, each in its own design coordinate space.
 * PaintSmallImage maps that space onto a target rectangle with a translate and a possibly
 * non-uniform scale, then calls paintDesign, whose switch holds one drawing per picture. The
 * helpers for stars, pages and lenses are shared between several designs. SmallImageIcon wraps a
 * picture in an icon engine that renders it to pixmaps at the requested size and device pixel
 * ratio. It keeps those pixmaps in the global pixmap cache so repeated paints reuse them.
 */
#include "browser/SmallImages.h"
#include "browser/Colours.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <cmath>

namespace {

// The coordinate space each design is drawn in. PaintSmallImage scales this size to the target
// rectangle, so the header pictures drawn here at 16 x 16 fill their larger buttons.
QSizeF designSize(TSmallImage image)
{
    switch (image) {
    case TSmallImage::FlagEN:
    case TSmallImage::FlagCS:
        return {16, 11};
    case TSmallImage::MakerLogo:
        return {109, 43};
    default:
        return {16, 16};
    }
}

// Ten points alternate outer and inner radius in 36-degree steps. Starting at -90 degrees puts the
// first outer point straight above the centre, because y grows downward.
QPainterPath starPath(QPointF centre, qreal outer, qreal inner)
{
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? outer : inner;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void paintStar(QPainter& p, QPointF centre, qreal outer, const QColor& fill, const QColor& line)
{
    p.setPen(QPen(line, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    // An inner radius of 0.45 of the outer one sets how deep the notches between the points are.
    p.drawPath(starPath(centre, outer, outer * 0.45));
}

// The dark blue of the pictures' outlines.
const QColor Ink(0x35, 0x4A, 0x6E);

// A sheet with a folded corner and a few lines of text.
void paintPage(QPainter& p, const QRectF& sheet)
{
    // The corner cut is 30 % of the width on both edges. The text lines start just below it and
    // stop a unit above the bottom, two units apart. For the 10 x 13 sheet at (1.5, 1.5), fold is
    // 3 and the lines fall at y 6, 8, 10 and 12.
    const qreal fold = sheet.width() * 0.3;
    QPainterPath page;
    page.moveTo(sheet.topLeft());
    page.lineTo(sheet.right() - fold, sheet.top());
    page.lineTo(sheet.right(), sheet.top() + fold);
    page.lineTo(sheet.bottomRight());
    page.lineTo(sheet.bottomLeft());
    page.closeSubpath();
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 0.8));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(QColor(0xA8, 0xB4, 0xC4), 0.8));
    for (qreal y = sheet.top() + fold + 1.5; y < sheet.bottom() - 1; y += 2)
        p.drawLine(QPointF(sheet.left() + 1.5, y), QPointF(sheet.right() - 1.5, y));
}

// A magnifying glass whose lens has the given centre and radius; the handle points down to the right.
void paintLens(QPainter& p, QPointF centre, qreal radius)
{
    p.setPen(QPen(Ink, 1.5));
    p.setBrush(QColor(0xE8, 0xF1, 0xFB));
    p.drawEllipse(centre, radius, radius);
    // An offset of 0.75 r on each axis is about 1.06 r along the diagonal, so the handle starts
    // just outside the rim. With r 3.2 at (9.4, 9.2) it runs from (11.8, 11.6) to (15.4, 15.2).
    const qreal start = radius * 0.75;
    p.setPen(QPen(Ink, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre + QPointF(start, start), centre + QPointF(start + 3.6, start + 3.6));
}

// Every coordinate is in design units from designSize. The caller's transform does all scaling, so
// pen widths scale with the picture too.
void paintDesign(QPainter& p, TSmallImage image)
{
    const QColor gold(0xF5, 0xB7, 0x00);
    const QColor goldLine(0xB8, 0x80, 0x00);
    switch (image) {
    case TSmallImage::Search:
        // The search glass is drawn inline with its own thicker rim and handle rather than through
        // paintLens.
        p.setPen(QPen(QColor(0x35, 0x4A, 0x6E), 1.8));
        p.setBrush(QColor(0xE8, 0xF1, 0xFB));
        p.drawEllipse(QPointF(6.5, 6.5), 4.3, 4.3);
        p.setPen(QPen(QColor(0x35, 0x4A, 0x6E), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(9.8, 9.8), QPointF(14, 14));
        break;
    case TSmallImage::Favourite:
        paintStar(p, {8, 8.6}, 7.2, gold, goldLine);
        break;
    // Same geometry as Favourite, only in greys.
    case TSmallImage::FavouriteGrey:
        paintStar(p, {8, 8.6}, 7.2, QColor(0xD0, 0xD0, 0xD0), QColor(0x98, 0x98, 0x98));
        break;
    case TSmallImage::RemoveFilter: {
        QPainterPath funnel;
        funnel.moveTo(1.5, 2);
        funnel.lineTo(12.5, 2);
        funnel.lineTo(8.5, 7.5);
        funnel.lineTo(8.5, 13);
        funnel.lineTo(5.5, 11.5);
        funnel.lineTo(5.5, 7.5);
        funnel.closeSubpath();
        p.setPen(QPen(QColor(0x35, 0x4A, 0x6E), 0.9));
        p.setBrush(QColor(0x9F, 0xC3, 0xEA));
        p.drawPath(funnel);
        // The red cross sits in the lower right corner, clear of the funnel's spout.
        p.setPen(QPen(QColor(0xD3, 0x2F, 0x2F), 1.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 9.5), QPointF(14.5, 13.5));
        p.drawLine(QPointF(14.5, 9.5), QPointF(10.5, 13.5));
        break;
    }
    case TSmallImage::Open: {
        p.setPen(QPen(QColor(0xA0, 0x70, 0x10), 0.9));
        p.setBrush(QColor(0xF2, 0xC9, 0x4C));
        QPainterPath back;
        back.moveTo(1.5, 3);
        back.lineTo(6, 3);
        back.lineTo(7.5, 4.5);
        back.lineTo(13.5, 4.5);
        back.lineTo(13.5, 13.5);
        back.lineTo(1.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        // The lighter front flap is painted after the back, so it covers the back's lower part.
        p.setBrush(QColor(0xFF, 0xDE, 0x7A));
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4, 7);
        front.lineTo(15, 7);
        front.lineTo(13.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case TSmallImage::AddFavourite:
        // The star is smaller and shifted left to make room for the green plus at the lower right.
        paintStar(p, {7, 8.6}, 6.6, gold, goldLine);
        p.setPen(QPen(QColor(0x2E, 0x9D, 0x3A), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
        p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
        break;
    case TSmallImage::Save:
        p.setPen(QPen(QColor(0x24, 0x3A, 0x66), 0.9));
        p.setBrush(QColor(0x3F, 0x67, 0xB0));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(0xDD, 0xE6, 0xF4));
        p.drawRect(QRectF(3.5, 9, 9, 5.5));
        break;
    case TSmallImage::HeaderWelcome: {
        // One closed outline traces the roof, the walls and the door gap, so the door is left
        // unfilled.
        QPainterPath house;
        house.moveTo(8, 1.8);
        house.lineTo(14.6, 7.8);
        house.lineTo(12.8, 7.8);
        house.lineTo(12.8, 14.2);
        house.lineTo(9.6, 14.2);
        house.lineTo(9.6, 10);
        house.lineTo(6.4, 10);
        house.lineTo(6.4, 14.2);
        house.lineTo(3.2, 14.2);
        house.lineTo(3.2, 7.8);
        house.lineTo(1.4, 7.8);
        house.closeSubpath();
        p.setPen(QPen(Colours::Link, 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::white);
        p.drawPath(house);
        break;
    }
    case TSmallImage::HeaderFavourites:
        paintStar(p, {8, 8.7}, 7.2, gold, QColor(0xFF, 0xE6, 0x8A));
        break;
    case TSmallImage::HeaderAbout: {
        p.setPen(QPen(Colours::Link, 0.6));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
        p.setPen(Qt::NoPen);
        // A navy dot and a rounded bar on the white disc.
        p.setBrush(Colours::Navy);
        p.drawEllipse(QPointF(8, 4.7), 1.1, 1.1);
        p.drawRoundedRect(QRectF(7.05, 6.7, 1.9, 6), 0.6, 0.6);
        break;
    }
    case TSmallImage::FlagEN: {
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(0, 0, 16, 11), QColor(0x01, 0x21, 0x69));
        // Thick white diagonals are drawn first with thin red lines over them, then a white band
        // cross with a narrower red cross on top. Reordering these steps would change which
        // stripes show.
        p.setPen(QPen(Qt::white, 2.2));
        p.drawLine(QPointF(0, 0), QPointF(16, 11));
        p.drawLine(QPointF(16, 0), QPointF(0, 11));
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 0.8));
        p.drawLine(QPointF(0, 0), QPointF(16, 11));
        p.drawLine(QPointF(16, 0), QPointF(0, 11));
        p.fillRect(QRectF(6.3, 0, 3.4, 11), Qt::white);
        p.fillRect(QRectF(0, 3.8, 16, 3.4), Qt::white);
        p.fillRect(QRectF(7, 0, 2, 11), QColor(0xC8, 0x10, 0x2E));
        p.fillRect(QRectF(0, 4.5, 16, 2), QColor(0xC8, 0x10, 0x2E));
        break;
    }
    case TSmallImage::FlagCS: {
        p.setPen(Qt::NoPen);
        p.fillRect(QRectF(0, 0, 16, 5.5), Qt::white);
        p.fillRect(QRectF(0, 5.5, 16, 5.5), QColor(0xD7, 0x14, 0x1A));
        QPainterPath wedge;
        // The wedge reaches the centre of the left half at mid-height, over both colour bands.
        wedge.moveTo(0, 0);
        wedge.lineTo(8, 5.5);
        wedge.lineTo(0, 11);
        wedge.closeSubpath();
        p.setBrush(QColor(0x11, 0x45, 0x7E));
        p.drawPath(wedge);
        break;
    }
    case TSmallImage::MakerLogo: {
        // A bracket drawn in lines beside the maker's name.
        p.setPen(QPen(Colours::Link, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(3, 8), QPointF(12, 8));
        p.drawLine(QPointF(3, 19), QPointF(12, 19));
        p.drawLine(QPointF(3, 25), QPointF(12, 25));
        p.drawLine(QPointF(3, 36), QPointF(12, 36));
        p.drawPolyline(QPolygonF{{QPointF(12, 8), QPointF(12, 19)}});
        p.drawPolyline(QPolygonF{{QPointF(12, 25), QPointF(12, 36)}});
        p.drawLine(QPointF(12, 13.5), QPointF(20, 13.5));
        p.drawLine(QPointF(12, 30.5), QPointF(20, 30.5));
        p.drawLine(QPointF(20, 13.5), QPointF(20, 30.5));
        p.drawLine(QPointF(20, 22), QPointF(27, 22));
        QFont font;
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        // The name sits to the right of the bracket, in x 31 to 109, filling the 109-unit design
        // width.
        p.drawText(QRectF(31, 4, 78, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Brackora"));
        break;
    }
    case TSmallImage::Preview:
        paintPage(p, QRectF(1.5, 1.5, 10, 13));
        paintLens(p, {9.4, 9.2}, 3.2);
        break;
    case TSmallImage::Print: {
        const QPen paperLine(QColor(0x70, 0x70, 0x70), 0.8);
        p.setPen(paperLine);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setPen(QPen(Ink, 0.9));
        p.setBrush(QColor(0x5B, 0x6B, 0x82));
        p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6.5), 1.5, 1.5);
        p.setPen(paperLine);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 0.8));
        p.drawLine(QPointF(6, 11.5), QPointF(10, 11.5));
        p.drawLine(QPointF(6, 13), QPointF(9, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x7C, 0xD9, 0x6B));
        p.drawEllipse(QPointF(12.3, 7.6), 0.8, 0.8);
        break;
    }
    case TSmallImage::PagePrevious:
    case TSmallImage::PageNext: {
        p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The two cases mirror one chevron by swapping where the tip and the open ends sit:
        // PageNext points right, PagePrevious left.
        const qreal tip = image == TSmallImage::PageNext ? 10.5 : 5.5;
        const qreal back = image == TSmallImage::PageNext ? 6 : 10;
        p.drawPolyline(QPolygonF{{QPointF(back, 3.5), QPointF(tip, 8), QPointF(back, 12.5)}});
        break;
    }
    case TSmallImage::ZoomIn:
    case TSmallImage::ZoomOut:
        paintLens(p, {6.5, 6.5}, 4.8);
        p.setPen(QPen(Ink, 1.5, Qt::SolidLine, Qt::RoundCap));
        // The minus is drawn for both zoom pictures; only ZoomIn adds the vertical stroke.
        p.drawLine(QPointF(4.3, 6.5), QPointF(8.7, 6.5));
        if (image == TSmallImage::ZoomIn)
            p.drawLine(QPointF(6.5, 4.3), QPointF(6.5, 8.7));
        break;
    case TSmallImage::FitWindow:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        // A small sheet inside the frame; FitWidth instead draws a double arrow across it.
        paintPage(p, QRectF(5, 3.5, 6, 9));
        break;
    case TSmallImage::FitWidth:
        p.setPen(QPen(Ink, 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        p.drawPolyline(QPolygonF{{QPointF(6, 6), QPointF(4, 8), QPointF(6, 10)}});
        p.drawPolyline(QPolygonF{{QPointF(10, 6), QPointF(12, 8), QPointF(10, 10)}});
        break;
    case TSmallImage::None:
        break;
    }
}

// Renders a TSmallImage on demand for QIcon, so one icon serves any size and density.
class TPaintedIconEngine final : public QIconEngine
{
public:
    explicit TPaintedIconEngine(TSmallImage image) : m_image(image) {}

    // The list paints a star in every visible row: drawing a cached pixmap at the device's density looks the
    // same as repainting the antialiased design each time and costs a copy.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Falls back to a ratio of 1 when the painter has no device.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        // Every mode other than Disabled is drawn the same, and the icon state is ignored.
        const bool enabled = mode != QIcon::Disabled;
        // The key holds the picture, logical size, scale and enabled flag, so each combination is
        // cached on its own.
        const QString key = QStringLiteral("brackora-small-%1-%2x%3@%4-%5")
                                .arg(int(m_image))
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(int(enabled));
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        // The buffer has physical pixels while painting uses logical ones: a 16 x 16 icon at scale
        // 2 is a 32 x 32 pixmap with a device pixel ratio of 2.
        pixmap = QPixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        {
            // The painter is closed by this scope before the pixmap is cached and returned.
            QPainter painter(&pixmap);
            PaintSmallImage(painter, m_image, QRectF(QPointF(0, 0), QSizeF(size)), enabled);
        }
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    QIconEngine* clone() const override { return new TPaintedIconEngine(m_image); }
    QString key() const override { return QStringLiteral("TPaintedIconEngine"); }

private:
    TSmallImage m_image;
};

} // namespace

void PaintSmallImage(QPainter& painter, TSmallImage image, const QRectF& rect, bool enabled)
{
    // A None picture or an empty rectangle paints nothing and leaves the painter untouched.
    if (image == TSmallImage::None || rect.isEmpty())
        return;
    const QSizeF design = designSize(image);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(rect.topLeft());
    // Independent x and y factors stretch the design to the rectangle: FlagEN in 32 x 22 scales by
    // 2 on both axes, and in 32 x 11 by 2 and 1.
    painter.scale(rect.width() / design.width(), rect.height() / design.height());
    // A disabled picture is drawn at 40 % opacity; save and restore keep this and the transform
    // from leaking to the caller.
    if (!enabled)
        painter.setOpacity(0.4);
    paintDesign(painter, image);
    painter.restore();
}

QIcon SmallImageIcon(TSmallImage image)
{
    // None gives a null icon rather than an engine that would paint nothing.
    if (image == TSmallImage::None)
        return {};
    // QIcon owns the engine.
    return QIcon(new TPaintedIconEngine(image));
}
