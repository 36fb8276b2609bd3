/*
 * Builds local chat messages and adds them to the host's list. Both public methods fill in role
 * and content, then hand over to append, which sets id and time and publishes the longer list
 * through the host's two virtual methods.
 */
#include "shared/src/models/chat/chat_message_mixin.h"

#include <utility>

#include "platform/async/clock.h"
#include "shared/src/models/chat/chat_random_source.h"

namespace tessarel {

namespace {

constexpr std::uint64_t kIdDrawBound = 999999;

}  // namespace

void ChatMessageMixin::addSystemMessage(std::string text) {
  append(ChatMessage{.role = "system", .content = std::move(text)});
}

void ChatMessageMixin::addSideAnswer(std::string question, std::string answer) {
  append(ChatMessage{.role = "assistant",
                     .content = std::move(answer),
                     .metadata = Json{{"btw", true}, {"question", std::move(question)}}});
}

void ChatMessageMixin::append(ChatMessage message) {
  // One clock reading serves both the id and the timestamp, so they name the same moment; the
  // factor 1000 turns milliseconds into microseconds.
  const std::int64_t millis = platform::Clock::current().wallMillis();
  message.id = std::to_string(millis) + "_" + std::to_string(ChatRandomSource::localMessageIds().below(kIdDrawBound));
  message.timestamp = DateTime::fromMicrosecondsSinceEpoch(millis * 1000, false);
  std::vector<ChatMessage> messages = currentMessages();
  messages.push_back(std::move(message));
  updateMessages(std::move(messages));
}

}  // namespace tessarel
