#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shared/src/logging/log_level.h"

namespace cadix {

// What a controller's work tells the user once it ends, as a toast.
struct ControllerNotice {
  tessarel::UserNotificationSeverity severity = tessarel::UserNotificationSeverity::error;
  std::string text;

  friend bool operator==(const ControllerNotice&, const ControllerNotice&) = default;
};

// The notices a controller's work left for its views: the view bound when the controller next shows takes them and
// shows each once; with no view bound they go with the controller, unseen. Main loop only.
template <class Notice = ControllerNotice>
class ControllerNotices {
 public:
  void post(Notice notice) { pending_.push_back(std::move(notice)); }
  [[nodiscard]] std::vector<Notice> take() { return std::exchange(pending_, {}); }
  [[nodiscard]] bool empty() const { return pending_.empty(); }

 private:
  std::vector<Notice> pending_;
};

}  // namespace cadix
