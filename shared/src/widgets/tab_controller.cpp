#include "shared/src/widgets/tab_controller.h"

#include <algorithm>

namespace tessarel {

TabController::TabController(int length, int initialIndex)
    : length_(std::max(length, 1)), index_(std::clamp(initialIndex, 0, length_ - 1)), previousIndex_(index_) {}

void TabController::setIndex(int index) { move(index, false); }

void TabController::animateTo(int index) { move(index, true); }

void TabController::move(int index, bool animate) {
  const int target = std::clamp(index, 0, length_ - 1);
  if (target == index_) return;
  previousIndex_ = index_;
  index_ = target;
  animation_.cancel();
  if (animate) {
    // The timer belongs to this controller and goes with it, so the callback never outlives it.
    animation_ = platform::Clock::current().timer(kAnimation, [this] { changed_.emit(); });
  }
  changed_.emit();
}

}  // namespace tessarel
