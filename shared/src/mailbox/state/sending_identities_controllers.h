#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <memory>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/mailbox/models/sending_identity_view.h"
#include "shared/src/mailbox/state/mailbox_config.h"

namespace tessarel {

// The Send from card's work below its views, in the container while a view of it is shown or a request of it runs:
// it changes the sending identities through SendingIdentitiesNotifier and reports through the notice the asking
// view gave. Main loop only.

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
// that mailbox, so a failed test keeps it and a later submit updates it; done() once the test passed, and the
// dialog closes. Keyed by the edited identity's id, empty for a new mailbox.
class SmtpDialogController final : public platform::ControllerNotifier {
 public:
  explicit SmtpDialogController(const std::string& identityId);

  // The dialog opens on it: the fields of `editing` the first time, and the presets are read once.
  void open(const std::optional<SendingIdentityView>& editing);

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
  // The test passed: the dialog closes.
  [[nodiscard]] bool done() const { return done_; }

  void submit(MailboxConfig::Notice toast);

 private:
  [[nodiscard]] static platform::Future<void> loadingPresets(std::shared_ptr<SmtpDialogController> self);
  [[nodiscard]] static platform::Future<void> submitting(std::shared_ptr<SmtpDialogController> self,
                                                         SmtpFormFields sent, std::int64_t port,
                                                         MailboxConfig::Notice toast);

  bool opened_ = false;
  bool done_ = false;
  bool editMode_ = false;
  std::optional<std::string> identityId_;
  std::vector<SmtpPreset> presets_;
  std::optional<std::size_t> picked_;
  bool busy_ = false;
  std::optional<std::string> progress_;
  std::optional<std::string> failure_;
};

extern const platform::NotifierProviderFamily<SmtpDialogController, std::string> smtpDialogControllerProvider;

// The card's work on the identities and the browser sign-ins. `opener` hands a web address to the browser.
class SendingIdentitiesController final : public platform::ControllerNotifier {
 public:
  using Opener = std::function<platform::Future<void>(std::string url)>;

  [[nodiscard]] bool testing(const std::string& id) const;
  // Ignored while this identity's test runs; a failure reloads the list, so its new status and error show.
  void test(const SendingIdentityView& identity, MailboxConfig::Notice toast);
  void setDefault(const SendingIdentityView& identity, MailboxConfig::Notice toast);
  void clearDefault(MailboxConfig::Notice toast);
  void remove(const SendingIdentityView& identity, MailboxConfig::Notice toast);
  // "google" or "microsoft", and the name the messages use. Only an http or https sign-in address is opened.
  void connect(std::string provider, std::string label, MailboxConfig::Notice toast, Opener opener);

 private:
  [[nodiscard]] static platform::Future<void> testingIdentity(std::shared_ptr<SendingIdentitiesController> self,
                                                              SendingIdentityView identity,
                                                              MailboxConfig::Notice toast);
  [[nodiscard]] static platform::Future<void> running(platform::Future<void> work, std::string success, std::string log,
                                                      std::string fallback, MailboxConfig::Notice toast);
  [[nodiscard]] static platform::Future<void> connecting(platform::ProviderContainer& container, std::string provider,
                                                         std::string label, MailboxConfig::Notice toast, Opener opener);

  std::vector<std::string> testing_;
};

extern const platform::NotifierProvider<SendingIdentitiesController> sendingIdentitiesControllerProvider;

}  // namespace tessarel
