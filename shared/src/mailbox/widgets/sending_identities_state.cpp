/*
 * Runs the SMTP dialog's store-then-test flow and the actions on sending identities as coroutines
 * spawned on their owner's scope_. Server work goes through the notifier of
 * sendingIdentitiesProvider, and the outcome comes back as a toast, a log entry or changed state
 * announced through changed_. The longer flows wrap their steps in an inner coroutine and collect
 * its failure with failureOf, so one place handles an error from any step. After an await, the
 * cancellation token is checked before a member is written, because the owner may have gone in the
 * meantime.
 */
#include "shared/src/mailbox/widgets/sending_identities_state.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "shared/src/mailbox/widgets/email_settings_rules.h"
#include "shared/src/mailbox/widgets/email_settings_state.h"
#include "shared/src/mailbox/widgets/mailbox_error_text.h"
#include "shared/src/utils/external_url_rule.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

std::string trimmedText(const std::string& text) { return std::string(trimText(text)); }

std::string failureText(const std::exception_ptr& error) { return describeException(error).text; }

// Lets running(), which takes a Future<void>, accept work that yields a value. A failure still
// passes through the co_await.
template <class T>
platform::Future<void> ignoringValue(platform::Future<T> work) {
  static_cast<void>(co_await work);
}

}  // namespace

SmtpDialogState::SmtpDialogState(platform::ProviderContainer& container, MailboxConfig::Notice toast,
                                 std::optional<SendingIdentityView> editing, std::function<void()> changed,
                                 std::function<void()> close)
    : container_(container), toast_(std::move(toast)), changed_(std::move(changed)), close_(std::move(close)) {
  if (editing) {
    editMode_ = true;
    identityId_ = editing->id;
    fields.fromAddress = editing->fromAddress;
    fields.displayName = editing->displayName;
    fields.host = editing->smtpHost;
    fields.port = editing->smtpPort ? std::to_string(*editing->smtpPort) : "";
    fields.username = editing->smtpUsername;
    // An identity stored without a security value keeps the form's default.
    if (!editing->smtpSecurity.empty()) fields.security = editing->smtpSecurity;
  }
  // Started last, once the fields are filled, so whatever the loading does finds a complete form.
  platform::spawn(scope_, loadingPresets(scope_.token()));
}

// scope_ is declared last and so destroyed first, while the other members still exist.
SmtpDialogState::~SmtpDialogState() = default;

void SmtpDialogState::notify() const {
  if (changed_) changed_();
}

std::string SmtpDialogState::title() const { return editMode_ ? "Edit SMTP mailbox" : "Add SMTP mailbox"; }

// The id alone cannot decide this: when editing it is set from the start, while in add mode it
// appears only once the mailbox has been created.
std::string SmtpDialogState::cancelLabel() const { return !editMode_ && identityId_ ? "Close" : "Cancel"; }

std::string SmtpDialogState::submitLabel() const { return failure_ ? "Test again" : "Test connection"; }

std::string SmtpDialogState::passwordLabel() const {
  // The field may stay blank whenever an id is known, since submitting() then passes no password
  // at all.
  return identityId_ ? "App password (leave blank to keep current)" : "App password";
}

std::optional<std::size_t> SmtpDialogState::shownPreset() const {
  if (picked_ && *picked_ < presets_.size()) return picked_;
  // The host is compared without surrounding blanks but otherwise exactly. The port plays no part,
  // so a changed port still matches the preset.
  const std::string host = trimmedText(fields.host);
  for (std::size_t index = 0; index < presets_.size(); ++index) {
    if (presets_[index].host == host && presets_[index].security == fields.security) return index;
  }
  return std::nullopt;
}

// An index past the list is ignored. Only host, port and security are overwritten; the address,
// name, username and password stay as typed.
void SmtpDialogState::applyPreset(std::size_t index) {
  if (index >= presets_.size()) return;
  picked_ = index;
  fields.host = presets_[index].host;
  fields.port = std::to_string(presets_[index].port);
  fields.security = presets_[index].security;
  notify();
}

platform::Future<void> SmtpDialogState::loadingPresets(platform::CancellationToken token) {
  try {
    platform::Future<std::vector<SmtpPreset>> loading =
        container_.notifier(sendingIdentitiesProvider).loadSmtpPresets();
    std::vector<SmtpPreset> presets = co_await loading;
    // The dialog may have closed during the await, so this check must come before presets_ is
    // touched.
    if (token.isCancelled()) co_return;
    presets_ = std::move(presets);
    notify();
  } catch (const platform::CancelledError&) {
    // Cancellation has to be caught ahead of the general handler, which would otherwise log it as
    // a failure and swallow it.
    throw;
  } catch (...) {
    // Presets are only a convenience: without them the list stays empty and the form can still be
    // filled in by hand.
    logError("Failed to load SMTP presets: " + failureText(std::current_exception()));
  }
}

