#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "shared/src/triggers/models/agent_trigger_delay_unit.h"
#include "shared/src/triggers/models/board_trigger.h"
#include "shared/src/utils/date_time.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// What the host of the trigger settings gives its sections.
struct TriggerSettingsConfig {
  // Shows the text of every failed action (the route screen as an info toast); none shows nothing more.
  std::function<void(Gtk::Widget& context, const std::string& text)> onMessage;
  // Whether a board scope may offer "New trigger".
  bool allowCreate = false;
};

// The tab the trigger settings open on, and the route's "tab" value.
enum class TriggerSettingsTab : std::uint8_t { yours, subject };

// "yours" or "subject" trimmed in any case; anything else, and none, is `yours`.
[[nodiscard]] TriggerSettingsTab triggerSettingsTabFromSlug(std::optional<std::string_view> slug);

// The actions a row of the scope section offers a trigger, with their labels.
struct TriggerRowOffer {
  bool edit = false;
  bool pause = false;
  bool resume = false;
  bool remove = false;
  // "Turn off" and "Turn on" for a managed trigger.
  std::string pauseLabel = "Pause";
  std::string resumeLabel = "Resume";
};
[[nodiscard]] TriggerRowOffer triggerRowOffer(const BoardTrigger& trigger);

// The row's second line, its parts joined with " · ": the condition (or "When its condition is met") of an event
// trigger, else the cadence's label with " · next " and the next run when known; the status label; the pause reason
// and the last error when not blank. `formatWhen` writes the next run.
[[nodiscard]] std::string triggerSummary(const BoardTrigger& trigger,
                                         const std::function<std::string(const DateTime&)>& formatWhen);

// When a one-shot trigger edited with a delay runs: `now` in UTC plus `value` units.
[[nodiscard]] DateTime triggerRunAt(const DateTime& now, std::int64_t value, AgentTriggerDelayUnit unit);

// The delay a one-shot's edit opens with: the time left from `now` until `runAt`, in whole hours when it is that,
// else in minutes rounded up, and in seconds under a minute; none without a run time or once it is due.
struct TriggerDelayLeft {
  std::int64_t value = 0;
  AgentTriggerDelayUnit unit = AgentTriggerDelayUnit::minutes;
  bool operator==(const TriggerDelayLeft&) const = default;
};
[[nodiscard]] std::optional<TriggerDelayLeft> triggerDelayLeft(const DateTime& now,
                                                               const std::optional<DateTime>& runAt);

}  // namespace tessarel
