/*
 * Checks what CadixInterceptApi sends and how it reads the replies, through tables of rows that
 * the shared fixture runs. A row holds its name, the expected method, path and body, a canned
 * reply, a call to make and the text that call should end in. The small coroutines turn a typed
 * future into that text, so lists, ids, counts and errors fit one table. Reading is lenient about
 * the shape of a reply, while an error status still reaches the caller as an error.
 */
#include "hub/src/cadix_intercept_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace cadix::intercept_api_test {
namespace {

using namespace tessarel::test::api_test_names;

// Works for a record type whose id can be appended to a string. The future is taken by value, so
// it lives in the coroutine's frame across the await. Nothing is caught here, so a failure passes
// on to whoever awaits the text; an empty list leaves just "ids:".
template <class Record>
Future<std::string> ids(Future<std::vector<Record>> running) {
  const std::vector<Record> records = co_await running;
  std::string text = "ids:";
  for (const Record& record : records) text += " " + record.id;
  co_return text;
}

Future<std::string> text(Future<std::string> running) { co_return "id " + co_await running; }

Future<std::string> count(Future<std::int64_t> running) { co_return "requeued " + std::to_string(co_await running); }

constexpr const char* kAutomation = "/go-api/pm/projects/prj 1/automation";
constexpr const char* kHoldPoints = "/go-api/pm/projects/prj 1/hold-points";
constexpr const char* kOverrides = "/go-api/pm/projects/prj 1/overrides";

class CadixInterceptApiTest : public tessarel::test::ApiClientTest {};

// Elements that are not objects are dropped one at a time: the 4 between d1 and d2 goes, and d2 is
// still read. An object at the top gives no records even with a list inside it.
TEST_F(CadixInterceptApiTest, TheThreeListsReadTheObjectsOfABareArray) {
  // The api object in these lambdas is a temporary that is gone once the lambda returns, so a
  // future still running then must not depend on it.
  runCases({
      {"dials", "GET", kAutomation, "", "", reply(200, R"([{"id": "d1"}, 4, {"id": "d2"}])"),
       [](ClientPtr c) { return ids(CadixInterceptApi(c).automationDials("prj 1")); }, "ids: d1 d2"},
      {"hold points", "GET", kHoldPoints, "", "", reply(200, R"([{"id": "h1"}])"),
       [](ClientPtr c) { return ids(CadixInterceptApi(c).holdPoints("prj 1")); }, "ids: h1"},
      {"overrides", "GET", kOverrides, "", "", reply(200, R"([{"id": "o1"}, "x"])"),
       [](ClientPtr c) { return ids(CadixInterceptApi(c).overrides("prj 1")); }, "ids: o1"},
      {"an object is an empty list", "GET", kOverrides, "", "", reply(200, R"({"items": [{"id": "o1"}]})"),
       [](ClientPtr c) { return ids(CadixInterceptApi(c).overrides("prj 1")); }, "ids:"},
      {"an empty body is an empty list", "GET", kHoldPoints, "", "", reply(200),
       [](ClientPtr c) { return ids(CadixInterceptApi(c).holdPoints("prj 1")); }, "ids:"},
      {"a refusal fails with the client's error", "GET", kAutomation, "", "", reply(403),
       [](ClientPtr c) { return ids(CadixInterceptApi(c).automationDials("prj 1")); }, "AuthorizationError FORBIDDEN"},
  });
}

// The id and the count differ in strictness: the number 7 is read as the id "7", but the text "3"
// is read as a count of 0. An empty reply gives an empty id or a zero count, not an error.
TEST_F(CadixInterceptApiTest, TheWritesSendTheirBodiesAndReadIdsAndRequeuedCounts) {
  runCases({
      {"a dial change", "PUT", kAutomation, "",
       R"({"jobKey":"invoice_match","level":"AUTO_COMMIT_UNDER_LIMIT","limitCents":250})", reply(200, "ignored"),
       [](ClientPtr c) {
         return done(CadixInterceptApi(c).putAutomationDial("prj 1", "invoice_match",
                                                            CadixAutomationLevel::autoCommitUnderLimit, 250));
       },
       "done"},
      {"a hold point", "POST", kHoldPoints, "", R"({"subjectType":"SUPPLIER","subjectKey":"steelco","reason":"Late"})",
       reply(200, R"({"id": 7})"),
       [](ClientPtr c) { return text(CadixInterceptApi(c).createHoldPoint("prj 1", "SUPPLIER", "steelco", "Late")); },
       "id 7"},
      {"an override without an id in its reply", "POST", kOverrides, "",
       R"({"premiseText":"On site 7am","structuredPremise":"DELIVERY:d1","scope":"PROJECT"})", reply(201),
       [](ClientPtr c) {
         return text(CadixInterceptApi(c).createProjectOverride("prj 1", "On site 7am", "DELIVERY:d1", "PROJECT"));
       },
       "id "},
      {"a hold point's id is one segment", "POST", "/go-api/pm/projects/prj 1/hold-points/a/b?c/release", "", "{}",
       reply(200, R"({"requeued": 3})"),
       [](ClientPtr c) { return count(CadixInterceptApi(c).releaseHoldPoint("prj 1", "a/b?c")); }, "requeued 3"},
      {"a requeued count sent as text is none", "POST", "/go-api/pm/projects/prj 1/overrides/o1/release", "", "{}",
       reply(200, R"({"requeued": "3"})"),
       [](ClientPtr c) { return count(CadixInterceptApi(c).releaseProjectOverride("prj 1", "o1")); }, "requeued 0"},
      {"an empty release reply is none", "POST", "/go-api/pm/projects/prj 1/overrides/o1/release", "", "{}", reply(204),
       [](ClientPtr c) { return count(CadixInterceptApi(c).releaseProjectOverride("prj 1", "o1")); }, "requeued 0"},
      {"a refused release is not retried", "POST", "/go-api/pm/projects/prj 1/overrides/o1/release", "", "{}",
       reply(500), [](ClientPtr c) { return count(CadixInterceptApi(c).releaseProjectOverride("prj 1", "o1")); },
       "ServerError SERVER_ERROR"},
  });
}

}  // namespace
}  // namespace cadix::intercept_api_test
