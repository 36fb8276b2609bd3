#pragma once

#include <gtkmm/box.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/chat/agent_trigger_records.h"

namespace Gtk {
class Label;
}  // namespace Gtk

namespace tessarel {

// What a trigger row's menu offers: an entry for each action given, in the order edit, pause, resume, cancel.
struct TriggerRowActions {
  std::function<void()> onEdit;
  std::function<void()> onPause;
  std::function<void()> onResume;
  std::function<void()> onCancel;
  std::string pauseLabel = "Pause";
  std::string resumeLabel = "Resume";
  std::string cancelLabel = "Cancel";
};

// One row of a trigger list ("trigger_row"): its icon, its title over at most two lines, its subtitle, and a small
// spinner while busy or else the menu button ("trigger_row_menu") of its actions ("trigger_row_edit", "…_pause",
// "…_resume", "…_cancel", the last in the error colour). Main loop only.
class TriggerRow : public Gtk::Box {
 public:
  TriggerRow(const std::string& icon, const std::string& title, const std::string& subtitle, bool busy,
             TriggerRowActions actions);

  [[nodiscard]] bool hasMenu() const { return hasMenu_; }

 private:
  bool hasMenu_ = false;
};

enum class TriggerTimingMode : std::uint8_t { delay, fileIndex };

// The delay units in the order the trigger controls offer them.
inline constexpr std::array<AgentTriggerDelayUnit::Value, AgentTriggerDelayUnit::kCount> kTriggerDelayUnits = {
    AgentTriggerDelayUnit::seconds, AgentTriggerDelayUnit::minutes, AgentTriggerDelayUnit::hours};

struct TriggerEditResult {
  std::string prompt;                      // trimmed, not empty
  std::optional<AgentTriggerDelay> delay;  // in the delay mode, 1 or more
};

// The trigger edit dialog over the window ("trigger_edit_dialog"): "Edit trigger", the prompt under "Message", in
// the delay mode the delay's value and unit, then "Cancel" and "Save" (only with a prompt and a delay of 1 or more).
// Completes with the edit, or none when cancelled. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<TriggerEditResult>> showTriggerEditDialog(
    Gtk::Widget& context, const std::string& prompt, TriggerTimingMode mode,
    std::optional<AgentTriggerDelay> initialDelay = std::nullopt);

}  // namespace tessarel
