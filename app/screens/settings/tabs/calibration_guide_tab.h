#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "app/screens/settings/tabs/calibration_step_pager.h"
#include "app/services/providers/calibration_guide.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace Gtk {
class Label;
class Stack;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class CalibrationReportView;

// The page of the Calibration sub-tab ("calibration_guide"): a spinner ("calibration_guide_loading") while nothing is
// known, the step pager in onboarding or setup, or the report mode: the setup bar ("calibration_setup_bar") over two
// kept pages, the report ("calibration_guide_report", with the what's-next banner "calibration_whats_next") and a
// setup pager of its own ("calibration_guide_rerun"). Lives as long as the calibration tab, so its choices survive
// sub-tab switches. Main loop only; `container` outlives it.
class CalibrationGuideTab : public Gtk::Box {
 public:
  // `callbacks.onSkip` and `onBackToReport` are the guide's own.
  CalibrationGuideTab(platform::ProviderContainer& container, bool onboarding, CalibrationPagerCallbacks callbacks);
  ~CalibrationGuideTab() override;

  [[nodiscard]] CalibrationGuideMode mode() const { return shown_; }
  [[nodiscard]] const CalibrationGuide& guide() const { return guide_; }
  // The pager on show: of onboarding or setup, else the report mode's; none while loading.
  [[nodiscard]] CalibrationStepPager* pager() const;
  [[nodiscard]] CalibrationReportView* reportView() const { return report_; }
  void setMobile(bool mobile);
  void showSetup();
  void backToReport();

 private:
  void refresh();
  void showSteps(CalibrationGuideMode mode);
  void showReportMode(const Memory& report);
  void refreshReportMode(const Memory& report);
  [[nodiscard]] Gtk::Widget* buildSetupBar();
  [[nodiscard]] Gtk::Widget* buildWhatsNext();
  void clear();

  platform::ProviderContainer& container_;
  CalibrationPagerCallbacks callbacks_;
  CalibrationGuide guide_;
  CalibrationGuideMode shown_ = CalibrationGuideMode::loading;
  bool built_ = false;
  bool mobile_ = false;
  CalibrationStepPager* steps_ = nullptr;
  CalibrationStepPager* rerun_ = nullptr;
  CalibrationReportView* report_ = nullptr;
  Gtk::Widget* bar_ = nullptr;
  Gtk::Label* barUpdated_ = nullptr;
  Gtk::Box* whatsNextSlot_ = nullptr;
  Gtk::Stack* reportPages_ = nullptr;
  platform::CancellationScope scope_;
  platform::CoalescedLater refreshLater_{scope_, [this] { refresh(); }};
};

}  // namespace tessarel
