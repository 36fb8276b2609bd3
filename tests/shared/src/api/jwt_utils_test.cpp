/*
 * Builds JWTs from plain JSON payloads and checks what JwtUtils reads from them: claims, expiry,
 * remaining lifetime and the expired flag. The helpers nest, tokenExpiringIn calling token, which
 * calls base64Url, so a test states just a payload or a distance from kNow. Passing kNow
 * explicitly keeps results independent of the wall clock; one test leaves it out to show that the
 * installed clock is then asked.
 */
#include "shared/src/api/jwt_utils.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "platform/async/clock.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

const JwtUtils::TimePoint kNow{std::chrono::seconds(1'700'000'000)};

// GLib emits standard base64 with padding, while JWT segments use the URL alphabet without it, so
// + and / are mapped and the trailing = removed.
std::string base64Url(const std::string& bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  // For an empty text find_last_not_of gives npos, and npos + 1 wraps to 0, which erases nothing.
  text.erase(text.find_last_not_of('=') + 1);
  return text;
}

std::string token(const std::string& payloadJson) {
  return base64Url(R"({"alg":"RS256","typ":"JWT"})") + "." + base64Url(payloadJson) + ".c2lnbmF0dXJl";
}

std::string tokenExpiringIn(std::chrono::seconds ahead) {
  const auto exp = std::chrono::duration_cast<std::chrono::seconds>((kNow + ahead).time_since_epoch()).count();
  return token(R"({"sub":"user-1","exp":)" + std::to_string(exp) + "}");
}

TEST(JwtUtilsTest, ExpiryCountsTenMinutesEarly) {
  // The boundary is exclusive: 600 s ahead is still valid, 599 s is already expired.
  const std::vector<std::pair<std::chrono::seconds, bool>> cases = {{30min, false}, {9min, true}, {600s, false},
                                                                    {601s, false},  {599s, true}, {-1min, true}};
  for (const auto& [ahead, expired] : cases) {
    EXPECT_EQ(JwtUtils::isTokenExpired(tokenExpiringIn(ahead), kNow), expired) << ahead.count() << " s ahead";
  }
}

TEST(JwtUtilsTest, WithoutANowTheInstalledClockDecidesSoVirtualTimeReachesTheExpiry) {
  platform::VirtualClock clock(std::chrono::duration_cast<std::chrono::milliseconds>(kNow.time_since_epoch()).count());
  platform::ScopedClock scoped(clock);
  const std::string token = tokenExpiringIn(11min);
  EXPECT_FALSE(JwtUtils::isTokenExpired(token));
  // 660 s minus 61 s leaves 599 s, one second inside the ten-minute margin.
  clock.advance(61s);
  EXPECT_TRUE(JwtUtils::isTokenExpired(token));
  EXPECT_EQ(JwtUtils::getTimeUntilExpiration(token), 9min + 59s);
}

TEST(JwtUtilsTest, ReadsClaimsAndRemainingLifetime) {
  const auto claims = JwtUtils::parseToken(token(R"({"sub":"user-1","cognito:groups":["admin"],"exp":1700001800})"));
  ASSERT_TRUE(claims.has_value());
  EXPECT_EQ((*claims)["sub"], "user-1");
  EXPECT_EQ(JwtUtils::getExpirationTime(tokenExpiringIn(30min)), kNow + 30min);
  EXPECT_EQ(JwtUtils::getTimeUntilExpiration(tokenExpiringIn(30min), kNow), 30min);
  // A past expiry is clamped to zero; an absent value is kept for tokens without a readable
  // expiry.
  EXPECT_EQ(JwtUtils::getTimeUntilExpiration(tokenExpiringIn(-5min), kNow), 0s);
}

TEST(JwtUtilsTest, PaddingIsAddedToTheMultipleOfFour) {
  // Payload segments of 14, 15 and 4 characters: 2, 3 and 0 mod 4.
  for (const std::string payload : {R"({"exp":17})", R"({"exp":170})", R"({ })"}) {
    EXPECT_TRUE(JwtUtils::parseToken(token(payload)).has_value()) << payload << " as " << base64Url(payload);
  }
}

TEST(JwtUtilsTest, MalformedTokensHaveNoClaimsAndCountAsExpired) {
  const std::string header = base64Url(R"({"alg":"none"})");
  // This expiry lies after kNow, so a case built on it counts as expired because of its shape, not
  // its date. It encodes to 24 characters; the extra A makes 25, a length base64 cannot have.
  const std::string validPayload = base64Url(R"({"exp":1900000000})");
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"none", std::nullopt},
      {"empty", ""},
      {"two segments", header + "." + validPayload},
      {"four segments", header + "." + validPayload + ".sig.extra"},
      {"payload of length 1 mod 4", header + "." + validPayload + "A.sig"},
      {"payload with a character outside the alphabet", header + ".eyJ+ZXhwIjoxfQ.sig"},
      {"payload that is not UTF-8", header + "." + base64Url("{\"exp\":\xff}") + ".sig"},
      {"payload that is not JSON", header + "." + base64Url("exp=1900000000") + ".sig"},
      {"payload that is a list", header + "." + base64Url("[1900000000]") + ".sig"},
  };
  for (const auto& [name, text] : cases) {
    EXPECT_EQ(JwtUtils::parseToken(text), std::nullopt) << name;
    EXPECT_TRUE(JwtUtils::isTokenExpired(text, kNow)) << name;
    EXPECT_EQ(JwtUtils::getTimeUntilExpiration(text, kNow), std::nullopt) << name;
  }
}

TEST(JwtUtilsTest, AnExpiryThatIsNoIntegerIsNoExpiry) {
  // Even 1900000000.0 is refused, because JSON parsing makes it a float, and the last number
  // exceeds 64 bits. The claims still parse, so the missing expiry alone makes the token count as
  // expired.
  for (const std::string payload : {R"({"exp":1900000000.5})", R"({"exp":1900000000.0})", R"({"exp":"1900000000"})",
                                    R"({"exp":null})", R"({"sub":"user-1"})", R"({"exp":99999999999999999999})"}) {
    EXPECT_TRUE(JwtUtils::parseToken(token(payload)).has_value()) << payload;
    EXPECT_EQ(JwtUtils::getExpirationTime(token(payload)), std::nullopt) << payload;
    EXPECT_TRUE(JwtUtils::isTokenExpired(token(payload), kNow)) << payload;
  }
}

}  // namespace
}  // namespace tessarel
