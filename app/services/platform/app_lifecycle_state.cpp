/*
 * Names lifecycle states, derives one from a window's flags and lists the states to report on the
 * way from one to another.
 */
#include "app/services/platform/app_lifecycle_state.h"

namespace tessarel {

std::string_view appLifecycleStateName(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::resumed:
      return "resumed";
    case AppLifecycleState::inactive:
      return "inactive";
    case AppLifecycleState::hidden:
      return "hidden";
    case AppLifecycleState::paused:
      return "paused";
    case AppLifecycleState::detached:
      return "detached";
  }
  return "detached";
}

AppLifecycleState lifecycleStateOfWindow(bool iconified, bool focused) {
  // Iconified is tested first, so it wins even if the window still reports focus.
  if (iconified) return AppLifecycleState::paused;
  return focused ? AppLifecycleState::resumed : AppLifecycleState::inactive;
}

std::vector<AppLifecycleState> lifecycleSteps(AppLifecycleState from, AppLifecycleState to) {
  // Nothing follows detached, and the next line enters it directly, without the states between.
  if (from == to || from == AppLifecycleState::detached) return {};
  if (to == AppLifecycleState::detached) return {to};
  std::vector<AppLifecycleState> steps;
  // Walks the enumerators' numeric values, so their declared order decides the path. From value 3
  // to value 1 the step is -1 and the result is 2, 1: the start is left out and the target
  // included.
  const int step = static_cast<int>(to) > static_cast<int>(from) ? 1 : -1;
  for (int at = static_cast<int>(from) + step; at != static_cast<int>(to) + step; at += step) {
    steps.push_back(static_cast<AppLifecycleState>(at));
  }
  return steps;
}

}  // namespace tessarel
