#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// Caller properties of a log call or a telemetry record, in the caller's order. Values may be any JSON value;
// nested ones travel as JSON text.
using LogProperties = std::vector<std::pair<std::string, Json>>;

// Everything of a record but the caller's properties. `ownFields` are the kind's own fields ("exception.type",
// "dep.name", ...), in their order.
struct TelemetryRecordFields {
  std::string timestamp;
  std::string level;
  std::string message;
  std::string kind;
  std::string appVersion;
  std::string sessionId;
  LogProperties ownFields;
};

// The longest text a record keeps, in UTF-16 code units; longer ones are cut and marked.
inline constexpr std::size_t kTelemetryValueLimit = 12000;

// A record as a JSON object with its keys in the wire order: _timestamp, level, message, kind, app_version,
// platform, session_id, the own fields, then the caller's properties, a reserved key among them prefixed with
// "prop_". Every value goes through telemetryValue, so a record holds only texts, numbers, booleans and null, and
// no text in it carries a bearer token or a JWT. Never throws for any input text.
[[nodiscard]] Json buildTelemetryRecord(TelemetryRecordFields fields, const LogProperties& properties);

// The value rule: null, numbers and booleans as they are; texts made valid UTF-8, stripped of secrets and cut to
// the limit; objects and arrays become their JSON text under the same rules.
[[nodiscard]] Json telemetryValue(const Json& value);

// Valid UTF-8 (invalid sequences become U+FFFD) with "Bearer <token>" and JWT-shaped text replaced. The last guard
// against secrets in telemetry, not a licence to log them.
[[nodiscard]] std::string cleanTelemetryText(std::string_view text);

// The first kTelemetryValueLimit UTF-16 units of valid UTF-8 `text` followed by "…[truncated]", never splitting a
// character; shorter texts unchanged.
[[nodiscard]] std::string truncateTelemetryText(std::string text);

}  // namespace tessarel
