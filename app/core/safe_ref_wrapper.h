#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace tessarel {

// How a view reads, invalidates and runs provider work while it may already be gone: its owner makes one when it
// is set up and disposes it from its own teardown; after that every call does nothing and reports none. Failures
// are logged as warnings, not thrown, except those of work that ended after the disposal, which only the debug log
// hears of. Main loop only; the container must outlive the wrapper, and work still running when the wrapper goes
// keeps only its disposed flag.
class SafeRefWrapper {
 public:
  explicit SafeRefWrapper(platform::ProviderContainer& container) : container_(container) {}
  SafeRefWrapper(const SafeRefWrapper&) = delete;
  SafeRefWrapper& operator=(const SafeRefWrapper&) = delete;

  // Sets the disposed flag and nothing else.
  void dispose() { *disposed_ = true; }
  [[nodiscard]] bool isDisposed() const { return *disposed_; }

  // The provider's current value; none once disposed or when the read fails.
  template <class P>
  [[nodiscard]] std::optional<typename P::Value> safeRead(const P& provider) {
    if (isDisposed()) return std::nullopt;
    try {
      return container_.read(provider);
    } catch (...) {
      warn("SafeRefWrapper: Error reading provider: ", std::current_exception());
      return std::nullopt;
    }
  }

  // Invalidates the provider unless disposed.
  void safeInvalidate(const platform::ProviderBase& provider);

  // Starts `operation` unless disposed and completes with its result; none at once when disposed, when the owner
  // was disposed meanwhile or when the operation failed.
  template <class T>
  [[nodiscard]] platform::Future<std::optional<T>> executeAsync(std::function<platform::Future<T>()> operation) {
    if (isDisposed()) return platform::Future<std::optional<T>>::ready(std::nullopt);
    return run<T>(disposed_, std::move(operation));
  }

 private:
  template <class T>
  [[nodiscard]] static platform::Future<std::optional<T>> run(std::shared_ptr<bool> disposed,
                                                              std::function<platform::Future<T>()> operation) {
    std::exception_ptr failure;
    try {
      platform::Future<T> running = operation();
      T result = co_await running;
      if (*disposed) co_return std::nullopt;
      co_return std::optional<T>(std::move(result));
    } catch (...) {
      failure = std::current_exception();
    }
    reportAsyncFailure(*disposed, failure);
    co_return std::nullopt;
  }

  static void warn(std::string_view what, const std::exception_ptr& error) noexcept;
  static void reportAsyncFailure(bool disposed, const std::exception_ptr& error) noexcept;

  platform::ProviderContainer& container_;
  std::shared_ptr<bool> disposed_ = std::make_shared<bool>(false);
};

}  // namespace tessarel
