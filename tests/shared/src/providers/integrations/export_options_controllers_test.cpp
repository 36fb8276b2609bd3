// The option panels' controllers against the fake backend on loopback in virtual time: the Fergus pickers' pages,
// selections and creates, and the accounting panels' saved defaults, plain lookups and debounced search.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/integrations/generic_integration_settings.h"
#include "shared/src/providers/integrations/accounting_export_options_controller.h"
#include "shared/src/providers/integrations/fergus_export_options_controller.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

// Ids count up from first, so the first id of a page reveals which offset was asked for. The total
// and hasMore are fixed and do not follow the page.
Json fergusCustomers(int first, int count) {
  Json list = Json::array();
  for (int i = first; i < first + count; ++i) {
    list.push_back(Json{{"id", i}, {"customerFullName", "Customer " + std::to_string(i)}});
  }
  return Json{{"customers", list}, {"total", 120}, {"hasMore", true}};
}

FergusCustomer customerNumbered(std::int64_t id) {
  return FergusCustomer::fromJson(Json{{"id", id}, {"customerFullName", "Customer " + std::to_string(id)}});
}

// The controller's callbacks fill two lists: reports_ holds each announced option set as JSON text
// and toasts_ each message with its severity in front. Their order and number can then be compared
// whole.
class FergusExportOptionsControllerTest : public test::SignedInBackendTest {
 protected:
  FergusExportOptionsControllerTest() {
    controller_ = FergusExportOptionsController::create(
        container_, "inst 1",
        {.onOptionsChanged = [this](const Json& options) { reports_.push_back(options.dump()); },
         .info = [this](const std::string& text) { toasts_.push_back("info: " + text); },
         .error = [this](const std::string& text) { toasts_.push_back("error: " + text); }});
  }

  std::shared_ptr<FergusExportOptionsController> controller_;
  std::vector<std::string> reports_;
  std::vector<std::string> toasts_;
};

TEST_F(FergusExportOptionsControllerTest, ThePickersPageByFiftyForTheChosenAccount) {
  backend_.on("GET", "/go-api/integrations/fergus/customers", [](const test::FakeRequest& request) {
    // The handler starts the page at the requested offset, so a first id of 50 proves that the
    // second fetch really asked for the next page.
    const int offset = std::stoi(request.queryParams.at("offset"));
    return test::FakeResponse{.status = 200, .body = fergusCustomers(offset, 50).dump()};
  });
  controller_->start();
  // Starting announces an empty option set before anything has been picked.
  EXPECT_EQ(reports_, std::vector<std::string>{"{}"});
  const std::vector<FergusCustomer> first = test::runUntilComplete(controller_->fetchCustomers("", 0));
  const std::vector<FergusCustomer> next = test::runUntilComplete(controller_->fetchCustomers("Ac me", 50));
  ASSERT_EQ(first.size(), 50U);
  EXPECT_EQ(next.front().id, 50);
  const auto& requests = backend_.requests();
  ASSERT_EQ(requests.size(), 2U);
  // Comparing the whole query shows that an empty search text adds no search parameter and that
  // the space in the instance id is sent as a plus sign.
  EXPECT_EQ(requests[0].query, "limit=50&offset=0&instanceId=inst+1");
  EXPECT_EQ(requests[1].queryParams.at("offset"), "50");
  EXPECT_EQ(requests[1].queryParams.at("search"), "Ac me");
  // Without a customer the job picker asks nothing.
  EXPECT_TRUE(test::runUntilComplete(controller_->fetchJobs("", 0)).empty());
  // Still the two customer requests: the job picker returned an empty page by itself.
  EXPECT_EQ(backend_.requests().size(), 2U);
}

