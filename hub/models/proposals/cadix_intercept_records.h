#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The project's governance over the agent as the backend sends it. Immutable, read from one JSON object each and
// never written back whole: changes go out as the intercept client's small request bodies. Read leniently, so a
// record never fails: a text member takes a string as it is, null as "" and any other value as its printed form; a
// flag takes a boolean, else true only for a printed form that is "true" in any case; a count is interceptIntValue.

// How far one AI job may commit without asking.
enum class CadixAutomationLevel { proposeOnly, autoCommitUnderLimit, autoCommitAlways };

// "PROPOSE_ONLY", "AUTO_COMMIT_UNDER_LIMIT", "AUTO_COMMIT_ALWAYS": what the dial update sends back.
[[nodiscard]] std::string_view wireValue(CadixAutomationLevel level);
// An exact, case-sensitive match of a JSON string; anything else is `proposeOnly`.
[[nodiscard]] CadixAutomationLevel automationLevelFromJson(const tessarel::Json& value);

// A JSON number cut toward zero; anything else through its printed form as a decimal integer; 0 when that fails
// (true, "12.5", none).
[[nodiscard]] std::int64_t interceptIntValue(const tessarel::Json* value);

// A premise a user stated to overrule the model, held in the project's override register.
struct CadixOverride {
  std::string id;
  std::string premiseText;
  std::string structuredPremise;
  std::string scope;  // "ONCE", "PROJECT" or "ALWAYS" as sent
  bool active = false;
  std::int64_t fireCount = 0;
  bool stale = false;
  std::string createdAt;
  std::string setBy;
  std::string subjectType;
  std::string field;
  std::int64_t suppressedCount = 0;
  std::string expiresAt;  // "" when it has no expiry
  std::string releaseCondition;

  [[nodiscard]] static CadixOverride fromJson(const tessarel::Json& object);

  // `now` is after an expiry that parses; an empty or unparsable one never lapses.
  [[nodiscard]] bool lapsed(const tessarel::DateTime& now) const;
};

// Stops the agent's drafts about one subject from committing until released.
struct CadixHoldPoint {
  std::string id;
  std::string subjectType;
  std::string subjectKey;
  std::string reason;
  bool active = false;
  std::string createdAt;
  std::string setBy;
  std::int64_t caughtCount = 0;

  [[nodiscard]] static CadixHoldPoint fromJson(const tessarel::Json& object);
};

// The setting of one AI job on a project.
struct CadixAutomationDial {
  std::string id;
  std::string jobKey;
  CadixAutomationLevel level = CadixAutomationLevel::proposeOnly;
  std::int64_t limitCents = 0;  // for `autoCommitUnderLimit`
  bool locked = false;
  std::string lockReason;

  [[nodiscard]] static CadixAutomationDial fromJson(const tessarel::Json& object);
};

// How long a new override stands, in the order offered.
enum class OverrideDuration { untilReleased, sevenDays, thirtyDays };

// "Until I release it", "7 days", "30 days".
[[nodiscard]] std::string_view label(OverrideDuration duration);
// None for `untilReleased`; otherwise `from` in UTC plus the duration.
[[nodiscard]] std::optional<tessarel::DateTime> expiryFrom(OverrideDuration duration, const tessarel::DateTime& from);
// "OverrideDuration.sevenDays".
[[nodiscard]] std::string toString(OverrideDuration duration);

}  // namespace cadix
