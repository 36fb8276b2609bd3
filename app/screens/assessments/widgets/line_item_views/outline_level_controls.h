#pragma once

#include <gtkmm/box.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/services/line_items/line_item_outline.h"

namespace tessarel {

// Levels held by an owner other than an outline (the hierarchical list's state): where they stand and how to move
// them. The owner binds again after each operation.
struct OutlineLevelOperations {
  int currentLevel = 0;
  int maxLevel = 0;
  bool canCollapse = false;
  std::function<void()> expandOneLevel;
  std::function<void()> collapseOneLevel;
  std::function<void()> expandAll;
  std::function<void()> collapseAll;
};

// The outline's level controls over an expanded set that its owner (a rail or a sheet) holds: a collapse button
// ("<prefix>collapse_level": a press collapses one level, a long press all), the text "<current>/<max>" and an expand
// button ("<prefix>expand_level": one level, or all on a long press). A disabled button reacts to neither; a long
// press never also clicks. Nothing is shown while no node has children. After every change the set is changed in
// place and `onChanged` runs (the owner rebuilds and binds again). Main loop only.
class OutlineLevelControls : public Gtk::Box {
 public:
  OutlineLevelControls();

  // The nodes and the set are held by reference until the next bind; both must outlive it.
  void bind(const std::vector<LineItemOutlineNode>& nodes, std::unordered_set<std::string>& expanded,
            std::function<void()> onChanged, const std::string& keyPrefix);
  // The same controls over the owner's levels.
  void bind(OutlineLevelOperations operations, const std::string& keyPrefix);

  // The level operations: one level adds the parents at the current level (or removes those at the deepest
  // expanded depth) and tells the owner only when there were some; all adds every parent (or empties the set) and
  // always tells.
  void expandOneLevel();
  void expandAll();
  void collapseOneLevel();
  void collapseAll();

  [[nodiscard]] std::string levelText() const { return level_.get_text(); }
  [[nodiscard]] LineItemIconButton& collapseButton() { return collapse_; }
  [[nodiscard]] LineItemIconButton& expandButton() { return expand_; }
  [[nodiscard]] const Glib::RefPtr<Gtk::GestureLongPress>& collapseLongPress() const { return collapseLong_; }
  [[nodiscard]] const Glib::RefPtr<Gtk::GestureLongPress>& expandLongPress() const { return expandLong_; }

 private:
  void refresh();
  void changed();

  const std::vector<LineItemOutlineNode>* nodes_ = nullptr;
  std::unordered_set<std::string>* expanded_ = nullptr;
  std::function<void()> onChanged_;
  std::optional<OutlineLevelOperations> operations_;
  LineItemIconButton collapse_;
  Gtk::Label level_;
  LineItemIconButton expand_;
  Glib::RefPtr<Gtk::GestureLongPress> collapseLong_;
  Glib::RefPtr<Gtk::GestureLongPress> expandLong_;
  bool swallowClick_ = false;
};

// "⚠ <count>" on the error container, after a node's name when it has warnings.
class OutlineWarningBadge : public LineItemChip {
 public:
  void bind(int warningCount);
};

}  // namespace tessarel