void SmtpDialogState::submit() {
  // One submission at a time. busy_ is set before the work is spawned, so a second press is
  // dropped here.
  if (busy_) return;
  if (std::optional<std::string> problem =
          smtpFormProblem(fields.fromAddress, fields.host, fields.port, identityId_.has_value(), fields.password)) {
    // A form problem uses the same failure text as a failed test, so the submit button then reads
    // "Test again" too.
    failure_ = std::move(problem);
    notify();
    return;
  }
  // Only a failure resets busy_; a success ends with close_ instead.
  busy_ = true;
  failure_.reset();
  progress_ = "Saving mailbox…";
  notify();
  // The fields are copied into the coroutine, so typing while it runs does not alter what is sent.
  platform::spawn(scope_, submitting(fields, smtpFormPort(fields.port).value_or(0), scope_.token()));
}

platform::Future<void> SmtpDialogState::submitting(SmtpFormFields sent, std::int64_t port,
                                                   platform::CancellationToken token) {
  const SmtpSettings settings{.displayName = trimmedText(sent.displayName),
                              .host = trimmedText(sent.host),
                              .port = port,
                              .security = sent.security,
                              .username = trimmedText(sent.username)};
  // The id is fixed at the start and decides between update and create for this whole attempt.
  const std::optional<std::string> storedId = identityId_;
  const MailboxConfig::Notice toast = toast_;
  // The lambda captures nothing and takes everything as parameters. Parameters are copied into the
  // coroutine's frame, whereas captures would die with the temporary lambda while the coroutine is
  // still suspended.
  platform::Future<void> attempt = [](SmtpDialogState* self, SmtpFormFields sent, SmtpSettings settings,
                                      std::optional<std::string> storedId, MailboxConfig::Notice toast,
                                      platform::CancellationToken token) -> platform::Future<void> {
    SendingIdentityView saved;
    if (storedId) {
      // A blank password becomes "no value" rather than an empty string, which keeps the stored
      // one, as the field's label promises.
      std::optional<std::string> password;
      if (!sent.password.empty()) password = sent.password;
      platform::Future<SendingIdentityView> updating =
          self->container_.notifier(sendingIdentitiesProvider).updateIdentity(*storedId, settings, std::move(password));
      saved = co_await updating;
    } else {
      platform::Future<SendingIdentityView> creating =
          self->container_.notifier(sendingIdentitiesProvider)
              .createSmtpIdentity(trimmedText(sent.fromAddress), settings, sent.password);
      saved = co_await creating;
      // The id is remembered before the test runs. If the first submit creates "7" and its test
      // fails, the next submit updates "7" instead of creating a second mailbox.
      if (!token.isCancelled()) self->identityId_ = saved.id;
    }
    if (!token.isCancelled()) {
      self->progress_ = "Sending test message…";
      self->notify();
    }
    platform::Future<SendingIdentityTestResult> testing =
        self->container_.notifier(sendingIdentitiesProvider).testIdentity(saved.id);
    const SendingIdentityTestResult result = co_await testing;
    // The toast comes from the local copy and ahead of the token check, so it does not depend on
    // the dialog still being open.
    say(toast, MailboxToastLevel::success, sendingIdentityTestSentText(saved.fromAddress, result.sentTo));
    if (token.isCancelled()) co_return;
    // Closing may end this dialog and its state: nothing of it is touched after.
    if (self->close_) self->close_();
  }(this, std::move(sent), settings, storedId, toast, token);
  // The failure is fetched as a value because C++ forbids co_await inside a catch handler, and the
  // reload below has to be awaited.
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return;
  logError("SMTP identity test failed: " + failureText(failure));
  platform::Future<void> reloading = container_.notifier(sendingIdentitiesProvider).refresh();
  co_await reloading;
  if (token.isCancelled()) co_return;
  // The message, the busy flag and the progress change together before a single notify, so the
  // view never shows a failure beside a running state.
  failure_ = mailboxErrorMessage(failure, "Connection test failed. Check your settings.");
  busy_ = false;
  progress_.reset();
  notify();
}

SendingIdentitiesActions::SendingIdentitiesActions(platform::ProviderContainer& container, MailboxConfig::Notice toast,
                                                   Opener opener, std::function<void()> changed)
    : container_(container), toast_(std::move(toast)), opener_(std::move(opener)), changed_(std::move(changed)) {}

SendingIdentitiesActions::~SendingIdentitiesActions() = default;

void SendingIdentitiesActions::notify() const {
  if (changed_) changed_();
}

bool SendingIdentitiesActions::testing(const std::string& id) const {
  return std::ranges::find(testing_, id) != testing_.end();
}

void SendingIdentitiesActions::test(const SendingIdentityView& identity) {
  if (testing(identity.id)) return;
  // An id is in the list at most once, thanks to the check above. Different identities can be
  // tested side by side, each with its own entry.
  testing_.push_back(identity.id);
  notify();
  platform::spawn(scope_, testingIdentity(identity, scope_.token()));
}

