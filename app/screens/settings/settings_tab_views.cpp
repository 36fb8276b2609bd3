/*
 * Turns a tab's view name into a new widget by comparing it with the known names in turn. Nothing
 * is cached, so asking twice for the same tab gives two separate views.
 */
#include "app/screens/settings/settings_tab_views.h"

#include "app/screens/settings/tabs/about_tab.h"
#include "app/screens/settings/tabs/calibration_tab.h"
#include "app/screens/settings/tabs/company_settings.h"
#include "app/screens/settings/tabs/integrations_settings.h"
#include "app/screens/settings/tabs/mcp_servers_settings.h"
#include "app/screens/settings/tabs/notification_settings.h"
#include "app/screens/settings/tabs/pending_invites.h"
#include "app/screens/settings/tabs/security_settings.h"
#include "app/screens/settings/tabs/ui_customization.h"
#include "app/screens/settings/tabs/user_settings.h"
#include "shared/src/utils/bundle_asset.h"
#include "shared/src/widgets/settings_tab_selection.h"

namespace tessarel {

// The widget is managed, so the caller has to pack it into a container, which then owns it.
Gtk::Widget* makeSettingsTabView(platform::ProviderContainer& container, const SettingsTab& tab,
                                 const std::optional<std::string>& sub, bool onboarding) {
  const std::string_view view = tab.view;
  // The calibration view alone receives `sub` and `onboarding`; for the other tabs both are
  // ignored.
  if (view == "CalibrationTab") return Gtk::make_managed<CalibrationTab>(container, sub, onboarding);
  if (view == "UserSettings") return Gtk::make_managed<UserSettings>(container);
  if (view == "PendingInvites") return Gtk::make_managed<PendingInvites>(container);
  if (view == "IntegrationsSettings") return Gtk::make_managed<IntegrationsSettings>(container);
  if (view == "NotificationSettings") return Gtk::make_managed<NotificationSettings>(container);
  if (view == "UICustomization") return Gtk::make_managed<UICustomization>(container);
  if (view == "CompanySettings") return Gtk::make_managed<CompanySettings>(container);
  if (view == "SecuritySettings") return Gtk::make_managed<SecuritySettings>(container);
  // A name that matches none of these comparisons falls through to the about tab without an error,
  // so a new view needs its own line before that last return.
  if (view == "McpServersSettings") return Gtk::make_managed<McpServersSettings>(container);
  // The last of the ten.
  return Gtk::make_managed<AboutTab>(bundleAssetPath(""));
}

}  // namespace tessarel
