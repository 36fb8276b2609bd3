#pragma once

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace tessarel {

// What notifiers share around their calls to the backend as the signed-in user (their clients come from
// api_over_client.h). Main loop only.

// Logs `logText` and the failure as an error and records it under `context`; a cancellation is neither.
void reportCallFailure(const std::exception_ptr& failure, const std::string& logText, const std::string& context);

// What `call` gives with the API client that `reading` reads. A failure of either step is reported as
// reportCallFailure does with `logText` and `context`, then passes on.
template <class T, class Api, class Call>
[[nodiscard]] platform::Future<T> reportedApiCall(platform::Future<Api> reading, Call call, std::string logText,
                                                  std::string context) {
  platform::Future<T> calling = [](platform::Future<Api> reading, Call call) -> platform::Future<T> {
    const Api api = co_await reading;
    platform::Future<T> result = call(api);
    co_return co_await result;
  }(std::move(reading), std::move(call));
  if (const std::exception_ptr failure = co_await platform::failureOf(calling, platform::Cancellation::returned)) {
    reportCallFailure(failure, logText, context);
    std::rethrow_exception(failure);
  }
  co_return calling.get();
}

// A refresh of an asynchronous notifier: loading, then what `load` gives, or its error; never fails. Nothing changes
// once the notifier is gone.
template <class N>
[[nodiscard]] platform::Future<void> refreshNotifier(std::weak_ptr<N> self, platform::Ref ref,
                                                     platform::Future<typename N::Data> (*load)(platform::Ref)) {
  using Value = platform::AsyncValue<typename N::Data>;
  if (auto notifier = self.lock()) notifier->setState(Value::loading());
  std::exception_ptr failure;
  try {
    platform::Future<typename N::Data> loading = load(ref);
    typename N::Data data = co_await loading;
    if (auto notifier = self.lock()) notifier->setState(Value::data(std::move(data)));
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  if (auto notifier = self.lock()) notifier->setState(Value::error({failure, {}}));
}

}  // namespace tessarel
