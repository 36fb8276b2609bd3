/*
 * Covers listing, creating, updating and deleting custom prompts through CustomPromptsApi and the
 * fake backend. Listing decodes prompts into records, creating hands back the reply as Json, and
 * the other two writes yield only success or an error. The last steps look at the undecoded path,
 * which the table rows cannot tell apart from an unencoded one.
 */
#include "app/services/api/custom_prompts_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::custom_prompts_api_test {
namespace {

using namespace test::api_test_names;

// Times are printed in UTC, so an offset in the reply must be applied: 10:30 at +01:00 appears as
// 09:30. Missing texts leave nothing between the slashes, as in p2///.
std::string promptsText(const std::vector<std::shared_ptr<CustomPrompt>>& prompts) {
  std::string text;
  for (const auto& prompt : prompts) {
    text += (text.empty() ? "" : ",") + prompt->id + "/" + prompt->name + "/" + prompt->content + "/" +
            prompt->updatedAt.toIso8601Utc();
  }
  return text.empty() ? "empty" : text;
}

class CustomPromptsApiTest : public test::ApiClientTest {};

TEST_F(CustomPromptsApiTest, ListReadsThePromptsUnderTheirKey) {
  const auto list = [](ClientPtr c) { return described(CustomPromptsApi(c).listCustomPrompts(), promptsText); };
  const std::string path = "/go-api/custom-prompts";
  // The 7 between the two prompts is skipped, but a wrong-typed name or an unreadable time fails
  // the whole list. The trailing 3 on the 502 row is the number of requests expected, since the
  // HTTP client tries this GET again.
  runCases({
      {"objects are decoded in order, missing texts empty", "GET", path, "", "",
       reply(200, R"({"customPrompts":[{"id":"p1","name":"Roof","content":"Check","updatedAt":"2026-01-01T00:00:00Z"},)"
                  R"(7,{"id":"p2","name":null,"updatedAt":"2026-02-01T10:30:00+01:00"}]})"),
       list, "p1/Roof/Check/2026-01-01T00:00:00.000Z,p2///2026-02-01T09:30:00.000Z"},
      {"a missing list is an empty one", "GET", path, "", "", reply(200, "{}"), list, "empty"},
      {"a null list is an empty one", "GET", path, "", "", reply(200, R"({"customPrompts":null})"), list, "empty"},
      {"a name that is no text is a decoding error", "GET", path, "", "",
       reply(200, R"({"customPrompts":[{"name":1}]})"), list, "JsonTypeError name"},
      {"one time that is no date fails the whole list", "GET", path, "", "",
       reply(200, R"({"customPrompts":[{"id":"p1"},{"id":"p2","updatedAt":"yesterday"}]})"), list,
       "DateFormatError updatedAt"},
      {"a server failure passes on after the HTTP client's attempts", "GET", path, "", "", reply(502), list,
       "ServerError SERVER_ERROR", 3},
  });
}

// Success depends on the status and not on a body: 201, 202, 204 and an empty 200 are all
// accepted. A create without a body yields an empty object.
TEST_F(CustomPromptsApiTest, WritesSendNameAndContentAndTakeEveryTwoHundred) {
  const auto create = [](ClientPtr c) {
    return described(CustomPromptsApi(c).createCustomPrompt("Roof", "Check *all*"),
                     [](const Json& reply) { return reply.dump(); });
  };
  const auto update = [](ClientPtr c) { return done(CustomPromptsApi(c).updateCustomPrompt("p 1/x", "Wet", "Dry")); };
  const auto remove = [](ClientPtr c) { return done(CustomPromptsApi(c).deleteCustomPrompt("p1")); };
  const std::string body = R"({"name":"Roof","content":"Check *all*"})";
  runCases({
      {"create posts the two texts and gives the reply", "POST", "/go-api/custom-prompts", "", body,
       reply(201, R"({"id":"p9"})"), create, R"({"id":"p9"})"},
      {"a create accepted without a body is an empty reply", "POST", "/go-api/custom-prompts", "", body, reply(202),
       create, "{}"},
      {"update puts to the id as one segment", "PUT", "/go-api/custom-prompts/p 1/x", "",
       R"({"name":"Wet","content":"Dry"})", reply(204), update, "done"},
      {"delete answered without content succeeds", "DELETE", "/go-api/custom-prompts/p1", "", "", reply(204), remove,
       "done"},
      {"a refused delete is the HTTP client's error", "DELETE", "/go-api/custom-prompts/p1", "", "",
       reply(403, R"({"error":"no"})"), remove, "AuthorizationError FORBIDDEN"},
  });
  // Forgets the table's requests, so the count below covers this one update alone.
  backend_.clearRequests();
  backend_.respond("PUT", "/go-api/custom-prompts/p 1/x", 200, "");
  EXPECT_EQ(outcomeOf(update(client_)), "done");
  // Asserts rather than expects, because calling front on an empty list is undefined behaviour.
  ASSERT_EQ(backend_.requests().size(), 1U);
  // The raw path settles that the id is one segment: its space became %20 and its slash %2F.
  // Decoded, the same path would look like two segments.
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/custom-prompts/p%201%2Fx");
}

}  // namespace
}  // namespace tessarel::custom_prompts_api_test
