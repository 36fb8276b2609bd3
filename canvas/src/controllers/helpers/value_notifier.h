#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tessarel {

// Holds a value and tells its listeners, synchronously and in the order they came, each time a different value
// is stored. Storing an equal value does nothing. Main loop only. A listener removed while others are being
// told is not called after its removal.
template <class T>
class ValueNotifier {
 public:
  explicit ValueNotifier(T value) : value_(std::move(value)) {}
  ValueNotifier(const ValueNotifier&) = delete;
  ValueNotifier& operator=(const ValueNotifier&) = delete;

  [[nodiscard]] const T& value() const { return value_; }

  void setValue(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    const auto listeners = listeners_;
    for (const auto& [id, callback] : listeners) {
      if (isListening(id)) callback();
    }
  }

  // Changes only; the id removes the listener again.
  [[nodiscard]] std::uint64_t addListener(std::function<void()> callback) {
    listeners_.emplace_back(++lastId_, std::move(callback));
    return lastId_;
  }
  void removeListener(std::uint64_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }

 private:
  [[nodiscard]] bool isListening(std::uint64_t id) const {
    for (const auto& entry : listeners_) {
      if (entry.first == id) return true;
    }
    return false;
  }

  T value_;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> listeners_;
  std::uint64_t lastId_ = 0;
};

}  // namespace tessarel
