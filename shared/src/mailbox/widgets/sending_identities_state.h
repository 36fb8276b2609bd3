#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/mailbox/models/sending_identity_view.h"
#include "shared/src/mailbox/widgets/mailbox_config.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The Send from card's flows without the toolkit, each owned by its view: they change the sending identities
// through SendingIdentitiesNotifier, report through `toast` and call `changed` after each change of their own.
// Nothing they started touches them once they are gone. Main loop only.

// What the SMTP dialog's fields hold.
struct SmtpFormFields {
  std::string fromAddress;
  std::string displayName;
  std::string host;
  std::string port;
  std::string username;
  std::string password;  // sent as typed, never kept elsewhere nor logged
  std::string security = "ssl_tls";
};

// The SMTP dialog: it stores the mailbox, then sends a test message. The first store turns it into an editor of
// that mailbox, so a failed test keeps it and a later submit updates it. `close` is called once the test passed.
class SmtpDialogState {
 public:
  SmtpDialogState(platform::ProviderContainer& container, MailboxConfig::Notice toast,
                  std::optional<SendingIdentityView> editing, std::function<void()> changed,
                  std::function<void()> close);
  ~SmtpDialogState();
  SmtpDialogState(const SmtpDialogState&) = delete;
  SmtpDialogState& operator=(const SmtpDialogState&) = delete;

  SmtpFormFields fields;

  [[nodiscard]] bool editMode() const { return editMode_; }
  [[nodiscard]] const std::optional<std::string>& identityId() const { return identityId_; }
  [[nodiscard]] const std::vector<SmtpPreset>& presets() const { return presets_; }
  // The picked preset, else the first whose host and security the fields hold; an index into presets().
  [[nodiscard]] std::optional<std::size_t> shownPreset() const;
  void applyPreset(std::size_t index);
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const std::optional<std::string>& progress() const { return progress_; }
  [[nodiscard]] const std::optional<std::string>& failure() const { return failure_; }
  [[nodiscard]] std::string title() const;
  [[nodiscard]] std::string cancelLabel() const;  // "Close" once an added mailbox is stored
  [[nodiscard]] std::string submitLabel() const;  // "Test again" after a failure
  [[nodiscard]] std::string passwordLabel() const;

  void submit();

 private:
  [[nodiscard]] platform::Future<void> loadingPresets(platform::CancellationToken token);
  [[nodiscard]] platform::Future<void> submitting(SmtpFormFields sent, std::int64_t port,
                                                  platform::CancellationToken token);
  void notify() const;

  platform::ProviderContainer& container_;
  MailboxConfig::Notice toast_;
  std::function<void()> changed_;
  std::function<void()> close_;
  bool editMode_ = false;
  std::optional<std::string> identityId_;
  std::vector<SmtpPreset> presets_;
  std::optional<std::size_t> picked_;
  bool busy_ = false;
  std::optional<std::string> progress_;
  std::optional<std::string> failure_;
  platform::CancellationScope scope_;
};

// The card's actions on the identities and the browser sign-ins. `opener` hands a web address to the browser.
class SendingIdentitiesActions {
 public:
  using Opener = std::function<platform::Future<void>(std::string url)>;

  SendingIdentitiesActions(platform::ProviderContainer& container, MailboxConfig::Notice toast, Opener opener,
                           std::function<void()> changed);
  ~SendingIdentitiesActions();
  SendingIdentitiesActions(const SendingIdentitiesActions&) = delete;
  SendingIdentitiesActions& operator=(const SendingIdentitiesActions&) = delete;

  [[nodiscard]] bool testing(const std::string& id) const;
  // Ignored while this identity's test runs; a failure reloads the list, so its new status and error show.
  void test(const SendingIdentityView& identity);
  void setDefault(const SendingIdentityView& identity);
  void clearDefault();
  void remove(const SendingIdentityView& identity);
  // "google" or "microsoft", and the name the messages use. Only an http or https sign-in address is opened.
  void connect(std::string provider, std::string label);

 private:
  [[nodiscard]] platform::Future<void> testingIdentity(SendingIdentityView identity, platform::CancellationToken token);
  [[nodiscard]] platform::Future<void> running(platform::Future<void> work, std::string success, std::string log,
                                               std::string fallback);
  [[nodiscard]] platform::Future<void> connecting(std::string provider, std::string label);
  void notify() const;

  platform::ProviderContainer& container_;
  MailboxConfig::Notice toast_;
  Opener opener_;
  std::function<void()> changed_;
  std::vector<std::string> testing_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
