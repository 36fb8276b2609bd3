/*
 * Checks the notifier behind the API key list and the plain functions that support the key form.
 * The notifier tests load the list from a fake backend, then refresh, create or revoke and compare
 * the resulting state with the requests that were sent. A creation or revocation changes the held
 * list in place instead of loading it again, and a failed one leaves it as it was. The form tests
 * need no container and pass in a fixed time or key.
 */
#include "app/services/providers/api_keys_provider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::api_keys_provider_test {
namespace {

using test::runUntilComplete;

constexpr const char* kPath = "/go-api/api-keys";

// Joins the text without escaping, so the arguments must hold no quotes or backslashes. The id
// also forms the prefix: "1a2b" gives "tsk_1a2b".
std::string keyJson(const std::string& id, const std::string& name, const std::string& status) {
  return R"({"keyId":")" + id + R"(","prefix":"tsk_)" + id + R"(","name":")" + name +
         R"(","scopes":["api:full"],"createdAt":"2025-03-05T10:00:00Z","expiresAt":"2025-06-03T10:00:00Z","status":")" +
         status + R"("})";
}

class ApiKeysProviderTest : public test::ProvidersTest {
 protected:
  ApiKeysNotifier& notifier() { return container_.notifier(apiKeysProvider); }
  const platform::AsyncValue<ApiKeysState>& state() { return container_.read(apiKeysProvider); }
  // Needs a loaded list, as the state's value is dereferenced unchecked. A row reads like "CI
  // ApiKeyStatus.active", so one comparison covers order, names and statuses.
  std::vector<std::string> namesAndStatuses() {
    std::vector<std::string> rows;
    for (const auto& key : state().value()->keys) rows.push_back(key->name + " " + toString(key->status));
    return rows;
  }
  static bool logged(const std::string& opening) {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.starts_with(opening); });
  }
};

TEST_F(ApiKeysProviderTest, ARefreshShowsAFailureAtOnceAndTheNextOneTheListAgain) {
  // Answers in the order they are used: the first load, the refresh that fails and the refresh
  // that works.
  backend_.script("GET", kPath,
                  {{.body = R"({"apiKeys":[)" + keyJson("1a2b", "CI", "active") + "]}"},
                   {.status = 403, .body = R"({"message":"no"})"},
                   {.body = R"({"apiKeys":[]})"}});
  const auto watching = watch(apiKeysProvider);
  EXPECT_EQ(runUntilComplete(container_.future(apiKeysProvider)).keys.size(), 1U);

  // The future completes normally in spite of the 403; the failure shows in the state and the log,
  // not as an exception.
  runUntilComplete(notifier().refresh());
  EXPECT_TRUE(state().hasError());
  EXPECT_FALSE(state().isLoading());
  EXPECT_TRUE(logged("Failed to load API keys: "));
  // One load and one refresh. A retry would also use up the third answer and hide the error behind
  // the empty list.
  EXPECT_EQ(backend_.requestCount("GET", kPath), 2U) << "a refresh is not retried";

  runUntilComplete(notifier().refresh());
  ASSERT_TRUE(state().value());
  EXPECT_FALSE(state().hasError());
  EXPECT_TRUE(state().value()->keys.empty());
}

TEST_F(ApiKeysProviderTest, ACreatedKeyGoesFirstAndARevokedOneTurnsRevokedWithoutAReload) {
  // The slash in the id "a/1" is there to test how the id is encoded into the path of the
  // revocation.
  backend_.respond("GET", kPath, 200,
                   R"({"apiKeys":[)" + keyJson("a/1", "CI", "active") + "," + keyJson("b2", "Old", "expired") + "]}");
  backend_.respond("POST", kPath, 201,
                   R"({"key":"tsk_new_full_secret","apiKey":)" + keyJson("n3", "New", "active") + "}");
  backend_.respond("DELETE", "/go-api/api-keys/a/1", 204, "");
  const auto watching = watch(apiKeysProvider);
  (void)runUntilComplete(container_.future(apiKeysProvider));

  const ApiKeyCreateResponse created = runUntilComplete(
      notifier().createApiKey("New", {"worker:enroll", "api:full"}, DateTime::utc(2025, 6, 3, 12, 0, 0)));
  EXPECT_EQ(created.key, "tsk_new_full_secret");
  EXPECT_EQ(namesAndStatuses(), (std::vector<std::string>{"New ApiKeyStatus.active", "CI ApiKeyStatus.active",
                                                          "Old ApiKeyStatus.expired"}));
  const auto posted = std::find_if(backend_.requests().begin(), backend_.requests().end(),
                                   [](const test::FakeRequest& r) { return r.method == "POST"; });
  ASSERT_NE(posted, backend_.requests().end());
  EXPECT_EQ(
      Json::parse(posted->body),
      Json::parse(R"({"name":"New","scopes":["worker:enroll","api:full"],"expiresAt":"2025-06-03T12:00:00.000Z"})"));

  // A copy, so that the argument stays valid whatever the notifier does to the list while the call
  // runs.
  const ApiKeyView ci = *state().value()->keys[1];
  runUntilComplete(notifier().revokeApiKey(ci));
  EXPECT_EQ(namesAndStatuses(), (std::vector<std::string>{"New ApiKeyStatus.active", "CI ApiKeyStatus.revoked",
                                                          "Old ApiKeyStatus.expired"}));
  ASSERT_EQ(backend_.requests().back().method, "DELETE");
  // The slash is sent as %2F and so stays within one path segment. The fake backend still matches
  // the answer registered under the decoded path.
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/api-keys/a%2F1");
  // Still the first load alone, so both changes above were made to the held list.
  EXPECT_EQ(backend_.requestCount("GET", kPath), 1U);
}

