#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

inline constexpr const char* kAssessmentLinkCopiedLog = "Assessment restricted link copied";
inline constexpr const char* kAssessmentLinkCopyFailedLog = "Assessment restricted link copy failed: ";

// The Team page's own work for one assessment, which outlives the page's widgets: "Copy restricted link", one request
// per press however often it is pressed, its outcome told to the page shown when it ends. Keyed by the assessment's
// id. Main loop only.
class AssessmentTeamController final : public platform::ControllerNotifier {
 public:
  explicit AssessmentTeamController(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  [[nodiscard]] bool copying() const { return copying_; }
  // A new restricted link of the assessment to the clipboard; nothing while one is on its way.
  void copyLink();
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> runCopy(std::shared_ptr<AssessmentTeamController> self);

  std::string assessmentId_;
  bool copying_ = false;
  Notices<> notices_;
};

extern const platform::NotifierProviderFamily<AssessmentTeamController, std::string> assessmentTeamControllerProvider;

}  // namespace tessarel