// The identity is taken by value, since the caller's reference may not last until the awaits are
// over.
platform::Future<void> SendingIdentitiesActions::testingIdentity(SendingIdentityView identity,
                                                                 platform::CancellationToken token) {
  const MailboxConfig::Notice toast = toast_;
  platform::Future<void> attempt = [](platform::ProviderContainer& container, SendingIdentityView identity,
                                      MailboxConfig::Notice toast) -> platform::Future<void> {
    // The inner coroutine gets the container, the identity and the toast as arguments and uses no
    // member of this object.
    platform::Future<SendingIdentityTestResult> asking =
        container.notifier(sendingIdentitiesProvider).testIdentity(identity.id);
    const SendingIdentityTestResult result = co_await asking;
    say(toast, MailboxToastLevel::success, sendingIdentityTestSentText(identity.fromAddress, result.sentTo));
  }(container_, identity, toast);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) {
    logError("Sending identity test failed: " + failureText(failure));
    say(toast, MailboxToastLevel::error, mailboxErrorMessage(failure, "Connection test failed."));
    platform::Future<void> reloading = container_.notifier(sendingIdentitiesProvider).refresh();
    co_await reloading;
  }
  if (token.isCancelled()) co_return;
  // Success and failure both arrive here, so the id is released either way and the identity can be
  // tested again.
  std::erase(testing_, identity.id);
  notify();
}

// The shared ending of the simple actions: a failure is logged with `log` in front and shown as a
// toast, and a success is announced only when `success` has text. toast_ is copied before the
// await, and no member is read after it.
platform::Future<void> SendingIdentitiesActions::running(platform::Future<void> work, std::string success,
                                                         std::string log, std::string fallback) {
  const MailboxConfig::Notice toast = toast_;
  if (const std::exception_ptr failure = co_await platform::failureOf(std::move(work))) {
    logError(log + failureText(failure));
    say(toast, MailboxToastLevel::error, mailboxErrorMessage(failure, fallback));
  } else if (!success.empty()) {
    say(toast, MailboxToastLevel::success, success);
  }
}

// The notifier's result is dropped, and changed_ is not called, as no state of this object
// changes.
void SendingIdentitiesActions::setDefault(const SendingIdentityView& identity) {
  platform::spawn(
      scope_, running(ignoringValue(container_.notifier(sendingIdentitiesProvider).setDefaultIdentity(identity.id)),
                      "Sending from " + identity.fromAddress + ".",
                      "Failed to set the default sending identity: ", "Could not set the default send-from address."));
}

void SendingIdentitiesActions::clearDefault() {
  platform::spawn(scope_,
                  running(container_.notifier(sendingIdentitiesProvider).clearDefaultIdentity(),
                          "Sending from your Tessarel alias again.", "Failed to clear the default sending identity: ",
                          "Could not clear the default send-from address."));
}

// No success text is passed, so a deletion that works raises no toast; only a failure does.
void SendingIdentitiesActions::remove(const SendingIdentityView& identity) {
  platform::spawn(scope_, running(container_.notifier(sendingIdentitiesProvider).deleteIdentity(identity.id), {},
                                  "Failed to delete sending identity: ", "Failed to delete the mailbox."));
}

void SendingIdentitiesActions::connect(std::string provider, std::string label) {
  platform::spawn(scope_, connecting(std::move(provider), std::move(label)));
}

// Asks for a sign-in address, hands it to the opener and then reloads the identities. `label` is
// copied into the inner coroutine because the failure texts below still need it.
platform::Future<void> SendingIdentitiesActions::connecting(std::string provider, std::string label) {
  const MailboxConfig::Notice toast = toast_;
  platform::Future<void> attempt = [](platform::ProviderContainer& container, std::string provider, std::string label,
                                      MailboxConfig::Notice toast, Opener opener) -> platform::Future<void> {
    platform::Future<SendingIdentityOAuthStart> starting =
        container.notifier(sendingIdentitiesProvider).startOAuth(provider);
    const SendingIdentityOAuthStart start = co_await starting;
    // A missing address means the provider is not on offer: it gives a warning and a normal end,
    // not the error path. An address that is no web page throws and ends in the error toast below.
    if (start.authUrl.empty()) {
      say(toast, MailboxToastLevel::warning, label + " sending is not available yet.");
      co_return;
    }
    // The address comes from the backend; only a web page may go to the browser.
    if (!opensOutsideAsWebPage(start.authUrl)) throw std::runtime_error("The sign-in address is not a web address");
    // Without an opener nothing is opened, but the list is still reloaded.
    if (opener) {
      platform::Future<void> opening = opener(start.authUrl);
      co_await opening;
    }
    platform::Future<void> reloading = container.notifier(sendingIdentitiesProvider).refresh();
    co_await reloading;
  }(container_, provider, label, toast, opener_);
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt)) {
    logError("Failed to start " + label + " OAuth: " + failureText(failure));
    say(toast, MailboxToastLevel::error, mailboxErrorMessage(failure, "Could not start " + label + " sign-in."));
  }
}

}  // namespace tessarel
