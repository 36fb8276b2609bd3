/*
 * Turns trigger records and the manager's input into plain values: a starting delay, the actions
 * and subtitle of a row, and either a delivery to close with or an error string to show. Nothing
 * is kept between calls, and the current time and the run time format come from the caller. The
 * choice and initial delay read from the composer's selection fill the form;
 * applyChatTriggerChoice turns the form's values back into a selection.
 */
#include "shared/src/widgets/chat/state/chat_trigger_manager_rules.h"

#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/services/chat/error_message_formatter.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "shared/src/triggers/models/agent_trigger_delay_unit.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

// Divisions truncate: 90 seconds left seeds 1 minute, 5,400 seeds 90 minutes and 7,200 seeds 2
// hours. A missing or past run time falls to the 1 second floor.
AgentTriggerDelay seedTriggerEditDelay(const std::optional<DateTime>& runAt, const DateTime& now) {
  std::int64_t seconds = 0;
  if (runAt) seconds = (runAt->microsecondsSinceEpoch() - now.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 1) seconds = 1;
  if (seconds < 60) return {.value = seconds, .unit = AgentTriggerDelayUnit::seconds};
  const std::int64_t minutes = seconds / 60;
  // Leftover seconds are already gone here, so 3,659 seconds left count as 60 minutes and become 1
  // hour.
  if (minutes >= 60 && minutes % 60 == 0) return {.value = minutes / 60, .unit = AgentTriggerDelayUnit::hours};
  return {.value = minutes, .unit = AgentTriggerDelayUnit::minutes};
}

ChatTriggerRowOffers chatTriggerRowOffers(const AgentSessionTrigger& trigger) {
  // Past this check cancel is offered for every state, while pause and resume compare the same
  // state with different values and so never appear together.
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
    // A total of 0 leaves the count out, so the row never reads "(0/0 done)".
    if (trigger.filesTotal != 0) {
      subtitle += " (" + std::to_string(trigger.filesFinished) + "/" + std::to_string(trigger.filesTotal) + " done)";
    }
  } else {
    subtitle = trigger.runAt ? "Runs " + formatRunAt(*trigger.runAt) : "Scheduled";
  }
  subtitle += " · " + lowerCaseAscii(trigger.state.toJson());
  // The error is trimmed before the test, so a blank one adds no dangling separator.
  if (trigger.lastError && !trimText(*trigger.lastError).empty()) {
    subtitle += " · " + std::string(trimText(*trigger.lastError));
  }
  return subtitle;
}

ChatTriggerChoice chatTriggerChoiceFor(const ChatDeliverySelection& selection) {
  if (std::holds_alternative<ChatDeliveryAfterCurrentTurn>(selection)) return ChatTriggerChoice::afterCurrentTurn;
  if (std::holds_alternative<ChatDeliveryFileIndex>(selection)) return ChatTriggerChoice::fileIndex;
  return ChatTriggerChoice::delay;
}

AgentTriggerDelay chatTriggerInitialDelay(const ChatDeliverySelection& selection) {
  if (const auto* delayed = std::get_if<ChatDeliveryDelay>(&selection)) return delayed->delay;
  return {.value = 15, .unit = AgentTriggerDelayUnit::minutes};
}

std::variant<ChatDeliverySelection, std::string> applyChatTriggerChoice(const ChatTriggerChoiceInput& input) {
  switch (input.choice) {
    case ChatTriggerChoice::afterCurrentTurn:
      // This case and the next return on both paths, so the delay text is parsed only for the
      // delay choice and bad text there cannot block the others.
      if (input.agentRunning) return ChatDeliveryAfterCurrentTurn{};
      return std::string("The agent is no longer running.");
    case ChatTriggerChoice::fileIndex:
      if (input.filesPending) return ChatDeliveryFileIndex{};
      return std::string("Every file on this assessment has already been indexed.");
    case ChatTriggerChoice::delay:
      break;
  }
  const std::optional<std::int64_t> value = parseTriggerDelay(input.delayText, input.unit);
  if (!value) return std::string("Enter a positive delay.");
  return ChatDeliveryDelay{.delay = {.value = *value, .unit = input.unit}};
}

std::string chatTriggerActiveSegmentLabel(std::size_t waiting) {
  return waiting > 0 ? "Active " + std::to_string(waiting) : "Active";
}

std::string chatTriggerErrorText(const std::exception_ptr& error) {
  try {
    // An exception_ptr can be inspected only by rethrowing it, so the pointer must hold an
    // exception. The catch-all keeps everything thrown here inside this function's handlers.
    std::rethrow_exception(error);
  } catch (const ApiException& failure) {
    return failure.message();
  } catch (const ApiError& failure) {
    return failure.message();
  } catch (...) {
    return ErrorMessageFormatter::format(describeException(error).text);
  }
}

}  // namespace tessarel
