#pragma once

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace tessarel::platform {

// The failure of an asynchronous load: the exception and, when the thrower recorded one, a stack text.
struct AsyncError {
  std::exception_ptr exception;
  std::string stackText;

  // The exception's what(), or a fixed text for a non-standard exception.
  [[nodiscard]] std::string message() const;
  [[nodiscard]] bool isCancellation() const;
};

// The state of an asynchronous provider: loading, data or error. Moving to loading or to an error keeps the
// last value, so readers can go on showing it while a reload runs or after it failed.
template <class T>
class AsyncValue {
 public:
  using ValueType = T;

  [[nodiscard]] static AsyncValue loading() {
    AsyncValue state;
    state.loading_ = true;
    return state;
  }
  [[nodiscard]] static AsyncValue data(T value) {
    AsyncValue state;
    state.value_.emplace(std::move(value));
    return state;
  }
  [[nodiscard]] static AsyncValue error(AsyncError error) {
    AsyncValue state;
    state.error_.emplace(std::move(error));
    return state;
  }

  // This state moved to loading, keeping its value and error.
  [[nodiscard]] AsyncValue asLoading() const {
    AsyncValue state = *this;
    state.loading_ = true;
    return state;
  }
  // This state moved to an error, keeping its value.
  [[nodiscard]] AsyncValue asError(AsyncError error) const {
    AsyncValue state;
    state.value_ = value_;
    state.error_.emplace(std::move(error));
    return state;
  }

  // This state, carrying `previous`'s value when it has none of its own (a loading or error state set over data).
  [[nodiscard]] AsyncValue keepingValueOf(const AsyncValue& previous) const {
    AsyncValue state = *this;
    if (!state.value_) state.value_ = previous.value_;
    return state;
  }

  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] bool hasValue() const { return value_.has_value(); }
  [[nodiscard]] bool hasError() const { return error_.has_value(); }
  // The last value, or null when there never was one.
  [[nodiscard]] const T* value() const { return value_ ? &*value_ : nullptr; }
  // The last error, or null.
  [[nodiscard]] const AsyncError* error() const { return error_ ? &*error_ : nullptr; }

  // Loading wins over an error, an error over data, so a reload shows as loading even with a value kept.
  template <class OnData, class OnError, class OnLoading>
  decltype(auto) when(OnData&& onData, OnError&& onError, OnLoading&& onLoading) const {
    if (loading_) return onLoading();
    if (error_) return onError(*error_);
    return onData(*value_);
  }

 private:
  AsyncValue() = default;

  std::optional<T> value_;
  std::optional<AsyncError> error_;
  bool loading_ = false;
};

}  // namespace tessarel::platform
