#include "shared/src/models/chat/queued_message_data.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

QueuedMessageData QueuedMessageData::fromJson(const Json& object) {
  QueuedMessageData entry;
  entry.id = readTextOr(object, "id");
  entry.content = readTextOr(object, "content");
  entry.position = readIntOr(object, "position");
  if (const Json* enqueued = findValue(object, "enqueued_at"); enqueued && enqueued->is_string()) {
    entry.enqueuedAt = parseDateTimeLeniently(enqueued->get_ref<const std::string&>());
  }
  return entry;
}

std::vector<QueuedMessageData> QueuedMessageData::listFromJson(const Json& array) {
  std::vector<QueuedMessageData> queue;
  for (const Json& element : array) {
    if (!element.is_object()) continue;
    QueuedMessageData entry = fromJson(element);
    entry.position = static_cast<std::int64_t>(queue.size()) + 1;
    queue.push_back(std::move(entry));
  }
  return queue;
}

}  // namespace tessarel
