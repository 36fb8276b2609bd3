/*
 * Runs the life of one provider's state: building it, telling of its changes, dropping it and
 * disposing it. A rebuild first tears down what the last build registered, then lets
 * performBuild() register anew. A new value passes through notifyListeners() to the listeners,
 * then to the dependents, then to the observers. Dependents are only marked dirty here, and
 * rebuilds and disposal checks are queued with the container. Each dependency edge is held as a
 * raw pointer at both ends, so whatever removes one end must remove the other.
 */
#include "platform/state/provider_element_base.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"

namespace tessarel::platform {

ProviderElementBase::ProviderElementBase(ProviderContainer& container, const ProviderBase& provider)
    : container_(container), provider_(provider) {}

ProviderElementBase::~ProviderElementBase() = default;

void ProviderElementBase::ensureBuilt() {
  if (disposed_) throw StateError("The provider " + provider_.name() + " was disposed");
  // Has to precede the cycle check: building_ is still true while listeners hear of the built
  // value, and one of them may read this provider. Any other entry during a build is a dependency
  // cycle.
  if (building_ && tellingBuiltValue_) return;
  if (building_) throw StateError("The provider " + provider_.name() + " depends on itself");
  if (dirty_) rebuild();
}

void ProviderElementBase::rebuild() {
  if (disposed_) throw StateError("The provider " + provider_.name() + " was disposed");
  if (building_) throw StateError("The provider " + provider_.name() + " depends on itself");
  // The build may drop the last outside reference (a listener closing its own subscription).
  auto self = shared_from_this();
  // Cleared before the build, since markDirty() ignores an element that is already dirty: clearing
  // it afterwards would lose a change that arrives during the build.
  dirty_ = false;
  runDisposeCallbacks();
  closeRefSubscriptions();
  clearDependencies();
  building_ = true;
  try {
    performBuild();
  } catch (...) {
    building_ = false;
    // building_ must be false by now, or dropSessionState() would only postpone the drop again.
    if (std::exchange(dropAfterBuild_, false) && dropSessionState()) container_.endSessionOf(*this);
    throw;
  }
  building_ = false;
  if (std::exchange(dropAfterBuild_, false) && dropSessionState()) container_.endSessionOf(*this);
}

bool ProviderElementBase::dropSessionState() {
  if (disposed_) return false;
  if (building_) {
    dropAfterBuild_ = true;
    return false;
  }
  auto self = shared_from_this();
  // Moves on before the callbacks run, so a Ref or link of the old state is already stale when
  // they do.
  ++incarnation_;
  runDisposeCallbacks();
  closeRefSubscriptions();
  clearDependencies();
  releaseState();
  keepAliveCount_ = 0;
  // Set directly, not through markDirty(), so no rebuild is queued here; on true, the caller
  // passes the element to endSessionOf().
  dirty_ = true;
  return true;
}

void ProviderElementBase::markDirty() {
  if (disposed_ || dirty_) return;
  dirty_ = true;
  container_.scheduleRebuild(*this);
}

// Keeps one edge per pair, and the stronger watch wins. After a future-only watch, a full watch
// turns futureOnly to false at both ends; in the opposite order the second call changes nothing.
void ProviderElementBase::addDependency(ProviderElementBase& dependency, bool futureOnly) {
  auto mine = std::find_if(dependencies_.begin(), dependencies_.end(),
                           [&](const Edge& edge) { return edge.element == &dependency; });
  if (mine != dependencies_.end()) {
    if (futureOnly || !mine->futureOnly) return;
    mine->futureOnly = false;
    for (Edge& edge : dependency.dependents_) {
      if (edge.element == this) edge.futureOnly = false;
    }
    return;
  }
  dependencies_.push_back({&dependency, futureOnly});
  dependency.dependents_.push_back({this, futureOnly});
}

std::uint64_t ProviderElementBase::addListener(ListenerCallback callback) {
  const std::uint64_t id = nextListenerId_++;
  listeners_.push_back(std::make_unique<ListenerSlot>(ListenerSlot{id, std::move(callback)}));
  ++listenerCount_;
  return id;
}

void ProviderElementBase::removeListener(std::uint64_t id) {
  auto slot = std::find_if(listeners_.begin(), listeners_.end(),
                           [id](const auto& held) { return held->id == id && held->active; });
  // An inactive slot counts as not found, so a late or repeated removal cannot decrement
  // listenerCount_ twice; being unsigned, it would wrap below zero.
  if (slot == listeners_.end()) return;
  --listenerCount_;
  if (notifyDepth_ > 0) {
    // The slot may be running right now: free it once the notification is over.
    (*slot)->active = false;
    listenersToCompact_ = true;
  } else {
    listeners_.erase(slot);
  }
  if (isUnused()) container_.scheduleDisposalCheck(*this);
}

void ProviderElementBase::addOnDispose(std::function<void()> callback) { onDispose_.push_back(std::move(callback)); }

void ProviderElementBase::addRefSubscription(ProviderSubscription subscription) {
  refSubscriptions_.push_back(std::move(subscription));
}

void ProviderElementBase::retainKeepAlive() { ++keepAliveCount_; }

void ProviderElementBase::releaseKeepAlive() {
  if (keepAliveCount_ > 0) --keepAliveCount_;
  if (isUnused()) container_.scheduleDisposalCheck(*this);
}

bool ProviderElementBase::isUnused() const {
  return listenerCount_ == 0 && dependents_.empty() && keepAliveCount_ == 0;
}

void ProviderElementBase::dispose() {
  if (disposed_) return;
  auto self = shared_from_this();
  // Set first, so a callback that calls dispose() again returns at once and one that reads this
  // provider gets a StateError.
  disposed_ = true;
  runDisposeCallbacks();
  closeRefSubscriptions();
  clearDependencies();
  // Dependents lose their pointer to this element but are not marked dirty.
  for (const Edge& dependent : std::vector<Edge>(dependents_)) dependent.element->forgetDependency(*this);
  dependents_.clear();
  releaseState();
  for (auto& slot : listeners_) slot->active = false;
  listenerCount_ = 0;
  // A notification in progress still uses these slots; it skips them because they are inactive.
  if (notifyDepth_ == 0) listeners_.clear();
  container_.forget(*this);
}

void ProviderElementBase::notifyListeners(const void* previous, const void* next, bool futureChanged) {
  auto self = shared_from_this();
  // True only for the outermost notification of a build. A nested one finds the flag already set,
  // gets false, and so leaves it for the outer call to clear.
  const bool tellingBuilt = building_ && !std::exchange(tellingBuiltValue_, true);
  ++notifyDepth_;
  // Index loop: listeners added meanwhile are appended and told too; removed ones are only marked.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    ListenerSlot* slot = listeners_[i].get();
    if (!slot->active) continue;
    try {
      slot->callback(previous, next);
    } catch (...) {
      // A throwing listener is reported to the observers and the remaining listeners still run.
      reportFailure(AsyncError{std::current_exception(), {}});
    }
  }
  if (tellingBuilt) tellingBuiltValue_ = false;
  // Erasing slots shifts the indexes an outer loop relies on, so a nested call, going from depth 2
  // to 1, leaves them in place.
  if (--notifyDepth_ == 0 && listenersToCompact_) compactListeners();
  notifyDependents(futureChanged);
  // The first value is part of the add.
  if (previous) {
    for (ProviderObserver* observer : container_.observers()) observer->didUpdate(provider_);
  }
}

