#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/state/notifier_provider.h"

namespace tessarel::platform {

// The notifier behind Provider: its state is the build function's value.
template <class T>
class ComputedNotifier final : public Notifier<T> {
 public:
  explicit ComputedNotifier(std::function<T(Ref&)> compute) : compute_(std::move(compute)) {}
  [[nodiscard]] T build() override { return compute_(this->ref()); }

 private:
  std::function<T(Ref&)> compute_;
};

// A computed value: a function of a Ref that can watch other providers, recomputed when they change.
//   const Provider<int> totalProvider = Provider<int>("totalProvider", [](Ref& ref) { return ...; });  // in a .cpp
template <class T>
class Provider : public NotifierProviderBase<ComputedNotifier<T>, Provider<T>> {
  using Base = NotifierProviderBase<ComputedNotifier<T>, Provider<T>>;

 public:
  using Build = std::function<T(Ref&)>;

  Provider(std::string name, Build build) : Base(std::move(name), factoryFor(std::move(build))) {}
  Provider(detail::FactoryTag, std::string name, typename Base::Factory factory)
      : Base(std::move(name), std::move(factory)) {}

  template <class Arg>
  using FamilyBuild = std::function<T(Ref&, const Arg&)>;
  template <class Arg>
  static typename Base::Factory bindArgument(const FamilyBuild<Arg>& build, const Arg& argument) {
    return factoryFor([build, argument](Ref& ref) { return build(ref, argument); });
  }

 private:
  static typename Base::Factory factoryFor(Build build) {
    return [build = std::move(build)] { return std::make_shared<ComputedNotifier<T>>(build); };
  }
};

}  // namespace tessarel::platform
