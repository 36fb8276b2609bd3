#include "shared/src/logging/telemetry_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

// A real-looking access token: header, payload and signature in Base64url.
constexpr const char* kAccessToken =
    "eyJraWQiOiJrZXkxIiwiYWxnIjoiUlMyNTYifQ.eyJzdWIiOiJ1c2VyLTEiLCJleHAiOjE5MDAwMDAwMDB9.c2lnbmF0dXJlLWJ5dGVz";

TelemetryRecordFields traceFields(std::string message) {
  return {"2024-05-01T10:00:00.000Z", "info", std::move(message), "trace", "1.2.3", "0123456789abcdef", {}};
}

std::vector<std::string> keysOf(const Json& record) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.items()) keys.push_back(key);
  return keys;
}

TEST(TelemetryRecordTest, KeysFollowTheWireOrderThenOwnFieldsThenProperties) {
  TelemetryRecordFields fields = traceFields("boom");
  fields.kind = "exception";
  fields.ownFields = {{"exception.type", "runtime_error"}, {"exception.message", "boom"}, {"exception.stack", ""}};
  const Json record = buildTelemetryRecord(fields, {{"zeta", "z"}, {"alpha", 1}});
  EXPECT_EQ(keysOf(record),
            (std::vector<std::string>{"_timestamp", "level", "message", "kind", "app_version", "platform", "session_id",
                                      "exception.type", "exception.message", "exception.stack", "zeta", "alpha"}));
  EXPECT_EQ(record["platform"], "linux");
  EXPECT_EQ(record["alpha"], 1);
}

TEST(TelemetryRecordTest, ReservedPropertyNamesGetThePrefix) {
  const Json record = buildTelemetryRecord(traceFields("m"), {{"level", "mine"}, {"user_id", "u-1"}, {"dep.name", 3}});
  EXPECT_EQ(record["level"], "info");
  EXPECT_EQ(record["prop_level"], "mine");
  EXPECT_EQ(record["prop_user_id"], "u-1");
  EXPECT_EQ(record["prop_dep.name"], 3);
  EXPECT_FALSE(record.contains("user_id"));
}

TEST(TelemetryRecordTest, ValuesKeepScalarsAndTurnStructuresIntoJsonText) {
  const Json record = buildTelemetryRecord(traceFields("m"), {{"map", Json{{"b", 1}, {"a", "x"}}},
                                                              {"list", Json::array({1, 2})},
                                                              {"flag", true},
                                                              {"real", 2.5},
                                                              {"none", nullptr},
                                                              {"text", "plain"}});
  EXPECT_EQ(record["map"], R"({"b":1,"a":"x"})");
  EXPECT_EQ(record["list"], "[1,2]");
  EXPECT_EQ(record["flag"], true);
  EXPECT_EQ(record["real"], 2.5);
  EXPECT_TRUE(record["none"].is_null());
  EXPECT_EQ(record["text"], "plain");
}

TEST(TelemetryRecordTest, LongTextsAreCutByUtf16UnitsAndMarked) {
  const std::string marked = "…[truncated]";
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  const std::string a12000(12000, 'a');
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
  const std::string euro = "\xE2\x82\xAC";       // U+20AC, one unit in three bytes
  std::string euros;
  for (int i = 0; i < 12001; ++i) euros += euro;
  std::string euros12000;
  for (int i = 0; i < 12000; ++i) euros12000 += euro;
  const std::vector<Case> cases = {
      {"12,001 ASCII characters", a12000 + "b", a12000 + marked},
      {"exactly 12,000 characters", a12000, a12000},
      {"a surrogate pair across the limit", std::string(11999, 'a') + emoji + "tail", std::string(11999, 'a') + marked},
      {"a surrogate pair ending at the limit", std::string(11998, 'a') + emoji + "tail",
       std::string(11998, 'a') + emoji + marked},
      {"multi-byte characters counted once", euros, euros12000 + marked},
  };
  for (const auto& c : cases) {
    const Json record = buildTelemetryRecord(traceFields(c.text), {{"value", c.text}});
    EXPECT_EQ(record["message"], c.expected) << c.name;
    EXPECT_EQ(record["value"], c.expected) << c.name;
  }
}

TEST(TelemetryRecordTest, InvalidUtf8NeverThrowsAndIsRepaired) {
  const std::string broken = std::string("bad \xC3\x28 text \xFF") + '\0' + "end";
  const Json record = buildTelemetryRecord(traceFields(broken), {{"\xFF"
                                                                  "key",
                                                                  broken},
                                                                 {"nested", Json{{"v", broken}}}});
  const std::string wire = record.dump();  // strict: throws on invalid UTF-8
  EXPECT_NE(wire.find("bad "), std::string::npos);
  EXPECT_EQ(Json::parse(wire)["message"].get<std::string>().rfind("bad \xEF\xBF\xBD", 0), 0U);
}

TEST(TelemetryRecordTest, BearerTokensAndJwtsAreRedactedEverywhere) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {std::string("Authorization: Bearer ") + kAccessToken, "Authorization: Bearer [REDACTED]"},
      {"header bearer abc.def-ghi_jkl==", "header bearer [REDACTED]"},
      {std::string("token=") + kAccessToken + " rest", "token=[REDACTED] rest"},
      {std::string("jwe ") + kAccessToken + ".part4.part5", "jwe [REDACTED]"},
      {"nothing secret in bearers or eyJust.text", "nothing secret in bearers or eyJust.text"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(cleanTelemetryText(input), expected) << input;
  }
}

TEST(TelemetryRecordTest, ATokenGivenAsAPropertyNeverReachesTheRecord) {
  const Json record = buildTelemetryRecord(traceFields(std::string("[Auth] refreshed ") + kAccessToken),
                                           {{"token", kAccessToken},
                                            {"headers", Json{{"Authorization", std::string("Bearer ") + kAccessToken}}},
                                            {"list", Json::array({kAccessToken})}});
  const std::string wire = record.dump();
  EXPECT_EQ(wire.find("eyJ"), std::string::npos) << wire;
  EXPECT_EQ(wire.find("c2lnbmF0dXJl"), std::string::npos) << wire;
  EXPECT_EQ(record["token"], "[REDACTED]");
}

}  // namespace
}  // namespace tessarel
