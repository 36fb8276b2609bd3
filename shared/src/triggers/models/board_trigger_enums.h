#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The enumerations of a board trigger. Wire values are read trimmed and without regard to case; `fromJson` takes the
// value as a text, none for a missing or null one.

// How a trigger fires: on a schedule, at an interval, or when its condition is met.
class TriggerKind {
 public:
  enum Value : std::uint8_t { cron, interval, event };
  static constexpr std::size_t kCount = 3;

  constexpr TriggerKind(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // FormatError "Unknown trigger kind: " and the value as given ("null" for none) for anything unlisted.
  [[nodiscard]] static TriggerKind fromJson(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;

 private:
  Value value_;
};

// How often a trigger repeats; `custom` is anything the client does not name (a cron expression of its own).
class TriggerCadence {
 public:
  enum Value : std::uint8_t { once, hourly, everyFourHours, daily, weekday, weekly, custom };
  static constexpr std::size_t kCount = 7;

  constexpr TriggerCadence(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Never fails: a missing or unrecognised value is `custom`.
  [[nodiscard]] static TriggerCadence fromJson(std::optional<std::string_view> text);
  // "every_4_hours".
  [[nodiscard]] std::string_view toJson() const;
  // "Every 4 hours".
  [[nodiscard]] std::string_view label() const;

 private:
  Value value_;
};

// The cadences a user may choose, in the order the editor offers them (never `custom`).
inline constexpr std::array<TriggerCadence::Value, 6> kChoosableTriggerCadences = {
    TriggerCadence::once,  TriggerCadence::hourly,  TriggerCadence::everyFourHours,
    TriggerCadence::daily, TriggerCadence::weekday, TriggerCadence::weekly};

class TriggerDeliveryMode {
 public:
  enum Value : std::uint8_t { turn, notify, userMessage };
  static constexpr std::size_t kCount = 3;

  constexpr TriggerDeliveryMode(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // FormatError "Unknown trigger delivery mode: " and the value ("null" for none) for anything unlisted.
  [[nodiscard]] static TriggerDeliveryMode fromJson(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;
  // "Run the agent".
  [[nodiscard]] std::string_view label() const;

 private:
  Value value_;
};

class TriggerStopType {
 public:
  enum Value : std::uint8_t { none, maxRuns, untilCondition, maxRunsOrUntilCondition };
  static constexpr std::size_t kCount = 4;

  constexpr TriggerStopType(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // None and a blank text are `none`; another unlisted value fails with FormatError "Unknown trigger stop type: ".
  [[nodiscard]] static TriggerStopType fromJson(std::optional<std::string_view> text);
  [[nodiscard]] std::string_view toJson() const;

 private:
  Value value_;
};

// Who installed a trigger; the declared order is the order of the groups a list shows.
class TriggerOrigin {
 public:
  enum Value : std::uint8_t { chat, marketingReview, memoryDream, pmCadix };
  static constexpr std::size_t kCount = 4;

  constexpr TriggerOrigin(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Never fails: a missing, blank or unrecognised value is `chat`.
  [[nodiscard]] static TriggerOrigin fromJson(std::optional<std::string_view> text);
  // "MARKETING_REVIEW".
  [[nodiscard]] std::string_view toJson() const;
  // "Marketing reviews"; `chat` reads "Your triggers".
  [[nodiscard]] std::string_view label() const;

 private:
  Value value_;
};

}  // namespace tessarel
