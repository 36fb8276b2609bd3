#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <string>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"

namespace Gtk {
class Label;
}

namespace tessarel {

class DecoratedBox;

// One node of an outline rail or sheet ("<keyPrefix><id>"): the outline spec's leading view, the title (bold for a
// parent or the active node, which is also tinted), the second line, the warning badge, and for a parent a chevron
// ("<keyPrefix><id>_toggle", "Collapse" or "Expand") that raises `onToggle`. A press elsewhere raises `onSelect` with
// the node's id. Made anew for each build of the tree; main loop only.
class LineItemOutlineNodeRow : public Gtk::EventBox {
 public:
  LineItemOutlineNodeRow(const LineItemOutlineNode& node, int depth, const LineItemOutlineSpec& spec, bool open,
                         const std::string& subtitleText, std::function<void(const std::string&)> onSelect,
                         std::function<void(const std::string&)> onToggle);

  // Tints the row and bolds its title, or takes both back, as the active node moves.
  void setActive(bool active);
  void setOnSelect(std::function<void(const std::string&)> onSelect) { onSelect_ = std::move(onSelect); }

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  std::string id_;
  std::string titleText_;
  bool parent_ = false;
  DecoratedBox* surface_ = nullptr;
  Gtk::Label* title_ = nullptr;
  std::function<void(const std::string&)> onSelect_;
};

}  // namespace tessarel
