/*
 * Runs the image measurement content against a fake backend, from loading the image and its page
 * record to setting a scale. Each test registers the backend's replies before show, since showing
 * the content starts the loading, and settle then waits until the content's controller has stopped
 * running. The content is owned by the fixture and only borrowed by the window, so it is taken out
 * of the overlay before it is destroyed. The last tests destroy it halfway through its work and
 * check that no request, dialog or log line follows.
 */
#include "app/screens/assessments/tender/widgets/documents/image_measurement_content.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/documents/document_window_test_support.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;
using Phase = ImageMeasurementContentPhase;

// The ids have to match those that show gives the content, a-1 and f-img, and the page number is
// the 0 that pageBody reports, or the fake replies would not fit the request.
constexpr const char* kPagePath = "/go-api/assessment/a-1/file/f-img/page/0";

// The scale and paper format come together or not at all: pageBody(100) describes a page saved at
// 1:100 on A3, while std::nullopt describes one that has no scale yet.
std::string pageBody(std::optional<double> denominator) {
  Json page{{"uid", "pg-1"}, {"PDFPage.pageNumber", 0}, {"PDFPage.status", "NOT_STARTED"}};
  if (denominator) {
    page["PDFPage.scaleDenominator"] = *denominator;
    page["PDFPage.paperFormat"] = "A3";
  }
  return Json{{"page", page}}.dump();
}

class ImageMeasurementContentTest : public test::ApiClientTest,
                                    protected test::GtkFirst,
                                    protected test::DocumentWindow {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::startRecordingLogs();
    object_ = std::make_shared<S3Object>("o-img", "bucket", "photos/site.png");
    // The object already holds its bytes, so showing it needs no download. The test of the failed
    // download borrows the same bytes for its retry.
    object_->bytes = std::make_shared<const S3Object::Bytes>(test::pngBytes(640, 480));
  }
  void TearDown() override {
    // Tests that destroy the content themselves leave content_ null, and the overlay is then not
    // touched again.
    if (content_) overlay_->remove();
    content_.reset();
    window_.reset();
  }

  void show(std::shared_ptr<S3Object> object, int width = 1280, int height = 800) {
    ImageMeasurementContentOptions options;
    options.assessmentId = "a-1";
    options.file = std::make_shared<AssessmentFile>(std::move(object), "f-img", "site.png");
    // The content gets a bare pointer to this container, so it must go first. TearDown sees to
    // that, and so does signedIn_ being declared before content_.
    options.container = &signedIn_.container;
    content_ = std::make_unique<ImageMeasurementContent>(std::move(options));
    openWindow(*content_, width, height);
    test::pumpEvents();
  }

  // Waits for the controller to finish, so it does not suit a test that holds a reply back; such a
  // test waits for the hold instead.
  void settle() {
    ASSERT_TRUE(test::runLoopUntil([&] { return !content_->controller().running(); }));
    ASSERT_TRUE(test::waitForPaintedFrame(*content_));
    test::pumpEvents();
  }

  // Counts by method alone, whatever the path, so an expected 0 rules out such a request to every
  // address.
  std::size_t requestsOf(const std::string& method) const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) count += request.method == method ? 1 : 0;
    return count;
  }

  test::SignedInContainer signedIn_;
  std::shared_ptr<S3Object> object_;
  std::unique_ptr<ImageMeasurementContent> content_;
};

