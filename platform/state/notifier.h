#pragma once

#include "platform/state/ref.h"
#include "platform/state/state_error.h"
#include "platform/state/value_element.h"

namespace tessarel::platform {

// A synchronous notifier: build() makes the first state (and the state after each rebuild); intents change it
// through setState. Every setState notifies, also when the records in the state are the same ones, changed in
// place. The container owns the notifier through a shared_ptr and destroys it at disposal; an intent that awaits
// can keep itself alive with enable_shared_from_this and check mounted() after each await.
template <class T>
class Notifier {
 public:
  using State = T;

  Notifier() = default;
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;
  virtual ~Notifier() = default;

  [[nodiscard]] virtual T build() = 0;

  // Throws StateError before the first build has finished and after disposal.
  [[nodiscard]] const T& state() const {
    const T* current = element_ ? element_->current() : nullptr;
    if (!current) throw StateError("The notifier's state was read before it was built or after it was disposed");
    return *current;
  }
  // Dropped after disposal.
  void setState(T next) {
    if (element_) element_->setValue(std::move(next));
  }
  [[nodiscard]] bool mounted() const { return element_ != nullptr; }

  // For the element that owns the notifier.
  void attach(ValueElement<T>& element, Ref ref) {
    element_ = &element;
    ref_ = std::move(ref);
  }
  void detach() {
    element_ = nullptr;
    providerReleased();
  }

 protected:
  [[nodiscard]] Ref& ref() { return ref_; }
  // The provider let go of the notifier (it was disposed, or its state went with the signed-in session); someone
  // may still hold it, but its own work ends here.
  virtual void providerReleased() {}

 private:
  ValueElement<T>* element_ = nullptr;
  Ref ref_;
};

}  // namespace tessarel::platform
