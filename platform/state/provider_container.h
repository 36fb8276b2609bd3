#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_element_base.h"
#include "platform/state/provider_observer.h"
#include "platform/state/provider_subscription.h"
#include "platform/state/ref.h"
#include "platform/state/state_error.h"

typedef struct _GSource GSource;

namespace tessarel::platform {

namespace detail {

// Asynchronous kinds (futures, streams, async notifiers) expose their load as a Future.
template <class P>
concept AsyncProvider = requires {
  typename P::Data;
};

}  // namespace detail

// Holds the state of every provider read through it. Several containers can be alive at once; each has its own
// state. Main loop only.
//
// Disposal rule: an auto-dispose provider is disposed at the end of the main-loop turn in which it became unused
// (nothing listens to it, watches it or keeps it alive). So a read of an auto-dispose provider that nothing watches
// creates it once per turn: every read in that turn gets the same state, and it goes at the end of the turn. While
// a Future handed out by future() is pending, the provider is kept alive, so awaiting it does not dispose and
// recreate the provider in a loop.
class ProviderContainer {
 public:
  ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;
  ~ProviderContainer();

  // The current value, built first when needed. Rethrows the error of a failed synchronous build. The reference
  // is valid until the provider changes or is disposed.
  template <class P>
  [[nodiscard]] const typename P::Value& read(const P& provider) {
    return element(provider).readValue();
  }

  // The notifier of a notifier provider (StateProvider's is a StateNotifier).
  template <class P>
  typename P::Notifier& notifier(const P& provider) {
    return element(provider).notifier();
  }
  // The notifier the provider holds now, without building it: null before its first build, after its disposal and
  // once its state went with the session. For a holder that must keep the notifier it was given alive (a view's
  // binding) and follow the provider to its next one.
  template <class P>
  [[nodiscard]] std::shared_ptr<typename P::Notifier> currentNotifier(const P& provider) const {
    auto found = elements_.find(&provider);
    if (found == elements_.end()) return nullptr;
    return static_cast<const typename P::Element&>(*found->second).currentNotifier();
  }

  // The current load of an asynchronous provider: it completes when the load (with its retries) ends, or when the
  // notifier sets a value or an error itself. Fails with CancelledError if the provider is disposed first.
  template <detail::AsyncProvider P>
  [[nodiscard]] Future<typename P::Data> future(const P& provider) {
    auto& target = element(provider);
    Future<typename P::Data> load = target.future();
    if (provider.isAutoDispose() && !load.isReady()) {
      target.retainKeepAlive();
      auto link = std::make_shared<KeepAliveLink>(target.weakSelf(), target.incarnation());
      load.onComplete([link](const Future<typename P::Data>&) {});
    }
    return load;
  }

  // Changes only: `callback(const Value* previous, const Value& next)` runs after every set from now on, also of an
  // equal value; previous is null when there was none.
  template <class P, class F>
  [[nodiscard]] ProviderSubscription listen(const P& provider, F callback) {
    return addListener(provider, std::move(callback), false);
  }
  // The current value (with previous null), then changes as listen.
  template <class P, class F>
  [[nodiscard]] ProviderSubscription listenWithCurrent(const P& provider, F callback) {
    return addListener(provider, std::move(callback), true);
  }

  // Changes of a projection of the value: `callback(const Projected* previous, const Projected& next)` runs only
  // when the projection differs (operator==) from the one last seen.
  template <class P, class Project, class F>
  [[nodiscard]] ProviderSubscription select(const P& provider, Project project, F callback) {
    return addSelection(provider, std::move(project), std::move(callback), false);
  }
  // The current projection (with previous null), then its changes as select.
  template <class P, class Project, class F>
  [[nodiscard]] ProviderSubscription selectWithCurrent(const P& provider, Project project, F callback) {
    return addSelection(provider, std::move(project), std::move(callback), true);
  }

  // Marks the provider for a rebuild (at the end of the turn when something listens, else at its next read).
  // Nothing happens when the provider has no state in this container.
  void invalidate(const ProviderBase& provider);
  // invalidate() of every member of `family` that has state in this container: for writes that change what every
  // key of a family shows.
  template <class Family>
  void invalidateFamily(const Family& family) {
    invalidateMembersOf(&family);
  }

  // Rebuilds now. Returns the new load's Future for asynchronous providers, else the new value. A caller that will
  // not await the Future uses invalidate(): a failed Future that nobody awaited is reported as unobserved.
  template <class P>
  decltype(auto) refresh(const P& provider) {
    auto& target = element(provider);
    target.rebuild();
    if constexpr (detail::AsyncProvider<P>) {
      return future(provider);
    } else {
      return target.readValue();
    }
  }

  // The provider has state in this container.
  [[nodiscard]] bool exists(const ProviderBase& provider) const;

