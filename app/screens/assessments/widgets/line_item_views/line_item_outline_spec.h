#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/services/line_items/line_item_outline.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// What an outline rail or sheet shows and does. The line-item list's outline: title and label "Outline", key prefix
// "line_item_outline_node_", parents start expanded; the review outline: "Review outline", the step's title,
// "review_outline_step_", only the path to the selected step.
struct LineItemOutlineSpec {
  std::vector<LineItemOutlineNode> nodes;
  std::optional<std::string> selectedId;
  std::function<void(const std::string& nodeId)> onSelect;
  std::string title = "Outline";
  std::string buttonLabel = "Outline";
  std::string buttonIcon = "account_tree";  // icon-font name
  // A node's leading view and second line; none uses the rail's defaults.
  std::function<Gtk::Widget*(const LineItemOutlineNode&)> leadingBuilder;
  std::function<std::string(const LineItemOutlineNode&)> subtitleBuilder;
  std::string keyPrefix = "line_item_outline_node_";
  // Parents start expanded (and parents appearing later are expanded too).
  bool expandAllByDefault = true;
};

// The expanded set a rail or sheet starts with: every parent when parents start expanded, else the ancestors of the
// selected node (empty without a selection or when it is not in the outline).
[[nodiscard]] std::unordered_set<std::string> initialOutlineExpandedIds(const LineItemOutlineSpec& spec);

}  // namespace tessarel
