#pragma once

#include "settings/Settings.h"

#include <QList>
#include <QRect>

class QWidget;

// The stored placement of the settings file applied to and read from a real window.
namespace WindowPlacement {

// The work area (screen less task bars) of the screen that holds the window, in global coordinates.
QRect WorkArea(const QWidget& window);
Settings::TPlacement CurrentPlacement(const QWidget& window);
// The placement as a window can take it, relative to area's top-left corner like the stored one: no wider or
// taller than area, or than minimum where the window cannot be smaller (any edges, even the whole integer
// range, give a size within that; a side cut to it starts at area's edge), and moved to area's corner when
// it would lie on none of the screens' work areas. A window partly on a screen stays where it was.
Settings::TPlacement FittedPlacement(const Settings::TPlacement& placement, const QRect& area,
                                     const QList<QRect>& screenAreas, QSize minimum = {});
// FittedPlacement for the window's work area and the screens there are now.
Settings::TPlacement FittedPlacement(const QWidget& window, const Settings::TPlacement& placement);
// Sets the fitted restored rectangle and then the state; the window's minimum size applies.
void ApplyPlacement(QWidget& window, const Settings::TPlacement& placement);

} // namespace WindowPlacement
