/*
 * Runs sequences of navigations through the policy object and checks the decision for each one:
 * allow, cancel or open externally. The policy has state, so the same URL can be allowed once and
 * cancelled later, and the steps of a case have to run in order on one object. The decision also
 * depends on whether the main frame or a subframe navigates, on a user gesture, and on the child
 * URL given at construction.
 */
#include "app/widgets/interactive_html/interactive_html_navigation_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

using Decision = InteractiveHtmlNavigationDecision;

// Cases append "#part" to this for a move within the child, and "x" for a URL that merely begins
// the same way.
const std::string kChild = "data:text/html;charset=utf-8;base64,PHA+";

struct Step {
  InteractiveHtmlNavigation navigation;
  Decision decision;
};

// An empty child stands for a summary snapshot, which has no frame. loadStartedFirst puts the
// policy past its initial document before the first step, so that a case can begin in the later
// state.
struct PolicyCase {
  const char* label;
  std::optional<std::string> child;
  bool loadStartedFirst;
  std::vector<Step> steps;
};

// These two build a navigation of the main frame and of a subframe. The name main is legal here
// because the function sits in a namespace and is not the program's entry point.
InteractiveHtmlNavigation main(std::string url, bool gesture = false) { return {std::move(url), true, gesture}; }
InteractiveHtmlNavigation frame(std::string url, bool gesture = false) { return {std::move(url), false, gesture}; }

class InteractiveHtmlNavigationPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

TEST_P(InteractiveHtmlNavigationPolicyTest, DecidesEachNavigationInTurn) {
  // Each case gets a new policy, so nothing carries over from one case to the next.
  InteractiveHtmlNavigationPolicy policy(GetParam().child);
  if (GetParam().loadStartedFirst) policy.documentLoadStarted();
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    const Step& step = GetParam().steps[i];
    EXPECT_EQ(policy.handle(step.navigation), step.decision)
        << GetParam().label << ", step " << i << ": " << step.navigation.url.value_or("<none>");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InteractiveHtmlNavigationPolicyTest,
    ::testing::Values(
        PolicyCase{"the outer page then the child once",
                   kChild,
                   false,
                   {{main("about:blank"), Decision::Allow},
                    {frame(kChild), Decision::Allow},
                    {frame(kChild), Decision::Cancel},
                    {frame(kChild + "#part"), Decision::Allow}}},
        PolicyCase{"a fragment before the child loaded is cancelled",
                   kChild,
                   true,
                   {{frame(kChild + "#part"), Decision::Cancel}, {frame(kChild + "x"), Decision::Cancel}}},
        PolicyCase{"clicked web links leave for the browser",
                   kChild,
                   true,
                   {{frame("https://example.test/a", true), Decision::OpenExternally},
                    {frame("HTTP://example.test/", true), Decision::OpenExternally},
                    {main("https://example.test/a", true), Decision::OpenExternally}}},
        PolicyCase{"links without gesture, host or a web scheme are cancelled",
                   kChild,
                   true,
                   {{frame("https://example.test/a"), Decision::Cancel},
                    {frame("https:///path", true), Decision::Cancel},
                    {frame("mailto:a@example.test", true), Decision::Cancel},
                    {frame("custom-app://open", true), Decision::Cancel},
                    {frame("file:///etc/passwd", true), Decision::Cancel},
                    {InteractiveHtmlNavigation{std::nullopt, true, true}, Decision::Cancel}}},
        PolicyCase{"a second about:blank after the load started is cancelled",
                   kChild,
                   true,
                   {{main("about:blank"), Decision::Cancel}}},
        PolicyCase{"the initial document loads once",
                   kChild,
                   false,
                   {{main("about:blank"), Decision::Allow}, {main("data:text/html,x"), Decision::Cancel}}},
        PolicyCase{"a summary snapshot loads itself and no frame",
                   std::nullopt,
                   false,
                   {{main("about:blank"), Decision::Allow},
                    {frame("about:blank"), Decision::Cancel},
                    {frame(kChild), Decision::Cancel}}}));

// The child URL is accepted in the main frame too while the initial document is pending. That uses
// up the initial load, so about:blank, allowed as a first step elsewhere, is now cancelled.
TEST(InteractiveHtmlNavigationPolicyFlagsTest, TheChildInTheMainFrameEndsTheInitialDocument) {
  InteractiveHtmlNavigationPolicy policy(kChild);
  EXPECT_EQ(policy.handle(main(kChild)), Decision::Allow);
  EXPECT_FALSE(policy.initialDocument());
  EXPECT_EQ(policy.handle(main("about:blank")), Decision::Cancel);
}

}  // namespace
}  // namespace tessarel
