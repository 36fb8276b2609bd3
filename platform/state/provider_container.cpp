#include "platform/state/provider_container.h"

#include <glib.h>

#include <algorithm>
#include <exception>

#include "platform/async/pending_releases.h"

namespace tessarel::platform {
namespace {

// A graph deeper than this, or a provider that keeps invalidating itself, waits for the next turn.
constexpr int kMaxRoundsPerTurn = 1000;

}  // namespace

ProviderContainer::ProviderContainer() = default;

ProviderContainer::~ProviderContainer() { dispose(); }

void ProviderContainer::invalidate(const ProviderBase& provider) {
  auto found = elements_.find(&provider);
  if (found != elements_.end()) found->second->markDirty();
}

void ProviderContainer::invalidateMembersOf(const void* family) {
  // Collected first: marking one member may rebuild it, and a rebuild may create or dispose elements.
  std::vector<std::shared_ptr<ProviderElementBase>> members;
  for (const auto& [provider, element] : elements_) {
    if (provider->isMemberOf(family)) members.push_back(element);
  }
  for (const auto& element : members) element->markDirty();
}

bool ProviderContainer::exists(const ProviderBase& provider) const { return elements_.contains(&provider); }

void ProviderContainer::endSession() {
  if (disposed_) return;
  // Newest first, as at disposal. Every state goes before any is rebuilt, so that no fresh build watches a provider
  // that still holds the session's state.
  std::vector<std::shared_ptr<ProviderElementBase>> ending;
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) {
    auto element = it->lock();
    if (element && !element->isDisposed() && !element->provider().livesForApplication()) {
      ending.push_back(std::move(element));
    }
  }
  std::vector<std::shared_ptr<ProviderElementBase>> dropped;
  for (auto& element : ending) {
    if (element->dropSessionState()) dropped.push_back(element);
  }
  for (auto& element : dropped) {
    endSessionOf(*element);
    if (disposed_) return;
  }
}

void ProviderContainer::endSessionOf(ProviderElementBase& element) {
  if (element.isDisposed()) return;
  // What it watched let go of it in the drop: only listeners and application providers keep it in use now.
  if (!element.isActive()) {
    element.dispose();
    return;
  }
  for (ProviderObserver* observer : observers_) observer->didDispose(element.provider());
  for (ProviderObserver* observer : observers_) observer->didAdd(element.provider());
  scheduleRebuild(element);
}

void ProviderContainer::dispose() {
  if (disposed_) return;
  // A page or child dropped in this turn still waits to be destroyed, and its destructor may reach the container.
  releasePendingNow();
  disposed_ = true;
  if (endOfTurn_) {
    g_source_destroy(endOfTurn_);
    g_source_unref(endOfTurn_);
    endOfTurn_ = nullptr;
  }
  // Newest first, so what a provider watches usually outlives it during its onDispose callbacks.
  std::vector<std::shared_ptr<ProviderElementBase>> alive;
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) {
    if (auto element = it->lock()) alive.push_back(std::move(element));
  }
  for (auto& element : alive) element->dispose();
  elements_.clear();
  creationOrder_.clear();
  pendingRebuilds_.clear();
  pendingDisposalChecks_.clear();
}

void ProviderContainer::addObserver(ProviderObserver& observer) { observers_.push_back(&observer); }

void ProviderContainer::removeObserver(ProviderObserver& observer) { std::erase(observers_, &observer); }

ProviderElementBase& ProviderContainer::elementFor(const ProviderBase& provider) {
  if (disposed_) throw StateError("The provider container was disposed");
  if (auto found = elements_.find(&provider); found != elements_.end()) {
    scheduleDisposalCheck(*found->second);
    return *found->second;
  }
  std::unique_ptr<ProviderBase> copy = provider.copyIfMember();
  const ProviderBase& key = copy ? *copy : provider;
  std::shared_ptr<ProviderElementBase> element = key.createElement(*this);
  element->adoptProvider(std::move(copy));
  elements_.emplace(&element->provider(), element);
  creationOrder_.push_back(element);
  for (ProviderObserver* observer : observers_) observer->didAdd(element->provider());
  // Created by a read that nothing may follow with a watch: checked at the end of the turn.
  scheduleDisposalCheck(*element);
  return *element;
}

