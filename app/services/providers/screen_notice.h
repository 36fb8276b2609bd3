#pragma once

#include <string>
#include <utility>
#include <vector>

#include "shared/src/logging/log_level.h"

namespace tessarel {

// What a screen's work tells the user once it ends, as a toast.
struct ScreenNotice {
  UserNotificationSeverity severity = UserNotificationSeverity::success;
  std::string text;

  friend bool operator==(const ScreenNotice&, const ScreenNotice&) = default;
};

// The notices a controller's work left for its views: the view bound when the work ends shows them, once, by taking
// them; with no view bound they go with the controller, unseen. Main loop only.
class ScreenNotices {
 public:
  void post(ScreenNotice notice) { pending_.push_back(std::move(notice)); }
  void post(UserNotificationSeverity severity, std::string text) { post({severity, std::move(text)}); }
  [[nodiscard]] std::vector<ScreenNotice> take() { return std::exchange(pending_, {}); }

 private:
  std::vector<ScreenNotice> pending_;
};

}  // namespace tessarel
