// The measurement views' single requests go through the signed-in user's client, against the fake backend on
// loopback.

#include "app/services/providers/measurement_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "shared/src/errors/api_error.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/pdf_page.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::measurement_requests_test {
namespace {

using test::runUntilComplete;

// Adds nothing to its base; it gives the tests here a suite name of their own, on top of the
// signed-in container and the fake backend.
class MeasurementRequestsTest : public test::SignedInBackendTest {};

// Each row sends one request and turns its outcome into text, so that calls with different result
// types fit one table. The text shows that the reply was decoded, and the check after it that the
// right method and path were used.
TEST_F(MeasurementRequestsTest, EachRequestGoesToItsPathThroughTheSignedInClient) {
  namespace requests = measurement_requests;
  struct Case {
    const char* what;
    const char* method;
    const char* path;
    const char* reply;
    // What the request gave, as one text.
    std::function<platform::Future<std::string>(platform::ProviderContainer*)> send;
  };
  // Takes any future whose record has an optional id, so it serves pages and results alike. The
  // future is a parameter by value and so lives in the coroutine's frame while it is awaited; a
  // reference could dangle there.
  const auto idOf = [](auto stored) -> platform::Future<std::string> {
    auto record = co_await stored;
    co_return record.id.value_or("");
  };
  // There is no value to show, so "done" stands for having completed. A failed request throws at
  // the co_await and never gets that far.
  const auto done = [](platform::Future<void> sent) -> platform::Future<std::string> {
    co_await sent;
    co_return "done";
  };
  // An empty lookup becomes "none", which differs from the expected ids, so a page that was
  // wrongly not found fails its row.
  const auto pageIdOf = [](platform::Future<std::optional<PdfPageSummary>> lookup) -> platform::Future<std::string> {
    const std::optional<PdfPageSummary> page = co_await lookup;
    co_return page ? page->uid : "none";
  };
  // The dump is compact, which is why the expected text has no blanks although the reply is
  // written with them.
  const auto replyOf = [](platform::Future<std::optional<Json>> reading) -> platform::Future<std::string> {
    const std::optional<Json> body = co_await reading;
    co_return body ? body->dump() : "none";
  };
  // Keeps two outcomes apart: "none" for no result and an empty text for a result without an id.
  const auto foundIdOf =
      [](platform::Future<std::optional<ImageMeasurementResult>> finding) -> platform::Future<std::string> {
    const std::optional<ImageMeasurementResult> result = co_await finding;
    co_return result ? result->id.value_or("") : "none";
  };
  const auto countOf = [](platform::Future<requests::Results> listing) -> platform::Future<std::string> {
    const requests::Results results = co_await listing;
    co_return std::to_string(results.size());
  };
  // The lambdas capture the helpers above by reference, which holds because they are called only
  // within this test. Page numbers go into the path unchanged: 2 gives page/2 and 0 gives page/0.
  const Case cases[] = {
      {"a page looked up by its number", "GET", "/go-api/assessment/a1/file/f1/page/2", R"({"page": {"uid": "P2"}})",
       [&](platform::ProviderContainer* c) { return pageIdOf(requests::lookUpPage(c, "a1", "f1", 2)); }},
      {"a page read as its reply", "GET", "/go-api/assessment/a1/file/f1/page/0", R"({"page": {"uid": "P0"}})",
       [&](platform::ProviderContainer* c) {
         // Unlike lookUpPage, which gives the page's summary, this returns the whole reply, so the
         // "page" wrapper is still there in the expected text.
         return replyOf(requests::readPageReply(c, "a1", "f1", 0, "loadImagePage", {.maxAttempts = 1},
                                                std::chrono::seconds(15), {}));
       }},
      {"a page fetched by its id", "GET", "/go-api/pdf-pages/p1", R"({"id": "p1"})",
       [&](platform::ProviderContainer* c) { return idOf(requests::fetchPage(c, "p1")); }},
      {"a page made", "POST", "/go-api/pdf-pages", R"({"id": "p1"})",
       [&](platform::ProviderContainer* c) {
         return idOf(requests::createPage(c, Json{{"pageNumber", 0}}));
       }},
      {"a page's scale put", "PUT", "/go-api/assessment/a1/file/f1/page/2/scale", "{}",
       [&](platform::ProviderContainer* c) {
         // The address is built first by pageScaleUrl and passed in ready-made, so this row checks
         // both functions together.
         return done(requests::putPageScale(c, requests::pageScaleUrl("a1", "f1", 2), "savePdfPageScale",
                                            Json{{"scale_denominator", 50}}, {}, std::nullopt));
       }},
      {"a photo's results listed", "GET", "/go-api/assessment-images/i1/image-measurement-results",
       R"([{"id": "r1"}, {"id": "r2"}])",
       [&](platform::ProviderContainer* c) { return countOf(requests::listImageResults(c, "i1")); }},
      {"a result made", "POST", "/go-api/image-measurement-results", R"({"id": "r1"})",
       [&](platform::ProviderContainer* c) {
         return idOf(requests::createResult(c, Json{{"source", "drawing_tool"}}));
       }},
      {"a result changed", "PATCH", "/go-api/image-measurement-results/r1", R"({"id": "r1"})",
       [&](platform::ProviderContainer* c) {
         return idOf(requests::updateResult(c, "r1", Json{{"annotations", Json::array()}}));
       }},
      {"a result found", "GET", "/go-api/image-measurement-results/r1", R"({"id": "r1"})",
       [&](platform::ProviderContainer* c) { return foundIdOf(requests::findResult(c, "r1")); }},
      {"a result deleted", "DELETE", "/go-api/image-measurement-results/r1", "",
       [&](platform::ProviderContainer* c) { return done(requests::deleteResult(c, "r1")); }},
      {"a photo's measuring asked for", "POST", "/go-api/assessment-images/i1/analyze-measurement", "",
       [&](platform::ProviderContainer* c) {
         // The reply has an empty body, as for the annotation rows and the deletion of a result,
         // so these calls must complete without any JSON to decode.
         return done(requests::triggerMeasurementAnalysis(c, "i1", "1:50 A3", std::nullopt));
       }},
      {"an annotation renamed", "PATCH", "/go-api/annotations/an1", "",
       [&](platform::ProviderContainer* c) {
         return done(requests::updateAnnotation(c, "an1", Json{{"label", "Wall"}}));
       }},
      {"an annotation deleted", "DELETE", "/go-api/annotations/an1", "",
       [&](platform::ProviderContainer* c) { return done(requests::deleteAnnotation(c, "an1")); }},
  };
  // Matched to the cases by position, so a new row needs its text at the same place here.
  const std::string expected[] = {
      "P2", R"({"page":{"uid":"P0"}})", "p1", "p1", "done", "2", "r1", "r1", "r1", "done", "done", "done", "done"};
  // Catches a row added to one array only, which would otherwise read past the end. It cannot
  // notice two entries in the wrong order.
  static_assert(std::size(cases) == std::size(expected));
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    const Case& row = cases[index];
    // Requests of earlier rows have to go, since the check at the end of the loop expects this
    // row's request to be the only one.
    backend_.clearRequests();
    backend_.respond(row.method, row.path, 200, row.reply);
    // EXPECT and not ASSERT, so one failing row does not keep the others from running; the row's
    // description tells which it was.
    EXPECT_EQ(runUntilComplete(row.send(&container_)), expected[index]) << row.what;
    expectOnlySignedRequest(row.method, row.path, row.what);
  }
}

