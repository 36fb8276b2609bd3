#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The work of the "Security" tab, which outlives the tab's widgets: the three password texts (in memory only, never
// logged or stored, and dropped with the controller when the tab goes), the password change and the account deletion
// under way, each sent once however often it is pressed, the password card's error and what each tells the user. Both
// go through the auth controller. Main loop only.
class SecuritySettingsController final : public platform::ControllerNotifier {
 public:
  struct Passwords {
    std::string current;
    std::string next;
    std::string confirmation;
  };

  [[nodiscard]] const Passwords& passwords() const { return passwords_; }
  // Each key typed; shown by the tab itself, so it notifies nothing.
  void setPasswords(Passwords passwords) { passwords_ = std::move(passwords); }
  [[nodiscard]] bool changing() const { return changing_; }
  [[nodiscard]] bool deleting() const { return deleting_; }
  // The message at the top of the password card; empty for none.
  [[nodiscard]] const std::string& error() const { return error_; }

  // Checks the texts, then changes the password once; on success the texts are cleared.
  void changePassword();
  // After the user confirmed.
  void deleteAccount();
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> runChange(std::shared_ptr<SecuritySettingsController> self,
                                                        std::string current, std::string next);
  [[nodiscard]] static platform::Future<void> runDelete(std::shared_ptr<SecuritySettingsController> self);

  Passwords passwords_;
  bool changing_ = false;
  bool deleting_ = false;
  std::string error_;
  Notices<> notices_;
};

// The "Security" tab's work; disposed with the tab once nothing of it runs.
extern const platform::NotifierProvider<SecuritySettingsController> securitySettingsControllerProvider;

}  // namespace tessarel
