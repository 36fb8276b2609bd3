#include "shared/src/logging/telemetry_record.h"

#include <glib.h>

#include <array>

namespace tessarel {
namespace {

constexpr std::array<std::string_view, 16> kReservedNames = {"_timestamp",      "level",
                                                             "message",         "kind",
                                                             "app_version",     "platform",
                                                             "session_id",      "user_id",
                                                             "exception.type",  "exception.message",
                                                             "exception.stack", "dep.name",
                                                             "dep.type",        "dep.duration_ms",
                                                             "dep.status",      "dep.target"};

constexpr std::string_view kRedacted = "[REDACTED]";
constexpr std::string_view kTruncatedMark = "…[truncated]";

bool isReserved(std::string_view key) {
  for (const auto name : kReservedNames) {
    if (name == key) return true;
  }
  return false;
}

bool isBase64UrlChar(char c) { return g_ascii_isalnum(c) || c == '-' || c == '_'; }

// Characters of an RFC 6750 bearer token (b64token), padding included.
bool isBearerTokenChar(char c) {
  return g_ascii_isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/' || c == '=';
}

std::size_t skipBase64Url(std::string_view text, std::size_t at) {
  while (at < text.size() && isBase64UrlChar(text[at])) ++at;
  return at;
}

// The end of a JWT (or a five-segment JWE) starting with "eyJ" at `at`, or `at` when there is none: the header
// and at least two more dot-separated segments, which may be empty.
std::size_t jwtEnd(std::string_view text, std::size_t at) {
  if (text[at] != 'e' || text.compare(at, 3, "eyJ") != 0 || (at > 0 && isBase64UrlChar(text[at - 1]))) return at;
  std::size_t end = skipBase64Url(text, at + 3);
  int dots = 0;
  while (end < text.size() && text[end] == '.') {
    ++dots;
    end = skipBase64Url(text, end + 1);
  }
  return dots >= 2 ? end : at;
}

// The end of the token of "Bearer <token>" starting at `at`, or `at` when the word is not followed by a token.
std::size_t bearerEnd(std::string_view text, std::size_t at) {
  constexpr std::string_view kWord = "bearer";
  if ((text[at] != 'b' && text[at] != 'B') || text.size() - at < kWord.size() + 2) return at;
  if (at > 0 && g_ascii_isalnum(text[at - 1])) return at;
  if (g_ascii_strncasecmp(text.data() + at, kWord.data(), kWord.size()) != 0) return at;
  std::size_t end = at + kWord.size();
  if (text[end] != ' ' && text[end] != '\t') return at;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  const std::size_t tokenStart = end;
  while (end < text.size() && isBearerTokenChar(text[end])) ++end;
  return end == tokenStart ? at : end;
}

std::string redactSecrets(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (const std::size_t end = bearerEnd(text, i); end != i) {
      out.append(text.substr(copied, i - copied)).append(text.substr(i, 6)).append(" ").append(kRedacted);
      copied = end;
      i = end - 1;
    } else if (const std::size_t end = jwtEnd(text, i); end != i) {
      out.append(text.substr(copied, i - copied)).append(kRedacted);
      copied = end;
      i = end - 1;
    }
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

std::string cleanKey(std::string_view key) {
  std::string cleaned = cleanTelemetryText(key);
  return isReserved(cleaned) ? "prop_" + cleaned : cleaned;
}

}  // namespace

std::string cleanTelemetryText(std::string_view text) {
  // GLib counts a NUL byte as invalid, so such texts take the slow path; JSON escapes NUL as \u0000.
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) return redactSecrets(text);
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string repaired(valid);
  g_free(valid);
  return redactSecrets(repaired);
}

std::string truncateTelemetryText(std::string text) {
  // A UTF-16 unit takes at least one byte, so a short text needs no counting.
  if (text.size() <= kTelemetryValueLimit) return text;
  std::size_t units = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::size_t width = length == 4 ? 2 : 1;  // characters beyond U+FFFF are surrogate pairs
    if (units + width > kTelemetryValueLimit) break;
    units += width;
    at += length;
  }
  if (at >= text.size()) return text;
  text.resize(at);
  text.append(kTruncatedMark);
  return text;
}

Json telemetryValue(const Json& value) {
  if (value.is_null() || value.is_number() || value.is_boolean()) return value;
  if (value.is_string()) {
    return truncateTelemetryText(cleanTelemetryText(value.get_ref<const std::string&>()));
  }
  return truncateTelemetryText(cleanTelemetryText(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

Json buildTelemetryRecord(TelemetryRecordFields fields, const LogProperties& properties) {
  Json record = Json::object();
  // The fixed keys and the own fields are distinct, so they are appended without the map's lookup; only caller
  // keys, which may repeat, go through it.
  auto& object = record.get_ref<Json::object_t&>();
  object.reserve(7 + fields.ownFields.size() + properties.size());
  object.emplace_back("_timestamp", std::move(fields.timestamp));
  object.emplace_back("level", std::move(fields.level));
  object.emplace_back("message", telemetryValue(Json(std::move(fields.message))));
  object.emplace_back("kind", std::move(fields.kind));
  object.emplace_back("app_version", telemetryValue(Json(std::move(fields.appVersion))));
  object.emplace_back("platform", "linux");
  object.emplace_back("session_id", std::move(fields.sessionId));
  for (const auto& [key, value] : fields.ownFields) object.emplace_back(key, telemetryValue(value));
  for (const auto& [key, value] : properties) record[cleanKey(key)] = telemetryValue(value);
  return record;
}

}  // namespace tessarel