  // The signed-in session ended (a sign-out, or another user signing in): every provider but those that live for the
  // application (forApplication) drops its state: its notifier and value go, its load and retries stop, its
  // onDispose callbacks run (its streams and polls end there), its Refs go stale. One that something still listens
  // to or an application provider watches is built afresh at the end of the turn; every other one is disposed.
  // Nothing of it is read again before something asks for it, so a sign-in reloads only what is shown.
  void endSession();

  // Disposes every provider; later reads throw StateError. The destructor does the same.
  void dispose();
  [[nodiscard]] bool isDisposed() const { return disposed_; }

  // Observers are not owned and must outlive their registration.
  void addObserver(ProviderObserver& observer);
  void removeObserver(ProviderObserver& observer);

 private:
  friend class ProviderElementBase;
  friend class Ref;

  template <class P>
  typename P::Element& element(const P& provider) {
    return static_cast<typename P::Element&>(elementFor(provider));
  }

  template <class P, class F>
  ProviderSubscription addListener(const P& provider, F callback, bool withCurrent) {
    using Value = typename P::Value;
    auto& target = element(provider);
    target.ensureBuilt();
    if (withCurrent) {
      if (const Value* current = target.current()) callback(nullptr, *current);
    }
    const std::uint64_t id =
        target.addListener([callback = std::move(callback)](const void* previous, const void* next) mutable {
          callback(static_cast<const Value*>(previous), *static_cast<const Value*>(next));
        });
    return ProviderSubscription(target.weakSelf(), id);
  }

  template <class P, class Project, class F>
  ProviderSubscription addSelection(const P& provider, Project project, F callback, bool withCurrent) {
    using Value = typename P::Value;
    using Projected = std::decay_t<std::invoke_result_t<Project&, const Value&>>;
    auto last = std::make_shared<std::optional<Projected>>();
    auto& target = element(provider);
    target.ensureBuilt();
    if (const Value* current = target.current()) {
      last->emplace(project(*current));
      if (withCurrent) callback(nullptr, **last);
    }
    return listen(provider, [project = std::move(project), callback = std::move(callback), last](
                                const Value*, const Value& next) mutable {
      Projected projected = project(next);
      if (*last && **last == projected) return;
      std::optional<Projected> previous = std::move(*last);
      last->emplace(std::move(projected));
      callback(previous ? &*previous : nullptr, **last);
    });
  }

  // The provider's element, created (not yet built) when absent. Throws StateError after dispose().
  ProviderElementBase& elementFor(const ProviderBase& provider);
  void invalidateMembersOf(const void* family);
  // The end of the session for one element whose state was dropped: built afresh when used, else disposed.
  void endSessionOf(ProviderElementBase& element);
  void scheduleRebuild(ProviderElementBase& element);
  void scheduleDisposalCheck(ProviderElementBase& element);
  void forget(ProviderElementBase& element);
  [[nodiscard]] const std::vector<ProviderObserver*>& observers() const { return observers_; }

  void scheduleEndOfTurn();
  void runEndOfTurn();

  using ElementMap =
      std::unordered_map<const ProviderBase*, std::shared_ptr<ProviderElementBase>, ProviderHash, ProviderEqual>;
  ElementMap elements_;
  std::vector<std::weak_ptr<ProviderElementBase>> creationOrder_;
  std::vector<std::weak_ptr<ProviderElementBase>> pendingRebuilds_;
  std::vector<std::weak_ptr<ProviderElementBase>> pendingDisposalChecks_;
  std::vector<ProviderObserver*> observers_;
  GSource* endOfTurn_ = nullptr;
  bool runningEndOfTurn_ = false;
  std::uint64_t pass_ = 0;
  bool disposed_ = false;
};

// Ref's members need the container; see ref.h.

template <class P>
const typename P::Value& Ref::watch(const P& provider) const {
  auto self = element();
  auto& dependency = self->container().element(provider);
  dependency.ensureBuilt();
  self->addDependency(dependency, false);
  return dependency.readValue();
}

template <class P>
const typename P::Value& Ref::read(const P& provider) const {
  return element()->container().read(provider);
}

template <class P>
auto Ref::watchFuture(const P& provider) const {
  auto self = element();
  auto& dependency = self->container().element(provider);
  dependency.ensureBuilt();
  self->addDependency(dependency, true);
  return self->container().future(provider);
}

template <class P>
auto Ref::future(const P& provider) const {
  return element()->container().future(provider);
}

template <class P, class F>
void Ref::listen(const P& provider, F callback) const {
  auto self = element();
  self->addRefSubscription(self->container().listen(provider, std::move(callback)));
}

template <class P, class F>
void Ref::listenWithCurrent(const P& provider, F callback) const {
  auto self = element();
  self->addRefSubscription(self->container().listenWithCurrent(provider, std::move(callback)));
}

}  // namespace tessarel::platform
