#include "app/screens/assessments/quotes/linked_scroll_group.h"

#include <algorithm>

namespace tessarel {

LinkedScrollGroup::LinkedScrollGroup() : adjustment_(Gtk::Adjustment::create(0, 0, 0)) {
  scrolled_ = adjustment_->signal_value_changed().connect([this] { handleScroll(); });
}

LinkedScrollGroup::~LinkedScrollGroup() {
  scope_.cancel();
  // A scrollbar may hold the adjustment on after the group.
  scrolled_.disconnect();
  for (const Member& member : members_) {
    if (member.viewport->gobj()) member.viewport->unset_hadjustment();
  }
}

void LinkedScrollGroup::attach(Gtk::Viewport& viewport) {
  if (memberOf(viewport) != members_.end()) return;
  Member& member = members_.emplace_back(Member{&viewport});
  if (offset_ != 0) {
    // Until it has been laid out the new row's extent is not known, and laying it out may clamp the shared value.
    member.tick = viewport.add_tick_callback(
        [this, token = scope_.token(), row = &viewport](const Glib::RefPtr<Gdk::FrameClock>&) {
          return !token.isCancelled() && awaitLayout(*row);
        });
  }
  viewport.set_hadjustment(adjustment_);
}

void LinkedScrollGroup::detach(Gtk::Viewport& viewport) {
  const auto found = memberOf(viewport);
  if (found == members_.end()) return;
  const unsigned tick = found->tick;
  members_.erase(found);
  // A viewport that detaches while gtkmm destroys it has no GTK object left to unset, and its tick went with it.
  if (viewport.gobj()) {
    if (tick != 0) viewport.remove_tick_callback(tick);
    viewport.unset_hadjustment();
  }
  // A row that went before its layout no longer holds the offset back.
  if (tick != 0) laidOut();
}

std::vector<LinkedScrollGroup::Member>::iterator LinkedScrollGroup::memberOf(const Gtk::Viewport& viewport) {
  return std::find_if(members_.begin(), members_.end(),
                      [&viewport](const Member& member) { return member.viewport == &viewport; });
}

bool LinkedScrollGroup::syncing() const {
  return syncing_ ||
         std::any_of(members_.begin(), members_.end(), [](const Member& member) { return member.tick != 0; });
}

// A tick comes before the frame's layout: the second one follows the first frame the row was laid out in. True
// while the row still waits.
bool LinkedScrollGroup::awaitLayout(Gtk::Viewport& viewport) {
  const auto found = memberOf(viewport);
  if (found == members_.end()) return false;
  if (++found->frames < 2) return true;
  found->tick = 0;
  laidOut();
  return false;
}

void LinkedScrollGroup::laidOut() {
  if (!syncing()) applyOffset();
}

void LinkedScrollGroup::applyOffset() {
  const double lowest = adjustment_->get_lower();
  const double highest = std::max(lowest, adjustment_->get_upper() - adjustment_->get_page_size());
  const double target = std::clamp(offset_, lowest, highest);
  if (adjustment_->get_value() == target) return;
  syncing_ = true;
  try {
    adjustment_->set_value(target);
  } catch (...) {
    syncing_ = false;
    throw;
  }
  syncing_ = false;
}

void LinkedScrollGroup::handleScroll() {
  if (syncing()) return;
  offset_ = adjustment_->get_value();
}

void LinkedScrollGroup::scrollBy(double delta) {
  const double highest = std::max(0.0, adjustment_->get_upper() - adjustment_->get_page_size());
  adjustment_->set_value(std::clamp(adjustment_->get_value() + delta, adjustment_->get_lower(), highest));
}

}  // namespace tessarel
