// The image measurement's write, driven while its content is rebuilt as the tender's measurement page rebuilds it: the
// scale goes once, and the content shown now shows it.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/tender/widgets/documents/image_measurement_content.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/documents/document_window_test_support.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel::image_measurement_rebuild_during_write_test {
namespace {

// The stubbed GET answers this path, and the write under test is a PUT to the same path with
// "/scale" added.
constexpr const char* kPagePath = "/go-api/assessment/a-1/file/f-img/page/0";

// Builds the content inside an overlay in a real window, against a fake backend and a signed-in
// container. The window holds the overlay, the overlay holds the content, and content_ points at
// whichever content was built last, so helpers must read it afresh after a rebuild.
class ImageMeasurementRebuildDuringWriteTest : public test::ApiClientTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    object_ = std::make_shared<S3Object>("o-img", "bucket", "photos/site.png");
    // The bytes are already on the object, so the picture is at hand from the first frame and only
    // the page record comes from the backend.
    object_->bytes = std::make_shared<const S3Object::Bytes>(test::pngBytes(640, 480));
    // The page has its record and no scale: the scale dialog opens by itself.
    backend_.on("GET", kPagePath, [](const test::FakeRequest&) {
      return test::FakeResponse{.body =
                                    R"({"page":{"uid":"pg-1","PDFPage.pageNumber":0,"PDFPage.status":"NOT_STARTED"}})"};
    });
  }
  void TearDown() override {
    if (content_ && overlay_) overlay_->remove();
    window_.reset();
    test::pumpEvents();
  }

  // Called for the first content and again on each rebuild, so both are built from the same object
  // and the same ids. These ids have to match kPagePath, or the page request would miss its stub.
  ImageMeasurementContent* content() {
    ImageMeasurementContentOptions options;
    options.assessmentId = "a-1";
    options.file = std::make_shared<AssessmentFile>(object_, "f-img", "site.png");
    options.container = &signedIn_.container;
    return Gtk::make_managed<ImageMeasurementContent>(std::move(options));
  }
  void open() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    content_ = content();
    overlay_->add(*content_);
    window_->add(*overlay_);
    window_->show_all();
    // The dialog appears only after the page's answer has been handled, so the loop runs until it
    // is found. Pressing before that would find no Apply button.
    ASSERT_TRUE(test::runLoopUntil([this] { return find("scale_edit_dialog") != nullptr; }));
    settle();
  }
  // The tender's measurement page builds its content again, in one turn.
  void rebuild() {
    // The old content leaves the overlay and is deleted before the new one is made, so two
    // contents never exist side by side.
    overlay_->remove();
    delete content_;
    content_ = content();
    overlay_->add(*content_);
    // The window is already on screen, and a child added later stays hidden until it is shown
    // itself.
    content_->show_all();
    settle();
  }
  // Runs four rounds of events and painting, because handling one event can queue further layout
  // or drawing. The wait's result is dropped: a frame that never comes does not fail the test
  // here.
  void settle() {
    for (int turn = 0; turn < 4; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*window_, name); }

  test::SignedInContainer signedIn_;
  std::shared_ptr<S3Object> object_;
  std::unique_ptr<Gtk::Window> window_;
  // Not an owner: the window holds the overlay, so this is used only while window_ is set.
  Gtk::Overlay* overlay_ = nullptr;
  ImageMeasurementContent* content_ = nullptr;
};

TEST_F(ImageMeasurementRebuildDuringWriteTest, AScaleSetWhileTheContentIsBuiltAgainIsPutOnceAndShownThere) {
  test::runRebuildDuringWrite(
      backend_, {.name = "image scale",
                 .method = "PUT",
                 .path = std::string(kPagePath) + "/scale",
                 .reply = {.body = "{}"},
                 .open = [this] { open(); },
                 // The dialog that opened by itself takes the scale; a content built again asks for none.
                 .press =
                     [this] {
                       auto* apply = dynamic_cast<Gtk::Button*>(find("scale_edit_dialog_apply"));
                       // With no dialog open there is nothing to press, and the step then sends no
                       // request.
                       if (!apply) return;
                       // Both fields are filled before Apply is clicked, giving a scale of 1:100
                       // on A3 paper.
                       dynamic_cast<Gtk::Entry*>(find("scale_edit_dialog_denominator"))->set_text("100");
                       dynamic_cast<Gtk::ComboBoxText*>(find("scale_edit_dialog_paper_format"))->set_active_id("A3");
                       apply->clicked();
                       settle();
                     },
                 .rebuild = [this] { rebuild(); },
                 .outcomesShown =
                     [this] {
                       // Yields 1 only when the measuring view is there and neither the scale bar
                       // nor the dialog is. A rebuilt content that missed the new scale would
                       // still ask for one and yield 0.
                       const bool measuring = find("image_measurement_content_view") != nullptr;
                       const bool asked =
                           find("image_measurement_content_scale_bar") != nullptr || find("scale_edit_dialog");
                       return measuring && !asked ? 1 : 0;
                     }});
}

}  // namespace
}  // namespace tessarel::image_measurement_rebuild_during_write_test
