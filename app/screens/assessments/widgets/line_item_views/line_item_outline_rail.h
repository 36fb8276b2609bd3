#pragma once

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_tree.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

// The outline beside a list that has room for it: 260 px, the outline spec's title, the level controls over the rail's
// own expanded set, a close button ("<keyPrefix>close", "Hide outline") and the node tree (rows "<keyPrefix><id>", the
// active one tinted and bold; only those in view are made). Tapping a row hands its id to the outline spec's onSelect;
// the rail changes neither its highlight nor its expansion on a tap, the owner answers with a new spec. Each new spec
// opens the active node's path and, when parents start expanded, the parents it did not have before, leaving those the
// user shut; a new active node is brought to the middle over 200 ms. Main loop only.
class LineItemOutlineRail : public Gtk::Box {
 public:
  explicit LineItemOutlineRail(std::function<void()> onClose);
  ~LineItemOutlineRail() override;

  void bind(LineItemOutlineSpec spec);
  // Marks another node active, as a bind with only the selected id changed would: its ancestors open and it
  // comes to the middle. Without binding every node again, as it happens on scroll steps.
  void select(const std::optional<std::string>& id);

  [[nodiscard]] const std::unordered_set<std::string>& expanded() const { return expanded_; }
  [[nodiscard]] OutlineLevelControls& levelControls() { return controls_; }
  [[nodiscard]] Gtk::ScrolledWindow& scroller() { return tree_; }
  [[nodiscard]] LineItemOutlineTree& tree() { return tree_; }

 protected:
  // Always the rail's width, whatever its rows would like.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;

 private:
  // The level controls and the tree, from the outline and the open set.
  void bindNodes();
  void bindTree();
  void toggle(const std::string& id);
  void revealActiveNode();
  // The active node's scroll value that brings it to the middle, from the heights known now.
  [[nodiscard]] std::optional<double> revealTarget();
  void applyTheme();
  void bindTitle();

  std::function<void()> onClose_;
  std::optional<LineItemOutlineSpec> spec_;
  std::unordered_set<std::string> expanded_;
  DecoratedBox surface_;
  Gtk::Box header_;
  Gtk::Label title_;
  OutlineLevelControls controls_;
  LineItemIconButton close_;
  Gtk::Separator divider_;
  LineItemOutlineTree tree_;
  double revealFrom_ = 0;
  double revealTo_ = 0;
  FrameAnimation reveal_;
  guint revealTick_ = 0;
  int revealFrames_ = 0;
};

}  // namespace tessarel
