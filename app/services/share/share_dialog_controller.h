#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/share/share_commit_controller.h"
#include "app/services/share/share_sections.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/log_level.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

inline constexpr const char* kShareLoadFailedLog = "ShareDialog loadInitialLinkState failed: ";

// The share dialog's work, which outlives its widgets: the mode and the known public link, the switch between
// restricted and public, the link to copy (to the clipboard), the e-mail being written and its sending, and "Done".
// Each is run once however often it is pressed; what each tells the user is left for the dialog shown then. Keyed by
// the dialog's key; disposed once no dialog binds it and nothing of it runs. Main loop only.
class ShareDialogController final : public platform::ControllerNotifier {
 public:
  // Asks whether the public link may go; false keeps it.
  using RemovalQuestion = std::function<platform::Future<bool>()>;

  explicit ShareDialogController(std::string key) : key_(std::move(key)) {}

  // The first call gives the dialog's sections; later ones keep what the controller holds.
  void open(std::optional<ShareLinkSection> link, std::optional<ShareEmailSection> email);

  [[nodiscard]] ShareLinkMode mode() const { return mode_; }
  [[nodiscard]] const std::optional<std::string>& publicLink() const { return publicLink_; }
  // A link or e-mail request runs; the controls wait for it.
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const std::optional<ShareLinkSection>& link() const { return link_; }
  [[nodiscard]] const std::optional<ShareEmailSection>& email() const { return email_; }
  // Handed to the panels of the access section through the dialog's `ShareCommitScope`.
  [[nodiscard]] const std::shared_ptr<ShareCommitController>& commits() const { return commits_; }
  [[nodiscard]] bool committing() const { return committing_; }
  // The initial link state is being read.
  [[nodiscard]] bool loading() const { return loading_; }
  // The e-mail being written; each key typed, shown by the dialog itself, so it notifies nothing.
  [[nodiscard]] const std::string& address() const { return address_; }
  [[nodiscard]] const std::string& message() const { return message_; }
  void setAddress(std::string text) { address_ = std::move(text); }
  void setMessage(std::string text) { message_ = std::move(text); }

  // The mode, then the public link, as the server has them; a failure keeps the initial mode (logged as a warning).
  [[nodiscard]] platform::Future<void> loadInitialLinkState();
  // Public: creates the link ("Public link created"). Restricted: asks first when a public link is known, then
  // revokes it ("Public link revoked"). A failed switch keeps the mode, "Failed to update link: <error>".
  [[nodiscard]] platform::Future<void> switchMode(ShareLinkMode mode, RemovalQuestion askRemoval);
  // The link to copy: the known public link or a new one in public mode, a restricted one otherwise (fetched once,
  // forgotten on a switch). None with the toast "Link is not available", or "Failed to copy link: <error>".
  [[nodiscard]] platform::Future<std::optional<std::string>> linkToCopy();
  // The link to the clipboard: "Link copied..." as the mode says (`copied`), else the failure. Nothing while one runs.
  void copyLink(std::string copied);
  [[nodiscard]] bool copying() const { return copying_; }
  // Sends to an address holding "@" (else "Enter a valid email address" and nothing is sent): in restricted mode the
  // panels reload their invitations first, then "Invitation sent to <address>"; "Email sent" in public mode; true, and
  // the address and the message are cleared. "Failed to send email" otherwise.
  [[nodiscard]] platform::Future<bool> sendEmail(std::string address, std::string message);
  // The e-mail as written.
  void send();
  // "Done": commits what the panels hold pending; true when the dialog may close. False at once while a commit
  // runs. A failing commit passes its error on with the flag cleared.
  [[nodiscard]] platform::Future<bool> commit();
  // "Done" pressed: commits, then the dialog closes once done() holds.
  void finish();
  [[nodiscard]] bool done() const { return done_; }
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  void toast(UserNotificationSeverity severity, const std::string& text);
  [[nodiscard]] static platform::Future<void> runCopyToClipboard(std::shared_ptr<ShareDialogController> self,
                                                                 std::string copied);
  [[nodiscard]] static platform::Future<void> runFinish(std::shared_ptr<ShareDialogController> self);
  [[nodiscard]] static platform::Future<void> runLoad(ShareDialogController* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSwitch(ShareDialogController* self, ShareLinkMode mode,
                                                        RemovalQuestion askRemoval, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<std::optional<std::string>> runCopy(ShareDialogController* self,
                                                                            platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> runSend(ShareDialogController* self, std::string address,
                                                      std::string message, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> runCommit(ShareDialogController* self, platform::CancellationToken token);

  std::string key_;
  bool opened_ = false;
  std::optional<ShareLinkSection> link_;
  std::optional<ShareEmailSection> email_;
  std::string address_;
  std::string message_;
  bool copying_ = false;
  bool done_ = false;
  Notices<> notices_;
  ShareLinkMode mode_ = ShareLinkMode::restricted;
  std::optional<std::string> publicLink_;
  std::optional<std::string> restrictedLink_;
  bool busy_ = false;
  bool committing_ = false;
  bool loading_ = false;
  std::shared_ptr<ShareCommitController> commits_ = std::make_shared<ShareCommitController>();
};

// A dialog's work, by its key.
extern const platform::NotifierProviderFamily<ShareDialogController, std::string> shareDialogControllerProvider;

}  // namespace tessarel
