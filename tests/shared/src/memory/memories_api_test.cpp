// The memories client against the fake backend on loopback in virtual time: what each call sends, and which
// answers it refuses, with which message.

#include "shared/src/memory/memories_api.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/argument_error.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

constexpr const char* kMemoriesPath = "/go-api/memories";

// A complete, valid memory as the server sends it, so a test can spoil one field, such as a blank
// name, and know that field caused the failure.
Json wireMemory(const std::string& uid, const std::string& name) {
  return Json{{"uid", uid},
              {"name", name},
              {"content", "Prefer Colorbond."},
              {"createdAt", "2026-05-01T10:00:00Z"},
              {"updatedAt", "2026-05-01T10:00:00Z"}};
}

// The outcome as text: the uids and names of the memories, "done", or the failure's message (an argument
// error's own message, a FormatError's what()).
std::string memoriesOutcome(const std::exception_ptr& failure) {
  // Rethrowing is the way to get at the type behind an exception_ptr. Inside the last handler
  // std::current_exception() is that same failure, passed on for the shared helper to describe.
  try {
    std::rethrow_exception(failure);
  } catch (const platform::ArgumentError& error) {
    return "argument " + error.message();
  } catch (const FormatError& error) {
    return error.what();
  } catch (...) {
    return test::failureText(std::current_exception());
  }
}

// Flattens the list into one string, so success and failure can be compared in the same way; an
// empty list gives just "listed". A failed listing throws at the co_await and so ends up in the
// returned future. The parameter is taken by value, which keeps it in the coroutine's frame while
// it is suspended.
Future<std::string> listedNames(Future<std::vector<Memory>> listing) {
  const std::vector<Memory> memories = co_await listing;
  std::string names = "listed";
  for (const Memory& memory : memories) names += " " + memory.name;
  co_return names;
}

Future<std::string> memoryName(Future<Memory> reading) {
  const Memory memory = co_await reading;
  co_return "memory " + memory.uid + " " + memory.name;
}

class MemoriesApiTest : public test::ApiClientTest {
 protected:
  // The result is a temporary that lives to the end of the full expression. In
  // outcome(listedNames(api().list(...))) it therefore outlasts the whole run of the future.
  MemoriesApi api() const { return MemoriesApi(client_); }

  // Arguments are evaluated before the try block is entered, so only failures carried by the
  // future become text. An exception thrown directly by a call such as create() would escape to
  // the test.
  std::string outcome(Future<std::string> running) {
    try {
      return test::runUntilComplete(running, 10s);
    } catch (...) {
      return memoriesOutcome(std::current_exception());
    }
  }

  // Answers GET of one memory with that memory.
  void serveMemory(const std::string& decodedPath, const std::string& uid) {
    // The name "read back" differs from the "roof" that the tests send, so an outcome containing
    // it proves that the memory came from this GET and not from the values sent.
    backend_.respond("GET", decodedPath, 200, wireMemory(uid, "read back").dump());
  }
};

TEST_F(MemoriesApiTest, ListingSendsTheScopeAndOnlyANonEmptyAssessmentUid) {
  const Json two{{"memories", Json::array({wireMemory("m-1", "roof-materials"), wireMemory("m-2", "tiles")})}};
  backend_.respond("GET", kMemoriesPath, 200, two.dump());
  const struct {
    MemoryQuery query;
    std::string sentQuery;
  } cases[] = {
      {MemoryQuery{MemoryScope::user, std::nullopt}, "scope=user"},
      {MemoryQuery{MemoryScope::user, ""}, "scope=user"},
      {MemoryQuery{MemoryScope::company, std::nullopt}, "scope=company"},
      {MemoryQuery{MemoryScope::assessment, "asm 1"}, "scope=assessment&assessment_uid=asm+1"},
  };
  for (const auto& row : cases) {
    // Requests pile up across rows; without this the count of one below would hold for the first
    // row only.
    backend_.clearRequests();
    EXPECT_EQ(outcome(listedNames(api().list(row.query))), "listed roof-materials tiles");
    ASSERT_EQ(backend_.requests().size(), 1U);
    // The space in "asm 1" must arrive as a plus sign, and an empty uid must leave no
    // assessment_uid parameter behind.
    EXPECT_EQ(backend_.requests()[0].query, row.sentQuery);
  }
}

// In the last row the first memory is valid and the second has a blank name; the expected outcome
// is the error alone, not a list of one. A body that isn't an object gets a different message from
// an object without a usable array.
TEST_F(MemoriesApiTest, AListThatLacksItsArrayOrHoldsOneBadMemoryFailsWhole) {
  const struct {
    const char* label;
    std::string body;
    std::string outcome;
  } cases[] = {
      {"an empty array", R"({"memories":[]})", "listed"},
      {"no memories", R"({"items":[]})", "listMemories response missing memories"},
      {"memories null", R"({"memories":null})", "listMemories response missing memories"},
      {"memories an object", R"({"memories":{}})", "listMemories response missing memories"},
      {"a body that is an array", "[]", "listMemories response must be a JSON object"},
      {"an empty body", "", "listMemories response must be a JSON object"},
      {"a name of blanks", Json{{"memories", Json::array({wireMemory("m-1", "ok"), wireMemory("m-2", "  ")})}}.dump(),
       "Memory.name must be a non-empty string"},
  };
  for (const auto& row : cases) {
    backend_.respond("GET", kMemoriesPath, 200, row.body);
    EXPECT_EQ(outcome(listedNames(api().list({MemoryScope::user}))), row.outcome) << row.label;
  }
}

