/*
 * Sends each API key operation through the fixture's table runner, which compares the request on
 * the wire and then the outcome as text. The helpers keyText and keysText flatten decoded keys
 * into one line, so a row can state its expected result, or its failure, in the same string
 * column. listed() builds the reply bodies that differ in just a few members. One last test
 * decodes a creation reply directly, with no backend.
 */
#include "app/services/api/api_keys_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::api_keys_api_test {
namespace {

using namespace test::api_test_names;

// Gives, for example, "k1 tk_ab CI [api:full+worker:enroll] <created> <expires>
// ApiKeyStatus.active never". Times are written in UTC so the text does not depend on the
// machine's time zone, and "never" stands for a key without a last use. The revocation time is not
// part of the text.
std::string keyText(const ApiKeyView& key) {
  std::string scopes;
  // The separator goes before each scope but the first, when the text is still empty; no scopes at
  // all leave "[]".
  for (const std::string& scope : key.scopes) scopes += (scopes.empty() ? "" : "+") + scope;
  return key.keyId + " " + key.prefix + " " + key.name + " [" + scopes + "] " + key.createdAt.toIso8601Utc() + " " +
         key.expiresAt.toIso8601Utc() + " " + toString(key.status) + " " +
         (key.lastUsedAt ? key.lastUsedAt->toIso8601Utc() : "never");
}

// An empty list becomes the word "empty", so the row for no keys expects a visible text. The
// entries are dereferenced unchecked and must not be null.
std::string keysText(const std::vector<std::shared_ptr<ApiKeyView>>& keys) {
  std::string text;
  for (const auto& key : keys) text += (text.empty() ? "" : ", ") + keyText(*key);
  return text.empty() ? "empty" : text;
}

// A listed key with `extra` members added after the required ones.
std::string listed(const std::string& extra) {
  // The extra text is spliced in right after the last required member, so it has to start with a
  // comma.
  return R"({"apiKeys":[{"keyId":"k1","prefix":"tk_ab","name":"CI","createdAt":"2025-01-01T00:00:00Z",)"
         R"("expiresAt":"2026-01-01T00:00:00Z")" +
         extra + "}]}";
}

class ApiKeysApiTest : public test::ApiClientTest {};

TEST_F(ApiKeysApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // Takes the client as an argument because the runner passes in the fixture's own one when the
  // row runs.
  const auto list = [](ClientPtr c) { return described(ApiKeysApi(c).listApiKeys(), keysText); };
  const auto create = [](ClientPtr c) {
    // 2025-03-01T00:30:00.250 in a zone two hours ahead of UTC, held as local time.
    const DateTime localExpiry = DateTime::fromMicrosecondsSinceEpoch(
        DateTime::parse("2025-03-01T00:30:00.250+02:00").microsecondsSinceEpoch(), false);
    // Shows just the key's view; the complete key is checked in the test at the end.
    return described(ApiKeysApi(c).createApiKey("Worker", {"worker:enroll"}, localExpiry),
                     [](const ApiKeyCreateResponse& created) { return keyText(created.apiKey); });
  };
  // Half past midnight at +02:00 is 22:30 of the day before in UTC, so the date falls back to 28
  // February, and the 250 milliseconds must survive.
  const std::string createBody =
      R"({"name":"Worker","scopes":["worker:enroll"],"expiresAt":"2025-02-28T22:30:00.250Z"})";
  // Holds the two times that listed() and the creation reply share, with a space at both ends
  // because it is joined between "]" and the status.
  const std::string year = " 2025-01-01T00:00:00.000Z 2026-01-01T00:00:00.000Z ";
  // Some rows hide more than their label says. The first has a 7 among its scopes, which is
  // skipped without failing the key, and a last use of 08:00 at +02:00 that reads 06:00 UTC. A bad
  // revocation time fails the list although keyText does not print it. In the revoke row the id
  // holds a slash, a question mark and a percent sign; the backend must decode them back into the
  // path and see an empty query, which takes escaping by the client.
  runCases({
      {"a listed key with everything", "GET", "/go-api/api-keys", "", "",
       reply(200, listed(R"(,"scopes":["api:full",7,"worker:enroll"],"status":"active",)"
                         R"("lastUsedAt":"2025-06-01T08:00:00+02:00","revokedAt":null)")),
       list, "k1 tk_ab CI [api:full+worker:enroll]" + year + "ApiKeyStatus.active 2025-06-01T06:00:00.000Z"},
      {"revoked and expired match in lower case", "GET", "/go-api/api-keys", "", "",
       reply(200, listed(R"(,"status":"revoked","revokedAt":"2025-02-01T00:00:00Z")")), list,
       "k1 tk_ab CI []" + year + "ApiKeyStatus.revoked never"},
      {"upper-case ACTIVE is unknown", "GET", "/go-api/api-keys", "", "", reply(200, listed(R"(,"status":"ACTIVE")")),
       list, "k1 tk_ab CI []" + year + "ApiKeyStatus.unknown never"},
      {"no status is unknown and a null last use is none", "GET", "/go-api/api-keys", "", "",
       reply(200, listed(R"(,"lastUsedAt":null)")), list, "k1 tk_ab CI []" + year + "ApiKeyStatus.unknown never"},
      {"a status that is no text is a decoding error", "GET", "/go-api/api-keys", "", "",
       reply(200, listed(R"(,"status":1)")), list, "JsonTypeError status"},
      {"an invalid revocation time fails the whole list with a format error", "GET", "/go-api/api-keys", "", "",
       reply(200, listed(R"(,"revokedAt":"not a time")")), list, "DateFormatError revokedAt"},
      {"an invalid creation time fails with a format error", "GET", "/go-api/api-keys", "", "",
       reply(200, R"({"apiKeys":[{"keyId":"k","prefix":"p","name":"n","createdAt":"2025-13-01","expiresAt":"x"}]})"),
       list, "DateFormatError createdAt"},
      {"a key without prefix is a decoding error", "GET", "/go-api/api-keys", "", "",
       reply(200, R"({"apiKeys":[{"keyId":"k","name":"n","createdAt":"2025-01-01","expiresAt":"2025-01-02"}]})"), list,
       "JsonTypeError prefix"},
      {"no keys", "GET", "/go-api/api-keys", "", "", reply(200, R"({"apiKeys":null})"), list, "empty"},
      {"create sends name, scopes and the expiry in UTC with milliseconds", "POST", "/go-api/api-keys", "", createBody,
       reply(201, R"({"key":"tk_secret","apiKey":{"keyId":"k2","prefix":"tk_se","name":"Worker",)"
                  R"("scopes":["worker:enroll"],"createdAt":"2025-01-01T00:00:00Z","expiresAt":"2026-01-01T00:00:00Z",)"
                  R"("status":"active"}})"),
       create, "k2 tk_se Worker [worker:enroll]" + year + "ApiKeyStatus.active never"},
      {"a creation answer without the key is a decoding error", "POST", "/go-api/api-keys", "", createBody,
       reply(201, R"({"apiKey":{}})"), create, "JsonTypeError key"},
      {"a creation answer without the key's view is a decoding error", "POST", "/go-api/api-keys", "", createBody,
       reply(201, R"({"key":"tk_secret"})"), create, "JsonTypeError apiKey"},
      {"revoking sends no body and ignores the reply; the id is one segment", "DELETE", "/go-api/api-keys/k/1?x%2F", "",
       "", reply(200, "{oops"), [](ClientPtr c) { return done(ApiKeysApi(c).revokeApiKey("k/1?x%2F")); }, "done"},
      {"revoking an unknown key passes the error on", "DELETE", "/go-api/api-keys/k9", "", "", reply(404),
       [](ClientPtr c) { return done(ApiKeysApi(c).revokeApiKey("k9")); }, "ApiError HTTP_404"},
  });
}

TEST(ApiKeyCreateResponseTest, HoldsTheCompleteKeyBesideItsView) {
  const ApiKeyCreateResponse created = ApiKeyCreateResponse::fromJson(Json::parse(
      R"({"key":"tk_full","apiKey":{"keyId":"k","prefix":"tk_f","name":"n","createdAt":"2025-01-01T00:00:00Z",)"
      R"("expiresAt":"2025-02-01T00:00:00Z"}})"));
  EXPECT_EQ(created.key, "tk_full");
  EXPECT_EQ(created.apiKey.keyId, "k");
  // The reply has no scopes member, and that decodes to an empty list instead of an error.
  EXPECT_TRUE(created.apiKey.scopes.empty());
}

}  // namespace
}  // namespace tessarel::api_keys_api_test
