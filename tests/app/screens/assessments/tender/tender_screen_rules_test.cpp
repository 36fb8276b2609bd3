/*
 * Checks the tender screen's decisions as plain functions of their inputs, without a window or a
 * backend. The cases follow a visit: what the user may do, whether the start waits for line items,
 * which file the chat is given, and where a citation leads. A citation is decided in two steps, as
 * a jump result or a link is first turned into an action and the action then into its toast text.
 * Tests share no state, so they can run in any order.
 */
#include "app/screens/assessments/tender/tender_screen_rules.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/screens/assessments/tender/tender_tab_rules.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item_citation.h"

namespace tessarel::tender_screen_rules_test {
namespace {

// The four flags stand in the order in which of() takes them, so a row reads like the call.
struct AccessCase {
  const char* name;
  bool snapshot, canEditAssessment, canEditAssessments, hasFiles;
  TenderScreenAccess expected;
};

// In these rows the first expected flag needs the right on this assessment and no snapshot. The
// second needs files, either of the two rights and no snapshot. So the general right with files
// gives {false, true}, and a snapshot turns both off even for an editor.
TEST(TenderScreenAccess, EditRightsAndChatFollowSnapshotRightsAndFiles) {
  const AccessCase cases[] = {
      {"editor with files", false, true, false, true, {true, true}},
      {"editor without files", false, true, false, false, {true, false}},
      {"general right only", false, false, true, true, {false, true}},
      {"no right at all", false, false, false, true, {false, false}},
      {"snapshot of an editor", true, true, true, true, {false, false}},
  };
  for (const AccessCase& each : cases) {
    SCOPED_TRACE(each.name);
    EXPECT_EQ(TenderScreenAccess::of(each.snapshot, each.canEditAssessment, each.canEditAssessments, each.hasFiles),
              each.expected);
  }
}

// An intent counts only if it opens the chat: `question` has an id but openChat false, so the
// start still waits as if there were no intent. Files alone are enough to end the wait.
TEST(TenderStartUp, WaitsForTheLineItemsOnlyWithoutFilesAndWithoutAChatIntent) {
  const AssessmentChatIntent chat{.openChat = true};
  const AssessmentChatIntent question{.openChat = false, .questionId = "q7"};
  EXPECT_TRUE(waitsForLineItemsAtStart(false, std::nullopt));
  EXPECT_TRUE(waitsForLineItemsAtStart(false, question));
  EXPECT_FALSE(waitsForLineItemsAtStart(false, chat));
  EXPECT_FALSE(waitsForLineItemsAtStart(true, std::nullopt));
}

// The blanks around " q7 " are trimmed, and a question on its own sets openChat, which is why the
// start does not wait here either.
TEST(TenderStartUp, AQuestionInTheRouteOpensTheChatWithItFocused) {
  const auto intent = AssessmentChatIntent::fromQueryParameters({{"question", " q7 "}});
  ASSERT_TRUE(intent);
  EXPECT_TRUE(intent->openChat);
  EXPECT_EQ(intent->questionId, "q7");
  EXPECT_FALSE(waitsForLineItemsAtStart(false, intent));
}

// The null stands where the stored object would go; the rules tested here get by with the id and
// the name.
std::shared_ptr<AssessmentFile> fileNamed(std::string id, std::optional<std::string> name) {
  return std::make_shared<AssessmentFile>(nullptr, std::move(id), std::move(name));
}

TEST(TenderChatContext, CarriesTheMeasuredImageOrTheFileOpenOnTheMeasureTab) {
  TenderAssessmentState state;
  state.selectedFile = fileNamed("f1", "Plan.pdf");
  state.selectedPage = 2;
  state.currentTabIndex = 1;
  // selectedPage counts from 0 and the chat's page from 1, so 2 becomes 3.
  EXPECT_EQ(TenderChatContext::of(state), (TenderChatContext{false, "f1", 3}));

  state.currentTabIndex = 7;  // Reports: the chat carries no file.
  EXPECT_EQ(TenderChatContext::of(state), TenderChatContext{});

  state.measurementFile = fileNamed("img", std::nullopt);
  state.measurementPage = 0;
  // Measuring wins over the tab: index 7 gave no file just above, yet the measured image is
  // carried. Its page goes through unchanged, 0 staying 0, unlike the selected page.
  EXPECT_EQ(TenderChatContext::of(state), (TenderChatContext{true, "img", 0}));
  EXPECT_EQ(measurementTitle(state), "Measure — Image");
  state.measurementFile = fileNamed("img", "Roof.png");
  EXPECT_EQ(measurementTitle(state), "Measure — Roof.png");

  // The file is still set, so this shows that measuring needs the page as well.
  state.measurementPage.reset();
  EXPECT_FALSE(isMeasuring(state));
}

// In the narrow bar the preview sits at 4 but records 1, and Reports sits at 8 but records 7. A
// tab that yields nullopt leaves the recorded number alone.
TEST(TenderChatContext, TheNarrowChatTabKeepsTheTabTheUserCameFrom) {
  // Preview → Chat: the chat page records nothing, so the recorded 1 (and its file) stays.
  const TenderTabLayout narrow{.narrow = true, .todosVisible = false};
  EXPECT_EQ(narrow.recordedTab(*narrow.indexOf(TenderPage::estimation)), 1);
  EXPECT_EQ(narrow.recordedTab(*narrow.indexOf(TenderPage::chat)), std::nullopt);
  EXPECT_EQ(narrow.recordedTab(*narrow.indexOf(TenderPage::reports)), 7);
}

LineItemCitation citation(std::optional<std::string> fileId, std::optional<std::string> url) {
  LineItemCitation each;
  each.fileId = std::move(fileId);
  each.sourceUrl = std::move(url);
  return each;
}

// Only an address without a file leaves the workspace. An empty string counts as absent on both
// sides, so ("", "") jumps while ("", address) does not.
TEST(TenderCitations, AFileOrNoAddressJumpsInTheWorkspace) {
  EXPECT_TRUE(citationJumpsInWorkspace(citation("f1", std::nullopt)));
  EXPECT_TRUE(citationJumpsInWorkspace(citation("f1", "https://example.test")));
  EXPECT_TRUE(citationJumpsInWorkspace(citation(std::nullopt, std::nullopt)));
  EXPECT_TRUE(citationJumpsInWorkspace(citation("", "")));
  EXPECT_FALSE(citationJumpsInWorkspace(citation(std::nullopt, "https://example.test/spec")));
  EXPECT_FALSE(citationJumpsInWorkspace(citation("", "https://example.test/spec")));
}

// missingFile is the one result that also depends on the citation: "f9" can still be opened by its
// id, while a blank "  " cannot and gets a toast.
TEST(TenderCitations, EachJumpResultHasItsAction) {
  struct Case {
    CitationJumpResult result;
    std::optional<std::string> fileId;
    TenderCitationAction expected;
    const char* toast;
  };
  using A = TenderCitationAction;
  using J = CitationJumpResult;
  const Case cases[] = {
      {J::documentPage, "f1", A::showMeasure, ""},
      {J::documentFile, "f1", A::showMeasure, ""},
      {J::highlightedMeasurement, std::nullopt, A::showMeasure, ""},
      {J::lineItem, std::nullopt, A::showLineItems, ""},
      {J::unsupportedImage, std::nullopt, A::imageUnavailable, "Image citation navigation is unavailable"},
      {J::missingFile, "f9", A::openFileById, ""},
      {J::missingFile, "  ", A::fileUnavailable, "Citation file is unavailable"},
      {J::missingTarget, std::nullopt, A::targetUnavailable, "Citation target is unavailable"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(static_cast<int>(each.result));
    const TenderCitationAction action = citationActionAfterJump(citation(each.fileId, std::nullopt), each.result);
    EXPECT_EQ(action, each.expected);
    EXPECT_EQ(citationToast(action), each.toast);
  }
}

TEST(TenderCitations, OnlyWebPagesWithAHostOpenOutside) {
  for (const char* url : {"https://example.test/spec", "http://example.test", "HTTPS://example.test/a?b=c"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(citationLinkAction(citation(std::nullopt, url)), TenderCitationAction::openLink);
  }
  for (const char* url : {"smb://h/x", "file:///etc/passwd", "mailto:a@b.test", "https:///nohost", "notes", ""}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(citationLinkAction(citation(std::nullopt, url)), TenderCitationAction::linkRefused);
  }
  EXPECT_EQ(citationToast(TenderCitationAction::linkRefused), "Could not open citation link");
}

TEST(TenderLineItemDelete, AsksAboutTheNameOrThisItem) {
  EXPECT_EQ(deleteLineItemQuestion("Roofing"), "Are you sure you want to delete \"Roofing\"?");
  EXPECT_EQ(deleteLineItemQuestion(std::nullopt), "Are you sure you want to delete \"this item\"?");
}

}  // namespace
}  // namespace tessarel::tender_screen_rules_test
