#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The event that produced a notification. Wire values are compared exactly (no trimming, no case folding); none
// and the empty text read as adminManual, any other text as unknown, which is written as the empty text.
class SystemNotificationSource {
 public:
  enum Value : std::uint8_t {
    adminManual,
    ticketCreated,
    ticketReplied,
    cadixTaskCreated,
    cadixTaskUpdated,
    shareGranted,
    blockingQuestion,
    agentQuestion,
    assessmentRunFinished,
    boardRunCompleted,
    emailSent,
    emailFailed,
    ticketStatusChanged,
    unknown
  };

  constexpr SystemNotificationSource(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const SystemNotificationSource> values();
  [[nodiscard]] static SystemNotificationSource fromString(std::optional<std::string_view> text);
  // "ticket_created"; "" for unknown.
  [[nodiscard]] std::string_view toJson() const;
  // "SystemNotificationSource.ticketCreated".
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

// A channel through which a notification reaches the user; compared exactly, anything else (none too) is unknown,
// which is written as the empty text.
class SystemNotificationChannel {
 public:
  enum Value : std::uint8_t { inApp, email, push, unknown };

  constexpr SystemNotificationChannel(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  [[nodiscard]] static std::span<const SystemNotificationChannel> values();
  [[nodiscard]] static SystemNotificationChannel fromString(std::optional<std::string_view> text);
  // "in_app"; "" for unknown.
  [[nodiscard]] std::string_view toJson() const;
  [[nodiscard]] std::string toString() const;

 private:
  Value value_;
};

void to_json(Json& json, SystemNotificationSource value);
void to_json(Json& json, SystemNotificationChannel value);

}  // namespace tessarel
