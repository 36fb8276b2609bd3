#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_environment.h"
#include "app/services/review_mode/review_list_rules.h"

namespace tessarel {

struct ReviewApprovalButtonInputs {
  std::string id;
  ReviewApprovalScope scope = ReviewApprovalScope::item;
  bool approved = false;
  std::optional<std::string> caption;  // leads the tooltip while approved
  std::function<void(bool approved)> onChanged;
  bool compact = false;  // the grid's icon button
};

// The approve or unapprove control of a row ("review_item_<id>", "review_group_<id>"): filled "Approve" ("Approve
// all" for a group) while open, outlined "Approved" once approved; a press asks for the other state. Holds nothing
// beyond its inputs, so a recycled row rebinds it.
class ReviewApprovalButton : public Gtk::Button {
 public:
  ReviewApprovalButton();

  void bind(ReviewApprovalButtonInputs inputs);

  [[nodiscard]] std::string labelText() const { return label_.get_text(); }

 private:
  void rebind();

  LineItemViewEnvironment environment_;
  ReviewApprovalButtonInputs inputs_;
  Gtk::Box face_;
  Gtk::Label* icon_ = nullptr;
  Gtk::Label label_;
};

}  // namespace tessarel
