#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "shared/src/models/chat/agent_trigger_records.h"
#include "shared/src/models/chat/chat_delivery_selection.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// What the message trigger manager offers and says of each trigger. Pure.

// The delay an edit starts from: the time left to the run (at least 1 second), in seconds under a minute, else in
// whole hours when the minutes are a multiple of 60, else in minutes.
[[nodiscard]] AgentTriggerDelay seedTriggerEditDelay(const std::optional<DateTime>& runAt, const DateTime& now);

struct ChatTriggerRowOffers {
  friend bool operator==(const ChatTriggerRowOffers&, const ChatTriggerRowOffers&) = default;

  bool edit = false;
  bool pause = false;
  bool resume = false;
  bool cancel = false;
};
// Nothing while firing, disabled or complete; a trigger the server named is not edited.
[[nodiscard]] ChatTriggerRowOffers chatTriggerRowOffers(const AgentSessionTrigger& trigger);

// "When every file finishes indexing (3/7 done) · active", "Runs <date and time> · paused · <error>".
[[nodiscard]] std::string chatTriggerRowSubtitle(const AgentSessionTrigger& trigger,
                                                 const std::function<std::string(const DateTime&)>& formatRunAt);

// The manager's "New" options, in the order shown.
enum class ChatTriggerChoice : std::uint8_t { afterCurrentTurn, delay, fileIndex };

// The option the manager opens on: the composer's own, a delay for anything else.
[[nodiscard]] ChatTriggerChoice chatTriggerChoiceFor(const ChatDeliverySelection& selection);
// The delay it shows at first: the selection's own, else 15 minutes.
[[nodiscard]] AgentTriggerDelay chatTriggerInitialDelay(const ChatDeliverySelection& selection);

struct ChatTriggerChoiceInput {
  ChatTriggerChoice choice = ChatTriggerChoice::delay;
  std::string delayText;
  AgentTriggerDelayUnit unit = AgentTriggerDelayUnit::minutes;
  // As when the manager opened; not refreshed while it is open.
  bool agentRunning = false;
  bool filesPending = false;
};
// "Use trigger": the delivery to close with, or the error to show ("The agent is no longer running.", "Enter a
// positive delay.", "Every file on this assessment has already been indexed."). The delay is taken as typed.
[[nodiscard]] std::variant<ChatDeliverySelection, std::string> applyChatTriggerChoice(
    const ChatTriggerChoiceInput& input);

// "Active", or "Active 3" with triggers and deferred messages waiting.
[[nodiscard]] std::string chatTriggerActiveSegmentLabel(std::size_t waiting);

// What a failed trigger operation shows: the message of an ApiException or an ApiError as it is, the formatted text
// of anything else.
[[nodiscard]] std::string chatTriggerErrorText(const std::exception_ptr& error);

}  // namespace tessarel
