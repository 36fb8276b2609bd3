#pragma once

#include <functional>
#include <numbers>

#include "canvas/src/controllers/settings/haptic_feedback_settings.h"

namespace tessarel {

// How a dragged or turned object snaps to the canvas's centre lines and to multiples of 45 degrees.
struct ObjectLayoutAssistSettings {
  bool enabled = true;
  HapticFeedbackSettings hapticFeedback = HapticFeedbackSettings::medium;
  // A centre line engages nearer than this to the object's centre and lets go beyond the release distance.
  double positionalEngageDistance = 1.0;
  double positionalReleaseDistance = 10.0;
  double rotationalEngageAngle = std::numbers::pi / 80;
  double rotationalReleaseAngle = std::numbers::pi / 16;
};

struct ObjectSettings {
  ObjectLayoutAssistSettings layoutAssist;
  // Whether a selected object's handles are drawn enlarged, and whether its scale and rotation handles show.
  std::function<bool()> enlargeControls;
  std::function<bool()> showScaleRotationControls;

  // The one record of the system: the assists above, the handle rules of the platform it runs on.
  [[nodiscard]] static const ObjectSettings& standard();
};

// True on touch platforms (Android, Fuchsia, iOS), so false on the desktop.
[[nodiscard]] bool enlargeControls();
// The opposite of enlargeControls.
[[nodiscard]] bool showScaleRotationControls();

}  // namespace tessarel
