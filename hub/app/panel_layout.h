#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hub/models/panel_stack.h"

// What the panel host decides without a window: where the layers go for its width, and how it keeps the stack and
// the location's query in step. Toolkit-free; main loop only.
namespace cadix {

enum class PanePlacement { dockedRight, dockedBottom, fullScreen };

// 1280 and wider docks a pane right, 900 and wider below, narrower covers the page.
[[nodiscard]] PanePlacement panePlacementFor(double width);

inline constexpr int kDockedRightPaneWidth = 420;
inline constexpr int kDockedBottomPaneHeight = 300;
inline constexpr int kInspectorWidth = 480;
inline constexpr double kSheetScrimOpacity = 0.45;
inline constexpr int kToastBottomGap = 28;
inline constexpr int kToastFadeMs = 220;

// The widest a sheet may be: 660 for the capture sheet, 560 for every other.
[[nodiscard]] int sheetMaxWidth(const PanelRequest& sheet);
// 90 % of the window's height.
[[nodiscard]] int sheetMaxHeight(double windowHeight);

// The second line of an inspector's chrome: the titles of every inspector but the newest, oldest first, joined by
// "  ›  "; empty with fewer than two.
[[nodiscard]] std::string inspectorTrailText(const std::vector<PanelRequestPtr>& trail);

// Keeps the controller's stack and the location's query in step in both directions. While one direction's effect
// is pending (until `settle`, after the frame), neither direction starts again: the router's rebuild after a
// replacement does not parse the location back, and a stack set from the location writes nothing.
class PanelUrlSync {
 public:
  // The stack to hand to `setFromUrl` after the frame, or none when the location's panels are the stack already.
  [[nodiscard]] std::optional<PanelStack> fromUrl(const std::string& location, const PanelStack& current);
  // The location to replace the current one with, or none when its query says the stack already. Without any
  // query key left, the location is its path (and fragment) with no "?".
  [[nodiscard]] std::optional<std::string> toUrl(const std::string& location, const PanelStack& stack);
  void settle() { syncing_ = false; }
  [[nodiscard]] bool syncing() const { return syncing_; }

 private:
  bool syncing_ = false;
};

}  // namespace cadix
