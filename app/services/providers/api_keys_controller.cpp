/*
 * Runs the two writes of the API keys card, revoking and generating, and holds the dialog state
 * that goes with them. revoke and generate set their in-progress mark before they start a static
 * coroutine, which is what stops a second press. The coroutine holds a shared pointer to the
 * controller, sends the request through apiKeysProvider, and leaves the outcome as a notice, an
 * error text or the created key before it announces the change.
 */
#include "app/services/providers/api_keys_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/providers/api_keys_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

void ApiKeysController::revoke(ApiKeyView key) {
  // insert reports false for an id already in the set, so a second press on the same key ends here
  // while other keys can still be revoked.
  if (!revoking_.insert(key.keyId).second) return;
  changed();
  spawnHeld(runRevoke(self<ApiKeysController>(), std::move(key)));
}

platform::Future<void> ApiKeysController::runRevoke(std::shared_ptr<ApiKeysController> self, ApiKeyView key) {
  platform::Future<void> revoking = self->container().notifier(apiKeysProvider).revokeApiKey(key);
  // The failure comes back as a value, so the id is erased on either outcome and a key whose
  // revocation failed can be tried again.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(revoking));
  self->revoking_.erase(key.keyId);
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Failed to revoke API key. Please try again.");
  } else {
    self->notices_.post(UserNotificationSeverity::success, "API key \"" + key.name + "\" revoked");
  }
  self->changed();
}

void ApiKeysController::openGenerate() {
  // A create under way keeps its form: the dialog opened again shows it.
  if (generating_) return;
  name_.clear();
  scopes_.clear();
  expiresAt_ = apiKeyExpiryChoice(localNow()).initial;
  generateError_.clear();
  createdKey_.reset();
  copied_ = false;
}

void ApiKeysController::closeGenerate() {
  createdKey_.reset();
  copied_ = false;
  // The dialog's in-progress mark is left alone: a create under way carries on after the close.
  platform::spawn(scope(), container().notifier(apiKeysProvider).refresh());
}

void ApiKeysController::setScope(const std::string& scope, bool on) {
  // Erasing first keeps each scope at most once. Ticking "a" again in [a, b] gives [b, a].
  std::erase(scopes_, scope);
  if (on) scopes_.push_back(scope);
}

void ApiKeysController::setExpiresAt(DateTime day) {
  expiresAt_ = std::move(day);
  changed();
}

void ApiKeysController::generate() {
  // A key already made blocks another create until the dialog is closed or opened afresh.
  if (generating_ || createdKey_) return;
  if (const auto problem = apiKeyFormProblem(name_, scopes_)) {
    generateError_ = *problem;
    changed();
    return;
  }
  generating_ = true;
  generateError_.clear();
  changed();
  // The coroutine gets copies, so edits to the form do not alter a request under way. The form
  // check trims only for its own test, hence the trim here.
  spawnHeld(runGenerate(self<ApiKeysController>(), std::string(trimUnicodeSpace(name_)), scopes_, expiresAt_));
}

platform::Future<void> ApiKeysController::runGenerate(std::shared_ptr<ApiKeysController> self, std::string name,
                                                      std::vector<std::string> scopes, DateTime expiresAt) {
  platform::Future<ApiKeyCreateResponse> creating =
      self->container().notifier(apiKeysProvider).createApiKey(std::move(name), std::move(scopes), expiresAt);
  const std::exception_ptr failure = co_await platform::failureOf(creating, platform::Cancellation::returned);
  if (platform::isCancellation(failure)) co_return;
  self->generating_ = false;
  if (failure) {
    self->generateError_ = "Failed to generate API key. Please try again.";
  } else {
    self->createdKey_ = creating.get().key;
  }
  self->changed();
}

void ApiKeysController::markCopied() {
  copied_ = true;
  notices_.post(UserNotificationSeverity::success, "API key copied to clipboard");
  changed();
}

const platform::NotifierProvider<ApiKeysController> apiKeysControllerProvider =
    platform::NotifierProvider<ApiKeysController>("apiKeysControllerProvider").autoDispose();

}  // namespace tessarel
