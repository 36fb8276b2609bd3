#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/widgets/share/share_commit_controller.h"
#include "app/widgets/share/share_config.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/logging/log_level.h"

namespace tessarel {

inline constexpr const char* kShareLoadFailedLog = "ShareDialog loadInitialLinkState failed: ";

// The share dialog's link and e-mail flows without a window: the mode and the known public link, the switch between
// restricted and public, the link to copy and the e-mail. The dialog shows the state and the toasts. Work it
// started dies with it. Main loop only.
class ShareDialogController {
 public:
  using ToastSink = std::function<void(UserNotificationSeverity severity, const std::string& text)>;
  // Asks whether the public link may go; false keeps it.
  using RemovalQuestion = std::function<platform::Future<bool>()>;

  ShareDialogController(ShareConfig config, ToastSink toast);
  ShareDialogController(const ShareDialogController&) = delete;
  ShareDialogController& operator=(const ShareDialogController&) = delete;

  [[nodiscard]] ShareLinkMode mode() const { return mode_; }
  [[nodiscard]] const std::optional<std::string>& publicLink() const { return publicLink_; }
  // A link or e-mail request runs; the controls wait for it.
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const ShareConfig& config() const { return config_; }
  // Handed to the panels of the access section through the dialog's `ShareCommitScope`.
  [[nodiscard]] const std::shared_ptr<ShareCommitController>& commits() const { return commits_; }
  [[nodiscard]] bool committing() const { return committing_; }
  // The initial link state is being read.
  [[nodiscard]] bool loading() const { return loading_; }
  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

  // The mode, then the public link, as the server has them; a failure keeps the initial mode (logged as a warning).
  [[nodiscard]] platform::Future<void> loadInitialLinkState();
  // Public: creates the link ("Public link created"). Restricted: asks first when a public link is known, then
  // revokes it ("Public link revoked"). A failed switch keeps the mode, "Failed to update link: <error>".
  [[nodiscard]] platform::Future<void> switchMode(ShareLinkMode mode, RemovalQuestion askRemoval);
  // The link to copy: the known public link or a new one in public mode, a restricted one otherwise (fetched once,
  // forgotten on a switch). None with the toast "Link is not available", or "Failed to copy link: <error>".
  [[nodiscard]] platform::Future<std::optional<std::string>> linkToCopy();
  // Sends to an address holding "@" (else "Enter a valid email address" and nothing is sent): in restricted mode the
  // panels reload their invitations first, then "Invitation sent to <address>"; "Email sent" in public mode; true so
  // the fields are cleared. "Failed to send email" otherwise.
  [[nodiscard]] platform::Future<bool> sendEmail(std::string address, std::string message);
  // "Done": commits what the panels hold pending; true when the dialog may close. False at once while a commit
  // runs. A failing commit passes its error on with the flag cleared.
  [[nodiscard]] platform::Future<bool> commit();

 private:
  void changed();
  void toast(UserNotificationSeverity severity, const std::string& text) const;
  [[nodiscard]] static platform::Future<void> runLoad(ShareDialogController* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSwitch(ShareDialogController* self, ShareLinkMode mode,
                                                        RemovalQuestion askRemoval, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<std::optional<std::string>> runCopy(ShareDialogController* self,
                                                                            platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> runSend(ShareDialogController* self, std::string address,
                                                      std::string message, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<bool> runCommit(ShareDialogController* self, platform::CancellationToken token);

  ShareConfig config_;
  ToastSink toast_;
  std::function<void()> onChanged_;
  ShareLinkMode mode_ = ShareLinkMode::restricted;
  std::optional<std::string> publicLink_;
  std::optional<std::string> restrictedLink_;
  bool busy_ = false;
  bool committing_ = false;
  bool loading_ = false;
  std::shared_ptr<ShareCommitController> commits_ = std::make_shared<ShareCommitController>();
  platform::CancellationScope scope_;
};

}  // namespace tessarel
