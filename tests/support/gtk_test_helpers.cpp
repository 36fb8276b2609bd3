/*
 * Opens GTK for widget tests, finds and drives live widgets, and turns what they draw into pixels
 * that a test can check or save. The display must be opened through ensureGtk before the widget
 * helpers run. The lookups walk the C widget tree and wrap only the match, while the two watches
 * hang callbacks on GTK's signals and object data, so their destructors must detach them. A
 * screenshot passes through a chain: wait for a painted frame, render the widget to a surface, lay
 * insets over it, reject a flat result, write the PNG.
 */
#include "tests/support/gtk_test_helpers.h"

#include <gdkmm/pixbuf.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

#include <cairomm/context.h>
#include <cairomm/surface.h>

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <thread>

#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

bool ensureGtk() {
  // The static keeps the first outcome, so a failed opening is final too: later calls return false
  // at once and do not try the display again.
  static const bool ready = [] {
    // Many test processes connect to the one Xvfb at once; a connection refused under that load is tried again.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
      // The pause grows with each retry: 200, 400, 600, then 800 ms, so a display that never
      // answers costs about two seconds of sleep over the five attempts.
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
      opened = gtk_init_check(nullptr, nullptr);
    }
    if (!opened) return false;
    // gtk_init_check sets up only the C library; without this step Glib::wrap would not know which
    // C++ class belongs to a GTK type.
    Gtk::Main::init_gtkmm_internals();
    (void)ThemeStyleProvider::applyToScreen(appThemeInputs(nullptr, Brightness::light));
    return true;
  }();
  return ready;
}

bool displayRequired() {
  const char* ci = std::getenv("CI");
  // Only the exact value "true" counts; "1" or "TRUE" leaves a missing display a skip.
  return ci != nullptr && std::string_view(ci) == "true";
}

namespace {

GtkWidget* findNamed(GtkWidget* root, const std::string& name, bool mappedOnly) {
  // With mappedOnly an unmapped container ends the search of its whole subtree, so nothing inside
  // a hidden page is visited.
  if (root == nullptr || (mappedOnly && !gtk_widget_get_mapped(root))) return nullptr;
  if (name == gtk_widget_get_name(root)) return root;
  if (!GTK_IS_CONTAINER(root)) return nullptr;
  // The callback must be a plain function pointer and cannot capture, so the query and its result
  // travel through this struct.
  struct Search {
    const std::string& name;
    bool mappedOnly;
    GtkWidget* found = nullptr;
  } search{name, mappedOnly};
  gtk_container_forall(
      GTK_CONTAINER(root),
      +[](GtkWidget* child, gpointer data) {
        auto* search = static_cast<Search*>(data);
        // gtk_container_forall cannot be stopped early. Once a match is found the remaining
        // children are passed over, which keeps the first match in tree order.
        if (search->found == nullptr) search->found = findNamed(child, search->name, search->mappedOnly);
      },
      &search);
  return search.found;
}

}  // namespace

GtkWidget* findWidgetByName(GtkWidget* root, const std::string& name) { return findNamed(root, name, false); }

Gtk::Widget* findMappedWidgetByName(Gtk::Widget& root, const std::string& name) {
  GtkWidget* found = findNamed(root.gobj(), name, true);
  return found != nullptr ? Glib::wrap(found) : nullptr;
}

Gtk::Widget* findWidgetByName(Gtk::Widget& root, const std::string& name) {
  GtkWidget* found = findWidgetByName(root.gobj(), name);
  return found != nullptr ? Glib::wrap(found) : nullptr;
}

namespace {

// On the C objects: a toast is parented while its C++ wrapper may still be under construction.
void collectToastTexts(GtkWidget* widget, std::vector<std::string>& texts) {
  if (GTK_IS_LABEL(widget) && std::string_view(gtk_widget_get_name(widget)) == "toast_text") {
    texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
  }
  if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer into) {
          collectToastTexts(child, *static_cast<std::vector<std::string>*>(into));
        },
        &texts);
  }
}

}  // namespace

std::vector<std::string> toastTexts(Gtk::Widget& root) {
  std::vector<std::string> texts;
  collectToastTexts(root.gobj(), texts);
  return texts;
}

// The callback is a static member so that it can serve as a C function pointer, and it sits in
// this struct because ToastWatch befriends it for access to shown_.
struct ToastWatchHook {
  static gboolean parentSet(GSignalInvocationHint*, guint, const GValue* values, gpointer watch) {
    // An emission hook sees this signal from every widget in the process. The first value is the
    // widget that emitted it, which has no parent when it was just removed from one.
    auto* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    // Counted when the toast reaches its window, not when its text is packed into it first.
    if (gtk_widget_get_parent(widget) != nullptr && gtk_widget_is_toplevel(gtk_widget_get_toplevel(widget))) {
      collectToastTexts(widget, static_cast<ToastWatch*>(watch)->shown_);
    }
    // TRUE keeps the hook installed; FALSE would remove it after the first widget and the watch
    // would see nothing more.
    return TRUE;
  }
};

