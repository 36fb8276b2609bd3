#pragma once

#include <string>

namespace tessarel {

// The feedback given when a guide line engages.
enum class HapticFeedbackSettings { medium };

// "HapticFeedbackSettings.medium".
[[nodiscard]] std::string toString(HapticFeedbackSettings feedback);

// Plays the feedback where the device has haptics; desktops have none, so there it does nothing. Never waits.
void impact(HapticFeedbackSettings feedback);

}  // namespace tessarel
