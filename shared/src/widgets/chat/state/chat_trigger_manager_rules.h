#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shared/src/models/chat/agent_trigger_records.h"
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

}  // namespace tessarel
