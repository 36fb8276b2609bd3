#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/triggers/models/agent_trigger_state.h"

namespace tessarel {

// What changed about a session's message triggers: a trigger moved to a state (revision 0), or the server's
// trigger revision grew (an empty id, the revision, no state).
struct TriggerAnnouncement {
  friend bool operator==(const TriggerAnnouncement&, const TriggerAnnouncement&) = default;

  std::string id;
  std::int64_t revision = 0;
  std::optional<AgentTriggerState> state;
};

// The last trigger announcement of a session key, none at first: the session's event stream announces state
// changes, its durable chat sync sets revision announcements through setState, and the key's triggers
// controller listens. Every set notifies, also of an equal announcement. Main loop only.
class GoAgentTriggerAnnouncement : public platform::Notifier<std::optional<TriggerAnnouncement>> {
 public:
  explicit GoAgentTriggerAnnouncement(const std::string& sessionKey) {}

  [[nodiscard]] std::optional<TriggerAnnouncement> build() override { return std::nullopt; }

  // The trigger with this id (trimmed) moved to `state`; a blank id changes nothing.
  void announce(std::string_view triggerId, AgentTriggerState state);
};

// "goAgentTriggerAnnouncementProvider(<key>)"; disposed when unwatched.
extern const platform::NotifierProviderFamily<GoAgentTriggerAnnouncement, std::string>
    goAgentTriggerAnnouncementProvider;

}  // namespace tessarel
