#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/state/provider_container.h"

namespace tessarel::platform {

// What every notifier-backed kind shares, synchronous or not: E is the element that owns the notifier, Self the
// concrete provider type, so modifiers return it.
template <class E, class Self>
class NotifierProviderFrame : public ProviderBase {
 public:
  using Element = E;
  using Factory = typename Element::Factory;

  // A copy that is disposed once nothing listens to it or watches it (or, with false, never).
  [[nodiscard]] Self autoDispose(bool on = true) const {
    Self copy = static_cast<const Self&>(*this);
    copy.setAutoDispose(on);
    return copy;
  }

  [[nodiscard]] std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container) const override {
    return std::make_shared<Element>(container, *this, factory_);
  }
  [[nodiscard]] std::unique_ptr<ProviderBase> copyIfMember() const override {
    return this->isMember() ? std::make_unique<Self>(static_cast<const Self&>(*this)) : nullptr;
  }

  // A copy whose state outlives the signed-in session: only for what holds nothing of a user (the theme, the
  // preferences, the router, the deployment, the session itself). Everything else is dropped when the session ends.
  [[nodiscard]] Self forApplication() const {
    Self copy = static_cast<const Self&>(*this);
    copy.setForApplication(true);
    return copy;
  }

  // For families.
  [[nodiscard]] static Self member(std::string name, Factory factory, bool autoDispose, bool retry, bool forApplication,
                                   std::shared_ptr<const MemberKey> key) {
    Self made(detail::FactoryTag{}, name, std::move(factory));
    made.setAutoDispose(autoDispose);
    made.setRetry(retry);
    made.setForApplication(forApplication);
    made.makeMember(std::move(name), std::move(key));
    return made;
  }

 protected:
  NotifierProviderFrame(std::string name, Factory factory)
      : ProviderBase(std::move(name)), factory_(std::move(factory)) {}

 private:
  Factory factory_;
};

// How the providers of a notifier class make it: with its default constructor, or for a family member from the
// family's build function, else the constructor taking the argument.
template <class N>
struct NotifierClassFactories {
  using Factory = std::function<std::shared_ptr<N>()>;

  [[nodiscard]] static Factory defaultFactory() {
    return [] { return std::make_shared<N>(); };
  }

  template <class Arg>
  using FamilyBuild = std::function<std::shared_ptr<N>(const Arg&)>;
  template <class Arg>
  [[nodiscard]] static Factory bindArgument(const FamilyBuild<Arg>& build, const Arg& argument) {
    if (build) return [build, argument] { return build(argument); };
    return [argument] { return std::make_shared<N>(argument); };
  }
};

}  // namespace tessarel::platform
