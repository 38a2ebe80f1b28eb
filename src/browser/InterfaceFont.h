#pragma once

#include <QFont>

// The window's interface font: Tahoma 11 px where it is installed, else the desktop's sans-serif family at
// the same pixel height.
QFont InterfaceFont();
