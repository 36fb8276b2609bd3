#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/src/logging/log_level.h"

namespace tessarel {

// What a controller's work tells the user once it ends, as a toast.
struct ScreenNotice {
  UserNotificationSeverity severity = UserNotificationSeverity::success;
  std::string text;

  friend bool operator==(const ScreenNotice&, const ScreenNotice&) = default;
};

// The notices a controller's work left for its views: the view bound when the controller next shows takes them and
// shows each once; with no view bound they go with the controller, unseen. Main loop only.
template <class Notice = ScreenNotice>
class Notices {
 public:
  void post(Notice notice) { pending_.push_back(std::move(notice)); }
  void post(UserNotificationSeverity severity, std::string text) requires std::is_same_v<Notice, ScreenNotice> {
    post(Notice{severity, std::move(text)});
  }
  [[nodiscard]] std::vector<Notice> take() { return std::exchange(pending_, {}); }
  [[nodiscard]] bool empty() const { return pending_.empty(); }

 private:
  std::vector<Notice> pending_;
};

}  // namespace tessarel
