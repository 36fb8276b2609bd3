#include "shared/src/models/chat/chat_message.h"

#include "shared/src/utils/json_writer.h"

namespace tessarel {

Json ChatMessage::toJson() const {
  Json object = {{"id", id}, {"role", role}, {"content", content}};
  if (timestamp) object["timestamp"] = timestamp->toIso8601Utc();
  putIfSet(object, "metadata", metadata);
  if (parts) {
    Json list = Json::array();
    for (const Part& part : *parts) list.push_back(part.toJson());
    object["parts"] = std::move(list);
  }
  return object;
}

}  // namespace tessarel
