#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// "/settings/email": "Email is in alpha. We welcome bug reports." over the mailbox, opened at `alias` (the route's
// "alias" query) and given the application's callbacks: its toasts and delivery alert, the e-mail settings pushed on
// top, and for a message linked to an assessment the chip "Assessment" and "Open assessment". The callbacks that
// outlive the screen (a delivery ends after it went) do nothing then. Main loop only. Named "email_inbox_screen".
class EmailInboxScreen : public Gtk::Box {
 public:
  EmailInboxScreen(platform::ProviderContainer& container, std::optional<std::string> alias);
  ~EmailInboxScreen() override;

 private:
  // Set while the screen lives, for the callbacks.
  std::shared_ptr<EmailInboxScreen*> self_;
};

}  // namespace tessarel
