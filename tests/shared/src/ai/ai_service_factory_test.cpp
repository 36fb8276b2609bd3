/*
 * Follows a prompt name from the backend's prompt record to a chat service, and on to the chat
 * request that service posts. The factory tests run the whole path against the fixture's fake
 * backend, so a reply has to be registered before the call that needs it. The chat service tests
 * start from a service made by hand and check its request body and how it turns bad replies into
 * errors. Failures are checked in two places: the error the future ends with, and the newest error
 * line in the telemetry buffer.
 */
#include "shared/src/ai/ai_service_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/ai/ai_service_config_builder.h"
#include "shared/src/ai/openai_chat_service.h"
#include "shared/src/models/prompt.h"
#include "tests/shared/src/ai/logged_errors.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

// The caches live for the whole process, so every test uses prompt names of its own.

namespace tessarel {
namespace {

using test::loggedErrors;

using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kChatPath = "/go-api/ai/chat";

// The parts are spliced in as raw JSON text without escaping, and extra must bring its own leading
// comma. With extra `,"temperature":0.4` the body reads
// `"name":"claim_summary","temperature":0.4,"modelSetting":{...}`; with the default the object has
// no temperature at all.
std::string promptBody(const std::string& name, const std::string& settingName, const std::string& modelName,
                       const std::string& extra = "") {
  return R"({"id":"p-)" + name + R"(","name":")" + name + R"(")" + extra + R"(,"modelSetting":{"id":"m1","name":")" +
         settingName + R"(","modelName":")" + modelName + R"(","modelType":"chat"}})";
}

class AIServiceFactoryTest : public test::SignedInBackendTest {
 protected:
  AIServiceFactoryTest() { test::useTelemetryInThisTest(); }

  // The message of the argument error the call fails with.
  template <class T>
  static std::string argumentErrorOf(platform::Future<T> call) {
    // Returning std::string copies the text out of what(), so the message outlives the error
    // object it came from.
    return test::failureOf<std::invalid_argument>(std::move(call)).what();
  }
};

TEST_F(AIServiceFactoryTest, TheServiceOfAPromptIsMadeOnceAndAsksTheBackendForItsModel) {
  backend_.respond("GET", "/go-api/prompts/claim_summary", 200,
                   promptBody("claim_summary", "summary-model", "gpt-large", R"(,"temperature":0.4)"));
  backend_.respond("POST", kChatPath, 200, R"({"content":"Water damage to the kitchen ceiling."})");
  const std::shared_ptr<AIServiceInterface> service =
      test::runUntilComplete(AIServiceFactory::createFromPromptName("claim_summary"));
  // The factory hands out the interface, and model() and temperature() are read through the
  // concrete class. The cast gives null for any other implementation, so the assertion has to stop
  // the test before the pointer is used.
  const auto* chat = dynamic_cast<const OpenAIChatService*>(service.get());
  ASSERT_NE(chat, nullptr);
  // The prompt carries both names, and the setting's own name wins over its modelName "gpt-large".
  EXPECT_EQ(chat->model(), "summary-model");
  EXPECT_EQ(chat->temperature(), 0.4);

  platform::Future<std::shared_ptr<AIServiceInterface>> again = AIServiceFactory::createFromPromptName("claim_summary");
  // Nothing has run the event loop since the call, so a ready future means the answer came without
  // a request. The next check compares pointers: the second caller shares the very same service
  // object, not an equal one.
  ASSERT_TRUE(again.isReady());
  EXPECT_EQ(again.get(), service);

  const AIResponse answer = test::runUntilComplete(service->getChatResponse({}, "", "Summarise the claim"));
  EXPECT_EQ(answer.content, "Water damage to the kitchen ceiling.");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/prompts/claim_summary"), 1U);
  ASSERT_EQ(backend_.requestCount("POST", kChatPath), 1U);
  const FakeRequest& sent = backend_.requests().back();
  // The empty history and empty system prompt add no entries, which leaves one user message. The
  // temperature is the 0.4 of the prompt record, carried through the configuration into the
  // request.
  EXPECT_EQ(sent.body, R"({"model":"summary-model","messages":[{"role":"user","content":"Summarise the claim"}],)"
                       R"("temperature":0.4})");
  EXPECT_EQ(sent.headers.get("Authorization"), clientBearer());
}

