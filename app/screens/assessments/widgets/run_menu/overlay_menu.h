#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

struct CustomPrompt;

// What a run menu row stands for: the plain run ("run-assessment") or one of the company's prompts.
using OverlayMenuValue = std::variant<std::string, std::shared_ptr<CustomPrompt>>;

struct OverlayMenuItem {
  // None for a divider.
  std::optional<OverlayMenuValue> value;
  // The row's content, made when the menu opens (a managed widget).
  std::function<Gtk::Widget*()> child;
  bool isDivider = false;
  // The row's widget name.
  std::string name;
};

// One open menu. `result` completes once: with the value of the row tapped, or none when it was closed otherwise;
// `close` closes it with none, and does nothing after the first close.
struct OverlayMenu {
  platform::Future<std::optional<OverlayMenuValue>> result;
  std::function<void()> close;
};

struct OverlayMenuRect {
  double x = 0, y = 0, width = 0, height = 0;
};

// Where the menu goes over a screen (the window's overlay) of `screenWidth` by `screenHeight`, for the anchor (the
// trigger's rectangle, already shifted by the offset): 300 wide, its left edge the anchor's clamped to 8 ..
// screenWidth − 308 (8 on a screen narrower than 316); 4 below the anchor's bottom, or with `openUpwards` its
// bottom 4 above the anchor's top; at most half the screen high.
struct OverlayMenuPlacement {
  int left = 0;
  // From the screen's top, or with `openUpwards` from its bottom.
  int top = 0;
  std::optional<int> bottom;
  int maxHeight = 0;

  friend bool operator==(const OverlayMenuPlacement&, const OverlayMenuPlacement&) = default;
};
inline constexpr int kOverlayMenuWidth = 300;
[[nodiscard]] OverlayMenuPlacement placeOverlayMenu(const OverlayMenuRect& anchor, int screenWidth, int screenHeight,
                                                    bool openUpwards);

// Shows `items` in a menu ("overlay_menu") at `trigger`, over a transparent barrier across the window's outermost
// overlay (a tap on it closes the menu with none), in one overlay entry. A trigger that is not on screen or has no
// overlay above it shows nothing: the result is none at once and `close` does nothing. Main loop only.
[[nodiscard]] OverlayMenu showOverlayMenu(Gtk::Widget& trigger, std::vector<OverlayMenuItem> items, double offsetX,
                                          double offsetY, bool openUpwards);

}  // namespace tessarel
