/*
 * Turns keystroke times into a mean interval over a sliding window of the latest usable gaps, in
 * whole milliseconds.
 */
#include "shared/src/widgets/chat/state/typing_rate_tracker.h"

#include <chrono>
#include <numeric>

namespace tessarel {

void TypingRateTracker::recordKeystroke(platform::Clock::TimePoint at) {
  const std::optional<platform::Clock::TimePoint> previous = lastKeystrokeAt_;
  // Moved on even when the interval is then discarded, so the first key after a long pause starts
  // a fresh measurement.
  lastKeystrokeAt_ = at;
  if (!previous) return;
  const std::int64_t interval = std::chrono::duration_cast<std::chrono::milliseconds>(at - *previous).count();
  if (interval <= 0 || interval > kLongestIntervalMs) return;
  intervals_.push_back(interval);
  while (intervals_.size() > kWindowSize) intervals_.pop_front();
}

std::optional<std::int64_t> TypingRateTracker::msPerChar() const {
  if (intervals_.empty()) return std::nullopt;
  const std::int64_t sum = std::accumulate(intervals_.begin(), intervals_.end(), std::int64_t{0});
  const auto count = static_cast<std::int64_t>(intervals_.size());
  // Rounds in integers: 100 and 101 sum to 201, and (402 + 2) / 4 gives 101.
  return (2 * sum + count) / (2 * count);  // intervals are positive, so half up is half away from zero
}

}  // namespace tessarel
