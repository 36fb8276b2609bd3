/*
 * Drives CachedS3Image through its sources: bytes given directly, an entry in SharedS3ImageCache,
 * and an object's pending download. Each download is a future that the test completes or fails by
 * hand, so loading, success and failure come at a chosen moment. Results arrive through the main
 * loop, so the tests run it until the view reaches the expected state. The page shown is
 * recognised by its widget name, and the cache and the buffered log are checked for side effects.
 */
#include "shared/src/widgets/files/cached_s3_image.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Bytes = CachedS3Image::Bytes;

std::shared_ptr<const Bytes> sharedPng(int width, int height) {
  return std::make_shared<const Bytes>(test::pngBytes(width, height));
}

// An object whose download waits for `download`.
std::shared_ptr<S3Object> pendingObject(const std::string& id,
                                        platform::Completer<std::shared_ptr<const Bytes>>& download) {
  // Bucket and path are fixed, so only the id tells two objects apart. Id "1" gives the cache key
  // "bucket_photos/site.png_1" that the tests spell out.
  auto object = std::make_shared<S3Object>(id, "bucket", "photos/site.png");
  object->pendingLoad = download.future();
  return object;
}

class CachedS3ImageTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    // The cache is static and outlives a test. It is emptied before and after each one, so no
    // entry from an earlier test can satisfy a later lookup.
    SharedS3ImageCache::clear();
  }
  void TearDown() override {
    window_.hide();
    SharedS3ImageCache::clear();
  }

  // The view belongs to the test body, which ends before the fixture is destroyed, so it is gone
  // before window_ is.
  void show(Gtk::Widget& view) {
    window_.add(view);
    window_.set_default_size(320, 240);
    window_.show_all();
    test::pumpEvents();
  }

  // An empty string means that no page is visible.
  static std::string shownName(CachedS3Image& view) {
    Gtk::Widget* child = view.get_visible_child();
    return child ? std::string(child->get_name()) : std::string();
  }

  // Matches the start of a message, so a test can leave out the part that depends on the decoder's
  // own wording.
  static std::size_t logged(const std::string& start) {
    std::size_t count = 0;
    for (const std::string& line : test::bufferedLogMessages()) count += line.starts_with(start) ? 1 : 0;
    return count;
  }

  // Must stay above window_: members are constructed in declaration order, and a Gtk::Window needs
  // GTK to be initialised.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
};

// The download is never completed, so the picture can come only from the given bytes. The empty
// cache shows that such bytes are not stored.
TEST_F(CachedS3ImageTest, GivenBytesShowWithoutTheCacheOrStorage) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  CachedS3Image view(
      {.s3Object = pendingObject("1", download), .bytes = sharedPng(40, 30), .width = 100.0, .height = 80.0});
  show(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(view.picture()); }));
  EXPECT_EQ(shownName(view), "cached_s3_image_picture");
  EXPECT_EQ(SharedS3ImageCache::size(), 0u);
  EXPECT_FALSE(view.isLoading());
}

// A picture red on its left half and blue on its right.
std::shared_ptr<const Bytes> halvesPng(int width, int height) {
  Glib::RefPtr<Gdk::Pixbuf> image = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, width, height);
  image->fill(0xFF0000FF);
  // A subpixbuf shares its parent's pixels, so filling it paints into `image`. Fill colours are
  // RGBA, unlike the ARGB values the test reads back. Taking width - width / 2 covers the whole
  // right part when the width is odd.
  Gdk::Pixbuf::create_subpixbuf(image, width / 2, 0, width - width / 2, height)->fill(0x0000FFFF);
  gchar* buffer = nullptr;
  gsize size = 0;
  image->save_to_buffer(buffer, size, "png");
  auto bytes = std::make_shared<const Bytes>(buffer, buffer + size);
  // save_to_buffer allocates with GLib, and `bytes` already holds its own copy.
  g_free(buffer);
  return bytes;
}

