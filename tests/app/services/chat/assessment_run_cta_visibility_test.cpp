/*
 * Tests the rule that decides whether the call to action to run an assessment is shown. One input
 * set known to show it is the base, and the cases change one or two fields of it to find what
 * hides it.
 */
#include "app/services/chat/assessment_run_cta_visibility.h"

#include <gtest/gtest.h>

namespace tessarel::assessment_run_cta_visibility_test {
namespace {

TEST(AssessmentRunCtaVisibilityTest, TheCallToActionShowsOnlyForAnAssessmentNotYetAnalysed) {
  const AssessmentRunCtaInputs fresh{.assessmentLoaded = true, .category = "FULLASSESSMENT"};
  // Works on a copy, so no case affects another and a failure points at the fields its lambda set.
  const auto with = [&](auto change) {
    AssessmentRunCtaInputs inputs = fresh;
    change(inputs);
    return inputs;
  };
  const struct {
    const char* label;
    AssessmentRunCtaInputs inputs;
    bool shown;
  } cases[] = {
      {"a fresh assessment", fresh, true},
      {"line items still loading or failed", with([](auto& i) { i.loadedLineItemCount.reset(); }), true},
      {"a loaded empty tree", with([](auto& i) { i.loadedLineItemCount = 0; }), true},
      {"a basic assessment in document mode", with([](auto& i) {
         // Document mode lifts the ban on the basic category; the same category without it is
         // hidden below.
         i.category = "BASICASSESSMENT";
         i.mode = ChatPanelMode::document;
       }),
       true},
      // Must hide.
      {"nothing loaded", with([](auto& i) { i.assessmentLoaded = false; }), false},
      {"a basic assessment in the ordinary chat", with([](auto& i) { i.category = "BASICASSESSMENT"; }), false},
      {"the chat has a message", with([](auto& i) { i.conversationHasMessages = true; }), false},
      {"the agent runs", with([](auto& i) { i.sessionRunning = true; }), false},
      {"one line item", with([](auto& i) { i.loadedLineItemCount = 1; }), false},
      {"a message in document mode", with([](auto& i) {
         // Document mode lifts the category rule alone: a message still hides the button.
         i.mode = ChatPanelMode::document;
         i.conversationHasMessages = true;
       }),
       false},
  };
  for (const auto& c : cases) EXPECT_EQ(isAssessmentRunCtaShown(c.inputs), c.shown) << c.label;
}

}  // namespace
}  // namespace tessarel::assessment_run_cta_visibility_test
