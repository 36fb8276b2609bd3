/*
 * Covers the viewer outside measure mode: loading and its failures, the page bar, the header,
 * zoom, painted overlays and page jumps asked for by the parent. The small helpers build a file
 * whose PDF is missing, already in memory or still loading, and show() puts a viewer for it into a
 * window. Page requests from the viewer are collected in a list and not acted on, so a test plays
 * the parent by calling setInputs(). Where timing matters, a completer or a virtual clock decides
 * when things happen.
 */
#include "app/screens/assessments/tender/views/document_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::findWidgetAs;
using test::runLoopUntil;

// A null object is allowed and gives a file without a PDF. "F" is the file's own id, separate from
// the stored object's id.
std::shared_ptr<AssessmentFile> fileWith(std::shared_ptr<S3Object> object, std::string name = "Plans.pdf") {
  return std::make_shared<AssessmentFile>(std::move(object), std::string("F"), std::move(name));
}

// The bytes are there from the start, so the viewer can open the document without a load.
std::shared_ptr<S3Object> heldObject(std::vector<std::uint8_t> bytes) {
  auto object = std::make_shared<S3Object>("S3-1", "bucket", "files/plans.pdf");
  object->bytes = std::make_shared<const S3Object::Bytes>(std::move(bytes));
  return object;
}

// A stored object whose load is under way until `loading` completes.
std::shared_ptr<S3Object> loadingObject(const platform::Completer<std::shared_ptr<const S3Object::Bytes>>& loading) {
  auto object = std::make_shared<S3Object>("S3-2", "bucket", "files/late.pdf");
  object->pendingLoad = loading.future();
  return object;
}

class DocumentViewerTest : public ::testing::Test {
 protected:
  // Log recording starts before a viewer exists, so the records of its first load are caught.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::startRecordingLogs();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
  }

  void TearDown() override {
    // There is no viewer when a test has destroyed it, and no page view when no document was
    // opened. Otherwise running renders are waited for first.
    if (viewer_ && viewer_->pageView()) {
      EXPECT_TRUE(runLoopUntil([this] { return viewer_->pageView()->rendersInFlight() == 0; }));
    }
    viewer_.reset();
    window_.reset();
  }

  void show(std::shared_ptr<AssessmentFile> file, std::string assessmentId = "A", int page = 0) {
    // The inputs are kept so that a test can copy them, change one field and hand them back
    // through setInputs().
    inputs_ = {std::move(assessmentId), std::move(file), page, [this](int index) { asked_.push_back(index); }};
    viewer_ = std::make_unique<DocumentViewer>(inputs_);
    window_->add(*viewer_);
    window_->show_all();
  }

  void waitForDocument() {
    ASSERT_TRUE(runLoopUntil([this] {
      // Ready alone is not enough: pages may still be rendering, and a test that reads pixels or
      // sizes needs them finished.
      return viewer_->pageView() && viewer_->pageView()->isReady() && viewer_->pageView()->rendersInFlight() == 0;
    }));
  }

  std::string text(const std::string& name) {
    auto* label = findWidgetAs<Gtk::Label>(*viewer_, name);
    // A label that is missing or not mapped gives an empty text, so a hidden message counts as not
    // shown.
    return label && label->get_mapped() ? label->get_text() : "";
  }

  Gtk::Button* button(const std::string& name) { return findWidgetAs<Gtk::Button>(*viewer_, name); }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<DocumentViewer> viewer_;
  DocumentViewerInputs inputs_;
  std::vector<int> asked_;
};

