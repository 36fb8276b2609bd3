#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "shared/src/models/chat/agent_message.h"
#include "shared/src/models/chat/chat_message.h"

namespace tessarel {

// What the chat history panel makes of its pages. Pure.

inline constexpr std::int64_t kChatHistoryUserPageSize = 20;
inline constexpr std::int64_t kChatHistoryDialoguePageSize = 50;
// Below this width one pane shows at a time.
inline constexpr int kChatHistoryNarrowWidth = 768;

// One user message and the replies after it; number 0 and no user message for replies that go on from the page
// before ("CONTINUED FROM PREVIOUS PAGE").
struct ChatHistoryTurn {
  std::int64_t number = 0;
  std::optional<AgentMessage> userMessage;
  std::vector<AgentMessage> responses;
};
// Blank messages, reasoning and plan artifacts left out; turns counted from 1 on every page.
[[nodiscard]] std::vector<ChatHistoryTurn> chatHistoryTurns(const std::vector<AgentMessage>& messages);

// "1 message", "37 messages".
[[nodiscard]] std::string chatHistoryCountText(std::int64_t totalCount);

struct ChatHistoryUserEntry {
  std::string label;  // "#41"
  AgentMessage message;
};
// The user messages of an index page that say something, numbered across pages.
[[nodiscard]] std::vector<ChatHistoryUserEntry> chatHistoryUserEntries(const AgentMessageHistoryPage& page);

// The page typed in: its number when it is 1 to `lastPage`, else "Enter a page from 1 to <last>".
[[nodiscard]] std::variant<std::int64_t, std::string> chatHistoryPageInput(std::string_view typed,
                                                                           std::int64_t lastPage);

// How strongly each index entry shows the highlight, 0 to 1, while it moves to `selected` alone: `eased` of the way
// from `from`, the strengths when it set off. Entries at 0 are left out, so at rest only the selected one is there.
[[nodiscard]] std::map<std::string, double> chatHistoryHighlight(const std::map<std::string, double>& from,
                                                                 const std::optional<std::string>& selected,
                                                                 double eased);

// The bubble's message: the id, else "history_<sequence>".
[[nodiscard]] ChatMessage chatHistoryBubbleMessage(const AgentMessage& message);

}  // namespace tessarel
