#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/state/async_notifier.h"
#include "platform/state/async_value_element.h"
#include "platform/state/notifier_provider_frame.h"
#include "platform/state/provider_container.h"

namespace tessarel::platform {

// The element of every asynchronous kind: it owns the notifier and runs its loads.
template <class N>
class AsyncNotifierElement final : public AsyncValueElement<typename N::Data> {
 public:
  using Factory = std::function<std::shared_ptr<N>()>;

  AsyncNotifierElement(ProviderContainer& container, const ProviderBase& provider, Factory factory)
      : AsyncValueElement<typename N::Data>(container, provider), factory_(std::move(factory)) {}

  N& notifier() {
    this->ensureBuilt();
    if (!notifier_) throw StateError("The notifier of " + this->provider().name() + " could not be created");
    return *notifier_;
  }
  // Without building; null when there is none.
  [[nodiscard]] std::shared_ptr<N> currentNotifier() const { return notifier_; }

 protected:
  [[nodiscard]] Future<typename N::Data> startLoad() override {
    if (!notifier_) {
      notifier_ = factory_();
      notifier_->attach(*this, this->makeRef());
    }
    return notifier_->build();
  }

  void releaseState() override {
    if (notifier_) notifier_->detach();
    notifier_.reset();
    AsyncValueElement<typename N::Data>::releaseState();
  }

 private:
  Factory factory_;
  std::shared_ptr<N> notifier_;
};

// What the asynchronous kinds share; Self is the concrete provider type, so modifiers return it.
template <class N, class Self>
class AsyncNotifierProviderBase : public NotifierProviderFrame<AsyncNotifierElement<N>, Self> {
 public:
  using Notifier = N;
  using Data = typename N::Data;
  using Value = AsyncValue<Data>;

  // A copy whose failed loads are not retried: the error state comes at once.
  [[nodiscard]] Self noRetry() const {
    Self copy = static_cast<const Self&>(*this);
    copy.setRetry(false);
    return copy;
  }

 protected:
  using NotifierProviderFrame<AsyncNotifierElement<N>, Self>::NotifierProviderFrame;
};

// A provider of an asynchronous notifier class N (derived from AsyncNotifier<T>); the container creates N with its
// default constructor, a family member with the family's argument.
template <class N, class T = typename N::Data>
class AsyncNotifierProvider : public AsyncNotifierProviderBase<N, AsyncNotifierProvider<N, T>>,
                              public NotifierClassFactories<N> {
  using Base = AsyncNotifierProviderBase<N, AsyncNotifierProvider<N, T>>;
  static_assert(std::is_same_v<T, typename N::Data>, "T must be the notifier's data type");

 public:
  explicit AsyncNotifierProvider(std::string name) : Base(std::move(name), AsyncNotifierProvider::defaultFactory()) {}
  AsyncNotifierProvider(detail::FactoryTag, std::string name, typename Base::Factory factory)
      : Base(std::move(name), std::move(factory)) {}
};

}  // namespace tessarel::platform