TEST_F(DocumentViewerTest, ShowsLoadingThenTheDocumentWithItsPageBar) {
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> loading;
  show(fileWith(loadingObject(loading)));
  test::pumpEvents();
  EXPECT_EQ(text("document_viewer_loading"), "Loading PDF...");
  // The load finishes when the test says so, which makes the loading text above certain to be
  // seen.
  loading.complete(std::make_shared<const S3Object::Bytes>(test::makePdf(3)));
  waitForDocument();
  EXPECT_EQ(test::logRecords("PDF loaded successfully").size(), 1u);
  test::pumpEvents();
  EXPECT_EQ(text("document_viewer_page_label"), "Page 1 of 3");
  EXPECT_FALSE(button("document_viewer_previous")->get_sensitive());
  EXPECT_TRUE(button("document_viewer_next")->get_sensitive());
  EXPECT_EQ(text("document_viewer_title"), "Plans.pdf");
  button("document_viewer_next")->clicked();
  // The button asks the parent for index 1, which is page 2. The viewer does not keep the new page
  // by itself.
  EXPECT_EQ(asked_, std::vector<int>{1});
  struct Shot {
    int width;
    const char* name;
  };
  for (const Shot& shot : {Shot{1280, "document_viewer_viewing_1280"}, Shot{800, "document_viewer_viewing_800"}}) {
    window_->resize(shot.width, 800);
    // A resize takes effect later, and the new width starts new renders. Both are waited for so
    // that the screenshot shows finished pages.
    ASSERT_TRUE(runLoopUntil([&] { return viewer_->get_allocated_width() == shot.width; }));
    ASSERT_TRUE(runLoopUntil([this] { return viewer_->pageView()->rendersInFlight() == 0; }));
    EXPECT_TRUE(test::saveScreenshot(*window_, shot.name));
  }
}

TEST_F(DocumentViewerTest, AOnePageFileDisablesBothPageButtons) {
  show(fileWith(heldObject(test::makePdf(1))));
  waitForDocument();
  test::pumpEvents();
  EXPECT_EQ(text("document_viewer_page_label"), "Page 1 of 1");
  EXPECT_FALSE(button("document_viewer_previous")->get_sensitive());
  EXPECT_FALSE(button("document_viewer_next")->get_sensitive());
}

TEST_F(DocumentViewerTest, FailuresShowTheirTextsWithRetry) {
  show(fileWith(nullptr));
  test::pumpEvents();
  EXPECT_EQ(text("document_viewer_error"), "No PDF file attached");
  EXPECT_NE(button("document_viewer_retry"), nullptr);
  // show() builds the new viewer before it replaces the old one, so the old one is destroyed here
  // to keep the two from overlapping.
  viewer_.reset();

  platform::Completer<std::shared_ptr<const S3Object::Bytes>> loading;
  show(fileWith(loadingObject(loading)));
  loading.completeError(std::make_exception_ptr(std::runtime_error("no route")));
  ASSERT_TRUE(runLoopUntil([this] { return !viewer_->isLoading(); }));
  test::pumpEvents();
  EXPECT_EQ(text("document_viewer_error"), "Failed to load PDF document");
  const std::vector<Json> records = test::matchingLogRecords({"error", "Error loading PDF: ", {}});
  ASSERT_EQ(records.size(), 1u);
  // A failed load is logged with the stored object's id "S3-2". The rendering failure further down
  // carries the file's id "F" and its name instead.
  EXPECT_EQ(records[0]["fileId"], "S3-2");
  EXPECT_TRUE(records[0].contains("stackTrace"));
  viewer_.reset();

  // These bytes load without trouble but are not a PDF, so the failure comes from opening the
  // document and has its own text and detail.
  show(fileWith(heldObject({'n', 'o', 't', ' ', 'a', ' ', 'p', 'd', 'f'}), "Broken.pdf"));
  ASSERT_TRUE(runLoopUntil([this] { return !text("document_viewer_error").empty(); }));
  EXPECT_EQ(text("document_viewer_error"), "Unable to display this PDF");
  EXPECT_EQ(text("document_viewer_error_detail"), "The document may be corrupted or use an unsupported format.");
  const std::vector<Json> failures = test::matchingLogRecords({"error", "PDF rendering error: ", {}});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0]["fileId"], "F");
  EXPECT_EQ(failures[0]["fileName"], "Broken.pdf");
  ASSERT_NE(button("document_viewer_retry"), nullptr);
}

