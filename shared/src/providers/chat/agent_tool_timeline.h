#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/part.h"

namespace tessarel {

// The tool timeline of a chat session: one entry per tool call (or part id) and subagent detail part seen in the
// conversation, merged as the call goes from running to done, and the short text that names what a tool works on.
// Pure functions.

// The part's metadata has "source" = "subagent" or "subagent" = true.
[[nodiscard]] bool isSubagentDetailPart(const Part& part);

// One part from two reports of the same call: the incoming values where it has them, the metadata of both (the
// incoming entries winning), and the tool data merged the same way.
[[nodiscard]] Part mergeToolPart(const Part& existing, const Part& incoming);

// Merges `part` into the first entry of the same tool call id (when it has one) or the same part id, in place;
// appends it when there is none.
void upsertToolPart(std::vector<Part>& timeline, const Part& part);

// `seed` with every tool part with tool data and every subagent detail part of the messages upserted, in order.
[[nodiscard]] std::vector<Part> toolTimelineFromMessages(const std::vector<ClientMessage>& messages,
                                                         std::vector<Part> seed = {});

// The trimmed text of the newest reasoning part that is not blank, searching from the last part of the newest
// message; none when there is none.
[[nodiscard]] std::optional<std::string> latestReasoningText(const std::vector<ClientMessage>& messages);

// What a tool call works on, for the status line ("kitchen.pdf, pages 2-4", "Wall tiles (+2 more)"); none without
// arguments or for a tool it does not know.
[[nodiscard]] std::optional<std::string> extractToolContext(std::string_view toolName,
                                                            const std::optional<Json>& arguments);

}  // namespace tessarel
