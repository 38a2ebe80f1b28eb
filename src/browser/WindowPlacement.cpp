#include "browser/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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

void ApplyPlacement(QWidget& window, const TPlacement& placement)
{
    const QRect area = WorkArea(window);
    QRect rect(area.left() + placement.left, area.top() + placement.top, qMax(0, placement.width()),
               qMax(0, placement.bottom - placement.top));
    // Window managers differ in what they do with a window wholly off screen (a monitor since unplugged);
    // bring it back to where the person can reach it.
    bool onScreen = false;
    for (const QScreen* screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(rect);
    if (!onScreen && area.isValid())
        rect.moveTopLeft(area.topLeft());

    window.setWindowState(Qt::WindowNoState);
    window.setGeometry(rect);
    if (placement.state == Settings::StateMinimised)
        window.setWindowState(Qt::WindowMinimized);
    else if (placement.state == Settings::StateMaximised)
        window.setWindowState(Qt::WindowMaximized);
}

} // namespace WindowPlacement
