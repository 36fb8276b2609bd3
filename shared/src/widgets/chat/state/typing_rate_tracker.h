#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/async/clock.h"

namespace tessarel {

// The user's recent typing pace in the composer, which sets how long the inline completion waits. Main loop only.
class TypingRateTracker {
 public:
  static constexpr std::size_t kWindowSize = 8;
  static constexpr std::int64_t kLongestIntervalMs = 2000;

  // Intervals of 0 ms or less (one change notified twice) and pauses over two seconds say nothing of the pace.
  void recordKeystroke(platform::Clock::TimePoint at);
  // The mean of the kept intervals rounded half away from zero; none before two keystrokes.
  [[nodiscard]] std::optional<std::int64_t> msPerChar() const;
  [[nodiscard]] std::optional<platform::Clock::TimePoint> lastKeystrokeAt() const { return lastKeystrokeAt_; }
  [[nodiscard]] const std::deque<std::int64_t>& intervals() const { return intervals_; }

 private:
  std::deque<std::int64_t> intervals_;
  std::optional<platform::Clock::TimePoint> lastKeystrokeAt_;
};

}  // namespace tessarel