TEST_F(CachedS3ImageTest, APictureIsPaintedAgainWhenItsSizeChanges) {
  CachedS3Image view({.bytes = halvesPng(40, 20), .fit = PictureFit::cover});
  show(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(view.picture()); }));
  // The picture's page gets its allocation only in the next frame's layout; a render before it paints nothing.
  ASSERT_TRUE(test::waitForPaintedFrame(view));
  const int width = view.get_allocated_width();
  const int height = view.get_allocated_height();
  Cairo::RefPtr<Cairo::ImageSurface> first = test::renderWidget(view);
  EXPECT_EQ(test::pixelAt(first, 10, height / 2), 0xFFFF0000u);
  EXPECT_EQ(test::pixelAt(first, width - 10, height / 2), 0xFF0000FFu);
  Cairo::RefPtr<Cairo::ImageSurface> again = test::renderWidget(view);
  EXPECT_EQ(test::pixelAt(again, width - 10, height / 2), 0xFF0000FFu) << "painted as before at the same size";
  // The samples after this use the halved size. From 320 x 240 the window goes to 160 x 120, and
  // the right sample is at x = 150, y = 60: 10 px from the new edge, at half the new height. A
  // picture still laid out for the old width would show red there, because its halves met at x =
  // 160.
  window_.resize(width / 2, height / 2);
  ASSERT_TRUE(test::runLoopUntil([&] { return view.get_allocated_width() == width / 2; }));
  Cairo::RefPtr<Cairo::ImageSurface> smaller = test::renderWidget(view);
  EXPECT_EQ(test::pixelAt(smaller, 10, height / 4), 0xFFFF0000u);
  EXPECT_EQ(test::pixelAt(smaller, width / 2 - 10, height / 4), 0xFF0000FFu) << "fitted to the new size";
}

TEST_F(CachedS3ImageTest, NothingGivenShowsThePlaceholder) {
  CachedS3Image view({});
  show(view);
  EXPECT_EQ(shownName(view), "cached_s3_image_placeholder");
  auto* glyph = test::findWidgetAs<Gtk::Label>(view, "cached_s3_image_placeholder_glyph");
  ASSERT_TRUE(glyph);
  EXPECT_EQ(std::string(glyph->get_text()), "\uE0F6") << "the line-icon font's picture";
}

TEST_F(CachedS3ImageTest, AFetchedObjectIsCachedAndASecondViewTakesItFromTheCache) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  CachedS3Image view({.s3Object = pendingObject("1", download)});
  show(view);
  EXPECT_TRUE(view.isLoading());
  EXPECT_EQ(shownName(view), "cached_s3_image_loading");
  download.complete(sharedPng(20, 20));
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(view.picture()); }));
  EXPECT_EQ(shownName(view), "cached_s3_image_picture");
  EXPECT_EQ(view.loadedKey(), "bucket_photos/site.png_1");
  EXPECT_EQ(SharedS3ImageCache::keys(), std::vector<std::string>{"bucket_photos/site.png_1"});

  // Left uncompleted on purpose: the second view can have its bytes only from the cache. It is
  // checked right after construction, without running the loop, so the lookup has to happen in the
  // constructor.
  platform::Completer<std::shared_ptr<const Bytes>> never;
  CachedS3Image second({.s3Object = pendingObject("1", never)});
  EXPECT_FALSE(second.isLoading());
  EXPECT_EQ(second.imageBytes(), view.imageBytes());
}

TEST_F(CachedS3ImageTest, AFailedFetchShowsTheErrorViewAndAnotherIdLoadsAgain) {
  platform::Completer<std::shared_ptr<const Bytes>> failing;
  CachedS3Image view({.s3Object = pendingObject("1", failing)});
  show(view);
  failing.completeError(std::make_exception_ptr(std::runtime_error("HTTP 403")));
  ASSERT_TRUE(test::runLoopUntil([&] { return !view.isLoading(); }));
  EXPECT_EQ(view.error(), "HTTP 403");
  EXPECT_EQ(shownName(view), "cached_s3_image_error");
  auto* glyph = test::findWidgetAs<Gtk::Label>(view, "cached_s3_image_error_glyph");
  ASSERT_TRUE(glyph);
  EXPECT_EQ(std::string(glyph->get_text()), "\uE1C0") << "the line-icon font's crossed-out picture";
  EXPECT_EQ(logged("Error loading S3 image: HTTP 403"), 1u);

  // A new id means a new key, so the update starts another load although the last one failed. Its
  // success must also clear the stored error.
  platform::Completer<std::shared_ptr<const Bytes>> second;
  view.update({.s3Object = pendingObject("2", second)});
  EXPECT_TRUE(view.isLoading());
  second.complete(sharedPng(10, 10));
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(view.picture()); }));
  EXPECT_FALSE(view.error());
}

