/*
 * Drives the setup of sending identities: one controller runs the SMTP dialog, which saves a
 * mailbox and then tests it, and the other runs the actions on existing identities and the OAuth
 * sign-in. Requests go through the notifier of sendingIdentitiesProvider. Actions started by the
 * user run as held coroutines that gather a failure with failureOf, log its technical text and
 * show the user the text from mailboxErrorMessage. In the dialog, open() fills the fields that
 * submit() later copies, and identityId_ decides between creating and updating.
 */
#include "shared/src/mailbox/state/sending_identities_controllers.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "shared/src/mailbox/state/email_settings_controllers.h"
#include "shared/src/mailbox/state/email_settings_rules.h"
#include "shared/src/mailbox/state/mailbox_error_text.h"
#include "shared/src/utils/external_url_rule.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

std::string trimmedText(const std::string& text) { return std::string(trimText(text)); }

std::string failureText(const std::exception_ptr& error) { return describeException(error).text; }

// Lets running() take calls that return a value as well as those that return none. An exception
// passes through the co_await unchanged, so running() still sees the failure.
template <class T>
platform::Future<void> ignoringValue(platform::Future<T> work) {
  static_cast<void>(co_await work);
}

}  // namespace

SmtpDialogController::SmtpDialogController(const std::string& /*identityId*/) {}

void SmtpDialogController::open(const std::optional<SendingIdentityView>& editing) {
  // Only the first call counts. A repeated one would overwrite what the user has typed and load
  // the presets again.
  if (std::exchange(opened_, true)) return;
  if (editing) {
    editMode_ = true;
    identityId_ = editing->id;
    fields.fromAddress = editing->fromAddress;
    fields.displayName = editing->displayName;
    fields.host = editing->smtpHost;
    fields.port = editing->smtpPort ? std::to_string(*editing->smtpPort) : "";
    fields.username = editing->smtpUsername;
    // An identity without a stored security mode leaves the form's own value in place.
    if (!editing->smtpSecurity.empty()) fields.security = editing->smtpSecurity;
  }
  platform::spawn(scope(), loadingPresets(self<SmtpDialogController>()));
}

std::string SmtpDialogController::title() const { return editMode_ ? "Edit SMTP mailbox" : "Add SMTP mailbox"; }

// Adding starts with "Cancel". Once the mailbox is stored but its test has failed, the label turns
// to "Close", because leaving the dialog no longer undoes the creation. Editing keeps "Cancel"
// throughout.
std::string SmtpDialogController::cancelLabel() const { return !editMode_ && identityId_ ? "Close" : "Cancel"; }

std::string SmtpDialogController::submitLabel() const { return failure_ ? "Test again" : "Test connection"; }

std::string SmtpDialogController::passwordLabel() const {
  // Depends on the stored id and not on editMode_, so it also changes after a new mailbox was
  // saved and only its test failed.
  return identityId_ ? "App password (leave blank to keep current)" : "App password";
}

std::optional<std::size_t> SmtpDialogController::shownPreset() const {
  // An explicit pick wins, provided its index still fits the loaded list. Otherwise the first
  // preset with the same host and security is shown; the port is not compared.
  if (picked_ && *picked_ < presets_.size()) return picked_;
  const std::string host = trimmedText(fields.host);
  for (std::size_t index = 0; index < presets_.size(); ++index) {
    if (presets_[index].host == host && presets_[index].security == fields.security) return index;
  }
  return std::nullopt;
}

void SmtpDialogController::applyPreset(std::size_t index) {
  if (index >= presets_.size()) return;
  // Remembered because two presets may share host and security, and the search in shownPreset()
  // would then find the first of them.
  picked_ = index;
  fields.host = presets_[index].host;
  fields.port = std::to_string(presets_[index].port);
  fields.security = presets_[index].security;
  changed();
}

platform::Future<void> SmtpDialogController::loadingPresets(std::shared_ptr<SmtpDialogController> self) {
  try {
    platform::Future<std::vector<SmtpPreset>> loading =
        self->container().notifier(sendingIdentitiesProvider).loadSmtpPresets();
    std::vector<SmtpPreset> presets = co_await loading;
    self->presets_ = std::move(presets);
    self->changed();
  } catch (const platform::CancelledError&) {
    // Cancellation must travel on to whoever cancelled the work; the handler below would log it as
    // a failed load.
    throw;
  } catch (...) {
    // Presets are a convenience: on failure the list stays as it was and the form can still be
    // filled in by hand.
    logError("Failed to load SMTP presets: " + failureText(std::current_exception()));
  }
}

