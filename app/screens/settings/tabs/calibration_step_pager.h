#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/calibration_setup.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Stack;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class CalibrationStepFiles;

struct CalibrationPagerCallbacks {
  // Sends the run; true when the message went.
  std::function<platform::Future<bool>(CalibrationRunRequest)> onRun;
  std::function<void()> onOpenChat;
  // Given in onboarding only.
  std::function<void()> onSkip;
  // Given when opened from the calibration report: the header reads "Add more documents & re-run" and offers
  // "Back to report" ("calibration_pager_back_to_report").
  std::function<void()> onBackToReport;
};

// The guided set-up of a calibration run ("calibration_step_pager"): the header ("calibration_pager_title",
// "calibration_pager_description", the indicators "calibration_step_indicator_<i>" or on a narrow window
// "calibration_pager_position"), then one kept page per step ("calibration_page_<id>") ending in its navigation
// ("calibration_nav_skip_<i>", "calibration_nav_back_<i>", "calibration_nav_continue_<i>"). It owns the prompt
// draft. Main loop only; `container` outlives it.
class CalibrationStepPager : public Gtk::Box {
 public:
  CalibrationStepPager(platform::ProviderContainer& container, bool onboarding, CalibrationPagerCallbacks callbacks);
  ~CalibrationStepPager() override;

  [[nodiscard]] const CalibrationSteps& steps() const { return steps_; }
  [[nodiscard]] const CalibrationPromptDraft& draft() const { return draft_; }
  void showStep(int index);
  void leaveOnboarding();
  void setMobile(bool mobile);
  void setDraft(CalibrationPromptDraft draft);
  [[nodiscard]] bool mayEditDefaults() const;
  [[nodiscard]] std::vector<bool> completion() const;
  void scheduleRefresh();

 private:
  struct Page;
  void buildPages();
  void refresh();
  void refreshHeader(const std::vector<bool>& complete);
  void refreshNavigation(Page& page, int index, const std::vector<bool>& complete);

  platform::ProviderContainer& container_;
  CalibrationSteps steps_;
  CalibrationPagerCallbacks callbacks_;
  CalibrationPromptDraft draft_;
  bool mobile_ = false;
  bool refreshDue_ = false;
  bool shown_ = false;
  std::string headerSignature_;
  Gtk::Box* header_ = nullptr;
  Gtk::Stack* stack_ = nullptr;
  std::vector<std::unique_ptr<Page>> pages_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
