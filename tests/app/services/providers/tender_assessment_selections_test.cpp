/*
 * Drives the tender controller of "a1" against a fake backend and checks what its published state
 * holds afterwards. The fixture's constructor prepares the files and the line-item tree, load()
 * brings them into the state, and each controller test then calls the controller and reads the
 * result back through state(). Jumps and selections are judged by the file, page, highlights and
 * navigation request they leave behind. Edits go out as a PUT whose answer can be held back, so
 * the value shown before the answer and the one kept after it are checked apart. Deletes are
 * checked through the tree the backend sends on the next read.
 */
#include <gtest/gtest.h>

#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_editor.h"
#include "app/services/providers/line_item_tree_arithmetic.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/measurement_ref.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"

namespace tessarel::tender_assessment_selections_test {
namespace {

using namespace std::chrono_literals;
using test::fileJson;
using test::runLoopUntil;
using test::runUntilComplete;

constexpr const char* kBatchEditPath = "/go-api/line-items/batch-edit";

// A group holding a group holding a priced leaf.
constexpr const char* kNestedTree = R"({"allItems":[
    {"id":"g1","name":"Roof","childLineItems":[
      {"id":"g2","name":"Sheets","childLineItems":[
        {"id":"l3","name":"Screws","unitPrice":5,"quantity":4,"cost":20,"costBeforeMargin":20}]}]},
    {"id":"l4","name":"Gutters","unitPrice":10,"quantity":1,"cost":10,"costBeforeMargin":10}]})";

// Sets up the backend's data before load() runs. A test may assign `tree` again later: the next
// read of the tree then returns the new content, which is how the delete tests let an item
// disappear.
class TenderAssessmentSelectionsTest : public test::TenderAssessmentTest {
 protected:
  TenderAssessmentSelectionsTest() {
    files = {fileJson("f1"), fileJson("f2")};
    tree = Json::parse(kNestedTree);
  }

  // Folds target and sequence number into one text, so a single comparison covers both: the second
  // jump to a measurement gives "AssessmentNavTarget.measure 2". A state without a request gives
  // "none".
  [[nodiscard]] std::string navigation() {
    const auto& request = state().navigationRequest;
    return request ? toString(request->target) + " " + std::to_string(request->sequence) : "none";
  }
  // Finds nested items too, such as l3 two groups down. A missing item and an item without a
  // quantity both give -1, a value no test expects, so either one fails a comparison instead of
  // dereferencing null.
  [[nodiscard]] double quantityOf(const std::string& id) {
    const LineItem* item = findLineItem(state().lineItems, id);
    return item && item->quantity ? *item->quantity : -1;
  }
};

TEST_F(TenderAssessmentSelectionsTest, ACitationOpensItsFileAtItsPageCountedFromOne) {
  load();
  // A citation counts pages from one and the state counts from zero, so page 3 selects 2. Pages 0
  // and -2 end at 0 rather than below it, and still count as a page jump. Without a page number
  // the file opens at 0 and the result is documentFile.
  const struct {
    std::optional<std::int64_t> pageNumber;
    std::int64_t selectedPage;
    CitationJumpResult result;
  } cases[] = {
      {std::nullopt, 0, CitationJumpResult::documentFile},
      {1, 0, CitationJumpResult::documentPage},
      {3, 2, CitationJumpResult::documentPage},
      {0, 0, CitationJumpResult::documentPage},
      {-2, 0, CitationJumpResult::documentPage},
  };
  // Lives outside the loop because the cases share one loaded state: the sequence runs from 1 to
  // 5, although every case asks for the same file and target.
  std::int64_t sequence = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pageNumber ? std::to_string(*c.pageNumber) : "no page");
    LineItemCitation citation;
    citation.fileId = "f2";
    citation.pageNumber = c.pageNumber;
    citation.annotationId = "an1";
    EXPECT_EQ(toString(tender().jumpToCitation(citation)), toString(c.result));
    EXPECT_EQ(selectedFileId(), "f2");
    EXPECT_EQ(state().selectedPage, c.selectedPage);
    EXPECT_EQ(state().highlightedAnnotationIds, std::set<std::string>{"an1"});
    EXPECT_EQ(navigation(), "AssessmentNavTarget.measure " + std::to_string(++sequence)) << "every jump counts";
  }
}