void ProviderContainer::scheduleRebuild(ProviderElementBase& element) {
  if (disposed_) return;
  pendingRebuilds_.push_back(element.weak_from_this());
  scheduleEndOfTurn();
}

void ProviderContainer::scheduleDisposalCheck(ProviderElementBase& element) {
  if (disposed_ || element.isDisposed() || element.disposalCheckScheduled || !element.provider().isAutoDispose() ||
      !element.isUnused()) {
    return;
  }
  element.disposalCheckScheduled = true;
  pendingDisposalChecks_.push_back(element.weak_from_this());
  scheduleEndOfTurn();
}

void ProviderContainer::forget(ProviderElementBase& element) {
  for (ProviderObserver* observer : observers_) observer->didDispose(element.provider());
  auto found = elements_.find(&element.provider());
  if (found != elements_.end() && found->second.get() == &element) elements_.erase(found);
  if (creationOrder_.size() > 2 * elements_.size() + 16) {
    std::erase_if(creationOrder_, [](const auto& weak) { return weak.expired(); });
  }
}

void ProviderContainer::scheduleEndOfTurn() {
  if (endOfTurn_ || runningEndOfTurn_ || disposed_) return;
  endOfTurn_ = g_idle_source_new();
  // Default priority: before GTK's relayout and redraw, so a screen draws the state of the whole turn.
  g_source_set_priority(endOfTurn_, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      endOfTurn_,
      [](gpointer data) -> gboolean {
        auto* self = static_cast<ProviderContainer*>(data);
        g_source_unref(self->endOfTurn_);
        self->endOfTurn_ = nullptr;
        self->runEndOfTurn();
        return G_SOURCE_REMOVE;
      },
      this, nullptr);
  g_source_attach(endOfTurn_, g_main_context_default());
}

void ProviderContainer::runEndOfTurn() {
  runningEndOfTurn_ = true;
  ++pass_;
  std::vector<std::weak_ptr<ProviderElementBase>> deferred;
  for (int round = 0; round < kMaxRoundsPerTurn && (!pendingRebuilds_.empty() || !pendingDisposalChecks_.empty());
       ++round) {
    for (const auto& weak : std::exchange(pendingRebuilds_, {})) {
      auto element = weak.lock();
      if (!element || element->isDisposed() || !element->isDirty() || !element->isActive()) continue;
      if (element->lastRebuildPass == pass_) {
        deferred.push_back(weak);
        continue;
      }
      element->lastRebuildPass = pass_;
      try {
        element->rebuild();
      } catch (const std::exception& error) {
        // Only a dependency cycle gets here; the element stays as it is.
        g_warning("Rebuilding %s failed: %s", element->provider().name().c_str(), error.what());
      }
      if (disposed_) return;
    }
    for (const auto& weak : std::exchange(pendingDisposalChecks_, {})) {
      auto element = weak.lock();
      if (!element) continue;
      element->disposalCheckScheduled = false;
      if (!element->isDisposed() && element->provider().isAutoDispose() && element->isUnused()) element->dispose();
      if (disposed_) return;
    }
  }
  runningEndOfTurn_ = false;
  pendingRebuilds_.insert(pendingRebuilds_.end(), deferred.begin(), deferred.end());
  if (!pendingRebuilds_.empty() || !pendingDisposalChecks_.empty()) scheduleEndOfTurn();
}

std::shared_ptr<ProviderElementBase> Ref::live() const {
  auto element = element_.lock();
  if (!element || element->isDisposed() || element->incarnation() != incarnation_) return nullptr;
  return element;
}

std::shared_ptr<ProviderElementBase> Ref::element() const {
  auto element = live();
  if (!element) throw StateError("A Ref was used after its provider was disposed");
  return element;
}

void Ref::onDispose(std::function<void()> callback) const { element()->addOnDispose(std::move(callback)); }

KeepAliveLink Ref::keepAlive() const {
  auto self = element();
  self->retainKeepAlive();
  return KeepAliveLink(self, self->incarnation());
}

void Ref::invalidateSelf() const { element()->markDirty(); }

bool Ref::mounted() const { return live() != nullptr; }

bool Ref::isActive() const {
  auto element = live();
  return element && element->isActive();
}

ProviderContainer& Ref::container() const { return element()->container(); }

}  // namespace tessarel::platform
