#include "app/screens/settings/settings_tab_views.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/screens/settings/settings_tab_selection.h"
#include "app/screens/settings/tabs/calibration_tab.h"
#include "app/screens/settings/tabs/company_settings.h"
#include "app/screens/settings/tabs/integrations_settings.h"
#include "app/screens/settings/tabs/mcp_servers_settings.h"
#include "app/screens/settings/tabs/notification_settings.h"
#include "app/screens/settings/tabs/pending_invites.h"
#include "app/screens/settings/tabs/security_settings.h"
#include "app/screens/settings/tabs/ui_customization.h"
#include "app/screens/settings/tabs/user_settings.h"
#include "app/widgets/route_placeholder.h"

namespace tessarel {

namespace {

Gtk::Widget* standIn(const SettingsTab& tab) {
  const PlaceholderWords words = placeholderWords(std::string(tab.view));
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  box->set_name(std::string(tab.view));
  box->set_valign(Gtk::ALIGN_CENTER);
  box->pack_start(*Gtk::make_managed<Gtk::Label>(words.heading), false, false);
  auto* sentence = Gtk::make_managed<Gtk::Label>(words.sentence);
  sentence->set_line_wrap(true);
  sentence->set_max_width_chars(48);
  sentence->set_justify(Gtk::JUSTIFY_CENTER);
  box->pack_start(*sentence, false, false);
  return box;
}

}  // namespace

Gtk::Widget* makeSettingsTabView(platform::ProviderContainer& container, const SettingsTab& tab,
                                 const std::optional<std::string>& sub, bool onboarding) {
  const std::string_view view = tab.view;
  if (view == "CalibrationTab") return Gtk::make_managed<CalibrationTab>(container, sub, onboarding);
  if (view == "UserSettings") return Gtk::make_managed<UserSettings>(container);
  if (view == "PendingInvites") return Gtk::make_managed<PendingInvites>(container);
  if (view == "IntegrationsSettings") return Gtk::make_managed<IntegrationsSettings>(container);
  if (view == "NotificationSettings") return Gtk::make_managed<NotificationSettings>(container);
  if (view == "UICustomization") return Gtk::make_managed<UICustomization>(container);
  if (view == "CompanySettings") return Gtk::make_managed<CompanySettings>(container);
  if (view == "SecuritySettings") return Gtk::make_managed<SecuritySettings>(container);
  if (view == "McpServersSettings") return Gtk::make_managed<McpServersSettings>(container);
  return standIn(tab);
}

}  // namespace tessarel