TEST_F(TenderAssessmentSelectionsTest, ACitationWithoutADocumentHighlightsWhatItCanOrReportsWhatIsMissing) {
  load();
  // Builds a citation in which only the fields set by `fill` differ from the defaults, so each row
  // of the table shows just what its case depends on.
  const auto citation = [](std::function<void(LineItemCitation&)> fill) {
    LineItemCitation c;
    fill(c);
    return c;
  };
  const struct {
    const char* label;
    LineItemCitation citation;
    CitationJumpResult result;
    std::set<std::string> highlighted;
  } cases[] = {
      {"an annotation only",
       citation([](auto& c) { c.annotationId = "an1"; }),
       CitationJumpResult::highlightedMeasurement,
       {"an1"}},
      {"an image with an annotation",
       citation([](auto& c) {
         c.imageId = "i1";
         c.annotationId = "an2";
       }),
       CitationJumpResult::highlightedMeasurement,
       {"an2"}},
      {"an image alone", citation([](auto& c) { c.imageId = "i1"; }), CitationJumpResult::unsupportedImage, {}},
      {"a blank line-item id falls through",
       citation([](auto& c) { c.lineItemId = "  "; }),
       CitationJumpResult::missingTarget,
       {}},
      {"nothing usable", citation([](auto&) {}), CitationJumpResult::missingTarget, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Gives each case something to lose. Where the expected set is empty, the check then proves
    // that the jump cleared the old highlight, not merely that none was there.
    tender().setHighlightedAnnotations({"old"});
    EXPECT_EQ(toString(tender().jumpToCitation(c.citation)), toString(c.result));
    EXPECT_EQ(state().highlightedAnnotationIds, c.highlighted);
    EXPECT_EQ(navigation(), "none");
  }

  // Moves off page 0 first, since a wrongly applied jump would reset the page and the check for 4
  // would notice it.
  tender().selectPage(4);
  LineItemCitation missing;
  missing.fileId = "f9";
  missing.annotationId = "an1";
  EXPECT_EQ(tender().jumpToCitation(missing), CitationJumpResult::missingFile);
  EXPECT_EQ(state().selectedPage, 4) << "the state is unchanged";
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"f9"}}), nullptr);

  // Both targets are filled in to show which one wins. With l9, an id the tree does not hold, the
  // jump ends as missingTarget and does not fall back to f2, although that file exists.
  LineItemCitation toItem;
  toItem.lineItemId = "l3";
  toItem.fileId = "f2";
  EXPECT_EQ(tender().jumpToCitation(toItem), CitationJumpResult::lineItem) << "a line item goes first";
  toItem.lineItemId = "l9";
  EXPECT_EQ(tender().jumpToCitation(toItem), CitationJumpResult::missingTarget);
}

TEST_F(TenderAssessmentSelectionsTest, AJumpToANestedLineItemHighlightsItForThreeSeconds) {
  load();
  ASSERT_EQ(tender().jumpToLineItem("l3"), CitationJumpResult::lineItem);
  EXPECT_EQ(state().highlightedLineItemIds, std::set<std::string>{"l3"});
  // The token goes up by one with each jump that finds its item, so a repeated jump to the same
  // item is still a change in the state. A jump to an unknown id leaves it alone.
  EXPECT_EQ(state().lineItemScrollToken, 1);
  EXPECT_EQ(navigation(), "AssessmentNavTarget.lineItems 1");
  // Stops one millisecond short of the limit to pin the three seconds from both sides: still
  // highlighted at 2999 ms, due at 3000 ms. The loop has to run before the clearing can be seen.
  clock_.advance(2999ms);
  EXPECT_EQ(state().highlightedLineItemIds, std::set<std::string>{"l3"});
  clock_.advance(1ms);
  ASSERT_TRUE(runLoopUntil([this] { return state().highlightedLineItemIds.empty(); }));

  // A second jump within 3 s outlives the first one's timer.
  ASSERT_EQ(tender().jumpToLineItem("l3"), CitationJumpResult::lineItem);
  // Counted from the first jump, the second comes at 2 s and the check at 3 s, when the first
  // timer would be due. settle() gives such a timer the chance to run, and l4 must stay
  // highlighted. Its own three seconds end at 5 s, which the last advance reaches.
  clock_.advance(2s);
  ASSERT_EQ(tender().jumpToLineItem("l4"), CitationJumpResult::lineItem);
  clock_.advance(1s);
  settle();
  EXPECT_EQ(state().highlightedLineItemIds, std::set<std::string>{"l4"});
  EXPECT_EQ(state().lineItemScrollToken, 3);
  clock_.advance(2s);
  ASSERT_TRUE(runLoopUntil([this] { return state().highlightedLineItemIds.empty(); }));

  EXPECT_EQ(tender().jumpToLineItem("l9"), CitationJumpResult::missingTarget);
  EXPECT_EQ(state().lineItemScrollToken, 3);
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"l9"}}), nullptr);
}

