/*
 * Keeps the sign-in screen's backend choice in step with the override that Config stores. The
 * public methods hand their work to static coroutines, which get the notifier as a raw pointer
 * together with a token of its scope. After an await, the token is checked before the pointer is
 * used, because the notifier may be gone by then. State is changed by copying the current value,
 * editing the copy and setting it, and the copy is taken anew after an await so that changes made
 * meanwhile are kept.
 */
#include "app/services/providers/backend_environment_notifier.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/config/config.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

std::string environmentName(const std::optional<ConfigEnvironment>& environment) {
  return environment ? std::string(environment->label()) : "Default";
}

}  // namespace

// The token is taken while the notifier is alive and travels with the coroutine, which can then
// find out about disposal without touching the notifier.
platform::Future<void> BackendEnvironmentNotifier::load() { return runLoad(this, scope_.token()); }

platform::Future<void> BackendEnvironmentNotifier::runLoad(BackendEnvironmentNotifier* self,
                                                           platform::CancellationToken token) {
  try {
    platform::Future<void> loading = Config::loadBackendOverride();
    co_await loading;
  } catch (const std::exception& error) {
    // A failure that arrives after disposal is dropped without a log line.
    if (token.isCancelled()) co_return;
    logWarning(std::string("SharedLoginScreen: failed to load backend environment override: ") + error.what());
    co_return;
  }
  if (token.isCancelled()) co_return;
  BackendEnvironmentState next = self->state();
  next.selected = Config::backendOverride();
  next.selectorVisible = Config::backendSelectorVisible();
  next.versionTaps = 0;
  self->setState(std::move(next));
}

// The count is compared for equality, so one tap starts the reveal: the count going from 9 to 10
// does, while an eleventh tap made during the store gives 11 and starts no second one.
void BackendEnvironmentNotifier::tapVersion() {
  if (state().selectorVisible) return;
  BackendEnvironmentState next = state();
  const bool reveals = ++next.versionTaps == kVersionTaps;
  // The new count is set before the reveal starts. In the other order this older copy could
  // overwrite what the reveal has set.
  setState(std::move(next));
  if (reveals) platform::spawn(scope_, revealSelector(this, scope_.token()));
}

platform::Future<void> BackendEnvironmentNotifier::revealSelector(BackendEnvironmentNotifier* self,
                                                                  platform::CancellationToken token) {
  try {
    platform::Future<void> persisting = Config::setBackendSelectorVisible();
    co_await persisting;
  } catch (const std::exception& error) {
    if (token.isCancelled()) co_return;
    logWarning(std::string("SharedLoginScreen: failed to persist backend selector visibility: ") + error.what());
  }
  // A failed store also arrives here, unlike a failed read in runLoad, which returns early: the
  // selector is shown for this run even if it could not be stored.
  if (token.isCancelled()) co_return;
  BackendEnvironmentState next = self->state();
  next.selectorVisible = true;
  next.versionTaps = 0;
  self->setState(std::move(next));
}

platform::Future<void> BackendEnvironmentNotifier::switchTo(std::optional<ConfigEnvironment> choice,
                                                            platform::CancellationToken owner, Step shown,
                                                            Step restart) {
  return runSwitch(this, scope_.token(), std::move(owner), choice, std::move(shown), std::move(restart));
}

platform::Future<void> BackendEnvironmentNotifier::runSwitch(BackendEnvironmentNotifier* self,
                                                             platform::CancellationToken token,
                                                             platform::CancellationToken owner,
                                                             std::optional<ConfigEnvironment> choice, Step shown,
                                                             Step restart) {
  // A switch whose screen went ends unseen; its page must not greet the next screen of this container.
  auto gone = [self, &token, &owner] {
    // The notifier's own token comes first, since `self` may be used only while it is not
    // cancelled. Both tokens are captured by reference, which holds across the awaits because they
    // are parameters kept in the coroutine's frame.
    if (token.isCancelled()) return true;
    if (!owner.isCancelled()) return false;
    if (self->state().switching) {
      BackendEnvironmentState ended = self->state();
      ended.switching = false;
      self->setState(std::move(ended));
    }
    return true;
  };
  try {
    platform::Future<void> saving = Config::setBackendOverride(choice);
    co_await saving;
    if (gone()) co_return;
    BackendEnvironmentState switching = self->state();
    // Set only after the store succeeded, so a failed store leaves the earlier selection in place.
    switching.selected = choice;
    switching.switching = true;
    // The switching state is published before `shown` is called, since `shown` waits for the page
    // that this state brings up.
    self->setState(std::move(switching));
    platform::Future<void> frame = shown();
    co_await frame;
    if (gone()) co_return;
    // An empty callback is turned into an ordinary failure: the handler below ends the switching
    // state and logs it, while the choice, already stored, stays selected.
    if (!restart) throw std::runtime_error("No backend environment callback");
    platform::Future<void> changing = restart();
    co_await changing;
    if (gone()) co_return;
    BackendEnvironmentState done = self->state();
    ++done.restarts;
    done.switching = false;
    self->setState(std::move(done));
    logInfo("SharedLoginScreen: backend environment override set to " + environmentName(choice));
  } catch (const std::exception& error) {
    if (gone()) co_return;
    // A failed store gets here before switching was set, and then there is no state to undo.
    if (self->state().switching) {
      BackendEnvironmentState failed = self->state();
      failed.switching = false;
      self->setState(std::move(failed));
    }
    logError(std::string("SharedLoginScreen: failed to save backend environment override: ") + error.what());
  }
}

const platform::NotifierProvider<BackendEnvironmentNotifier> backendEnvironmentNotifierProvider =
    platform::NotifierProvider<BackendEnvironmentNotifier>("backendEnvironmentNotifierProvider").forApplication();

}  // namespace tessarel
