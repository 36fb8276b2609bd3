/*
 * Converts five trigger enumerations to and from their wire texts through constant tables indexed
 * by the enum's value. Incoming text is trimmed and its case ignored before it is compared. What
 * happens without a match differs: kind and delivery mode fail, stop type fails unless the text is
 * blank or none, and cadence and origin fall back to a default, so a new server value for those
 * two does not make a trigger unreadable.
 */
#include "shared/src/triggers/models/board_trigger_enums.h"

#include "platform/json/format_error.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

struct WireMember {
  std::string_view wire;
  std::string_view label;
};

// Row numbers are cast to enum values for this table and those below, so each must keep its enum's
// order.
constexpr std::array<std::string_view, TriggerKind::kCount> kKindWires{"CRON", "INTERVAL", "EVENT"};

// These wire values are lower case, so this table is matched with lowerText and not through
// upperIndex.
constexpr std::array<WireMember, TriggerCadence::kCount> kCadenceMembers{{
    {"once", "Once"},
    {"hourly", "Hourly"},
    {"every_4_hours", "Every 4 hours"},
    {"daily", "Daily"},
    {"weekday", "Weekdays"},
    {"weekly", "Weekly"},
    {"custom", "Custom"},
}};

constexpr std::array<WireMember, TriggerDeliveryMode::kCount> kDeliveryMembers{{
    {"TURN", "Run the agent"},
    {"NOTIFY", "Send a notification"},
    {"USER_MESSAGE", "Post a message"},
}};

constexpr std::array<std::string_view, TriggerStopType::kCount> kStopWires{"NONE", "MAX_RUNS", "UNTIL_CONDITION",
                                                                           "MAX_RUNS_OR_UNTIL_CONDITION"};

constexpr std::array<WireMember, TriggerOrigin::kCount> kOriginMembers{{
    {"CHAT_TRIGGER", "Your triggers"},
    {"MARKETING_REVIEW", "Marketing reviews"},
    {"MEMORY_DREAM", "Memory dreaming"},
    {"PM_CADIX", "Project cadix"},
}};

// The index of the member whose wire value is the trimmed text in upper case.
template <std::size_t N>
std::optional<std::size_t> upperIndex(std::optional<std::string_view> text,
                                      const std::array<std::string_view, N>& wires) {
  if (!text) return std::nullopt;
  return matchUpperCase(trimText(*text), wires);
}

// Copies the wire column alone, in row order, into the form upperIndex takes; the views still
// point at the string literals.
template <std::size_t N>
std::array<std::string_view, N> wiresOf(const std::array<WireMember, N>& members) {
  std::array<std::string_view, N> wires{};
  for (std::size_t i = 0; i < N; ++i) wires[i] = members[i].wire;
  return wires;
}

// The value goes into the message cut to a bound, on a character boundary, so that an outsized reply cannot grow it.
[[noreturn]] void failUnknown(std::string_view what, std::optional<std::string_view> text) {
  constexpr std::size_t kMaxQuoted = 120;
  std::string quoted = text ? std::string(*text) : std::string("null");
  if (quoted.size() > kMaxQuoted) {
    // quoted[cut] is the first byte dropped. While it continues a UTF-8 character the cut moves
    // back: a three-byte character at 119 to 121 is dropped whole, with the cut at 119.
    std::size_t cut = kMaxQuoted;
    while (cut > 0 && (static_cast<unsigned char>(quoted[cut]) & 0xC0U) == 0x80U) --cut;
    quoted = quoted.substr(0, cut) + "\u2026";
  }
  throw FormatError("Unknown " + std::string(what) + ": " + quoted);
}

}  // namespace

TriggerKind TriggerKind::fromJson(std::optional<std::string_view> text) {
  if (const std::optional<std::size_t> index = upperIndex(text, kKindWires)) return static_cast<Value>(*index);
  failUnknown("trigger kind", text);
}

std::string_view TriggerKind::toJson() const { return kKindWires[value_]; }

TriggerCadence TriggerCadence::fromJson(std::optional<std::string_view> text) {
  if (text) {
    const std::string wanted = lowerText(trimText(*text));
    for (std::size_t i = 0; i < kCount; ++i) {
      if (kCadenceMembers[i].wire == wanted) return static_cast<Value>(i);
    }
  }
  // None, blank and unknown texts end here too, so an unknown cadence is not kept as sent: toJson
  // then gives "custom".
  return custom;
}

std::string_view TriggerCadence::toJson() const { return kCadenceMembers[value_].wire; }

std::string_view TriggerCadence::label() const { return kCadenceMembers[value_].label; }

TriggerDeliveryMode TriggerDeliveryMode::fromJson(std::optional<std::string_view> text) {
  // Built on the first call and reused by later ones.
  static const auto wires = wiresOf(kDeliveryMembers);
  if (const std::optional<std::size_t> index = upperIndex(text, wires)) return static_cast<Value>(*index);
  failUnknown("trigger delivery mode", text);
}

std::string_view TriggerDeliveryMode::toJson() const { return kDeliveryMembers[value_].wire; }

std::string_view TriggerDeliveryMode::label() const { return kDeliveryMembers[value_].label; }

TriggerStopType TriggerStopType::fromJson(std::optional<std::string_view> text) {
  // Tested before the lookup, because a blank text matches no row and would fail.
  if (!text || trimText(*text).empty()) return none;
  if (const std::optional<std::size_t> index = upperIndex(text, kStopWires)) return static_cast<Value>(*index);
  failUnknown("trigger stop type", text);
}

std::string_view TriggerStopType::toJson() const { return kStopWires[value_]; }

TriggerOrigin TriggerOrigin::fromJson(std::optional<std::string_view> text) {
  static const auto wires = wiresOf(kOriginMembers);
  // With this fallback a managed trigger of unknown origin is titled with the label of `chat`.
  return static_cast<Value>(upperIndex(text, wires).value_or(chat));
}

std::string_view TriggerOrigin::toJson() const { return kOriginMembers[value_].wire; }

std::string_view TriggerOrigin::label() const { return kOriginMembers[value_].label; }

}  // namespace tessarel
