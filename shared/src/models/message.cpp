#include "shared/src/models/message.h"

#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

Message Message::fromJson(const Json& object) {
  expectObject(object, "Message");
  Message message(requireString(object, "id"));
  message.readDates(object);
  message.content = readString(object, "content").value_or("");
  message.sender = readString(object, "sender").value_or("");
  message.messageType = readString(object, "messageType");
  if (const Json* ids = readArray(object, "photoIds")) {
    for (const Json& id : *ids) {
      if (!id.is_string()) throw JsonTypeError("photoIds", "text", jsonTypeName(id));
      message.photoIds.push_back(id.get<std::string>());
    }
  }
  message.metadata = readObjectOrObjectText(object, "metadata");
  return message;
}

Json Message::toJson() const {
  Json object = BaseModel::toJson();
  object["content"] = content;
  object["sender"] = sender;
  putIfSet(object, "messageType", messageType);
  if (!photoIds.empty()) object["photoIds"] = photoIds;
  if (!metadata.empty()) object["metadata"] = metadata.dump();
  return object;
}

FieldMap Message::toMap() const {
  FieldMap map{{"id", fieldValue(id)}};
  if (createdAt) map.emplace_back("createdAt", *createdAt);
  if (updatedAt) map.emplace_back("updatedAt", *updatedAt);
  if (deletedAt) map.emplace_back("deletedAt", *deletedAt);
  map.emplace_back("content", content);
  map.emplace_back("sender", sender);
  map.emplace_back("messageType", fieldValue(messageType));
  map.emplace_back("photoIds", photoIds);
  map.emplace_back("metadata", metadata);
  return map;
}

}  // namespace tessarel
