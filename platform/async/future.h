#pragma once

// Futures are the result of every asynchronous operation. A coroutine returning Future<T> starts at once and runs
// until its first suspension; its result or exception is delivered to every awaiter. Continuations always resume
// on the GLib main loop, in the order their futures completed, and never inside the code that completed the
// future: when that code runs in a LoopCallbackScope (a libsoup or GIO completion, a turn of the loop's queue, where
// the stack is shallow) and nothing posted earlier waits, they resume as that callback ends, in the same turn;
// otherwise they are posted (postToMainLoop) and resume in a later turn. Awaiting a complete future does not
// suspend; onComplete() on one posts its callback to a later turn.
//
// Everything here is main-loop only, except postToMainLoop itself: worker threads hand results back through it.
//
// GCC 12 mis-handles temporaries with non-trivial members inside a `co_await` expression: a braced list does not
// compile, and a capturing lambda passed as an argument (`co_await queue.run([path] {...})`) is silently destroyed
// twice. Await named futures or plain function results whose arguments are named values or strings:
//   Future<Bytes> reading = queue.run([path] { return read(path); });
//   Bytes bytes = co_await reading;
// (pinned by future_test.cpp, "AwaitingANamedFutureOfACapturingJobKeepsItsCaptures").

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/main_loop.h"

namespace tessarel::platform {

template <class T>
class Future;

// The error of a future whose Completer was destroyed before completing it, so that nobody waits forever.
class BrokenPromiseError : public std::logic_error {
 public:
  BrokenPromiseError() : std::logic_error("The operation was abandoned before it completed") {}
};

// Called with the error of a failed future that nobody awaited or looked at, when its last handle goes, and with
// the error of a main-loop task that threw. The
// default writes a g_warning; the logging subsystem installs its own. An empty handler restores the default.
// CancelledError is never reported: cancellation is not a failure.
using UnobservedErrorHandler = std::function<void(std::exception_ptr)>;
void setUnobservedErrorHandler(UnobservedErrorHandler handler);

namespace detail {

void reportUnobservedError(std::exception_ptr error);

template <class T>
struct Stored {
  using type = T;
};
template <>
struct Stored<void> {
  using type = std::monostate;
};

// The part of a future's state that is the same for every value type, compiled once in future.cpp rather than
// for each type in every file that makes futures of it.
class FutureStateBase {
 public:
  FutureStateBase() = default;
  FutureStateBase(const FutureStateBase&) = delete;
  FutureStateBase& operator=(const FutureStateBase&) = delete;
  ~FutureStateBase();

  [[nodiscard]] bool isDone() const { return done_; }

  bool fail(std::exception_ptr error);

  // Runs `continuation` on the main loop once the future is complete (in a later iteration if it already is), never
  // inside this call nor inside the completion itself.
  void whenDone(std::function<void()> continuation);

  std::exception_ptr error() {
    if (done_) observed_ = true;
    return error_;
  }

  void markObserved() { observed_ = true; }

 protected:
  // Before the value is read: throws std::logic_error when not complete, rethrows the error.
  void observeValue();
  void finish();

 private:
  bool done_ = false;
  bool observed_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
};

template <class T>
class FutureState : public FutureStateBase {
 public:
  using Value = typename Stored<T>::type;

  bool complete(Value value) {
    if (isDone()) return false;
    value_.emplace(std::move(value));
    finish();
    return true;
  }

  const Value& value() {
    observeValue();
    return *value_;
  }

  // The value for a reader that holds the state's only handle (`sole`: nobody can read it after, so it is moved
  // out), or a copy.
  Value lastRead(bool sole) {
    observeValue();
    if constexpr (!std::is_copy_constructible_v<Value>) {
      if (!sole) throw std::logic_error("A move-only value was read while shared");
      return std::move(*value_);
    } else {
      if (sole) return std::move(*value_);
      return *value_;
    }
  }

 private:
  std::optional<Value> value_;
};

template <class T>
struct PromiseBase {
  std::shared_ptr<FutureState<T>> state = std::make_shared<FutureState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }
  // The frame frees itself on completion; awaiters are resumed later from the main loop.
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state->fail(std::current_exception()); }
};

template <class T>
struct Promise : PromiseBase<T> {
  Future<T> get_return_object();
  void return_value(T value) { this->state->complete(std::move(value)); }
};

template <>
struct Promise<void> : PromiseBase<void> {
  Future<void> get_return_object();
  void return_void() { state->complete({}); }
};

// An awaiter made from a Future that is going away (a temporary or a std::move) holds the state's last handle when
// no other Future, Completer or continuation does: then the value is moved to it instead of copied, so a large page
// is not copied on the main loop. Any other holder may still read the value, so it is copied.
template <class T>
struct FutureAwaiter {
  std::shared_ptr<FutureState<T>> state;

  bool await_ready() const noexcept { return state->isDone(); }
  void await_suspend(std::coroutine_handle<> handle) {
    state->whenDone([handle] { handle.resume(); });
  }
  T await_resume() {
    if constexpr (std::is_void_v<T>) {
      state->value();
    } else {
      return state->lastRead(state.use_count() == 1);
    }
  }
};

