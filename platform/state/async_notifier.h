#pragma once

#include <exception>
#include <utility>

#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "platform/state/async_value_element.h"
#include "platform/state/ref.h"
#include "platform/state/state_error.h"

namespace tessarel::platform {

// An asynchronous notifier: build() starts the load whose result becomes the state (loading, then data or error,
// keeping the last value meanwhile). A failed build is retried by the container's default policy; a state the
// notifier sets itself, error included, is not. Ownership and lifetime as for Notifier.
template <class T>
class AsyncNotifier {
 public:
  using Data = T;
  using State = AsyncValue<T>;

  AsyncNotifier() = default;
  AsyncNotifier(const AsyncNotifier&) = delete;
  AsyncNotifier& operator=(const AsyncNotifier&) = delete;
  virtual ~AsyncNotifier() = default;

  [[nodiscard]] virtual Future<T> build() = 0;

  // Throws StateError after disposal.
  [[nodiscard]] const AsyncValue<T>& state() const {
    if (!element_ || !element_->current()) throw StateError("The notifier's state was read after it was disposed");
    return *element_->current();
  }
  // Always notifies; dropped after disposal.
  void setState(AsyncValue<T> next) {
    if (element_) element_->setState(std::move(next));
  }
  [[nodiscard]] bool mounted() const { return element_ != nullptr; }

  // For the element that owns the notifier.
  void attach(AsyncValueElement<T>& element, Ref ref) {
    element_ = &element;
    ref_ = std::move(ref);
  }
  void detach() {
    element_ = nullptr;
    providerReleased();
  }

 protected:
  [[nodiscard]] Ref& ref() { return ref_; }
  // As Notifier::providerReleased.
  virtual void providerReleased() {}
  // The load failed after its first value (a stream's error): retried as a failed build is.
  void failLoad(std::exception_ptr error) {
    if (element_) element_->failLoad(AsyncError{std::move(error), {}});
  }

 private:
  AsyncValueElement<T>* element_ = nullptr;
  Ref ref_;
};

}  // namespace tessarel::platform
