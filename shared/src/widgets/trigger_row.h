#pragma once

#include <gtkmm/box.h>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/triggers/models/board_trigger_enums.h"

namespace Gtk {
class Entry;
}  // namespace Gtk

namespace tessarel {

class SegmentedChoice;

// The Lucide glyphs of trigger rows and their menus.
inline constexpr char32_t kTriggerMenuGlyph = U'\uE0B7';
inline constexpr char32_t kTriggerEditGlyph = U'\uE1F9';
inline constexpr char32_t kTriggerPauseGlyph = U'\uE12E';
inline constexpr char32_t kTriggerResumeGlyph = U'\uE13C';
inline constexpr char32_t kTriggerDeleteGlyph = U'\uE18E';
inline constexpr char32_t kTriggerEventGlyph = U'\uE0C1';
inline constexpr char32_t kTriggerTimerGlyph = U'\uE1E0';
// A chat trigger that waits for the files.
inline constexpr char32_t kTriggerFileGlyph = U'\uE0C0';

// What a trigger row's menu offers: an entry for each action given, in the order edit, pause, resume, delete.
struct TriggerRowActions {
  std::function<void()> onEdit;
  std::function<void()> onPause;
  std::function<void()> onResume;
  std::function<void()> onDelete;
  std::string editLabel = "Edit";
  std::string pauseLabel = "Pause";
  std::string resumeLabel = "Resume";
  std::string deleteLabel = "Delete";

  [[nodiscard]] bool isEmpty() const { return !onEdit && !onPause && !onResume && !onDelete; }
};

// One row of a trigger list (named `key`, or "trigger_row" without one): its Lucide icon, its title over at most two
// lines followed by the managed badge when given, its summary, and a 24-pixel spinner while busy or else the menu
// button "Manage trigger" ("trigger_row_menu", disabled without actions) whose entries ("trigger_row_edit",
// "…_pause", "…_resume", "…_delete", the last in the error colour) run the actions. Main loop only.
class TriggerRow : public Gtk::Box {
 public:
  TriggerRow(const std::string& title, const std::string& summary, TriggerRowActions actions, char32_t icon, bool busy,
             Gtk::Widget* managedBadge = nullptr, const std::string& key = {});

  // The menu button is there and may be pressed.
  [[nodiscard]] bool hasMenu() const { return hasMenu_; }

 private:
  bool hasMenu_ = false;
};

// Run once after a delay, or on a repeating cadence; fixed for the life of one dialog.
enum class TriggerTimingMode : std::uint8_t { delay, cadence };

// The delay units in the order the trigger controls offer them.
inline constexpr std::array<AgentTriggerDelayUnit::Value, AgentTriggerDelayUnit::kCount> kTriggerDelayUnits = {
    AgentTriggerDelayUnit::seconds, AgentTriggerDelayUnit::minutes, AgentTriggerDelayUnit::hours};

struct TriggerEditResult {
  std::string prompt;                      // trimmed, possibly empty
  std::optional<AgentTriggerDelay> delay;  // in the delay mode, 1 or more
  std::optional<TriggerCadence> cadence;   // in the cadence mode
};

// The timing of a trigger ("trigger_edit_delay"). In the cadence mode a "Repeats" choice ("trigger_cadence") of the
// six cadences a user may pick, showing "Daily" for any other; in the delay mode a 96-wide digits field "Delay"
// ("trigger_edit_delay_value") and the units "Seconds", "Minutes", "Hours" ("trigger_edit_delay_<unit>"), side by
// side when `availableWidth` is at least 320 (or none), else the field above the units. The callbacks report the
// user's picks only.
class TriggerCadenceField : public Gtk::Box {
 public:
  struct Options {
    TriggerTimingMode mode = TriggerTimingMode::cadence;
    std::string delayText = "1";
    AgentTriggerDelayUnit unit = AgentTriggerDelayUnit::minutes;
    std::function<void(AgentTriggerDelayUnit)> onUnitChanged;
    TriggerCadence cadence = TriggerCadence::daily;
    std::function<void(TriggerCadence)> onCadenceChanged;
    std::optional<int> availableWidth;
  };
  explicit TriggerCadenceField(Options options);

  // The delay field's text; "" in the cadence mode.
  [[nodiscard]] std::string delayText() const;

 private:
  Gtk::Entry* delay_ = nullptr;
  SegmentedChoice* units_ = nullptr;
};

struct TriggerEditDialogOptions {
  TriggerCadence initialCadence = TriggerCadence::daily;
  // None shows "1" and "Minutes".
  std::optional<AgentTriggerDelay> initialDelay;
  std::string promptLabel = "Message";
  std::string title = "Edit trigger";
  // A trigger whose timing is not the user's to change (the chat's file-index triggers) shows none.
  bool showTiming = true;
};

// The trigger edit dialog over the window ("trigger_edit_dialog"), 460 wide or 82 % of a window narrower than 600:
// the title, the prompt under its label ("trigger_edit_message"), the timing of `mode`, then "Cancel" and "Save".
// Saving in the delay mode with a delay that is no whole number of at least 1 shows "Enter a positive delay." and
// keeps the dialog open. Completes with the edit, or none when cancelled or tapped outside. Fails as
// showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<TriggerEditResult>> showTriggerEditDialog(
    Gtk::Widget& context, const std::string& prompt, TriggerTimingMode mode, TriggerEditDialogOptions options = {});

// The dialog's width on a window `windowWidth` wide.
[[nodiscard]] int triggerEditDialogWidth(int windowWidth);

}  // namespace tessarel
