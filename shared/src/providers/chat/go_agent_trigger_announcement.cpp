/*
 * Publishes a trigger's state change as the session key's latest announcement, and defines the
 * provider family that hands out one notifier per key.
 */
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {

void GoAgentTriggerAnnouncement::announce(std::string_view triggerId, AgentTriggerState state) {
  const std::string_view id = trimText(triggerId);
  if (id.empty()) return;
  // Revision 0 marks a state change; the triggers controller reads 1 or more as a revision
  // announcement.
  setState(TriggerAnnouncement{.id = std::string(id), .revision = 0, .state = state});
}

const platform::NotifierProviderFamily<GoAgentTriggerAnnouncement, std::string> goAgentTriggerAnnouncementProvider =
    platform::NotifierProviderFamily<GoAgentTriggerAnnouncement, std::string>("goAgentTriggerAnnouncementProvider");

}  // namespace tessarel
