/*
 * Checks the quote request calls: what they send, what they return and which cached reads they
 * make stale. The fixture watches three providers (the list, the detail and the assessment's
 * contractor quotes), waits for them to load and clears the request log, so that later GETs are
 * re-reads caused by the call under test. Most calls are rows of one table, run by a single loop
 * that also counts contact changes and line-items version steps. Separate tests cover the parsing
 * of replies, the encoding of ids and a failed call.
 */
#include "app/services/providers/quote_requests_provider.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/services/providers/line_items_notifications.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::quote_requests_provider_test {
namespace {

constexpr const char* kListPath = "/go-api/assessments/a1/quote-requests";
constexpr const char* kQuotesPath = "/go-api/assessments/a1/contractor-quotes";
constexpr const char* kDetailPath = "/go-api/quote-requests/r1";
// Serves both as the one entry of the list and as the detail's reply, so the two reads agree.
constexpr const char* kRequest =
    R"({"uid":"r1","title":"Roof repairs","status":"OPEN","createdAt":"2025-03-07T09:00:00Z"})";

// Re-reads of the list, the detail and the assessment's contractor quotes.
using Reads = std::array<std::size_t, 3>;

// Holds the subscriptions as members, because an invalidated read is fetched again at once while
// somebody watches it, and that fetch is what the tests count.
class QuoteRequestsProviderTest : public test::ProvidersTest {
 protected:
  // Replies for the three reads must exist before watchAll; a test that needs others replaces them
  // first.
  QuoteRequestsProviderTest() {
    backend_.respond("GET", kListPath, 200, std::string(R"({"quoteRequests":[)") + kRequest + "]}");
    backend_.respond("GET", kQuotesPath, 200, R"({"contractorQuotes":[]})");
    backend_.respond("GET", kDetailPath, 200, kRequest);
  }

  // The three reads watched and loaded, as the assessment's tab and the request screen hold them.
  void watchAll() {
    list_ = watch(quoteRequestsProvider("a1"));
    quotes_ = watch(assessmentContractorQuotesProvider("a1"));
    detail_ = watch(quoteRequestDetailProvider("r1"));
    // The reads finish in no fixed order, so all three have to stop loading before the log is
    // cleared. A late first load would otherwise be counted as a re-read.
    test::runLoopUntil([this] {
      return !container_.read(quoteRequestsProvider("a1")).isLoading() &&
             !container_.read(assessmentContractorQuotesProvider("a1")).isLoading() &&
             !container_.read(quoteRequestDetailProvider("r1")).isLoading();
    });
    backend_.clearRequests();
  }

  void unwatchAll() {
    list_.close();
    quotes_.close();
    detail_.close();
    // Lets the loop run dry after closing, so that pending work of this round does not spill into
    // the next table row.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  Reads rereads() {
    // Invalidation leads to new requests through the main loop, so they are counted once the loop
    // has nothing pending.
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    // The order is list, detail, quotes, which differs from the order in watchAll. An expected {0,
    // 1, 1} therefore means that the list was not read again.
    return {backend_.requestCount("GET", kListPath), backend_.requestCount("GET", kDetailPath),
            backend_.requestCount("GET", kQuotesPath)};
  }

