/*
 * Runs the viewer on the state of a provider container and checks both directions: changes in the
 * tender state reach the viewer, and measuring changes that state in turn. Set-up loads the
 * tender, builds the viewer's services from the container and waits until the PDF is ready. After
 * a change to a provider, settle() comes before the viewer is checked. The second test bumps the
 * measurement version twice to make two loads of one page overlap.
 */
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <set>
#include <string>

#include "app/screens/assessments/tender/views/document_viewer.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// The ids in this path must match the tender "a1" and the file "F" built in the set-up.
constexpr const char* kExtractPath = "/go-api/assessment/a1/file/F/page/1/extract-scale";

// The viewer in the tender workspace: its state from the container of a signed-in user with the tender "a1" loaded.
class DocumentViewerStateTest : public test::TenderAssessmentTest {
 protected:
  // The answers are filled in before load(), which fetches the tender with them. The viewer comes
  // last because its services need the loaded container.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    assessmentAnswer.body = R"({"id":"a1","category":"TENDERASSESSMENT","name":"Depot","unitSystem":"imperial"})";
    // The ids cover the awkward cases: one padded with spaces, one on a child item and one blank.
    // The first test expects {"0xm1", "0xm2"}, so ids are trimmed, children are searched and
    // blanks are skipped.
    tree = Json::parse(R"({"allItems":[{"id":"l1","name":"Walls","measurementRefs":[{"annotationId":" 0xm1 "}],
                                         "childLineItems":[{"id":"l2","name":"Paint",
                                         "measurementRefs":[{"annotationId":"0xm2"},{"annotationId":" "}]}]}]})");
    load();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1000, 700);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    window_->add(*overlay);
    auto object = std::make_shared<S3Object>("S3-1", "bucket", "files/plans.pdf");
    // The object already holds its bytes, so the viewer has nothing to download. Two pages give
    // the second test an entry for page 1 and one for page 2.
    object->bytes = std::make_shared<const S3Object::Bytes>(test::makePdf(2));
    DocumentViewerInputs inputs{"a1", std::make_shared<AssessmentFile>(object, std::string("F"), std::string("P.pdf")),
                                0, [](int) {}};
    inputs.services = DocumentViewerServices::from(container_, "a1");
    inputs.container = &container_;
    viewer_ = std::make_unique<DocumentViewer>(std::move(inputs));
    overlay->add(*viewer_);
    window_->show_all();
    ASSERT_TRUE(runLoopUntil([this] { return viewer_->pageView() && viewer_->pageView()->isReady(); }));
  }

  void TearDown() override {
    // Renders still running are waited for before the viewer is destroyed. The null checks cover a
    // set-up that stopped early.
    if (viewer_ && viewer_->pageView()) {
      EXPECT_TRUE(runLoopUntil([this] { return viewer_->pageView()->rendersInFlight() == 0; }));
    }
    viewer_.reset();
    window_.reset();
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<DocumentViewer> viewer_;
};

TEST_F(DocumentViewerStateTest, ItFollowsTheTenderStateAndMeasuresThroughTheSignedInSession) {
  EXPECT_EQ(viewer_->unitSystem(), "imperial");
  EXPECT_EQ(viewer_->usedAnnotationIds(), (std::set<std::string>{"0xm1", "0xm2"}));
  // The highlight goes from the container to the viewer here. The click on measure further down
  // sends it the other way, clearing it in the tender's state.
  tender().setHighlightedAnnotations({"0xm1"});
  settle();
  EXPECT_EQ(viewer_->highlightedAnnotationIds(), std::set<std::string>{"0xm1"});

  backend_.respond("POST", kExtractPath, 200, R"({"success": true, "scale_denominator": 100, "paper_format": "A1"})");
  test::findWidgetAs<Gtk::Button>(*window_, "document_viewer_measure")->clicked();
  EXPECT_TRUE(state().highlightedAnnotationIds.empty()) << "measuring starts with nothing highlighted";
  ASSERT_TRUE(runLoopUntil([this] { return viewer_->editor().scaleDenominator() == 100.0; }));
  settle();
  EXPECT_TRUE(viewer_->highlightedAnnotationIds().empty());
  // Exactly one request, so the loop below is sure to find it and check that it carried the
  // signed-in user's token.
  ASSERT_EQ(requestsTo("POST", kExtractPath), 1u);
  for (const test::RecordedRequest& request : backend_.requests()) {
    if (request.path == kExtractPath) {
      EXPECT_EQ(request.headers.get("Authorization"), clientBearer());
    }
  }
}

TEST_F(DocumentViewerStateTest, AMeasurementChangeDropsALateRecordAndLoadsThePagesAgain) {
  const std::string path = "/go-api/assessment/a1/file/F/page/1";
  // Waits for the first load of both pages, so that an entry missing later means it was dropped
  // and not that it had yet to arrive.
  ASSERT_TRUE(runLoopUntil([&] { return viewer_->hasPageOverlayEntry(1) && viewer_->hasPageOverlayEntry(2); }));
  test::FakeHold hold;
  backend_.on("GET", path, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"page": {"uid": "OLD"}})", .hold = hold};
  });
  // A new version drops the entries and asks for the pages again. The answer "OLD" is then held,
  // as if the network were slow.
  container_.notifier(measurementVersionProvider).update([](int& version) { ++version; });
  settle();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_FALSE(viewer_->hasPageOverlayEntry(1));
  // The handler is replaced while "OLD" is still waiting, so the load started by the second
  // version gets "NEW" at once.
  backend_.on("GET", path,
              [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"page": {"uid": "NEW"}})"}; });
  container_.notifier(measurementVersionProvider).update([](int& version) { ++version; });
  settle();
  ASSERT_TRUE(runLoopUntil([&] { return viewer_->pageOverlay(1) != nullptr; }));
  // "OLD" now arrives after "NEW". Taken by order of arrival it would overwrite the newer record,
  // so the viewer has to tell which load it belongs to.
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 0; }));
  settle();
  EXPECT_EQ(viewer_->pageOverlay(1)->pdfPageId, "NEW") << "the late answer is dropped";
}

}  // namespace
}  // namespace tessarel
