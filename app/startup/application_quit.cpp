/*
 * Turns the window's delete event into a delayed close: the handler hides the window and starts a
 * coroutine that drains the saves and then runs the finish step. Handler and coroutine share one
 * QuitState, whose flag lets only the first close event start this work.
 */
#include "app/startup/application_quit.h"

#include <gtk/gtk.h>

#include <memory>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/startup/startup_sequence.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

// False before a root is mounted and when its container holds no auth controller, so a very early
// quit drains with a zero limit.
bool mountedSessionValid() {
  ApplicationRoot* root = StartupSequence::root();
  platform::ProviderContainer* container = root ? root->mountedContainer() : nullptr;
  if (!container || container->isDisposed() || !container->exists(authControllerProvider)) return false;
  return container->notifier(authControllerProvider).isAuthenticated();
}

struct QuitState {
  ApplicationQuitOptions options;
  bool quitting = false;
};

// Holds its own share of the state: the finish step may destroy the window, which frees the
// signal's share while this still runs.
platform::Future<void> quit(GtkWindow* window, std::shared_ptr<QuitState> state) {
  const bool session = state->options.sessionValid();
  platform::SaveScope& saves = state->options.saves ? *state->options.saves : platform::SaveScope::application();
  platform::Future<std::vector<std::string>> draining = ApplicationQuit::drainSaves(saves, session);
  (void)co_await draining;
  state->options.finish(window);
}

}  // namespace

platform::Future<std::vector<std::string>> ApplicationQuit::drainSaves(platform::SaveScope& saves, bool sessionValid,
                                                                       platform::Clock::Duration limit) {
  // Without a session drain is still called, with a limit of 0, so the lines it returns are logged
  // in that case too.
  platform::Future<std::vector<std::string>> draining =
      saves.drain(sessionValid ? limit : platform::Clock::Duration{0});
  std::vector<std::string> left = co_await draining;
  if (!left.empty()) {
    std::string joined;
    for (const std::string& line : left) joined += (joined.empty() ? "" : "; ") + line;
    logWarning(std::string(kQuitDroppedSavesLog) + joined);
  }
  co_return left;
}

void ApplicationQuit::install(GtkWindow* window, ApplicationQuitOptions options) {
  if (!options.sessionValid) options.sessionValid = mountedSessionValid;
  if (!options.finish) options.finish = [](GtkWindow* closed) { gtk_widget_destroy(GTK_WIDGET(closed)); };
  // Signal data is a raw pointer, so the shared_ptr itself sits on the heap until the closure's
  // destroy callback deletes it.
  auto* state = new std::shared_ptr<QuitState>(std::make_shared<QuitState>(QuitState{.options = std::move(options)}));
  g_signal_connect_data(
      window, "delete-event", G_CALLBACK(+[](GtkWidget* closed, GdkEvent*, gpointer data) -> gboolean {
        const std::shared_ptr<QuitState>& held = *static_cast<std::shared_ptr<QuitState>*>(data);
        // TRUE stops GTK's default handling, which would destroy the window at once.
        if (held->quitting) return TRUE;
        held->quitting = true;
        // Off the screen at once; the saves go on behind it.
        gtk_widget_hide(closed);
        (void)quit(GTK_WINDOW(closed), held);
        return TRUE;
      }),
      state, +[](gpointer data, GClosure*) { delete static_cast<std::shared_ptr<QuitState>*>(data); },
      GConnectFlags(0));
}

}  // namespace tessarel
