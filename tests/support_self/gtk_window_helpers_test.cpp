/*
 * Tests the widget lookup, screenshot and X11 window helpers against a real GTK window. The
 * fixture builds a fresh probe window for each test, and a test shows it where it needs mapped
 * windows or pixels. The X11 helpers read the server through a connection separate from GDK's, so
 * the tests poll until a change shows up there.
 */
#include <gmock/gmock.h>
#include <gtkmm.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/x11_windows.h"

// Xlib's macros clash with gtest and gtkmm names, so it comes last.
#include <gdk/gdkx.h>

namespace tessarel::test {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

// A real top-level under Xvfb: a frame (a single-child bin) around a box that holds the named widgets.
struct ProbeWindow {
  ProbeWindow() {
    window.set_title("Support probe ✓");
    window.set_default_size(kWidth, kHeight);
    button.set_name("probe-button");
    swatch.set_name("swatch");
    swatch.set_size_request(40, 40);
    // Fills the area with opaque red, a known colour for the screenshot test; returning true stops
    // further drawing handlers.
    swatch.signal_draw().connect([](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_source_rgb(1, 0, 0);
      cr->paint();
      return true;
    });
    box.pack_start(button, Gtk::PACK_SHRINK);
    box.pack_start(swatch, Gtk::PACK_EXPAND_WIDGET);
    frame.add(box);
    window.add(frame);
  }

  // Declared from the outermost in, so destruction runs the other way and each child goes before
  // its container.
  Gtk::Window window;
  Gtk::Frame frame;
  Gtk::Box box{Gtk::ORIENTATION_VERTICAL};
  Gtk::Button button{"Press"};
  Gtk::DrawingArea swatch;
};

class GtkWindowHelpersTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here skips the test body but not TearDown, which copes with a null probe_.
    ASSERT_TRUE(ensureGtk());
    probe_ = std::make_unique<ProbeWindow>();
  }

  void TearDown() override {
    probe_.reset();
    pumpEvents();
  }

  void showAndWait() {
    probe_->window.show_all();
    // GTK allocates a width of 1 before layout, so a larger one shows that the swatch has been
    // given its place.
    ASSERT_TRUE(pollUntil([&] { return probe_->window.get_mapped() && probe_->swatch.get_allocated_width() > 1; }));
  }

  // Needs a realized window, so call it after showAndWait().
  [[nodiscard]] unsigned long xid() const { return gdk_x11_window_get_xid(probe_->window.get_window()->gobj()); }

  std::unique_ptr<ProbeWindow> probe_;
};

TEST_F(GtkWindowHelpersTest, ShownWindowIsListedWithItsTitleSizeClassAndProcess) {
  // The pixels are left unset, since the test checks only that an icon is present.
  probe_->window.set_icon(Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, 16, 16));
  showAndWait();
  const unsigned long id = xid();

  std::vector<X11Window> mine;
  ASSERT_TRUE(pollUntil([&] {
    mine = windowsOfProcess(getpid());
    return std::any_of(mine.begin(), mine.end(), [&](const X11Window& w) { return w.id == id && w.mapped; });
  }));

  // Found for certain, as the poll above ended on a list holding this id.
  const auto window = std::find_if(mine.begin(), mine.end(), [&](const X11Window& w) { return w.id == id; });
  EXPECT_EQ(window->title, "Support probe ✓");
  EXPECT_EQ(window->width, kWidth);
  EXPECT_EQ(window->height, kHeight);
  EXPECT_EQ(window->pid, getpid());
  EXPECT_EQ(window->instanceName, g_get_prgname());
  EXPECT_FALSE(window->className.empty());
  EXPECT_TRUE(window->hasIcon);
  const auto all = topLevelWindows();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [&](const X11Window& w) { return w.id == id; }));
}

TEST_F(GtkWindowHelpersTest, HiddenWindowIsNotViewableAndOtherProcessesOwnNone) {
  showAndWait();
  const unsigned long id = xid();
  // Hiding unmaps the X window without destroying it, so the same id stays listed with mapped
  // false.
  probe_->window.hide();

  ASSERT_TRUE(pollUntil([&] {
    const auto mine = windowsOfProcess(getpid());
    return std::any_of(mine.begin(), mine.end(), [&](const X11Window& w) { return w.id == id && !w.mapped; });
  }));
  const auto others = windowsOfProcess(getpid() + 100000);
  EXPECT_TRUE(std::none_of(others.begin(), others.end(), [&](const X11Window& w) { return w.id == id; }));
}

TEST_F(GtkWindowHelpersTest, NamedWidgetIsFoundThroughBinsAndBoxes) {
  EXPECT_EQ(findWidgetByName(probe_->window, "probe-button"), &probe_->button);
  EXPECT_EQ(findWidgetAs<Gtk::DrawingArea>(probe_->window, "swatch"), &probe_->swatch);
  // The name matches but the type does not, which gives null.
  EXPECT_EQ(findWidgetAs<Gtk::Button>(probe_->window, "swatch"), nullptr);
  EXPECT_EQ(findWidgetByName(GTK_WIDGET(probe_->window.gobj()), "probe-button"), GTK_WIDGET(probe_->button.gobj()));
  EXPECT_EQ(findWidgetByName(probe_->window, "no-such-widget"), nullptr);
}

TEST_F(GtkWindowHelpersTest, ScreenshotIsWrittenUnderTheBuildTreeAndItsPixelsReadBack) {
  showAndWait();
  pumpEvents();
  const auto file = screenshotPath("support_swatch");
  EXPECT_EQ(file, std::filesystem::path(TESSAREL_BUILD_DIR) / "screenshots" / "support_swatch.png");
  // Removes an earlier run's picture, so the file found later was written by this one.
  std::filesystem::remove(file);

  ASSERT_TRUE(saveScreenshot(probe_->window, "support_swatch"));

  ASSERT_TRUE(std::filesystem::exists(file));
  Gtk::Allocation swatch = probe_->swatch.get_allocation();
  int x = 0;
  int y = 0;
  // The picture covers the whole window, so the swatch's centre is converted to window coordinates
  // before its pixel is read.
  ASSERT_TRUE(
      probe_->swatch.translate_coordinates(probe_->window, swatch.get_width() / 2, swatch.get_height() / 2, x, y));
  const auto png = Cairo::ImageSurface::create_from_png(file.string());
  EXPECT_EQ(png->get_width(), kWidth);
  EXPECT_EQ(png->get_height(), kHeight);
  EXPECT_EQ(pixelAt(png, x, y), 0xffff0000u);
  EXPECT_EQ(pixelAt(Gdk::Pixbuf::create_from_file(file.string()), x, y), 0xffff0000u);
  EXPECT_NE(pixelAt(png, 0, 0), 0xffff0000u);
  // Columns run from 0 to 319, so x = 320 is just outside and reads as 0.
  EXPECT_EQ(pixelAt(png, kWidth, 0), 0u);
}

TEST(PixelAt, ReadsUnpremultipliedColourFromATranslucentSurface) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 2, 2);
  auto cr = Cairo::Context::create(surface);
  cr->set_source_rgba(0, 0, 1, 0x80 / 255.0);
  cr->paint();

  // Cairo stores blue multiplied by alpha, as 0x80; dividing by the alpha gives 0xff again, hence
  // 0x800000ff.
  EXPECT_EQ(pixelAt(surface, 1, 1), 0x800000ffu);
  EXPECT_EQ(pixelAt(surface, -1, 0), 0u);
}

}  // namespace
}  // namespace tessarel::test
