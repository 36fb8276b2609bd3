#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "platform/async/future.h"
#include "platform/async/main_loop.h"

namespace tessarel::platform {

namespace detail {

struct ListenerBase {
  virtual ~ListenerBase() = default;
  virtual void clearCallbacks() = 0;

  bool active = true;
  bool inCallback = false;
  std::function<void()> detach;
};

}  // namespace detail

// One listener's hold on a stream. Cancels when destroyed; after cancel() (or destruction) no callback of this
// listener runs again, even for events already on their way. Move-only.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::ListenerBase> listener) : listener_(std::move(listener)) {}
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      listener_ = std::move(other.listener_);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { cancel(); }

  void cancel() {
    if (!listener_) return;
    auto listener = std::move(listener_);
    if (!listener->active) return;
    listener->active = false;
    if (listener->detach) listener->detach();
    // Callbacks (and what they capture) go now, unless one is running: then when it returns.
    if (!listener->inCallback) listener->clearCallbacks();
  }

  // False after cancel() and after the stream's done event.
  [[nodiscard]] bool isActive() const { return listener_ && listener_->active; }

 private:
  std::shared_ptr<detail::ListenerBase> listener_;
};

enum class StreamKind {
  singleSubscription,  // one listener ever; events added before it listens are kept for it
  broadcast,           // any number of listeners; each gets the events added while it listens
};

namespace detail {

struct StreamDone {};

template <class T>
using StreamEvent = std::variant<T, std::exception_ptr, StreamDone>;

template <class T>
struct Listener final : ListenerBase {
  std::function<void(const T&)> onData;
  std::function<void(std::exception_ptr)> onError;
  std::function<void()> onDone;

  void clearCallbacks() override {
    onData = nullptr;
    onError = nullptr;
    onDone = nullptr;
  }

  void deliver(const StreamEvent<T>& event) {
    if (!active) return;
    inCallback = true;
    try {
      if (const T* data = std::get_if<0>(&event)) {
        if (onData) onData(*data);
      } else if (const auto* error = std::get_if<1>(&event)) {
        if (onError) {
          onError(*error);
        } else {
          reportUnobservedError(*error);
        }
      } else {
        active = false;
        if (onDone) onDone();
      }
    } catch (...) {
      inCallback = false;
      if (!active) clearCallbacks();
      throw;
    }
    inCallback = false;
    if (!active) clearCallbacks();
  }
};

// Guard the deliveries on their way, which any thread may post.
void lockStreamDeliveries();
void unlockStreamDeliveries();

template <class T>
struct Delivery {
  std::shared_ptr<Listener<T>> listener;
  StreamEvent<T> event;
};

// The deliveries of one event type on their way to the main loop, oldest first. Each has its own task in the loop's
// queue, which takes the oldest: the order among all posted work is that of a task that carried its event, but the
// task captures nothing, and the ring keeps its slots, so a trip allocates nothing once the ring has grown.
template <class T>
class DeliveryRing {
 public:
  static DeliveryRing& instance() {
    static auto* ring = new DeliveryRing;  // never destroyed, like the loop's queue that holds its tasks
    return *ring;
  }

  void post(std::shared_ptr<Listener<T>> listener, StreamEvent<T> event) {
    lockStreamDeliveries();
    try {
      if (count_ == slots_.size()) grow();
      // The task cannot take the slot before it is filled: it waits for the lock.
      postToMainLoop([] { instance().deliverOldest(); });
      slots_[(head_ + count_) % slots_.size()].emplace(Delivery<T>{std::move(listener), std::move(event)});
      ++count_;
    } catch (...) {
      unlockStreamDeliveries();
      throw;
    }
    unlockStreamDeliveries();
  }

 private:
  void grow() {
    std::vector<std::optional<Delivery<T>>> larger(std::max<std::size_t>(16, slots_.size() * 2));
    for (std::size_t i = 0; i < count_; ++i) larger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(larger);
    head_ = 0;
  }

  void deliverOldest() {
    lockStreamDeliveries();
    std::optional<Delivery<T>>& slot = slots_[head_];
    Delivery<T> delivery = std::move(*slot);
    slot.reset();
    head_ = (head_ + 1) % slots_.size();
    --count_;
    unlockStreamDeliveries();
    delivery.listener->deliver(delivery.event);
  }

