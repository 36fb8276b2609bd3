/*
 * Reads session triggers from JSON and writes the requests that create or change them. Two word
 * tables map enumeration members to wire texts, and two field tables drive the records. Trigger
 * types are read strictly and throw on an unknown word, and a trigger's message is decoded by its
 * own table. The requests are assembled by hand from the toJson of their parts, leaving out what
 * is not set.
 */
#include "shared/src/models/chat/agent_trigger_records.h"

#include "platform/json/format_error.h"
#include "shared/src/models/chat/agent_field_rules.h"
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

// Used for listing and writing members; actions are not parsed here. The rows keep the declaration
// order that values() promises.
constexpr auto kUpdateActions =
    wireTable<AgentTriggerUpdateAction>("AgentTriggerUpdateAction",
                                        {
                                            {AgentTriggerUpdateAction::pause, "pause", "pause"},
                                            {AgentTriggerUpdateAction::resume, "resume", "resume"},
                                            {AgentTriggerUpdateAction::update, "update", "update"},
                                        },
                                        {.ignoreCase = false});

// Only text elements of "image_urls" are taken. Written: "content" always; "metadata", "image_urls" and "agent"
// only when not empty; never "label".
constexpr auto kMessageFields =
    recordFields(field("content", &AgentTriggerMessage::content, text, {.write = Write::always}),
                 field("metadata", &AgentTriggerMessage::metadata, keptObjectIfAny.orEmpty()),
                 field("image_urls", &AgentTriggerMessage::imageUrls, textEntries),
                 field("agent", &AgentTriggerMessage::agent, text, {.write = Write::whenNotEmpty}),
                 field("label", &AgentTriggerMessage::label, text, {.write = Write::never}));

// "type" and "state" must name a member (their parsers refuse anything else, none included); a "message" that is
// no object gives an empty message.
constexpr auto kTriggerFields = recordFields(
    field("id", &AgentSessionTrigger::id, text),
    field("type", &AgentSessionTrigger::type, wireValue<AgentTriggerType, &AgentTriggerType::fromJson>),
    field("state", &AgentSessionTrigger::state, wireValue<AgentTriggerState, &AgentTriggerState::fromJson>),
    field("message", &AgentSessionTrigger::message, nestedIfObject<AgentTriggerMessage>),
    field("created_at", &AgentSessionTrigger::createdAt, requiredLenientDate),
    checked("updated_at", requiredLenientDate), field("run_at", &AgentSessionTrigger::runAt, lenientDate),
    field("files_total", &AgentSessionTrigger::filesTotal, integer),
    field("files_finished", &AgentSessionTrigger::filesFinished, integer),
    field("last_error", &AgentSessionTrigger::lastError, text), checked("assessment_uid", text));

}  // namespace

// The lookup goes through find, which can come back empty, so an unknown word reaches the throw
// instead of turning into some default type. "Delay" is refused because case counts.
// "assessment_file_index_succeeded" is accepted as a second spelling, yet toJson then writes
// "assessment_file_index_finished", so the word read is not always the word written.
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
  readFields<kMessageFields>(message, object);
  return message;
}

// Shares its table with fromJson, but the round trip is not complete: "label" is read and never
// written, so a message written and read again is no longer server-owned and shows its content as
// title.
Json AgentTriggerMessage::toJson() const { return writeFields<kMessageFields>(*this); }

// displayTitle dereferences the label only when this is true, so an absent label must count as
// blank here.
bool AgentTriggerMessage::isServerOwned() const { return !isBlankText(label); }

std::string AgentTriggerMessage::displayTitle() const {
  // A label of "  Files ready " gives "Files ready"; one of only blanks gives the content,
  // untrimmed.
  return isServerOwned() ? std::string(trimText(*label)) : content;
}

Json AgentTriggerDelay::toJson() const { return {{"value", value}, {"unit", unit.unit()}}; }

// Any field may end the read with an exception, so no half-filled trigger is returned. A record
// without "type", for instance, fails with "Unknown agent trigger type: null".
AgentSessionTrigger AgentSessionTrigger::fromJson(const Json& object) {
  AgentSessionTrigger trigger;
  readFields<kTriggerFields>(trigger, object);
  return trigger;
}

AgentTriggerCreateRequest AgentTriggerCreateRequest::delayed(AgentTriggerDelay delay, AgentTriggerMessage message) {
  // Aggregate initialization goes by position, so the values must follow the member order type,
  // delay, message.
  return {AgentTriggerType::delay, delay, std::move(message)};
}

AgentTriggerCreateRequest AgentTriggerCreateRequest::assessmentFileIndexFinished(AgentTriggerMessage message) {
  // With no delay set, toJson leaves the "delay" key out altogether.
  return {AgentTriggerType::assessmentFileIndexFinished, std::nullopt, std::move(message)};
}

// The request id is passed in rather than stored, so the caller decides whether writing the same
// request again reuses an id.
Json AgentTriggerCreateRequest::toJson(std::string_view resolvedRequestId) const {
  Json object = {{"request_id", resolvedRequestId}, {"type", type.toJson()}};
  if (delay) object["delay"] = delay->toJson();
  object["message"] = message.toJson();
  return object;
}

// Message and delay are independent of each other and of the action: a pause with neither gives
// {"action": "pause"}, and nothing here ties a delay to the update action.
Json AgentTriggerUpdateRequest::toJson() const {
  Json object = {{"action", action.toJson()}};
  if (message) object["message"] = message->toJson();
  if (delay) object["delay"] = delay->toJson();
  return object;
}

}  // namespace tessarel