TEST_F(ImageMeasurementContentTest, WithoutASavedScaleTheBarShowsAndTheDialogOpensWithApplyAlone) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(std::nullopt)); });
  backend_.on("PUT", std::string(kPagePath) + "/scale", [](const FakeRequest&) { return reply(200); });
  show(object_);
  settle();
  ASSERT_NE(find("image_measurement_content_scale_bar"), nullptr);
  EXPECT_TRUE(find("image_measurement_content_set_scale")->get_is_drawable()) << "shown";
  EXPECT_EQ(labelText("image_measurement_content_scale_bar_text"), "Scale is required for measurements");
  ASSERT_NE(content_->measurementView(), nullptr);
  // Nothing asks for the dialog here: a missing scale makes it open from the main loop, so it is
  // waited for.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("scale_edit_dialog") != nullptr; })) << "opens by itself";
  EXPECT_EQ(find("scale_edit_dialog_cancel"), nullptr);
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_NE(find("scale_edit_dialog"), nullptr) << "a tap outside leaves it open";

  find<Gtk::Entry>("scale_edit_dialog_denominator")->set_text("100");
  find<Gtk::ComboBoxText>("scale_edit_dialog_paper_format")->set_active_id("A3");
  click("scale_edit_dialog_apply");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("image_measurement_content_scale_bar") == nullptr; }));
  EXPECT_EQ(content_->controller().scaleDenominator(), 100);
  ASSERT_NE(content_->measurementView(), nullptr);
  // The applied scale has to reach the view's own parameters as well as the controller, since both
  // are read separately.
  EXPECT_EQ(content_->measurementView()->state().params().scaleDenominator, 100);
  EXPECT_EQ(content_->measurementView()->state().params().paperFormat, "A3");
  EXPECT_TRUE(content_->measurementView()->state().params().pdfPage) << "the page the results are saved to";
  // The save may still be running when the bar disappears, so the PUT requests are counted only
  // after the log line about it. The denominator is logged as a decimal number, hence "100.0".
  ASSERT_TRUE(test::runLoopUntil([] { return !test::logRecords("Saved image scale 1:100.0 (A3)").empty(); }));
  EXPECT_EQ(requestsOf("PUT"), 1U);
}

TEST_F(ImageMeasurementContentTest, WithASavedScaleTheCanvasShowsAndTheDialogOffersCancel) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(100)); });
  show(object_, 800, 800);
  settle();
  EXPECT_EQ(find("image_measurement_content_scale_bar"), nullptr);
  ASSERT_NE(find("image_measurement_content_view"), nullptr);
  // Gives a dialog that would open by itself the chance to do so; without this the check for null
  // could pass too early.
  test::runPendingEvents();
  EXPECT_EQ(find("scale_edit_dialog"), nullptr) << "not asked for";
  EXPECT_TRUE(test::saveScreenshot(*window_, "image_measurement_content_800"));

  content_->showEditScaleDialog();
  test::pumpEvents();
  ASSERT_NE(find("scale_edit_dialog_cancel"), nullptr);
  EXPECT_EQ(find<Gtk::Entry>("scale_edit_dialog_denominator")->get_text(), "100");
  click("scale_edit_dialog_cancel");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("scale_edit_dialog") == nullptr; }));
  EXPECT_FALSE(content_->scaleDialogOpen());
}

TEST_F(ImageMeasurementContentTest, TheScaleBarUnderItsDialogAtBothWidths) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(std::nullopt)); });
  for (const int width : {1280, 800}) {
    SCOPED_TRACE(width);
    show(object_, width, 800);
    settle();
    ASSERT_TRUE(test::runLoopUntil([&] { return find("scale_edit_dialog") != nullptr; }));
    ASSERT_TRUE(test::waitForPaintedFrame(*content_));
    EXPECT_TRUE(test::saveScreenshot(*window_, "image_measurement_content_scale_bar_" + std::to_string(width)));
    // Takes the content out and destroys it before the window, so that the second width starts
    // with new content and a new dialog.
    overlay_->remove();
    content_.reset();
    window_.reset();
    test::pumpEvents();
  }
}

