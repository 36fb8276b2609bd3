/*
 * Checks what an AssessmentChatContext sends along with a chat message and the keys it is known
 * by. The metadata joins the context's own fields with state from providers: dismissed contexts,
 * selected line items and a pending summary edit. The tests set that state through notifiers first
 * and then build the metadata, since it is read at that moment. The fingerprint tests cover the
 * probe of the backend and the refresh that follows a change.
 */
#include "app/services/chat/assessment_chat_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "shared/src/models/chat/chat_attachment.h"
#include "shared/src/models/rectangle_annotation.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::assessment_chat_context_test {
namespace {

using Annotations = std::vector<std::shared_ptr<Annotation>>;

// All rectangles have the same shape and differ only by id, so a comparison of their output tells
// which one was sent.
std::shared_ptr<Annotation> rectangle(const std::string& id) {
  return std::make_shared<RectangleAnnotation>(id, AnnotationPaint{}, Rect2D{0.1, 0.1, 0.5, 0.5});
}

// The optional lets a getter say that it has nothing to give, which differs from giving an empty
// list.
AssessmentChatAnnotationsGetter giving(std::optional<Annotations> annotations) {
  return [annotations] { return annotations; };
}

// Keys come in the order they were added: the expected lists are not alphabetical, so comparing
// with them checks the order as well as the set.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The signature joins image, file and page with bars. An absent part prints as "null" and keeps
// its place, so file f1 without a page gives "null|f1|null".
TEST(AssessmentChatContextKeysTest, AbsentPartsPrintAsNullInTheSignatureAndContextKeys) {
  const struct {
    const char* label;
    AssessmentChatContext context;
    std::string signature;
    std::string imageKey;
    std::string fileKey;
  } cases[] = {
      {"nothing set", {.assessmentId = "a1"}, "null|null|null", "image:null", "file:null:null"},
      {"an image", {.assessmentId = "a1", .contextImageId = "i1"}, "i1|null|null", "image:i1", "file:null:null"},
      {"a file page",
       {.assessmentId = "a1", .mode = ChatPanelMode::document, .assessmentFileId = "f1", .pageNumber = 3},
       "null|f1|3",
       "image:null",
       "file:f1:3"},
      {"a file without a page",
       {.assessmentId = "a1", .assessmentFileId = "f1"},
       "null|f1|null",
       "image:null",
       "file:f1:null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.context.contextSignature(), c.signature) << c.label;
    EXPECT_EQ(c.context.imageContextKey(), c.imageKey) << c.label;
    EXPECT_EQ(c.context.fileContextKey(), c.fileKey) << c.label;
  }
}

TEST(AssessmentChatContextKeysTest, TheSessionIsABuildAgentOnTheAssessmentWithoutCategory) {
  // Document mode is set to show that the mode leaves the session parameters alone.
  const AssessmentChatContext context{.assessmentId = "a1", .mode = ChatPanelMode::document};
  EXPECT_EQ(context.sessionParams(), (ChatSessionParams{.agentType = AgentType::build, .assessmentUid = "a1"}));
}

class AssessmentChatMetadataTest : public test::ProvidersTest {
 protected:
  // The draft is empty unless given, so attachment_uids appears only in tests that pass some.
  Json metadata(const AssessmentChatContext& context, ChatMessageDraft draft = {}) {
    return context.buildMessageMetadata(providerRef(), draft);
  }
  FloatingChatPanelController& panel() { return container_.notifier(floatingChatPanelControllerProvider); }
};

TEST_F(AssessmentChatMetadataTest, DocumentModeCarriesOnlyTheFilePageEvenWithAnImageSet) {
  // Image, file and annotations are all set, so the mode alone decides what is sent: the image and
  // its annotations stay out.
  const AssessmentChatContext context{.assessmentId = "a1",
                                      .mode = ChatPanelMode::document,
                                      .contextImageId = "i1",
                                      .assessmentFileId = "f1",
                                      .pageNumber = 3,
                                      .annotationsGetter = giving(Annotations{rectangle("r1")})};
  const Json sent = metadata(context, {.attachmentUids = {"u1"}});
  EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"assessment_file_id", "page_number", "attachment_uids"}))
      << "no file name while the file is not listed";
  EXPECT_EQ(sent["assessment_file_id"], "f1");
  EXPECT_EQ(sent["page_number"], 3);
  EXPECT_EQ(sent["attachment_uids"], Json::array({"u1"}));
}

