#pragma once

#include <map>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// One page of a session's stored transcript as "/messages/history" answers it: "page_size" messages (20 when not a
// positive number), only the user's with "role" = "user"; the page asked for, else the one holding
// "anchor_message_id", else the last; a page past the end is the last. {"messages", "page", "page_size",
// "total_count", "total_pages"}, with at least one page.
[[nodiscard]] Json agentHistoryPage(const Json& messages, const std::map<std::string, std::string>& query);

}  // namespace tessarel::devbackend
