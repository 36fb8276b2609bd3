/*
 * Connects a row's taps, menu choices and held widgets to the inputs a subclass returns from
 * rowInputs(). The layout for a width goes through bindLayout, which calls bindShown the first
 * time that layout is needed; after new data, forgetLayouts has to come first or the old binding
 * stays.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_row_view.h"

#include <vector>

namespace tessarel {

LineItemRowView::LineItemRowView() : environment_(*this, [this] { rebind(); }) { set_visible_window(false); }

LineItemRowView::~LineItemRowView() = default;

void LineItemRowView::tapped() {
  if (!rowInputs().onTap) return;
  // Copied so that the function being run stays alive if it replaces the inputs that held it.
  const std::function<void()> onTap = rowInputs().onTap;
  onTap();
}

void LineItemRowView::forgetLayouts() { narrowBound_ = wideBound_ = false; }

void LineItemRowView::bindLayout(bool wide) {
  if (!item_) return;
  bool& bound = wide ? wideBound_ : narrowBound_;
  if (bound) return;
  // Set before bindShown, so a nested call for the same layout returns at once.
  bound = true;
  bindShown(wide);
}

void LineItemRowView::choose(const std::string& value) {
  const LineItemRowInputs& in = rowInputs();
  dispatchLineItemRowAction(
      value, item_,
      {.onEdit = in.onEdit, .onCreateChild = in.onCreateChild, .onDelete = in.onDelete, .onDetails = in.onDetails},
      scope_);
}

void LineItemRowView::placeHeldViews(bool wide, Gtk::Box* narrowTrailing, Gtk::Box* wideTrailing,
                                     Gtk::Box* narrowReview, Gtk::Box* wideReview, bool placed) {
  const LineItemRowInputs& in = rowInputs();
  placeLineItemRowView(in.trailing, placed ? (wide ? wideTrailing : narrowTrailing) : nullptr,
                       {narrowTrailing, wideTrailing});
  placeLineItemRowView(in.reviewButton, placed ? (wide ? wideReview : narrowReview) : nullptr,
                       {narrowReview, wideReview});
  if (narrowReview) narrowReview->set_visible(in.reviewButton && placed && !wide);
}

void LineItemRowView::placeDragHandle(LineItemRowParts* shown, std::initializer_list<LineItemRowParts*> layouts) {
  std::vector<Gtk::Box*> slots;
  for (LineItemRowParts* parts : layouts) {
    if (parts) slots.push_back(&parts->handleSlot);
  }
  Gtk::Box* target = shown ? &shown->handleSlot : nullptr;
  for (Gtk::Box* slot : slots) {
    // Slots other than the target are given null; one left without children is hidden and takes no
    // room.
    placeLineItemRowView(slot == target ? rowInputs().dragHandle : nullptr, slot, {slot});
    slot->set_visible(!slot->get_children().empty());
  }
}

bool LineItemRowView::on_button_release_event(GdkEventButton* event) {
  // Other buttons pass on; returning true below ends the event here.
  if (event->button != 1) return false;
  tapped();
  return true;
}

}  // namespace tessarel
