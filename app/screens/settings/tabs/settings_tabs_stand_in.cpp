/*
 * Shows a row of toggle buttons over one page and swaps that page whenever a tab is chosen. Clicks
 * and company changes are queued on scope_ and end in select or buildRow, which remake the widgets
 * from selected_ and the state of companyProvider. select is the central step: it settles the
 * title, rebuilds the row, then builds the matching view. The "Users" tab comes and goes with the
 * company, and showsUsers_ remembers whether the present row has it.
 */
#include "app/screens/settings/tabs/settings_tabs_stand_in.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/togglebutton.h>

#include <utility>

#include "app/screens/settings/tabs/calibration_tab.h"
#include "app/screens/settings/tabs/company_settings.h"
#include "app/screens/settings/tabs/integrations_settings.h"
#include "app/screens/settings/tabs/mcp_servers_settings.h"
#include "app/screens/settings/tabs/pending_invites.h"
#include "app/screens/settings/tabs/security_settings.h"
#include "app/screens/settings/tabs/user_settings.h"
#include "app/services/providers/company_invites.h"
#include "app/services/providers/company_provider.h"
#include "app/widgets/route_placeholder.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

// The order here is the order of the buttons, and the first entry is also the fallback tab. The
// string views point at literals, so they stay valid for the whole run.
const std::vector<SettingsTabEntry>& settingsTabEntries() {
  static const std::vector<SettingsTabEntry> entries{
      {"Calibration", "CalibrationTab"},
      {"Users", "UserSettings"},
      {"Invites", "PendingInvites"},
      {"Company", "CompanySettings"},
      {"Integrations", "IntegrationsSettings"},
      {"Security", "SecuritySettings"},
      {"MCP Servers", "McpServersSettings"},
      {"Notifications", "NotificationSettings"},
      {"UI", "UICustomization"},
      {"About", "AboutTab"},
  };
  return entries;
}

SettingsTabsStandIn::SettingsTabsStandIn(platform::ProviderContainer& container,
                                         std::optional<std::string> requestedTab, std::optional<std::string> sub,
                                         bool onboarding)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), sub_(std::move(sub)), onboarding_(onboarding) {
  set_name("SettingsScreen");
  tabs_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  tabs_->set_name("settings_tabs");
  tabs_->property_margin() = 8;
  // The titles scroll sideways, so that they never hold a narrow window wider than its layout.
  auto* row = Gtk::make_managed<Gtk::ScrolledWindow>();
  row->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  row->set_propagate_natural_height(true);
  row->add(*tabs_);
  pack_start(*row, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  page_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*page_, true, true);
  // A missing or unknown request leaves the first title in place: "Security" opens Security, while
  // "security" matches nothing and opens Calibration.
  std::string first(settingsTabEntries().front().title);
  for (const SettingsTabEntry& entry : settingsTabEntries()) {
    if (requestedTab && *requestedTab == entry.title) first = *requestedTab;
  }
  // "Users" is offered only while a company is loaded; the watch on the invitations keeps them loaded.
  platform::bindProvider(*this, container_, companyProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>&) {
                           // Provider updates that do not change whether a company is present stop
                           // here, so they do not remake the row.
                           if (hasCompany() == showsUsers_) return;
                           platform::runLater(scope_, [this] {
                             if (selected_ == "Users" && !hasCompany()) {
                               select(std::string(settingsTabEntries().front().title));
                             } else {
                               // Only the row is remade, so the open page keeps its widgets and
                               // whatever was typed into them.
                               buildRow();
                             }
                           });
                         });
  platform::bindProvider(*this, container_, pendingInvitesProvider,
                         [](const platform::AsyncValue<std::vector<std::shared_ptr<UserRole>>>&) {});
  select(first);
  show_all();
}

void SettingsTabsStandIn::buildRow() {
  // Recorded on each build, because the company watch compares against it to see whether the row
  // is out of date.
  showsUsers_ = hasCompany();
  discardChildren(*tabs_);
  for (const SettingsTabEntry& entry : settingsTabEntries()) {
    if (entry.title == "Users" && !showsUsers_) continue;
    auto* tab = Gtk::make_managed<Gtk::ToggleButton>(std::string(entry.title));
    tab->set_name("settings_tab_" + std::string(entry.title));
    tab->set_relief(Gtk::RELIEF_NONE);
    // Set before the click handler is connected, so marking the current tab cannot start a
    // selection. Clicking the tab that is already current does run select again, which makes its
    // page afresh.
    tab->set_active(entry.title == selected_);
    tab->signal_clicked().connect([this, chosen = std::string(entry.title)] {
      // The row is made again, so not from inside the button's own click.
      platform::runLater(scope_, [this, chosen] { select(chosen); });
    });
    tabs_->pack_start(*tab, false, false);
  }
  tabs_->show_all();
}

// A company counts only when the provider is neither loading nor failed and its value is a
// non-null user. A finished load that holds a null pointer therefore still hides "Users".
bool SettingsTabsStandIn::hasCompany() const {
  const auto& state = container_.read(companyProvider);
  return !state.isLoading() && !state.hasError() && state.value() && *state.value();
}

// The title must be one from settingsTabEntries(), since view is set only for those and is
// dereferenced at the end. "Users" without a company turns into the first tab.
void SettingsTabsStandIn::select(const std::string& title) {
  selected_ = title == "Users" && !hasCompany() ? std::string(settingsTabEntries().front().title) : title;
  // Follows the assignment to selected_, from which buildRow decides which button is pressed.
  buildRow();
  discardChildren(*page_);
  Gtk::Widget* view = nullptr;
  if (selected_ == "Invites") {
    view = Gtk::make_managed<PendingInvites>(container_);
  } else if (selected_ == "Integrations") {
    view = Gtk::make_managed<IntegrationsSettings>(container_);
  } else if (selected_ == "Users") {
    view = Gtk::make_managed<UserSettings>(container_);
  } else if (selected_ == "Security") {
    view = Gtk::make_managed<SecuritySettings>(container_);
  } else if (selected_ == "MCP Servers") {
    view = Gtk::make_managed<McpServersSettings>(container_);
  } else if (selected_ == "Company") {
    view = Gtk::make_managed<CompanySettings>(container_);
  } else if (selected_ == "Calibration") {
    view = Gtk::make_managed<CalibrationTab>(container_, sub_, onboarding_);
  } else {
    // Reached by the titles without a view of their own above. "Notifications", for example, gets
    // a box named "NotificationSettings" holding the heading and sentence that placeholderWords
    // returns for that name.
    for (const SettingsTabEntry& entry : settingsTabEntries()) {
      if (entry.title != selected_) continue;
      const PlaceholderWords words = placeholderWords(std::string(entry.view));
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
      box->set_name(std::string(entry.view));
      box->set_valign(Gtk::ALIGN_CENTER);
      box->pack_start(*Gtk::make_managed<Gtk::Label>(words.heading), false, false);
      auto* sentence = Gtk::make_managed<Gtk::Label>(words.sentence);
      sentence->set_line_wrap(true);
      sentence->set_max_width_chars(48);
      sentence->set_justify(Gtk::JUSTIFY_CENTER);
      box->pack_start(*sentence, false, false);
      view = box;
    }
  }
  page_->pack_start(*view, true, true);
  page_->show_all();
}

}  // namespace tessarel
