#include "app/services/providers/custom_prompts_provider.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::custom_prompts_provider_test {
namespace {

constexpr const char* kPath = "/go-api/custom-prompts";

class CustomPromptsProviderTest : public test::ProvidersTest {
 protected:
  static bool logged(const std::string& opening) {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.starts_with(opening); });
  }
};

TEST_F(CustomPromptsProviderTest, GivesTheCompanysPromptsInListOrder) {
  backend_.respond(
      "GET", kPath, 200,
      R"({"customPrompts":[{"id":"p1","name":"Roof","content":"Check the roof"},{"id":"p2","name":"Wet"}]})");
  const auto watching = watch(customPromptsProvider);
  const auto prompts = test::runUntilComplete(container_.future(customPromptsProvider));
  ASSERT_EQ(prompts.size(), 2U);
  EXPECT_EQ(prompts[0]->content, "Check the roof");
  EXPECT_EQ(prompts[1]->name, "Wet");
  EXPECT_EQ(prompts[1]->content, "");
  EXPECT_TRUE(logged("Fetching custom prompts"));
}

TEST_F(CustomPromptsProviderTest, AFailedFetchIsLoggedAndPassedOn) {
  backend_.respond("GET", kPath, 404, R"({"detail":"none"})");
  const auto watching = watch(customPromptsProvider);
  const auto error = test::apiFailureOf(container_.future(customPromptsProvider), std::chrono::minutes(1));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(logged("Failed to fetch custom prompts: "));
}

}  // namespace
}  // namespace tessarel::custom_prompts_provider_test
