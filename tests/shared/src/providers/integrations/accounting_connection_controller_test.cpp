// The accounting settings cards' connection against the fake backend on loopback in virtual time: the OAuth start and
// its refusals, the polls after the browser opened, the save of the export defaults and the disconnect.

#include "shared/src/providers/integrations/accounting_connection_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/errors/exception_text.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

constexpr const char* kStartPath = "/go-api/integrations/xero/oauth/start";

// isEnabled follows isConfigured, so false describes an account that the backend lists but that is
// not connected yet, which is what the polling cases need before the consent is done.
Json listed(const std::string& id, bool configured) {
  return Json{{"integrations", {{{"integrationId", id}, {"isConfigured", configured}, {"isEnabled", configured}}}}};
}

// The instance id is derived from the integration's, so "xero" gives "xero-1". Whatever is passed
// as custom becomes customSettings, the place from which the account name (tenantName or
// companyName) and the saved defaults are read back.
Json instances(const std::string& id, const Json& custom) {
  return Json{{"instances",
               {{{"integrationId", id},
                 {"instanceId", id + "-1"},
                 {"isEnabled", true},
                 {"isConfigured", true},
                 {"isDefault", true},
                 {"customSettings", custom}}}}};
}

// The controller reports only through its hooks, and the fixture turns them into two ordered
// lists: launched_ for opened addresses and shown_ for messages. An empty list therefore proves
// that nothing was opened or said.
class AccountingConnectionControllerTest : public test::SignedInBackendTest {
 protected:
  AccountingConnectionControllerTest() {
    test::startRecordingLogs();
    // The subscription lives in a member so that the integrations provider stays listened to for
    // the whole test. The callback is empty because the tests read the state through the
    // controller.
    watching_ =
        container_.listen(integrationsControllerProvider, [](const IntegrationsState*, const IntegrationsState&) {});
  }

  // The hooks capture the fixture, so the controller may call them only while the fixture lives.
  // launchWorks_ is read at launch time, not here, and may still be changed after the controller
  // is made.
  std::shared_ptr<AccountingConnectionController> make(AccountingExportKind kind) {
    AccountingConnectionController::Hooks hooks;
    hooks.launch = [this](std::string url) {
      launched_.push_back(url);
      // A launcher's refusal arrives as a failed future, not as an exception thrown out of the
      // hook.
      return launchWorks_ ? platform::Future<void>::ready()
                          : platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("no browser")));
    };
    hooks.onFailure = [this](const std::exception_ptr& failure, std::string_view context) {
      // Context and described failure are joined with a bar, so one string comparison checks both,
      // as in "Failed to connect to Xero | Invalid OAuth URL received".
      shown_.push_back(std::string(context) + " | " + describeException(failure).text);
    };
    hooks.onSuccess = [this](std::string text) { shown_.push_back("success: " + text); };
    hooks.onInfo = [this](std::string text) { shown_.push_back("info: " + text); };
    return AccountingConnectionController::create(container_, kind, std::move(hooks));
  }

  // This only registers replies. The state stays unconnected until load() or a reload by the
  // controller fetches them.
  void serveConnected(const std::string& id, const Json& custom) {
    backend_.respond("GET", "/go-api/integrations", 200, listed(id, true).dump());
    backend_.respond("GET", "/go-api/integrations/" + id + "/instances", 200, instances(id, custom).dump());
  }
  // Waits for the load to finish, so the lines after it see the loaded accounts. The replies must
  // be registered first.
  void load() { test::runUntilComplete(container_.notifier(integrationsControllerProvider).loadIntegrations()); }

  platform::ProviderSubscription watching_;
  std::vector<std::string> launched_;
  std::vector<std::string> shown_;
  bool launchWorks_ = true;
};