TEST_F(DocumentViewerTest, TheHeaderOffersMeasureOnlyWithAnAssessmentAndOverlaysAreAskedOnlyThen) {
  // With an empty assessment id there is nothing to measure for: the button is hidden and no page
  // overlay is asked for.
  show(fileWith(heldObject(test::makePdf(3))), "", 0);
  waitForDocument();
  test::pumpEvents();
  EXPECT_FALSE(button("document_viewer_measure")->get_visible());
  EXPECT_TRUE(viewer_->requestedOverlayPages().empty());
  EXPECT_EQ(button("document_viewer_zoom_out")->get_tooltip_text(), "Zoom out");
  EXPECT_EQ(button("document_viewer_zoom_in")->get_tooltip_text(), "Zoom in");
  auto* labels = findWidgetAs<Gtk::ToggleButton>(*viewer_, "document_viewer_labels");
  EXPECT_EQ(labels->get_tooltip_text(), "Hide measurement labels");
  // The tooltip names what the next click will do, so it changes along with the state.
  labels->clicked();
  EXPECT_FALSE(viewer_->showLabels());
  EXPECT_EQ(labels->get_tooltip_text(), "Show measurement labels");
  EXPECT_EQ(button("document_viewer_show_all")->get_tooltip_text(), "Show all measurements");
  viewer_.reset();

  show(fileWith(heldObject(test::makePdf(6))), "A", 4);
  // Index 4 is page 5, which is asked for first, followed by its neighbours 4 and 6.
  EXPECT_EQ(viewer_->requestedOverlayPages(), (std::vector<int>{5, 4, 6}));
  EXPECT_TRUE(button("document_viewer_measure")->get_visible());
  EXPECT_EQ(button("document_viewer_measure")->get_tooltip_text(), "Measure");
  viewer_.reset();
  show(fileWith(heldObject(test::makePdf(6))), "A", 0);
  // The first page has no page before it, so the list is page 1 and then page 2.
  EXPECT_EQ(viewer_->requestedOverlayPages(), (std::vector<int>{1, 2}));
}

TEST_F(DocumentViewerTest, ZoomStepsWithinTheLimitsAndTheLabelFollowsTheView) {
  show(fileWith(heldObject(test::makePdf(2))));
  waitForDocument();
  EXPECT_EQ(text("document_viewer_zoom_label"), "100%");
  platform::PdfPageView& view = *viewer_->pageView();
  view.zoomAboutCentre(1.2549);
  EXPECT_EQ(text("document_viewer_zoom_label"), "125%");
  view.zoomAboutCentre(1.2599);
  // A change of 0.005 is too small to be passed on, so the viewer stays at 1.2549 although 1.2599
  // would round to 126%.
  EXPECT_DOUBLE_EQ(viewer_->zoom(), 1.2549);
  view.zoomAboutCentre(3.9);
  button("document_viewer_zoom_in")->clicked();
  // A full step from 3.9 would pass the upper limit, so it stops at 4.0. Stepping out from 0.6
  // stops at the lower limit of 0.5 in the same way.
  EXPECT_DOUBLE_EQ(view.zoom(), 4.0);
  EXPECT_EQ(text("document_viewer_zoom_label"), "400%");
  view.zoomAboutCentre(0.6);
  button("document_viewer_zoom_out")->clicked();
  EXPECT_DOUBLE_EQ(view.zoom(), 0.5);
  button("document_viewer_fit")->clicked();
  EXPECT_DOUBLE_EQ(view.zoom(), 1.0);
}

