#pragma once

#include <functional>

namespace tessarel {

// The ongoing-recording notification with its pause, resume and stop actions, which one mobile platform shows.
// Here it shows nothing: the calls return at once and the permission is always there. Main loop only; one per
// process.
class AndroidRecordingNotifications {
 public:
  struct Callbacks {
    std::function<void()> pause;
    std::function<void()> resume;
    std::function<void()> stop;
  };

  [[nodiscard]] static AndroidRecordingNotifications& instance();

  void setCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }
  [[nodiscard]] bool requestPermissionIfNeeded() const { return true; }
  void start() {}
  void pause() {}
  void stop() {}

 private:
  AndroidRecordingNotifications() = default;
  Callbacks callbacks_;
};

}  // namespace tessarel
