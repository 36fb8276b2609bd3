/*
 * Reads triggers and pages of them from decoded JSON, and derives a trigger's title and whether it
 * can be edited. The small readers at the top decide how forgiving a key is: texts, counts and
 * times fall back to a blank, zero or none, while an id, a status or an enumeration without a
 * fallback can fail the trigger. A page reads its entries one by one through the same code, so
 * such a failure leaves no page at all.
 */
#include "shared/src/triggers/models/board_trigger.h"

#include <cmath>
#include <string_view>

#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// A missing key and a blank text give the same "", so callers cannot tell them apart.
std::string textAt(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  return value && value->is_string() ? std::string(trimText(value->get_ref<const std::string&>())) : std::string();
}

// The enumeration readers see the text as sent: none for null or missing, another type as its JSON text.
std::optional<std::string> wireAt(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value) return std::nullopt;
  return value->is_string() ? value->get<std::string>() : value->dump();
}

// The view points into `text`, so the string must outlive it; the temporaries passed below live
// until the reader they are passed to has returned.
std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
  return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

// An integer as such, a real only when it has no fraction and fits; anything else 0.
std::int64_t countAt(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value) return 0;
  if (value->is_number_integer()) return readInt(object, key).value_or(0);
  if (value->is_number_float()) {
    const double real = value->get<double>();
    // The bound stays under 2^63, about 9.223e18, because casting a larger real is undefined. So
    // 3.0 gives 3, while 2.5 gives 0.
    if (std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 9.2e18) {
      return static_cast<std::int64_t>(real);
    }
  }
  return 0;
}

std::optional<DateTime> timeAt(const Json& object, std::string_view key) {
  const std::string text = textAt(object, key);
  if (text.empty()) return std::nullopt;
  try {
    return DateTime::parse(text);
  } catch (const DateFormatError&) {
    // An unreadable time is dropped alone and does not fail the trigger.
    return std::nullopt;
  }
}

}  // namespace

BoardTrigger BoardTrigger::fromJson(const Json& object) {
  BoardTrigger trigger;
  const Json* uid = findValue(object, "uid");
  // A "uid" that is a string is used even when blank: {"uid": "", "id": "a"} fails, while {"uid":
  // 7, "id": "a"} takes "a".
  const char* idKey = uid && uid->is_string() ? "uid" : "id";
  trigger.id = textAt(object, idKey);
  if (trigger.id.empty()) throw FormatError(std::string("BoardTrigger.") + idKey + " is required");
  trigger.scheduleId = textAt(object, "schedule_id");
  trigger.boardUid = textAt(object, "board_uid");
  trigger.boardKey = textAt(object, "board_key");
  trigger.targetSessionId = textAt(object, "target_session_id");
  // readString keeps a wrong JSON type an error here. The keys read by wireAt turn it into text
  // first, so a "kind" of 5 fails as the unknown kind "5".
  trigger.status = AgentTriggerState::fromJson(viewOf(readString(object, "status")));
  trigger.kind = TriggerKind::fromJson(viewOf(wireAt(object, "kind")));
  trigger.cadence = TriggerCadence::fromJson(viewOf(wireAt(object, "cadence")));
  trigger.origin = TriggerOrigin::fromJson(viewOf(wireAt(object, "origin")));
  trigger.managed = readBool(object, "managed").value_or(false);
  trigger.deliveryMode = TriggerDeliveryMode::fromJson(viewOf(wireAt(object, "delivery_mode")));
  trigger.stopType = TriggerStopType::fromJson(viewOf(wireAt(object, "stop_type")));
  trigger.intervalSeconds = countAt(object, "interval_seconds");
  trigger.cronExpr = textAt(object, "cron_expr");
  trigger.timezone = textAt(object, "timezone");
  trigger.condition = textAt(object, "condition");
  trigger.prompt = textAt(object, "prompt");
  trigger.skill = textAt(object, "skill");
  trigger.agentType = textAt(object, "agent_type");
  trigger.lastError = textAt(object, "last_error");
  trigger.pauseReason = textAt(object, "pause_reason");
  trigger.lastRunSessionId = textAt(object, "last_run_session_id");
  trigger.maxRuns = countAt(object, "max_runs");
  trigger.runCount = countAt(object, "run_count");
  trigger.successCount = countAt(object, "success_count");
  trigger.failureCount = countAt(object, "failure_count");
  trigger.nextRunAt = timeAt(object, "next_run_at");
  trigger.lastRunAt = timeAt(object, "last_run_at");
  trigger.untilAt = timeAt(object, "until_at");
  trigger.completedAt = timeAt(object, "completed_at");
  trigger.createdAt = timeAt(object, "created_at");
  trigger.updatedAt = timeAt(object, "updated_at");
  return trigger;
}

std::string BoardTrigger::displayTitle() const {
  if (managed) return std::string(origin.label());
  // The title can be empty, when an unmanaged trigger has neither a prompt nor a schedule id.
  return prompt.empty() ? scheduleId : prompt;
}

bool BoardTrigger::canEdit() const { return !managed && status.isMutable(); }

BoardTriggerPage BoardTriggerPage::fromJson(const Json& object) {
  BoardTriggerPage page;
  if (const Json* triggers = readArray(object, "triggers")) {
    for (const Json& entry : *triggers) {
      if (entry.is_object()) page.triggers.push_back(BoardTrigger::fromJson(entry));
    }
  }
  // A cursor of another JSON type also reads as "", which ends the paging.
  page.nextCursor = textAt(object, "next_cursor");
  page.truncated = readBool(object, "truncated").value_or(false);
  return page;
}

}  // namespace tessarel