TEST_F(FergusExportOptionsControllerTest, ANewCustomerClearsTheSiteAndTheJob) {
  controller_->pickCustomer(customerNumbered(7));
  controller_->pickSite(FergusSite::fromJson(Json{{"id", 3}, {"name", "Yard"}}));
  FergusJob job;
  job.id = 9;
  controller_->pickJob(job);
  // A site and a job belong to a customer, so picking another one drops both, and the last report
  // has only customerId "8". Each pick announces the whole selection, with the numeric ids turned
  // into strings.
  controller_->pickCustomer(customerNumbered(8));
  EXPECT_EQ(reports_,
            (std::vector<std::string>{R"({"customerId":"7"})", R"({"customerId":"7","siteId":"3"})",
                                      R"({"customerId":"7","siteId":"3","jobId":"9"})", R"({"customerId":"8"})"}));
  EXPECT_FALSE(controller_->site());
  EXPECT_FALSE(controller_->job());
}

TEST_F(FergusExportOptionsControllerTest, TheCreateDialogsCheckTheirFieldsBeforeSendingAnything) {
  // Each row fails at a different check. An empty customer name ends silently, without a toast.
  // The site row passes the contact check through its company and stops at the address. The last
  // row has title and description, so only the missing customer is left to stop it.
  const struct {
    std::function<platform::Future<void>(FergusExportOptionsController&)> create;
    std::vector<std::string> toasts;
  } cases[] = {
      {[](auto& c) { return c.createCustomer({.name = "", .firstName = "Ann"}); }, {}},
      {[](auto& c) { return c.createCustomer({.name = "Acme", .email = "a@b.c", .phone = "1"}); },
       {"info: Please provide contact information (name or company)"}},
      {[](auto& c) { return c.createSite({.name = "Yard", .company = "Acme"}); },
       {"info: Please provide site address"}},
      {[](auto& c) { return c.createJob({.title = "", .description = "d"}); }, {"info: Job title is required"}},
      {[](auto& c) { return c.createJob({.title = "t", .description = ""}); }, {"info: Job description is required"}},
      {[](auto& c) { return c.createJob({.title = "t", .description = "d"}); },
       {"info: Please select a customer first"}},
  };
  for (const auto& row : cases) {
    toasts_.clear();
    test::runUntilComplete(row.create(*controller_));
    EXPECT_EQ(toasts_, row.toasts);
  }
  // Checked once after the loop, so it covers all rows together.
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(FergusExportOptionsControllerTest, ACreatedCustomerIsChosenKeepingTheSite) {
  backend_.respond("POST", "/go-api/integrations/fergus/customers", 200,
                   Json{{"customer", {{"id", 77}, {"customerFullName", "Acme"}}}}.dump());
  controller_->pickSite(FergusSite::fromJson(Json{{"id", 3}, {"name", "Yard"}}));
  // A first name alone satisfies the contact check. The values are trimmed before sending: " Acme
  // " goes out as "Acme", and the blank company as an empty string, while a last name that was not
  // given is left out.
  test::runUntilComplete(controller_->createCustomer({.name = " Acme ", .firstName = "Ann", .company = "  "}));
  EXPECT_EQ(toasts_,
            (std::vector<std::string>{"info: Creating customer...", "info: Customer \"Acme\" created successfully"}));
  // Unlike picking another customer, choosing the one just created keeps the site that was already
  // picked.
  EXPECT_EQ(reports_.back(), R"({"customerId":"77","siteId":"3"})");
  const Json sent = parseJson(onlyRequest().body);
  EXPECT_EQ(sent.at("customerFullName"), "Acme");
  EXPECT_EQ(sent.at("mainContact").at("company"), "");
  EXPECT_FALSE(sent.at("mainContact").contains("lastName"));
}

TEST_F(FergusExportOptionsControllerTest, AFailedCreateTellsWhyAndKeepsTheSelection) {
  backend_.respond("POST", "/go-api/integrations/fergus/sites", 500, "down");
  // The fields pass the checks, so the request goes out and the first toast is the progress
  // message. Only the second tells of the failure.
  test::runUntilComplete(controller_->createSite({.name = "Yard", .firstName = "A", .address = "1 Road"}));
  ASSERT_EQ(toasts_.size(), 2U);
  EXPECT_EQ(toasts_[1].rfind("error: Failed to create site: ", 0), 0U) << toasts_[1];
  EXPECT_FALSE(controller_->site());
  // No report at all: the selection did not change, so there is nothing to announce.
  EXPECT_TRUE(reports_.empty());
}

// An integration's saved settings as the controller's state lists them.
Json accountingAccount(const std::string& id, const Json& custom) {
  return Json{{"integrationId", id},  {"instanceId", id + "-1"}, {"isEnabled", true},
              {"isConfigured", true}, {"isDefault", true},       {"customSettings", custom}};
}

// Besides the option sets, the fixture notes how long the first list was at each report, which
// lets a test tell whether the defaults came before or after the lookups.
class AccountingExportOptionsControllerTest : public test::SignedInBackendTest {
 protected:
  AccountingExportOptionsControllerTest() {
    test::startRecordingLogs();
    watching_ =
        container_.listen(integrationsControllerProvider, [](const IntegrationsState*, const IntegrationsState&) {});
  }

  void listIntegration(const std::string& id, const Json& custom) {
    backend_.respond(
        "GET", "/go-api/integrations", 200,
        Json{{"integrations", {{{"integrationId", id}, {"isConfigured", true}, {"isEnabled", true}}}}}.dump());
    backend_.respond("GET", "/go-api/integrations/" + id + "/instances", 200,
                     Json{{"instances", {accountingAccount(id, custom)}}}.dump());
    // The load has to finish before a controller looks for its saved settings. The requests are
    // cleared afterwards, so a test sees only what the controller itself sends.
    test::runUntilComplete(container_.notifier(integrationsControllerProvider).loadIntegrations());
    backend_.clearRequests();
  }

  std::shared_ptr<AccountingExportOptionsController> make(AccountingExportKind kind) {
    return AccountingExportOptionsController::create(
        container_, kind, {.onOptionsChanged = [this](const Json& options) {
          reports_.push_back(options.dump());
          // controller_ is still null while create() runs, so a report made from inside it is
          // noted as 0 instead of reading through a null pointer.
          listsAtReport_.push_back(controller_ ? controller_->firstList().size() : 0);
        }});
  }

  platform::ProviderSubscription watching_;
  std::shared_ptr<AccountingExportOptionsController> controller_;
  std::vector<std::string> reports_;
  std::vector<std::size_t> listsAtReport_;
};

TEST_F(AccountingExportOptionsControllerTest, SavedDefaultsAreAnnouncedBeforeTheListsLoad) {
  listIntegration("xero", {{"defaultContactId", "c-1"}, {"defaultTaxType", "OUTPUT2"}});
  backend_.respond("GET", "/go-api/integrations/xero/account-codes", 200,
                   R"({"accountCodes":[{"code":"200","name":"Sales","type":"REVENUE"}]})");
  backend_.respond("GET", "/go-api/integrations/xero/tax-rates", 200,
                   R"({"taxRates":[{"taxType":"OUTPUT2","name":"GST","rate":15}]})");
  controller_ = make(AccountingExportKind::xero);
  test::runUntilComplete(controller_->loadDefaults());
  EXPECT_EQ(reports_, std::vector<std::string>{R"({"contactId":"c-1","taxType":"OUTPUT2"})"});
  // The controller was already assigned when loadDefaults() ran, so this 0 means that the list was
  // really empty at the report: the defaults do not wait for the lookups.
  EXPECT_EQ(listsAtReport_, std::vector<std::size_t>{0});
  // The labels are derived: code and name joined as "200 - Sales", and the rate 15 written with
  // one decimal as "GST (15.0%)".
  EXPECT_EQ(controller_->firstList(), (std::vector<AccountingChoice>{{"200", "200 - Sales"}}));
  EXPECT_EQ(controller_->secondList(), (std::vector<AccountingChoice>{{"OUTPUT2", "GST (15.0%)"}}));
  EXPECT_FALSE(controller_->loading());
  for (const test::FakeRequest& request : backend_.requests()) {
    ASSERT_EQ(request.headers.get("Authorization"), clientBearer());
    // A lookup has no body, so it names no content type; it identifies itself by the bearer alone.
    EXPECT_FALSE(request.headers.has("Content-Type"));
    EXPECT_FALSE(request.headers.has("Cookie"));
  }
}

// The integrations were not loaded here, so there are no saved settings to read. Neither a lookup
// nor an empty report follows.
TEST_F(AccountingExportOptionsControllerTest, AnUnknownIntegrationLoadsNothing) {
  controller_ = make(AccountingExportKind::myob);
  test::runUntilComplete(controller_->loadDefaults());
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(reports_.empty());
}

TEST_F(AccountingExportOptionsControllerTest, AStatusOtherThan200KeepsAListAndABadReplyIsLogged) {
  listIntegration("quickbooks", Json::object());
  backend_.respond("GET", "/go-api/integrations/quickbooks/items", 200, R"({"items":[{"Id":"1","Name":"Labour"}]})");
  // A valid 200 reply whose JSON is an array instead of an object. It is logged as a failure and
  // does not disturb the items list.
  backend_.respond("GET", "/go-api/integrations/quickbooks/tax-codes", 200, R"([1])");
  controller_ = make(AccountingExportKind::quickBooks);
  test::runUntilComplete(controller_->loadDefaults());
  ASSERT_EQ(controller_->firstList().size(), 1U);
  // Saved settings without defaults announce an empty set.
  EXPECT_EQ(reports_, std::vector<std::string>{"{}"});
  EXPECT_EQ(test::logRecords("Failed to load QuickBooks tax codes").size(), 1U);
  backend_.respond("GET", "/go-api/integrations/quickbooks/items", 404, "gone");
  // The argument true selects the first list. A 404 leaves the one item from before in place and,
  // unlike the malformed reply, writes no log record.
  test::runUntilComplete(controller_->loadList(true));
  EXPECT_EQ(controller_->firstList().size(), 1U);
  EXPECT_TRUE(test::logRecords("Failed to load QuickBooks items").empty());
}

TEST_F(AccountingExportOptionsControllerTest, TheSearchRunsHalfASecondAfterTheLastKeyAndBlanksClearIt) {
  backend_.respond("POST", "/go-api/integrations/myob/customers/search", 200,
                   R"({"customers":[{"UID":"u-1","FirstName":"Ann","LastName":"Lee"},{"UID":"u-2"}]})");
  controller_ = make(AccountingExportKind::myob);
  const auto start = clock_.now();
  controller_->searchChanged("A");
  // The second key comes before the wait for "A" has run out and replaces it. Only one request
  // goes out, 500 ms later, with the text as typed including its trailing blank.
  controller_->searchChanged("Ann ");
  ASSERT_TRUE(test::runLoopUntil([this] { return controller_->searchResults().size() == 2; }));
  EXPECT_EQ(clock_.now() - start, std::chrono::milliseconds(500));
  const test::FakeRequest& request = onlyRequest();
  EXPECT_EQ(request.body, R"({"query":"Ann "})");
  EXPECT_EQ(request.headers.get("Authorization"), clientBearer());
  // A customer without a first or last name is labelled with its UID, so the entry can still be
  // told apart.
  EXPECT_EQ(controller_->searchResults(), (std::vector<AccountingChoice>{{"u-1", "Ann Lee"}, {"u-2", "u-2"}}));
  // Blanks count as no search: the results are emptied without another request.
  controller_->searchChanged("   ");
  ASSERT_TRUE(test::runLoopUntil([this] { return controller_->searchResults().empty(); }));
  EXPECT_EQ(backend_.requests().size(), 1U);
}

TEST_F(AccountingExportOptionsControllerTest, NoGroupingSendsNoGroupBy) {
  controller_ = make(AccountingExportKind::quickBooks);
  controller_->pickCustomer("c-9");
  controller_->chooseGroupBy("location");
  // An empty grouping removes the key instead of sending an empty value, so the report is the same
  // as before any grouping was chosen.
  controller_->chooseGroupBy("");
  EXPECT_EQ(reports_,
            (std::vector<std::string>{R"({"customerId":"c-9"})", R"({"customerId":"c-9","groupBy":"location"})",
                                      R"({"customerId":"c-9"})"}));
  EXPECT_EQ(accountingGroupByChoices().front().text, "No grouping");
}

}  // namespace
}  // namespace tessarel
