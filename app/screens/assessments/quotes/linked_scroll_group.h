#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/viewport.h>
#include <sigc++/connection.h>

#include <cstddef>
#include <vector>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

// The sideways position that every row of one comparison grid shares: all rows scroll their viewports through one
// adjustment, so a scroll anywhere moves every row in the same frame without a jump per row. The offset the user
// chose is kept apart from the adjustment, which a viewport that is still being laid out may clamp; a viewport
// attached while the offset is not 0 is brought back to it once it has been laid out (a frame-clock tick of the
// row's, owned by the group: a group that goes first leaves the ticks nothing to do). Main loop only; viewports
// detach themselves before they go.
class LinkedScrollGroup {
 public:
  LinkedScrollGroup();
  ~LinkedScrollGroup();
  LinkedScrollGroup(const LinkedScrollGroup&) = delete;
  LinkedScrollGroup& operator=(const LinkedScrollGroup&) = delete;

  void attach(Gtk::Viewport& viewport);
  void detach(Gtk::Viewport& viewport);

  [[nodiscard]] const Glib::RefPtr<Gtk::Adjustment>& adjustment() const { return adjustment_; }
  // The offset the user scrolled to, which survives rebuilt rows.
  [[nodiscard]] double offset() const { return offset_; }
  // Set while the group moves the rows itself or waits for a row's layout, so that the move is not taken for the
  // user's.
  [[nodiscard]] bool syncing() const;
  [[nodiscard]] std::size_t size() const { return members_.size(); }
  // Moves every row by `delta` pixels, within the rows' extent.
  void scrollBy(double delta);

 private:
  struct Member {
    Gtk::Viewport* viewport;
    // The row's tick while it waits for its first layout, else 0.
    unsigned tick = 0;
    int frames = 0;
  };

  [[nodiscard]] std::vector<Member>::iterator memberOf(const Gtk::Viewport& viewport);
  [[nodiscard]] bool awaitLayout(Gtk::Viewport& viewport);
  void laidOut();
  void applyOffset();
  void handleScroll();

  Glib::RefPtr<Gtk::Adjustment> adjustment_;
  std::vector<Member> members_;
  double offset_ = 0;
  bool syncing_ = false;
  sigc::connection scrolled_;
  // The rows' ticks, which outlive the group on rows that stay.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
