/*
 * Runs the password change and the account deletion as background work that outlives a button
 * press. Each has its own flag, raised before the work starts and lowered when it ends, so the two
 * do not block each other but neither runs twice at once. Failures of the password change go to
 * the card's error, and failures of the deletion become a notice.
 */
#include "app/services/providers/security_settings_controller.h"

#include <exception>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/services/providers/security_password_rules.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

void SecuritySettingsController::changePassword() {
  if (changing_) return;
  // A failing check ends here, before the flag is raised, so the user can correct the texts and
  // press again at once.
  if (const auto problem = passwordChangeProblem(passwords_.current, passwords_.next, passwords_.confirmation)) {
    error_ = *problem;
    changed();
    return;
  }
  changing_ = true;
  error_.clear();
  changed();
  // The texts are passed as copies, so typing while the change runs does not alter what is sent.
  spawnHeld(runChange(self<SecuritySettingsController>(), passwords_.current, passwords_.next));
}

platform::Future<void> SecuritySettingsController::runChange(std::shared_ptr<SecuritySettingsController> self,
                                                             std::string current, std::string next) {
  platform::Future<void> changing =
      self->container().notifier(authControllerProvider).changePassword(std::move(current), std::move(next));
  // The failure comes back as a value instead of being thrown, so the flag is lowered on both
  // paths; otherwise a failed change would block every later press.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(changing));
  self->changing_ = false;
  if (failure) {
    self->error_ = passwordChangeFailureMessage(describeException(failure).text);
  } else {
    // Cleared only on success; after a failure the texts stay for another try.
    self->passwords_ = {};
    self->notices_.post(UserNotificationSeverity::success, "Password changed successfully");
  }
  self->changed();
}

void SecuritySettingsController::deleteAccount() {
  if (deleting_) return;
  deleting_ = true;
  changed();
  spawnHeld(runDelete(self<SecuritySettingsController>()));
}

// The shared pointer held by the coroutine keeps the controller alive until the deletion ends.
// Success posts no notice; only the flag changes.
platform::Future<void> SecuritySettingsController::runDelete(std::shared_ptr<SecuritySettingsController> self) {
  platform::Future<void> deleting = self->container().notifier(authControllerProvider).deleteOwnAccount();
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  self->deleting_ = false;
  if (failure) self->notices_.post(UserNotificationSeverity::error, "Failed to delete account. Please try again.");
  self->changed();
}

const platform::NotifierProvider<SecuritySettingsController> securitySettingsControllerProvider =
    platform::NotifierProvider<SecuritySettingsController>("securitySettingsControllerProvider").autoDispose();

}  // namespace tessarel
