#pragma once

// What the line-item views' window tests share: a real window under an overlay (toasts and dialogs need one), at a
// chosen size, in virtual time, and ways to find, click and read what the views show.

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// Puts the screen's sheet on a theme of that brightness (the application's inputs otherwise), as the root view does
// when the user switches; the light theme comes back when it goes.
class ScopedScreenTheme {
 public:
  explicit ScopedScreenTheme(Brightness brightness) { ThemeStyleProvider::applyToScreen({.brightness = brightness}); }
  ~ScopedScreenTheme() { ThemeStyleProvider::applyToScreen({.brightness = Brightness::light}); }
  ScopedScreenTheme(const ScopedScreenTheme&) = delete;
  ScopedScreenTheme& operator=(const ScopedScreenTheme&) = delete;
};

// The widgets of type T below `root` (itself included) that are shown, in tree order.
template <class T>
std::vector<T*> shownOfType(Gtk::Widget& root) {
  std::vector<T*> found;
  if (!root.get_visible() || !root.get_child_visible()) return found;
  if (auto* match = dynamic_cast<T*>(&root)) found.push_back(match);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      std::vector<T*> below = shownOfType<T>(*child);
      found.insert(found.end(), below.begin(), below.end());
    }
  }
  return found;
}

class LineItemViewWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(content_);
    window_.add(overlay_);
    content_.set_valign(Gtk::ALIGN_START);
  }

  void TearDown() override { window_.hide(); }

  // Shows `view` alone across the window's width, the window at `width` × `height`, and waits for it to be drawn;
  // `content_` itself shows the empty page (for a dialog over it).
  template <class View>
  View& show(View& view, int width, int height = 400) {
    for (Gtk::Widget* child : content_.get_children()) content_.remove(*child);
    if (static_cast<Gtk::Widget*>(&view) != &content_) content_.pack_start(view, Gtk::PACK_SHRINK);
    window_.set_default_size(width, height);
    window_.resize(width, height);
    window_.show_all();
    settle();
    EXPECT_TRUE(runLoopUntil([&] { return window_.get_allocated_width() == width; }, 3s)) << width;
    settle();
    return view;
  }

  // Lets GTK lay out and paint what is pending.
  void settle() {
    pumpEvents();
    if (window_.get_mapped()) (void)waitForPaintedFrame(window_);
    pumpEvents();
  }

  // Moves virtual time and lets the frames it drives be painted.
  void advance(platform::Clock::Duration by) {
    clock_.advance(by);
    settle();
  }

  // Opens a list's "Actions" menu and activates its entry; false when it is not there.
  template <class List>
  bool chooseBulkAction(List& list, const std::string& value) {
    list.bulkBar().actionsButton().clicked();
    settle();
    Gtk::Menu* menu = list.bulkBar().menu();
    if (!menu) return false;
    for (Gtk::Widget* child : menu->get_children()) {
      if (child->get_name() != "line_item_bulk_menu_" + value) continue;
      menu->popdown();
      static_cast<Gtk::MenuItem*>(child)->activate();
      settle();
      return true;
    }
    return false;
  }

  Gtk::Widget* find(const std::string& name) { return findWidgetByName(window_, name); }
  template <class T>
  T* findAs(const std::string& name) {
    return dynamic_cast<T*>(find(name));
  }
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }

  // The text of the toast on the overlay, or "".
  std::string toastText() {
    auto* label = findAs<Gtk::Label>("toast_text");
    return label ? std::string(label->get_text()) : std::string();
  }

  static std::string clipboardText() {
    const Glib::ustring text = Gtk::Clipboard::get()->wait_for_text();
    return text;
  }

  // A pointer entering or leaving the widget's window, as GTK delivers it.
  static void cross(Gtk::Widget& widget, bool enter) {
    GdkEvent* event = gdk_event_new(enter ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
    event->crossing.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->crossing.mode = GDK_CROSSING_NORMAL;
    event->crossing.detail = GDK_NOTIFY_ANCESTOR;
    event->crossing.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
    pumpEvents();
  }

  // The visible labels' texts below `root`, in tree order, icons left out.
  static std::vector<std::string> textsIn(Gtk::Widget& root) {
    std::vector<std::string> texts;
    collect(root, texts);
    return texts;
  }

  bool gtk_ = ensureGtk();
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box content_{Gtk::ORIENTATION_VERTICAL};

 private:
  static void collect(Gtk::Widget& widget, std::vector<std::string>& texts) {
    if (!widget.get_visible() || !widget.get_child_visible()) return;
    if (auto* chip = dynamic_cast<LineItemChip*>(&widget)) {
      if (!chip->text().empty()) texts.push_back(chip->text());
      return;
    }
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
      if (!label->get_style_context()->has_class("material-icon") && !label->get_text().empty()) {
        texts.push_back(label->get_text());
      }
      return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      std::vector<Gtk::Widget*> children;
      gtk_container_forall(
          container->gobj(),
          [](GtkWidget* child, gpointer into) {
            static_cast<std::vector<Gtk::Widget*>*>(into)->push_back(Glib::wrap(child));
          },
          &children);
      for (Gtk::Widget* child : children) collect(*child, texts);
    }
  }
};

// The window of LineItemViewWindowTest with the list's own backend calls: a user signed in through the fake sign-in
// controller, so that the container's HTTP client talks to the fake backend, where every batch edit answers
// `editStatus_` (held while `editHold_` is set).
class SignedInLineItemViewWindowTest : public LineItemViewWindowTest {
 protected:
  void SetUp() override {
    LineItemViewWindowTest::SetUp();
    LogCapture::install();
    linesBefore_ = LogCapture::lines().size();
    Config::overrideRestBaseUrl(backend_.baseUrl());
    using Value = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    clientController_ = container_.listen(httpClientControllerProvider, [](const Value*, const Value&) {});
    container_.notifier(fakeAuthControllerProvider).signIn("user-1");
    (void)runUntilComplete(container_.future(httpClientProvider));
    client_ = container_.listen(httpClientProvider, [](const Value*, const Value&) {});
    backend_.on("PUT", "/go-api/line-items/batch-edit", [this](const FakeRequest&) {
      return FakeResponse{.status = editStatus_, .body = R"({"items": []})", .hold = editHold_};
    });
  }

  void TearDown() override {
    LineItemViewWindowTest::TearDown();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // "METHOD path" and the batch's items of every request, in order.
  [[nodiscard]] std::vector<std::string> sent() const {
    std::vector<std::string> lines;
    for (const auto& request : backend_.requests()) {
      lines.push_back(request.method + " " + request.path +
                      (request.body.empty() ? "" : " " + Json::parse(request.body)["items"].dump()));
    }
    return lines;
  }

  // What was logged since the test began, GLib's own debug lines about connections left out.
  [[nodiscard]] std::vector<std::string> newLogLines() const {
    const auto& lines = LogCapture::lines();
    std::vector<std::string> logged;
    for (auto line = lines.begin() + static_cast<std::ptrdiff_t>(linesBefore_); line != lines.end(); ++line) {
      if (line->find("PRIORITY=7") == std::string::npos) logged.push_back(*line);
    }
    return logged;
  }

  ScopedFakeAuthSeam seam_;
  FakeBackend backend_;
  platform::ProviderContainer container_;
  platform::ProviderSubscription clientController_;
  platform::ProviderSubscription client_;
  unsigned editStatus_ = 200;
  std::optional<FakeHold> editHold_;
  std::size_t linesBefore_ = 0;
};

}  // namespace tessarel::test
