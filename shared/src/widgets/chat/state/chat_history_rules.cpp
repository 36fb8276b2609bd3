/*
 * Prepares message history for display: groups messages into numbered turns, numbers the user
 * messages of a page, checks a typed page number, blends highlights and converts a record into a
 * bubble. The functions share no state; paging and animation progress come in as arguments.
 */
#include "shared/src/widgets/chat/state/chat_history_rules.h"

#include <charconv>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::vector<ChatHistoryTurn> chatHistoryTurns(const std::vector<AgentMessage>& messages) {
  std::vector<ChatHistoryTurn> turns;
  std::int64_t counter = 0;
  for (const AgentMessage& message : messages) {
    // Blank messages are dropped before the roles are looked at, so they neither open a turn nor
    // use up a number.
    if (trimText(message.content).empty()) continue;
    if (message.role == "user") {
      turns.push_back({.number = ++counter, .userMessage = message});
    } else if (message.role == "assistant") {
      if (message.subtype == "plan_artifact" || message.subtype == "reasoning") continue;
      // An answer that comes before any user message gets a turn of its own; the counter stays
      // put, so the first user message is still number 1.
      if (turns.empty()) turns.push_back({});
      turns.back().responses.push_back(message);
    }
  }
  return turns;
}

std::string chatHistoryCountText(std::int64_t totalCount) {
  return std::to_string(totalCount) + (totalCount == 1 ? " message" : " messages");
}

std::vector<ChatHistoryUserEntry> chatHistoryUserEntries(const AgentMessageHistoryPage& page) {
  std::vector<ChatHistoryUserEntry> entries;
  for (const AgentMessage& message : page.messages) {
    if (message.role != "user" || trimText(message.content).empty()) continue;
    // Continues from the earlier pages by full page size: on page 3 with size 20, the second entry
    // is 2 * 20 + 1 + 1 = 42. Skipped messages do not advance the number.
    const std::int64_t number = (page.page - 1) * page.pageSize + static_cast<std::int64_t>(entries.size()) + 1;
    entries.push_back({.label = "#" + std::to_string(number), .message = message});
  }
  return entries;
}

std::variant<std::int64_t, std::string> chatHistoryPageInput(std::string_view typed, std::int64_t lastPage) {
  const std::string_view text = trimText(typed);
  std::int64_t page = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
  // The whole text must be the number: "12a" stops early, "+3" does not parse, and an overflowing
  // value sets the error. "-1" parses but fails the range.
  if (!text.empty() && error == std::errc() && end == text.data() + text.size() && page >= 1 && page <= lastPage) {
    return page;
  }
  return "Enter a page from 1 to " + std::to_string(lastPage);
}

std::map<std::string, double> chatHistoryHighlight(const std::map<std::string, double>& from,
                                                   const std::optional<std::string>& selected, double eased) {
  std::map<std::string, double> shown;
  // Moves each strength linearly towards its target: at eased 0.25, an unselected 0.4 becomes 0.3
  // and a newly selected entry reaches 0.25. Entries that come down to 0 are left out of the
  // result.
  const auto move = [&shown, eased](const std::string& id, double start, double target) {
    const double now = start + (target - start) * eased;
    if (now > 0) shown[id] = now;
  };
  for (const auto& [id, start] : from) move(id, start, selected == id ? 1 : 0);
  // A selected message absent from the starting map was not visited by the loop, so it fades in
  // from 0 here.
  if (selected && !from.contains(*selected)) move(*selected, 0, 1);
  return shown;
}

ChatMessage chatHistoryBubbleMessage(const AgentMessage& message) {
  ChatMessage bubble;
  // The sequence number stands in for a missing id, so the bubble still has one.
  bubble.id = message.id.empty() ? "history_" + std::to_string(message.sequence) : message.id;
  bubble.role = message.role;
  bubble.content = message.content;
  bubble.timestamp = message.createdAt;
  bubble.metadata = message.metadata;
  bubble.parts = message.parts;
  return bubble;
}

}  // namespace tessarel
