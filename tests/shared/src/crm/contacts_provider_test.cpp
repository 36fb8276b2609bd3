// The contact reads of the container and the controller's writes, against the fake backend on loopback: which reads
// fetch again after each write, what a failed write logs, records and passes on, and which reads share a fetch.

#include "shared/src/crm/contacts_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/http/argument_error.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "tests/shared/src/crm/persisted_contacts.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using PageValue = platform::AsyncValue<ContactPage>;
using ContactValue = platform::AsyncValue<Contact>;
using FunnelValue = platform::AsyncValue<ContactFunnel>;
using TagsValue = platform::AsyncValue<OwnerContactTags>;

// The fake backend answers by method and path, so one constant can serve several calls: kList
// takes the GET of the list and the POST of a create, and kDetail the GET, PATCH and DELETE of
// contact c-1.
constexpr const char* kList = "/go-api/marketing/contacts";
constexpr const char* kProviderFunnelPath = "/go-api/marketing/contacts/funnel";
constexpr const char* kTags = "/go-api/marketing/contact-tags";
constexpr const char* kDetail = "/go-api/marketing/contacts/c-1";
constexpr const char* kOtherDetail = "/go-api/marketing/contacts/c-2";

Json providerContactJson(const std::string& uid) { return test::persistedContact({{"uid", uid}}); }

Json providerFunnelJson() {
  Json stages = Json::array();
  for (const char* stage :
       {"LEAD", "MARKETING_QUALIFIED", "SALES_QUALIFIED", "OPPORTUNITY", "CUSTOMER", "EVANGELIST", "OTHER"}) {
    stages.push_back(Json{{"stage", stage}, {"count", 0}});
  }
  return Json{{"summary", {{"total", 0}, {"byStage", stages}, {"byStatus", Json::array()}, {"overdueFollowUps", 0}}},
              {"topPriority", Json::array()}};
}

// Drops the result, so that writes with different result types fit the one Future<void> signature
// of the test table. An exception still passes through the co_await. The future is taken by value,
// so the coroutine owns it for as long as it runs.
template <class T>
platform::Future<void> done(platform::Future<T> running) {
  (void)co_await running;
}

// How many GETs each read has made.
struct Fetches {
  std::size_t list = 0;
  std::size_t funnel = 0;
  std::size_t tags = 0;
  std::size_t detail = 0;
  std::size_t otherDetail = 0;

  // Comparing whole snapshots lets one EXPECT_EQ also catch a fetch too many on a read that should
  // have stayed still.
  friend bool operator==(const Fetches&, const Fetches&) = default;
  // GoogleTest prints a mismatch through this operator, so a failure names the read whose count is
  // off.
  friend std::ostream& operator<<(std::ostream& out, const Fetches& f) {
    return out << "list " << f.list << ", funnel " << f.funnel << ", tags " << f.tags << ", detail " << f.detail
               << ", other detail " << f.otherDetail;
  }
};

// The constructor registers an answer for each call before a test starts listening. A test then
// watches reads, runs writes through the controller, waits with settle() and compares request
// counts taken before and after. The backend and the container are inherited, and both are shared
// by all steps within one test.
class ContactsProviderTest : public test::SignedInBackendTest {
 protected:
  ContactsProviderTest() {
    // The query is not part of the match: the filtered read in EqualFiltersBuiltApartShareOneFetch
    // gets this same answer.
    backend_.respond(
        "GET", kList, 200,
        Json{{"items", Json::array({providerContactJson("c-1")})}, {"total", 1}, {"offset", 0}, {"limit", 100}}.dump());
    backend_.respond("GET", kProviderFunnelPath, 200, providerFunnelJson().dump());
    backend_.respond("GET", kTags, 200, R"({"tags":["roofing"]})");
    backend_.respond("GET", kDetail, 200, Json{{"contact", providerContactJson("c-1")}}.dump());
    backend_.respond("GET", kOtherDetail, 200, Json{{"contact", providerContactJson("c-2")}}.dump());
    // Update and follow-up both answer with contact c-1. An update checks the returned contact
    // against what was sent, so the fields that a successful row sends have to agree with this
    // body.
    const Json echo = Json{{"contact", providerContactJson("c-1")}};
    // A created contact has an id of its own, whose detail nothing watched before.
    backend_.respond("POST", kList, 200, Json{{"contact", providerContactJson("c-3")}}.dump());
    backend_.respond("PATCH", kDetail, 200, echo.dump());
    backend_.respond("POST", std::string(kDetail) + "/log-followup", 200, echo.dump());
    backend_.respond("DELETE", kDetail, 200, R"({"contactId":"c-1","deleted":true})");
  }

