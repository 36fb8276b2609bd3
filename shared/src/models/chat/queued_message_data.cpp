/*
 * Decodes queued prompts, either one entry with the position it was sent with or a whole queue
 * that is numbered afresh.
 */
#include "shared/src/models/chat/queued_message_data.h"

#include "shared/src/models/chat/agent_field_rules.h"

namespace tessarel {

namespace {

constexpr auto kQueuedMessageDataFields =
    recordFields(field("id", &QueuedMessageData::id, text), field("content", &QueuedMessageData::content, text),
                 field("position", &QueuedMessageData::position, integer),
                 field("enqueued_at", &QueuedMessageData::enqueuedAt, lenientDate));

}  // namespace

QueuedMessageData QueuedMessageData::fromJson(const Json& object) {
  QueuedMessageData entry;
  readFields<kQueuedMessageDataFields>(entry, object);
  return entry;
}

// Does not test that it was given a list; the session state's queue rule does so before calling.
std::vector<QueuedMessageData> QueuedMessageData::listFromJson(const Json& array) {
  std::vector<QueuedMessageData> queue;
  for (const Json& element : array) {
    if (!element.is_object()) continue;
    QueuedMessageData entry = fromJson(element);
    // Counts the entries kept so far, so skipped elements leave no gap: an object, a number and an
    // object are numbered 1 and 2.
    entry.position = static_cast<std::int64_t>(queue.size()) + 1;
    queue.push_back(std::move(entry));
  }
  return queue;
}

}  // namespace tessarel
