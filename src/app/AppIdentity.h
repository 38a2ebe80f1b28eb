#pragma once

class QApplication;

// The desktop entry's name, without ".desktop": also the icon's name in the icon theme.
inline constexpr char ApplicationId[] = "io.github.brackora.Brackora";

// What the desktop knows the program by: its name (the folder of its configuration), the desktop entry it was
// started from (Wayland's application id, so the dock matches the window to the menu entry) and the window icon.
void ApplyApplicationIdentity(QApplication& app);
