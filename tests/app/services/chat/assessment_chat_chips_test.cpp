/*
 * Checks the chips built from a chat context, the chat panel's state and the pending summary edit.
 * Panel and edit live in providers of one container, which the tests fill through notifiers and
 * the helper reads on each call. Removing a chip writes to that container and leaves the context
 * as it is, so chips are built again to see the effect.
 */
#include "app/services/chat/assessment_chat_chips.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/services/chat/assessment_chat_context.h"
#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel::assessment_chat_chips_test {
namespace {

using Kind = AssessmentChatChipKind;
using Chips = std::vector<AssessmentChatChip>;

AssessmentSummaryAnchoredEdit summaryEdit(const std::string& block) {
  return AssessmentSummaryAnchoredEdit("Shorter", "text", AssessmentSummaryEditConstraint("a1", block));
}

class AssessmentChatChipsTest : public testing::Test {
 protected:
  // Reads the container afresh, so a call after a removal sees the new state. The edit is looked
  // up by the context's own assessment id.
  Chips chips(const AssessmentChatContext& context) {
    return assessmentChatChips(context, container_.read(floatingChatPanelControllerProvider),
                               container_.read(assessmentSummaryEditScopeProvider(context.assessmentId)));
  }
  FloatingChatPanelController& panel() { return container_.notifier(floatingChatPanelControllerProvider); }

  platform::ProviderContainer container_;
};

TEST_F(AssessmentChatChipsTest, EachSetPartOfTheContextGivesItsChipInOrder) {
  // Empty and repeated ids are left out of the chip's text: four entries become "a, b".
  panel().setSelectedLineItemUidsForChat("a1", {"a", "", "a", "b"});
  container_.notifier(assessmentSummaryEditScopeProvider("a1")).set(summaryEdit("block-12"));
  const AssessmentChatContext context{
      .assessmentId = "a1", .contextImageId = "i1", .assessmentFileId = "f1", .pageNumber = 3};
  EXPECT_EQ(chips(context), (Chips{{Kind::image, "Image UID: i1"},
                                   {Kind::file, "File UID: f1 \u2022 Page 3"},
                                   {Kind::summaryBlock, "Summary block: block-12"},
                                   {Kind::lineItems, "Line item UIDs: a, b"}}));
}

TEST_F(AssessmentChatChipsTest, EmptyPartsGiveNoChips) {
  // A selection made only of empty ids counts as none, so not even a chip with an empty list
  // appears.
  panel().setSelectedLineItemUidsForChat("a1", {"", ""});
  EXPECT_EQ(chips({.assessmentId = "a1", .contextImageId = "", .assessmentFileId = ""}), Chips{});
  EXPECT_EQ(chips({.assessmentId = "a1", .assessmentFileId = "f1"}), (Chips{{Kind::file, "File UID: f1"}}))
      << "no page";
}

TEST_F(AssessmentChatChipsTest, DismissingPage3sFileChipShowsItAgainOnPage4) {
  AssessmentChatContext page3{
      .assessmentId = "a1", .mode = ChatPanelMode::document, .assessmentFileId = "f1", .pageNumber = 3};
  // The dismissal is kept for file and page together, so page 3 stays hidden while page 4, a
  // different context, shows its chip.
  removeAssessmentChatChip(container_, page3, Kind::file);
  EXPECT_EQ(chips(page3), Chips{});
  AssessmentChatContext page4 = page3;
  page4.pageNumber = 4;
  EXPECT_EQ(chips(page4), (Chips{{Kind::file, "File UID: f1 \u2022 Page 4"}}));
}

TEST_F(AssessmentChatChipsTest, RemovingTheOtherChipsClearsWhatTheyShow) {
  panel().setSelectedLineItemUidsForChat("a1", {"a"});
  container_.notifier(assessmentSummaryEditScopeProvider("a1")).set(summaryEdit("b1"));
  const AssessmentChatContext context{.assessmentId = "a1", .contextImageId = "i1"};
  // The three kinds are cleared in different places: the image by a dismissal, the other two by
  // emptying the edit and the selection.
  for (Kind kind : {Kind::image, Kind::summaryBlock, Kind::lineItems})
    removeAssessmentChatChip(container_, context, kind);
  EXPECT_EQ(chips(context), Chips{});
  // The context still names the image, so it is this recorded key that keeps the chip away.
  EXPECT_TRUE(container_.read(floatingChatPanelControllerProvider).isContextDismissed("a1", "image:i1"));
  // Removal leaves the session's entry in the map, and that entry no longer gives a chip.
  EXPECT_TRUE(container_.read(floatingChatPanelControllerProvider).selectedLineItemUidsBySessionKey.contains("a1"));
}

}  // namespace
}  // namespace tessarel::assessment_chat_chips_test
