#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/core/route_paths.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "platform/async/future.h"
#include "platform/state/async_value.h"
#include "platform/state/ref.h"

namespace tessarel {

class AssessmentCreationHost;

inline constexpr const char* kCalibrationCardTitle = "Set up your pricing — about 30 minutes";
inline constexpr const char* kCalibrationCardText =
    "Upload a price list or a past invoice and Tessarel learns your rates, so assessments price themselves.";

// The onboarding card shows only while the stage is notStarted and the snooze flag holds false (not while it loads
// or after it failed).
[[nodiscard]] bool calibrationCardVisible(CalibrationStage stage, const platform::AsyncValue<bool>& snoozed);

// The New menu's "New Assessment": one creation at a time, from the press until the flow reports success, an error
// or the dialog's cancellation; meanwhile the item is disabled and the anchor shows progress. Made and destroyed with
// its view on the main loop; the flow's reports after that do nothing.
class NewAssessmentMenu {
 public:
  using ErrorAction = std::function<void(const std::string&)>;
  using RefreshAction = std::function<void()>;

  NewAssessmentMenu(std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref, RefreshAction refresh,
                    ErrorAction onError);
  NewAssessmentMenu(const NewAssessmentMenu&) = delete;
  NewAssessmentMenu& operator=(const NewAssessmentMenu&) = delete;
  ~NewAssessmentMenu();

  [[nodiscard]] bool creating() const { return creating_; }
  // Told when the busy state changes, so the view redraws the anchor and the item.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }

  // Starts the standalone creation flow unless one runs (then nothing happens and the Future is ready). The owner
  // holds the Future.
  [[nodiscard]] platform::Future<void> pressNewAssessment();

 private:
  void setCreating(bool creating);
  [[nodiscard]] static platform::Future<void> run(std::shared_ptr<AssessmentCreationHost> host, platform::Ref ref,
                                                  std::weak_ptr<NewAssessmentMenu*> alive);

  std::shared_ptr<AssessmentCreationHost> host_;
  platform::Ref ref_;
  RefreshAction refresh_;
  ErrorAction onError_;
  std::function<void()> changed_;
  bool creating_ = false;
  std::shared_ptr<NewAssessmentMenu*> alive_;
};

}  // namespace tessarel