void SmtpDialogController::submit(MailboxConfig::Notice toast) {
  // One attempt at a time. busy_ is set below before the coroutine starts, so a second click is
  // dropped even while the first request is still on its way.
  if (busy_) return;
  if (std::optional<std::string> problem =
          smtpFormProblem(fields.fromAddress, fields.host, fields.port, identityId_.has_value(), fields.password)) {
    // A problem in the form is shown in the same place as a failed test, but no request is made
    // and busy_ stays false.
    failure_ = std::move(problem);
    changed();
    return;
  }
  busy_ = true;
  failure_.reset();
  progress_ = "Saving mailbox…";
  changed();
  // The fields are copied into the coroutine, so typing during the attempt does not alter what is
  // saved.
  spawnHeld(submitting(self<SmtpDialogController>(), fields, smtpFormPort(fields.port).value_or(0), std::move(toast)));
}

platform::Future<void> SmtpDialogController::submitting(std::shared_ptr<SmtpDialogController> self, SmtpFormFields sent,
                                                        std::int64_t port, MailboxConfig::Notice toast) {
  const SmtpSettings settings{.displayName = trimmedText(sent.displayName),
                              .host = trimmedText(sent.host),
                              .port = port,
                              .security = sent.security,
                              .username = trimmedText(sent.username)};
  // Read once before the attempt, because creating a mailbox sets identityId_ on the way.
  const std::optional<std::string> storedId = self->identityId_;
  // The inner coroutine puts save and test under one failureOf. Its lambda captures nothing and
  // takes everything as parameters: the closure is a temporary that is gone after this statement,
  // while parameters live in the coroutine's frame.
  platform::Future<void> attempt = [](std::shared_ptr<SmtpDialogController> self, SmtpFormFields sent,
                                      SmtpSettings settings, std::optional<std::string> storedId,
                                      MailboxConfig::Notice toast) -> platform::Future<void> {
    SendingIdentitiesNotifier& identities = self->container().notifier(sendingIdentitiesProvider);
    SendingIdentityView saved;
    if (storedId) {
      // On an update an empty field is passed as none, which matches the label's "leave blank to
      // keep current". Unlike the host and names, the password is not trimmed, since spaces may
      // belong to it.
      std::optional<std::string> password;
      if (!sent.password.empty()) password = sent.password;
      platform::Future<SendingIdentityView> updating =
          identities.updateIdentity(*storedId, settings, std::move(password));
      saved = co_await updating;
    } else {
      platform::Future<SendingIdentityView> creating =
          identities.createSmtpIdentity(trimmedText(sent.fromAddress), settings, sent.password);
      saved = co_await creating;
      // Stored before the test runs. If the test then fails, the next submit() updates this
      // mailbox instead of creating a second one.
      self->identityId_ = saved.id;
    }
    self->progress_ = "Sending test message…";
    self->changed();
    platform::Future<SendingIdentityTestResult> testing =
        self->container().notifier(sendingIdentitiesProvider).testIdentity(saved.id);
    const SendingIdentityTestResult result = co_await testing;
    say(toast, MailboxToastLevel::success, sendingIdentityTestSentText(saved.fromAddress, result.sentTo));
    self->busy_ = false;
    self->progress_.reset();
    self->done_ = true;
    self->changed();
  }(self, std::move(sent), settings, storedId, toast);
  // A failed save and a failed test both end up here and share the fallback text below, which
  // speaks of the connection test.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  logError("SMTP identity test failed: " + failureText(failure));
  // Reloaded because the attempt may have changed the identities before it failed. busy_ is
  // cleared only afterwards, so no new attempt starts against the old list.
  platform::Future<void> reloading = self->container().notifier(sendingIdentitiesProvider).refresh();
  co_await reloading;
  self->failure_ = mailboxErrorMessage(failure, "Connection test failed. Check your settings.");
  self->busy_ = false;
  self->progress_.reset();
  self->changed();
}

const platform::NotifierProviderFamily<SmtpDialogController, std::string> smtpDialogControllerProvider(
    "smtpDialogControllerProvider");

bool SendingIdentitiesController::testing(const std::string& id) const {
  return std::ranges::find(testing_, id) != testing_.end();
}

void SendingIdentitiesController::test(const SendingIdentityView& identity, MailboxConfig::Notice toast) {
  if (testing(identity.id)) return;
  // Marked before the coroutine starts, so a second test of the same identity is turned away while
  // other identities can still be tested.
  testing_.push_back(identity.id);
  changed();
  spawnHeld(testingIdentity(self<SendingIdentitiesController>(), identity, std::move(toast)));
}

