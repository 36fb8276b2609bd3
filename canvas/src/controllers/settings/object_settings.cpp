/*
 * Chooses the handle rules at compile time and offers them in one shared record.
 */
#include "canvas/src/controllers/settings/object_settings.h"

namespace tessarel {

bool enlargeControls() {
#if defined(__ANDROID__) || defined(__Fuchsia__) || defined(__IPHONE_OS_VERSION_MIN_REQUIRED)
  return true;
#else
  return false;
#endif
}

bool showScaleRotationControls() { return !enlargeControls(); }

const ObjectSettings& ObjectSettings::standard() {
  // Inside this class the bare names mean the members, so the qualifier is needed to reach the
  // free functions.
  static const ObjectSettings settings{.layoutAssist = {},
                                       .enlargeControls = &tessarel::enlargeControls,
                                       .showScaleRotationControls = &tessarel::showScaleRotationControls};
  return settings;
}

}  // namespace tessarel
