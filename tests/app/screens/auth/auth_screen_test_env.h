#pragma once

// The sign-in screens in a real window under Xvfb, against the fake identity service (real SRP) and the fake
// backend, in virtual time: the routed application as the root view shows it (a router view under an overlay that
// carries the toasts and dialogs), or one screen alone.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/router/auth_router.h"
#include "app/routes/route_table.h"
#include "platform/router/location.h"
#include "platform/router/router_view.h"
#include "platform/state/widget_binding.h"
#include "tests/app/core/session_test_env.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

class AuthScreenTest : public SessionTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    g_unsetenv("TESSAREL_START_LOCATION");
    identity_.addUser(kUserEmail, kUserPassword);
    userRecord_ =
        R"({"id":"user-1","email":"ada@example.com","firstName":"Ada","userType":"CONTRACTOR","country":"AU","postCode":"2000"})";
    serveKnownUser();
    controller().setupAuthListener();
  }

  void TearDown() override {
    window_.reset();
    settle();
  }

  // The routed application, started at `location`, in a window `width` by `height`.
  void showApp(const std::string& location, int width = 1280, int height = 900) {
    g_setenv("TESSAREL_START_LOCATION", location.c_str(), TRUE);
    auto* view = Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider));
    g_unsetenv("TESSAREL_START_LOCATION");
    platform::bindProvider(*view, container_, authRouterProvider,
                           [view](const std::shared_ptr<platform::Router>& router) {
                             if (view->router() != router) view->setRouter(router);
                           });
    show(view, width, height);
  }

  // `widget` alone in a window `width` wide, under an overlay.
  void show(Gtk::Widget* widget, int width = 1280, int height = 900) {
    window_ = std::make_unique<Gtk::Window>();
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*widget);
    window_->add(*overlay);
    window_->set_default_size(width, height);
    window_->show_all();
    pumpUi();
  }

  void resize(int width, int height = 900) {
    window_->resize(width, height);
    pumpUi();
  }

  // Lets the window draw a few frames (layout included) and the loop's ready and after-frame work run, without
  // moving virtual time.
  void pumpUi(int frames = 3) {
    int seen = 0;
    const guint tick = gtk_widget_add_tick_callback(
        GTK_WIDGET(window_->gobj()),
        [](GtkWidget*, GdkFrameClock*, gpointer counter) -> gboolean {
          ++*static_cast<int*>(counter);
          return G_SOURCE_CONTINUE;
        },
        &seen, nullptr);
    (void)pollUntil([&] { return seen >= frames; }, std::chrono::seconds(3));
    gtk_widget_remove_tick_callback(GTK_WIDGET(window_->gobj()), tick);
    pumpEvents();
    runPendingEvents();
  }

  // Runs the loop (and, with auto-advance, virtual time) until `condition` holds.
  bool waitFor(const std::function<bool()>& condition) {
    return runLoopUntil([&] {
      pumpEvents();
      return condition();
    });
  }

  [[nodiscard]] Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  template <class T>
  [[nodiscard]] T* findAs(const std::string& name) {
    return dynamic_cast<T*>(find(name));
  }
  // The text of the label, the button's label or the entry named `name`; "" when there is none or it is hidden.
  [[nodiscard]] std::string text(const std::string& name) {
    Gtk::Widget* widget = find(name);
    if (!widget || !widget->is_visible()) return "";
    if (auto* label = dynamic_cast<Gtk::Label*>(widget)) return label->get_text();
    if (auto* entry = dynamic_cast<Gtk::Entry*>(widget)) return entry->get_text();
    return "";
  }
  [[nodiscard]] bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  void type(const std::string& name, const std::string& value) {
    auto* entry = findAs<Gtk::Entry>(name);
    ASSERT_NE(entry, nullptr) << name;
    entry->set_text(value);
  }
  void click(const std::string& name) {
    auto* button = findAs<Gtk::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  void choose(const std::string& name, const std::string& id) {
    auto* choice = findAs<Gtk::ComboBoxText>(name);
    ASSERT_NE(choice, nullptr) << name;
    choice->set_active_id(id);
  }
  [[nodiscard]] std::string toastText() { return text("toast_text"); }
  [[nodiscard]] std::string location() {
    return platform::Location::parse(container_.read(authRouterProvider)->location()).path;
  }

  // The X-Amz-Target operation bodies the identity service was sent, for one operation.
  [[nodiscard]] std::vector<Json> identityCalls(const std::string& operation) const {
    std::vector<Json> bodies;
    for (const FakeRequest& request : identityBackend_.requests()) {
      const std::string target = request.headers.get("X-Amz-Target").value_or("");
      if (target.ends_with("." + operation)) {
        bodies.push_back(Json::parse(request.body));
      }
    }
    return bodies;
  }

  std::unique_ptr<Gtk::Window> window_;
};

}  // namespace tessarel::test
