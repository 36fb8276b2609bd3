#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// One node of an outline rail or sheet ("<keyPrefix><id>"): the outline spec's leading view, the title (bold for a
// parent or the active node, which is also tinted), the second line, the warning badge, and for a parent a chevron
// ("<keyPrefix><id>_toggle", "Collapse" or "Expand") that raises `onToggle`. A press elsewhere raises `onSelect` with
// the node's id. Recycled: bound to one node after another, and unbound (nameless) while it waits. Main loop only.
class LineItemOutlineNodeRow : public Gtk::EventBox {
 public:
  LineItemOutlineNodeRow();
  ~LineItemOutlineNodeRow() override;

  void bind(const LineItemOutlineNode& node, int depth, const LineItemOutlineSpec& spec, bool open,
            const std::string& subtitleText, std::function<void(const std::string&)> onSelect,
            std::function<void(const std::string&)> onToggle);
  // Drops the names and actions, so a waiting row is found by no key and raises nothing.
  void unbind();

  // Tints the row and bolds its title, or takes both back, as the active node moves.
  void setActive(bool active);

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  std::string id_;
  std::string titleText_;
  bool parent_ = false;
  DecoratedBox surface_;
  Gtk::Box row_;
  Gtk::Widget* leading_ = nullptr;
  Gtk::Box texts_;
  Gtk::Label title_;
  Gtk::Label subtitle_;
  OutlineWarningBadge badge_;
  LineItemIconButton chevron_;
  std::function<void(const std::string&)> onSelect_;
  std::function<void(const std::string&)> onToggle_;
};

}  // namespace tessarel
