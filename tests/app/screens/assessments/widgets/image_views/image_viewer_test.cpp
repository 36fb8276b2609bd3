/*
 * Checks the image viewer's buttons, its box creation mode and the layer laid over the picture, in
 * a real window. A test calls show() once, which waits for a painted frame, and then swaps the
 * viewer's state through setInputs(). Widgets are found by name, and presses are counted in the
 * fixture. Some effects of setInputs() are there when it returns while others need a later frame,
 * so where a test runs the event loop is part of what it checks.
 */
#include "app/screens/assessments/widgets/image_views/image_viewer.h"

#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/shared_state_reset.h"

namespace tessarel::image_viewer_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The photos of these tests share one stored key at different sizes: each test starts with the picture cache empty.
const bool kPictureCacheCleared = test::resetAfterEachTest(&SharedS3ImageCache::clear);

// Builds a real PNG in memory and puts its bytes on the object. Each photo carries the same id and
// path whatever its size, so two sizes can't be told apart by key.
std::shared_ptr<S3Object> storedPhoto(int width, int height) {
  Glib::RefPtr<Gdk::Pixbuf> pixbuf = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, width, height);
  // A new pixbuf's pixels are uninitialised, so they are filled before encoding.
  pixbuf->fill(0x8A6F5AFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  pixbuf->save_to_buffer(buffer, size, "png");
  auto object = std::make_shared<S3Object>(std::string("s3-1"), "photos", "content/roof.png");
  object->bytes = std::make_shared<const Bytes>(buffer, buffer + size);
  // save_to_buffer hands over memory allocated by GLib. The vector has its own copy by now, so the
  // buffer is released here with g_free.
  g_free(buffer);
  return object;
}

std::shared_ptr<DamageItem> damage(const std::string& id, std::optional<std::string> name, std::vector<double> box) {
  auto item = std::make_shared<DamageItem>(id);
  item->name = std::move(name);
  item->boundingBox = std::move(box);
  return item;
}

class ImageViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
  }
  // The viewer is owned by viewer_, not by the window, so it is taken out of the window before
  // either is destroyed. The check covers a skipped test, where neither exists, and a test that
  // has already destroyed its viewer.
  void TearDown() override {
    if (viewer_) window_->remove();
    viewer_.reset();
    window_.reset();
  }

  // Replaces the caller's onVerify and onBoxCreated with the fixture's recorders, so setting them
  // in the argument has no effect. A later setInputs() call gets no such treatment.
  ImageViewer& show(ImageViewerInputs inputs) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(800, 600);
    inputs.onVerify = [this] { ++verified; };
    inputs.onBoxCreated = [this](const std::vector<double>& box) { created.push_back(box); };
    viewer_ = std::make_unique<ImageViewer>(std::move(inputs));
    window_->add(*viewer_);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*viewer_));
    test::pumpEvents();
    return *viewer_;
  }
  // A missing label gives an empty string, so the comparison fails with a readable message instead
  // of a null dereference.
  std::string labelOf(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*viewer_, name + "_label");
    return label ? label->get_text() : "";
  }
  // The colour is read from the decoration of the box inside the button. If either is missing the
  // result is kTransparent.
  Color faceOf(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*viewer_, name);
    auto* face = button ? dynamic_cast<DecoratedBox*>(button->get_child()) : nullptr;
    return face ? face->decoration().color : kTransparent;
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<ImageViewer> viewer_;
  int verified = 0;
  std::vector<std::vector<double>> created;
};

TEST_F(ImageViewerTest, TheAuthenticityButtonReadsTheWholeScoreOnItsBandColour) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const AppSemanticColors colors = semanticColors(theme);
  // The text drops the fraction, so 95.7 reads 95% and not 96%. The colour follows the unrounded
  // score: 90.01 and 90 both read 90%, yet the first is emerald and the second amber. Likewise 70
  // itself already has the error colour.
  const struct {
    double score;
    const char* text;
    Color color;
  } cases[] = {
      {95.7, "Authenticity 95%", colors.emerald},
      {90.01, "Authenticity 90%", colors.emerald},
      {90, "Authenticity 90%", colors.amber},
      {70, "Authenticity 70%", theme.colorScheme.error},
  };
  show({.image = std::make_shared<AssessmentImage>()});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    viewer_->setInputs({.image = nullptr, .authenticity = c.score});
    test::pumpEvents();
    EXPECT_EQ(labelOf("image_viewer_authenticity"), c.text);
    EXPECT_EQ(faceOf("image_viewer_authenticity"), c.color);
  }
}

