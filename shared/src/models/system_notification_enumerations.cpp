/*
 * Turns the source and the channel of a notification into wire text and back, through two tables
 * built at compile time. Reading and writing consult the same table, so a member's wire text is
 * stated once for both directions. Missing text for a source and the unknown member on writing are
 * settled before the table is consulted, because their results differ from what the table holds.
 */
#include "shared/src/models/system_notification_enumerations.h"

#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The table needs a text for every member; "unknown" reads as the fallback it is, and is never written.
constexpr auto kSources = [] {
  using enum SystemNotificationSource::Value;
  // Each row gives the member, its wire text and its member name. With ignoreCase off,
  // "ticket_created" reads as ticketCreated while "Ticket_Created" ends at the fallback, unknown.
  return wireTable<SystemNotificationSource>(
      "SystemNotificationSource",
      {
          {adminManual, "admin_manual", "adminManual"},
          {ticketCreated, "ticket_created", "ticketCreated"},
          {ticketReplied, "ticket_replied", "ticketReplied"},
          {cadixTaskCreated, "cadix_task_created", "cadixTaskCreated"},
          {cadixTaskUpdated, "cadix_task_updated", "cadixTaskUpdated"},
          {shareGranted, "share_granted", "shareGranted"},
          {blockingQuestion, "blocking_question", "blockingQuestion"},
          {agentQuestion, "agent_question", "agentQuestion"},
          {assessmentRunFinished, "assessment_run_finished", "assessmentRunFinished"},
          {boardRunCompleted, "board_run_completed", "boardRunCompleted"},
          {emailSent, "email_sent", "emailSent"},
          {emailFailed, "email_failed", "emailFailed"},
          {ticketStatusChanged, "ticket_status_changed", "ticketStatusChanged"},
          {unknown, "unknown", "unknown"},
      },
      {.ignoreCase = false, .fallback = unknown});
}();

constexpr auto kChannels = [] {
  using enum SystemNotificationChannel::Value;
  return wireTable<SystemNotificationChannel>("SystemNotificationChannel",
                                              {
                                                  {inApp, "in_app", "inApp"},
                                                  {email, "email", "email"},
                                                  {push, "push", "push"},
                                                  {unknown, "unknown", "unknown"},
                                              },
                                              {.ignoreCase = false, .fallback = unknown});
}();

}  // namespace

std::span<const SystemNotificationSource> SystemNotificationSource::values() { return kSources.values(); }

SystemNotificationSource SystemNotificationSource::fromString(std::optional<std::string_view> text) {
  // This must come before the lookup: the table has no row for the empty text, so parse would give
  // the fallback unknown and not adminManual.
  if (!text || text->empty()) return adminManual;
  return kSources.parse(text);
}

std::string_view SystemNotificationSource::toJson() const {
  // The table's own text for unknown is "unknown", so the test keeps that word off the wire. An
  // unknown source is written as "", which fromString reads back as adminManual.
  return value_ == unknown ? std::string_view() : kSources[*this].wire;
}

std::string SystemNotificationSource::toString() const { return kSources.memberText(*this); }

std::span<const SystemNotificationChannel> SystemNotificationChannel::values() { return kChannels.values(); }

SystemNotificationChannel SystemNotificationChannel::fromString(std::optional<std::string_view> text) {
  // Unlike a source, a channel has no default for missing text, so none and "" take the table's
  // fallback. An unknown channel written as "" therefore reads back as unknown.
  return kChannels.parse(text);
}

std::string_view SystemNotificationChannel::toJson() const {
  return value_ == unknown ? std::string_view() : kChannels[*this].wire;
}

std::string SystemNotificationChannel::toString() const { return kChannels.memberText(*this); }

// Goes through the member toJson, so that unknown becomes the empty text here too.
void to_json(Json& json, SystemNotificationSource value) { json = value.toJson(); }
void to_json(Json& json, SystemNotificationChannel value) { json = value.toJson(); }

}  // namespace tessarel