// The widget class may not have been made yet when a watch starts, and its signals come with it.
guint parentSetSignal() {
  static const guint id = [] {
    // Taking a class reference runs the class initialiser, which registers the signals. Looked up
    // before that, the name would give 0, and the static would keep it.
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    return g_signal_lookup("parent-set", GTK_TYPE_WIDGET);
  }();
  return id;
}

namespace {

// Weak pointers are cleared when a widget is destroyed, which a widget still referenced outlives: its data is let go
// only when it is finalized.
GQuark goneWatchQuark() {
  static const GQuark quark = g_quark_from_static_string("tessarel-test-gone-watch");
  return quark;
}

}  // namespace

GoneWatch::GoneWatch(Gtk::Widget& widget) : GoneWatch(widget.gobj()) {}

// The widget's data holds the address of object_, and its destroy notify sets that field to null
// on finalization. Watch a widget with one GoneWatch at a time: a second stores under the same
// quark, which runs the first one's notify and makes it report gone.
GoneWatch::GoneWatch(GtkWidget* widget) : object_(widget) {
  g_object_set_qdata_full(G_OBJECT(object_), goneWatchQuark(), &object_,
                          [](gpointer watched) { *static_cast<void**>(watched) = nullptr; });
}

GoneWatch::~GoneWatch() {
  // Stealing removes the data without running its notify. Left in place, it would write into this
  // dead watch when the widget is finalized later.
  if (object_) g_object_steal_qdata(G_OBJECT(object_), goneWatchQuark());
}

ToastWatch::ToastWatch() {
  // The detail 0 applies the hook to every emission of the signal. The hook keeps `this`, so the
  // watch must stay at its address until the destructor removes the hook.
  hook_ = g_signal_add_emission_hook(parentSetSignal(), 0, &ToastWatchHook::parentSet, this, nullptr);
}

ToastWatch::~ToastWatch() { g_signal_remove_emission_hook(parentSetSignal(), hook_); }

bool ToastWatch::saw(const std::string& text, std::chrono::milliseconds bound) {
  // Texts are never taken out of shown_, so a toast that has already closed still matches.
  return runLoopUntil([&] { return std::find(shown_.begin(), shown_.end(), text) != shown_.end(); }, bound);
}

std::size_t ToastWatch::count(const std::string& text) const {
  return static_cast<std::size_t>(std::count(shown_.begin(), shown_.end(), text));
}

void pumpEvents() {
  constexpr int kMaxIterations = 10000;
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
  runPendingEvents(kMaxIterations);
}

void pressKeyInWindow(Gtk::Widget& window, unsigned keyval, unsigned modifiers) {
  GdkDisplay* display = gdk_display_get_default();
  // Keys are typed into a focused window. On a display shared with other tests' windows the X server may have given
  // the focus to another, and an unfocused window's Tab puts the focus back on the button that holds it.
  if (auto* toplevel = dynamic_cast<Gtk::Window*>(window.get_toplevel()); toplevel && !toplevel->is_active()) {
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own;
    // the key events below do the same.
    focus->focus_change.window = GDK_WINDOW(g_object_ref(toplevel->get_window()->gobj()));
    focus->focus_change.in = TRUE;
    focus->focus_change.send_event = TRUE;
    gdk_event_set_device(focus, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(focus);
    gdk_event_free(focus);
  }
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // The widget must be realized, since the event is addressed to its GDK window. Modifiers go in
    // as state only; no presses of the modifier keys themselves are sent.
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.keyval = keyval;
    event->key.state = modifiers;
    event->key.time = GDK_CURRENT_TIME;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // GTK matches key bindings by hardware keycode as well as by keyval, so the first key that
    // yields the keyval is used. When the keymap has none, the keycode stays 0 and the keyval
    // alone is sent.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
      event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    }
    g_free(keys);
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
  pumpEvents();
}

void typeText(Gtk::Widget& window, const std::string& text) {
  const gchar* end = text.c_str() + text.size();
  // Steps by character, not by byte: a two-byte "é" makes one key press. The text must be valid
  // UTF-8, because these GLib calls do not check it. The loop is pumped after each character, so
  // handlers run in between.
  for (const gchar* at = text.c_str(); at < end; at = g_utf8_next_char(at)) {
    pressKeyInWindow(window, gdk_unicode_to_keyval(g_utf8_get_char(at)));
  }
}

