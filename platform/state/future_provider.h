/*
 * Wraps a load function in a notifier factory, so that a plain provider and a family member are
 * made the same way: the factory creates a FutureNotifier, whose build() calls the load with the
 * notifier's own Ref.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/state/async_notifier_provider.h"

namespace tessarel::platform {

// The notifier behind FutureProvider: each build runs the load function.
template <class T>
class FutureNotifier final : public AsyncNotifier<T> {
 public:
  explicit FutureNotifier(std::function<Future<T>(Ref&)> load) : load_(std::move(load)) {}
  [[nodiscard]] Future<T> build() override { return load_(this->ref()); }

 private:
  std::function<Future<T>(Ref&)> load_;
};

// An asynchronous value. A coroutine load takes its Ref by value: `[](Ref ref) -> Future<User> { ... }`.
template <class T>
class FutureProvider : public AsyncNotifierProviderBase<FutureNotifier<T>, FutureProvider<T>> {
  using Base = AsyncNotifierProviderBase<FutureNotifier<T>, FutureProvider<T>>;

 public:
  using Build = std::function<Future<T>(Ref&)>;

  FutureProvider(std::string name, Build load) : Base(std::move(name), factoryFor(std::move(load))) {}
  FutureProvider(detail::FactoryTag, std::string name, typename Base::Factory factory)
      : Base(std::move(name), std::move(factory)) {}

  template <class Arg>
  using FamilyBuild = std::function<Future<T>(Ref&, const Arg&)>;
  template <class Arg>
  static typename Base::Factory bindArgument(const FamilyBuild<Arg>& build, const Arg& argument) {
    // `build` and `argument` are captured by value, because the factory outlives this call and the
    // references may be to temporaries.
    return factoryFor([build, argument](Ref& ref) { return build(ref, argument); });
  }

 private:
  static typename Base::Factory factoryFor(Build load) {
    // The load is copied into each notifier, not moved, so the factory still holds it and can be
    // called again.
    return [load = std::move(load)] { return std::make_shared<FutureNotifier<T>>(load); };
  }
};

}  // namespace tessarel::platform
