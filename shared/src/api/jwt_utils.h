#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"

namespace tessarel {

// Reads the claims of a JSON Web Token without checking its signature, to decide whether an access token must be
// replaced before use. Nothing here throws for a malformed token: it simply has no claims. `now` defaults to the
// installed clock's wall time (so virtual time reaches it) and is a parameter so that the 600 s margin can be pinned
// exactly.
class JwtUtils {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // The installed clock's wall time.
  [[nodiscard]] static TimePoint clockNow();

  // A token counts as expired this long before its "exp" time.
  static constexpr std::chrono::seconds kExpiryMargin{600};

  // The payload's claims when it is a JSON object, else none.
  [[nodiscard]] static std::optional<Json> parseToken(const std::optional<std::string>& token);
  // The integer "exp" claim as an instant; a real or a text "exp" is no expiry.
  [[nodiscard]] static std::optional<TimePoint> getExpirationTime(const std::optional<std::string>& token);
  // Zero once past; none without an expiry.
  [[nodiscard]] static std::optional<std::chrono::seconds> getTimeUntilExpiration(
      const std::optional<std::string>& token, TimePoint now = clockNow());
  // True when expired, expiring within the margin, or without a readable expiry.
  [[nodiscard]] static bool isTokenExpired(const std::optional<std::string>& token, TimePoint now = clockNow());
  // The same for an expiry read before (getExpirationTime), for callers that check one token often.
  [[nodiscard]] static bool isExpiryPassed(const std::optional<TimePoint>& expiry, TimePoint now = clockNow());
};

}  // namespace tessarel
