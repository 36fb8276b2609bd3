#include "shared/src/models/chat/agent_message.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

std::optional<DateTime> createdAtOf(const Json& object) {
  const Json* value = findValue(object, "created_at");
  if (!value || !value->is_string()) return std::nullopt;
  return parseDateTimeLeniently(value->get_ref<const std::string&>());
}

std::optional<std::vector<Part>> partsOf(const Json& object) {
  const Json* array = readArray(object, "parts");
  if (!array) return std::nullopt;
  std::vector<Part> parts;
  parts.reserve(array->size());
  for (const Json& element : *array) parts.push_back(Part::fromJson(expectObject(element, "parts")));
  return parts;
}

}  // namespace

ClientMessage ClientMessage::fromJson(const Json& object) {
  ClientMessage message;
  message.id = readTextOr(object, "id");
  message.role = readTextOr(object, "role", "assistant");
  message.content = readTextOr(object, "content");
  message.createdAt = createdAtOf(object);
  message.parts = partsOf(object);
  return message;
}

AgentMessage AgentMessage::fromJson(const Json& object) {
  AgentMessage message;
  message.id = readTextOr(object, "id");
  message.role = readTextOr(object, "role", "assistant");
  message.content = readTextOr(object, "content");
  message.sequence = intFromJson(findValue(object, "sequence"));
  message.subtype = readTextOr(object, "subtype");
  message.createdAt = createdAtOf(object);
  message.parts = partsOf(object);
  if (const Json* metadata = readObject(object, "metadata")) message.metadata = *metadata;
  return message;
}

AgentMessageHistoryPage AgentMessageHistoryPage::fromJson(const Json& object) {
  AgentMessageHistoryPage page;
  if (const Json* messages = readArray(object, "messages")) {
    for (const Json& element : *messages) {
      if (element.is_object()) page.messages.push_back(AgentMessage::fromJson(element));
    }
  }
  page.page = intFromJson(findValue(object, "page"));
  page.pageSize = intFromJson(findValue(object, "page_size"));
  page.totalCount = intFromJson(findValue(object, "total_count"));
  page.totalPages = intFromJson(findValue(object, "total_pages"));
  (void)readString(object, "session_id");
  return page;
}

}  // namespace tessarel
