#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Button;
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

// The "Security" tab: the password change, three announced features, the personal API keys and the deletion of the
// account, one card each in a scrolling column. Its work (the password texts, the change and the deletion, the card's
// error) is the SecuritySettingsController's; the texts go only to the identity service. Named "SecuritySettings".
// Main loop only.
class BusyButton;
class MessageBanner;
class SecuritySettingsController;

class SecuritySettings : public Gtk::Box {
 public:
  // `accountCards` off leaves out the API keys and the deletion of the account (the module's own settings).
  explicit SecuritySettings(platform::ProviderContainer& container, bool accountCards = true);

 private:
  [[nodiscard]] Gtk::Widget* makePasswordCard();
  [[nodiscard]] Gtk::Entry* makePasswordEntry(const std::string& name, const std::string& label,
                                              const std::string& hint);
  [[nodiscard]] Gtk::Widget* makeDeleteCard();
  // The match line and the strength meter, after each key in the new or the repeated password.
  void showPasswordFeedback();
  // The controller as it is now: its texts, its error, what runs.
  void showController(SecuritySettingsController& controller);
  void typed();
  void confirmDeleteAccount();

  platform::ProviderContainer& container_;
  SecuritySettingsController* controller_ = nullptr;
  MessageBanner* error_ = nullptr;
  Gtk::Entry* current_ = nullptr;
  Gtk::Entry* next_ = nullptr;
  Gtk::Entry* confirmation_ = nullptr;
  Gtk::Box* match_ = nullptr;
  Gtk::Box* strength_ = nullptr;
  BusyButton* update_ = nullptr;
  BusyButton* delete_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