TEST_F(TenderAssessmentSelectionsTest, AMeasurementReferenceSelectsItsPageWithoutANavigationRequest) {
  load();
  // Page 5 becomes index 4, the same conversion as for a citation. The difference lies in the
  // navigation request: jumpToCitation issues one when it opens a file, this call does not.
  MeasurementRef reference;
  reference.fileId = "f2";
  reference.pageNumber = 5;
  tender().jumpToMeasurement(reference, {"an1", "an2"});
  EXPECT_EQ(selectedFileId(), "f2");
  EXPECT_EQ(state().selectedPage, 4);
  EXPECT_EQ(state().highlightedAnnotationIds, (std::set<std::string>{"an1", "an2"}));
  EXPECT_EQ(navigation(), "none");

  // An unknown file leaves the earlier highlights in place, so the whole call has no effect on
  // them. A reference to an image instead of a file does replace the highlights, while the
  // selected file stays f2.
  reference.fileId = "f9";
  tender().jumpToMeasurement(reference, {"an3"});
  EXPECT_EQ(state().highlightedAnnotationIds, (std::set<std::string>{"an1", "an2"}));
  reference.fileId.reset();
  reference.imageId = "i1";
  tender().jumpToMeasurement(reference, {"an3"});
  EXPECT_EQ(state().highlightedAnnotationIds, std::set<std::string>{"an3"});
  EXPECT_EQ(selectedFileId(), "f2");
}

TEST_F(TenderAssessmentSelectionsTest, SelectionsResetWhatBelongsToThePreviousOne) {
  load();
  // Highlights an annotation so that the page change has something to clear. The same is done
  // again before selectFile, which must also bring the page back from 1 to 0.
  tender().jumpToMeasurement(MeasurementRef{.pageNumber = 3, .fileId = "f1"}, {"an1"});
  tender().selectPage(1);
  EXPECT_TRUE(state().highlightedAnnotationIds.empty());
  tender().setHighlightedAnnotations({"an1"});
  tender().selectFile(state().files[1]);
  EXPECT_EQ(selectedFileId(), "f2");
  EXPECT_EQ(state().selectedPage, 0);
  EXPECT_TRUE(state().highlightedAnnotationIds.empty());

  tender().openMeasurement(state().files[0]);
  EXPECT_EQ(state().measurementFile->id, "f1");
  EXPECT_EQ(state().measurementPage, 0);
  tender().closeMeasurement();
  EXPECT_FALSE(state().measurementFile);
  EXPECT_FALSE(state().measurementPage);
  tender().setCurrentTab(2);
  EXPECT_EQ(state().currentTabIndex, 2);
  load();
  EXPECT_EQ(state().currentTabIndex, 0) << "a load starts afresh";
}

TEST_F(TenderAssessmentSelectionsTest, AnEditShowsAtOnceAndIsRolledBackWhenTheAnswerLacksTheItem) {
  // Watches the tree before loading, so the edit runs with the tree's provider alive and its value
  // can be compared with the tender's own state further down.
  watchTree();
  load();
  // The handler copies the hold, and release() on this object still lets the answer go. Until then
  // the request stays open, which gives the test time to see the value shown in advance.
  test::FakeHold answer;
  backend_.on("PUT", kBatchEditPath, [answer](const test::FakeRequest&) {
    // The status is a success, yet the body names l4 and not the edited l3. An edit counts as
    // accepted only when the answer contains its own item, so this one must fail and restore the
    // 4.
    return test::FakeResponse{.body = R"({"items":[{"uid":"l4","quantity":1}]})", .hold = answer};
  });
  const int version = container_.read(lineItemsVersionProvider);
  platform::Future<void> editing = tender().updateLineItem("l3", Json{{"quantity", 6}});
  ASSERT_TRUE(runLoopUntil([this] { return quantityOf("l3") == 6; })) << "shown before the answer";
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version) << "the tree's publication told its watchers";
  answer.release();
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(editing),
            "Line item l3 was not returned by the batch edit API");
  EXPECT_EQ(quantityOf("l3"), 4);
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version);
  EXPECT_EQ(findLineItem(container_.read(assessmentLineItemsProvider("a1")).value()->allItems, "l3")->quantity, 4);
  // Only the id, under the name "uid", and the changed field go out, not the whole record.
  const Json sent = Json::parse(backend_.requests().back().body);
  EXPECT_EQ(sent.dump(), R"({"items":[{"uid":"l3","quantity":6}]})");
  EXPECT_NE(lastRecordMatching({.level = "error", .startsWith = kLineItemUpdateFailedLog, .holds = {"l3"}}), nullptr);
}