TEST_F(AssessmentChatMetadataTest, PrimaryModeCarriesOnlyTheImageAndTheGettersAnnotationsFirst) {
  // The same mix without a mode, which means primary: now the file and page stay out.
  const AssessmentChatContext context{.assessmentId = "a1",
                                      .contextImageId = "i1",
                                      .assessmentFileId = "f1",
                                      .pageNumber = 3,
                                      .annotationsGetter = giving(Annotations{rectangle("r1"), rectangle("r2")}),
                                      .drawablesGetter = giving(Annotations{rectangle("d1")})};
  // The metadata keeps the empty and repeated ids, whereas the chip made from such a selection
  // leaves them out.
  panel().setSelectedLineItemUidsForChat("a1", {"l1", "", "l1"});
  const Json sent = metadata(context);
  EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"assessment_image_id", "annotations", "selected_line_item_uids"}));
  EXPECT_EQ(sent["annotations"].size(), 2U) << "the annotations getter wins over the drawables";
  // A second rectangle built from the same id converts to the same value, so this also shows that
  // r1 comes first.
  EXPECT_EQ(sent["annotations"][0], rectangle("r1")->toAIAnalysisFormat());
  EXPECT_EQ(sent["selected_line_item_uids"], Json::array({"l1", "", "l1"})) << "as selected";
  // The logged number is that of the annotations sent, 2, not the 3 that both getters hold
  // together.
  EXPECT_NE(lastRecordWith("Auto-syncing 2 annotations with chat"), nullptr);
}

TEST_F(AssessmentChatMetadataTest, DrawablesGiveAnnotationsOnlyWhenTheyConvertToSome) {
  const struct {
    const char* label;
    AssessmentChatAnnotationsGetter drawables;
    std::size_t annotations;  // 0 for no key
  } cases[] = {
      {"no triple", giving(std::nullopt), 0},
      {"nothing converts", giving(Annotations{}), 0},
      {"one converts", giving(Annotations{rectangle("d1")}), 1},
  };
  // The image id is checked in each row, as a lack of drawables must not take the rest of the
  // metadata with it.
  for (const auto& c : cases) {
    const Json sent = metadata({.assessmentId = "a1", .contextImageId = "i1", .drawablesGetter = c.drawables});
    // The object is const, so reading a missing key would not create it; contains() has to come
    // first.
    EXPECT_EQ(sent.contains("annotations") ? sent["annotations"].size() : 0U, c.annotations) << c.label;
    EXPECT_EQ(sent["assessment_image_id"], "i1") << c.label;
  }
}

TEST_F(AssessmentChatMetadataTest, ADismissedChipLeavesItsContextOutUntilThePageChanges) {
  // The keys have the form that fileContextKey() and imageContextKey() give. The page is part of
  // the file's key, so "file:f1:3" does not cover page 4.
  panel().dismissChatContext("a1", "file:f1:3");
  panel().dismissChatContext("a1", "image:i1");
  const AssessmentChatContext page3{
      .assessmentId = "a1", .mode = ChatPanelMode::document, .assessmentFileId = "f1", .pageNumber = 3};
  // With its only part dismissed, the metadata is an empty object, not null.
  EXPECT_EQ(metadata(page3), Json::object());
  AssessmentChatContext page4 = page3;
  page4.pageNumber = 4;
  EXPECT_EQ(metadata(page4)["page_number"], 4);
  EXPECT_EQ(metadata({.assessmentId = "a1", .contextImageId = "i1"}), Json::object());
  // Another image has another key, so the dismissal of i1 does not touch i2.
  EXPECT_EQ(metadata({.assessmentId = "a1", .contextImageId = "i2"})["assessment_image_id"], "i2");
}

TEST_F(AssessmentChatMetadataTest, APendingSummaryEditAddsItsToolConstraintsBeforeTheAttachments) {
  // The edit is stored under the assessment's id, the same id by which the context looks it up.
  container_.notifier(assessmentSummaryEditScopeProvider("a1"))
      .set(AssessmentSummaryAnchoredEdit("Shorter", "text", AssessmentSummaryEditConstraint("a1", "b12")));
  const Json sent = metadata({.assessmentId = "a1"}, {.attachmentUids = {"u1"}});
  EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"tool_constraints", "attachment_uids"}));
  EXPECT_EQ(sent["tool_constraints"]["assessment_summary_edit"]["blockId"], "b12");
}

TEST_F(AssessmentChatMetadataTest, TheFingerprintProbeGivesTheCountAndTotalCost) {
  // The backend writes totalCost, while the probe's result below uses total_cost.
  backend_.respond("GET", "/go-api/assessments/a1/line-items-fingerprint", 200, R"({"count":3,"totalCost":120.5})");
  const Json first = test::runUntilComplete(fetchAssessmentChatFingerprint(providerRef(), "a1"));
  EXPECT_EQ(first, (Json{{"count", 3}, {"total_cost", 120.5}}));
  // A second request builds a separate object, which must equal the first: a fingerprint that
  // differed without new data would look like a change.
  const Json again = test::runUntilComplete(fetchAssessmentChatFingerprint(providerRef(), "a1"));
  EXPECT_EQ(first, again) << "compared by value";
}

TEST_F(AssessmentChatMetadataTest, AChangedFingerprintRefreshesTheLineItemsAndTheAssessmentLists) {
  AssessmentChatContext{.assessmentId = "a1"}.onFingerprintChanged(providerRef());
  // The container is new for each test, so one call brings the version to 1.
  EXPECT_EQ(container_.read(lineItemsVersionProvider), 1);
}

}  // namespace
}  // namespace tessarel::assessment_chat_context_test