  // Watches the list, the funnel, the tags and the two details until each has loaded once.
  void watchEveryRead() {
    // The handles are kept in watching_, so the listeners outlive this function and the reads stay
    // watched during the writes that follow.
    watching_.push_back(
        container_.listen(contactsProvider(ContactsFilters{}), [](const PageValue*, const PageValue&) {}));
    watching_.push_back(container_.listen(contactFunnelProvider, [](const FunnelValue*, const FunnelValue&) {}));
    watching_.push_back(container_.listen(ownerContactTagsProvider, [](const TagsValue*, const TagsValue&) {}));
    for (const char* id : {"c-1", "c-2"}) {
      watching_.push_back(
          container_.listen(contactDetailProvider(id), [](const ContactValue*, const ContactValue&) {}));
    }
    // The wait is for exactly one GET per read, so a read that fetched twice would fail here as
    // well. A request is counted before its answer has been handled, which is why settle()
    // follows.
    ASSERT_TRUE(test::runLoopUntil([this] { return fetches() == Fetches{1, 1, 1, 1, 1}; }));
    settle();
  }

  // These are totals since the backend started, not since the last call. Callers take one snapshot
  // before a write and subtract it from a later one.
  [[nodiscard]] Fetches fetches() const {
    return {backend_.requestCount("GET", kList), backend_.requestCount("GET", kProviderFunnelPath),
            backend_.requestCount("GET", kTags), backend_.requestCount("GET", kDetail),
            backend_.requestCount("GET", kOtherDetail)};
  }

  // Lets every load that a change started finish.
  void settle() {
    // The outcome of the wait is not asserted here; the comparison of counts after it decides the
    // test.
    test::runLoopUntil([this] {
      return !container_.read(contactsProvider(ContactsFilters{})).isLoading() &&
             !container_.read(contactFunnelProvider).isLoading() &&
             !container_.read(ownerContactTagsProvider).isLoading() &&
             !container_.read(contactDetailProvider("c-1")).isLoading();
    });
    // Events still queued once the loads are done run here, before the caller counts requests.
    test::runPendingEvents();
  }

  // Taken from the same container that holds the watched reads, so that its invalidations reach
  // them.
  ContactsController& controller() { return container_.notifier(contactsControllerProvider); }

  // A member of the derived fixture is destroyed before the inherited container_, so the
  // subscriptions end while their container still exists.
  std::vector<platform::ProviderSubscription> watching_;
};

// The rows run one after another on the same fixture, and each states only what its own write
// adds. The zero in the last column shows that a write to c-1 leaves the detail of c-2 alone.
TEST_F(ContactsProviderTest, EachWriteReadsAgainWhatItChanged) {
  watchEveryRead();
  const struct {
    std::string label;
    std::function<platform::Future<void>(ContactsController&)> write;
    Fetches added;
  } cases[] = {
      {"create",
       [](ContactsController& c) {
         return done(c.create(Json{{"displayName", "Ace Roofing"}}));
       },
       {1, 1, 1, 0, 0}},
      {"update",
       [](ContactsController& c) {
         return done(c.update("c-1", Json{{"displayName", "Ace Roofing"}}));
       },
       {1, 1, 1, 1, 0}},
      {"follow-up", [](ContactsController& c) { return done(c.logFollowUp("c-1", true)); }, {1, 1, 1, 1, 0}},
      {"delete", [](ContactsController& c) { return c.delete_("c-1"); }, {1, 1, 1, 1, 0}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    // Taken anew for each row because the totals build up: the detail of c-1 stands at 1 after the
    // create, 2 after the update, 3 after the follow-up and 4 after the delete.
    const Fetches before = fetches();
    test::runUntilComplete(row.write(controller()));
    settle();
    const Fetches after = fetches();
    // The counts are unsigned but only grow, so these differences cannot wrap below zero.
    EXPECT_EQ((Fetches{after.list - before.list, after.funnel - before.funnel, after.tags - before.tags,
                       after.detail - before.detail, after.otherDetail - before.otherDetail}),
              row.added);
  }
}

TEST_F(ContactsProviderTest, AFailedWriteIsLoggedRecordedAndPassedOnAndReadsNothingAgain) {
  test::useTelemetryInThisTest();
  watchEveryRead();
  const Fetches before = fetches();
  // fetches() sees only GETs. This total covers every method, so a PATCH sent for the blank id
  // would show up.
  const std::size_t requests = backend_.requests().size();
  try {
    (void)test::runUntilComplete(controller().update("  ", Json{{"phone", "1"}}));
    ADD_FAILURE() << "the update succeeded";
  } catch (const platform::ArgumentError& error) {
    // The bare message leaves out the argument's name and value, while the logged text below
    // carries both.
    EXPECT_EQ(error.message(), "id is required");
  }
  settle();
  EXPECT_EQ(fetches(), before);
  EXPECT_EQ(backend_.requests().size(), requests);
  // The log line is the action, then the described exception with the argument name in brackets
  // and the rejected value in quotes, here two blanks.
  const std::string logged = "Failed to update contact: Invalid argument (id): id is required: \"  \"";
  const std::vector<std::string> messages = test::bufferedLogMessages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), logged), messages.end());
  const Json* record = test::lastTelemetryRecord("exception");
  // The lines after this dereference the record, so a missing one has to end the test here.
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["context"], "contactsController.update");
  EXPECT_EQ((*record)["handlerSource"], "CentralizedErrorHandler.handleException");

  // A stored write whose echo does not match fails the same way.
  backend_.respond("PATCH", kDetail, 200, Json{{"contact", providerContactJson("c-1")}}.dump());
  // Unlike the blank id, this write does reach the backend and gets a 200. The contact that comes
  // back lacks the phone "1" that was sent, so the update throws, and the reads are still not
  // fetched again.
  EXPECT_THROW((void)test::runUntilComplete(controller().update("c-1", Json{{"phone", "1"}})), FormatError);
  settle();
  EXPECT_EQ(fetches(), before);
  EXPECT_EQ((*test::lastTelemetryRecord("exception"))["context"], "contactsController.update");
}

