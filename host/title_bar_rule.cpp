/*
 * Chooses the window's title style from two values, without GTK calls.
 */
#include "host/title_bar_rule.h"

#include <cstring>

bool usePlainTitle(bool isX11Screen, const char* windowManagerName) {
  if (!isX11Screen) return false;
  return windowManagerName == nullptr || std::strcmp(windowManagerName, "GNOME Shell") != 0;
}
