/*
 * Checks PromptApi::getPrompt against the fake backend and without any setup: decoding of a prompt
 * with its nested model setting, the error types for unusable answers, and the failure when no
 * global container exists.
 */
#include "shared/src/api/records/prompt_api.h"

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
  // The integers 1 and 3 in the JSON must read as the doubles 1.0 and 3.0 below.
  backend_.respond("GET", "/go-api/prompts/claim_summary", 200,
                   R"({"id":"p1","name":"claim_summary","temperature":1,"modelSetting":{"id":"m1","name":"n",)"
                   R"("modelName":"mn","modelType":"chat","inputCostPerMillionTokens":3}})");
  const Prompt prompt = runUntilComplete(PromptApi::getPrompt("claim_summary"));
  EXPECT_EQ(prompt.temperature, 1.0);
  ASSERT_TRUE(prompt.modelSetting);
  EXPECT_EQ(prompt.modelSetting->inputCostPerMillionTokens, 3.0);
  EXPECT_EQ(onlyRequest().headers.get("Authorization"), clientBearer());
}

TEST_F(PromptCallTest, ABodyThatIsNoObjectIsATypeErrorAndHttpErrorsPass) {
  // Status 200 does not suffice: an empty body and a list both lack the object a prompt is read
  // from.
  backend_.respond("GET", "/go-api/prompts/empty", 200, "");
  backend_.respond("GET", "/go-api/prompts/list", 200, "[]");
  backend_.respond("GET", "/go-api/prompts/missing", 404, "");
  (void)test::failureOf<JsonTypeError>(PromptApi::getPrompt("empty"));
  (void)test::failureOf<JsonTypeError>(PromptApi::getPrompt("list"));
  EXPECT_EQ(test::failureOf<ApiError>(PromptApi::getPrompt("missing")).code(), "HTTP_404");
}

// Uses no fixture, so no container is set up here. The error must arrive through the future, since
// a throw while the argument is evaluated would miss failureMessageOf.
TEST(PromptTest, WithoutTheGlobalContainerTheCallFailsWithTheStateError) {
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(PromptApi::getPrompt("claim_summary")),
            "Global provider container not initialized. Call initializeGlobalProviderContainer() first.");
}

}  // namespace
}  // namespace tessarel