TEST_F(ImageMeasurementContentTest, AFailedDownloadShowsTheErrorAndRetryShowsTheCanvas) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(100)); });
  platform::Completer<std::shared_ptr<const S3Object::Bytes>> download;
  auto failing = std::make_shared<S3Object>("o-img", "bucket", "photos/site.png");
  // With a pending load and no bytes, the content waits on this future. It stays in its loading
  // state until the test completes the download, which lets the loading text be read first.
  failing->pendingLoad = download.future();
  show(failing);
  EXPECT_EQ(labelText("image_measurement_content_loading_text"), "Loading image...");
  download.completeError(std::make_exception_ptr(std::runtime_error("storage unreachable")));
  settle();
  EXPECT_EQ(labelText("image_measurement_content_error_text"), "Failed to load image");
  EXPECT_TRUE(test::saveScreenshot(*window_, "image_measurement_content_error_1280"));

  // The retry has to find something other than the first attempt did, so the failed load is
  // cleared and the bytes are put in place before the press.
  failing->pendingLoad = {};
  failing->bytes = object_->bytes;
  click("image_measurement_content_retry");
  ASSERT_TRUE(test::runLoopUntil([&] { return content_->controller().phase() == Phase::ready; }));
  test::pumpEvents();
  EXPECT_NE(find("image_measurement_content_view"), nullptr);
  EXPECT_EQ(find("image_measurement_content_error"), nullptr);
}

TEST_F(ImageMeasurementContentTest, AFailingPageLookupOffersRetryInsteadOfPreparingForever) {
  unsigned status = 500;
  backend_.on("GET", kPagePath,
              [&](const FakeRequest&) { return status == 200 ? reply(200, pageBody(100)) : reply(status); });
  show(object_);
  settle();
  EXPECT_EQ(labelText("image_measurement_content_error_text"), "Failed to prepare image for measurement");
  status = 200;
  click("image_measurement_content_retry");
  ASSERT_TRUE(test::runLoopUntil([&] { return content_->controller().phase() == Phase::ready; }));
}

TEST_F(ImageMeasurementContentTest, WithoutAStoredObjectItSaysSo) {
  // The page lookup is given a good reply, so the message can only come from the absent stored
  // object.
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(100)); });
  show(nullptr);
  settle();
  EXPECT_EQ(labelText("image_measurement_content_error_text"), "No image file attached");
}

TEST_F(ImageMeasurementContentTest, DestroyedWhileThePageRecordIsAskedForNothingMoreIsSentShownOrLogged) {
  test::FakeHold hold;
  int lookups = 0;
  backend_.on("GET", kPagePath, [&](const FakeRequest&) {
    // The first lookup is answered with a page that has no scale. The second is held back and will
    // be a 404, so the content can be destroyed while it waits for that answer.
    return ++lookups == 1 ? reply(200, pageBody(std::nullopt)) : FakeResponse{.status = 404, .hold = hold};
  });
  show(object_);
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_EQ(labelText("image_measurement_content_loading_text"), "Preparing...");
  // Marks where the log stands before the content goes; logLines(logged) later gives only the
  // lines added since.
  const std::size_t logged = test::logLines().size();
  overlay_->remove();
  content_.reset();
  // The 404 is let go only once the content no longer exists. It must not be followed by a POST,
  // and since the window is still open, a dialog shown late would be found.
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 0; }));
  test::runPendingEvents();
  EXPECT_EQ(requestsOf("POST"), 0U);
  EXPECT_EQ(find("scale_edit_dialog"), nullptr);
  EXPECT_EQ(test::logLines(logged), std::vector<std::string>{});
}

TEST_F(ImageMeasurementContentTest, DestroyedWithTheScaleDialogOpenItSavesNothing) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(std::nullopt)); });
  show(object_);
  settle();
  ASSERT_TRUE(test::runLoopUntil([&] { return find("scale_edit_dialog") != nullptr; }));
  const std::size_t logged = test::logLines().size();
  // The form is filled in completely but Apply is never pressed, so destroying the content must
  // not send the typed scale.
  find<Gtk::Entry>("scale_edit_dialog_denominator")->set_text("100");
  find<Gtk::ComboBoxText>("scale_edit_dialog_paper_format")->set_active_id("A3");
  overlay_->remove();
  content_.reset();
  test::pumpEvents();
  EXPECT_EQ(requestsOf("PUT"), 0U);
  EXPECT_EQ(test::logLines(logged), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarel
