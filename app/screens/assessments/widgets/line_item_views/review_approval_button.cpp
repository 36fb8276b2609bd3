/*
 * Draws an approve or unapprove button from the last inputs it was given. `bind` stores the inputs
 * and `rebind` builds the whole face from them, so the environment's callback can redraw it
 * without the owner. A click only reports the opposite of the stored state; the face changes when
 * the owner binds the new one.
 */
#include "app/screens/assessments/widgets/line_item_views/review_approval_button.h"

#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// The caption appears only once approved, on a line above the hint.
std::string tooltipFor(const ReviewApprovalButtonInputs& inputs) {
  const bool group = inputs.scope == ReviewApprovalScope::group;
  if (!inputs.approved) return group ? "Approve all items in this group" : "Approve item";
  const std::string unapprove = group ? "Tap to unapprove all items in this group" : "Tap to unapprove";
  return inputs.caption ? *inputs.caption + "\n" + unapprove : unapprove;
}

}  // namespace

ReviewApprovalButton::ReviewApprovalButton()
    : environment_(*this, [this] { rebind(); }), face_(Gtk::ORIENTATION_HORIZONTAL, 6) {
  set_valign(Gtk::ALIGN_CENTER);
  set_focus_on_click(false);
  face_.pack_start(label_, Gtk::PACK_SHRINK);
  add(face_);
  signal_clicked().connect([this] {
    if (!inputs_.onChanged) return;
    std::function<void(bool)> onChanged = inputs_.onChanged;  // the call may rebind this button
    onChanged(!inputs_.approved);
  });
  show_all();
}

void ReviewApprovalButton::bind(ReviewApprovalButtonInputs inputs) {
  inputs_ = std::move(inputs);
  rebind();
}

void ReviewApprovalButton::rebind() {
  const ThemeData& theme = environment_.theme();
  const bool group = inputs_.scope == ReviewApprovalScope::group;
  // An id of "7" gives "review_group_7" or "review_item_7".
  set_name(std::string("review_") + (group ? "group" : "item") + "_" + inputs_.id);
  nameIconControl(*this, tooltipFor(inputs_));
  delete icon_;  // leaves the face as it goes
  icon_ = makeMaterialIcon(inputs_.approved ? "check" : "task_alt", inputs_.compact ? 16 : 18);
  face_.pack_start(*icon_, Gtk::PACK_SHRINK);
  // `pack_start` puts the new icon after the label, so it is moved to the front.
  face_.reorder_child(*icon_, 0);
  // The constructor's `show_all` ran before this icon existed, so it must be shown itself.
  icon_->show();
  const std::string text = inputs_.approved ? "Approved" : (group ? "Approve all" : "Approve");
  label_.set_text(text);
  label_.set_visible(!inputs_.compact);
  if (!inputs_.compact) {
    label_.set_markup(styledText(text, theme.textTheme.labelLarge,
                                 inputs_.approved ? theme.colorScheme.primary : theme.colorScheme.onPrimary));
  }
  // Compact asks for a 32 by 32 square; otherwise the width follows the content and the height is
  // at least 44.
  set_size_request(inputs_.compact ? 32 : -1, inputs_.compact ? 32 : 44);
  const Glib::RefPtr<Gtk::StyleContext> style = get_style_context();
  if (inputs_.approved) {
    // The button is reused across binds, so the class from an unapproved state has to be taken off
    // again.
    style->remove_class("suggested-action");
  } else {
    style->add_class("suggested-action");
  }
}

}  // namespace tessarel
