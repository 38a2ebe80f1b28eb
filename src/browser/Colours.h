#pragma once

#include <QColor>

// The colours the whole window is drawn in, so a change of the look is one edit.
namespace Colours {

// The sidebar, header and footer background; also the ink of the pictures that sit on it.
inline const QColor Navy(0x15, 0x1D, 0x3D);
// The data page and the welcome page.
inline const QColor Main(0x78, 0x8F, 0xB1);
// Links on navy, and the pale outline of the header pictures.
inline const QColor Link(0xAA, 0xBB, 0xD5);
// The location bar and the selected category.
inline const QColor Highlight(0x4E, 0x65, 0x87);

} // namespace Colours