// Where an edit of a line item starts: each view hands it to the assessment's one editor its own way.
enum class EditFrom : std::uint8_t { grid, cardOrDialog, tenderTab };

struct OneEditCase {
  const char* name;
  EditFrom from;
  unsigned status;       // the batch edit's answer
  const char* answer;    // its body
  double shownAfter;     // l3's quantity once the answer arrived
  int treePublications;  // how often every view of the tree heard of the edit
};

// Runs the same edit from each starting point. The parameter says where it starts, what the
// backend answers and what must be visible afterwards.
class OneEditTest : public TenderAssessmentSelectionsTest, public ::testing::WithParamInterface<OneEditCase> {
 protected:
  // The grid goes through the editor's queue, the card or dialog calls the editor directly, and
  // the tender tab goes through its controller. The default branch serves tenderTab, so every
  // value returns a future. Only one branch runs, so `patch` is moved once.
  platform::Future<void> edit(EditFrom from, Json patch) {
    LineItemEditor& editor = container_.notifier(lineItemEditorProvider("a1"));
    switch (from) {
      case EditFrom::grid:
        return editor.queue()->putAndWait("l3", std::move(patch));
      case EditFrom::cardOrDialog:
        return editor.update("l3", std::move(patch));
      default:
        return tender().updateLineItem("l3", std::move(patch));
    }
  }
};

TEST_P(OneEditTest, SendsOneRequestAndEveryViewHearsOfItOnceWithoutReadingTheTreeAgain) {
  const OneEditCase& row = GetParam();
  watchTree();
  load();
  // Both counters start after load(), so publications caused by loading are not counted as part of
  // the edit.
  int publications = 0;
  int tenderWrites = 0;
  const platform::ProviderSubscription treeWatch =
      container_.listen(assessmentLineItemsProvider("a1"),
                        [&publications](const platform::AsyncValue<LineItemsGroupedData>*,
                                        const platform::AsyncValue<LineItemsGroupedData>&) { ++publications; });
  const platform::ProviderSubscription tenderWatch = container_.listen(
      tenderAssessmentControllerProvider("a1"),
      [&tenderWrites](const TenderAssessmentState*, const TenderAssessmentState&) { ++tenderWrites; });
  // Keeps the address of the record. Comparing it after the answer shows that the edit, and a
  // rollback too, changed the existing object instead of putting another one in its place.
  const LineItem* record = findLineItem(state().lineItems, "l3");
  const int version = container_.read(lineItemsVersionProvider);
  const std::size_t treeReads = requestsTo("GET", test::kTreePath);
  test::FakeHold answer;
  backend_.on("PUT", kBatchEditPath, [answer, row](const test::FakeRequest&) {
    return test::FakeResponse{.status = row.status, .body = row.answer, .hold = answer};
  });

  platform::Future<void> editing = edit(row.from, Json{{"quantity", 6}});
  ASSERT_TRUE(runLoopUntil([this] { return quantityOf("l3") == 6; })) << "shown before the answer";
  EXPECT_EQ(publications, 1);
  answer.release();
  // Waits only until the future is ready, because the refused rows end in an error that
  // runUntilComplete would throw. settle() then lets late notices arrive before they are counted.
  ASSERT_TRUE(runLoopUntil([&editing] { return editing.isReady(); }));
  settle();

  EXPECT_EQ(requestsTo("PUT", kBatchEditPath), 1U);
  EXPECT_EQ(requestsTo("GET", test::kTreePath), treeReads) << "the tree is not read again";
  EXPECT_EQ(quantityOf("l3"), row.shownAfter);
  EXPECT_EQ(findLineItem(container_.read(assessmentLineItemsProvider("a1")).value()->allItems, "l3"), record)
      << "the record keeps its identity";
  EXPECT_EQ(publications, row.treePublications);
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version) << "no second notice beside the tree's";
  EXPECT_EQ(tenderWrites, 0) << "the tender's items are the tree's records, not a copy pulled again";
  // Holds for confirmed and refused edits alike: once the answer is handled, no field may remain
  // marked as pending.
  EXPECT_TRUE(container_.notifier(assessmentLineItemsProvider("a1")).pendingFieldOwners().empty());
}

