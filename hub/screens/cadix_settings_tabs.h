#pragma once

#include <vector>

#include "shared/src/widgets/settings_tab_selection.h"

namespace cadix {

// The module's settings tabs in their fixed order: "Company", "Users" (only while the module's company is loaded and
// present), "Security", "Integrations", "Triggers", "UI".
[[nodiscard]] std::vector<tessarel::SettingsTab> cadixSettingsTabs(bool hasCompany);

// The selection follows the position, not the title: an index past the list falls back to the first tab.
[[nodiscard]] int cadixSettingsIndex(int selected, const std::vector<tessarel::SettingsTab>& tabs);

}  // namespace cadix
