/*
 * Drives an image viewer inside a real GTK window and checks what a user would see: canvas, zoom
 * text, errors, retry and cached pictures. Items carry their bytes from the start or a future the
 * test completes by hand, so a download can finish, fail or come late at a chosen moment. A
 * typical test shows the viewer, waits for loading to end and then looks widgets up by name. The
 * image cache belongs to the whole process, so the base fixture clears it around each test.
 */
#include "app/screens/assessments/tender/widgets/viewers/image_file_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::image_file_viewer_test {
namespace {

using Bytes = ImageFileViewer::Bytes;

// The bytes are on the stored object from the start, so there is no download to wait for. Equal
// ids give equal object ids and keys, hence the same stored picture.
FileViewerItem imageItem(const std::string& id, Bytes bytes) {
  FileViewerItem item;
  item.id = id;
  item.name = "Photo " + id + ".png";
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", "photos/" + id + ".png");
  item.s3Object->bytes = std::make_shared<const Bytes>(std::move(bytes));
  return item;
}

// Bytes stay unset and the completer's future takes their place, so the test decides when and how
// the download ends.
FileViewerItem pendingItem(const std::string& id, platform::Completer<std::shared_ptr<const Bytes>>& completer) {
  FileViewerItem item;
  item.id = id;
  item.name = id + ".jpg";
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", id + ".jpg");
  item.s3Object->pendingLoad = completer.future();
  return item;
}

class ImageFileViewerTest : public test::ViewerWindowTest {
 protected:
  void click(const std::string& name) { dynamic_cast<Gtk::Button*>(find(name))->clicked(); }
  // A failed ASSERT here leaves only this helper; the calling test goes on with its own checks.
  void waitLoaded(ImageFileViewer& viewer) {
    ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
    settle();
  }
};

TEST_F(ImageFileViewerTest, ButtonsZoomBetween50And400PercentAndUndoAPan) {
  ImageFileViewer viewer(imageItem("p1", test::pngBytes(400, 300)), nullptr);
  show(viewer);
  waitLoaded(viewer);
  EXPECT_TRUE(shown("image_file_viewer_canvas"));
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "Photo p1.png");
  EXPECT_EQ(find("image_file_viewer_measure"), nullptr);
  EXPECT_EQ(textOf("image_file_viewer_zoom"), "100%");
  // At 25 points a press, twelve presses take 100% to 400%.
  for (int i = 0; i < 12; ++i) click("image_file_viewer_zoom_in");
  EXPECT_EQ(textOf("image_file_viewer_zoom"), "400%");
  click("image_file_viewer_fit");
  // Fit has to reset the zoom first: three presses down from 400% would leave 325%. From 100% two
  // presses reach 50%, and the third must stay there.
  click("image_file_viewer_zoom_out");
  click("image_file_viewer_zoom_out");
  click("image_file_viewer_zoom_out");
  EXPECT_EQ(textOf("image_file_viewer_zoom"), "50%");
  // The pan is set on the canvas directly; the next zoom step must put both offsets back to zero.
  viewer.canvas().panBy(30, 40);
  EXPECT_EQ(viewer.canvas().panX(), 30);
  click("image_file_viewer_zoom_in");
  EXPECT_EQ(viewer.canvas().panX(), 0);
  EXPECT_EQ(viewer.canvas().panY(), 0);
  EXPECT_EQ(viewer.canvas().scale(), 0.75);
  click("image_file_viewer_fit");
  settle();
  (void)test::saveScreenshot(window_, "image_file_viewer_1280.png");
}

TEST_F(ImageFileViewerTest, MeasureIsOfferedOnlyWithACallback) {
  int measured = 0;
  ImageFileViewer viewer(imageItem("p1", test::pngBytes(10, 10)), [&measured] { ++measured; });
  show(viewer);
  click("image_file_viewer_measure");
  EXPECT_EQ(measured, 1);
}