constexpr const char* kEchoed = R"({"items":[{"uid":"l3","id":"l3","quantity":6}]})";
constexpr const char* kRefused = R"({"error":"locked"})";

// The value 6 is published at once, which makes one publication. An answer that repeats 6 adds
// none. An answer of 7 adds a second, and so does a refusal, which brings back 4. The last
// argument turns the row's name into the test's name, which GoogleTest requires to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EachView, OneEditTest,
    ::testing::Values(OneEditCase{"GridConfirmed", EditFrom::grid, 200, kEchoed, 6, 1},
                      OneEditCase{"CardOrDialogConfirmed", EditFrom::cardOrDialog, 200, kEchoed, 6, 1},
                      OneEditCase{"TenderTabConfirmed", EditFrom::tenderTab, 200, kEchoed, 6, 1},
                      OneEditCase{"ReplyDiffersFromTheShownValue", EditFrom::grid, 200,
                                  R"({"items":[{"uid":"l3","id":"l3","quantity":7}]})", 7, 2},
                      OneEditCase{"GridRefused", EditFrom::grid, 409, kRefused, 4, 2},
                      OneEditCase{"CardOrDialogRefused", EditFrom::cardOrDialog, 409, kRefused, 4, 2},
                      OneEditCase{"TenderTabRefused", EditFrom::tenderTab, 409, kRefused, 4, 2}),
    [](const ::testing::TestParamInfo<OneEditCase>& info) { return std::string(info.param.name); });

TEST_F(TenderAssessmentSelectionsTest, AnEditWhoseAnswerHoldsAnItemThatIsNoObjectFailsWhereItIsReadAndRollsBack) {
  watchTree();
  load();
  // The first entry would confirm the edit by itself. The bare string after it still makes the
  // whole answer fail, so the quantity returns to 4.
  backend_.respond("PUT", kBatchEditPath, 200, R"({"items":[{"uid":"l3","quantity":6},"l3"]})");
  platform::Future<void> editing = tender().updateLineItem("l3", Json{{"quantity", 6}});
  EXPECT_FALSE(test::failureMessageOf<JsonTypeError>(editing).empty());
  EXPECT_EQ(quantityOf("l3"), 4);
}

TEST_F(TenderAssessmentSelectionsTest, AnAcceptedEditKeepsTheValuesTheBackendReturned) {
  watchTree();
  load();
  // The edit asks for 6 and the backend answers 7, so the final 7 can only come from the answer.
  backend_.respond("PUT", kBatchEditPath, 200, R"({"items":[{"uid":"l3","id":"l3","quantity":7}]})");
  runUntilComplete(tender().updateLineItem("l3", Json{{"quantity", 6}}));
  EXPECT_EQ(quantityOf("l3"), 7);
  EXPECT_TRUE(container_.notifier(assessmentLineItemsProvider("a1")).pendingFieldOwners().empty());

  // An item the tree does not hold is sent without a local change.
  backend_.respond("PUT", kBatchEditPath, 200, R"({"items":[{"uid":"x1","id":"x1","quantity":2}]})");
  runUntilComplete(tender().updateLineItem("x1", Json{{"quantity", 2}}));
  EXPECT_EQ(Json::parse(backend_.requests().back().body).dump(), R"({"items":[{"uid":"x1","quantity":2}]})");
  EXPECT_EQ(quantityOf("l3"), 7);
}