// Awaits the end of a future without reading its value or its error.
struct SettledAwaiter {
  std::shared_ptr<FutureStateBase> state;

  bool await_ready() const noexcept { return state->isDone(); }
  void await_suspend(std::coroutine_handle<> handle) {
    state->whenDone([handle] { handle.resume(); });
  }
  void await_resume() const noexcept {}
};

}  // namespace detail

// A copyable handle to the shared result of one asynchronous operation. A default-constructed Future is empty
// (valid() is false) and must not be awaited.
template <class T>
class [[nodiscard]] Future {
 public:
  using promise_type = detail::Promise<T>;
  using State = detail::FutureState<T>;

  Future() = default;
  explicit Future(std::shared_ptr<State> state) : state_(std::move(state)) {}

  template <class U = T>
  requires(!std::is_void_v<U>) static Future ready(std::type_identity_t<U> value) {
    auto state = std::make_shared<State>();
    state->complete(std::move(value));
    return Future(std::move(state));
  }

  static Future ready() requires std::is_void_v<T> {
    auto state = std::make_shared<State>();
    state->complete({});
    return Future(std::move(state));
  }

  static Future failed(std::exception_ptr error) {
    auto state = std::make_shared<State>();
    state->fail(std::move(error));
    return Future(std::move(state));
  }

  [[nodiscard]] bool valid() const { return state_ != nullptr; }
  [[nodiscard]] bool isReady() const { return state_ && state_->isDone(); }
  // True when complete with an error; counts as observing the error.
  [[nodiscard]] bool hasError() const { return state_ && state_->isDone() && state_->error(); }
  // The error of a complete future, or null. Counts as observing it.
  [[nodiscard]] std::exception_ptr error() const { return state_ ? state_->error() : nullptr; }

  // The value of a complete future; rethrows its error. Throws std::logic_error when not complete.
  template <class U = T>
  requires(!std::is_void_v<U>) [[nodiscard]] const U& get() const { return checkedState().value(); }

  void get() const requires std::is_void_v<T> { checkedState().value(); }

  // The value of a complete future for this handle's last read (say, in an onComplete callback): moved out when no
  // other Future, Completer or continuation holds it, copied otherwise. Rethrows its error.
  template <class U = T>
  requires(!std::is_void_v<U>) [[nodiscard]] U takeValue() const {
    return checkedState().lastRead(state_.use_count() == 1);
  }

  // A failure, now or later, is dropped without a report: for work whose outcome nobody waits for, at no cost.
  void dropFailure() const { checkedState().markObserved(); }

  // For code that is not a coroutine: `callback` runs on the main loop with this (complete) future, never inside
  // this call, also when the future is already complete (then in a later iteration).
  void onComplete(std::function<void(const Future&)> callback) const {
    checkedState().whenDone([self = *this, callback = std::move(callback)] { callback(self); });
  }

  // `co_await future.settled()` resumes once the future is complete, copying nothing and throwing nothing.
  [[nodiscard]] detail::SettledAwaiter settled() const { return detail::SettledAwaiter{checkedStatePtr()}; }

  detail::FutureAwaiter<T> operator co_await() const& { return detail::FutureAwaiter<T>{checkedStatePtr()}; }
  // Hands this handle to the awaiter, which leaves this Future empty.
  detail::FutureAwaiter<T> operator co_await() && {
    checkedStatePtr();
    return detail::FutureAwaiter<T>{std::move(state_)};
  }

 private:
  State& checkedState() const { return *checkedStatePtr(); }
  const std::shared_ptr<State>& checkedStatePtr() const {
    if (!state_) throw std::logic_error("An empty future was used");
    return state_;
  }

  std::shared_ptr<State> state_;
};

template <class T>
Future<T> detail::Promise<T>::get_return_object() {
  return Future<T>(this->state);
}

inline Future<void> detail::Promise<void>::get_return_object() { return Future<void>(state); }

// Completes a Future from callback code (libsoup, GIO, timers) on the main loop. Copies share one future. Only the
// first completion counts; later ones return false. When the last copy goes without completing, the future fails
// with BrokenPromiseError if anyone still holds it.
template <class T>
class Completer {
 public:
  Completer() : core_(std::make_shared<Core>()) {}

  [[nodiscard]] Future<T> future() const { return Future<T>(core_->state); }
  [[nodiscard]] bool isCompleted() const { return core_->state->isDone(); }

  template <class U = T>
  requires(!std::is_void_v<U>) bool complete(std::type_identity_t<U> value) const {
    return core_->state->complete(std::move(value));
  }

  bool complete() const requires std::is_void_v<T> { return core_->state->complete({}); }

  bool completeError(std::exception_ptr error) const { return core_->state->fail(std::move(error)); }

 private:
  struct Core {
    std::shared_ptr<detail::FutureState<T>> state = std::make_shared<detail::FutureState<T>>();
    ~Core() {
      if (state.use_count() > 1) state->fail(std::make_exception_ptr(BrokenPromiseError()));
    }
  };

  std::shared_ptr<Core> core_;
};

}  // namespace tessarel::platform
