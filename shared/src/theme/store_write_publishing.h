#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_notifier.h"

namespace tessarel {

// The end of a controller's save, begun once its state went loading: awaits `writing`, then publishes `stored`,
// or the write's failure (keeping the last value). Once `gone` (the controller's scope) is cancelled or the
// notifier was disposed, nothing is touched; otherwise `settled` runs just before the state is published. Main loop
// only; never fails itself.
template <class T>
platform::Future<void> publishAfterWrite(platform::AsyncNotifier<T>& notifier, platform::CancellationToken gone,
                                         platform::Future<void> writing, T stored,
                                         std::function<void()> settled = nullptr) {
  const std::exception_ptr failure = co_await platform::failureOf(writing, platform::Cancellation::returned);
  if (gone.isCancelled() || !notifier.mounted()) co_return;
  if (settled) settled();
  if (failure) {
    notifier.setState(notifier.state().asError(platform::AsyncError{failure, {}}));
  } else {
    notifier.setState(platform::AsyncValue<T>::data(std::move(stored)));
  }
}

}  // namespace tessarel
