#pragma once

// Runs the default GMainContext from a test until a future completes or a condition holds. With a VirtualClock
// installed (and its auto-advance on), an idle loop (no worker job running either) jumps straight to the next
// virtual timer, so waits of seconds take no real time.

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/async/worker.h"

namespace tessarel::test {

using namespace std::chrono_literals;

namespace detail {

// One step of the loop: ready work first, then a virtual timer, else block until a real source wakes us.
inline void iterateLoop() {
  if (g_main_context_pending(nullptr)) {
    g_main_context_iteration(nullptr, FALSE);
    return;
  }
  // A loop waiting for a worker job is not idle: its result may come before the next timer would.
  auto* virtual_clock = dynamic_cast<platform::VirtualClock*>(&platform::Clock::current());
  if (virtual_clock && virtual_clock->autoAdvance() && platform::sharedPoolJobsRunning() == 0 &&
      virtual_clock->advanceToNextTimer())
    return;
  g_main_context_iteration(nullptr, TRUE);
}

}  // namespace detail

// How long a wait gives up after by default. Sanitized programs run several times slower, a full parallel run on a
// busy machine slower again, and a bound only ends a wait whose condition never comes, so the longer one costs a
// passing test nothing.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr std::chrono::milliseconds kDefaultLoopBound = 60s;
#else
inline constexpr std::chrono::milliseconds kDefaultLoopBound = 20s;
#endif

// Iterates the loop until `condition` holds; false when `bound` (real time) passes first.
inline bool runLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = kDefaultLoopBound) {
  bool timed_out = false;
  GSource* guard = g_timeout_source_new(static_cast<guint>(bound.count()));
  g_source_set_callback(
      guard,
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &timed_out, nullptr);
  g_source_attach(guard, nullptr);
  bool satisfied = condition();
  while (!satisfied && !timed_out) {
    detail::iterateLoop();
    satisfied = condition();
  }
  g_source_destroy(guard);
  g_source_unref(guard);
  return satisfied;
}

// Iterates the loop until `condition` holds, looking again every 20 ms also when nothing in this process wakes the
// loop (another process's windows or files); false when `bound` (real time) passes first.
inline bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds bound = 20s) {
  const gint64 end = g_get_monotonic_time() + std::chrono::duration_cast<std::chrono::microseconds>(bound).count();
  while (!condition() && g_get_monotonic_time() < end) {
    GSource* wake = g_timeout_source_new(20);
    g_source_set_callback(
        wake, [](gpointer) { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(wake, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(wake);
    g_source_unref(wake);
  }
  return condition();
}

// Runs the loop until it has nothing ready and no job of the shared worker pool is still running (their results
// reach the loop before the pool's count drops), `rounds` times over so that work the last turn started runs too.
inline void runUntilIdle(int rounds = 3) {
  for (int round = 0; round < rounds; ++round)
    runLoopUntil([] { return platform::sharedPoolJobsRunning() == 0 && !g_main_context_pending(nullptr); });
}

// Runs what the loop has ready now, without waiting for anything (at most `maxTurns` turns, so that a source that
// is always ready cannot hold the test).
inline void runPendingEvents(int maxTurns = 10000) {
  for (int turn = 0; turn < maxTurns && g_main_context_pending(nullptr); ++turn)
    g_main_context_iteration(nullptr, FALSE);
}

// One turn of the loop, blocking for nothing.
inline void runOneTurn() { g_main_context_iteration(nullptr, FALSE); }

// The value of `future` once complete; rethrows its error. Past `bound` the test fails and std::runtime_error is
// thrown.
template <class T>
T runUntilComplete(platform::Future<T> future, std::chrono::milliseconds bound = kDefaultLoopBound) {
  if (!runLoopUntil([&future] { return future.isReady(); }, bound)) {
    ADD_FAILURE() << "The future did not complete within " << bound.count() << " ms";
    throw std::runtime_error("The future did not complete in time");
  }
  if constexpr (std::is_void_v<T>) {
    future.get();
  } else {
    return future.get();
  }
}

}  // namespace tessarel::test
