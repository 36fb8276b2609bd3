#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/state/provider_family.h"
#include "platform/state/ref.h"

namespace tessarel {

struct ChatMessage;

inline constexpr const char* kClaimConversationFailedLog = "Failed to load agent messages: ";

// The agent's conversation about a claim: a build session for the event, and its messages only when it counts any
// ("agent_0", "agent_1", ... stamped now). Never fails: a failure is logged with kClaimConversationFailedLog and
// gives none, so the caller keeps what it shows. Once `cancelled` is, nothing more is asked and none is given.
[[nodiscard]] platform::Future<std::optional<std::vector<ChatMessage>>> loadClaimConversation(
    platform::Ref ref, std::string eventId, platform::CancellationToken cancelled = {});

// The conversation of one claim (by the event's id), read once for every view of it: a detail page built again (a
// resize, a theme) finds it read or being read. Empty when there is none or its read failed. Auto-disposed.
extern const platform::FutureProviderFamily<std::vector<ChatMessage>, std::string> claimConversationProvider;

}  // namespace tessarel
