#include "shared/src/models/chat/agent_trigger_records.h"

#include "platform/json/format_error.h"
#include "shared/src/models/chat/agent_json_coercion.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// Exact words, with no fallback: an unknown trigger type is refused.
constexpr auto kTriggerTypes = wireTable<AgentTriggerType>("AgentTriggerType",
                                                           {
                                                               {AgentTriggerType::delay, "delay", "delay"},
                                                               {AgentTriggerType::assessmentFileIndexFinished,
                                                                "assessment_file_index_finished",
                                                                "assessmentFileIndexFinished",
                                                                {},
                                                                "assessment_file_index_succeeded"},
                                                           },
                                                           {.ignoreCase = false});

constexpr auto kUpdateActions =
    wireTable<AgentTriggerUpdateAction>("AgentTriggerUpdateAction",
                                        {
                                            {AgentTriggerUpdateAction::pause, "pause", "pause"},
                                            {AgentTriggerUpdateAction::resume, "resume", "resume"},
                                            {AgentTriggerUpdateAction::update, "update", "update"},
                                        },
                                        {.ignoreCase = false});

// A non-empty text parsed leniently; anything else none.
std::optional<DateTime> optionalDate(const Json* value) {
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
  return parseDateTimeLeniently(value->get_ref<const std::string&>());
}

DateTime requiredDate(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (auto date = optionalDate(value)) return *date;
  throw FormatError("Invalid " + std::string(key) + ": " + (value ? jsonTextForm(*value) : std::string("null")));
}

}  // namespace

AgentTriggerType AgentTriggerType::fromJson(std::optional<std::string_view> text) {
  if (text) {
    if (const auto type = kTriggerTypes.find(*text)) return *type;
  }
  throw FormatError("Unknown agent trigger type: " + (text ? std::string(*text) : std::string("null")));
}

std::span<const AgentTriggerType> AgentTriggerType::values() { return kTriggerTypes.values(); }
std::string_view AgentTriggerType::toJson() const { return kTriggerTypes[*this].wire; }
std::string AgentTriggerType::toString() const { return kTriggerTypes.memberText(*this); }

std::span<const AgentTriggerUpdateAction> AgentTriggerUpdateAction::values() { return kUpdateActions.values(); }
std::string_view AgentTriggerUpdateAction::toJson() const { return kUpdateActions[*this].wire; }
std::string AgentTriggerUpdateAction::toString() const { return kUpdateActions.memberText(*this); }

AgentTriggerMessage AgentTriggerMessage::fromJson(const Json& object) {
  AgentTriggerMessage message;
  message.content = readTextOr(object, "content");
  if (const Json* metadata = findValue(object, "metadata"); metadata && metadata->is_object()) {
    message.metadata = *metadata;
  }
  if (const Json* urls = readArray(object, "image_urls")) {
    for (const Json& url : *urls) {
      if (url.is_string()) message.imageUrls.push_back(url.get<std::string>());
    }
  }
  message.agent = readString(object, "agent");
  message.label = readString(object, "label");
  return message;
}

Json AgentTriggerMessage::toJson() const {
  Json object = {{"content", content}};
  if (!metadata.empty()) object["metadata"] = metadata;
  if (!imageUrls.empty()) object["image_urls"] = imageUrls;
  if (agent && !agent->empty()) object["agent"] = *agent;
  return object;
}

bool AgentTriggerMessage::isServerOwned() const { return !isBlankText(label); }

std::string AgentTriggerMessage::displayTitle() const {
  return isServerOwned() ? std::string(trimText(*label)) : content;
}

Json AgentTriggerDelay::toJson() const { return {{"value", value}, {"unit", unit.unit()}}; }

AgentSessionTrigger AgentSessionTrigger::fromJson(const Json& object) {
  AgentSessionTrigger trigger;
  trigger.id = readTextOr(object, "id");
  trigger.type = AgentTriggerType::fromJson(readString(object, "type"));
  trigger.state = AgentTriggerState::fromJson(readString(object, "state"));
  if (const Json* message = findValue(object, "message"); message && message->is_object()) {
    trigger.message = AgentTriggerMessage::fromJson(*message);
  }
  trigger.createdAt = requiredDate(object, "created_at");
  (void)requiredDate(object, "updated_at");
  trigger.runAt = optionalDate(findValue(object, "run_at"));
  trigger.filesTotal = readIntOr(object, "files_total");
  trigger.filesFinished = readIntOr(object, "files_finished");
  trigger.lastError = readString(object, "last_error");
  (void)readString(object, "assessment_uid");
  return trigger;
}

AgentTriggerCreateRequest AgentTriggerCreateRequest::delayed(AgentTriggerDelay delay, AgentTriggerMessage message) {
  return {AgentTriggerType::delay, delay, std::move(message)};
}

AgentTriggerCreateRequest AgentTriggerCreateRequest::assessmentFileIndexFinished(AgentTriggerMessage message) {
  return {AgentTriggerType::assessmentFileIndexFinished, std::nullopt, std::move(message)};
}

Json AgentTriggerCreateRequest::toJson(std::string_view resolvedRequestId) const {
  Json object = {{"request_id", resolvedRequestId}, {"type", type.toJson()}};
  if (delay) object["delay"] = delay->toJson();
  object["message"] = message.toJson();
  return object;
}

Json AgentTriggerUpdateRequest::toJson() const {
  Json object = {{"action", action.toJson()}};
  if (message) object["message"] = message->toJson();
  if (delay) object["delay"] = delay->toJson();
  return object;
}

}  // namespace tessarel