bool waitForPaintedFrame(Gtk::Widget& widget, std::chrono::milliseconds bound) {
  GtkWidget* raw = widget.gobj();
  GtkWidget* toplevel = gtk_widget_get_toplevel(raw);
  // gtk_widget_get_toplevel returns the topmost ancestor even when it is no window. A detached or
  // unrealized tree therefore gives false at once instead of using up the bound.
  GdkWindow* window = gtk_widget_is_toplevel(toplevel) ? gtk_widget_get_window(toplevel) : nullptr;
  GdkFrameClock* clock = window ? gdk_window_get_frame_clock(window) : nullptr;
  if (!clock) return false;
  // The page may build the widget again while its frame is awaited: then the C++ wrapper is gone, so only the
  // referenced C object is read, and a destroyed widget counts as not painted (the caller finds it anew).
  g_object_ref(raw);
  g_object_ref(clock);
  bool destroyed = false;
  const gulong destroyHandler = g_signal_connect(
      raw, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer flag) { *static_cast<bool*>(flag) = true; }), &destroyed);
  bool painted = false;
  const gulong handler =
      g_signal_connect(clock, "after-paint",
                       G_CALLBACK(+[](GdkFrameClock*, gpointer flag) { *static_cast<bool*>(flag) = true; }), &painted);
  // Queued after the handler is connected: an idle window paints nothing by itself, and the wait
  // would run out.
  gtk_widget_queue_draw(raw);
  // Not runLoopUntil: a virtual clock must not jump ahead (and close a toast) while the frame is awaited.
  (void)pollUntil(
      [&] {
        if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
        return destroyed || (painted && gtk_widget_get_mapped(raw));
      },
      bound);
  // Both handlers write to locals of this function, so neither may outlive it. Destruction may
  // already have dropped the widget's own handler, hence the check on the next one.
  g_signal_handler_disconnect(clock, handler);
  if (g_signal_handler_is_connected(raw, destroyHandler)) g_signal_handler_disconnect(raw, destroyHandler);
  // Read before the references are released, as either may be the last.
  const bool shown = !destroyed && painted && gtk_widget_get_mapped(raw);
  g_object_unref(clock);
  g_object_unref(raw);
  return shown;
}

bool isOneFlatColour(const Cairo::RefPtr<Cairo::ImageSurface>& image) {
  // A missing image counts as flat, so a caller treats it as nothing drawn.
  if (!image) return true;
  image->flush();
  const unsigned char* data = image->get_data();
  const int stride = image->get_stride();
  const std::size_t rowBytes = static_cast<std::size_t>(image->get_width()) * 4;
  // Assumes four bytes per pixel and at least one pixel; renderWidget returns only surfaces larger
  // than 1 × 1.
  const auto first = reinterpret_cast<const std::uint32_t*>(data)[0];
  for (int y = 0; y < image->get_height(); ++y) {
    // Rows are found by stride, which may exceed the row's pixels; the padding is never compared.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (std::size_t x = 0; x < rowBytes / 4; ++x) {
      if (row[x] != first) return false;
    }
  }
  return true;
}

Cairo::RefPtr<Cairo::ImageSurface> renderWidget(Gtk::Widget& widget) {
  // GTK draws only an allocated widget: what a resize left to lay out is laid out now, as the next frame would.
  if (GtkWidget* toplevel = gtk_widget_get_toplevel(widget.gobj()); GTK_IS_WINDOW(toplevel)) {
    gtk_container_check_resize(GTK_CONTAINER(toplevel));
  }
  const int width = widget.get_allocated_width();
  const int height = widget.get_allocated_height();
  // GTK 3 reports 1 × 1 for a widget not yet allocated, so that size counts as no allocation.
  if (!widget.get_realized() || width <= 1 || height <= 1) return {};
  // A new ARGB32 surface is fully transparent, so a widget that draws nothing leaves one flat
  // colour.
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto context = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), context->cobj());
  surface->flush();
  return surface;
}

std::filesystem::path screenshotPath(const std::string& fileName, const char* buildDir) {
  const std::filesystem::path base =
      buildDir != nullptr && *buildDir != '\0' ? std::filesystem::path(buildDir) : std::filesystem::current_path();
  std::filesystem::path file = base / "screenshots" / fileName;
  // Appends rather than replaces: "home" becomes "home.png", "v1.2" becomes "v1.2.png", and
  // "home.png" stays as it is.
  if (file.extension() != ".png") file += ".png";
  return file;
}

bool saveScreenshot(Gtk::Widget& widget, const std::string& fileName, const char* buildDir) {
  return saveScreenshot(widget, fileName, {}, buildDir);
}