// The same status is read in two ways. For the two lookups a 404 means that there is nothing,
// given as an empty optional; for the deletion it is a failure, and the caller gets the ApiError
// with code "HTTP_404".
TEST_F(MeasurementRequestsTest, AMissingPageOrResultIsNoneAndAnotherFailureReachesTheViewAsTheClientsError) {
  backend_.respond("GET", "/go-api/assessment/a1/file/f1/page/3", 404, "");
  backend_.respond("GET", "/go-api/image-measurement-results/gone", 404, "");
  backend_.respond("DELETE", "/go-api/annotations/gone", 404, "");
  EXPECT_FALSE(runUntilComplete(measurement_requests::lookUpPage(&container_, "a1", "f1", 3)));
  EXPECT_FALSE(runUntilComplete(measurement_requests::findResult(&container_, "gone")));
  EXPECT_EQ(test::failureOf<ApiError>(measurement_requests::deleteAnnotation(&container_, "gone")).code(), "HTTP_404");
}

TEST_F(MeasurementRequestsTest, WithoutAContainerNothingIsSent) {
  // The missing container is reported through the returned future. An exception thrown by the call
  // itself would escape before failureMessageOf could look at it.
  EXPECT_EQ(test::failureMessageOf<std::runtime_error>(measurement_requests::deleteAnnotation(nullptr, "an1")),
            "no signed-in session");
  // The error alone would not show that the check comes before sending; the empty request list
  // does.
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel::measurement_requests_test
