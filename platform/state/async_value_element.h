#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "platform/state/value_element.h"

namespace tessarel::platform {

// The default retry policy of a failing asynchronous load: after the failure of attempt n (0-based) the load runs
// again after kFirstRetryDelay * 2^n, at most kMaxRetryDelay, for at most kMaxRetries retries.
inline constexpr int kMaxRetries = 10;
inline constexpr std::chrono::milliseconds kFirstRetryDelay{200};
inline constexpr std::chrono::milliseconds kMaxRetryDelay{6400};

[[nodiscard]] constexpr std::chrono::milliseconds retryDelay(int failedAttempts) {
  auto delay = kFirstRetryDelay;
  for (int i = 0; i < failedAttempts && delay < kMaxRetryDelay; ++i) delay *= 2;
  return std::min(delay, kMaxRetryDelay);
}

// The element of every asynchronous kind. Its state is an AsyncValue; each build starts a load (a Future) whose
// result becomes the state. A failed load is retried by the default policy unless the provider opted out or the
// failure is a cancellation; while a retry is pending the state stays loading. A load superseded by a rebuild, a
// set or a disposal no longer writes.
template <class T>
class AsyncValueElement : public ValueElement<AsyncValue<T>> {
 public:
  using ValueElement<AsyncValue<T>>::ValueElement;

  // The current load, or the settled value or error as a complete Future.
  [[nodiscard]] Future<T> future() {
    this->ensureBuilt();
    const AsyncValue<T>& state = *this->current();
    if (state.isLoading()) {
      if (!waiting_) waiting_.emplace();
      return waiting_->future();
    }
    if (state.hasError()) return Future<T>::failed(state.error()->exception);
    return Future<T>::ready(*state.value());
  }

  // A state set by the notifier itself: never retried; a load in flight no longer writes. A loading or error state
  // keeps the last value.
  void setState(AsyncValue<T> next) {
    ++generation_;
    retryTimer_.cancel();
    failedAttempts_ = 0;
    std::optional<Completer<T>> waiting;
    if (!next.isLoading()) waiting = std::exchange(waiting_, std::nullopt);
    const AsyncValue<T>* previous = this->current();
    this->setValue(previous ? next.keepingValueOf(*previous) : std::move(next), true);
    if (waiting) settle(*waiting, *this->current());
  }

  // A failure of the load after its first value (a stream's error), handled like a failed load.
  void failLoad(AsyncError error) {
    ++generation_;
    loadFailed(std::move(error));
  }

 protected:
  // The kind's build: starts the load.
  [[nodiscard]] virtual Future<T> startLoad() = 0;

  void performBuild() final {
    if (!retrying_) failedAttempts_ = 0;
    retrying_ = false;
    retryTimer_.cancel();
    const std::uint64_t generation = ++generation_;
    const AsyncValue<T>* state = this->current();
    if (!state) {
      this->setValue(AsyncValue<T>::loading(), true);
    } else if (!state->isLoading()) {
      this->setValue(state->asLoading(), !waiting_);
    }
    Future<T> load;
    try {
      load = startLoad();
      if (!load.valid()) throw StateError("The build of " + this->provider().name() + " returned an empty future");
    } catch (...) {
      load = Future<T>::failed(std::current_exception());
    }
    std::weak_ptr<ProviderElementBase> weak = this->weakSelf();
    load.onComplete([weak, generation](const Future<T>& done) {
      auto self = weak.lock();
      if (!self) return;
      auto& element = static_cast<AsyncValueElement&>(*self);
      if (element.isDisposed() || element.generation_ != generation) return;
      if (std::exception_ptr error = done.error()) {
        element.loadFailed(AsyncError{error, {}});
      } else {
        element.loadSucceeded(done.takeValue());
      }
    });
  }

  void releaseState() override {
    ++generation_;
    retryTimer_.cancel();
    if (auto waiting = std::exchange(waiting_, std::nullopt)) {
      waiting->completeError(std::make_exception_ptr(CancelledError()));
    }
    this->clearValue();
  }

 private:
  void loadSucceeded(T value) {
    failedAttempts_ = 0;
    auto waiting = std::exchange(waiting_, std::nullopt);
    this->setValue(AsyncValue<T>::data(std::move(value)), false);
    if (waiting) settle(*waiting, *this->current());
  }

  void loadFailed(AsyncError error) {
    const bool cancelled = error.isCancellation();
    if (!cancelled) this->reportFailure(error);
    if (this->provider().retriesFailedLoads() && !cancelled && failedAttempts_ < kMaxRetries) {
      const auto delay = retryDelay(failedAttempts_);
      ++failedAttempts_;
      const AsyncValue<T>& state = *this->current();
      if (!state.isLoading()) this->setValue(state.asLoading(), false);
      const std::uint64_t generation = generation_;
      std::weak_ptr<ProviderElementBase> weak = this->weakSelf();
      retryTimer_ = Clock::current().timer(delay, [weak, generation] {
        auto self = weak.lock();
        if (!self) return;
        auto& element = static_cast<AsyncValueElement&>(*self);
        if (element.isDisposed() || element.generation_ != generation) return;
        element.retrying_ = true;
        element.rebuild();
      });
      return;
    }
    auto waiting = std::exchange(waiting_, std::nullopt);
    this->setValue(this->current()->asError(error), false);
    if (waiting) waiting->completeError(error.exception);
  }

  static void settle(Completer<T>& waiting, const AsyncValue<T>& state) {
    if (state.hasError()) {
      waiting.completeError(state.error()->exception);
    } else if (const T* value = state.value()) {
      waiting.complete(*value);
    }
  }

  std::uint64_t generation_ = 0;
  int failedAttempts_ = 0;
  bool retrying_ = false;
  Timer retryTimer_;
  // Made when someone asks for the future while a load runs; settled when the state stops loading.
  std::optional<Completer<T>> waiting_;
};

}  // namespace tessarel::platform