TEST_F(AIServiceFactoryTest, AMissingOrInvalidPromptFailsAndIsTriedAgainNextTime) {
  struct Case {
    const char* name;
    FakeResponse reply;
    std::string failure;
    std::string logged;
  };
  // Each case stops at a different point: the fetch itself fails, the prompt has no modelSetting,
  // or the setting's name is blank and its modelName empty. The caller sees "Prompt not found" for
  // the first and "Invalid prompt configuration" for the other two; the precise cause is found in
  // the log line.
  const std::vector<Case> cases = {
      {"missing_prompt", FakeResponse{.status = 404, .body = R"({"error":"No such prompt"})"},
       "Prompt not found: missing_prompt",
       "Failed to fetch prompt missing_prompt: ApiError: No such prompt (code: HTTP_404)"},
      {"modelless_prompt", FakeResponse{.body = R"({"id":"p9","name":"modelless_prompt"})"},
       "Invalid prompt configuration: modelless_prompt", "Prompt validation failed: missing modelSetting"},
      {"nameless_model", FakeResponse{.body = promptBody("nameless_model", " ", "")},
       "Invalid prompt configuration: nameless_model", "Prompt validation failed: missing logical model name"},
  };
  for (const Case& each : cases) {
    const std::string path = std::string("/go-api/prompts/") + each.name;
    // The handler answers both calls of the case, and it owns a copy of the reply, so it does not
    // depend on the loop's element.
    backend_.on("GET", path, [reply = each.reply](const FakeRequest&) { return reply; });
    EXPECT_EQ(argumentErrorOf(AIServiceFactory::createFromPromptName(each.name)), each.failure);
    EXPECT_EQ(loggedErrors().back(), each.logged) << each.name;
    EXPECT_EQ(argumentErrorOf(AIServiceFactory::createFromPromptName(each.name)), each.failure);
    // The missing prompt is fetched again; an invalid one comes from the prompt cache.
    EXPECT_EQ(backend_.requestCount("GET", path), std::string(each.name) == "missing_prompt" ? 2U : 1U) << each.name;
  }
}

TEST_F(AIServiceFactoryTest, TheBuilderMakesTheChatServiceOfAPromptsConfiguration) {
  // The prompt is parsed directly, so no backend takes part. Its setting name is empty, which
  // makes the model fall back to "gpt-small", and it has no temperature, which gives 1.0.
  const Prompt prompt = Prompt::fromJson(Json::parse(promptBody("built_prompt", "", "gpt-small")));
  const std::shared_ptr<AIServiceInterface> service = AIServiceConfigBuilder::buildFromPrompt(prompt);
  const auto* chat = dynamic_cast<const OpenAIChatService*>(service.get());
  ASSERT_NE(chat, nullptr);
  EXPECT_EQ(chat->model(), "gpt-small");
  EXPECT_EQ(chat->temperature(), 1.0);
}

class OpenAIChatServiceTest : public test::SignedInBackendTest {
 protected:
  OpenAIChatServiceTest() { test::useTelemetryInThisTest(); }

  // Both values reappear in the bodies expected below, so changing them here means changing those
  // texts too.
  OpenAIChatService service_{"summary-model", 0.7};
};

