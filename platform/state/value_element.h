#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "platform/state/provider_element_base.h"
#include "platform/state/state_error.h"

namespace tessarel::platform {

// An element whose state is one value of type T (for asynchronous kinds, an AsyncValue).
template <class T>
class ValueElement : public ProviderElementBase {
 public:
  using ProviderElementBase::ProviderElementBase;

  // Built first when needed; rethrows a failed synchronous build.
  const T& readValue() {
    ensureBuilt();
    if (buildError_) std::rethrow_exception(buildError_);
    if (!value_) throw StateError("The provider " + provider().name() + " has no value");
    return *value_;
  }

  // The value as it is, without building; null before the first build and after a failed one.
  [[nodiscard]] const T* current() const { return value_ ? &*value_ : nullptr; }

  // Stores and notifies, always, also when the new value equals the old one.
  void setValue(T next, bool futureChanged = true) {
    buildError_ = nullptr;
    std::optional<T> previous = std::move(value_);
    value_.emplace(std::move(next));
    notifyListeners(previous ? &*previous : nullptr, &*value_, futureChanged);
  }

 protected:
  // A synchronous build threw: readers get the error until the next build.
  void failBuild(std::exception_ptr error) {
    value_.reset();
    buildError_ = error;
    reportFailure(AsyncError{error, {}});
    notifyDependents(true);
  }

  void clearValue() {
    value_.reset();
    buildError_ = nullptr;
  }

 private:
  std::optional<T> value_;
  std::exception_ptr buildError_;
};

}  // namespace tessarel::platform
