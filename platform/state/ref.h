#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/state/provider_subscription.h"

namespace tessarel::platform {

class ProviderContainer;
class ProviderElementBase;

// A provider's view of its container while it builds and for as long as it lives: what it watches, what it
// listens to, what it releases at disposal. A cheap copyable handle; a coroutine build should take it by value.
// Once its provider is disposed, or its state was dropped with the signed-in session, every call but mounted()
// throws StateError, so a build resumed after either stops at its first use of the Ref.
//
// The template members are defined in provider_container.h, which every provider kind includes.
class Ref {
 public:
  Ref() = default;
  // A Ref of the element's state as it is now (its current incarnation).
  Ref(std::weak_ptr<ProviderElementBase> element, std::uint64_t incarnation)
      : element_(std::move(element)), incarnation_(incarnation) {}

  // The provider's current value; this provider is rebuilt when it changes. Rethrows a failed synchronous build.
  template <class P>
  const typename P::Value& watch(const P& provider) const;
  // The provider's current value, without a dependency.
  template <class P>
  const typename P::Value& read(const P& provider) const;
  // The current load of an asynchronous provider; this provider is rebuilt when a new load starts or the value
  // is set outside a load (not when the load it got completes).
  template <class P>
  [[nodiscard]] auto watchFuture(const P& provider) const;
  // The current load of an asynchronous provider, without a dependency.
  template <class P>
  [[nodiscard]] auto future(const P& provider) const;
  // Changes only; the listening ends at the next rebuild or at disposal. `callback(const Value* previous, const
  // Value& next)`.
  template <class P, class F>
  void listen(const P& provider, F callback) const;
  // The current value (with previous null), then changes as listen.
  template <class P, class F>
  void listenWithCurrent(const P& provider, F callback) const;

  // Runs before the next rebuild or at disposal.
  void onDispose(std::function<void()> callback) const;
  // While the link is held, the provider is not auto-disposed.
  [[nodiscard]] KeepAliveLink keepAlive() const;
  // Rebuilds this provider at the end of the turn (at once on its next read).
  void invalidateSelf() const;
  // False once the provider was disposed.
  [[nodiscard]] bool mounted() const;
  // Something listens to the provider or watches it now; false once it was disposed.
  [[nodiscard]] bool isActive() const;
  [[nodiscard]] ProviderContainer& container() const;

 private:
  [[nodiscard]] std::shared_ptr<ProviderElementBase> element() const;
  [[nodiscard]] std::shared_ptr<ProviderElementBase> live() const;

  std::weak_ptr<ProviderElementBase> element_;
  std::uint64_t incarnation_ = 0;
};

}  // namespace tessarel::platform
