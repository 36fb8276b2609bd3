#pragma once

// Work that a view or controller starts and that dies with it. The owner holds one CancellationScope; everything it
// starts is handed that scope, so nothing the owner started touches it after it goes, and nothing it started is
// silent when it fails. These replace liveness flags and direct idle sources: an owner never asks "am I alive?"
// itself beyond `token.isCancelled()` after each await.
//
// Main loop only.

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel::platform {

namespace detail {
void reportSpawnedFailure(const CancellationToken& owner, std::exception_ptr error);
void releaseLater(std::function<void()> release);
}  // namespace detail

// Lets `work` (a coroutine its owner has started, given `scope.token()`) run on as the owner's: its result is
// dropped; a failure goes to the unobserved-error handler (the logging subsystem logs it) unless it is a
// cancellation or the owner was gone before the failure came. This is the one fire-and-forget; `(void)work()`
// is not.
template <class T>
void spawn(const CancellationScope& scope, Future<T> work) {
  work.onComplete(
      [owner = scope.token()](const Future<T>& done) { detail::reportSpawnedFailure(owner, done.error()); });
}

// Runs `action` at a later idle turn of the main loop, after the pending events and timers, unless `scope` is
// cancelled by then. `action`'s captures are released on the main loop, whether it ran or not.
void runLater(const CancellationScope& scope, std::function<void()> action);

// Runs `action` once the toolkit has laid out and painted what is pending (at the lowest priority of the loop,
// below its redraw), unless `scope` is cancelled by then.
void runAfterFrame(const CancellationScope& scope, std::function<void()> action);

// Runs `action` at a later idle turn of the main loop, once however often request() is called before then: several
// provider updates in one turn rebuild a view once. A request from inside `action` asks for another run. Nothing runs
// once the owner's scope is cancelled or this is gone. Made after the owner's scope, as its member.
class CoalescedLater {
 public:
  CoalescedLater(const CancellationScope& owner, std::function<void()> action);
  CoalescedLater(const CoalescedLater&) = delete;
  CoalescedLater& operator=(const CoalescedLater&) = delete;

  void request();

 private:
  CancellationScope scope_;
  std::function<void()> action_;
  bool due_ = false;
};

// Destroys `owned` at a later idle turn of the main loop. For what ends itself from inside one of its own signal
// handlers (a dialog's response, the click of a button it replaces), which must not go while the handler runs. This
// ends an ownership rather than starting work, so it has no scope: it always happens.
template <class T>
void destroyLater(std::unique_ptr<T> owned) {
  detail::releaseLater([held = std::shared_ptr<T>(std::move(owned))]() mutable { held.reset(); });
}

// What failureOf does with a cancellation: by default it is not a failure to handle, so it is rethrown to the
// awaiter, which then ends as cancelled too; `returned` hands it back as the failure, for a flow that ends quietly or
// cleans up when it is cancelled.
enum class Cancellation { rethrown, returned };

// Completes once `work` has: with none when it succeeded, with its error when it failed. For coroutines that branch
// on failure without wrapping an await in try and catch:
//   Future<void> saving = api.save(record);
//   if (std::exception_ptr error = co_await failureOf(saving)) showErrorToast(...);
// Several steps are one future of a coroutine lambda that captures nothing, called at once with its inputs:
//   Future<Report> loading = [](Ref ref, std::string id) -> Future<Report> {
//     ... co_await one; ... co_await two; co_return report;
//   }(ref, std::move(id));
//   if (std::exception_ptr error = co_await failureOf(loading)) ...
//   co_return loading.get();
template <class T>
[[nodiscard]] Future<std::exception_ptr> failureOf(Future<T> work, Cancellation cancellation = Cancellation::rethrown) {
  // Its value is not read: a large one would be copied for nothing.
  co_await work.settled();
  std::exception_ptr error = work.error();
  if (error && cancellation == Cancellation::rethrown) {
    try {
      std::rethrow_exception(error);
    } catch (const CancelledError&) {
      throw;
    } catch (...) {
    }
  }
  co_return error;
}

// Completes as `work` does (with its value, its error or its cancellation) once `settled` has run, whichever way
// `work` ended: for a step owed either way, as clearing a running mark. `settled` runs after the owner may have gone,
// so it holds what it needs by value and checks its owner itself.
//   Future<Company> saving = whenSettled(api.save(company), [owner] { if (auto self = owner.lock()) self->done(); });
template <class T>
[[nodiscard]] Future<T> whenSettled(Future<T> work, std::function<void()> settled) {
  const std::exception_ptr error = co_await failureOf(work, Cancellation::returned);
  settled();
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) co_return co_await std::move(work);
}

}  // namespace tessarel::platform
