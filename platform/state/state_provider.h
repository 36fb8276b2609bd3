#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/state/notifier_provider.h"

namespace tessarel::platform {

// The notifier of StateProvider: a plain value that callers set or update.
template <class T>
class StateNotifier final : public Notifier<T> {
 public:
  explicit StateNotifier(std::function<T(Ref&)> initial) : initial_(std::move(initial)) {}
  [[nodiscard]] T build() override { return initial_(this->ref()); }

  // Always notifies, also when `next` equals the current value.
  void set(T next) { this->setState(std::move(next)); }
  // `change(T&)` edits a copy of the state in place, which then becomes the new state.
  template <class F>
  void update(F&& change) {
    T next = this->state();
    change(next);
    set(std::move(next));
  }

 private:
  std::function<T(Ref&)> initial_;
};

// A value that callers set: container.notifier(counterProvider).set(3), .update([](int& n) { ++n; }).
//   const StateProvider<int> counterProvider = StateProvider<int>("counterProvider", [](Ref&) { return 0; });
template <class T>
class StateProvider : public NotifierProviderBase<StateNotifier<T>, StateProvider<T>> {
  using Base = NotifierProviderBase<StateNotifier<T>, StateProvider<T>>;

 public:
  using Build = std::function<T(Ref&)>;

  StateProvider(std::string name, Build initial) : Base(std::move(name), factoryFor(std::move(initial))) {}
  StateProvider(detail::FactoryTag, std::string name, typename Base::Factory factory)
      : Base(std::move(name), std::move(factory)) {}

  template <class Arg>
  using FamilyBuild = std::function<T(Ref&, const Arg&)>;
  template <class Arg>
  static typename Base::Factory bindArgument(const FamilyBuild<Arg>& build, const Arg& argument) {
    return factoryFor([build, argument](Ref& ref) { return build(ref, argument); });
  }

 private:
  static typename Base::Factory factoryFor(Build initial) {
    return [initial = std::move(initial)] { return std::make_shared<StateNotifier<T>>(initial); };
  }
};

}  // namespace tessarel::platform
