/*
 * Covers the customer quotes of an assessment: a list entry, a detail entry and the calls that
 * create, send, resend, revise and cancel a quote or deal with the linked project. What matters
 * most is which entries a call makes stale. To see this, both entries are watched and loaded, the
 * recorded requests are cleared, the call is made, and the reads that follow are counted. A table
 * holds one row per case with its request, reply, outcome and expected reads, and further tests
 * cover failed reads, keys, path encoding and a refused call.
 */
#include "app/services/providers/customer_quotes_provider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::customer_quotes_provider_test {
namespace {

using QuoteList = platform::AsyncValue<std::vector<CustomerQuoteSummary>>;
using Detail = platform::AsyncValue<CustomerQuote>;

// The same path takes the POST that creates a quote; the backend tells the two apart by method, so
// a row's reply to the create leaves the list's answer in place.
constexpr const char* kCustomerQuotesProviderListPath = "/go-api/assessments/a1/customer-quotes";
constexpr const char* kDetailPath = "/go-api/customer-quotes/q1";
// Answers the detail as it stands and is also the single entry of the list.
constexpr const char* kQuote = R"({"uid":"q1","title":"Roof","status":"SENT","createdAt":"2025-03-07T09:00:00Z"})";

class CustomerQuotesProviderTest : public test::ProvidersTest {
 protected:
  CustomerQuotesProviderTest() {
    backend_.respond("GET", kCustomerQuotesProviderListPath, 200,
                     std::string(R"({"customerQuotes":[)") + kQuote + "]}");
    backend_.respond("GET", kDetailPath, 200, kQuote);
  }

  // Both entries watched and loaded, as the tab and the detail screen hold them.
  void watchBoth() {
    // Storing the subscriptions in the fixture keeps both entries watched after this returns,
    // while the mutation runs.
    list_ = watch(customerQuotesProvider("a1"));
    detail_ = watch(customerQuoteDetailProvider({"a1", "q1"}));
    test::runLoopUntil([this] {
      return !container_.read(customerQuotesProvider("a1")).isLoading() &&
             !container_.read(customerQuoteDetailProvider({"a1", "q1"})).isLoading();
    });
    // Drops the two initial reads, so what is counted later comes from the mutation, and the first
    // request recorded is the mutation itself.
    backend_.clearRequests();
  }

  // The reads the entries made once the mutation's invalidations settled.
  std::pair<std::size_t, std::size_t> rereads() {
    // Runs the GLib main loop until nothing is pending, so re-reads queued by an invalidation are
    // sent before they are counted. The pair is the list's count, then the detail's.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    return {backend_.requestCount("GET", kCustomerQuotesProviderListPath), backend_.requestCount("GET", kDetailPath)};
  }

