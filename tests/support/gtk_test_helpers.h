#pragma once

#include <cairomm/refptr.h>
#include <glibmm/refptr.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace Cairo {
class ImageSurface;
class Surface;
}  // namespace Cairo
namespace Gdk {
class Pixbuf;
}
namespace Gtk {
class Widget;
}

namespace tessarel::test {

namespace detail {
#ifdef TESSAREL_BUILD_DIR
constexpr const char* kBuildDir = TESSAREL_BUILD_DIR;
#else
constexpr const char* kBuildDir = "";
#endif
}  // namespace detail

// Initialises GTK on DISPLAY and gtkmm's wrappers over it, once per process, and installs the application's theme
// (default preferences, light) on the screen the way the root view does, so widgets are drawn as in the application.
// False when no display can be opened.
bool ensureGtk();

// Whether a missing display fails a widget test instead of skipping it: under CI=true, where the suite always runs
// under Xvfb, a skip would hide that no widget test ran.
[[nodiscard]] bool displayRequired();

// Opens GTK for the running test or ends it: skipped without a display, failed where one is required. Use it where
// GoogleTest's fatal assertions may return (a test body or SetUp).
#define TESSAREL_REQUIRE_DISPLAY()                                                                     \
  do {                                                                                                 \
    if (!::tessarel::test::ensureGtk()) {                                                              \
      if (::tessarel::test::displayRequired()) GTEST_FAIL() << "no display, and CI=true requires one"; \
      GTEST_SKIP() << "no display";                                                                    \
    }                                                                                                  \
  } while (false)

// Depth-first from `root` (itself included) through every container child, internal ones too. Note
// that GTK reports the type name ("GtkButton") for a widget whose name was never set.
[[nodiscard]] GtkWidget* findWidgetByName(GtkWidget* root, const std::string& name);
[[nodiscard]] Gtk::Widget* findWidgetByName(Gtk::Widget& root, const std::string& name);
// The same among the mapped widgets only: the one on show where pages below it hold a widget of that name too.
[[nodiscard]] Gtk::Widget* findMappedWidgetByName(Gtk::Widget& root, const std::string& name);

// The texts of the toasts shown under `root` ("toast_text" labels), oldest first.
[[nodiscard]] std::vector<std::string> toastTexts(Gtk::Widget& root);

// Whether a widget has been finalized: a part a view replaces must be, once the loop has run, not live on
// unparented with all it holds.
class GoneWatch {
 public:
  explicit GoneWatch(Gtk::Widget& widget);
  // For a part GTK made itself, which a gtkmm wrapper, once made, would keep alive.
  explicit GoneWatch(GtkWidget* widget);
  ~GoneWatch();
  GoneWatch(const GoneWatch&) = delete;
  GoneWatch& operator=(const GoneWatch&) = delete;

  [[nodiscard]] bool gone() const { return object_ == nullptr; }

 private:
  void* object_;
};

// Every toast text put on screen while it lives, caught as the toast joins its window. Looking at the window can
// miss a toast on a loaded machine: one slow turn of the loop (a page built right after the toast) can outlast the
// toast's few seconds. Main loop only.
class ToastWatch {
 public:
  ToastWatch();
  ~ToastWatch();
  ToastWatch(const ToastWatch&) = delete;
  ToastWatch& operator=(const ToastWatch&) = delete;

  // Whether a toast with exactly `text` was shown, waiting for it at most `bound`.
  [[nodiscard]] bool saw(const std::string& text, std::chrono::milliseconds bound);
  // How many toasts with exactly `text` were shown so far.
  [[nodiscard]] std::size_t count(const std::string& text) const;

 private:
  friend struct ToastWatchHook;

  unsigned long hook_ = 0;
  std::vector<std::string> shown_;
};

template <typename T>
[[nodiscard]] T* findWidgetAs(Gtk::Widget& root, const std::string& name) {
  return dynamic_cast<T*>(findWidgetByName(root, name));
}

// Dispatches what the default main context has ready, until it has nothing more (bounded, so a source
// that is always ready cannot hang the test). Flushes to the X server first.
void pumpEvents();

// A press and release of `keyval` on the window's keyboard, dispatched as the X server's would be: to the window's
// focus widget, through its input method. Then pumps the loop.
void pressKeyInWindow(Gtk::Widget& window, unsigned keyval, unsigned modifiers = 0);
// Each character of the UTF-8 text as its key press.
void typeText(Gtk::Widget& window, const std::string& text);

// Iterates the loop (never advancing a virtual clock) until the widget's window has painted a frame after this
// call with the widget mapped; false when none comes within `bound`.
[[nodiscard]] bool waitForPaintedFrame(Gtk::Widget& widget, std::chrono::milliseconds bound = std::chrono::seconds(5));

// Whether every pixel of the image is the same.
[[nodiscard]] bool isOneFlatColour(const Cairo::RefPtr<Cairo::ImageSurface>& image);

// The widget as drawn now, at its allocated size. Null when it has no allocation yet.
[[nodiscard]] Cairo::RefPtr<Cairo::ImageSurface> renderWidget(Gtk::Widget& widget);

// <buildDir>/screenshots/<fileName>.png; the build directory is the test's build tree when the test
// program is compiled with TESSAREL_BUILD_DIR, else the current directory.
[[nodiscard]] std::filesystem::path screenshotPath(const std::string& fileName,
                                                   const char* buildDir = detail::kBuildDir);

// Once the widget's window has painted a frame with the widget on it, renders the widget and writes it to
// screenshotPath(fileName), creating the folder. A widget that is not on screen, or a capture of one flat colour
// (nothing drawn), fails the running test and writes nothing; false then.
bool saveScreenshot(Gtk::Widget& widget, const std::string& fileName, const char* buildDir = detail::kBuildDir);

// A picture laid over a screenshot where `over` lies in the captured widget: for what the toolkit's drawing of the
// window cannot hold, such as a web page another process draws.
struct ScreenshotInset {
  Gtk::Widget* over = nullptr;
  Cairo::RefPtr<Cairo::Surface> picture;
};
bool saveScreenshot(Gtk::Widget& widget, const std::string& fileName, const std::vector<ScreenshotInset>& insets,
                    const char* buildDir = detail::kBuildDir);

// The pixel as 0xAARRGGBB, colour not premultiplied; 0 outside the image.
[[nodiscard]] std::uint32_t pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y);
[[nodiscard]] std::uint32_t pixelAt(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y);

// The bytes of a PNG of `width` x `height` pixels all of one colour (0xRRGGBBAA), as an upload holds them.
[[nodiscard]] std::vector<std::uint8_t> solidPng(int width, int height, std::uint32_t rgba = 0x336699ff);

// The width in pixels of `text` laid out in the font `family` at 24 px: an icon name of a ligature font lays out as one
// glyph (about 24 wide), a name the font lacks letter by letter.
[[nodiscard]] int textWidthInFont(const std::string& family, const std::string& text);

}  // namespace tessarel::test
