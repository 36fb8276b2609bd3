// The shared integrations picture against the fake backend on loopback in virtual time: which accounts a load
// lists, how a failed account listing falls back, and what the exports and changes leave in the state.

#include "shared/src/providers/integrations/integrations_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

// Drives the integrations controller through its provider container while a fake backend answers
// with prepared replies. A test first registers the reply for the integration list and for each
// account listing, then runs a controller call to its end, and then reads the resulting state, the
// number of requests and the recorded logs. Replies have to be in place before the call that needs
// them. The fixture keeps one listener on the provider throughout, so successive calls in a test
// build on the same state.
constexpr const char* kListPath = "/go-api/integrations";

// A list record made here has no display name; the names the tests expect come from the account
// listings.
Json listedIntegration(const std::string& id, bool configured, bool enabled = true) {
  return Json{{"integrationId", id}, {"isConfigured", configured}, {"isEnabled", enabled}};
}

Json fergusAccount(const std::string& instanceId, const std::string& name, bool isDefault = false) {
  return Json{{"integrationId", "fergus"}, {"instanceId", instanceId}, {"displayName", name},
              {"isEnabled", true},         {"isConfigured", true},     {"isDefault", isDefault}};
}

std::string instancesPath(const std::string& id) { return std::string(kListPath) + "/" + id + "/instances"; }

class IntegrationsControllerTest : public test::SignedInBackendTest {
 protected:
  IntegrationsControllerTest() {
    test::startRecordingLogs();
    // The callback is empty because only the subscription matters: it is held as a member, so the
    // provider has a listener for the whole test.
    watching_ =
        container_.listen(integrationsControllerProvider, [](const IntegrationsState*, const IntegrationsState&) {});
  }

  IntegrationsController& controller() { return container_.notifier(integrationsControllerProvider); }
  const IntegrationsState& state() { return container_.read(integrationsControllerProvider); }

  void listIntegrations(const Json& integrations) {
    backend_.respond("GET", kListPath, 200, Json{{"integrations", integrations}}.dump());
  }
  void listInstances(const std::string& id, const Json& instances) {
    backend_.respond("GET", instancesPath(id), 200, Json{{"instances", instances}}.dump());
  }
  void load() { test::runUntilComplete(controller().loadIntegrations()); }

  // "<id>: <display name>[*] ..." per listed integration, "*" marking a default.
  std::string listed() {
    // Entries appear in the iteration order of the state's map and accounts in the order of their
    // list, so comparing this text also checks both orders.
    std::string text;
    for (const auto& [id, list] : state().integrations()) {
      text += (text.empty() ? "" : " | ") + id + ":";
      for (const auto& integration : list) {
        text += " " + integration->displayName() + (integration->isDefault() ? "*" : "");
      }
    }
    return text;
  }

