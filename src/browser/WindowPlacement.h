#pragma once

#include "settings/Settings.h"

#include <QRect>

class QWidget;

// The stored placement of the settings file applied to and read from a real window.
namespace WindowPlacement {

// The work area (screen less task bars) of the screen that holds the window, in global coordinates.
QRect WorkArea(const QWidget& window);
Settings::TPlacement CurrentPlacement(const QWidget& window);
// Sets the restored rectangle and then the state. A rectangle that lies on no screen is moved to the work
// area's corner; the window's minimum size applies.
void ApplyPlacement(QWidget& window, const Settings::TPlacement& placement);

} // namespace WindowPlacement
