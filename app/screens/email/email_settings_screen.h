#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>

namespace tessarel {

namespace platform {
class ProviderContainer;
}
struct EmailAliasesConfig;

// The application's callbacks of the address cards around `context`: its toasts, the inbox at an address
// ("/settings/email?alias=<encoded>") and the system clipboard. Nothing is shown once `context` went.
[[nodiscard]] EmailAliasesConfig buildTessarelEmailAliasesConfig(Gtk::Widget& context);

// "/settings/email/preferences": "Email settings" with its tabs "Mailboxes", "Send from" and "Blocked senders",
// opened at the route's "tab" value; "email-settings-back" goes to "/settings/email". Main loop only. Named
// "email_settings_screen".
class EmailSettingsScreen : public Gtk::Box {
 public:
  EmailSettingsScreen(platform::ProviderContainer& container, std::optional<std::string> tab);
};

}  // namespace tessarel