TEST_F(AccountingConnectionControllerTest, AStartThatGivesNoUsableAddressOpensNothing) {
  struct Case {
    unsigned status;
    const char* body;
    const char* shown;
  };
  // The 404 row carries a usable address, which proves that the status is judged before the body.
  // The reported size is the body's length: "down" gives 4 bytes. The file: row has an address
  // that is not empty, yet it must be turned down before the launch hook is called, since
  // launched_ stays empty.
  const std::vector<Case> cases{
      {404, R"({"authUrl":"https://login.example/a"})",
       "Failed to connect to Xero | Failed to start OAuth flow: HTTP 404 (37 bytes)"},
      {500, "down", "Failed to connect to Xero | Failed to start OAuth flow: HTTP 500 (4 bytes)"},
      {200, R"({"authUrl":""})", "Failed to connect to Xero | Invalid OAuth URL received"},
      {200, R"({})", "Failed to connect to Xero | Invalid OAuth URL received"},
      {200, R"({"authUrl":"file:///etc/passwd"})", "Failed to connect to Xero | Could not launch OAuth URL"},
  };
  for (const Case& c : cases) {
    // Registering the same path again replaces the previous row's reply. Clearing the requests and
    // messages lets onlyRequest() and shown_ speak for this row alone.
    backend_.respond("POST", kStartPath, c.status, c.body);
    backend_.clearRequests();
    shown_.clear();
    const auto controller = make(AccountingExportKind::xero);
    test::runUntilComplete(controller->connect());
    EXPECT_EQ(shown_, std::vector<std::string>{c.shown}) << c.body;
    EXPECT_TRUE(launched_.empty()) << c.body;
    EXPECT_FALSE(controller->connecting());
    const test::FakeRequest& start = onlyRequest();
    EXPECT_EQ(start.body, "") << "the start carries no body";
    EXPECT_EQ(start.headers.get("Authorization"), clientBearer());
  }
  // The recording is not cleared between rows, so each of the five refusals must have logged
  // exactly one record.
  EXPECT_EQ(test::logRecords("Failed to connect to Xero").size(), cases.size());
}

// A 201 counts as success just like a 200. No reply is registered for the integrations list, so
// whatever the later checks meet must not surface as a message either.
TEST_F(AccountingConnectionControllerTest, AnyTwoHundredStartOpensItsAddress) {
  backend_.respond("POST", kStartPath, 201, R"({"authUrl":"https://login.example/a"})");
  const auto controller = make(AccountingExportKind::xero);
  test::runUntilComplete(controller->connect());
  EXPECT_EQ(launched_, std::vector<std::string>{"https://login.example/a"});
  EXPECT_TRUE(shown_.empty());
}

TEST_F(AccountingConnectionControllerTest, ALauncherThatRefusesEndsTheConnect) {
  backend_.respond("POST", kStartPath, 200, R"({"authUrl":"https://login.example/a"})");
  launchWorks_ = false;
  const auto controller = make(AccountingExportKind::xero);
  test::runUntilComplete(controller->connect());
  // The text is the same as for an address that is turned down, so the launcher's own "no browser"
  // does not reach the user.
  EXPECT_EQ(shown_, std::vector<std::string>{"Failed to connect to Xero | Could not launch OAuth URL"});
}

TEST_F(AccountingConnectionControllerTest, TheFirstCheckComesTwoSecondsAfterTheBrowserOpensThenTheLookupsLoad) {
  backend_.respond("POST", "/go-api/integrations/quickbooks/oauth/start", 200,
                   R"({"authUrl":"http://127.0.0.1/consent"})");
  int lists = 0;
  backend_.on("GET", "/go-api/integrations", [&lists](const test::FakeRequest&) {
    ++lists;
    // The first check sees the account unconfigured and the second sees it configured. With a wait
    // of two seconds before each check, connect() ends after 2 + 2 = 4 seconds.
    return test::FakeResponse{.status = 200, .body = listed("quickbooks", lists >= 2).dump()};
  });
  backend_.respond("GET", "/go-api/integrations/quickbooks/instances", 200,
                   instances("quickbooks", {{"companyName", "Acme Ltd"}}).dump());
  backend_.respond("GET", "/go-api/integrations/quickbooks/items", 200, R"({"items":[{"Id":"1","Name":"Labour"}]})");
  backend_.respond("GET", "/go-api/integrations/quickbooks/tax-codes", 200, R"({"taxCodes":[]})");
  const auto controller = make(AccountingExportKind::quickBooks);
  // The clock is virtual, so elapsed time can be compared exactly instead of within a tolerance.
  const auto start = clock_.now();
  test::runUntilComplete(controller->connect());
  EXPECT_EQ(clock_.now() - start, std::chrono::seconds(4)) << "two checks, two seconds apart";
  EXPECT_EQ(launched_, std::vector<std::string>{"http://127.0.0.1/consent"});
  EXPECT_EQ(shown_, std::vector<std::string>{"success: Successfully connected to QuickBooks!"});
  EXPECT_TRUE(controller->isConnected());
  EXPECT_EQ(controller->accountName(), "Acme Ltd");
  // The items are already there when connect() completes, so loading the lookups is part of the
  // connect and needs no separate call.
  EXPECT_EQ(controller->defaults().firstList().size(), 1U);
  EXPECT_FALSE(controller->connecting());
  EXPECT_EQ(test::logRecords("QuickBooks connection successful").size(), 1U);
}

TEST_F(AccountingConnectionControllerTest, SixtyChecksWithoutAConnectionEndSilently) {
  backend_.respond("POST", "/go-api/integrations/myob/oauth/start", 200, R"({"authUrl":"https://login.example/m"})");
  backend_.respond("GET", "/go-api/integrations", 200, listed("myob", false).dump());
  const auto controller = make(AccountingExportKind::myob);
  const auto start = clock_.now();
  test::runUntilComplete(controller->connect());
  // Sixty checks with a two-second wait before each make 120 seconds. Running out of checks is not
  // treated as a failure, so no message appears and connecting() falls back to false.
  EXPECT_EQ(clock_.now() - start, std::chrono::seconds(120));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/integrations"), 60U);
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(controller->connecting());
}

TEST_F(AccountingConnectionControllerTest, ACardThatWentEndsItsConnectAtTheNextCheckOnlyLogged) {
  backend_.respond("POST", kStartPath, 200, R"({"authUrl":"https://login.example/a"})");
  backend_.respond("GET", "/go-api/integrations", 200, listed("xero", false).dump());
  const auto controller = make(AccountingExportKind::xero);
  // The future is kept rather than awaited, because the test has to step in between the opening of
  // the browser and the first check.
  platform::Future<void> connecting = controller->connect();
  ASSERT_TRUE(test::runLoopUntil([this] { return !launched_.empty(); }));
  // At this point the two-second wait is still running. When it ends, the connect notices the
  // detached controller before asking the backend, hence no list request at all, and the failure
  // goes to the log instead of the hooks.
  controller->detach();
  test::runUntilComplete(std::move(connecting));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/integrations"), 0U);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(test::logRecords("Failed to connect to Xero").size(), 1U);
}

TEST_F(AccountingConnectionControllerTest, SaveSendsTheChosenDefaultsReloadsAndSaysSo) {
  serveConnected("xero", Json::object());
  load();
  backend_.respond("POST", "/go-api/integrations/xero/settings", 200, R"({"success":true})");
  const auto controller = make(AccountingExportKind::xero);
  // With nothing chosen the body still carries an empty customSettings object rather than leaving
  // the key out.
  EXPECT_EQ(controller->saveBody().dump(), R"({"customSettings":{}})");
  // Drops the requests made by load(), so that front() is the save's own POST and the single list
  // request counted below can only be the reload after it.
  backend_.clearRequests();
  test::runUntilComplete(controller->save());
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(backend_.requests().front().body, R"({"customSettings":{}})");
  EXPECT_EQ(backend_.requests().front().headers.get("Content-Type"), "application/json");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/integrations"), 1U) << "the integrations reload";
  EXPECT_EQ(shown_, std::vector<std::string>{"success: Xero integration settings saved successfully!"});
  // For Xero the second choice is saved as defaultTaxType and the customer as defaultContactId.
  // Choices that were not made leave no key behind.
  controller->defaults().chooseSecond("OUTPUT2");
  EXPECT_EQ(controller->saveBody().dump(), R"({"customSettings":{"defaultTaxType":"OUTPUT2"}})");
  controller->defaults().pickCustomer("c-1");
  EXPECT_EQ(controller->saveBody().dump(),
            R"({"customSettings":{"defaultContactId":"c-1","defaultTaxType":"OUTPUT2"}})");

  // The same controller saves again, this time refused. The 3 bytes in the message are the length
  // of "bad", and saving() must be reset on failure too, or the card would stay busy.
  backend_.respond("POST", "/go-api/integrations/xero/settings", 400, "bad");
  shown_.clear();
  test::runUntilComplete(controller->save());
  EXPECT_EQ(shown_, std::vector<std::string>{"Failed to save settings | Failed to save settings: HTTP 400 (3 bytes)"});
  EXPECT_FALSE(controller->saving());
}

TEST_F(AccountingConnectionControllerTest, TheSavedDefaultsLoadOnlyOnceConnected) {
  serveConnected("xero", {{"tenantName", "Demo Ltd"}, {"defaultAccountCode", "200"}});
  backend_.respond("GET", "/go-api/integrations/xero/account-codes", 200,
                   R"({"accountCodes":[{"code":"200","name":"Sales","type":"REVENUE"}]})");
  backend_.respond("GET", "/go-api/integrations/xero/tax-rates", 200, R"({"taxRates":[]})");
  const auto controller = make(AccountingExportKind::xero);
  // The replies are registered but the integrations state is still empty. loadSettings() goes by
  // that state, so it completes without asking the backend for anything.
  test::runUntilComplete(controller->loadSettings());
  EXPECT_TRUE(backend_.requests().empty()) << "not connected before the integrations load";
  load();
  EXPECT_EQ(controller->accountName(), "Demo Ltd");
  // The same controller now finds the account, because it reads the shared state at each call
  // rather than keeping what it saw when it was made. The saved code "200" becomes the first
  // choice and the account codes fill the first list.
  test::runUntilComplete(controller->loadSettings());
  EXPECT_EQ(controller->defaults().first(), "200");
  EXPECT_EQ(controller->defaults().firstList().size(), 1U);
}

TEST_F(AccountingConnectionControllerTest, DisconnectRemovesTheIntegrationAndSaysSo) {
  serveConnected("xero", Json::object());
  load();
  backend_.respond("DELETE", "/go-api/integrations/xero", 200, R"({"success":true})");
  const auto controller = make(AccountingExportKind::xero);
  test::runUntilComplete(controller->disconnect());
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/integrations/xero"), 1U);
  EXPECT_EQ(shown_, std::vector<std::string>{"info: Xero integration disconnected"});
  // A second disconnect on the same controller meets a refusal. Only the start of the message is
  // compared, which leaves the wording of the described failure open.
  backend_.respond("DELETE", "/go-api/integrations/xero", 500, R"({"error":"down"})");
  shown_.clear();
  test::runUntilComplete(controller->disconnect());
  ASSERT_EQ(shown_.size(), 1U);
  EXPECT_TRUE(shown_.front().starts_with("Failed to disconnect integration | ")) << shown_.front();
}

}  // namespace
}  // namespace tessarel