TEST_F(OpenAIChatServiceTest, TheRequestCarriesTheSystemPromptTheLastEightEntriesAndTheUserMessage) {
  std::vector<AIMessage> history;
  // Odd entries come from the user and even ones from the assistant. The leading space in each
  // text is deliberate input: it shows whether history entries are sent as they stand or trimmed.
  for (int i = 1; i <= 10; ++i) history.push_back({i % 2 == 0 ? "assistant" : "user", " entry " + std::to_string(i)});
  struct Case {
    const char* label;
    std::vector<AIMessage> history;
    std::string system;
    std::string user;
    std::string messages;
  };
  // The order is system prompt, history, user message. The limit of eight counts history alone: of
  // ten entries, 1 and 2 are dropped, 3 to 10 stay, and the user message follows as a ninth
  // element. Blank system and user texts produce no element, so a call with nothing to say yields
  // an empty array.
  const std::vector<Case> cases = {
      {"all three, trimmed but the history",
       {history.begin(), history.begin() + 1},
       "  Be brief. ",
       " Summarise \n",
       R"([{"role":"system","content":"Be brief."},{"role":"user","content":" entry 1"},)"
       R"({"role":"user","content":"Summarise"}])"},
      {"blank texts are left out", {}, " \n", "  ", "[]"},
      {"ten entries keep the last eight", history, "", "next",
       R"([{"role":"user","content":" entry 3"},{"role":"assistant","content":" entry 4"},)"
       R"({"role":"user","content":" entry 5"},{"role":"assistant","content":" entry 6"},)"
       R"({"role":"user","content":" entry 7"},{"role":"assistant","content":" entry 8"},)"
       R"({"role":"user","content":" entry 9"},{"role":"assistant","content":" entry 10"},)"
       R"({"role":"user","content":"next"}])"},
  };
  for (const Case& each : cases) {
    // The comparison is on the dumped text, so it fixes the order of the keys as well as their
    // values.
    EXPECT_EQ(service_.requestBody(each.history, each.system, each.user).dump(),
              R"({"model":"summary-model","messages":)" + each.messages + R"(,"temperature":0.7})")
        << each.label;
  }
}

TEST_F(OpenAIChatServiceTest, EveryFailureBecomesANetworkServiceErrorAndIsLogged) {
  struct Case {
    const char* label;
    FakeResponse reply;
    std::string cause;
  };
  // The first two cases fail by HTTP status. The last two replies are accepted as answers and fail
  // when they are read: a missing "content" is reported as null, and so is an empty body where an
  // object is expected.
  const std::vector<Case> cases = {
      {"a server error, not repeated", FakeResponse{.status = 500},
       "ServerError: Server error occurred. Please try again later. (code: SERVER_ERROR)"},
      {"a refused token", FakeResponse{.status = 403, .body = R"({"error":"Not allowed"})"},
       "AuthorizationError: Not allowed (code: FORBIDDEN)"},
      {"an answer without content", FakeResponse{.body = R"({"text":"x"})"},
       R"(JSON field "content": expected text, found null)"},
      {"an empty answer", FakeResponse{.body = ""}, R"(JSON field "AIResponse": expected object, found null)"},
  };
  for (const Case& each : cases) {
    // The requests of the previous case would otherwise be counted in the check for exactly one
    // post.
    backend_.clearRequests();
    backend_.on("POST", kChatPath, [reply = each.reply](const FakeRequest&) { return reply; });
    const OpenAIServiceError error = test::failureOf<OpenAIServiceError>(service_.getChatResponse({}, "", "hi"));
    EXPECT_EQ(error.message(), "Failed to get AI response: " + each.cause) << each.label;
    EXPECT_EQ(error.code(), "NETWORK_ERROR") << each.label;
    // The status stays empty even for the 500 and 403 replies; what is known of them survives in
    // the cause text within the message.
    EXPECT_EQ(error.status(), std::nullopt) << each.label;
    EXPECT_EQ(loggedErrors().back(), "❌ OpenAI API error: " + each.cause) << each.label;
    EXPECT_EQ(backend_.requestCount("POST", kChatPath), 1U) << each.label;
  }
}

TEST(OpenAIServiceErrorTest, TheTextFormNamesMessageCodeAndStatus) {
  // A missing status is spelled out as "none", so the text keeps the same shape with and without
  // one.
  EXPECT_STREQ(OpenAIServiceError("Failed to get AI response: x", "NETWORK_ERROR").what(),
               "OpenAIServiceError: Failed to get AI response: x (Code: NETWORK_ERROR, Status: none)");
  EXPECT_STREQ(OpenAIServiceError("Slow down", "RATE_LIMIT", 429).what(),
               "OpenAIServiceError: Slow down (Code: RATE_LIMIT, Status: 429)");
}

}  // namespace
}  // namespace tessarel