  platform::ProviderSubscription list_;
  platform::ProviderSubscription quotes_;
  platform::ProviderSubscription detail_;
};

TEST_F(QuoteRequestsProviderTest, MissingListKeysReadAsEmptyListsAndMembersPrintTheirKey) {
  // One list key is missing and the other is null; both have to read as a loaded empty list, not
  // as an error or as no value.
  backend_.respond("GET", kListPath, 200, "{}");
  backend_.respond("GET", kQuotesPath, 200, R"({"contractorQuotes":null})");
  watchAll();
  ASSERT_TRUE(container_.read(quoteRequestsProvider("a1")).value());
  EXPECT_TRUE(container_.read(quoteRequestsProvider("a1")).value()->empty());
  ASSERT_TRUE(container_.read(assessmentContractorQuotesProvider("a1")).value());
  EXPECT_TRUE(container_.read(assessmentContractorQuotesProvider("a1")).value()->empty());
  EXPECT_EQ(container_.read(quoteRequestDetailProvider("r1")).value()->title, "Roof repairs");
  // The names carry the argument, which keeps the members of a provider family apart in messages.
  EXPECT_EQ(quoteRequestsProvider("a1").name(), "quoteRequestsProvider(a1)");
  EXPECT_EQ(assessmentContractorQuotesProvider("a1").name(), "assessmentContractorQuotesProvider(a1)");
  EXPECT_EQ(quoteRequestDetailProvider("r1").name(), "quoteRequestDetailProvider(r1)");
}

TEST_F(QuoteRequestsProviderTest, AnAssessmentContractorQuoteReadsIdOnlyAndAMissingRequestAsEmpty) {
  const AssessmentContractorQuote bare = AssessmentContractorQuote::fromJson(
      Json::parse(R"({"uid":"u1","status":"submitted","totalAmount":12,"submittedAt":"","contactUid":"c"})"));
  // The JSON does have a "uid", but this model reads "id" alone, so the id ends up empty.
  EXPECT_EQ(bare.id, "");
  EXPECT_EQ(bare.status, ContractorQuoteStatus::submitted);
  EXPECT_EQ(bare.totalAmount, 12.0);
  // An empty date text counts as no date and does not fail the parse.
  EXPECT_FALSE(bare.submittedAt);
  EXPECT_EQ(bare.contractorName, "");
  EXPECT_EQ(bare.quoteRequestId, "");
  EXPECT_EQ(bare.quoteRequestTitle, "");
  // With no quoteRequest object, its id and title become empty and its status falls back to open.
  EXPECT_EQ(bare.quoteRequestStatus, QuoteRequestStatus::open);

  const AssessmentContractorQuote full = AssessmentContractorQuote::fromJson(Json::parse(
      R"({"id":"cq1","contractorName":"Ace","contractorEmail":"a@x.nz","submittedAt":"2025-03-07T09:00:00Z",)"
      R"("quoteRequest":{"id":"r1","title":"Roof","status":"closed"}})"));
  EXPECT_EQ(full.id, "cq1");
  EXPECT_TRUE(full.submittedAt);
  EXPECT_EQ(full.contractorEmail, "a@x.nz");
  EXPECT_EQ(full.quoteRequestId, "r1");
  EXPECT_EQ(full.quoteRequestStatus, QuoteRequestStatus::closed);

  // Missing keys take defaults, but a value of the wrong type throws. The last entry shows that
  // this also holds inside the nested quoteRequest.
  for (const char* bad :
       {R"({"contractorName":3})", R"({"contactUID":true})", R"({"appliedAt":1})", R"({"quoteRequest":{"title":2}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)AssessmentContractorQuote::fromJson(Json::parse(bad)), JsonTypeError);
  }
}

TEST_F(QuoteRequestsProviderTest, EachContactIdCountsOnceAndBlankOrMissingOnesNotAtAll) {
  // The ids keep the order of their first appearance: c1, c2, and the second c1 is dropped.
  EXPECT_EQ(distinctContactIds({"c1", std::nullopt, "", "c2", "c1"}), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_TRUE(distinctContactIds({std::nullopt, ""}).empty());
}

// One call's wire and what it invalidated.
struct CallCase {
  std::string label;
  std::string method;
  std::string path;
  std::string reply;
  // Starts the call and turns its typed result into text, so that rows with different result types
  // fit into one table.
  std::function<platform::Future<std::string>(platform::ProviderContainer&)> call;
  std::string body;  // "" is no body at all
  std::string outcome;
  // Expected counts in the order of rereads(): list, detail, contractor quotes.
  Reads reads;
  // How many contact changes the call announces on the change hub. This and the next field default
  // to 0, so most rows leave them out.
  int contactRaises = 0;
  int versionRaises = 0;
};

// The future is taken by value, as in the helpers below: the coroutine owns it across its
// suspension, whereas a reference to the caller's temporary could dangle.
platform::Future<std::string> doneText(platform::Future<void> call) {
  co_await call;
  co_return "done";
}

platform::Future<std::string> createdText(platform::Future<QuoteRequest> creating) {
  const QuoteRequest request = co_await creating;
  // A missing id or missing notes print as "-" and an empty one prints as nothing, so the expected
  // text tells absent from empty.
  co_return "id=" + request.id.value_or("-") + " title=" + request.title + " notes=" + request.notes.value_or("-") +
      " open=" + (request.status == QuoteRequestStatus::open ? "yes" : "no");
}

platform::Future<std::string> batchText(platform::Future<std::vector<BatchAddContractorResult>> adding) {
  const std::vector<BatchAddContractorResult> results = co_await adding;
  std::string text;
  for (const BatchAddContractorResult& result : results) {
    // Four places per result: contact, quote, error, e-mail error code. A result with contact c1
    // and the error "dup" prints as [c1 - dup -].
    text += "[" + result.contactUID.value_or("-") + " " + result.contractorQuoteUID.value_or("-") + " " +
            result.error.value_or("-") + " " + result.emailErrorCode.value_or("-") + "]";
  }
  co_return text.empty() ? "none" : text;
}

platform::Future<std::string> inviteText(platform::Future<ContractorInvite> reading) {
  const ContractorInvite invite = co_await reading;
  co_return "link=" + invite.link;
}

platform::Future<std::string> messageText(platform::Future<ContractorInviteMessage> reading) {
  const ContractorInviteMessage message = co_await reading;
  co_return message.subject + "|" + message.body;
}

std::vector<CallCase> callCases() {
  // The batch row copies these into its lambda, because the lambda runs after this function has
  // returned. Jo's empty e-mail is expected to be left out of the body: {"name":"Jo"}.
  const std::vector<BatchAddContractorItem> items = {{.contactUID = "c1"}, {.name = "Jo", .email = ""}};
  // In the first batch row two results name c1 and the third has no contact, so one contact change
  // is expected and not three. The apply row has to write out the 0 for contacts to reach the
  // version field behind it. The row whose reply is [] expects "error" and no re-reads, so the
  // reply is checked before anything is invalidated.
  return {
      {"create with nothing optional sends title and line items only",
       "POST",
       kListPath,
       R"({"uid":"r9"})",
       [](auto& c) {
         // The reply holds just an id; the title in the result comes from what was sent. Empty
         // notes are dropped from the body and come back as absent, shown as "-".
         return createdText(createQuoteRequest(c, "a1", {.title = "Roof", .lineItemIds = {"l1"}, .notes = ""}));
       },
       R"({"title":"Roof","lineItemUIDs":["l1"]})",
       "id=r9 title=Roof notes=- open=yes",
       {1, 0, 0}},
      {"create with everything",
       "POST",
       kListPath,
       R"({})",
       [](auto& c) {
         // The line items stay in the given order, b before a. As the reply is {}, the id is a
         // present but empty text, so the result reads "id=" and not "id=-".
         return createdText(createQuoteRequest(
             c, "a1", {.title = "T", .lineItemIds = {"b", "a"}, .notes = "n", .fileIds = {"f"}, .imageIds = {"i"}}));
       },
       R"({"title":"T","lineItemUIDs":["b","a"],"notes":"n","assessmentFileUIDs":["f"],"assessmentImageUIDs":["i"]})",
       "id= title=T notes=n open=yes",
       {1, 0, 0}},
      {"close: list, detail, contractor quotes",
       "POST",
       "/go-api/quote-requests/r1/close",
       "",
       [](auto& c) { return doneText(closeQuoteRequest(c, "a1", "r1")); },
       "",
       "done",
       {1, 1, 1}},
      {"delete: not the detail",
       "DELETE",
       kDetailPath,
       "",
       [](auto& c) { return doneText(deleteQuoteRequest(c, "a1", "r1")); },
       "",
       "done",
       {1, 0, 1}},
      {"attachments always send both lists",
       "PUT",
       "/go-api/quote-requests/r1/attachments",
       "",
       [](auto& c) { return doneText(updateQuoteRequestAttachments(c, "r1", {}, {})); },
       R"({"assessmentFileUIDs":[],"assessmentImageUIDs":[]})",
       "done",
       {0, 1, 0}},
      {"batch: detail and contractor quotes, then each contact once",
       "POST",
       "/go-api/quote-requests/r1/contractors/batch",
       R"({"results":[{"index":0,"contactUID":"c1","contractorQuoteUID":"q1","link":"l"},)"
       R"({"contactUID":"c1","error":"dup"},{"contractorQuoteUID":"q2","emailErrorCode":"no_send_from_address"}]})",
       [items](auto& c) { return batchText(addContractorsBatchToQuoteRequest(c, "a1", "r1", items, false)); },
       R"({"sendEmail":false,"contractors":[{"contactUID":"c1"},{"name":"Jo"}]})",
       "[c1 q1 - -][c1 - dup -][- q2 - no_send_from_address]",
       {0, 1, 1},
       1},
      {"batch without results is empty and raises no contact",
       "POST",
       "/go-api/quote-requests/r1/contractors/batch",
       "{}",
       [](auto& c) { return batchText(addContractorsBatchToQuoteRequest(c, "a1", "r1", {}, true)); },
       R"({"sendEmail":true,"contractors":[]})",
       "none",
       {0, 1, 1}},
      {"a batch reply that is no object fails before any invalidation",
       "POST",
       "/go-api/quote-requests/r1/contractors/batch",
       "[]",
       [](auto& c) { return batchText(addContractorsBatchToQuoteRequest(c, "a1", "r1", {}, true)); },
       R"({"sendEmail":true,"contractors":[]})",
       "error",
       {0, 0, 0}},
      {"update contractor clearing the e-mail",
       "PUT",
       "/go-api/contractor-quotes/q1/contractor",
       R"({"contactUID":"c7"})",
       [](auto& c) { return doneText(updateContractor(c, "a1", "r1", "q1", "Ace", "", true)); },
       R"({"name":"Ace","clearEmail":true})",
       "done",
       {0, 1, 1},
       1},
      {"update contractor with an e-mail and no contact",
       "PUT",
       "/go-api/contractor-quotes/q1/contractor",
       "{}",
       [](auto& c) { return doneText(updateContractor(c, "a1", "r1", "q1", "Ace", "a@x.nz", false)); },
       R"({"name":"Ace","email":"a@x.nz"})",
       "done",
       {0, 1, 1}},
      {"removal: all three",
       "DELETE",
       "/go-api/contractor-quotes/q1",
       "",
       [](auto& c) { return doneText(removeContractor(c, "a1", "r1", "q1")); },
       "",
       "done",
       {1, 1, 1}},
      {"apply: the five, then the line-items version",
       "POST",
       "/go-api/contractor-quotes/q1/apply",
       "",
       [](auto& c) { return doneText(applyContractorQuote(c, "a1", "r1", "q1")); },
       "",
       "done",
       {1, 1, 1},
       0,
       1},
      {"resend invite",
       "POST",
       "/go-api/contractor-quotes/q1/resend-invite",
       R"({"link":"https://i/1","emailError":null})",
       [](auto& c) { return inviteText(resendContractorInvite(c, "q1")); },
       "",
       "link=https://i/1",
       {0, 0, 0}},
      {"invite link without a link",
       "GET",
       "/go-api/contractor-quotes/q1/invite-link",
       "{}",
       [](auto& c) { return inviteText(getContractorInviteLink(c, "q1")); },
       "",
       "link=",
       {0, 0, 0}},
      {"invite message",
       "GET",
       "/go-api/contractor-quotes/q1/invite-message",
       R"({"subject":"Quote","body":"Hi","to":"a@x.nz","link":"l"})",
       [](auto& c) { return messageText(getContractorInviteMessage(c, "q1")); },
       "",
       "Quote|Hi",
       {0, 0, 0}},
  };
}

TEST_F(QuoteRequestsProviderTest, EachCallSendsItsRequestAndInvalidatesExactlyWhatItChanged) {
  for (const CallCase& row : callCases()) {
    SCOPED_TRACE(row.label);
    // Set before the reads are watched. The create and delete rows share a path with a watched
    // read but use another method, so that read keeps its own reply.
    backend_.respond(row.method, row.path, 200, row.reply);
    // Ends with an empty request log, which is why the first request seen after the call is the
    // call itself.
    watchAll();
    // Declared before the subscription whose listener refers to it, so it is destroyed after it.
    int contactChanges = 0;
    const platform::ProviderSubscription contacts = container_.listen(
        platform::changeHubProvider, [&contactChanges](const std::optional<platform::RecordChange>*,
                                                       const std::optional<platform::RecordChange>& change) {
          // The hub's value may be empty, and other kinds of record travel over it too, so both
          // are ruled out before counting.
          if (change && change->kind == record_kinds::contact) ++contactChanges;
        });
    const int versionBefore = container_.read(lineItemsVersionProvider);
    std::string outcome;
    try {
      // Any exception becomes the word "error", so a row can expect a failure in the same field as
      // a result.
      outcome = test::runUntilComplete(row.call(container_));
    } catch (...) {
      outcome = "error";
    }
    EXPECT_EQ(outcome, row.outcome);
    // Re-reads follow the call's reply, so the call is at the front of the log even when three
    // GETs come after it.
    const test::FakeRequest& request = backend_.requests().front();
    EXPECT_EQ(request.method, row.method);
    EXPECT_EQ(request.rawPath, row.path);
    EXPECT_EQ(request.body, row.body);
    // Runs the main loop until it is idle before counting, so the two checks below also see a
    // settled state.
    EXPECT_EQ(rereads(), row.reads);
    EXPECT_EQ(contactChanges, row.contactRaises);
    // Compared as a difference, because the version keeps the steps of earlier rows.
    EXPECT_EQ(container_.read(lineItemsVersionProvider) - versionBefore, row.versionRaises);
    // The next row watches and loads the reads afresh; left open, they would carry this row's
    // state over.
    unwatchAll();
    // The GET rows replaced the detail's reply by their own path only; restore the request's reads.
    backend_.respond("GET", kDetailPath, 200, kRequest);
  }
}

TEST_F(QuoteRequestsProviderTest, IdsArePercentEncodedAsOnePathSegment) {
  // Answers any POST below the prefix, so a wrongly encoded path would still get a reply and be
  // shown by the check on rawPath.
  backend_.onPrefix("POST", "/go-api/contractor-quotes/",
                    [](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = ""}; });
  (void)test::runUntilComplete(doneText(applyContractorQuote(container_, "a/1", "r/1", "q/1")));
  // The slash in "q/1" becomes %2F. Left as it is, it would split the id into two path segments
  // and address something else. The raw path is compared because a decoded one would hide the
  // difference.
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/contractor-quotes/q%2F1/apply");
}

TEST_F(QuoteRequestsProviderTest, AFailedCallInvalidatesNothingAndReachesTheCaller) {
  // Apply is the call that invalidates the most when it succeeds, which makes it the strictest one
  // to check for a failure.
  backend_.respond("POST", "/go-api/contractor-quotes/q1/apply", 500, R"({"error":"down"})");
  watchAll();
  const int versionBefore = container_.read(lineItemsVersionProvider);
  // The exception has to come out of the future itself, since callers build their error message
  // from it.
  EXPECT_ANY_THROW(test::runUntilComplete(applyContractorQuote(container_, "a1", "r1", "q1")));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/contractor-quotes/q1/apply"), 1U) << "a POST is not repeated";
  // Checked after the loop has run dry, so a late invalidation would be caught as well.
  EXPECT_EQ(rereads(), (Reads{0, 0, 0}));
  EXPECT_EQ(container_.read(lineItemsVersionProvider), versionBefore);
}

}  // namespace
}  // namespace tessarel::quote_requests_provider_test
