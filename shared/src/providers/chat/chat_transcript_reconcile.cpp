/*
 * Merges the server's transcript with the shown one and finds the newest assistant text.
 * reconcileChatMessages builds its result in three stretches: local messages kept in front, the
 * converted server messages, and local-only messages at the end. The lookup tables hold views and
 * pointers into the lists, so those lists must not change while the tables are in use.
 */
#include "shared/src/providers/chat/chat_transcript_reconcile.h"

#include <cstddef>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

constexpr std::string_view kServerIdPrefix = "state_msg_";

bool isLocalOnly(const ChatMessage& message) {
  // A system message with the server's prefix came from the server, so it goes when the server no
  // longer sends it.
  if (message.isSystem() && !message.id.starts_with(kServerIdPrefix)) return true;
  if (!message.metadata || !message.metadata->is_object()) return false;
  const Json* aside = findValue(*message.metadata, "btw");
  return aside && aside->is_boolean() && aside->get<bool>();
}

}  // namespace

std::vector<ChatMessage> reconcileChatMessages(const std::vector<ClientMessage>& server,
                                               const std::vector<ChatMessage>& local, bool spliceSuffix) {
  // Stays 0 without splicing, or when the server's first id is not found locally; then no local
  // message is kept in front. With local a, b, c and server b, c it becomes 1, and a stays in
  // front.
  std::size_t prefix = 0;
  if (spliceSuffix && !server.empty()) {
    for (std::size_t index = 0; index < local.size(); ++index) {
      if (local[index].id == server.front().id) {
        prefix = index;
        break;
      }
    }
  }

  std::unordered_map<std::string_view, const DateTime*> knownTimes;
  knownTimes.reserve(local.size());
  for (const ChatMessage& message : local) {
    if (message.timestamp) knownTimes.emplace(message.id, &*message.timestamp);
  }

  std::vector<ChatMessage> merged;
  merged.reserve(prefix + server.size());
  merged.insert(merged.end(), local.begin(), local.begin() + static_cast<std::ptrdiff_t>(prefix));
  for (std::size_t index = 0; index < server.size(); ++index) {
    const ClientMessage& message = server[index];
    // The position counts within the server's list, not within the merged one.
    ChatMessage converted{.id = message.id.empty() ? std::string(kServerIdPrefix) + std::to_string(index) : message.id,
                          .role = message.role,
                          .content = message.content,
                          .timestamp = message.createdAt,
                          .parts = message.parts};
    if (!converted.timestamp) {
      const auto known = knownTimes.find(converted.id);
      if (known != knownTimes.end()) converted.timestamp = *known->second;
    }
    merged.push_back(std::move(converted));
  }
  std::unordered_set<std::string_view> serverIds;
  serverIds.reserve(server.size());
  // The ids are read from the converted messages, so that generated ones count too.
  for (auto message = merged.begin() + static_cast<std::ptrdiff_t>(prefix); message != merged.end(); ++message) {
    serverIds.insert(message->id);
  }
  // Collected apart because appending to merged may reallocate it and invalidate the views in
  // serverIds.
  std::vector<ChatMessage> localOnly;
  for (std::size_t index = prefix; index < local.size(); ++index) {
    if (isLocalOnly(local[index]) && !serverIds.contains(local[index].id)) localOnly.push_back(local[index]);
  }
  merged.insert(merged.end(), std::make_move_iterator(localOnly.begin()), std::make_move_iterator(localOnly.end()));
  return merged;
}

std::string latestAssistantContent(const std::vector<ClientMessage>& messages) {
  for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
    if (message->role != "assistant") continue;
    // A blank assistant message does not end the search; an older one may still answer.
    const std::string_view content = trimText(message->content);
    if (!content.empty()) return std::string(content);
  }
  return "";
}

}  // namespace tessarel
