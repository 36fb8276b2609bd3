#pragma once

#include <gtkmm/label.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

// What the feedback of a drag reads: "3 line items" for a group of more than one, else the item's name, its
// description (each when not empty) or "Line item".
[[nodiscard]] std::string lineItemDragFeedbackLabel(const std::vector<std::shared_ptr<LineItem>>& group);

// The raised card (elevation 6, at most 320 px wide) that follows the pointer while a drag group moves: a stack icon
// for a group, a single one for one item, and one line of lineItemDragFeedbackLabel.
class LineItemDragFeedback : public DecoratedBox {
 public:
  explicit LineItemDragFeedback(const std::vector<std::shared_ptr<LineItem>>& group);

  [[nodiscard]] std::string text() const { return label_.get_text(); }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  Gtk::Label label_;
};

}  // namespace tessarel
