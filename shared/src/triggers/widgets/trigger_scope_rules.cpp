/*
 * Holds the rules behind the trigger settings: which tab opens, what a row offers and says, and
 * how a one-shot's delay converts to and from a run time. triggerDelayLeft() and triggerRunAt()
 * work in opposite directions but do not undo each other exactly, since the first rounds up: 90
 * seconds left become 2 minutes, which would run 30 seconds later.
 */
#include "shared/src/triggers/widgets/trigger_scope_rules.h"

#include <algorithm>

#include "shared/src/models/model_text.h"

namespace tessarel {

TriggerSettingsTab triggerSettingsTabFromSlug(std::optional<std::string_view> slug) {
  return slug && lowerText(trimText(*slug)) == "subject" ? TriggerSettingsTab::subject : TriggerSettingsTab::yours;
}

// Statuses other than active and paused get neither pause nor resume. A managed trigger keeps
// those two under other labels but cannot be removed.
TriggerRowOffer triggerRowOffer(const BoardTrigger& trigger) {
  TriggerRowOffer offer{.edit = trigger.canEdit(),
                        .pause = trigger.status == AgentTriggerState::active,
                        .resume = trigger.status == AgentTriggerState::paused,
                        .remove = !trigger.managed && trigger.status.isMutable()};
  if (trigger.managed) {
    offer.pauseLabel = "Turn off";
    offer.resumeLabel = "Turn on";
  }
  return offer;
}

std::string triggerSummary(const BoardTrigger& trigger, const std::function<std::string(const DateTime&)>& formatWhen) {
  std::string summary;
  const auto add = [&summary](std::string_view part) {
    if (!summary.empty()) summary += " · ";
    summary += part;
  };
  if (trigger.kind == TriggerKind::event) {
    add(trigger.condition.empty() ? "When its condition is met" : trigger.condition);
  } else {
    std::string timing(trigger.cadence.label());
    if (trigger.nextRunAt) timing += " · next " + formatWhen(*trigger.nextRunAt);
    add(timing);
  }
  add(trigger.status.label());
  if (!trigger.pauseReason.empty()) add(trigger.pauseReason);
  if (!trigger.lastError.empty()) add(trigger.lastError);
  return summary;
}

std::optional<TriggerDelayLeft> triggerDelayLeft(const DateTime& now, const std::optional<DateTime>& runAt) {
  if (!runAt) return std::nullopt;
  const std::int64_t micros = runAt->microsecondsSinceEpoch() - now.microsecondsSinceEpoch();
  if (micros <= 0) return std::nullopt;
  // Rounds up to whole seconds first, so one microsecond left gives 1 second, and 59.5 seconds
  // become 60 and then 1 minute. 5,400 seconds are not whole hours and give 90 minutes; 7,200 give
  // 2 hours.
  const std::int64_t seconds = (micros + 999'999) / 1'000'000;
  if (seconds < 60) return TriggerDelayLeft{.value = seconds, .unit = AgentTriggerDelayUnit::seconds};
  if (seconds % 3600 == 0) return TriggerDelayLeft{.value = seconds / 3600, .unit = AgentTriggerDelayUnit::hours};
  return TriggerDelayLeft{.value = (seconds + 59) / 60, .unit = AgentTriggerDelayUnit::minutes};
}

// A value below zero counts as zero and gives `now` itself.
DateTime triggerRunAt(const DateTime& now, std::int64_t value, AgentTriggerDelayUnit unit) {
  // A delay past the longest a trigger takes counts as that: the sums below stay far from overflowing.
  const std::int64_t units = std::clamp<std::int64_t>(value, 0, kMaxTriggerDelay.count() / unit.duration().count());
  const std::int64_t seconds = units * unit.duration().count();
  return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() + seconds * 1'000'000, true);
}

}  // namespace tessarel
