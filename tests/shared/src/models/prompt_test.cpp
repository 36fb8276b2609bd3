/*
 * Checks that a prompt and its nested model setting write a reduced JSON form, while their field
 * maps keep a fixed size, and that bad input fails the decode.
 */
#include "shared/src/models/prompt.h"

#include <gtest/gtest.h>

#include "shared/src/models/model_setting.h"

namespace tessarel::prompt_test {
namespace {

TEST(PromptTest, WritersLeaveOutUnsetFields) {
  // The setting's createdAt is given here but expected to be missing from the output. maxTokens
  // moves behind modelSetting because the writer's key order applies, not the input's.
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
  // The last text lacks modelType inside modelSetting, so a required key missing from the nested
  // record fails the whole prompt.
  for (const char* wire :
       {R"({"id":"p1"})", R"({"id":"p1","name":"n","temperature":"1"})", R"({"id":"p1","name":"n","maxTokens":1.5})",
        R"({"id":"p1","name":"n","modelSetting":{"id":"m","name":"n","modelName":"x"}})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)Prompt::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

}  // namespace
}  // namespace tessarel::prompt_test
