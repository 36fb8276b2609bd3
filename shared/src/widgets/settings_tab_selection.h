#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// One tab of the settings screen: its title (the "tab" query value), the code name of its view, and its icon: a
// line-icon code point, else a Material icon name.
struct SettingsTab {
  std::string_view title;
  std::string_view view;
  char32_t lineIcon = 0;
  std::string_view materialIcon;
};

// The ten tabs in order, "Users" among them.
[[nodiscard]] const std::vector<SettingsTab>& allSettingsTabs();
// The tabs shown: "Users" only while the signed-in user's company is loaded and present.
[[nodiscard]] std::vector<SettingsTab> availableSettingsTabs(bool hasCompany);
// Below 600 pixels of window width the switcher is the one-line selector with its sheet.
[[nodiscard]] bool settingsSwitcherIsNarrow(double windowWidth);

// Which tab is selected, kept by the screen for its life. It follows its tab by title when tabs come or go before
// it; a title no tab has is given up at once for the title at the current position.
struct SettingsTabSelection {
  int index = 0;
  std::optional<std::string> title;

  // Brings the selection in line with a new tab list.
  void sync(const std::vector<SettingsTab>& tabs);
  void select(const std::vector<SettingsTab>& tabs, int chosen);
};

}  // namespace tessarel
