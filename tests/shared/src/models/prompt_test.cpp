#include "shared/src/models/prompt.h"

#include <gtest/gtest.h>

#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/model_setting.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel {
namespace {

using test::runUntilComplete;

class PromptCallTest : public test::SignedInBackendTest {};

TEST_F(PromptCallTest, GetPromptReadsTheNamedPromptThroughTheClient) {
  backend_.respond("GET", "/go-api/prompts/claim_summary", 200,
                   R"({"id":"p1","name":"claim_summary","temperature":1,"modelSetting":{"id":"m1","name":"n",)"
                   R"("modelName":"mn","modelType":"chat","inputCostPerMillionTokens":3}})");
  const Prompt prompt = runUntilComplete(Prompt::getPrompt("claim_summary"));
  EXPECT_EQ(prompt.temperature, 1.0);
  ASSERT_TRUE(prompt.modelSetting);
  EXPECT_EQ(prompt.modelSetting->inputCostPerMillionTokens, 3.0);
  EXPECT_EQ(onlyRequest().headers.get("Authorization"), clientBearer());
}

TEST_F(PromptCallTest, ABodyThatIsNoObjectIsATypeErrorAndHttpErrorsPass) {
  backend_.respond("GET", "/go-api/prompts/empty", 200, "");
  backend_.respond("GET", "/go-api/prompts/list", 200, "[]");
  backend_.respond("GET", "/go-api/prompts/missing", 404, "");
  (void)test::failureOf<JsonTypeError>(Prompt::getPrompt("empty"));
  (void)test::failureOf<JsonTypeError>(Prompt::getPrompt("list"));
  EXPECT_EQ(test::failureOf<ApiError>(Prompt::getPrompt("missing")).code(), "HTTP_404");
}

TEST(PromptTest, WithoutTheGlobalContainerTheCallFailsWithTheStateError) {
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(Prompt::getPrompt("claim_summary")),
            "Global provider container not initialized. Call initializeGlobalProviderContainer() first.");
}

TEST(PromptTest, WritersLeaveOutUnsetFields) {
  const Prompt prompt = Prompt::fromJson(Json::parse(
      R"({"id":"p1","name":"n","maxTokens":100,"modelSetting":{"id":"m1","name":"n","modelName":"mn","modelType":"t",)"
      R"("createdAt":"2024-01-01T00:00:00Z"}})"));
  EXPECT_EQ(prompt.toJson().dump(),
            R"({"id":"p1","name":"n","modelSetting":{"id":"m1","name":"n","modelName":"mn","modelType":"t"},)"
            R"("maxTokens":100})");
  EXPECT_EQ(prompt.toMap().size(), 10U);
  EXPECT_EQ(prompt.modelSetting->toMap().size(), 12U);
}

TEST(PromptTest, RequiredKeysAndNumberTypesAreEnforced) {
  for (const char* wire :
       {R"({"id":"p1"})", R"({"id":"p1","name":"n","temperature":"1"})", R"({"id":"p1","name":"n","maxTokens":1.5})",
        R"({"id":"p1","name":"n","modelSetting":{"id":"m","name":"n","modelName":"x"}})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)Prompt::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

}  // namespace
}  // namespace tessarel
