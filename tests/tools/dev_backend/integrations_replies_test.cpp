// The development backend's integrations, from the seed, reached through the application's integrations client.

#include "tools/dev_backend/integrations_replies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/clock.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/services/integrations/integrations_service.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::devbackend::integrations_replies_test {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

// The fixture's authorization check, its token function and the hand-built requests further down
// all read this one value, so changing it here keeps them in agreement.
constexpr const char* kIntegrationsToken = "integrations-token";

// GoogleTest builds a new fixture for each test, so the backend and the store loaded from the seed
// start afresh, and a customer created or an account connected in one test is absent from the
// next.
class IntegrationsRepliesTest : public testing::Test {
 protected:
  IntegrationsRepliesTest() : scoped_(clock_) {
    Config::overrideRestBaseUrl(rest_.baseUrl());
    // The predicate compares the whole header, so "Bearer integrations-token" passes while "Bearer
    // x" does not.
    serveIntegrations(rest_, store_, [](const test::FakeRequest& request) {
      return request.headers.get("Authorization") == std::string("Bearer ") + kIntegrationsToken;
    });
    // The future is already complete, so fetching a token adds no wait. The same function fills
    // both token parameters of the client.
    const TokenFunction tokens = [] {
      return platform::Future<std::optional<std::string>>::ready(std::string(kIntegrationsToken));
    };
    client_ = std::make_shared<HttpClientWrapper>(tokens, tokens);
  }
  // The override is set through a static call and outlives the fixture object, so it is cleared
  // here to keep later tests from using this backend's address.
  ~IntegrationsRepliesTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  platform::VirtualClock clock_;
  // Must stay below clock_: members are built in declaration order and destroyed in reverse, so
  // the clock exists for the whole life of the scope that refers to it.
  platform::ScopedClock scoped_;
  test::FakeBackend rest_;
  SeedStore store_ = SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  std::shared_ptr<HttpClientWrapper> client_;
};

TEST_F(IntegrationsRepliesTest, TheSeedListsTwoFergusAccountsXeroWithDefaultsAndTwoUnconfigured) {
  const IntegrationsService service(client_);
  const auto listed = runUntilComplete(service.listIntegrations(), 10s);
  // A fatal check, because the lines after it index into the list and must not run on a shorter
  // one.
  ASSERT_EQ(listed.size(), 4U);
  EXPECT_TRUE(listed[0]->isConfigured());
  EXPECT_FALSE(listed[2]->isConfigured());
  const auto fergus = runUntilComplete(service.listInstances("fergus"), 10s);
  ASSERT_EQ(fergus.size(), 2U);
  EXPECT_EQ(fergus[0]->displayName(), "Main Office");
  EXPECT_TRUE(fergus[0]->isDefault());
  EXPECT_EQ(fergus[1]->displayName(), "Northern Branch");
  const auto xero = runUntilComplete(service.listInstances("xero"), 10s);
  ASSERT_EQ(xero.size(), 1U);
  EXPECT_EQ(std::dynamic_pointer_cast<const XeroSettings>(xero[0])->defaultAccountCode(), "200");
}

TEST_F(IntegrationsRepliesTest, FergusCustomersComeInPagesAndAnExportAnswersWithItsJob) {
  const IntegrationsService service(client_);
  // The second argument counts customers, not pages: 0 returns the first 50 of 120, and 100
  // returns the 20 that remain, where 100 + 20 reaches the total and hasMore turns false.
  const auto first = runUntilComplete(service.getFergusCustomers(std::nullopt, 0), 10s);
  EXPECT_EQ(first.items->size(), 50U);
  EXPECT_EQ(first.total, 120);
  EXPECT_TRUE(first.hasMore);
  const auto last = runUntilComplete(service.getFergusCustomers(std::nullopt, 100), 10s);
  EXPECT_EQ(last.items->size(), 20U);
  EXPECT_FALSE(last.hasMore);
  const auto jobs = runUntilComplete(service.getFergusJobsByCustomer(first.items->front().id, "fergus-main", 0), 10s);
  EXPECT_EQ(jobs.items->size(), 3U);
  // Runs after the total of 120 is checked, since it adds a customer to the set being listed.
  // Searching "acme" for "Acme" also shows that the match ignores case.
  const auto created = runUntilComplete(service.createFergusCustomer({.customerFullName = "Acme"}), 10s);
  EXPECT_EQ(runUntilComplete(service.getFergusCustomers(std::nullopt, 0, "acme"), 10s).items->front(), created);
  // The export takes the id of the customer created above, turned into text, so it depends on that
  // step having succeeded.
  const auto request =
      std::make_shared<FergusExportRequest>("asm-1001", std::to_string(created.id), std::nullopt, std::nullopt);
  const auto answer = runUntilComplete(service.exportWithInstance("fergus", "fergus-main", request), 10s);
  // The cast yields a plain pointer into answer, which keeps ownership and must outlive it. A
  // different response type gives null and stops the test at the next check.
  const auto* fergusAnswer = dynamic_cast<const FergusExportResponse*>(answer.get());
  ASSERT_NE(fergusAnswer, nullptr);
  EXPECT_TRUE(answer->success());
  EXPECT_TRUE(answer->externalUrl());
  EXPECT_TRUE(fergusAnswer->fergusJobId());
  EXPECT_FALSE(answer->metadata().empty());
}

