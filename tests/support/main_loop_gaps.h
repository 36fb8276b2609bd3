#pragma once

// The longest time the main loop went without turning while a watch was on: a tick of the highest priority is due
// every couple of milliseconds, so the longest wait between two ticks is the longest that anything held the loop,
// a frame that could not be drawn. For window tests to report and benchmarks to measure; it asserts nothing.

#include <glib.h>

#include <algorithm>
#include <cstdint>

namespace tessarel::test {

class MainLoopGaps {
 public:
  MainLoopGaps() {
    last_ = g_get_monotonic_time();
    source_ = g_timeout_add_full(G_PRIORITY_HIGH, 2, &MainLoopGaps::tick, this, nullptr);
  }
  ~MainLoopGaps() { g_source_remove(source_); }
  MainLoopGaps(const MainLoopGaps&) = delete;
  MainLoopGaps& operator=(const MainLoopGaps&) = delete;

  // Milliseconds.
  [[nodiscard]] double longest() const { return static_cast<double>(longest_) / 1000.0; }
  void reset() {
    last_ = g_get_monotonic_time();
    longest_ = 0;
  }

 private:
  static gboolean tick(gpointer data) {
    auto* self = static_cast<MainLoopGaps*>(data);
    const std::int64_t now = g_get_monotonic_time();
    self->longest_ = std::max(self->longest_, now - self->last_);
    self->last_ = now;
    return G_SOURCE_CONTINUE;
  }

  std::int64_t last_ = 0;
  std::int64_t longest_ = 0;
  guint source_ = 0;
};

}  // namespace tessarel::test
