#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider_frame.h"
#include "platform/state/provider_container.h"
#include "platform/state/value_element.h"

namespace tessarel::platform {

// The element of every synchronous kind: it owns the notifier and holds its state.
template <class N>
class NotifierElement final : public ValueElement<typename N::State> {
 public:
  using Factory = std::function<std::shared_ptr<N>()>;

  NotifierElement(ProviderContainer& container, const ProviderBase& provider, Factory factory)
      : ValueElement<typename N::State>(container, provider), factory_(std::move(factory)) {}

  N& notifier() {
    this->ensureBuilt();
    if (!notifier_) throw StateError("The notifier of " + this->provider().name() + " could not be created");
    return *notifier_;
  }
  // Without building; null when there is none.
  [[nodiscard]] std::shared_ptr<N> currentNotifier() const { return notifier_; }

 protected:
  void performBuild() override {
    try {
      if (!notifier_) {
        notifier_ = factory_();
        notifier_->attach(*this, this->makeRef());
      }
      auto state = notifier_->build();
      this->setValue(std::move(state));
    } catch (...) {
      this->failBuild(std::current_exception());
    }
  }

  void releaseState() override {
    if (notifier_) notifier_->detach();
    notifier_.reset();
    this->clearValue();
  }

 private:
  Factory factory_;
  std::shared_ptr<N> notifier_;
};

// What the synchronous kinds share; Self is the concrete provider type, so modifiers return it.
template <class N, class Self>
class NotifierProviderBase : public NotifierProviderFrame<NotifierElement<N>, Self> {
 public:
  using Notifier = N;
  using Value = typename N::State;

 protected:
  using NotifierProviderFrame<NotifierElement<N>, Self>::NotifierProviderFrame;
};

// A provider of a notifier class N (derived from Notifier<T>); the container creates N with its default constructor,
// a family member with the family's argument.
template <class N, class T = typename N::State>
class NotifierProvider : public NotifierProviderBase<N, NotifierProvider<N, T>>, public NotifierClassFactories<N> {
  using Base = NotifierProviderBase<N, NotifierProvider<N, T>>;
  static_assert(std::is_same_v<T, typename N::State>, "T must be the notifier's state type");

 public:
  explicit NotifierProvider(std::string name) : Base(std::move(name), NotifierProvider::defaultFactory()) {}
  NotifierProvider(detail::FactoryTag, std::string name, typename Base::Factory factory)
      : Base(std::move(name), std::move(factory)) {}
};

}  // namespace tessarel::platform