TEST_F(ApiKeysProviderTest, AFailedCreationOrRevocationPassesOnAndLeavesTheList) {
  backend_.respond("GET", kPath, 200, R"({"apiKeys":[)" + keyJson("k1", "CI", "active") + "]}");
  backend_.respond("POST", kPath, 400, R"({"message":"bad"})");
  backend_.respond("DELETE", "/go-api/api-keys/k1", 404, R"({"message":"gone"})");
  const auto watching = watch(apiKeysProvider);
  (void)runUntilComplete(container_.future(apiKeysProvider));
  EXPECT_NE(test::apiFailureOf(notifier().createApiKey("X", {"api:full"}, DateTime::utc(2025, 6, 3))), nullptr);
  EXPECT_NE(test::apiFailureOf(notifier().revokeApiKey(*state().value()->keys[0])), nullptr);
  EXPECT_EQ(namesAndStatuses(), (std::vector<std::string>{"CI ApiKeyStatus.active"}));
}

TEST(ApiKeysFormRulesTest, TheFormChecksTheTrimmedNameThenTheScopes) {
  // The name is blank once trimmed, and is reported although the scopes are fine.
  EXPECT_EQ(apiKeyFormProblem("   ", {"api:full"}).value_or(""), "Please enter a name for this key.");
  EXPECT_EQ(apiKeyFormProblem(" CI ", {}).value_or(""), "Please select at least one scope.");
  EXPECT_FALSE(apiKeyFormProblem(" CI ", {"worker:enroll"}));
  EXPECT_EQ(apiKeyScopeLabel("api:full"), "API: Full Access");
  // A scope without a label of its own is shown as its raw name.
  EXPECT_EQ(apiKeyScopeLabel("billing:read"), "billing:read");
}

TEST(ApiKeysFormRulesTest, TheExpiryStartsAt90DaysAndTakesTheDaysFromTomorrowTo365DaysOn) {
  const DateTime now = DateTime::local(2025, 3, 5, 14, 30);
  const ApiKeyExpiryChoice choice = apiKeyExpiryChoice(now);
  // 90 days of 86,400 seconds are 7,776,000 seconds, or 7,776,000,000,000 microseconds. The time
  // of day in now is kept.
  EXPECT_EQ(choice.initial.microsecondsSinceEpoch() - now.microsecondsSinceEpoch(), 7'776'000'000'000);
  // The limits are local midnights without the 14:30. No 29 February lies in between, so 365 days
  // after 5 March 2025 is 5 March 2026.
  EXPECT_EQ(choice.firstDay, DateTime::local(2025, 3, 6));
  EXPECT_EQ(choice.lastDay, DateTime::local(2026, 3, 5));
}

TEST(ApiKeysFormRulesTest, TheRevokeQuestionNamesTheKeyAndItsPrefix) {
  ApiKeyView key;
  key.name = "CI";
  key.prefix = "tsk_1a2b";
  // The escape is an ellipsis, which marks the prefix as the start of a longer key.
  EXPECT_EQ(apiKeyRevokeQuestion(key),
            "Key \"CI\" (tsk_1a2b\u2026) will be permanently revoked and can no longer be used.");
}

}  // namespace
}  // namespace tessarel::api_keys_provider_test