// What scripts/run's browser does: the start names the backend's own page, whose visit connects the account.
TEST_F(IntegrationsRepliesTest, TheOAuthPageConnectsTheAccountAndSettingsSavesAreKept) {
  // Sends a request outside the integrations service and hands back the raw response, so status
  // codes can be checked directly. A path starting with "http" is used as it stands, and anything
  // else is appended to the configured base.
  const auto send = [](std::string method, std::string path, std::string body, bool signedIn) {
    platform::HttpRequest request{
        .method = std::move(method),
        .url = path.starts_with("http") ? path : Config::goRestUrl() + path,
        .headers = signedIn ? platform::HttpHeaderList{{"Authorization", "Bearer " + std::string(kIntegrationsToken)},
                                                       {"Content-Type", "application/json"}}
                            : platform::HttpHeaderList{},
        .body = std::move(body)};
    return runUntilComplete(HttpClientWrapper::sendUnsigned(std::move(request)), 10s);
  };
  const auto start = send("POST", "/go-api/integrations/quickbooks/oauth/start", "", true);
  ASSERT_EQ(start.statusCode, 200) << start.body;
  const std::string authUrl = Json::parse(start.body).at("authUrl").get<std::string>();
  EXPECT_TRUE(authUrl.starts_with("http://127.0.0.1:")) << authUrl;
  // Sent without a token, as a browser opening a page adds no Authorization header of its own. The
  // listing below relies on this visit having taken place.
  EXPECT_EQ(send("GET", authUrl, "", false).statusCode, 200);
  const IntegrationsService service(client_);
  const auto books = runUntilComplete(service.listInstances("quickbooks"), 10s);
  ASSERT_EQ(books.size(), 1U);
  EXPECT_TRUE(books[0]->isConfigured());
  EXPECT_EQ(std::dynamic_pointer_cast<const QuickBooksSettings>(books[0])->companyName(), "Demo Builders Ltd");

  EXPECT_EQ(
      send("POST", "/go-api/integrations/quickbooks/settings", R"({"customSettings":{"defaultItemId":"1"}})", true)
          .statusCode,
      200);
  // Listed again rather than reusing books, which was fetched before the save.
  const auto saved = runUntilComplete(service.listInstances("quickbooks"), 10s);
  EXPECT_EQ(std::dynamic_pointer_cast<const QuickBooksSettings>(saved[0])->defaultItemId(), "1");
  // Disconnecting comes last because it removes the instance altogether: the list is then empty,
  // rather than holding one unconfigured entry.
  EXPECT_EQ(send("DELETE", "/go-api/integrations/quickbooks", "", true).statusCode, 200);
  EXPECT_TRUE(runUntilComplete(service.listInstances("quickbooks"), 10s).empty()) << "disconnected";
}

TEST_F(IntegrationsRepliesTest, AnUnsignedRequestIsRefused) {
  // A token is supplied here, but not the one the fixture's predicate accepts, so the refusal
  // rests on the token's value and not on its absence.
  const TokenFunction other = [] { return platform::Future<std::optional<std::string>>::ready(std::string("x")); };
  const IntegrationsService service(std::make_shared<HttpClientWrapper>(other, other));
  EXPECT_ANY_THROW((void)runUntilComplete(service.listIntegrations(), 10s));
}

}  // namespace
}  // namespace tessarel::devbackend::integrations_replies_test
