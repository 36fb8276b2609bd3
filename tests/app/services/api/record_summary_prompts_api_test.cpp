/*
 * Checks how RecordSummaryPromptsApi lists prompts: rows pair a canned reply with the text that
 * the decoded list or the resulting error should give.
 */
#include "app/services/api/record_summary_prompts_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::record_summary_prompts_api_test {
namespace {

using namespace test::api_test_names;

// Slashes separate the three texts, so missing ones remain visible: a prompt with only the name n2
// reads "n2//".
std::string promptsText(const std::vector<std::shared_ptr<RecordSummaryPrompt>>& prompts) {
  std::string text;
  for (const auto& prompt : prompts) {
    text += (text.empty() ? "" : ",") + prompt->name + "/" + prompt->title + "/" + prompt->description;
  }
  return text.empty() ? "empty" : text;
}

class RecordSummaryPromptsApiTest : public test::ApiClientTest {};

TEST_F(RecordSummaryPromptsApiTest, ListReadsThePromptsUnderTheirKey) {
  const auto list = [](ClientPtr c) { return described(RecordSummaryPromptsApi(c).listSummaryPrompts(), promptsText); };
  const std::string path = "/go-api/records/summary-prompts";
  // A non-object entry is skipped, but an object with a wrongly typed field fails the whole list.
  // The closing 3 in the 502 row is the number of attempts expected before the error is passed on.
  runCases({
      {"objects are decoded in order, other entries skipped", "GET", path, "", "",
       reply(200, R"({"prompts":[{"name":"n1","title":"T","description":"D"},3,{"name":"n2"}]})"), list, "n1/T/D,n2//"},
      {"an empty object is an empty list", "GET", path, "", "", reply(200, "{}"), list, "empty"},
      {"prompts that are no list are a decoding error", "GET", path, "", "", reply(200, R"({"prompts":{}})"), list,
       "JsonTypeError prompts"},
      {"a prompt with a number as title is a decoding error", "GET", path, "", "",
       reply(200, R"({"prompts":[{"title":1}]})"), list, "JsonTypeError title"},
      {"a server failure passes on after the HTTP client's attempts", "GET", path, "", "", reply(502), list,
       "ServerError SERVER_ERROR", 3},
  });
}

}  // namespace
}  // namespace tessarel::record_summary_prompts_api_test
