#pragma once

#include <optional>
#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

struct SettingsTab;

// The one place where each settings tab's view is made (a managed widget).
[[nodiscard]] Gtk::Widget* makeSettingsTabView(platform::ProviderContainer& container, const SettingsTab& tab,
                                               const std::optional<std::string>& sub, bool onboarding);

}  // namespace tessarel
