#pragma once

#include <sigc++/signal.h>

#include "platform/async/clock.h"

namespace tessarel {

// The selected tab of one tab set, shared by every view that shows the set (a header's tab bar, the pages, a bottom
// bar). The index moves at once; an animated move also reports that it is animating until kAnimation has passed on
// the Clock, so views can tell a jump from a slide. Listeners hear every change of the index and the end of an
// animation. Views never own it: the screen that makes one replaces it (a new object) when the tab count changes,
// and rebuilds the views that showed the old one. Main loop only.
class TabController {
 public:
  static constexpr platform::Clock::Duration kAnimation{300};

  // `length` is at least 1; the index is clamped into the set.
  explicit TabController(int length, int initialIndex = 0);
  TabController(const TabController&) = delete;
  TabController& operator=(const TabController&) = delete;

  [[nodiscard]] int length() const { return length_; }
  [[nodiscard]] int index() const { return index_; }
  // The index before the last move.
  [[nodiscard]] int previousIndex() const { return previousIndex_; }
  [[nodiscard]] bool isAnimating() const { return animation_.isActive(); }

  // Moves without animating (clamped); a move to the current index changes nothing.
  void setIndex(int index);
  // Moves and animates (clamped); nothing when already there.
  void animateTo(int index);

  // Changes only.
  [[nodiscard]] sigc::signal<void()>& signalChanged() { return changed_; }

 private:
  void move(int index, bool animate);

  int length_;
  int index_;
  int previousIndex_;
  platform::Timer animation_;
  sigc::signal<void()> changed_;
};

}  // namespace tessarel
