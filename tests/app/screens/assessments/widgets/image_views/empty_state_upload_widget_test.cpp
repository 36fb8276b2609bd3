/*
 * Checks the widget shown while an assessment has no images: its wording, its look while files
 * hover, and what a drop does. The helper show() loads the assessment from the fake backend and
 * puts the widget in an overlay, where toasts can be found from the window. Dropped paths are real
 * files in the sandbox; the accepted ones end up in the assessment state's pending uploads, which
 * the tests read back through the widget or through state().
 */
#include "app/screens/assessments/widgets/image_views/empty_state_upload_widget.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <filesystem>
#include <fstream>

#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace tessarel::empty_state_upload_widget_test {
namespace {

using test::runLoopUntil;

using test::toastTexts;

class EmptyStateUploadWidgetTest : public test::AssessmentDetailTest {
 protected:
  EmptyStateUploadWidgetTest() { test::answerNewImages(backend_); }
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // widget_ is owned here and not by the overlay, so it leaves its parent before it is
    // destroyed, and the window with the overlay goes last. It is null when show() never ran or
    // the test destroyed it.
    if (widget_) overlay_->remove();
    widget_.reset();
    window_.reset();
  }

  EmptyStateUploadWidget& show() {
    // Must come before the widget is made, whose constructor takes state().assessment. A test that
    // wants another category sets assessmentAnswer before calling show().
    load();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    window_->add(*overlay_);
    widget_ = std::make_unique<EmptyStateUploadWidget>(container_, state().assessment);
    overlay_->add(*widget_);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*widget_));
    return *widget_;
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? label->get_text() : "";
  }
  // Writes a short text whatever the extension, so "a.jpg" passes for an image by its name and not
  // by its content.
  static std::string photo(const std::string& name) {
    const std::filesystem::path path = test::sandboxDir() / "dropped" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "bytes of " << name;
    return path.string();
  }

  test::FakeUploadStorage storage_{backend_};
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::unique_ptr<EmptyStateUploadWidget> widget_;
};

TEST_F(EmptyStateUploadWidgetTest, InvitesTheFirstUploadAndNamesARapidAssessmentsLimit) {
  assessmentAnswer.body = R"({"id":"a1","category":"BASICASSESSMENT"})";
  show();
  EXPECT_EQ(text("empty_state_title"), "No images uploaded yet");
  EXPECT_EQ(text("empty_state_text"),
            "Upload up to 5 images for this assessment.\nAI will automatically analyze each image.");
  EXPECT_EQ(text("empty_state_footnote"), "Rapid assessments allow up to 5 images");
  EXPECT_EQ(text("image_upload_drop_zone_title"), "Drag & drop images here");
  widget_->setDragging(true);
  EXPECT_EQ(text("image_upload_drop_zone_title"), "Drop images here");
  test::pumpEvents();
  EXPECT_TRUE(test::saveScreenshot(*widget_, "empty_state_dragging.png"));
  widget_->setDragging(false);
  EXPECT_EQ(text("image_upload_drop_zone_title"), "Drag & drop images here") << "back when they leave";
}

TEST_F(EmptyStateUploadWidgetTest, ADropUploadsTheImagesAndNamesTheDocument) {
  show();
  EXPECT_EQ(text("empty_state_footnote"), "Multiple images allowed");
  widget_->handleDroppedFiles({photo("a.jpg"), photo("b.pdf"), photo("c.png")});
  // Three files are dropped and the PDF is turned away, which leaves 2 in the heading.
  ASSERT_TRUE(runLoopUntil([&] { return text("pending_uploads_heading") == "Uploading 2 images..."; }));
  EXPECT_EQ(toastTexts(*window_),
            std::vector<std::string>{"b.pdf is not an image. Use the Files tab to upload documents."});
  test::pumpEvents();
  EXPECT_TRUE(test::saveScreenshot(*widget_, "empty_state_pending_uploads.png"));
}

TEST_F(EmptyStateUploadWidgetTest, DestroyedDuringADropItShowsNothingAndTheUploadsStillQueue) {
  show();
  const std::string huge = photo("huge.jpg");
  // 52428801 is 50 * 1024 * 1024 + 1, one byte over 50 MiB. Resizing grows the small file without
  // writing that much data from memory.
  std::filesystem::resize_file(huge, 52428801);
  widget_->handleDroppedFiles({photo("a.jpg"), huge});
  // No event loop turn is pumped between the drop and the destruction, so the widget goes while
  // the drop's work is unfinished. The window stays, so a late toast would still be found in it.
  overlay_->remove();
  widget_.reset();
  // Just a.jpg is queued; the oversized file is refused.
  ASSERT_TRUE(runLoopUntil([&] { return state().pendingUploads.size() == 1; }));
  settle();
  EXPECT_TRUE(toastTexts(*window_).empty()) << "the size refusal comes after the widget went";
}

}  // namespace
}  // namespace tessarel::empty_state_upload_widget_test
