#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_tree.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

// The outline in a bottom sheet: the outline spec's title, the level controls over the sheet's own expanded set (set
// once, as initialOutlineExpandedIds says), a divider and the node tree, in the rail's rows (LineItemOutlineNodeRow:
// the second line, the warning badge, the active tint and a chevron that opens or shuts a parent in the sheet alone),
// children shown while their parent is expanded. Tapping a node raises `onPick` with its id. Main loop only.
class OutlineSheetContent : public Gtk::Box {
 public:
  OutlineSheetContent(LineItemOutlineSpec spec, std::function<void(const std::string&)> onPick);
  ~OutlineSheetContent() override;

  [[nodiscard]] const std::unordered_set<std::string>& expanded() const { return expanded_; }
  [[nodiscard]] OutlineLevelControls& levelControls() { return controls_; }

 private:
  void bindTree();

  LineItemOutlineSpec spec_;
  std::function<void(const std::string&)> onPick_;
  std::unordered_set<std::string> expanded_;
  Gtk::Box header_;
  Gtk::Label title_;
  OutlineLevelControls controls_;
  Gtk::Separator divider_;
  LineItemOutlineTree tree_;
};

// The button that opens the outline where a rail does not fit: outlined, named "<keyPrefix>sheet_button", the outline
// spec's icon and label on one line. A press opens a modal bottom sheet at 60 % of the window's height, dragged between
// 30 % and 90 %, holding an OutlineSheetContent; a node tapped there closes the sheet and reaches the outline
// spec's onSelect. The sheet belongs to the button: when the button goes, the sheet closes and nothing is selected.
class LineItemOutlineSheetButton : public Gtk::Button {
 public:
  static constexpr double kOpenFraction = 0.6;
  static constexpr double kMinFraction = 0.3;
  static constexpr double kMaxFraction = 0.9;

  LineItemOutlineSheetButton();
  ~LineItemOutlineSheetButton() override;

  void bind(LineItemOutlineSpec spec);

 protected:
  void on_clicked() override;

 private:
  [[nodiscard]] static platform::Future<void> open(LineItemOutlineSheetButton* button,
                                                   platform::CancellationToken owner, LineItemOutlineSpec spec);

  LineItemOutlineSpec spec_;
  Gtk::Box row_;
  Gtk::Label* icon_ = nullptr;
  std::string iconName_;
  Gtk::Label label_;
  std::function<void()> closeSheet_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
