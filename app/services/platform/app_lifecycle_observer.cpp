/*
 * Keeps the process's list of observers and passes each reported state to them in order. The list
 * holds plain pointers and owns nothing, so an observer has to stay alive until it is removed.
 */
#include "app/services/platform/app_lifecycle_observer.h"

#include <algorithm>
#include <vector>

namespace tessarel {

namespace {

std::vector<AppLifecycleObserver*>& lifecycleObserverList() {
  static std::vector<AppLifecycleObserver*> observers;
  return observers;
}

}  // namespace

void AppLifecycleObservers::add(AppLifecycleObserver& observer) {
  auto& observers = lifecycleObserverList();
  // Adding an observer again changes nothing: it keeps its first position and is told once per
  // state.
  if (std::find(observers.begin(), observers.end(), &observer) == observers.end()) observers.push_back(&observer);
}

void AppLifecycleObservers::remove(AppLifecycleObserver& observer) {
  auto& observers = lifecycleObserverList();
  observers.erase(std::remove(observers.begin(), observers.end(), &observer), observers.end());
}

void AppLifecycleObservers::notify(AppLifecycleState state) {
  // Walks a copy, since a callback may add or remove observers and so invalidate iterators into
  // the live list.
  const std::vector<AppLifecycleObserver*> told = lifecycleObserverList();
  for (AppLifecycleObserver* observer : told) {
    // One removed by an earlier observer's call is not told.
    const auto& now = lifecycleObserverList();
    if (std::find(now.begin(), now.end(), observer) != now.end()) observer->didChangeAppLifecycleState(state);
  }
}

}  // namespace tessarel
