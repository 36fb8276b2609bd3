#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel::platform {

// What one started operation of a fan-out ended in: its value, or the exception it failed with.
template <class T>
struct FanOutOutcome {
  std::optional<T> value;
  std::exception_ptr error;
};

// Starts start(0) … start(count − 1), each returning a Future<T>, with at most `limit` (at least 1) running at once:
// the oldest is awaited before the next one starts, so the outcomes come back in index order, as a one-after-another
// loop gives them. A failure of one is its outcome and the others go on; a cancellation fails the whole fan-out.
// `start` is called on the main loop and must outlive nothing: it is kept by value in the coroutine.
template <class T, class Start>
[[nodiscard]] Future<std::vector<FanOutOutcome<T>>> boundedFanOut(std::size_t count, std::size_t limit, Start start) {
  const std::size_t window = limit == 0 ? 1 : limit;
  std::deque<Future<T>> inFlight;
  std::size_t next = 0;
  std::vector<FanOutOutcome<T>> outcomes;
  outcomes.reserve(count);
  while (outcomes.size() < count) {
    while (next < count && inFlight.size() < window) inFlight.push_back(start(next++));
    Future<T> oldest = std::move(inFlight.front());
    inFlight.pop_front();
    FanOutOutcome<T> outcome;
    try {
      outcome.value.emplace(co_await oldest);
    } catch (...) {
      outcome.error = std::current_exception();
    }
    if (outcome.error && isCancellation(outcome.error)) std::rethrow_exception(outcome.error);
    outcomes.push_back(std::move(outcome));
  }
  co_return outcomes;
}

}  // namespace tessarel::platform