// The first row answers with both "id" and "uid" and expects m-9, so "id" takes precedence. With
// neither, the read back has no uid to ask for and fails as an argument error. When the read back
// itself fails, the memory is made up from the answered uid and the trimmed name, since the server
// has already stored it.
TEST_F(MemoriesApiTest, CreatingPostsTrimmedValuesThenReadsTheAnswersIdBack) {
  const struct {
    const char* label;
    MemoryQuery query;
    std::string answer;
    std::string sent;
    std::string outcome;
  } cases[] = {
      {"an assessment's, answered with an id",
       {MemoryScope::assessment, "asm-1"},
       R"({"id":"m-9","uid":"x"})",
       R"({"scope":"assessment","name":"roof","content":"Tiles.","assessment_uid":"asm-1"})",
       "memory m-9 read back"},
      {"the user's, answered with a uid only",
       {MemoryScope::user},
       R"({"uid":"m-8"})",
       R"({"scope":"user","name":"roof","content":"Tiles."})",
       "memory m-8 read back"},
      {"answered with neither",
       {MemoryScope::company},
       R"({"ok":true})",
       R"({"scope":"company","name":"roof","content":"Tiles."})",
       "argument uid is required"},
      {"stored, and its read back failed: still done",
       {MemoryScope::user},
       R"({"uid":"m-gone"})",
       R"({"scope":"user","name":"roof","content":"Tiles."})",
       "memory m-gone roof"},
      {"refused in a 2xx body",
       {MemoryScope::user},
       R"({"success":false,"error":"Too many memories"})",
       R"({"scope":"user","name":"roof","content":"Tiles."})",
       "RefusedError REFUSED"},
  };
  // The read routes are set once for all rows; only the POST answer changes inside the loop.
  backend_.respond("GET", "/go-api/memories/m-gone", 500, R"({"error":"down"})");
  serveMemory("/go-api/memories/m-9", "m-9");
  serveMemory("/go-api/memories/m-8", "m-8");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.clearRequests();
    backend_.respond("POST", kMemoriesPath, 201, row.answer);
    // Content comes first and name second, both strings, so swapping them would still compile; the
    // expected body would catch it.
    EXPECT_EQ(outcome(memoryName(api().create("  Tiles.\n", " roof ", row.query))), row.outcome);
    ASSERT_FALSE(backend_.requests().empty());
    // Only the first request is examined, because a successful create is followed by a GET.
    EXPECT_EQ(backend_.requests()[0].method, "POST");
    EXPECT_EQ(backend_.requests()[0].body, row.sent);
  }
  // Nothing clears the log after this point, so an unchanged count shows that both refusals came
  // before any request was made.
  const std::size_t sent = backend_.requests().size();
  EXPECT_EQ(outcome(memoryName(api().create(" \n ", "roof", {MemoryScope::user}))), "argument content is required");
  EXPECT_EQ(outcome(memoryName(api().create("Tiles.", "  ", {MemoryScope::user}))), "argument name is required");
  EXPECT_EQ(backend_.requests().size(), sent) << "a refused value sends nothing";
}

// The uid "m/1" holds a slash on purpose. The backend matches the decoded path, while rawPath
// shows whether the slash travelled as %2F; sent bare, it would split the uid into two segments.
TEST_F(MemoriesApiTest, UpdateAndDeleteNeedTheBooleanOkAndSendTheUidAsOneSegment) {
  const std::string onePath = "/go-api/memories/m/1";
  serveMemory(onePath, "m/1");
  const struct {
    const char* answer;
    std::string updated;
    std::string deleted;
  } cases[] = {
      {R"({"ok":true})", "memory m/1 read back", "done"},
      {R"({"ok":"true"})", "updateMemory response missing success confirmation",
       "deleteMemory response missing success confirmation"},
      {R"({"ok":false})", "updateMemory response missing success confirmation",
       "deleteMemory response missing success confirmation"},
      {"", "updateMemory response missing success confirmation", "deleteMemory response missing success confirmation"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.answer);
    backend_.respond("PUT", onePath, 200, row.answer);
    backend_.respond("DELETE", onePath, 200, row.answer);
    backend_.clearRequests();
    // A confirmed update returns "read back" and not the "roof" it sent, so the result comes from
    // a GET after the PUT. The padded uid must be trimmed as well.
    EXPECT_EQ(outcome(memoryName(api().update(" m/1 ", " New text ", " roof "))), row.updated);
    EXPECT_EQ(outcome(test::done(api().delete_("m/1"))), row.deleted);
    // A confirmed update adds a GET between the PUT and the DELETE, so the number of requests
    // varies by row. The checks therefore use the first and last entries.
    ASSERT_GE(backend_.requests().size(), 2U);
    const test::FakeRequest& put = backend_.requests().front();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.rawPath, "/go-api/memories/m%2F1");
    EXPECT_EQ(put.body, R"({"name":"roof","content":"New text"})");
    EXPECT_EQ(backend_.requests().back().method, "DELETE");
    EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/memories/m%2F1");
  }
  backend_.clearRequests();
  // A blank uid must be refused locally; the log was just cleared, so it has to stay empty.
  EXPECT_EQ(outcome(test::done(api().delete_("  "))), "argument uid is required");
  EXPECT_EQ(outcome(memoryName(api().get(""))), "argument uid is required");
  EXPECT_TRUE(backend_.requests().empty());
}

// The 403 body has no "memories" either, yet the outcome is the authorization error and not the
// missing-memories message, so the status is judged before the body's shape.
TEST_F(MemoriesApiTest, AFailedStatusReachesTheCallerAsTheClientsError) {
  backend_.respond("GET", kMemoriesPath, 403, R"({"error":"no"})");
  EXPECT_EQ(outcome(listedNames(api().list({MemoryScope::company}))), "AuthorizationError FORBIDDEN");
}

}  // namespace
}  // namespace tessarel
