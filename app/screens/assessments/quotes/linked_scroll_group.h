#pragma once

#include <glibmm/refptr.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/viewport.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace tessarel {

// The sideways position that every row of one comparison grid shares: all rows scroll their viewports through one
// adjustment, so a scroll anywhere moves every row in the same frame without a jump per row. The offset the user
// chose is kept apart from the adjustment, which a viewport that is still being laid out may clamp; a viewport
// attached while the offset is not 0 is brought back to it after its first frame. Main loop only; viewports detach
// themselves before they go.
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
  // Set while the group moves the rows itself, so that the move is not taken for the user's.
  [[nodiscard]] bool syncing() const { return syncing_ || pending_ > 0; }
  [[nodiscard]] std::size_t size() const { return members_.size(); }
  // Moves every row by `delta` pixels, within the rows' extent.
  void scrollBy(double delta);

 private:
  void handleScroll();
  void applyOffset();
  static gboolean afterFirstFrame(GtkWidget* widget, GdkFrameClock* clock, gpointer group);
  static void firstFrameGone(gpointer data);

  Glib::RefPtr<Gtk::Adjustment> adjustment_;
  std::vector<Gtk::Viewport*> members_;
  double offset_ = 0;
  bool syncing_ = false;
  int pending_ = 0;
  // Dropped when the group goes, so that a first-frame callback still waiting finds it gone.
  std::shared_ptr<LinkedScrollGroup*> alive_;
};

}  // namespace tessarel
