/*
 * Checks how a prompt is turned into the configuration of an AI service, in the steps fetch,
 * validate and build. Prompts made in memory drive validation, building and the task type lookup,
 * while the fetch tests go through the fake backend. Validation answers with a bool and a log
 * line, whereas building throws for the same defects. Fetched prompts and built configurations are
 * both kept in caches that the tests share, so reusing a name or id changes what a later test
 * gets.
 */
#include "shared/src/ai/prompt_config_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/src/models/model_setting.h"
#include "tests/shared/src/ai/logged_errors.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

// The caches live for the whole process, so every test uses prompt names and ids of its own.

namespace tessarel {
namespace {

using test::loggedErrors;

// The values go straight into the fields, untrimmed and unchecked. A null setting stands for a
// prompt without a model, and a missing temperature stays distinct from 0.0.
Prompt promptOf(std::string id, std::string name, std::shared_ptr<ModelSetting> setting,
                std::optional<double> temperature = std::nullopt) {
  Prompt prompt;
  prompt.id = std::move(id);
  prompt.name = std::move(name);
  prompt.modelSetting = std::move(setting);
  prompt.temperature = temperature;
  return prompt;
}

std::shared_ptr<ModelSetting> settingOf(std::string name, std::string modelName) {
  auto setting = std::make_shared<ModelSetting>();
  setting->name = std::move(name);
  setting->modelName = std::move(modelName);
  return setting;
}

class PromptConfigServiceTest : public testing::Test {
 protected:
  PromptConfigServiceTest() { test::useTelemetryInThisTest(); }
};

TEST_F(PromptConfigServiceTest, APromptNamesAModelThroughItsSettingsNameOrModelName) {
  struct Case {
    const char* label;
    Prompt prompt;
    bool valid;
    std::vector<std::string> logged;
  };
  // One non-blank name is enough, whichever of the two it is. Names made of white space count as
  // missing: " " with "gpt-large" passes, " " with a tab does not.
  const std::vector<Case> cases = {
      {"a logical name", promptOf("v1", "p", settingOf("summary", "")), true, {}},
      {"a model name only", promptOf("v2", "p", settingOf(" ", "gpt-large")), true, {}},
      {"no setting", promptOf("v3", "p", nullptr), false, {"Prompt validation failed: missing modelSetting"}},
      {"blank names",
       promptOf("v4", "p", settingOf(" ", "\t")),
       false,
       {"Prompt validation failed: missing logical model name"}},
  };
  for (const Case& each : cases) {
    // The buffer still holds the errors of earlier cases, so its size is noted first and just the
    // messages added after it are compared. If it held one message before and two after, the
    // second alone is checked; a valid prompt must add none. This works as long as the buffer does
    // nothing but grow between the two reads.
    const std::size_t before = loggedErrors().size();
    EXPECT_EQ(PromptConfigService::validatePromptForAI(each.prompt), each.valid) << each.label;
    const std::vector<std::string> errors = loggedErrors();
    EXPECT_EQ(std::vector<std::string>(errors.begin() + static_cast<std::ptrdiff_t>(before), errors.end()), each.logged)
        << each.label;
  }
}

TEST_F(PromptConfigServiceTest, TheConfigurationTakesTheLogicalModelAndTheTemperature) {
  struct Case {
    const char* label;
    Prompt prompt;
    std::string text;
  };
  // The prompts share a name but have ids of their own. With one id for all three, the second and
  // third would get the first one's cached configuration.
  const std::vector<Case> cases = {
      {"the setting's name, trimmed", promptOf("c1", "claim_summary", settingOf(" summary ", "gpt-large"), 0.4),
       "AIServiceConfig(provider: v1, model: summary, temp: 0.4)"},
      {"a blank name falls back to the model name", promptOf("c2", "claim_summary", settingOf("  ", " gpt-large ")),
       "AIServiceConfig(provider: v1, model: gpt-large, temp: 1.0)"},
      {"a temperature of zero is kept", promptOf("c3", "claim_summary", settingOf("m", ""), 0.0),
       "AIServiceConfig(provider: v1, model: m, temp: 0.0)"},
  };
  for (const Case& each : cases) {
    const AIServiceConfig config = PromptConfigService::buildServiceConfig(each.prompt);
    // An unset temperature becomes 1.0, while an explicit 0.0 must come through as 0.0, so the
    // default may depend on whether a value is present and not on whether it is zero.
    EXPECT_EQ(config.toString(), each.text) << each.label;
    EXPECT_EQ(config.provider, "v1") << each.label;
  }
}

TEST_F(PromptConfigServiceTest, APromptWithoutAModelIsAnArgumentError) {
  const std::vector<std::pair<Prompt, std::string>> cases = {
      {promptOf("e1", "claim_summary", nullptr), R"(Prompt "claim_summary" must have a modelSetting configured)"},
      {promptOf("e2", "claim_summary", settingOf(" ", "")),
       R"(Prompt "claim_summary" modelSetting must have a logical model name)"},
  };
  for (const auto& [prompt, message] : cases) {
    // Catching by hand allows the message to be compared. A build that returns reaches
    // ADD_FAILURE, and an exception of another type leaves the loop and fails the test.
    try {
      (void)PromptConfigService::buildServiceConfig(prompt);
      ADD_FAILURE() << "built for " << message;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
  // A failed build is not cached: the same prompt, mended, builds.
  EXPECT_EQ(PromptConfigService::buildServiceConfig(promptOf("e1", "claim_summary", settingOf("m", ""))).model, "m");
}

TEST_F(PromptConfigServiceTest, ASecondBuildOfTheSameNameAndIdIsTheCachedConfiguration) {
  (void)PromptConfigService::buildServiceConfig(promptOf("k1", "cached", settingOf("first", ""), 0.2));
  // The cache key is made of name and id, and the setting and temperature play no part in it. So
  // k1 with "second" and 0.9 still gives "first" and 0.2, while k2 under the same name builds
  // afresh. An edited prompt that keeps its name and id therefore goes on using the old
  // configuration.
  EXPECT_EQ(PromptConfigService::buildServiceConfig(promptOf("k1", "cached", settingOf("second", ""), 0.9)).toString(),
            "AIServiceConfig(provider: v1, model: first, temp: 0.2)");
  EXPECT_EQ(PromptConfigService::buildServiceConfig(promptOf("k2", "cached", settingOf("second", ""), 0.9)).toString(),
            "AIServiceConfig(provider: v1, model: second, temp: 0.9)");
  // Even a prompt that has lost its model is given the configuration cached under its key.
  EXPECT_EQ(PromptConfigService::buildServiceConfig(promptOf("k1", "cached", nullptr)).model, "first");
}

TEST(PromptUsageTaskTypeTest, TheFirstWordOfTheNameThatMatchesDecides) {
  // Matching ignores case and finds a word anywhere in the name. The results follow a fixed
  // priority of measurement, then rewrite, then image, not the position in the name:
  // "image_measurement_rewrite" begins with image and still gives IMAGE_MEASUREMENT. The whole
  // word is needed, so "measure" falls through to AGENT_CHAT, as does an empty name.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"claim_summary", "AGENT_CHAT"},
      {"Image_Measurement", "IMAGE_MEASUREMENT"},
      {"  MEASUREMENT  ", "IMAGE_MEASUREMENT"},
      {"image_measurement_rewrite", "IMAGE_MEASUREMENT"},
      {"text_REWRITE", "TEXT_REWRITE"},
      {"rewrite_image_caption", "TEXT_REWRITE"},
      {"image_tags", "IMAGE_PROCESS"},
      {"", "AGENT_CHAT"},
      {"measure", "AGENT_CHAT"},
  };
  for (const auto& [name, type] : cases) EXPECT_EQ(PromptConfigService::usageTaskTypeForPrompt(name), type) << name;
}

// Unlike the tests above, these call getPrompt, which needs the signed-in backend of this base
// class.
class PromptFetchTest : public test::SignedInBackendTest {
 protected:
  PromptFetchTest() { test::useTelemetryInThisTest(); }
};

TEST_F(PromptFetchTest, APromptIsFetchedOnceAndThenServedFromTheCache) {
  backend_.respond("GET", "/go-api/prompts/fetched_once", 200,
                   R"({"id":"p1","name":"fetched_once","temperature":0.5,)"
                   R"("modelSetting":{"id":"m1","name":"summary","modelName":"gpt","modelType":"chat"}})");
  const std::optional<Prompt> first = test::runUntilComplete(PromptConfigService::getPrompt("fetched_once"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->temperature, 0.5);
  platform::Future<std::optional<Prompt>> second = PromptConfigService::getPrompt("fetched_once");
  // The event loop has not run since the call, so being ready already shows that the prompt came
  // from the cache.
  ASSERT_TRUE(second.isReady());
  ASSERT_TRUE(second.get());
  EXPECT_EQ(second.get()->id, "p1");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/prompts/fetched_once"), 1U);
  EXPECT_EQ(backend_.requests().front().headers.get("Authorization"), clientBearer());
}

TEST_F(PromptFetchTest, AFailedFetchIsLoggedGivesNoneAndIsNotCached) {
  // The replies are given out in order, the 404 first and the prompt second. The second has no
  // modelSetting and is still returned, since fetching does not apply the check that
  // validatePromptForAI makes.
  backend_.script("GET", "/go-api/prompts/flaky_prompt",
                  {test::FakeResponse{.status = 404, .body = R"({"error":"No such prompt"})"},
                   test::FakeResponse{.status = 200, .body = R"({"id":"p2","name":"flaky_prompt"})"}});
  // A failed fetch ends as an empty optional, not as an exception, so callers have to test the
  // result; the reason is in the log alone.
  EXPECT_EQ(test::runUntilComplete(PromptConfigService::getPrompt("flaky_prompt")), std::nullopt);
  EXPECT_EQ(loggedErrors().back(), "Failed to fetch prompt flaky_prompt: ApiError: No such prompt (code: HTTP_404)");
  const std::optional<Prompt> again = test::runUntilComplete(PromptConfigService::getPrompt("flaky_prompt"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->id, "p2");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/prompts/flaky_prompt"), 2U);
}

TEST_F(PromptFetchTest, AReplyThatIsNoPromptCountsAsAFailedFetch) {
  // The status is 200 and the body is valid JSON, but a list cannot be read as a prompt. The
  // failure takes the same way out as an HTTP error.
  backend_.respond("GET", "/go-api/prompts/listed", 200, "[]");
  EXPECT_EQ(test::runUntilComplete(PromptConfigService::getPrompt("listed")), std::nullopt);
  // Just the prefix is fixed here; the rest is the reading error's own text, which is printed if
  // the check fails.
  EXPECT_TRUE(loggedErrors().back().starts_with("Failed to fetch prompt listed: ")) << loggedErrors().back();
}

}  // namespace
}  // namespace tessarel
