#pragma once

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/app/cadix_routes.h"
#include "hub/models/cadix_config.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix {

// The signed-in module mounted at /cadix in a real window against the fake backend: its routes, the window, and the
// finders the module's window tests share. Each test answers the paths its pages read. Main loop only.
class CadixModuleWindowTest : public tessarel::test::SignedInBackendTest, protected tessarel::test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  void TearDown() override {
    window_.reset();
    router_.reset();
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    tessarel::test::pumpEvents();
  }

  void answer(const std::string& path, std::string body, unsigned status = 200, const std::string& method = "GET") {
    backend_.on(method, path, [body, status](const tessarel::test::FakeRequest&) {
      return tessarel::test::FakeResponse{.status = status, .body = body};
    });
  }
  int requestsTo(const std::string& path) const {
    int count = 0;
    for (const tessarel::test::FakeRequest& request : backend_.requests()) count += request.path == path ? 1 : 0;
    return count;
  }
  // The requests of `method` to the decoded `path`, in order.
  std::vector<tessarel::test::FakeRequest> sentTo(const std::string& method, const std::string& path) const {
    std::vector<tessarel::test::FakeRequest> sent;
    for (const tessarel::test::FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) sent.push_back(request);
    }
    return sent;
  }
  // The module toast's title, "" without one.
  std::string toastTitle() {
    const auto& toast = container_.read(cadixToastProvider);
    return toast ? toast->title : std::string();
  }

  // The module mounted at "/cadix" in a new window at `location`, once it has settled.
  void open(const std::string& location, int width = 1280, int height = 1100, bool embedded = true) {
    tessarel::platform::RouterConfig config;
    auto mount = std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = embedded});
    for (tessarel::platform::Route& route : buildCadixRoutes(mount, container_)) {
      config.routes.emplace_back(std::move(route));
    }
    router_ = tessarel::platform::Router::create(std::move(config));
    router_->start(location);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    window_->add(*Gtk::make_managed<tessarel::platform::RouterView>(router_));
    window_->show_all();
    settle();
  }

  void settle() {
    for (int round = 0; round < 3; ++round) {
      tessarel::test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      tessarel::test::pumpEvents();
      if (window_ && window_->get_mapped()) {
        (void)tessarel::test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
      }
    }
  }

  Gtk::Widget* find(const std::string& name) { return tessarel::test::findWidgetByName(*window_, name); }
  // The text of the label `name`, or "" when there is none.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : std::string();
  }
  // Every label text below the widget `name`, in tree order.
  std::vector<std::string> textsUnder(const std::string& name) {
    std::vector<std::string> texts;
    Gtk::Widget* root = find(name);
    if (root) collect(*root, texts);
    return texts;
  }
  static void collect(Gtk::Widget& widget, std::vector<std::string>& texts) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) texts.emplace_back(label->get_text());
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child, texts);
    }
  }
  // Whether one label under `root` reads `text` exactly.
  bool shows(const std::string& root, const std::string& text) {
    for (const std::string& seen : textsUnder(root)) {
      if (seen == text) return true;
    }
    return false;
  }
  bool waitFor(const std::string& name) {
    return tessarel::test::runLoopUntil([&] { return find(name) != nullptr; }) && (settle(), true);
  }
  // A primary-button release on the widget `name`, as a tap on a row or a link delivers it.
  bool tap(const std::string& name) {
    Gtk::Widget* widget = find(name);
    if (!widget) return false;
    GdkEventButton release{};
    release.type = GDK_BUTTON_RELEASE;
    release.button = 1;
    widget->event(reinterpret_cast<GdkEvent*>(&release));
    settle();
    return true;
  }
  // A click on the button `name`.
  bool press(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    if (!button) return false;
    button->clicked();
    settle();
    return true;
  }
  std::string location() const { return router_->location(); }
  // Some label below the widget `root` reads exactly `text`.
  bool showsText(const std::string& root, const std::string& text) {
    const std::vector<std::string> texts = textsUnder(root);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // The bodies of the requests sent so far as `method` to `path`, in order.
  std::vector<std::string> bodiesSent(const std::string& method, const std::string& path) const {
    std::vector<std::string> bodies;
    for (const tessarel::test::FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) bodies.push_back(request.body);
    }
    return bodies;
  }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(tessarel::test::waitForPaintedFrame(*window_));
    tessarel::test::saveScreenshot(*window_, name);
  }

  std::shared_ptr<tessarel::platform::Router> router_;
  std::unique_ptr<Gtk::Window> window_;
};

}  // namespace cadix