bool saveScreenshot(Gtk::Widget& widget, const std::string& fileName, const std::vector<ScreenshotInset>& insets,
                    const char* buildDir) {
  if (!waitForPaintedFrame(widget)) {
    ADD_FAILURE() << "screenshot " << fileName << ": the widget's window painted no frame with it on screen";
    return false;
  }
  const auto surface = renderWidget(widget);
  for (const ScreenshotInset& inset : insets) {
    int x = 0;
    int y = 0;
    // An inset is skipped when a part is missing or its widget's position cannot be expressed in
    // the captured widget's coordinates. Otherwise x and y are where its top left corner lies in
    // the capture.
    if (!surface || !inset.over || !inset.picture || !inset.over->translate_coordinates(widget, 0, 0, x, y)) continue;
    auto context = Cairo::Context::create(surface);
    context->set_source(inset.picture, x, y);
    context->paint();
  }
  if (surface) surface->flush();
  // Checked after the insets are painted, so a picture laid over a blank capture can make it pass.
  if (!surface || isOneFlatColour(surface)) {
    ADD_FAILURE() << "screenshot " << fileName << ": the capture is " << (surface ? "one flat colour" : "empty");
    return false;
  }
  const std::filesystem::path file = screenshotPath(fileName, buildDir);
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  // A folder or write failure shows only in the return value, unlike the failures above, which
  // also fail the test.
  if (error) return false;
  return cairo_surface_write_to_png(surface->cobj(), file.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::uint32_t pixelAt(const Cairo::RefPtr<Cairo::ImageSurface>& image, int x, int y) {
  if (!image || x < 0 || y < 0 || x >= image->get_width() || y >= image->get_height()) return 0;
  image->flush();
  const unsigned char* row = image->get_data() + static_cast<std::ptrdiff_t>(y) * image->get_stride();
  std::uint32_t pixel = 0;
  switch (image->get_format()) {
    case Cairo::FORMAT_ARGB32:
      pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
      break;
    case Cairo::FORMAT_RGB24:
      // The top byte of an RGB24 pixel is undefined, so it is set to opaque.
      pixel = reinterpret_cast<const std::uint32_t*>(row)[x] | 0xff000000u;
      break;
    default:
      return 0;
  }
  // Cairo stores colour premultiplied by alpha.
  const std::uint32_t alpha = pixel >> 24;
  // Alpha 0 would divide by zero below, and opaque colour is already unscaled.
  if (alpha == 0 || alpha == 0xff) return alpha == 0 ? 0 : pixel;
  // Undoes the scaling, rounded to nearest: with alpha 0x80 a stored 0x40 gives (64 × 255 + 64) /
  // 128 = 128, so 0x80. A stored channel does not exceed alpha, so the result fits a byte.
  auto channel = [&](int shift) { return (((pixel >> shift) & 0xffu) * 0xffu + alpha / 2) / alpha; };
  return (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

std::vector<std::uint8_t> solidPng(int width, int height, std::uint32_t rgba) {
  // The pixbuf has no alpha channel, so the last byte of rgba is ignored and the PNG is opaque.
  // Width and height must be positive.
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, width, height);
  gdk_pixbuf_fill(pixbuf, rgba);
  gchar* buffer = nullptr;
  gsize size = 0;
  // The first null declines an error report, the second ends the option list. The buffer is the
  // caller's to free once copied.
  gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "png", nullptr, nullptr);
  std::vector<std::uint8_t> bytes(buffer, buffer + size);
  g_free(buffer);
  g_object_unref(pixbuf);
  return bytes;
}

std::uint32_t pixelAt(const Glib::RefPtr<Gdk::Pixbuf>& image, int x, int y) {
  if (!image || x < 0 || y < 0 || x >= image->get_width() || y >= image->get_height()) return 0;
  const guint8* pixel = image->get_pixels() + static_cast<std::ptrdiff_t>(y) * image->get_rowstride() +
                        static_cast<std::ptrdiff_t>(x) * image->get_n_channels();
  const std::uint32_t alpha = image->get_has_alpha() ? pixel[3] : 0xffu;
  // Pixbuf bytes are in R, G, B order and not premultiplied, so they are only packed: a pixel of
  // solidPng's default 0x336699ff reads back as 0xff336699.
  return (alpha << 24) | (std::uint32_t{pixel[0]} << 16) | (std::uint32_t{pixel[1]} << 8) | pixel[2];
}

int textWidthInFont(const std::string& family, const std::string& text) {
  // A context made straight from the default font map needs no widget or open display.
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  PangoLayout* layout = pango_layout_new(context);
  // The "px" suffix makes the size absolute, so the width does not vary with the screen's
  // resolution.
  PangoFontDescription* font = pango_font_description_from_string((family + " 24px").c_str());
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.c_str(), -1);
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  pango_font_description_free(font);
  g_object_unref(layout);
  g_object_unref(context);
  return width;
}

}  // namespace tessarel::test