void ProviderElementBase::notifyDependents(bool futureChanged) {
  for (const Edge& dependent : std::vector<Edge>(dependents_)) {
    if (!dependent.futureOnly || futureChanged) dependent.element->markDirty();
  }
}

void ProviderElementBase::reportFailure(const AsyncError& error) {
  for (ProviderObserver* observer : container_.observers()) {
    observer->providerDidFail(provider_, error.exception, error.stackText);
  }
}

void ProviderElementBase::runDisposeCallbacks() {
  // Taken out first: a callback registered while these run lands in the emptied list and waits for
  // the next teardown.
  auto callbacks = std::move(onDispose_);
  onDispose_.clear();
  for (auto& callback : callbacks) {
    try {
      callback();
    } catch (...) {
      reportFailure(AsyncError{std::current_exception(), {}});
    }
  }
}

void ProviderElementBase::closeRefSubscriptions() {
  // The subscriptions go when this local vector is destroyed, by which time the member list is
  // already empty.
  auto subscriptions = std::move(refSubscriptions_);
  refSubscriptions_.clear();
}

void ProviderElementBase::clearDependencies() {
  auto dependencies = std::move(dependencies_);
  dependencies_.clear();
  for (const Edge& dependency : dependencies) {
    auto& theirs = dependency.element->dependents_;
    std::erase_if(theirs, [this](const Edge& edge) { return edge.element == this; });
    // Only a check is queued, so a rebuild can watch the same dependency again before it is
    // disposed.
    if (dependency.element->isUnused()) container_.scheduleDisposalCheck(*dependency.element);
  }
}

void ProviderElementBase::forgetDependency(ProviderElementBase& dependency) {
  std::erase_if(dependencies_, [&](const Edge& edge) { return edge.element == &dependency; });
}

void ProviderElementBase::compactListeners() {
  listenersToCompact_ = false;
  std::erase_if(listeners_, [](const auto& slot) { return !slot->active; });
}

void ProviderSubscription::close() {
  if (auto element = element_.lock()) element->removeListener(listenerId_);
  element_.reset();
}

bool ProviderSubscription::isActive() const {
  auto element = element_.lock();
  return element && !element->isDisposed();
}

ProviderSubscription::ProviderSubscription(ProviderSubscription&& other) noexcept
    : element_(std::move(other.element_)), listenerId_(other.listenerId_) {
  other.element_.reset();
}

ProviderSubscription& ProviderSubscription::operator=(ProviderSubscription&& other) noexcept {
  if (this != &other) {
    // The listener held so far is removed first; overwriting the id would leave it registered with
    // no way to remove it.
    close();
    element_ = std::move(other.element_);
    listenerId_ = other.listenerId_;
    other.element_.reset();
  }
  return *this;
}

KeepAliveLink& KeepAliveLink::operator=(KeepAliveLink&& other) noexcept {
  if (this != &other) {
    close();
    element_ = std::move(other.element_);
    incarnation_ = other.incarnation_;
    other.element_.reset();
  }
  return *this;
}

void KeepAliveLink::close() {
  // A drop zeroes the count, so links of the earlier state must not lower the new one. With a link
  // made at incarnation 0 and the element now at 1 with one keep-alive, closing the old link
  // leaves that count at 1.
  if (auto element = element_.lock(); element && element->incarnation() == incarnation_) element->releaseKeepAlive();
  element_.reset();
}

}  // namespace tessarel::platform
