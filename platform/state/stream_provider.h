#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/stream.h"
#include "platform/state/async_notifier_provider.h"

namespace tessarel::platform {

// The notifier behind StreamProvider: each build listens to a new stream. Every event becomes the state as it comes
// (the first one also settles the load); an error is retried like a failed load (the retry listens anew).
template <class T>
class StreamNotifier final : public AsyncNotifier<T> {
 public:
  explicit StreamNotifier(std::function<Stream<T>(Ref&)> open) : open_(std::move(open)) {}

  [[nodiscard]] Future<T> build() override {
    subscription_.cancel();
    first_.emplace();
    Future<T> firstEvent = first_->future();
    Stream<T> stream = open_(this->ref());
    // The callbacks go with the subscription, which this notifier owns.
    subscription_ = stream.listen([this](const T& value) { onData(value); },
                                  [this](std::exception_ptr error) { onError(std::move(error)); });
    return firstEvent;
  }

 private:
  void onData(const T& value) {
    // Set at once: events that arrive in one turn must each become the state, in order.
    this->setState(AsyncValue<T>::data(value));
    first_->complete(value);
  }
  void onError(std::exception_ptr error) {
    if (!first_->isCompleted()) {
      first_->completeError(std::move(error));
    } else {
      this->failLoad(std::move(error));
    }
  }

  std::function<Stream<T>(Ref&)> open_;
  std::optional<Completer<T>> first_;
  Subscription subscription_;
};

// Events of a stream as an asynchronous value: loading until the first event, then the latest event.
template <class T>
class StreamProvider : public AsyncNotifierProviderBase<StreamNotifier<T>, StreamProvider<T>> {
  using Base = AsyncNotifierProviderBase<StreamNotifier<T>, StreamProvider<T>>;

 public:
  using Build = std::function<Stream<T>(Ref&)>;

  StreamProvider(std::string name, Build open) : Base(std::move(name), factoryFor(std::move(open))) {}
  StreamProvider(detail::FactoryTag, std::string name, typename Base::Factory factory)
      : Base(std::move(name), std::move(factory)) {}

  template <class Arg>
  using FamilyBuild = std::function<Stream<T>(Ref&, const Arg&)>;
  template <class Arg>
  static typename Base::Factory bindArgument(const FamilyBuild<Arg>& build, const Arg& argument) {
    return factoryFor([build, argument](Ref& ref) { return build(ref, argument); });
  }

 private:
  static typename Base::Factory factoryFor(Build open) {
    return [open = std::move(open)] { return std::make_shared<StreamNotifier<T>>(open); };
  }
};

}  // namespace tessarel::platform
