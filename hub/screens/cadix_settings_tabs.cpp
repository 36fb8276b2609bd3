/*
 * Builds the settings tab list and brings a kept position back into it; the position is checked
 * against a list already built.
 */
#include "hub/screens/cadix_settings_tabs.h"

namespace cadix {

std::vector<tessarel::SettingsTab> cadixSettingsTabs(bool hasCompany) {
  std::vector<tessarel::SettingsTab> tabs{{"Company", "CompanySettings", 0, "business"}};
  if (hasCompany) tabs.push_back({"Users", "UserSettings", 0, "people"});
  tabs.push_back({"Security", "SecuritySettings", 0, "shield"});
  tabs.push_back({"Integrations", "IntegrationsTab", 0, "sync"});
  tabs.push_back({"Triggers", "TriggersTab", 0, "schedule"});
  tabs.push_back({"UI", "UICustomization", 0, "palette"});
  return tabs;
}

// Negative positions fall back too: with five tabs 4 stays 4, while 5 and -1 give 0.
int cadixSettingsIndex(int selected, const std::vector<tessarel::SettingsTab>& tabs) {
  return selected < 0 || selected >= static_cast<int>(tabs.size()) ? 0 : selected;
}

}  // namespace cadix
