#include "app/services/api/custom_prompts_api.h"

#include <gtest/gtest.h>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::custom_prompts_api_test {
namespace {

using namespace test::api_test_names;

std::string promptsText(const std::vector<std::shared_ptr<CustomPrompt>>& prompts) {
  std::string text;
  for (const auto& prompt : prompts) {
    text += (text.empty() ? "" : ",") + prompt->id + "/" + prompt->name + "/" + prompt->content;
  }
  return text.empty() ? "empty" : text;
}

class CustomPromptsApiTest : public test::ApiClientTest {};

TEST_F(CustomPromptsApiTest, ListReadsThePromptsUnderTheirKey) {
  const auto list = [](ClientPtr c) { return described(CustomPromptsApi(c).listCustomPrompts(), promptsText); };
  const std::string path = "/go-api/custom-prompts";
  runCases({
      {"objects are decoded in order, missing texts empty", "GET", path, "", "",
       reply(200, R"({"customPrompts":[{"id":"p1","name":"Roof","content":"Check","createdAt":"2026-01-01T00:00:00Z"},)"
                  R"(7,{"id":"p2"}]})"),
       list, "p1/Roof/Check,p2//"},
      {"a missing list is an empty one", "GET", path, "", "", reply(200, "{}"), list, "empty"},
      {"a name that is no text is a decoding error", "GET", path, "", "",
       reply(200, R"({"customPrompts":[{"name":1}]})"), list, "JsonTypeError name"},
      {"a server failure passes on after the HTTP client's attempts", "GET", path, "", "", reply(502), list,
       "ServerError SERVER_ERROR", 3},
  });
}

}  // namespace
}  // namespace tessarel::custom_prompts_api_test
