#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/calibration_setup.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace Gtk {
class Stack;
class ToggleButton;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class CalibrationChatAdapter;
class CalibrationGuideTab;
class CalibrationStepPager;
class FloatingChatPanel;
class MemoryTab;

// The settings tab "Calibration" ("CalibrationTab"): the sub-tabs "calibration_subtab_calibration", "..._rates"
// and "..._memories" over their kept pages; the calibration chat as the one global panel when wide, and below 768
// a second page behind the bottom bar ("calibration_mobile_tab_calibration", "calibration_mobile_tab_chat"). Main
// loop only; `container` outlives it.
class CalibrationTab : public Gtk::Box {
 public:
  CalibrationTab(platform::ProviderContainer& container, std::optional<std::string> sub, bool onboarding);
  ~CalibrationTab() override;

  // "rates" 1, "memories" 2, anything else 0.
  [[nodiscard]] static int subTabIndex(const std::optional<std::string>& sub);
  [[nodiscard]] int subTab() const { return subTab_; }
  void selectSubTab(int index);
  [[nodiscard]] int mobileTab() const { return mobileTab_; }
  void openMobileChat();
  // Below 768 the tab's Chat page, else the global panel un-minimised.
  void openChat();
  [[nodiscard]] CalibrationGuideTab* guide() const { return guide_; }
  [[nodiscard]] CalibrationStepPager* pager() const;
  [[nodiscard]] const CalibrationExtractionTurn& extractionTurn() const { return turn_; }
  // Sends the run; true when the message went.
  [[nodiscard]] platform::Future<bool> runCalibration(CalibrationRunRequest request);

 private:
  void scheduleRebuild();
  void rebuild();
  void syncGlobalChat();
  void refreshMemories();
  [[nodiscard]] bool roleResolved() const;
  [[nodiscard]] bool mayEdit() const;
  [[nodiscard]] Gtk::Widget* buildChatTab();
  [[nodiscard]] std::shared_ptr<const CalibrationChatAdapter> adapter();
  [[nodiscard]] static platform::Future<bool> runSend(CalibrationTab* self, CalibrationRunRequest request,
                                                      platform::CancellationToken token);

  platform::ProviderContainer& container_;
  bool onboarding_;
  int subTab_;
  int mobileTab_ = 0;
  int lastMobile_ = -1;
  bool rebuildDue_ = false;
  bool syncingTabs_ = false;
  GlobalChatHost chatHost_;
  CalibrationExtractionTurn turn_;
  std::shared_ptr<const CalibrationChatAdapter> adapter_;
  // Kept across layout changes: the sub-tab area and the phone's chat panel.
  std::unique_ptr<Gtk::Box> subTabArea_;
  std::unique_ptr<FloatingChatPanel> chatPanel_;
  Gtk::Stack* pages_ = nullptr;
  CalibrationGuideTab* guide_ = nullptr;
  Gtk::Box* memoriesHost_ = nullptr;
  Gtk::ToggleButton* subTabs_[3] = {nullptr, nullptr, nullptr};
  MemoryTab* memories_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
