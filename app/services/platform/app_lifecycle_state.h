#pragma once

#include <string_view>
#include <vector>

namespace tessarel {

// Where the application stands with the desktop, from the foreground down.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// "resumed", "inactive", "hidden", "paused", "detached".
[[nodiscard]] std::string_view appLifecycleStateName(AppLifecycleState state);

// The state of a window: paused while iconified, resumed while it has the focus, inactive otherwise.
[[nodiscard]] AppLifecycleState lifecycleStateOfWindow(bool iconified, bool focused);

// The states passed on the way from `from` to `to` (resumed, inactive, hidden and paused, in that order, one step at a
// time), `to` last; empty when they are the same. Detached is reached from anywhere and left for nothing.
[[nodiscard]] std::vector<AppLifecycleState> lifecycleSteps(AppLifecycleState from, AppLifecycleState to);

}  // namespace tessarel
