#include "app/screens/assessments/quotes/linked_scroll_group.h"

#include <algorithm>
#include <memory>

namespace tessarel {

namespace {

// What a first-frame callback needs after its viewport's frame: the group, if it is still there.
struct FirstFrame {
  std::weak_ptr<LinkedScrollGroup*> group;
  int ticks = 0;
};

}  // namespace

LinkedScrollGroup::LinkedScrollGroup()
    : adjustment_(Gtk::Adjustment::create(0, 0, 0)), alive_(std::make_shared<LinkedScrollGroup*>(this)) {
  adjustment_->signal_value_changed().connect([this] { handleScroll(); });
}

LinkedScrollGroup::~LinkedScrollGroup() {
  alive_.reset();
  for (Gtk::Viewport* viewport : members_) {
    if (viewport->gobj()) viewport->unset_hadjustment();
  }
}

void LinkedScrollGroup::attach(Gtk::Viewport& viewport) {
  if (std::find(members_.begin(), members_.end(), &viewport) != members_.end()) return;
  members_.push_back(&viewport);
  if (offset_ != 0) {
    // Until its first frame the new row's extent is not known yet and laying it out may clamp the shared value.
    ++pending_;
    gtk_widget_add_tick_callback(GTK_WIDGET(viewport.gobj()), &LinkedScrollGroup::afterFirstFrame,
                                 new FirstFrame{alive_}, &LinkedScrollGroup::firstFrameGone);
  }
  viewport.set_hadjustment(adjustment_);
}

void LinkedScrollGroup::detach(Gtk::Viewport& viewport) {
  const auto found = std::find(members_.begin(), members_.end(), &viewport);
  if (found == members_.end()) return;
  members_.erase(found);
  // A viewport that detaches while gtkmm destroys it has no GTK object left to unset.
  if (viewport.gobj()) viewport.unset_hadjustment();
}

// A tick comes before the frame's layout: the second one follows the first frame the row was laid out in.
gboolean LinkedScrollGroup::afterFirstFrame(GtkWidget*, GdkFrameClock*, gpointer data) {
  return ++static_cast<FirstFrame*>(data)->ticks >= 2 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// Runs once per attached row, after its first frame or when the row went before one: either way the row no longer
// holds the offset back.
void LinkedScrollGroup::firstFrameGone(gpointer data) {
  std::unique_ptr<FirstFrame> frame(static_cast<FirstFrame*>(data));
  const std::shared_ptr<LinkedScrollGroup*> group = frame->group.lock();
  if (!group) return;
  LinkedScrollGroup& self = **group;
  if (--self.pending_ == 0) self.applyOffset();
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
