/*
 * Turns the backend's JSON objects into override, hold point and dial records, and holds the small
 * rules that go with them: level names, expiry and duration texts. Each fromJson runs expectObject
 * first and then reads members through text, flag and count, so a missing or oddly typed member
 * ends as a default value. Both directions of the level conversion read one table, kLevels.
 * expiryFrom computes the end of an override and lapsed tests one, both on the scale of
 * microseconds since the epoch.
 */
#include "hub/models/proposals/cadix_intercept_records.h"

#include <array>
#include <cmath>
#include <utility>

#include "shared/src/models/model_text.h"
#include "shared/src/utils/number_text.h"

namespace cadix {
namespace {

using tessarel::Json;

// A level added to the enum needs a row here and a larger array size; without one, wireValue would
// give it the first row's text. The first row must stay the most cautious level, because wireValue
// falls back on it.
constexpr std::array<std::pair<CadixAutomationLevel, std::string_view>, 3> kLevels = {{
    {CadixAutomationLevel::proposeOnly, "PROPOSE_ONLY"},
    {CadixAutomationLevel::autoCommitUnderLimit, "AUTO_COMMIT_UNDER_LIMIT"},
    {CadixAutomationLevel::autoCommitAlways, "AUTO_COMMIT_ALWAYS"},
}};

// 24 x 60 x 60 x 1,000,000. A day is a fixed length here, so a daylight saving change does not
// move an expiry.
constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

// A string is returned without dump, which would wrap it in quotes and escape it. A null pointer,
// meaning no such member, gives an empty text.
std::string printedForm(const Json* value) {
  if (!value) return {};
  if (value->is_string()) return value->get<std::string>();
  return value->dump();
}

std::string text(const Json& object, std::string_view key) { return printedForm(tessarel::findValue(object, key)); }

// Anything but a real boolean is judged by its text: "TRUE" is true, while the number 1 prints as
// "1" and is false.
bool flag(const Json& object, std::string_view key) {
  const Json* value = tessarel::findValue(object, key);
  if (value && value->is_boolean()) return value->get<bool>();
  return tessarel::lowerText(printedForm(value)) == "true";
}

std::int64_t count(const Json& object, std::string_view key) {
  return interceptIntValue(tessarel::findValue(object, key));
}

}  // namespace

std::string_view wireValue(CadixAutomationLevel level) {
  for (const auto& [member, wire] : kLevels) {
    if (member == level) return wire;
  }
  // Reached only by a value that has no row in the table.
  return kLevels.front().second;
}

CadixAutomationLevel automationLevelFromJson(const Json& value) {
  if (!value.is_string()) return CadixAutomationLevel::proposeOnly;
  // get_ref throws on a value that is not a string, so the type check above has to come first.
  const std::string& wire = value.get_ref<const std::string&>();
  for (const auto& [member, memberWire] : kLevels) {
    if (memberWire == wire) return member;
  }
  return CadixAutomationLevel::proposeOnly;
}

std::int64_t interceptIntValue(const Json* value) {
  // Integers are taken before floats and never pass through a double, which is exact only up to
  // 2^53.
  if (value && value->is_number_integer()) return value->get<std::int64_t>();
  if (value && value->is_number_float()) {
    // trunc cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The limit below lies just under
    // 2^63, about 9.223e18, and the comparison is negated because every comparison with NaN is
    // false.
    const double whole = std::trunc(value->get<double>());
    // Outside 64 bits (and NaN) the cast would be undefined.
    if (!(std::fabs(whole) < 9.2e18)) return 0;
    return static_cast<std::int64_t>(whole);
  }
  return tessarel::parseDecimalInt(printedForm(value)).value_or(0);
}

CadixOverride CadixOverride::fromJson(const Json& object) {
  tessarel::expectObject(object, "override");
  return CadixOverride{.id = text(object, "id"),
                       .premiseText = text(object, "premiseText"),
                       .structuredPremise = text(object, "structuredPremise"),
                       .scope = text(object, "scope"),
                       .active = flag(object, "active"),
                       .fireCount = count(object, "fireCount"),
                       .stale = flag(object, "stale"),
                       .createdAt = text(object, "createdAt"),
                       .setBy = text(object, "setBy"),
                       .subjectType = text(object, "subjectType"),
                       .field = text(object, "field"),
                       .suppressedCount = count(object, "suppressedCount"),
                       .expiresAt = text(object, "expiresAt"),
                       .releaseCondition = text(object, "releaseCondition")};
}

bool CadixOverride::lapsed(const tessarel::DateTime& now) const {
  if (expiresAt.empty()) return false;
  try {
    // Strictly later: at the very microsecond of its expiry the override still stands. Comparing
    // instants since the epoch makes the time zones of the two values irrelevant.
    return now.microsecondsSinceEpoch() > tessarel::DateTime::parse(expiresAt).microsecondsSinceEpoch();
  } catch (const tessarel::DateFormatError&) {
    // An expiry that cannot be read leaves the override in force instead of ending it.
    return false;
  }
}

CadixHoldPoint CadixHoldPoint::fromJson(const Json& object) {
  tessarel::expectObject(object, "hold point");
  return CadixHoldPoint{.id = text(object, "id"),
                        .subjectType = text(object, "subjectType"),
                        .subjectKey = text(object, "subjectKey"),
                        .reason = text(object, "reason"),
                        .active = flag(object, "active"),
                        .createdAt = text(object, "createdAt"),
                        .setBy = text(object, "setBy"),
                        .caughtCount = count(object, "caughtCount")};
}

CadixAutomationDial CadixAutomationDial::fromJson(const Json& object) {
  tessarel::expectObject(object, "automation dial");
  // automationLevelFromJson takes a reference, so a missing member has to be settled here, with
  // the same cautious level that an unknown text gets.
  const Json* level = tessarel::findValue(object, "level");
  return CadixAutomationDial{.id = text(object, "id"),
                             .jobKey = text(object, "jobKey"),
                             .level = level ? automationLevelFromJson(*level) : CadixAutomationLevel::proposeOnly,
                             .limitCents = count(object, "limitCents"),
                             .locked = flag(object, "locked"),
                             .lockReason = text(object, "lockReason")};
}

std::string_view label(OverrideDuration duration) {
  switch (duration) {
    case OverrideDuration::sevenDays:
      return "7 days";
    case OverrideDuration::thirtyDays:
      return "30 days";
    case OverrideDuration::untilReleased:
      break;
  }
  // untilReleased breaks out of the switch to this line, so a value outside the enum gets a text
  // too.
  return "Until I release it";
}

std::optional<tessarel::DateTime> expiryFrom(OverrideDuration duration, const tessarel::DateTime& from) {
  std::int64_t days = 0;
  switch (duration) {
    case OverrideDuration::untilReleased:
      return std::nullopt;
    case OverrideDuration::sevenDays:
      days = 7;
      break;
    case OverrideDuration::thirtyDays:
      days = 30;
      break;
  }
  // Seven days add 604,800,000,000 microseconds to the instant. The days stay 0 only for a value
  // outside the enum, since untilReleased has already returned.
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(from.microsecondsSinceEpoch() + days * kMicrosPerDay, true);
}

std::string toString(OverrideDuration duration) {
  switch (duration) {
    case OverrideDuration::sevenDays:
      return tessarel::memberText("OverrideDuration", "sevenDays");
    case OverrideDuration::thirtyDays:
      return tessarel::memberText("OverrideDuration", "thirtyDays");
    case OverrideDuration::untilReleased:
      break;
  }
  return tessarel::memberText("OverrideDuration", "untilReleased");
}

}  // namespace cadix
