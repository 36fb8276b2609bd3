/*
 * Tells from a token's payload how long the token still counts as usable. The middle one of three
 * parts is decoded, parsed as a JSON object and searched for "exp", each step passing an optional
 * to the next. A malformed token ends as none, and the expiry test reads none as expired, so an
 * unreadable token is treated like an old one.
 */
#include "shared/src/api/jwt_utils.h"

#include <glib.h>

#include <algorithm>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/utils/split_text.h"

namespace tessarel {
namespace {

// RFC 4648 section 5, padded to a multiple of 4. GLib's decoder skips characters outside its alphabet and does
// not check the padding, so the text is checked here first: a remainder of 1 can never be valid Base64.
std::optional<std::string> decodeBase64Url(std::string segment) {
  if (segment.size() % 4 == 1) return std::nullopt;
  // A segment of 10 characters leaves a remainder of 2 and gets "=="; one of 11 gets a single "=".
  if (const auto remainder = segment.size() % 4; remainder != 0) segment.append(4 - remainder, '=');
  for (char& c : segment) {
    if (c == '-') {
      c = '+';
    } else if (c == '_') {
      c = '/';
    } else if (!g_ascii_isalnum(c) && c != '=') {
      return std::nullopt;
    }
  }
  const auto firstPad = segment.find('=');
  // Padding may only stand at the end, two characters at most. A segment that brought its own is
  // judged by the same rule: "ab=" is filled up to "ab==" and passes, "a=bc" is refused.
  if (firstPad != std::string::npos &&
      (segment.size() - firstPad > 2 || segment.find_first_not_of('=', firstPad) != std::string::npos)) {
    return std::nullopt;
  }
  gsize length = 0;
  guchar* bytes = g_base64_decode(segment.c_str(), &length);
  // The length is passed because decoded bytes may include zeros; the copy lets GLib's buffer be
  // freed at once.
  std::string decoded(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return decoded;
}

// Instants beyond what a calendar can show count as no expiry rather than overflowing.
constexpr std::int64_t kMaxEpochSeconds = 8'640'000'000'000;

}  // namespace

std::optional<Json> JwtUtils::parseToken(const std::optional<std::string>& token) {
  if (!token || token->empty()) return std::nullopt;
  const auto parts = splitText(*token, '.');
  if (parts.size() != 3) return std::nullopt;
  const auto payload = decodeBase64Url(std::string(parts[1]));
  if (!payload || !g_utf8_validate(payload->data(), static_cast<gssize>(payload->size()), nullptr)) {
    return std::nullopt;
  }
  auto claims = parseJsonOrNone(*payload);
  if (!claims || !claims->is_object()) return std::nullopt;
  return claims;
}

std::optional<JwtUtils::TimePoint> JwtUtils::getExpirationTime(const std::optional<std::string>& token) {
  const auto claims = parseToken(token);
  if (!claims) return std::nullopt;
  std::optional<std::int64_t> exp;
  try {
    exp = readInt(*claims, "exp");
  } catch (const JsonTypeError&) {
    return std::nullopt;
  }
  if (!exp || *exp > kMaxEpochSeconds || *exp < -kMaxEpochSeconds) return std::nullopt;
  return TimePoint(std::chrono::seconds(*exp));
}

std::optional<std::chrono::seconds> JwtUtils::getTimeUntilExpiration(const std::optional<std::string>& token,
                                                                     TimePoint now) {
  const auto expiry = getExpirationTime(token);
  if (!expiry) return std::nullopt;
  // Fractions of a second are cut off, and the margin is not taken into account: with 300 s left
  // this gives 300 while isTokenExpired is already true.
  return std::max(std::chrono::duration_cast<std::chrono::seconds>(*expiry - now), std::chrono::seconds(0));
}

bool JwtUtils::isTokenExpired(const std::optional<std::string>& token, TimePoint now) {
  return isExpiryPassed(getExpirationTime(token), now);
}

JwtUtils::TimePoint JwtUtils::clockNow() {
  return TimePoint(std::chrono::milliseconds(platform::Clock::current().wallMillis()));
}

bool JwtUtils::isExpiryPassed(const std::optional<TimePoint>& expiry, TimePoint now) {
  // The comparison is strict. With an expiry at second 10000, second 9400 still passes as valid
  // and 9401 counts as expired.
  return !expiry || now > *expiry - kExpiryMargin;
}

}  // namespace tessarel
