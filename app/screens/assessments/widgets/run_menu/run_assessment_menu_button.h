#pragma once

#include <gtkmm/button.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/run_menu/overlay_menu.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

struct CustomPrompt;

struct RunAssessmentMenuOptions {
  std::string assessmentId;
  std::optional<std::string> category;
  // Disabled, a tap does nothing.
  bool enabled = true;
  // Added to the trigger's rectangle before the menu is placed.
  double offsetX = 0;
  double offsetY = 0;
  bool openUpwards = false;
  // What a choice starts, given the custom prompt's content (none for the plain run); not awaited. None:
  // runAssessmentFromMenu on the button itself.
  std::function<void(std::optional<std::string> customPrompt)> onRun;
};

// The run control ("run_assessment_menu_button", announced as the button "Run"): its child is the trigger. It
// watches the company's custom prompts; while they load, when they failed or when there are none, a tap runs at
// once. Otherwise a tap opens the menu (closing one still open first): "Run Assessment"
// ("run_menu_item_run_assessment"), a divider ("run_menu_divider") and the prompts by name in list order
// ("run_menu_item_prompt_<index>"); a prompt runs with its content. Destroyed, it closes its menu with no choice.
// Main loop only; `container` outlives the button.
class RunAssessmentMenuButton : public Gtk::Button {
 public:
  RunAssessmentMenuButton(platform::ProviderContainer& container, RunAssessmentMenuOptions options, Gtk::Widget& child);
  ~RunAssessmentMenuButton() override;

  [[nodiscard]] bool menuOpen() const { return open_.has_value(); }
  [[nodiscard]] const std::vector<std::shared_ptr<CustomPrompt>>& prompts() const { return prompts_; }

 protected:
  void on_clicked() override;

 private:
  void choose(const OverlayMenuValue& value);
  [[nodiscard]] std::vector<OverlayMenuItem> menuItems() const;
  [[nodiscard]] static platform::Future<void> awaitChoice(RunAssessmentMenuButton& self,
                                                          platform::CancellationToken token, OverlayMenu menu,
                                                          std::uint64_t serial);

  platform::ProviderContainer& container_;
  RunAssessmentMenuOptions options_;
  std::vector<std::shared_ptr<CustomPrompt>> prompts_;
  std::optional<OverlayMenu> open_;
  std::uint64_t serial_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