// The filter value is the key of the read. Two objects with equal contents, one from an
// initializer and one filled by push_back, therefore have to lead to the same provider and a
// single GET.
TEST_F(ContactsProviderTest, EqualFiltersBuiltApartShareOneFetch) {
  ContactsFilters built;
  built.categories.push_back("SUPPLIER");
  auto first = container_.listen(contactsProvider(ContactsFilters{.categories = {"SUPPLIER"}}),
                                 [](const PageValue*, const PageValue&) {});
  auto second = container_.listen(contactsProvider(built), [](const PageValue*, const PageValue&) {});
  ASSERT_TRUE(test::runLoopUntil([this, &built] { return container_.read(contactsProvider(built)).hasValue(); }));
  test::runPendingEvents();
  EXPECT_EQ(backend_.requestCount("GET", kList), 1U);
  // Stage, status and tags are unset and add no parameter, while offset and limit are sent even at
  // 0 and 100.
  EXPECT_EQ(backend_.requests().back().query, "category=SUPPLIER&offset=0&limit=100");
  // The name spells out the whole filter, with "-" for an unset value and "[]" for an empty list.
  EXPECT_EQ(contactsProvider(built).name(),
            "contactsProvider(ContactsFilters(stage: -, status: -, tags: [], categories: [SUPPLIER], offset: 0, "
            "limit: 100))");
}

TEST_F(ContactsProviderTest, InvalidatingForAContactWithoutADetailReadsOnlyTheSharedReads) {
  watchEveryRead();
  const Fetches before = fetches();
  controller().invalidateReads("c-9");
  // settle() looks only at loads already under way, so this first waits until the funnel and tags
  // requests have gone out.
  test::runLoopUntil([this, &before] { return fetches().funnel > before.funnel && fetches().tags > before.tags; });
  settle();
  // The list, funnel and tags each gain one GET; the watched details of c-1 and c-2 gain none, as
  // the id given was c-9.
  EXPECT_EQ(fetches(),
            (Fetches{before.list + 1, before.funnel + 1, before.tags + 1, before.detail, before.otherDetail}));
  // Invalidating must not create a detail that nobody has opened, since that would bring a read of
  // its own.
  EXPECT_FALSE(container_.exists(contactDetailProvider("c-9")));
}

TEST_F(ContactsProviderTest, AFailedReadStaysInItsErrorState) {
  // Replaces the constructor's answer for this path, and so has to come before the listen that
  // starts the fetch. The status is 200, so the failure comes from the body: its summary is empty
  // and the priority contacts are absent.
  backend_.respond("GET", kProviderFunnelPath, 200, R"({"summary":{}})");
  auto watching = container_.listen(contactFunnelProvider, [](const FunnelValue*, const FunnelValue&) {});
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(contactFunnelProvider).hasError(); }, 60s));
  // error() is dereferenced here, which relies on the ASSERT_TRUE above having seen hasError().
  EXPECT_EQ(describeException(container_.read(contactFunnelProvider).error()->exception).text,
            "getContactFunnel response missing valid summary or priority contacts");
}

}  // namespace
}  // namespace tessarel