  std::vector<std::optional<Delivery<T>>> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

template <class T>
struct StreamCore : std::enable_shared_from_this<StreamCore<T>> {
  explicit StreamCore(StreamKind kind) : kind(kind) {}

  void post(const std::shared_ptr<Listener<T>>& listener, StreamEvent<T> event) {
    DeliveryRing<T>::instance().post(listener, std::move(event));
  }

  void emit(StreamEvent<T> event) {
    const bool done = event.index() == 2;
    if (kind == StreamKind::singleSubscription && !everListened) {
      buffered.push_back(std::move(event));
      return;
    }
    // The last listener takes the event itself: a lone listener's events (audio chunks among them) are not copied.
    for (std::size_t i = 0; i + 1 < listeners.size(); ++i) post(listeners[i], event);
    if (!listeners.empty()) post(listeners.back(), std::move(event));
    if (done) listeners.clear();
  }

  Subscription listen(std::function<void(const T&)> onData, std::function<void(std::exception_ptr)> onError,
                      std::function<void()> onDone) {
    if (kind == StreamKind::singleSubscription && everListened) {
      throw std::logic_error("A single-subscription stream can be listened to only once");
    }
    everListened = true;
    auto listener = std::make_shared<Listener<T>>();
    listener->onData = std::move(onData);
    listener->onError = std::move(onError);
    listener->onDone = std::move(onDone);
    for (auto& event : buffered) post(listener, std::move(event));
    buffered.clear();
    if (closed) {
      if (kind == StreamKind::broadcast) post(listener, StreamEvent<T>(std::in_place_index<2>));
    } else {
      listeners.push_back(listener);
      std::weak_ptr<StreamCore> weak = this->shared_from_this();
      Listener<T>* raw = listener.get();
      listener->detach = [weak, raw] {
        if (auto core = weak.lock()) {
          std::erase_if(core->listeners, [raw](const auto& held) { return held.get() == raw; });
        }
      };
    }
    return Subscription(std::move(listener));
  }

  StreamKind kind;
  bool closed = false;
  bool everListened = false;
  std::vector<std::shared_ptr<Listener<T>>> listeners;
  std::vector<StreamEvent<T>> buffered;
};

}  // namespace detail

// The listening side of a StreamController. Copyable; all copies are the same stream. Callbacks run on the main
// loop, in the order the events were added, never inline inside add().
template <class T>
class Stream {
 public:
  explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

  // Changes only: a listener gets events added after it listens (plus, for a single-subscription stream, those
  // added before its one listener came). An error without onError goes to the unobserved-error hook. Throws
  // std::logic_error on a second listen to a single-subscription stream.
  [[nodiscard]] Subscription listen(std::function<void(const T&)> onData,
                                    std::function<void(std::exception_ptr)> onError = {},
                                    std::function<void()> onDone = {}) const {
    return core_->listen(std::move(onData), std::move(onError), std::move(onDone));
  }

  [[nodiscard]] bool isBroadcast() const { return core_->kind == StreamKind::broadcast; }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

// The adding side. After close() further events are ignored. Move-only: it is owned by the producer.
template <class T>
class StreamController {
 public:
  explicit StreamController(StreamKind kind = StreamKind::singleSubscription)
      : core_(std::make_shared<detail::StreamCore<T>>(kind)) {}
  StreamController(StreamController&&) noexcept = default;
  StreamController& operator=(StreamController&&) noexcept = default;
  StreamController(const StreamController&) = delete;
  StreamController& operator=(const StreamController&) = delete;

  [[nodiscard]] Stream<T> stream() const { return Stream<T>(core_); }

  void add(T event) {
    if (!core_->closed) core_->emit(detail::StreamEvent<T>(std::in_place_index<0>, std::move(event)));
  }
  void addError(std::exception_ptr error) {
    if (!core_->closed) core_->emit(detail::StreamEvent<T>(std::in_place_index<1>, std::move(error)));
  }
  void close() {
    if (core_->closed) return;
    core_->emit(detail::StreamEvent<T>(std::in_place_index<2>));
    core_->closed = true;
  }

  [[nodiscard]] bool isClosed() const { return core_->closed; }
  [[nodiscard]] bool hasListener() const { return !core_->listeners.empty(); }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

}  // namespace tessarel::platform