TEST_F(ImageViewerTest, BothButtonsVerify) {
  show({.isChecked = false});
  EXPECT_EQ(labelOf("image_viewer_verify"), "Verify");
  test::findWidgetAs<Gtk::Button>(*viewer_, "image_viewer_verify")->clicked();
  // setInputs() replaces the whole set of inputs, so the counter that show() installed has to be
  // passed again. The total of 3 is one press before this call and two after it.
  viewer_->setInputs({.isChecked = true, .onVerify = [this] { ++verified; }});
  // Read with no events run in between: the label and the face must change within setInputs()
  // itself.
  EXPECT_EQ(labelOf("image_viewer_verify"), "Verified");
  EXPECT_EQ(faceOf("image_viewer_verify"), semanticColors(ThemeStyleProvider::currentTheme()).emerald);
  test::findWidgetAs<Gtk::Button>(*viewer_, "image_viewer_verify")->clicked();
  test::findWidgetAs<Gtk::Button>(*viewer_, "image_viewer_authenticity")->clicked();
  EXPECT_EQ(verified, 3);
}

TEST_F(ImageViewerTest, BoxModeShowsItsBadgeAtOnceAndReachesTheLayerAFrameLater) {
  auto item = damage("d1", "Water stain", {10, 10, 40, 50});
  show({.image = std::make_shared<AssessmentImage>(), .damageItems = {item}, .selectedDamageItem = item});
  // Settles the box state to off first, so that the later change to on can only come from the next
  // setInputs().
  EXPECT_TRUE(test::runLoopUntil([&] { return !viewer_->boxState().boxCreationMode(); }));
  viewer_->setInputs({.image = nullptr, .damageItems = {item}, .selectedDamageItem = item, .isBoxCreationMode = true});
  EXPECT_NE(test::findWidgetByName(*viewer_, "image_viewer_box_mode_badge"), nullptr);
  // No events may run between setInputs() and this check. The badge is added inside the call,
  // while the box state follows on a later frame; pumping here could let that frame through.
  EXPECT_FALSE(viewer_->boxState().boxCreationMode()) << "not before the next frame";
  EXPECT_TRUE(test::runLoopUntil([&] { return viewer_->boxState().boxCreationMode(); }));
  EXPECT_NE(test::findWidgetByName(*viewer_, "image_viewer_placeholder"), nullptr) << "no stored file";
  EXPECT_TRUE(test::saveScreenshot(*viewer_, "image_viewer_box_mode.png"));
  // The watch is set while the badge still exists. The name lookup then shows that it left the
  // widget tree, and the watch shows that it was really destroyed once events had run.
  test::GoneWatch badge(*test::findWidgetByName(*viewer_, "image_viewer_box_mode_badge"));
  viewer_->setInputs({.image = nullptr, .damageItems = {item}, .selectedDamageItem = item});
  EXPECT_EQ(test::findWidgetByName(*viewer_, "image_viewer_box_mode_badge"), nullptr);
  test::pumpEvents();
  EXPECT_TRUE(badge.gone());
  EXPECT_TRUE(test::runLoopUntil([&] { return !viewer_->boxState().boxCreationMode(); }));
}

TEST_F(ImageViewerTest, TheLayerIsExactlyTheFittedPicture) {
  auto image = std::make_shared<AssessmentImage>();
  image->image = storedPhoto(400, 100);
  show({.image = image, .damageItems = {damage("d1", std::nullopt, {10, 10, 60, 90})}});
  auto* picture = test::findWidgetAs<CachedS3Image>(*viewer_, "cached_s3_image");
  ASSERT_NE(picture, nullptr);
  // The picture arrives asynchronously, and the fitted size depends on it, so the layer is
  // measured only after this.
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(picture->picture()); }));
  auto* layer = test::findWidgetByName(*viewer_, "bounding_box_overlay");
  // A 400 x 100 picture in an 800 x 600 window can grow by 2 in width and by 6 in height. The
  // smaller factor wins, giving 800 x 200, and the layer must have that size and not the window's.
  ASSERT_TRUE(test::runLoopUntil([&] {
    test::pumpEvents();
    return layer->get_allocated_width() == 800 && layer->get_allocated_height() == 200;
  })) << layer->get_allocated_width()
      << " x " << layer->get_allocated_height();
  EXPECT_TRUE(test::saveScreenshot(*viewer_, "image_viewer_fitted.png"));
  // Another image replaces the picture and the pixels it holds.
  test::GoneWatch shown(*picture);
  viewer_->setInputs({.image = nullptr});
  test::pumpEvents();
  EXPECT_TRUE(shown.gone());
}

TEST_F(ImageViewerTest, AViewerDestroyedWhileItsPictureLoadsDoesNothingMore) {
  auto image = std::make_shared<AssessmentImage>();
  image->image = storedPhoto(64, 64);
  show({.image = image, .isBoxCreationMode = true});
  // Same order as TearDown: out of the window first, then destroyed, with the window still alive.
  window_->remove();
  viewer_.reset();
  test::pumpEvents();
  // Runs the default main context until nothing is pending, so callbacks left over from the viewer
  // get their chance to run after it is gone.
  EXPECT_TRUE(test::runLoopUntil([] { return !g_main_context_pending(nullptr); }));
  EXPECT_EQ(verified, 0);
}

}  // namespace
}  // namespace tessarel::image_viewer_test