TEST_F(TenderAssessmentSelectionsTest, ADeletedLineItemLeavesTheTreeAsTheBackendSendsItAgain) {
  load();
  backend_.respond("DELETE", "/go-api/line-items/l4", 204, "");
  // Replaced before the delete starts, because the tree is read again as part of it. The item
  // vanishes through that read.
  tree = Json::parse(R"({"allItems":[{"id":"g1","name":"Roof"}]})");
  runUntilComplete(tender().deleteLineItem("l4"));
  EXPECT_FALSE(findLineItem(state().lineItems, "l4"));
  EXPECT_EQ(requestsTo("DELETE", "/go-api/line-items/l4"), 1U);

  backend_.respond("DELETE", "/go-api/line-items/g1", 403, R"({"error":"not yours"})");
  EXPECT_THROW(runUntilComplete(tender().deleteLineItem("g1")), ApiError) << "the refusal is passed on";
  EXPECT_TRUE(findLineItem(state().lineItems, "g1")) << "nothing is removed without the backend";
  EXPECT_NE(lastRecordMatching({.level = "error", .startsWith = kLineItemDeleteFailedLog, .holds = {"FORBIDDEN"}}),
            nullptr);
}

TEST_F(TenderAssessmentSelectionsTest, ABulkDeleteSendsEachIdOnceAndCountsAMissingItemAsDeleted) {
  load();
  // Answers 404 for l3 and 204 for l4. The call still completes without an error, since an item
  // that is already gone is in the wanted state.
  backend_.onPrefix("DELETE", "/go-api/line-items/", [](const test::FakeRequest& request) {
    return test::FakeResponse{.status = request.path.ends_with("/l3") ? 404U : 204U};
  });
  const std::size_t treeReads = requestsTo("GET", test::kTreePath);
  tree = Json::parse(R"({"allItems":[{"id":"g1","name":"Roof"}]})");
  runUntilComplete(tender().deleteLineItems({"l3", "l4"}));
  EXPECT_EQ(requestsTo("DELETE", "/go-api/line-items/l3"), 1U);
  EXPECT_EQ(requestsTo("DELETE", "/go-api/line-items/l4"), 1U);
  EXPECT_EQ(requestsTo("GET", test::kTreePath), treeReads + 1) << "the tree is read again once";
  EXPECT_FALSE(findLineItem(state().lineItems, "l4"));
}

TEST_F(TenderAssessmentSelectionsTest, APartlyFailedBulkDeleteStillReadsTheTreeAgainAndIsPassedOn) {
  load();
  backend_.onPrefix("DELETE", "/go-api/line-items/", [](const test::FakeRequest& request) {
    // One delete succeeds and one is refused, so the call has to report the failure and still show
    // the removal of l4. When the error arrives, the second read of the tree has already been
    // made.
    if (request.path.ends_with("/g1")) return test::FakeResponse{.status = 400, .body = R"({"message":"locked"})"};
    return test::FakeResponse{.status = 204};
  });
  const std::size_t treeReads = requestsTo("GET", test::kTreePath);
  tree = Json::parse(R"({"allItems":[{"id":"g1","name":"Roof"}]})");
  EXPECT_THROW(runUntilComplete(tender().deleteLineItems({"l4", "g1"})), ApiError);
  EXPECT_EQ(requestsTo("GET", test::kTreePath), treeReads + 1) << "the deleted gutters must leave the tree";
  EXPECT_FALSE(findLineItem(state().lineItems, "l4"));
}

TEST_F(TenderAssessmentSelectionsTest, ABulkDeleteOfNothingSendsAndReadsNothing) {
  load();
  // Counts requests of every method, so neither a DELETE nor a new read of the tree could slip
  // through.
  const std::size_t requests = backend_.requests().size();
  runUntilComplete(tender().deleteLineItems({}));
  EXPECT_EQ(backend_.requests().size(), requests);
}

TEST(CitationJumpResultTest, ValuesPrintAsTheirTypeAndName) {
  // navigation() builds its text from these names, so a change to them also breaks the jump tests.
  EXPECT_EQ(toString(CitationJumpResult::highlightedMeasurement), "CitationJumpResult.highlightedMeasurement");
  EXPECT_EQ(toString(CitationJumpResult::lineItem), "CitationJumpResult.lineItem");
  EXPECT_EQ(toString(AssessmentNavTarget::lineItems), "AssessmentNavTarget.lineItems");
}

}  // namespace
}  // namespace tessarel::tender_assessment_selections_test