TEST_F(DocumentViewerTest, SavedMeasurementsArePaintedWhereTheirPageIsAtEveryZoom) {
  show(fileWith(heldObject(test::makePdf(1))), "A");
  waitForDocument();
  auto overlay = std::make_shared<PdfPageOverlayData>();
  // A red line across the middle of the page, in page fractions.
  overlay->annotations.push_back(
      std::make_shared<LinearAnnotation>("0x1", AnnotationPaint{0xFFFF0000, 3, PaintStyle::stroke},
                                         AnnotationType::line, Point2D{0.1, 0.5}, Point2D{0.9, 0.5}));
  viewer_->setPageOverlay(1, overlay);
  platform::PdfPageView& view = *viewer_->pageView();
  for (double zoom : {1.0, 2.0}) {
    SCOPED_TRACE(zoom);
    // The middle of the page 250 pixels down the view.
    const platform::PdfRect document = *view.layout().pageRect(0);
    // A document point lands at point * zoom + offset. With the page's middle at 300 and zoom 2,
    // the offset is 250 - 600 = -350, and 300 * 2 - 350 is 250 again.
    view.setTransform(platform::PdfViewTransform(zoom, {-50, 250 - (document.top + document.height / 2) * zoom}));
    ASSERT_TRUE(test::waitForPaintedFrame(view));
    const platform::PdfRect page = *view.pageViewRect(0);
    // The line runs from 0.1 to 0.9 of the width at half the height, so 0.3 across and 0.5 down is
    // a point on it at either zoom.
    const double x = page.left + page.width * 0.3;
    const double y = page.top + page.height * 0.5;
    ASSERT_GT(y, 0);
    const auto image = test::renderWidget(view);
    // The mask drops the alpha byte and leaves red, green and blue to compare.
    EXPECT_EQ(test::pixelAt(image, static_cast<int>(x), static_cast<int>(std::lround(y))) & 0xFFFFFF, 0xFF0000u);
    // Six pixels lower the red must have ended, which shows a thin line at the right height and
    // not a red area.
    EXPECT_NE(test::pixelAt(image, static_cast<int>(x), static_cast<int>(std::lround(y)) + 6) & 0xFFFFFF, 0xFF0000u);
  }
}

TEST_F(DocumentViewerTest, AParentsPageJumpIsNotEchoedForHalfASecond) {
  // The virtual clock is in place before the viewer is shown, so the guard's time is measured on
  // it and passes when the test says so.
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  show(fileWith(heldObject(test::makePdf(5))));
  waitForDocument();
  DocumentViewerInputs next = inputs_;
  next.currentPage = 3;
  viewer_->setInputs(next);
  EXPECT_TRUE(viewer_->isNavigating());
  EXPECT_EQ(viewer_->pageView()->currentPageIndex(), 3);
  viewer_->pageView()->goToPage(2);
  // The view moved to index 2 while the guard was on, so the parent is not asked to follow.
  // Reporting it would pull the parent away from its own jump.
  EXPECT_TRUE(asked_.empty());
  clock.advance(DocumentViewer::kNavigationGuard);
  EXPECT_FALSE(viewer_->isNavigating());
  viewer_->pageView()->goToPage(1);
  // With the guard over, a move to index 1 is reported, and it is the first entry in the list.
  EXPECT_EQ(asked_, std::vector<int>{1});
  // The label follows the parent's page, index 3, since the parent has not answered the request
  // with new inputs.
  EXPECT_EQ(text("document_viewer_page_label"), "Page 4 of 5");
}

TEST_F(DocumentViewerTest, DestroyedWhileLoadingItLogsAndShowsNothingMore) {
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> loading;
  show(fileWith(loadingObject(loading)));
  test::pumpEvents();
  // The viewer is taken out and destroyed while its load is pending. Completing the load
  // afterwards must find nothing left to update or log.
  window_->remove();
  viewer_.reset();
  loading.complete(std::make_shared<const S3Object::Bytes>(test::makePdf(1)));
  test::pumpEvents();
  EXPECT_TRUE(test::logRecords("PDF loaded successfully").empty());
}

}  // namespace
}  // namespace tessarel