  platform::ProviderSubscription list_;
  platform::ProviderSubscription detail_;
};

TEST_F(CustomerQuotesProviderTest, TheListKeepsTheServersOrderAndAMissingKeyIsAnEmptyList) {
  // q2 comes before q1 here, so sorting by id would show. The entries carry "id" where the shared
  // quote has "uid"; both keys are read.
  backend_.respond("GET", kCustomerQuotesProviderListPath, 200,
                   R"({"customerQuotes":[{"id":"q2","title":"B"},{"id":"q1","title":"A","status":"declined"}]})");
  auto watching = watch(customerQuotesProvider("a1"));
  test::runLoopUntil([this] { return !container_.read(customerQuotesProvider("a1")).isLoading(); });
  const QuoteList& list = container_.read(customerQuotesProvider("a1"));
  ASSERT_TRUE(list.value());
  ASSERT_EQ(list.value()->size(), 2U);
  EXPECT_EQ((*list.value())[0].id, "q2");
  EXPECT_EQ((*list.value())[1].status, CustomerQuoteStatus::declined);
  // The names include the arguments, which tells apart entries of the same provider.
  EXPECT_EQ(customerQuotesProvider("a1").name(), "customerQuotesProvider(a1)");
  EXPECT_EQ(customerQuoteDetailProvider({"a1", "q1"}).name(), "customerQuoteDetailProvider(a1, q1)");

  backend_.respond("GET", kCustomerQuotesProviderListPath, 200, "{}");
  container_.invalidate(customerQuotesProvider("a1"));
  // The second request is awaited first. Waiting for the end of loading alone could stop at once
  // on the old list, before the new read has begun.
  test::runLoopUntil([this] { return backend_.requestCount("GET", kCustomerQuotesProviderListPath) == 2; });
  test::runLoopUntil([this] { return !container_.read(customerQuotesProvider("a1")).isLoading(); });
  ASSERT_TRUE(container_.read(customerQuotesProvider("a1")).value());
  EXPECT_TRUE(container_.read(customerQuotesProvider("a1")).value()->empty());
}

TEST_F(CustomerQuotesProviderTest, AFailedReadIsTheEntrysErrorAndIsNotRetried) {
  // The reply is a 200 with valid JSON, but its entry is a number and not a quote, so the failure
  // arises in reading the data.
  backend_.respond("GET", kCustomerQuotesProviderListPath, 200, R"({"customerQuotes":[7]})");
  auto watching = watch(customerQuotesProvider("a1"));
  test::runLoopUntil([this] { return !container_.read(customerQuotesProvider("a1")).isLoading(); });
  EXPECT_TRUE(container_.read(customerQuotesProvider("a1")).hasError());
  // Moves the test clock on by a minute and drains the loop, which would let a scheduled retry
  // fire; the count must still be one.
  clock_.advance(std::chrono::seconds(60));
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(backend_.requestCount("GET", kCustomerQuotesProviderListPath), 1U);
}

TEST_F(CustomerQuotesProviderTest, TheDetailIsReadByQuoteIdAloneAndKeyedByBothIds) {
  // The path has only the quote's id, so both keys lead to the same address. They remain separate
  // entries, and each makes its own request.
  auto first = watch(customerQuoteDetailProvider({"a1", "q1"}));
  auto second = watch(customerQuoteDetailProvider({"a2", "q1"}));
  test::runLoopUntil([this] { return backend_.requestCount("GET", kDetailPath) == 2; });
  test::runLoopUntil([this] { return !container_.read(customerQuoteDetailProvider({"a2", "q1"})).isLoading(); });
  EXPECT_EQ(backend_.requestCount("GET", kDetailPath), 2U) << "two entries";
  const Detail& detail = container_.read(customerQuoteDetailProvider({"a1", "q1"}));
  ASSERT_TRUE(detail.value());
  EXPECT_EQ(detail.value()->title, "Roof");
}

// One mutation's wire and its invalidations: the list's and the detail's re-reads that follow it.
struct MutationCase {
  std::string label;
  // Matched against the raw path that was sent, and also used to choose the method, since creating
  // a project and fetching it share one address.
  std::string path;
  std::string reply;
  // Every call is reduced to a text, so results of different types can be compared in one loop.
  std::function<platform::Future<std::string>(platform::ProviderContainer&)> call;
  std::string body;  // "" is no body at all
  // Either the text of the result, or "error" followed by the key the failure is about.
  std::string outcome;
  // One re-read of each entry is the default, which the send, resend and cancel rows use; other
  // rows state their own numbers.
  std::size_t listReads = 1;
  std::size_t detailReads = 1;
};

// Shows an absent error or code as "-", while a null link comes out as an empty text. The future
// is taken by value, so it lives in the coroutine's frame while the result is awaited.
platform::Future<std::string> sendText(platform::Future<CustomerQuoteSendResult> sending) {
  const CustomerQuoteSendResult result = co_await sending;
  co_return "link=" + result.link + " error=" + result.emailError.value_or("-") +
      " code=" + result.emailErrorCode.value_or("-");
}

platform::Future<std::string> doneText(platform::Future<void> call) {
  co_await call;
  co_return "done";
}

// A project that is null in the reply and one that is missing both end as "none", so neither
// counts as an error.
platform::Future<std::string> projectText(platform::Future<std::optional<LinkedProjectSummary>> fetching) {
  const std::optional<LinkedProjectSummary> project = co_await fetching;
  co_return project ? "project " + project->id : "none";
}

platform::Future<std::string> createdProjectText(platform::Future<LinkedProjectSummary> creating) {
  const LinkedProjectSummary project = co_await creating;
  co_return "project " + project.id + " " + project.name;
}

// The failing rows pin down the order of steps inside a call. A create answered with a uid of the
// wrong type fails, but the list is still re-read once, because it was made stale before the uid
// was read. A send with a wrong link likewise still refreshes both entries. A revise without a uid
// fails first and refreshes nothing. Creating or revising leaves the open quote's detail alone,
// and the project calls touch neither entry.
std::vector<MutationCase> mutationCases() {
  return {
      {"create with the optional keys left out", "/go-api/assessments/a1/customer-quotes", R"({"uid":"q9"})",
       [](auto& c) {
         // An empty e-mail and empty notes are left out of the body altogether, not sent as empty
         // texts.
         return createCustomerQuote(
             c, "a1",
             {.title = "Roof", .customerName = "Jo", .customerEmail = "", .lineItemIds = {"li1"}, .notes = ""});
       },
       R"({"title":"Roof","customerName":"Jo","lineItemUIDs":["li1"]})", "q9", 1, 0},
      {"create with files and no images", "/go-api/assessments/a1/customer-quotes", R"({"uid":"q9"})",
       [](auto& c) {
         // An empty list of line items is still sent as [], unlike the files and images, whose
         // keys appear only when there is something in them. Here the files are sent and the image
         // key is absent.
         return createCustomerQuote(c, "a1",
                                    {.title = "Roof",
                                     .customerName = "Jo",
                                     .customerEmail = "jo@x.com",
                                     .lineItemIds = {},
                                     .notes = "Soon",
                                     .fileIds = {"f1", "f2"}});
       },
       R"({"title":"Roof","customerName":"Jo","customerEmail":"jo@x.com","lineItemUIDs":[],"notes":"Soon",)"
       R"("assessmentFileUIDs":["f1","f2"]})",
       "q9", 1, 0},
      {"create with everything", "/go-api/assessments/a1/customer-quotes", R"({"uid":"q9"})",
       [](auto& c) {
         // The line items go out as b, a, in the order given and not sorted.
         return createCustomerQuote(c, "a1",
                                    {.title = "T",
                                     .customerName = "N",
                                     .customerEmail = "e@x.com",
                                     .lineItemIds = {"b", "a"},
                                     .notes = "n",
                                     .fileIds = {"f"},
                                     .imageIds = {"i"}});
       },
       R"({"title":"T","customerName":"N","customerEmail":"e@x.com","lineItemUIDs":["b","a"],"notes":"n",)"
       R"("assessmentFileUIDs":["f"],"assessmentImageUIDs":["i"]})",
       "q9", 1, 0},
      {"create without a text uid fails after the list was invalidated", "/go-api/assessments/a1/customer-quotes",
       R"({"uid":9})", [](auto& c) { return createCustomerQuote(c, "a1", {.title = "T", .customerName = "N"}); },
       R"({"title":"T","customerName":"N","lineItemUIDs":[]})", "error uid", 1, 0},
      {"send defaults to the server's e-mail", "/go-api/customer-quotes/q1/send",
       R"({"link":"https://q/1","emailError":"No mailbox","emailErrorCode":"no_send_from_address"})",
       [](auto& c) { return sendText(sendCustomerQuote(c, "a1", "q1")); }, R"({"delivery":"SERVER_EMAIL"})",
       "link=https://q/1 error=No mailbox code=no_send_from_address"},
      {"send link only", "/go-api/customer-quotes/q1/send", R"({"link":null})",
       [](auto& c) { return sendText(sendCustomerQuote(c, "a1", "q1", CustomerQuoteDeliveryMode::linkOnly)); },
       R"({"delivery":"LINK_ONLY"})", "link= error=- code=-"},
      {"a send result of the wrong type fails", "/go-api/customer-quotes/q1/send", R"({"link":3})",
       [](auto& c) { return sendText(sendCustomerQuote(c, "a1", "q1")); }, R"({"delivery":"SERVER_EMAIL"})",
       "error link"},
      {"resend is always link only", "/go-api/customer-quotes/q1/resend", R"({"link":"https://q/1"})",
       [](auto& c) { return sendText(resendCustomerQuote(c, "a1", "q1")); }, R"({"delivery":"LINK_ONLY"})",
       "link=https://q/1 error=- code=-"},
      {"revise sends no body and re-reads the list only", "/go-api/customer-quotes/q1/revise", R"({"uid":"q2"})",
       [](auto& c) { return reviseCustomerQuote(c, "a1", "q1"); }, "", "q2", 1, 0},
      {"revise without a uid fails before any invalidation", "/go-api/customer-quotes/q1/revise", "{}",
       [](auto& c) { return reviseCustomerQuote(c, "a1", "q1"); }, "", "error uid", 0, 0},
      {"cancel sends no body and ignores the reply", "/go-api/customer-quotes/q1/cancel", "not json",
       [](auto& c) { return doneText(cancelCustomerQuote(c, "a1", "q1")); }, "", "done"},
      {"the linked project", "/go-api/assessments/a1/project", R"({"project":{"id":"p1","name":"Roof"}})",
       [](auto& c) { return projectText(fetchLinkedProject(c, "a1")); }, "", "project p1", 0, 0},
      {"a null project is none", "/go-api/assessments/a1/project", R"({"project":null})",
       [](auto& c) { return projectText(fetchLinkedProject(c, "a1")); }, "", "none", 0, 0},
      {"a missing project is none", "/go-api/assessments/a1/project", "{}",
       [](auto& c) { return projectText(fetchLinkedProject(c, "a1")); }, "", "none", 0, 0},
      {"creating the project posts an empty object", "/go-api/assessments/a1/project",
       R"({"id":"p2","name":"Roof job"})",
       [](auto& c) { return createdProjectText(createProjectFromAssessment(c, "a1")); }, "{}", "project p2 Roof job", 0,
       0},
  };
}

TEST_F(CustomerQuotesProviderTest, EachCallSendsItsRequestAndInvalidatesExactlyWhatItChanged) {
  for (const MutationCase& row : mutationCases()) {
    SCOPED_TRACE(row.label);
    // Only the project fetch has no body on this path; creating a project posts "{}" to the same
    // address. Revise and cancel have no body either, but their paths end differently, so they
    // count as POST.
    const bool read = row.path.ends_with("/project") && row.body.empty();
    backend_.respond(read ? "GET" : "POST", row.path, 200, row.reply);
    // Comes before the call in each row, since it clears the requests that the checks below rely
    // on.
    watchBoth();
    std::string outcome;
    try {
      outcome = test::runUntilComplete(row.call(container_));
    } catch (...) {
      // Shortens a failure to the key it mentions, so the rows do not depend on the full wording.
      // "uid" is looked for first, and a text with neither key is kept whole, which makes an
      // unexpected error readable in the output.
      const std::string text = describeException(std::current_exception()).text;
      outcome = "error " + std::string(text.find("uid") != std::string::npos    ? "uid"
                                       : text.find("link") != std::string::npos ? "link"
                                                                                : text);
    }
    EXPECT_EQ(outcome, row.outcome);
    // The first request since the clearing is the call itself; re-reads can only come behind it.
    const test::FakeRequest& request = backend_.requests().front();
    EXPECT_EQ(request.method, read ? "GET" : "POST");
    EXPECT_EQ(request.rawPath, row.path);
    EXPECT_EQ(request.body, row.body);
    EXPECT_EQ(rereads(), std::make_pair(row.listReads, row.detailReads));
    // Ends the watching and drains the loop before the next row, so leftover work from this one is
    // not counted there.
    list_.close();
    detail_.close();
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
}

TEST_F(CustomerQuotesProviderTest, IdsArePercentEncodedAsOnePathSegment) {
  // A prefix route answers whatever form the id takes, which leaves the check of the encoding to
  // the raw path below.
  backend_.onPrefix("POST", "/go-api/customer-quotes/", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = R"({"link":""})"};
  });
  (void)test::runUntilComplete(sendCustomerQuote(container_, "a/1", "q/1"));
  // The slash inside the id becomes %2F, so q/1 stays one segment and does not turn into two.
  // Nothing is watched in this test, so no re-read follows and the last request is the send.
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/customer-quotes/q%2F1/send");
  // The route is written with the plain slash, while the raw path shows the encoded form that was
  // sent.
  backend_.respond("GET", "/go-api/assessments/a/1/project", 200, "{}");
  (void)test::runUntilComplete(fetchLinkedProject(container_, "a/1"));
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/assessments/a%2F1/project");
}

TEST_F(CustomerQuotesProviderTest, AFailedCallInvalidatesNothingAndReachesTheCaller) {
  backend_.respond("POST", "/go-api/customer-quotes/q1/cancel", 500, R"({"error":"down"})");
  // Both entries must be loaded beforehand; without them the count of zero re-reads would prove
  // nothing.
  watchBoth();
  EXPECT_ANY_THROW(test::runUntilComplete(cancelCustomerQuote(container_, "a1", "q1")));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/customer-quotes/q1/cancel"), 1U) << "a POST is not repeated";
  // The server refused the cancellation, so the quote it holds is unchanged and both loaded
  // entries are kept.
  EXPECT_EQ(rereads(), std::make_pair(std::size_t{0}, std::size_t{0}));
}

}  // namespace
}  // namespace tessarel::customer_quotes_provider_test