  // The default is the second account, which lets a test tell "the default was chosen" from "the
  // first was chosen".
  void serveTwoFergusAccounts() {
    listIntegrations(Json::array({listedIntegration("fergus", true)}));
    listInstances("fergus", Json::array({fergusAccount("i1", "A"), fergusAccount("i2", "B", true)}));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(IntegrationsControllerTest, ALoadListsTheAccountsOfEachConfiguredIntegrationOnly) {
  // Four situations in one load: configured and enabled, not configured, configured but disabled,
  // and configured with no accounts.
  listIntegrations(Json::array({listedIntegration("fergus", true), listedIntegration("quickbooks", false),
                                listedIntegration("xero", true, false), listedIntegration("myob", true)}));
  // The acme entry sits inside the fergus listing and is dropped without spoiling the two accounts
  // before it. An xero entry in the same place makes the listing fall back instead, as the
  // fallback test shows.
  listInstances("fergus", Json::array({fergusAccount("i1", "A"), fergusAccount("i2", "B", true),
                                       Json{{"integrationId", "acme"}}}));
  listInstances("xero", Json::array({Json{{"integrationId", "xero"}, {"displayName", "Books"}}}));
  listInstances("myob", Json::array());
  load();
  // Being configured decides whether an integration is listed, so the disabled xero stays. An
  // empty account listing leaves myob out entirely.
  EXPECT_EQ(listed(), "fergus: A B* | xero: Books");
  // An integration that is not configured costs no request for its accounts.
  EXPECT_EQ(backend_.requestCount("GET", instancesPath("quickbooks")), 0U);
  EXPECT_FALSE(state().isLoading());
  EXPECT_EQ(state().error(), std::nullopt);
  // The default account i2 stands for the integration although i1 comes first.
  EXPECT_EQ(state().getIntegration("fergus")->instanceId(), "i2");
  EXPECT_EQ(state().getInstance("i1")->displayName(), "A");
  EXPECT_EQ(state().getInstance("i9"), nullptr);
  EXPECT_EQ(state().getInstanceCount("fergus"), 2U);
  EXPECT_EQ(state().getIntegration("myob"), nullptr);
  EXPECT_FALSE(state().hasEnabledInstance("xero"));
  EXPECT_TRUE(state().hasEnabledInstance("fergus"));
  const std::vector<Json> loaded = test::logRecords("Loaded integrations");
  ASSERT_EQ(loaded.size(), 1U);
  // The counts are logged as strings. Two providers remain, fergus and xero, with 2 + 1 = 3
  // accounts; myob is not counted because it has none.
  EXPECT_EQ(loaded[0]["providers"], "2");
  EXPECT_EQ(loaded[0]["totalInstances"], "3");
  EXPECT_TRUE(test::logRecords("Failed to list instances for acme, using default").empty());
}

TEST_F(IntegrationsControllerTest, WithoutADefaultTheFirstAccountIsTheIntegration) {
  listIntegrations(Json::array({listedIntegration("fergus", true)}));
  listInstances("fergus", Json::array({fergusAccount("i1", "A"), fergusAccount("i2", "B")}));
  load();
  EXPECT_EQ(state().getIntegration("fergus")->instanceId(), "i1");
}

// In the second row account A is read before the xero entry breaks the listing, so A stays and the
// listed record Main is added after it. When the request itself fails, Main stands alone.
TEST_F(IntegrationsControllerTest, AFailedAccountListingFallsBackToTheListedRecordKeepingWhatWasListed) {
  const struct {
    const char* label;
    unsigned status;
    Json instances;
    std::string listed;
  } cases[] = {
      {"the listing fails", 500, Json::array(), "fergus: Main"},
      {"an account of another kind", 200,
       Json::array({fergusAccount("i1", "A"), Json{{"integrationId", "xero"}, {"displayName", "X"}}}),
       "fergus: A Main"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // Log records pile up across the rows, so each row compares with the count taken before its
    // own load.
    const std::size_t warnings = test::logRecords("Failed to list instances for fergus, using default").size();
    // This list record carries a display name because it becomes the account itself when the
    // listing fails.
    listIntegrations(Json::array({Json{{"integrationId", "fergus"}, {"displayName", "Main"}, {"isConfigured", true}}}));
    backend_.respond("GET", instancesPath("fergus"), row.status, Json{{"instances", row.instances}}.dump());
    load();
    EXPECT_EQ(listed(), row.listed);
    EXPECT_EQ(test::logRecords("Failed to list instances for fergus, using default").size(), warnings + 1);
    // A failed account listing is only a logged warning; the load as a whole still counts as
    // successful.
    EXPECT_EQ(state().error(), std::nullopt);
  }
}

TEST_F(IntegrationsControllerTest, AFailedListKeepsTheMapAndRecordsTheErrorUntilTheNextLoad) {
  serveTwoFergusAccounts();
  load();
  // This replaces the earlier list reply, so the second load fails on a state that is already
  // filled.
  backend_.respond("GET", kListPath, 500, R"({"error":"down"})");
  load();
  EXPECT_EQ(listed(), "fergus: A B*");
  ASSERT_TRUE(state().error());
  EXPECT_FALSE(state().isLoading());
  EXPECT_EQ(test::logRecords("Failed to load integrations").size(), 1U);
  serveTwoFergusAccounts();
  load();
  EXPECT_EQ(state().error(), std::nullopt);
}

TEST_F(IntegrationsControllerTest, ExportsThroughTwoAccountsKeepTwoEntriesAndAFailureKeepsThem) {
  // The reply echoes the request path as its message, which lets the test see which account's
  // address an export went to.
  backend_.onPrefix("POST", "/go-api/integrations/fergus/instances/", [](const test::FakeRequest& request) {
    return test::FakeResponse{.status = 200, .body = Json{{"success", true}, {"message", request.path}}.dump()};
  });
  const auto request = std::make_shared<FergusExportRequest>("A", "12", std::nullopt, std::nullopt);
  const auto first = test::runUntilComplete(controller().exportViaInstance("fergus", "i1", request));
  const auto second = test::runUntilComplete(controller().exportViaInstance("fergus", "i2", request));
  EXPECT_EQ(first->message(), "/go-api/integrations/fergus/instances/i1/export/A");
  ASSERT_EQ(state().lastExports().size(), 2U);
  // Exports are kept under "integration:instance", so exporting the same request through i1 and i2
  // leaves two entries and neither overwrites the other.
  EXPECT_EQ(state().lastExports().at("fergus:i1"), first);
  EXPECT_EQ(state().lastExports().at("fergus:i2"), second);
  EXPECT_EQ(test::logRecords("Exported via integration instance").size(), 2U);

  backend_.respond("POST", "/go-api/integrations/xero/export/A", 500, R"({"error":"down"})");
  // A failed export reaches the caller as an exception and is also recorded in the state, with the
  // loading flag cleared and the two earlier entries untouched.
  EXPECT_THROW((void)test::runUntilComplete(controller().exportViaIntegration("xero", request)), ApiError);
  EXPECT_EQ(state().lastExports().size(), 2U);
  EXPECT_TRUE(state().error());
  EXPECT_FALSE(state().isLoading());
  EXPECT_EQ(test::logRecords("Failed to export via integration").size(), 1U);
}

TEST_F(IntegrationsControllerTest, AChangeReloadsOnceTheBackendTookItAndAFailureIsRaised) {
  serveTwoFergusAccounts();
  backend_.respond("POST", "/go-api/integrations/fergus/instances/i1/default", 200, "{}");
  test::runUntilComplete(controller().setDefaultInstance("i1"));
  // Nothing was loaded before the change, so this single list request is the reload that follows
  // it.
  EXPECT_EQ(backend_.requestCount("GET", kListPath), 1U);
  // The prepared listing still marks B as default. The state therefore shows what the backend
  // returned on the reload, not a local edit that moves the mark to A.
  EXPECT_EQ(listed(), "fergus: A B*");
  EXPECT_EQ(test::logRecords("Set default integration instance").size(), 1U);

  backend_.respond("DELETE", "/go-api/integrations/xero", 404, R"({"error":"gone"})");
  EXPECT_THROW(test::runUntilComplete(controller().disableIntegration("xero")), ApiError);
  // The count stays at one because a refused change does not trigger a reload.
  EXPECT_EQ(backend_.requestCount("GET", kListPath), 1U);
  EXPECT_TRUE(state().error());
  EXPECT_FALSE(state().isLoading());
  EXPECT_EQ(test::logRecords("Failed to disable integration").size(), 1U);
}

TEST_F(IntegrationsControllerTest, TheConnectionTestLeavesTheLoadingFlagAlone) {
  backend_.respond("GET", "/go-api/integrations/fergus/test", 200, R"({"success":true})");
  // The flag is raised by hand first; a connection test that set and then cleared it would leave
  // it false and be caught below.
  controller().setState(state().copyWith(true));
  EXPECT_TRUE(test::runUntilComplete(controller().testConnection()));
  EXPECT_TRUE(state().isLoading());
  backend_.respond("GET", "/go-api/integrations/fergus/test", 500, R"({"error":"down"})");
  // A failing backend reads as false here, unlike exports and changes, which throw.
  EXPECT_FALSE(test::runUntilComplete(controller().testConnection()));
}

TEST_F(IntegrationsControllerTest, TheIntegrationOfAnIdFollowsTheState) {
  const auto subscription =
      container_.listen(integrationProvider("fergus"),
                        [](const std::shared_ptr<const Integration>*, const std::shared_ptr<const Integration>&) {});
  // Before the first load the provider gives null, so its readers have to handle a missing
  // integration.
  EXPECT_EQ(container_.read(integrationProvider("fergus")), nullptr);
  serveTwoFergusAccounts();
  load();
  ASSERT_NE(container_.read(integrationProvider("fergus")), nullptr);
  // The same provider now yields B, the default account, without being created anew or told about
  // the load.
  EXPECT_EQ(container_.read(integrationProvider("fergus"))->displayName(), "B");
}

}  // namespace
}  // namespace tessarel
