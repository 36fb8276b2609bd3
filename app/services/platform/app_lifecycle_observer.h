#pragma once

#include "app/services/platform/app_lifecycle_state.h"

namespace tessarel {

// Told of every lifecycle state the application passes through.
class AppLifecycleObserver {
 public:
  virtual ~AppLifecycleObserver() = default;
  virtual void didChangeAppLifecycleState(AppLifecycleState state) = 0;
};

// The process's lifecycle observers. The root view reports each state it sees; observers are told in the order
// they were added. An observer removes itself before it goes. Main loop only.
class AppLifecycleObservers {
 public:
  static void add(AppLifecycleObserver& observer);
  static void remove(AppLifecycleObserver& observer);
  // An observer added or removed while being told takes effect from the next state.
  static void notify(AppLifecycleState state);
};

}  // namespace tessarel
