/*
 * Checks usePlainTitle against a table: a plain title needs X11 and a window manager not named
 * exactly "GNOME Shell". Another letter case, a trailing space, or a null name still gives the
 * plain title.
 */
#include "host/title_bar_rule.h"

#include <gtest/gtest.h>

namespace {

TEST(TitleBarRule, APlainTitleOnlyOnX11UnderAnotherWindowManagerThanGnomeShell) {
  const struct {
    bool isX11;
    const char* windowManager;
    bool plainTitle;
  } cases[] = {
      {true, "Xfwm4", true},         {true, "unknown", true},     {true, nullptr, true},
      {true, "GNOME Shell", false},  {true, "gnome shell", true}, {true, "GNOME Shell ", true},
      {false, "GNOME Shell", false}, {false, "Xfwm4", false},     {false, nullptr, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(usePlainTitle(c.isX11, c.windowManager), c.plainTitle)
        << "x11=" << c.isX11 << " wm=" << (c.windowManager ? c.windowManager : "(none)");
  }
}

}  // namespace
