#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/state/async_notifier_provider.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"
#include "platform/state/stream_provider.h"

namespace tessarel::platform {

// How a family argument prints inside a member's name: a `toString(arg)` found by argument-dependent lookup when
// there is one (enumerations print as their type name, a dot and the value name that way), text as it is, else
// operator<<.
template <class Arg>
[[nodiscard]] std::string familyArgumentText(const Arg& argument) {
  if constexpr (requires {
                  { toString(argument) } -> std::convertible_to<std::string>;
                }) {
    return toString(argument);
  } else if constexpr (std::is_convertible_v<const Arg&, std::string_view>) {
    return std::string(std::string_view(argument));
  } else {
    std::ostringstream text;
    text << argument;
    return text.str();
  }
}

// Providers keyed by one argument. family(arg) is the member for that argument: it prints as "name(arg)" and equals
// (and hashes as) every other member of this family with an equal argument, so members may be temporaries. Members
// are auto-disposed unless the family says otherwise. The argument needs operator==, std::hash and a text form.
//
// P is the members' provider kind; the build takes the argument after the Ref, notifier classes take it in their
// constructor.
template <class P, class Arg>
class ProviderFamilyOf {
 public:
  using Build = typename P::template FamilyBuild<Arg>;

  explicit ProviderFamilyOf(std::string name, Build build = {}) : name_(std::move(name)), build_(std::move(build)) {}

  [[nodiscard]] P operator()(const Arg& argument) const {
    return P::member(name_ + "(" + familyArgumentText(argument) + ")", P::bindArgument(build_, argument), autoDispose_,
                     retry_, forApplication_, std::make_shared<Key>(this, argument));
  }

  [[nodiscard]] const std::string& name() const { return name_; }

  // A copy whose members are disposed when unused (the default) or, with false, kept.
  [[nodiscard]] ProviderFamilyOf autoDispose(bool on = true) const {
    ProviderFamilyOf copy = *this;
    copy.autoDispose_ = on;
    return copy;
  }
  // A copy whose members' failed loads are not retried.
  [[nodiscard]] ProviderFamilyOf noRetry() const {
    ProviderFamilyOf copy = *this;
    copy.retry_ = false;
    return copy;
  }
  // A copy whose members outlive the signed-in session (see NotifierProviderFrame::forApplication).
  [[nodiscard]] ProviderFamilyOf forApplication() const {
    ProviderFamilyOf copy = *this;
    copy.forApplication_ = true;
    return copy;
  }

 private:
  class Key final : public ProviderBase::MemberKey {
   public:
    Key(const ProviderFamilyOf* family, Arg argument)
        : MemberKey(family, std::hash<Arg>()(argument)), argument_(std::move(argument)) {}

   private:
    [[nodiscard]] bool sameArgument(const MemberKey& other) const override {
      return argument_ == static_cast<const Key&>(other).argument_;
    }

    Arg argument_;
  };

  std::string name_;
  Build build_;
  bool autoDispose_ = true;
  bool retry_ = true;
  bool forApplication_ = false;
};

template <class T, class Arg>
using ProviderFamily = ProviderFamilyOf<Provider<T>, Arg>;
template <class T, class Arg>
using StateProviderFamily = ProviderFamilyOf<StateProvider<T>, Arg>;
template <class N, class Arg>
using NotifierProviderFamily = ProviderFamilyOf<NotifierProvider<N>, Arg>;
template <class T, class Arg>
using FutureProviderFamily = ProviderFamilyOf<FutureProvider<T>, Arg>;
template <class T, class Arg>
using StreamProviderFamily = ProviderFamilyOf<StreamProvider<T>, Arg>;
template <class N, class Arg>
using AsyncNotifierProviderFamily = ProviderFamilyOf<AsyncNotifierProvider<N>, Arg>;

}  // namespace tessarel::platform
