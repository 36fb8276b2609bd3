#pragma once

// What the benchmarks measure around the main loop: a future run to its end, the longest stall of the loop, the
// process's peak resident size, and a private scratch folder of the run.

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>

#include "platform/async/future.h"

namespace tessarel::bench {

// Iterates the default main context until `future` is complete; its value, or its error rethrown.
template <class T>
T runLoopUntilReady(platform::Future<T> future) {
  while (!future.isReady()) g_main_context_iteration(nullptr, TRUE);
  if constexpr (std::is_void_v<T>) {
    future.get();
  } else {
    return future.get();
  }
}

// The process's peak resident size in KiB ("VmHWM"), after an optional reset to the current size.
inline long peakResidentKib(bool reset) {
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

// A new folder of this run in the temporary directory, never a fixed shared path; empty when none can be made.
inline std::filesystem::path makeScratchFolder(const char* pattern) {
  gchar* made = g_dir_make_tmp(pattern, nullptr);
  if (made == nullptr) return {};
  std::filesystem::path folder(made);
  g_free(made);
  return folder;
}

// The longest gap between two turns of a 5 ms timeout on the main loop, and how many gaps passed a frame (16 ms),
// for as long as the probe lives.
class LoopStallProbe {
 public:
  LoopStallProbe() : last_(std::chrono::steady_clock::now()) {
    source_ = g_timeout_add(
        5,
        [](gpointer data) -> gboolean {
          auto* self = static_cast<LoopStallProbe*>(data);
          const auto now = std::chrono::steady_clock::now();
          const double gapMs = std::chrono::duration<double, std::milli>(now - self->last_).count();
          self->longestMs_ = std::max(self->longestMs_, gapMs);
          if (gapMs > 16.0) ++self->gapsOverAFrame_;
          self->last_ = now;
          return G_SOURCE_CONTINUE;
        },
        this);
  }
  LoopStallProbe(const LoopStallProbe&) = delete;
  LoopStallProbe& operator=(const LoopStallProbe&) = delete;
  ~LoopStallProbe() { g_source_remove(source_); }

  [[nodiscard]] double longestMs() const { return longestMs_; }
  [[nodiscard]] int gapsOverAFrame() const { return gapsOverAFrame_; }

 private:
  std::chrono::steady_clock::time_point last_;
  double longestMs_ = 0;
  int gapsOverAFrame_ = 0;
  guint source_ = 0;
};

}  // namespace tessarel::bench
