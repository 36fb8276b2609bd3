#pragma once

// A plain window title only on X11 under a window manager other than GNOME Shell; everywhere else
// (Wayland, no screen, GNOME Shell on X11) a header bar. A null name counts as "not GNOME Shell".
bool usePlainTitle(bool isX11Screen, const char* windowManagerName);