platform::Future<void> SendingIdentitiesController::testingIdentity(std::shared_ptr<SendingIdentitiesController> self,
                                                                    SendingIdentityView identity,
                                                                    MailboxConfig::Notice toast) {
  // As in the dialog, the lambda captures nothing and gets copies of the identity and the notice,
  // because its closure does not outlive this statement.
  platform::Future<void> attempt = [](platform::ProviderContainer& container, SendingIdentityView identity,
                                      MailboxConfig::Notice toast) -> platform::Future<void> {
    platform::Future<SendingIdentityTestResult> asking =
        container.notifier(sendingIdentitiesProvider).testIdentity(identity.id);
    const SendingIdentityTestResult result = co_await asking;
    say(toast, MailboxToastLevel::success, sendingIdentityTestSentText(identity.fromAddress, result.sentTo));
  }(self->container(), identity, toast);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) {
    logError("Sending identity test failed: " + failureText(failure));
    say(toast, MailboxToastLevel::error, mailboxErrorMessage(failure, "Connection test failed."));
    // After a failure the list is reloaded while the mark is still set, so the identity counts as
    // under test until the reload ends.
    platform::Future<void> reloading = self->container().notifier(sendingIdentitiesProvider).refresh();
    co_await reloading;
  }
  // Reached after a good test as well as a failed one; without it the identity could not be tested
  // again.
  std::erase(self->testing_, identity.id);
  self->changed();
}

platform::Future<void> SendingIdentitiesController::running(platform::Future<void> work, std::string success,
                                                            std::string log, std::string fallback,
                                                            MailboxConfig::Notice toast) {
  // `log` is a prefix that the failure's text follows directly, so callers end it with a colon and
  // a space. An empty `success` means that a good result is not announced.
  if (const std::exception_ptr failure = co_await platform::failureOf(std::move(work))) {
    logError(log + failureText(failure));
    say(toast, MailboxToastLevel::error, mailboxErrorMessage(failure, fallback));
  } else if (!success.empty()) {
    say(toast, MailboxToastLevel::success, success);
  }
}

void SendingIdentitiesController::setDefault(const SendingIdentityView& identity, MailboxConfig::Notice toast) {
  // setDefaultIdentity returns a value that is not needed here, hence the wrapper; the calls in
  // clearDefault() and remove() are passed as they are.
  spawnHeld(running(ignoringValue(container().notifier(sendingIdentitiesProvider).setDefaultIdentity(identity.id)),
                    "Sending from " + identity.fromAddress + ".", "Failed to set the default sending identity: ",
                    "Could not set the default send-from address.", std::move(toast)));
}

void SendingIdentitiesController::clearDefault(MailboxConfig::Notice toast) {
  spawnHeld(running(container().notifier(sendingIdentitiesProvider).clearDefaultIdentity(),
                    "Sending from your Tessarel alias again.", "Failed to clear the default sending identity: ",
                    "Could not clear the default send-from address.", std::move(toast)));
}

void SendingIdentitiesController::remove(const SendingIdentityView& identity, MailboxConfig::Notice toast) {
  // The empty success text keeps a completed deletion silent; only a failure raises a notice.
  spawnHeld(running(container().notifier(sendingIdentitiesProvider).deleteIdentity(identity.id), {},
                    "Failed to delete sending identity: ", "Failed to delete the mailbox.", std::move(toast)));
}

void SendingIdentitiesController::connect(std::string provider, std::string label, MailboxConfig::Notice toast,
                                          Opener opener) {
  spawnHeld(connecting(container(), std::move(provider), std::move(label), std::move(toast), std::move(opener)));
}

platform::Future<void> SendingIdentitiesController::connecting(platform::ProviderContainer& container,
                                                               std::string provider, std::string label,
                                                               MailboxConfig::Notice toast, Opener opener) {
  platform::Future<void> attempt = [](platform::ProviderContainer& container, std::string provider, std::string label,
                                      MailboxConfig::Notice toast, Opener opener) -> platform::Future<void> {
    platform::Future<SendingIdentityOAuthStart> starting =
        container.notifier(sendingIdentitiesProvider).startOAuth(provider);
    const SendingIdentityOAuthStart start = co_await starting;
    // An empty address means the provider is not on offer, which is no error: the user gets a
    // warning, and neither the opener nor the reload runs.
    if (start.authUrl.empty()) {
      say(toast, MailboxToastLevel::warning, label + " sending is not available yet.");
      co_return;
    }
    // The address comes from the backend; only a web page may go to the browser.
    if (!opensOutsideAsWebPage(start.authUrl)) throw std::runtime_error("The sign-in address is not a web address");
    // The opener may be empty; the identities are then reloaded without anything being opened.
    if (opener) {
      platform::Future<void> opening = opener(start.authUrl);
      co_await opening;
    }
    platform::Future<void> reloading = container.notifier(sendingIdentitiesProvider).refresh();
    co_await reloading;
  }(container, provider, label, toast, std::move(opener));
  // A refused address arrives here as a std::runtime_error. That is not an ApiError, so the log
  // gets its text while the user reads "Could not start ... sign-in." with the label filled in.
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt)) {
    logError("Failed to start " + label + " OAuth: " + failureText(failure));
    say(toast, MailboxToastLevel::error, mailboxErrorMessage(failure, "Could not start " + label + " sign-in."));
  }
}

const platform::NotifierProvider<SendingIdentitiesController> sendingIdentitiesControllerProvider =
    platform::NotifierProvider<SendingIdentitiesController>("sendingIdentitiesControllerProvider").autoDispose();

}  // namespace tessarel
