/*
 * Provides the process's one notification object, created on the first call.
 */
#include "app/services/platform/android_recording_notifications.h"

namespace tessarel {

AndroidRecordingNotifications& AndroidRecordingNotifications::instance() {
  static AndroidRecordingNotifications notifications;
  return notifications;
}

}  // namespace tessarel
