#include "plugins/desktop_drop/desktop_drop_plugin.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/plugins/plugin_channel_fixture.h"
#include "tests/support/sandbox.h"

// After GoogleTest: Xlib's macros (None, Bool) would break its templates.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace tessarel::test {
namespace {

constexpr const char* kChannel = "tessarel/desktop_drop";

// A second window that offers URIs as a drag source, and a pointer driven through the X test extension, so that a
// real drag goes from one window to the plugin's view exactly as one from a file manager would.
class DesktopDropPlugin : public PluginChannelFixture {
 protected:
  void SetUp() override {
    PluginChannelFixture::SetUp();
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr);
    messenger_.setHandler(kChannel, [this](engine::Bytes message, engine::Responder responder) {
      if (auto call = engine::JsonMethodCodec::decodeCall(message)) calls_.push_back(*call);
      responder.respond(engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success()));
    });
    registerPlugin(desktop_drop_plugin_register_with_registrar);

    gtk_window_move(GTK_WINDOW(window_), 1000, 700);
    gtk_window_resize(GTK_WINDOW(window_), 200, 200);
    source_window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_move(GTK_WINDOW(source_window_), 850, 700);
    gtk_window_resize(GTK_WINDOW(source_window_), 100, 100);
    source_ = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(source_window_), source_);
    gtk_drag_source_set(source_, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_add_uri_targets(source_);
    g_signal_connect(source_, "drag-data-get",
                     G_CALLBACK(+[](GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                                    std::vector<std::string>* uris) {
                       std::vector<gchar*> list;
                       for (auto& uri : *uris) list.push_back(uri.data());
                       list.push_back(nullptr);
                       gtk_selection_data_set_uris(data, list.data());
                     }),
                     &uris_);
    gtk_widget_show_all(source_window_);
    ASSERT_TRUE(pollUntil([&] { return mapped(source_) && mapped(view_); }));
  }

  void TearDown() override {
    gtk_widget_destroy(source_window_);
    if (display_) XCloseDisplay(display_);
    messenger_.setHandler(kChannel, {});
    PluginChannelFixture::TearDown();
  }

  static bool mapped(GtkWidget* widget) {
    return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) > 1;
  }

  // The widget's centre in root coordinates.
  static std::pair<int, int> centre(GtkWidget* widget) {
    int x = 0;
    int y = 0;
    gdk_window_get_origin(gtk_widget_get_window(gtk_widget_get_toplevel(widget)), &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    return {x + allocation.x + allocation.width / 2, y + allocation.y + allocation.height / 2};
  }

  void movePointer(int x, int y) {
    // Windows of tests running beside this one may open on top: keep ours in front of the pointer.
    gdk_window_raise(gtk_widget_get_window(source_window_));
    gdk_window_raise(gtk_widget_get_window(window_));
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
    runPendingEvents();
  }

  void button(bool press) {
    XTestFakeButtonEvent(display_, 1, press ? True : False, CurrentTime);
    XSync(display_, False);
    runPendingEvents();
  }

  bool received(const std::string& method) {
    for (const auto& call : calls_) {
      if (call.method == method) return true;
    }
    return false;
  }

  // Presses on the source, drags to the view in steps and waits until the plugin reported `until`.
  bool dragToView(const std::string& until, bool release) {
    auto [fromX, fromY] = centre(source_);
    auto [toX, toY] = centre(view_);
    movePointer(fromX, fromY);
    button(true);
    for (int step = 1; step <= 10; ++step) {
      movePointer(fromX + (toX - fromX) * step / 10, fromY + (toY - fromY) * step / 10);
    }
    // The destination answers the protocol's position messages one at a time: keep nudging until it has spoken.
    bool entered = pollUntil([&] {
      movePointer(toX + int(calls_.size() % 2), toY);
      return received("entered");
    });
    if (!entered) return false;
    if (release) button(false);
    return pollUntil([&] { return received(until); });
  }

  std::string write(const std::string& name) {
    auto path = sandboxDir() / name;
    std::ofstream(path) << "x";
    return path.string();
  }

  Display* display_ = nullptr;
  GtkWidget* source_window_ = nullptr;
  GtkWidget* source_ = nullptr;
  std::vector<std::string> uris_;
  std::vector<engine::MethodCall> calls_;
};

// One test, so that no two processes of this program drive the shared pointer at once.
TEST_F(DesktopDropPlugin, ADragIsReportedStepByStepAndItsDropDeliversPathsInOrderWithOtherUrisApart) {
  const std::string file = write("plan.pdf");
  const auto folder = sandboxDir() / "site photos";
  std::filesystem::create_directories(folder);
  for (const std::string& path : {file, folder.string()}) {
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    uris_.push_back(uri);
    g_free(uri);
  }
  uris_.push_back("https://example.com/spec.pdf");

  ASSERT_TRUE(dragToView("dropped", true));

  ASSERT_GE(calls_.size(), 3u);
  EXPECT_EQ(calls_.front().method, "entered");
  EXPECT_TRUE(received("updated"));
  const engine::MethodCall& drop = calls_.back();
  ASSERT_EQ(drop.method, "dropped");
  EXPECT_EQ(drop.arguments["paths"], nlohmann::json::array({file, folder.string()}));
  EXPECT_EQ(drop.arguments["uris"], nlohmann::json::array({"https://example.com/spec.pdf"}));
  auto [x, y] = centre(view_);
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(window_), &originX, &originY);
  EXPECT_NEAR(drop.arguments["x"].get<double>(), x - originX, 2);
  EXPECT_NEAR(drop.arguments["y"].get<double>(), y - originY, 2);
}

}  // namespace
}  // namespace tessarel::test
