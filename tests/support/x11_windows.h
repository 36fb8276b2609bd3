#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tessarel::test {

// A top-level window as the X server sees it, read through a connection of its own to DISPLAY.
struct X11Window {
  unsigned long id = 0;
  std::string title;         // _NET_WM_NAME, else WM_NAME
  std::string instanceName;  // WM_CLASS, first part
  std::string className;     // WM_CLASS, second part
  pid_t pid = 0;             // _NET_WM_PID, 0 when unset
  int width = 0;
  int height = 0;
  bool mapped = false;   // viewable
  bool hasIcon = false;  // _NET_WM_ICON set
};

// The children of the root window. Without a window manager (as under Xvfb in CI) these are the
// applications' own top-levels. Empty when DISPLAY cannot be opened.
[[nodiscard]] std::vector<X11Window> topLevelWindows();

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW); false without a display.
bool closeWindow(unsigned long id);

// The top-levels whose _NET_WM_PID is `pid`.
[[nodiscard]] std::vector<X11Window> windowsOfProcess(pid_t pid);

}  // namespace tessarel::test
