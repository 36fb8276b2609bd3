/*
 * Drives an upload surface through taps, drags and drops and checks what it reports and what it
 * displays. Each test picks its options, lets the fixture put the surface in a real window, then
 * acts on it by a click in that window or by calling its drag and drop methods directly. Actions
 * land in a shared record, while texts are read from the widget tree by widget name. Whether drops
 * are wanted has to be settled before the surface is shown, because the callbacks are attached at
 * that point.
 */
#include "shared/src/widgets/files/file_upload_surface.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/window_clicks.h"

namespace tessarel {
namespace {

struct SurfaceRun {
  int picks = 0;
  std::vector<std::vector<std::string>> drops;
};

class FileUploadSurfaceTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The surface in a shown window, its actions counted in `run_`.
  FileUploadSurface& show(FileUploadSurfaceOptions options) {
    // The options arrive by value, so setting callbacks here leaves the shared constant untouched
    // for the next test.
    options.onPick = [this] { ++run_.picks; };
    // Without this callback the surface has no drop action at all, which is how a test gets a
    // surface that refuses drags.
    if (withDrop_) options.onDrop = [this](std::vector<std::string> paths) { run_.drops.push_back(std::move(paths)); };
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(480, 320);
    // A managed widget belongs to its container once added, so the returned reference is valid
    // only while `window_` holds this window.
    auto* surface = Gtk::make_managed<FileUploadSurface>(std::move(options));
    window_->add(*surface);
    window_->show_all();
    // Pending events are handled before the test goes on, so that a click meets a window that GTK
    // has had a chance to lay out.
    test::pumpEvents();
    return *surface;
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    // The marker separates a label that doesn't exist from one that exists with empty text.
    return label ? std::string(label->get_text()) : "<none>";
  }

  // Read once by `show`, so changing it afterwards has no effect on a surface already built.
  bool withDrop_ = true;
  SurfaceRun run_;
  // Declared last and so destroyed first: the callbacks held by the widgets point into this
  // fixture, and `run_` must outlive them.
  std::unique_ptr<Gtk::Window> window_;
};

const FileUploadSurfaceOptions kFull{.title = "Upload files",
                                     .subtitle = "Drag and drop files here, or click to browse",
                                     .hint = "Max file size: 50MB. Multiple files allowed."};

TEST_F(FileUploadSurfaceTest, ATapPicksAndADropHandsOverItsPathsInOrder) {
  FileUploadSurface& surface = show(kFull);
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  EXPECT_EQ(text("file_upload_surface_subtitle"), "Drag and drop files here, or click to browse");
  EXPECT_EQ(text("file_upload_surface_hint"), "Max file size: 50MB. Multiple files allowed.");
  ASSERT_TRUE(test::clickInWindow(surface));
  EXPECT_EQ(run_.picks, 1);
  surface.setDragging(true);
  // The drag is still on when the drop arrives, and the paths are deliberately not in alphabetical
  // order, so sorting them would fail the comparison below.
  surface.handleDroppedFiles({"/tmp/b.pdf", "/tmp/a.png"});
  EXPECT_FALSE(surface.highlighted()) << "a drop ends the drag first";
  EXPECT_EQ(run_.drops, (std::vector<std::vector<std::string>>{{"/tmp/b.pdf", "/tmp/a.png"}}));
  EXPECT_TRUE(test::saveScreenshot(*window_, "file_upload_surface_full"));
}

TEST_F(FileUploadSurfaceTest, DraggingOverReadsDropFilesHereAndLeavingRestoresTheTitle) {
  FileUploadSurface& surface = show(kFull);
  surface.setDragging(true);
  EXPECT_TRUE(surface.highlighted());
  EXPECT_EQ(text("file_upload_surface_title"), "Drop files here");
  EXPECT_TRUE(test::saveScreenshot(*window_, "file_upload_surface_dragging"));
  surface.setDragging(false);
  EXPECT_FALSE(surface.highlighted());
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
}

TEST_F(FileUploadSurfaceTest, ADisabledSurfaceIgnoresTapsAndDropsAndIsNeverHighlighted) {
  FileUploadSurfaceOptions options = kFull;
  options.enabled = false;
  FileUploadSurface& surface = show(options);
  EXPECT_FALSE(surface.get_sensitive());
  (void)test::clickInWindow(surface);
  surface.setDragging(true);
  EXPECT_FALSE(surface.highlighted());
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  // Calling the handler directly goes round GTK's own blocking of insensitive widgets, so the
  // surface itself has to refuse the paths.
  surface.handleDroppedFiles({"/tmp/a.pdf"});
  EXPECT_EQ(run_.picks, 0);
  EXPECT_TRUE(run_.drops.empty());
}

TEST_F(FileUploadSurfaceTest, WithoutADropActionTheSurfaceIsNoDropTarget) {
  withDrop_ = false;
  FileUploadSurface& surface = show(kFull);
  EXPECT_FALSE(surface.acceptsDrops());
  surface.setDragging(true);
  EXPECT_FALSE(surface.highlighted());
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
}

TEST_F(FileUploadSurfaceTest, ACompactSurfaceShowsTheGlyphAndTitleOnlyAndKeepsItsTitleWhileDragging) {
  FileUploadSurfaceOptions options = kFull;
  options.compact = true;
  FileUploadSurface& surface = show(options);
  EXPECT_NE(test::findWidgetByName(*window_, "file_upload_surface_glyph"), nullptr);
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  EXPECT_EQ(test::findWidgetByName(*window_, "file_upload_surface_subtitle"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*window_, "file_upload_surface_hint"), nullptr);
  // The highlight still follows the drag in compact form; only the change of title is left out.
  surface.setDragging(true);
  EXPECT_TRUE(surface.highlighted());
  EXPECT_EQ(text("file_upload_surface_title"), "Upload files");
  EXPECT_TRUE(test::saveScreenshot(*window_, "file_upload_surface_compact"));
}

}  // namespace
}  // namespace tessarel
