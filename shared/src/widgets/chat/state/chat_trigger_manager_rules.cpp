#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

AgentTriggerDelay seedTriggerEditDelay(const std::optional<DateTime>& runAt, const DateTime& now) {
  std::int64_t seconds = 0;
  if (runAt) seconds = (runAt->microsecondsSinceEpoch() - now.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 1) seconds = 1;
  if (seconds < 60) return {.value = seconds, .unit = AgentTriggerDelayUnit::seconds};
  const std::int64_t minutes = seconds / 60;
  if (minutes >= 60 && minutes % 60 == 0) return {.value = minutes / 60, .unit = AgentTriggerDelayUnit::hours};
  return {.value = minutes, .unit = AgentTriggerDelayUnit::minutes};
}

ChatTriggerRowOffers chatTriggerRowOffers(const AgentSessionTrigger& trigger) {
  if (!trigger.state.isMutable()) return {};
  return {.edit = !trigger.message.isServerOwned(),
          .pause = trigger.state == AgentTriggerState::active,
          .resume = trigger.state == AgentTriggerState::paused,
          .cancel = true};
}

std::string chatTriggerRowSubtitle(const AgentSessionTrigger& trigger,
                                   const std::function<std::string(const DateTime&)>& formatRunAt) {
  std::string subtitle;
  if (trigger.type == AgentTriggerType::assessmentFileIndexFinished) {
    subtitle = "When every file finishes indexing";
    if (trigger.filesTotal != 0) {
      subtitle += " (" + std::to_string(trigger.filesFinished) + "/" + std::to_string(trigger.filesTotal) + " done)";
    }
  } else {
    subtitle = trigger.runAt ? "Runs " + formatRunAt(*trigger.runAt) : "Scheduled";
  }
  subtitle += " · " + lowerCaseAscii(trigger.state.toJson());
  if (trigger.lastError && !trimText(*trigger.lastError).empty()) {
    subtitle += " · " + std::string(trimText(*trigger.lastError));
  }
  return subtitle;
}

}  // namespace tessarel
