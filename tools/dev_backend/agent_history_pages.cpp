/*
 * Cuts one page out of a transcript in three steps: filter the messages, count the pages of what
 * is left, then choose a page and copy its slice. Filtering comes first, so page numbers, the
 * anchor's position and both totals refer to the filtered list and not to the whole transcript.
 */
#include "tools/dev_backend/agent_history_pages.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tessarel::devbackend {
namespace {

// The whole text must be a number of at least 1. "0", "-3", "12x" and an overflowing number all
// give nothing, so the caller treats them like a missing parameter.
std::optional<std::int64_t> positive(const std::map<std::string, std::string>& query, const std::string& key) {
  const auto found = query.find(key);
  if (found == query.end()) return std::nullopt;
  const std::string_view text = found->second;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace

Json agentHistoryPage(const Json& messages, const std::map<std::string, std::string>& query) {
  const bool usersOnly = query.contains("role") && query.at("role") == "user";
  Json listed = Json::array();
  if (messages.is_array()) {
    for (const Json& message : messages) {
      if (!message.is_object()) continue;
      if (usersOnly && message.value("role", "") != "user") continue;
      listed.push_back(message);
    }
  }
  const std::int64_t size = positive(query, "page_size").value_or(20);
  const auto count = static_cast<std::int64_t>(listed.size());
  // Division rounded up: 41 messages by 20 give (41 + 19) / 20 = 3 pages. An empty list gives 0,
  // which is raised to 1.
  const std::int64_t pages = std::max<std::int64_t>(1, (count + size - 1) / size);
  std::int64_t page = pages;
  // An unusable "page" such as "0" falls through to the anchor. An anchor that matches no listed
  // message leaves the last page chosen above.
  if (const std::optional<std::int64_t> asked = positive(query, "page")) {
    page = std::min(*asked, pages);
  } else if (const auto anchor = query.find("anchor_message_id"); anchor != query.end()) {
    for (std::int64_t index = 0; index < count; ++index) {
      // Index 19 is on page 1 and index 20 on page 2 when the size is 20.
      if (listed[static_cast<std::size_t>(index)].value("id", "") == anchor->second) page = index / size + 1;
    }
  }
  Json shown = Json::array();
  // Page 3 of 41 messages by 20 runs from 40 to min(41, 60), so it holds one message. With no
  // messages the loop does not run.
  for (std::int64_t index = (page - 1) * size; index < std::min(count, page * size); ++index) {
    shown.push_back(listed[static_cast<std::size_t>(index)]);
  }
  return {{"messages", std::move(shown)},
          {"page", page},
          {"page_size", size},
          {"total_count", count},
          {"total_pages", pages}};
}

}  // namespace tessarel::devbackend