TEST_F(ImageFileViewerTest, BytesThatAreNoImageCannotBeDisplayedAndOfferNoRetry) {
  ImageFileViewer viewer(imageItem("p1", Bytes{'n', 'o', 't'}), nullptr);
  show(viewer);
  waitLoaded(viewer);
  EXPECT_TRUE(shown("image_file_viewer_undecodable"));
  EXPECT_FALSE(shown("image_file_viewer_retry"));
}

TEST_F(ImageFileViewerTest, AFailedDownloadShowsFailedToLoadImageWithRetry) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  FileViewerItem item = pendingItem("p2", download);
  ImageFileViewer viewer(item, nullptr);
  show(viewer);
  EXPECT_TRUE(shown("image_file_viewer_loading"));
  download.completeError(std::make_exception_ptr(std::runtime_error("HTTP 404")));
  waitLoaded(viewer);
  EXPECT_EQ(textOf("image_file_viewer_error_text"), "Failed to load image");
  ASSERT_TRUE(shown("image_file_viewer_retry"));
  // The viewer's copy of the item points to the same stored object, so changing it here changes
  // what Retry finds.
  item.s3Object->pendingLoad = {};
  item.s3Object->bytes = std::make_shared<const Bytes>(test::pngBytes(8, 8));
  click("image_file_viewer_retry");
  waitLoaded(viewer);
  EXPECT_TRUE(shown("image_file_viewer_canvas"));
}

TEST_F(ImageFileViewerTest, SwitchingItemsWhileTheFirstLoadsShowsTheSecondAndKeepsTheZoom) {
  platform::Completer<std::shared_ptr<const Bytes>> first;
  FileViewer viewer(FileViewer::Options{.item = pendingItem("a", first)});
  show(viewer);
  click("image_file_viewer_zoom_in");
  // The first download is still open here, so its answer arrives after the second picture is up.
  viewer.update(FileViewer::Options{.item = imageItem("b", test::pngBytes(20, 10))});
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("image_file_viewer_canvas"); }));
  // One byte that is no image: were the late answer used, the canvas would give way to an error.
  first.complete(std::make_shared<const Bytes>(Bytes{'x'}));
  // The condition never holds, so this just runs the loop for 100 ms to let a late answer arrive.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(shown("image_file_viewer_canvas"));
  EXPECT_EQ(textOf("file_viewer_toolbar_title"), "Photo b.png");
  EXPECT_EQ(textOf("image_file_viewer_zoom"), "125%");
}

TEST_F(ImageFileViewerTest, AnItemWithoutStoredObjectSaysSo) {
  FileViewerItem item;
  item.id = "p3";
  ImageFileViewer viewer(item, nullptr);
  show(viewer);
  EXPECT_EQ(textOf("image_file_viewer_error_text"), "No image file attached");
}

// The completer outlives the viewer, so its completion runs when the widget is already gone and
// must not reach it.
TEST_F(ImageFileViewerTest, AViewerDestroyedMidDownloadShowsNothingLater) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  {
    ImageFileViewer viewer(pendingItem("p4", download), nullptr);
    show(viewer);
    overlay_.remove();
  }
  download.complete(std::make_shared<const Bytes>(test::pngBytes(4, 4)));
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(50));
  EXPECT_EQ(find("image_file_viewer"), nullptr);
}

TEST_F(ImageFileViewerTest, AStoredImageShownOnceComesFromTheImageCacheTheNextTime) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  {
    ImageFileViewer first(pendingItem("c1", download), nullptr);
    show(first);
    download.complete(std::make_shared<const Bytes>(test::pngBytes(60, 40)));
    waitLoaded(first);
    EXPECT_TRUE(shown("image_file_viewer_canvas"));
  }
  // Never completed, so the second viewer can finish loading only from the picture the first one
  // left in the cache.
  platform::Completer<std::shared_ptr<const Bytes>> never;
  ImageFileViewer second(pendingItem("c1", never), nullptr);
  show(second);
  waitLoaded(second);
  EXPECT_TRUE(shown("image_file_viewer_canvas"));
}

}  // namespace
}  // namespace tessarel::image_file_viewer_test
