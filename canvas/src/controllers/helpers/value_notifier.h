#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/async/stream.h"

namespace tessarel {

// Holds a value and tells its listeners, synchronously and in the order they came, each time a value is stored:
// every set notifies, even of an equal value (a holder that skips equal values compares before it sets). A listen
// returns the Subscription that ends it, at once also for a listener being told or about to be told in the same
// round. Main loop only.
template <class T>
class ValueNotifier {
 public:
  explicit ValueNotifier(T value) : value_(std::move(value)) {}
  ValueNotifier(const ValueNotifier&) = delete;
  ValueNotifier& operator=(const ValueNotifier&) = delete;

  [[nodiscard]] const T& value() const { return value_; }

  void setValue(T value) {
    value_ = std::move(value);
    notifyListeners();
  }

  // Changes only.
  [[nodiscard]] platform::Subscription addListener(std::function<void()> callback) {
    auto listener = std::make_shared<Listener>();
    listener->callback = std::move(callback);
    Listener* raw = listener.get();
    listener->detach = [weak = std::weak_ptr<Listeners>(listeners_), raw] {
      if (auto listeners = weak.lock()) {
        std::erase_if(*listeners, [raw](const auto& held) { return held.get() == raw; });
      }
    };
    listeners_->push_back(listener);
    return platform::Subscription(std::move(listener));
  }

 private:
  struct Listener final : platform::detail::ListenerBase {
    std::function<void()> callback;
    void clearCallbacks() override { callback = nullptr; }
  };
  using Listeners = std::vector<std::shared_ptr<Listener>>;

  void notifyListeners() {
    const Listeners round = *listeners_;
    for (const auto& listener : round) {
      if (!listener->active || !listener->callback) continue;
      listener->inCallback = true;
      try {
        listener->callback();
      } catch (...) {
        listener->inCallback = false;
        if (!listener->active) listener->clearCallbacks();
        throw;
      }
      listener->inCallback = false;
      if (!listener->active) listener->clearCallbacks();
    }
  }

  T value_;
  std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace tessarel