TEST_F(CachedS3ImageTest, BytesThatAreNoImageShowTheErrorViewAndSaySo) {
  // Sixteen bytes of 0x42, which no decoder accepts. The failure comes from decoding and not from
  // fetching, so another message is expected in the log.
  CachedS3Image view({.bytes = std::make_shared<const Bytes>(16, 0x42)});
  show(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return shownName(view) == "cached_s3_image_error"; }));
  EXPECT_EQ(logged("Error displaying image: "), 1u);
}

TEST_F(CachedS3ImageTest, AGivenErrorViewIsBuiltOnceAndOnlyWhenAFailureFirstShowsIt) {
  int built = 0;
  CachedS3Image view({.bytes = std::make_shared<const Bytes>(16, 0x42), .errorViewBuilder = [&built] {
                        ++built;
                        auto* broken = Gtk::make_managed<Gtk::Label>("broken");
                        broken->set_name("given_error_view");
                        return broken;
                      }});
  EXPECT_EQ(built, 0);
  show(view);
  ASSERT_TRUE(test::runLoopUntil([&] { return shownName(view) == "given_error_view"; }));

  // Other bytes that also fail to decode. The view must go back to the error widget it already
  // has, so the count stays at 1.
  view.update({.bytes = std::make_shared<const Bytes>(8, 0x17)});
  ASSERT_TRUE(test::runLoopUntil([&] { return !view.isLoading(); }));
  EXPECT_EQ(shownName(view), "given_error_view");
  EXPECT_EQ(built, 1);
}

// The entry is put in by hand, since given bytes are not cached. An update with the same id leaves
// it alone; changing the id to "2" removes the entry of object "1", even though the bytes pointer
// is the same in all three calls.
TEST_F(CachedS3ImageTest, TheSameBytesWithAnotherIdDropThePreviousObjectsEntry) {
  SharedS3ImageCache::put("bucket_photos/site.png_1", sharedPng(5, 5));
  const std::shared_ptr<const Bytes> bytes = sharedPng(8, 8);
  platform::Completer<std::shared_ptr<const Bytes>> first;
  platform::Completer<std::shared_ptr<const Bytes>> second;
  CachedS3Image view({.s3Object = pendingObject("1", first), .bytes = bytes});
  view.update({.s3Object = pendingObject("1", first), .bytes = bytes});
  EXPECT_EQ(SharedS3ImageCache::size(), 1u);
  view.update({.s3Object = pendingObject("2", second), .bytes = bytes});
  EXPECT_EQ(SharedS3ImageCache::size(), 0u);
}

// Both outcomes are delivered after the view is gone: a download that succeeds must leave the
// cache empty, and one that fails must log nothing. The first view had been shown in a window, the
// second never was.
TEST_F(CachedS3ImageTest, AViewClosedWhileLoadingStoresAndLogsNothing) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  auto view = std::make_unique<CachedS3Image>(CachedS3Image::Options{.s3Object = pendingObject("1", download)});
  show(*view);
  // Takes the view out of the window before it is destroyed.
  window_.remove();
  view.reset();
  download.complete(sharedPng(10, 10));
  test::pumpEvents();
  EXPECT_EQ(SharedS3ImageCache::size(), 0u);

  platform::Completer<std::shared_ptr<const Bytes>> failing;
  view = std::make_unique<CachedS3Image>(CachedS3Image::Options{.s3Object = pendingObject("2", failing)});
  view.reset();
  failing.completeError(std::make_exception_ptr(std::runtime_error("HTTP 500")));
  test::pumpEvents();
  EXPECT_EQ(logged("Error loading S3 image"), 0u);
}

}  // namespace
}  // namespace tessarel
