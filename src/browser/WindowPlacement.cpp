#include "browser/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>

namespace WindowPlacement {

using Settings::TPlacement;

QRect WorkArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

TPlacement CurrentPlacement(const QWidget& window)
{
    const QPoint origin = WorkArea(window).topLeft();
    QRect rect = window.normalGeometry();
    if (!rect.isValid())
        rect = window.geometry();
    rect.translate(-origin);

    TPlacement placement;
    placement.left = rect.x();
    placement.top = rect.y();
    placement.right = rect.x() + rect.width();
    placement.bottom = rect.y() + rect.height();
    if (window.isMinimized())
        placement.state = Settings::StateMinimised;
    else if (window.isMaximized())
        placement.state = Settings::StateMaximised;
    return placement;
}

TPlacement FittedPlacement(const TPlacement& placement, const QRect& area, const QList<QRect>& screenAreas,
                           QSize minimum)
{
    // A window takes memory by its size: a settings file with edges 30,000 pixels apart would cost gigabytes
    // at every start, and be saved again. No window is larger than the work area; the edges are taken as
    // 64-bit numbers, so no value in the file overflows on the way.
    const auto extent = [](int from, int to, int most) {
        return int(std::clamp<qint64>(qint64(to) - qint64(from), 0, qMax(0, most)));
    };
    const int mostWidth = area.isValid() ? qMax(area.width(), minimum.width()) : INT_MAX;
    const int mostHeight = area.isValid() ? qMax(area.height(), minimum.height()) : INT_MAX;
    const int width = extent(placement.left, placement.right, mostWidth);
    const int height = extent(placement.top, placement.bottom, mostHeight);
    // Window managers differ in what they do with a window wholly off screen (a monitor since unplugged);
    // it is brought back to where the person can reach it.
    const QRect global(int(std::clamp<qint64>(qint64(area.left()) + placement.left, INT_MIN / 2, INT_MAX / 2)),
                       int(std::clamp<qint64>(qint64(area.top()) + placement.top, INT_MIN / 2, INT_MAX / 2)), width,
                       height);
    const bool onScreen = std::any_of(screenAreas.cbegin(), screenAreas.cend(),
                                      [&global](const QRect& screen) { return screen.intersects(global); });
    TPlacement fitted = placement;
    if (!onScreen && area.isValid()) {
        fitted.left = 0;
        fitted.top = 0;
    }
    // Cut to the work area's size, the window fills it in that direction.
    if (qint64(placement.right) - placement.left > mostWidth)
        fitted.left = 0;
    if (qint64(placement.bottom) - placement.top > mostHeight)
        fitted.top = 0;
    fitted.right = fitted.left + width;
    fitted.bottom = fitted.top + height;
    return fitted;
}

TPlacement FittedPlacement(const QWidget& window, const TPlacement& placement)
{
    QList<QRect> screenAreas;
    for (const QScreen* screen : QGuiApplication::screens())
        screenAreas.append(screen->availableGeometry());
    return FittedPlacement(placement, WorkArea(window), screenAreas, window.minimumSize());
}

void ApplyPlacement(QWidget& window, const TPlacement& placement)
{
    const QRect area = WorkArea(window);
    const TPlacement fitted = FittedPlacement(window, placement);
    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(area.left() + fitted.left, area.top() + fitted.top, fitted.width(), fitted.bottom - fitted.top);
    if (placement.state == Settings::StateMinimised)
        window.setWindowState(Qt::WindowMinimized);
    else if (placement.state == Settings::StateMaximised)
        window.setWindowState(Qt::WindowMaximized);
}

} // namespace WindowPlacement
