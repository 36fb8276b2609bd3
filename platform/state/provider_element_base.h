#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/state/async_value.h"
#include "platform/state/provider_base.h"
#include "platform/state/provider_subscription.h"
#include "platform/state/ref.h"

namespace tessarel::platform {

class ProviderContainer;

// The state of one provider inside one container, and its place in the dependency graph: what it watches, what
// watches it, who listens. The typed part (the value, the notifier, the load) lives in the subclasses of the
// provider kinds; this part is the same for every kind. Main loop only.
//
// Rebuild rule: a change marks the watchers dirty. A dirty element that something listens to or watches is rebuilt
// at the end of the current main-loop turn (so several changes in one turn cause one rebuild); any other dirty
// element is rebuilt when it is next read.
class ProviderElementBase : public std::enable_shared_from_this<ProviderElementBase> {
 public:
  using ListenerCallback = std::function<void(const void* previous, const void* next)>;

  ProviderElementBase(ProviderContainer& container, const ProviderBase& provider);
  ProviderElementBase(const ProviderElementBase&) = delete;
  ProviderElementBase& operator=(const ProviderElementBase&) = delete;
  virtual ~ProviderElementBase();

  [[nodiscard]] const ProviderBase& provider() const { return provider_; }
  [[nodiscard]] ProviderContainer& container() const { return container_; }
  [[nodiscard]] bool isDisposed() const { return disposed_; }

  // Builds now when never built or dirty. Throws StateError when the provider (indirectly) watches itself.
  void ensureBuilt();
  // Builds now whether dirty or not.
  void rebuild();
  void markDirty();
  [[nodiscard]] bool isDirty() const { return dirty_; }

  // This element watches `dependency`. A future-only watch rebuilds it only when the dependency starts a new
  // load or has its value set outside a load, not when a load it already awaits completes.
  void addDependency(ProviderElementBase& dependency, bool futureOnly);

  [[nodiscard]] std::uint64_t addListener(ListenerCallback callback);
  void removeListener(std::uint64_t id);

  // Run before the next rebuild or at disposal, whichever comes first.
  void addOnDispose(std::function<void()> callback);
  // Closed before the next rebuild or at disposal, whichever comes first.
  void addRefSubscription(ProviderSubscription subscription);
  void retainKeepAlive();
  void releaseKeepAlive();

  // Nothing listens to it, watches it or keeps it alive.
  [[nodiscard]] bool isUnused() const;
  // Something listens to it or watches it, so it is rebuilt eagerly.
  [[nodiscard]] bool isActive() const { return listenerCount_ > 0 || !dependents_.empty(); }
  void dispose();

  [[nodiscard]] std::weak_ptr<ProviderElementBase> weakSelf() { return weak_from_this(); }
  // Which state the element holds: it moves on each time the state is dropped with the signed-in session, so that
  // the Refs and keep-alive links of the state before know they are stale.
  [[nodiscard]] std::uint64_t incarnation() const { return incarnation_; }
  // A Ref of the state the element holds now.
  [[nodiscard]] Ref makeRef() { return Ref(weakSelf(), incarnation_); }

  // The signed-in session ended: drops the state as a disposal does (the notifier, the value, a load and its
  // retries, what it watched and listened to, its onDispose callbacks, its keep-alives) but stays where its listeners
  // and watchers find it, dirty, to be built afresh when next needed. During the element's own build the drop waits
  // for the build's end. Returns whether it dropped now.
  bool dropSessionState();

  // Owns the copy of a family member the element is keyed by.
  void adoptProvider(std::unique_ptr<ProviderBase> provider) { ownedProvider_ = std::move(provider); }

  // For the container's end-of-turn pass.
  std::uint64_t lastRebuildPass = 0;
  bool disposalCheckScheduled = false;

 protected:
  // Runs the provider's build and stores the result; catches the build's own failures.
  virtual void performBuild() = 0;
  // Drops the value, the notifier and any pending load.
  virtual void releaseState() = 0;

  // Tells listeners, watchers and observers about a new value. `futureChanged`: see addDependency.
  void notifyListeners(const void* previous, const void* next, bool futureChanged = true);
  // Marks the watchers dirty (notifyListeners does this too).
  void notifyDependents(bool futureChanged);
  void reportFailure(const AsyncError& error);

 private:
  struct Edge {
    ProviderElementBase* element;
    bool futureOnly;
  };
  struct ListenerSlot {
    std::uint64_t id;
    ListenerCallback callback;
    bool active = true;
  };

  void runDisposeCallbacks();
  void closeRefSubscriptions();
  void clearDependencies();
  void forgetDependency(ProviderElementBase& dependency);
  void compactListeners();

  ProviderContainer& container_;
  const ProviderBase& provider_;
  std::unique_ptr<ProviderBase> ownedProvider_;

  std::vector<Edge> dependencies_;
  std::vector<Edge> dependents_;
  // Slots are heap-stable so a listener can add listeners while it runs.
  std::vector<std::unique_ptr<ListenerSlot>> listeners_;
  std::size_t listenerCount_ = 0;
  std::uint64_t nextListenerId_ = 1;
  int notifyDepth_ = 0;
  bool listenersToCompact_ = false;

  std::vector<std::function<void()>> onDispose_;
  std::vector<ProviderSubscription> refSubscriptions_;
  int keepAliveCount_ = 0;

  bool dirty_ = true;
  bool building_ = false;
  // The build has stored its value and tells its listeners of it: a listener may read that value.
  bool tellingBuiltValue_ = false;
  bool disposed_ = false;
  bool dropAfterBuild_ = false;
  std::uint64_t incarnation_ = 0;
};

}  // namespace tessarel::platform
