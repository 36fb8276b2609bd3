/*
 * Runs the daily log client against a fake backend and checks the request it sends and what it
 * makes of the reply. Small coroutines reduce each result to one line of text, so records, empty
 * results and errors are all compared the same way in the runCases tables. The fixture fixes the
 * time zone first, because the expected bodies hold local dates converted to UTC. The address
 * search, which the same client offers, is covered last.
 */
#include "hub/src/cadix_daily_log_api.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/src/models/address.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace cadix::daily_log_api_test {
namespace {

using namespace tessarel::test::api_test_names;
using tessarel::DateTime;

// The paths are written decoded. The space in this id and the slash in the next one make the
// client's encoding matter.
constexpr const char* kLogs = "/go-api/pm/projects/prj 1/daily-logs";
constexpr const char* kLog = "/go-api/pm/daily-logs/dl/1";

Future<std::string> ids(Future<std::vector<CadixDailyLog>> running) {
  const std::vector<CadixDailyLog> logs = co_await running;
  // The heading stays when there are no entries, so an empty list reads "ids:" and can't be taken
  // for a missing result.
  std::string text = "ids:";
  for (const CadixDailyLog& log : logs) text += " " + log.id;
  co_return text;
}

Future<std::string> stored(Future<std::optional<CadixDailyLog>> running) {
  const std::optional<CadixDailyLog> log = co_await running;
  // An empty optional is still a success, as when the reply has no body; failures arrive as
  // exceptions from the co_await.
  co_return log ? "stored " + log->id : std::string("stored nothing");
}

Future<std::string> addresses(Future<std::vector<tessarel::Address>> running) {
  const std::vector<tessarel::Address> found = co_await running;
  std::string text = "addresses:";
  for (const tessarel::Address& address : found) text += " " + address.id;
  co_return text;
}

// Thursday 5 March 2026 in Auckland, 13 hours ahead of UTC.
DailyLogWrite fifth(std::string summary, std::string labour, std::optional<double> percent) {
  // Local midnight is 13 hours ahead, so 5 March 00:00 becomes 2026-03-04T11:00:00.000Z, the
  // loggedAt in all the bodies below.
  return DailyLogWrite{.loggedAt = DateTime::local(2026, 3, 5),
                       .summary = std::move(summary),
                       .labourSummary = std::move(labour),
                       .percentComplete = percent};
}

// An entry with two line items and one file, so an update has links to carry over; its id holds a
// slash that must be encoded in the path.
CadixDailyLog linkedEntry() {
  return CadixDailyLog::fromJson(tessarel::Json::parse(
      R"({"id": "dl/1", "lineItems": [{"id": "t1"}, {"id": "t2"}], "files": [{"id": "f1", "name": "a.jpg"}]})"));
}

class CadixDailyLogApiTest : public tessarel::test::ApiClientTest {
 protected:
  // Set before each test body runs, since DateTime::local reads dates in this zone. The variable
  // belongs to the whole process.
  CadixDailyLogApiTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

TEST_F(CadixDailyLogApiTest, TheListReadsTheObjectsOfAnArrayLatestFirst) {
  // A case gives its label, method, path, query, request body, reply, call and expected outcome.
  // In the first, the number 3 is skipped and b, logged on 4 March, comes before a from 1 March.
  // An object is read as no entries even if it holds items, while a refusal is an error and not an
  // empty list.
  runCases({
      {"an array", "GET", kLogs, "", "",
       reply(200, R"([{"id": "a", "loggedAt": "2026-03-01"}, 3, {"id": "b", "loggedAt": "2026-03-04"}])"),
       [](ClientPtr c) { return ids(CadixDailyLogApi(c).list("prj 1")); }, "ids: b a"},
      {"an empty body", "GET", kLogs, "", "", reply(200),
       [](ClientPtr c) { return ids(CadixDailyLogApi(c).list("prj 1")); }, "ids:"},
      {"an object holding items", "GET", kLogs, "", "", reply(200, R"({"items": [{"id": "a"}]})"),
       [](ClientPtr c) { return ids(CadixDailyLogApi(c).list("prj 1")); }, "ids:"},
      {"a refusal", "GET", kLogs, "", "", reply(403),
       [](ClientPtr c) { return ids(CadixDailyLogApi(c).list("prj 1")); }, "AuthorizationError FORBIDDEN"},
  });
}

TEST_F(CadixDailyLogApiTest, ACreateSendsOnlyWhatThereIsAndAnyTwoHundredSucceeds) {
  // Blank texts and an absent percentage are left out of the body. A 204 counts as stored although
  // no record comes back, and a 500 is reported after a single request, as a repeated create could
  // store the entry twice.
  runCases({
      {"today at 25 % alone", "POST", kLogs, "", R"({"loggedAt":"2026-03-04T11:00:00.000Z","percentComplete":25})",
       reply(201, R"({"id": "new"})"),
       [](ClientPtr c) { return stored(CadixDailyLogApi(c).create("prj 1", fifth("  ", "", 25))); }, "stored new"},
      {"texts trimmed", "POST", kLogs, "",
       R"({"loggedAt":"2026-03-04T11:00:00.000Z","summary":"Slab poured","labourSummary":"6 on site"})",
       reply(200, R"({"id": "new"})"),
       [](ClientPtr c) {
         // Trimming covers the trailing newline as well as the spaces.
         return stored(CadixDailyLogApi(c).create("prj 1", fifth(" Slab poured\n", " 6 on site ", std::nullopt)));
       },
       "stored new"},
      {"a 204 without a body still succeeds", "POST", kLogs, "", R"({"loggedAt":"2026-03-04T11:00:00.000Z"})",
       reply(204), [](ClientPtr c) { return stored(CadixDailyLogApi(c).create("prj 1", fifth("", "", std::nullopt))); },
       "stored nothing"},
      {"a server failure is not retried", "POST", kLogs, "", R"({"loggedAt":"2026-03-04T11:00:00.000Z"})", reply(500),
       [](ClientPtr c) { return stored(CadixDailyLogApi(c).create("prj 1", fifth("", "", std::nullopt))); },
       "ServerError SERVER_ERROR"},
  });
}

TEST_F(CadixDailyLogApiTest, AnUpdateAlwaysSendsTheTextsAndTheEntrysCurrentLinks) {
  // Unlike a create, an update sends blank texts as empty strings, so a text can be cleared. The
  // link ids come from the existing entry, as the form data has none. A percentage of 0 is a value
  // and is sent; only an absent one is left out. A 200 with an array holds no record, so the
  // result is empty.
  runCases({
      {"blank texts go as empty", "PUT", kLog, "",
       R"({"loggedAt":"2026-03-04T11:00:00.000Z","summary":"","labourSummary":"","lineItemIds":["t1","t2"],)"
       R"("fileIds":["f1"]})",
       reply(200, R"({"id": "dl/1"})"),
       [](ClientPtr c) { return stored(CadixDailyLogApi(c).update(linkedEntry(), fifth(" ", "", std::nullopt))); },
       "stored dl/1"},
      {"a percentage back to 0", "PUT", kLog, "",
       R"({"loggedAt":"2026-03-04T11:00:00.000Z","summary":"Fixed","labourSummary":"","percentComplete":0,)"
       R"("lineItemIds":["t1","t2"],"fileIds":["f1"]})",
       reply(200, "[]"),
       [](ClientPtr c) { return stored(CadixDailyLogApi(c).update(linkedEntry(), fifth("Fixed", "", 0.0))); },
       "stored nothing"},
      {"a delete", "DELETE", kLog, "", "", reply(204),
       [](ClientPtr c) { return done(CadixDailyLogApi(c).remove("dl/1")); }, "done"},
  });
  // An unencoded slash would split the id into two path segments.
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/pm/daily-logs/dl%2F1");
}

TEST_F(CadixDailyLogApiTest, TheAddressSearchFormEncodesItsQueryAndReadsOnlyAnAddressesArray) {
  constexpr const char* kSearch = "/go-api/addresses/search";
  // In form encoding a space becomes '+' and '&' becomes %26; a bare '&' would end the query at
  // "14 Kurrajong". Elements that are no objects are skipped, and a reply of another shape gives
  // an empty list, not an error.
  runCases({
      {"addresses", "GET", kSearch, "q=14+Kurrajong+%26+Co", "",
       reply(200, R"({"addresses": [{"id": "a1"}, 5, {"id": "a2", "location": [-33.8, 151.0]}]})"),
       [](ClientPtr c) { return addresses(CadixDailyLogApi(c).searchSiteAddresses("14 Kurrajong & Co")); },
       "addresses: a1 a2"},
      {"a bare array", "GET", kSearch, "q=abc", "", reply(200, R"([{"id": "a1"}])"),
       [](ClientPtr c) { return addresses(CadixDailyLogApi(c).searchSiteAddresses("abc")); }, "addresses:"},
      {"an empty body", "GET", kSearch, "q=abc", "", reply(200),
       [](ClientPtr c) { return addresses(CadixDailyLogApi(c).searchSiteAddresses("abc")); }, "addresses:"},
      {"addresses that are no array", "GET", kSearch, "q=abc", "", reply(200, R"({"addresses": {"id": "a1"}})"),
       [](ClientPtr c) { return addresses(CadixDailyLogApi(c).searchSiteAddresses("abc")); }, "addresses:"},
  });
}

}  // namespace
}  // namespace cadix::daily_log_api_test
