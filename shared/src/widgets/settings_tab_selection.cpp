/*
 * Holds the fixed table of settings tabs, filters it for the user, and keeps a selection valid
 * while that list changes. The title identifies the selected tab and the index is its place in the
 * current list, so sync must run after the list changes.
 */
#include "shared/src/widgets/settings_tab_selection.h"

#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

const std::vector<SettingsTab>& allSettingsTabs() {
  static const std::vector<SettingsTab> tabs{
      {"Calibration", "CalibrationTab", 57641, {}},
      {"Users", "UserSettings", 57764, {}},
      {"Invites", "PendingInvites", 0, "mark_email_unread"},
      {"Company", "CompanySettings", 0, "business"},
      {"Integrations", "IntegrationsSettings", 57686, {}},
      {"Security", "SecuritySettings", 57688, {}},
      {"MCP Servers", "McpServersSettings", 0, "hub"},
      {"Notifications", "NotificationSettings", 57433, {}},
      {"UI", "UICustomization", 0, "palette"},
      {"About", "AboutTab", 57593, {}},
  };
  return tabs;
}

std::vector<SettingsTab> availableSettingsTabs(bool hasCompany) {
  std::vector<SettingsTab> tabs;
  for (const SettingsTab& tab : allSettingsTabs()) {
    if (tab.title != "Users" || hasCompany) tabs.push_back(tab);
  }
  return tabs;
}

bool settingsSwitcherIsNarrow(double windowWidth) { return ResponsiveBreakpoints::isMobileWidth(windowWidth); }

// With "Company" selected at index 3, losing "Users" moves the index to 2. If "Users" itself was
// selected at index 1, the index stays and the title becomes "Invites".
void SettingsTabSelection::sync(const std::vector<SettingsTab>& tabs) {
  if (title) {
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (tabs[i].title == *title) {
        index = static_cast<int>(i);
        return;
      }
    }
  }
  if (index < 0 || index >= static_cast<int>(tabs.size())) index = 0;
  // An empty list leaves the title as it was, so the tab can be found again later.
  if (!tabs.empty()) title = std::string(tabs[static_cast<std::size_t>(index)].title);
}

void SettingsTabSelection::select(const std::vector<SettingsTab>& tabs, int chosen) {
  // An index outside the list leaves the selection untouched.
  if (chosen < 0 || chosen >= static_cast<int>(tabs.size())) return;
  index = chosen;
  title = std::string(tabs[static_cast<std::size_t>(chosen)].title);
}

}  // namespace tessarel
