#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"

typedef struct _GtkWindow GtkWindow;

namespace tessarel {

namespace platform {
class SaveScope;
}

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kQuitDroppedSavesLog = "Quit before these saves reached the server: ";

// How the application's close runs; every member has its product default.
struct ApplicationQuitOptions {
  // Whether a signed-in session is there to save with; none reads the mounted root container's sign-in.
  std::function<bool()> sessionValid;
  // The saves waited for; none: the application's.
  platform::SaveScope* saves = nullptr;
  // Ends the application once the saves are done; none destroys the window.
  std::function<void(GtkWindow*)> finish;
};

// What closing the application's window does (the window manager's close, or the window's own): the window leaves the
// screen at once, the saves and flows still under way get at most 5 s to reach the backend (none when the session has
// expired: nothing of them could, and nothing waits for a sign-in), what had to be left is logged, and then the window
// is destroyed, which ends the application. Main loop only.
class ApplicationQuit {
 public:
  static constexpr platform::Clock::Duration kDrainLimit = std::chrono::seconds(5);

  // Takes over the close of `window`, once.
  static void install(GtkWindow* window, ApplicationQuitOptions options = {});

  // Flushes `saves` and waits for them, at most `limit` (not at all without a session), then logs what was left
  // under kQuitDroppedSavesLog. Completes with what was left.
  [[nodiscard]] static platform::Future<std::vector<std::string>> drainSaves(
      platform::SaveScope& saves, bool sessionValid, platform::Clock::Duration limit = kDrainLimit);
};

}  // namespace tessarel
