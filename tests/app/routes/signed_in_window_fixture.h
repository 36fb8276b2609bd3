#pragma once

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "app/core/cloud_clients.h"
#include "app/core/cloud_object_storage.h"
#include "app/router/auth_router.h"
#include "app/routes/route_table.h"
#include "platform/identity/credential_store.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/config/deployment_settings.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/widgets/chat/global_chat_overlay.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"
#include "tests/support/window_clicks.h"
#include "tools/dev_backend/dev_backend.h"

namespace tessarel::test {

inline constexpr auto kBound = std::chrono::seconds(60);
inline constexpr const char* kWorkspace = "/assessments/asm-1001";

// Depth-first, the first widget under `root` (itself included) that `matches`.
inline Gtk::Widget* firstWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& matches) {
  if (matches(root)) return &root;
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (!container) return nullptr;
  for (Gtk::Widget* child : container->get_children()) {
    if (Gtk::Widget* found = firstWidget(*child, matches)) return found;
  }
  return nullptr;
}

// The text of a label; "" for anything else.
inline std::string labelText(Gtk::Widget* widget) {
  auto* label = dynamic_cast<Gtk::Label*>(widget);
  return label ? std::string(label->get_text()) : std::string();
}

inline bool pushedPageSliding(Gtk::Widget& widget) {
  if (auto* stack = dynamic_cast<Gtk::Stack*>(&widget); stack && stack->get_transition_running()) return true;
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return false;
  for (Gtk::Widget* child : container->get_children()) {
    if (pushedPageSliding(*child)) return true;
  }
  return false;
}

// The whole application's router in a window, signed in as the demo account against the development backend, driven
// as a user drives it.
class SignedInWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useDeploymentSettings(backend_.deployment());
    auto store = std::make_shared<platform::MemoryCredentialStore>();
    CloudClients::install(
        CloudClients::create({.storeFactory = [store] { return store; }, .launcher = {}, .configText = {}}));
    runUntilComplete(CloudClients::instance().configureForCurrentEnvironment(), kBound);
    if (signInAtStart_) {
      runUntilComplete(CloudClients::instance().identity()->signIn(backend_.demoEmail(), backend_.demoPassword()),
                       kBound);
    }
    AuthControllerProviderSeam::install();
    ObjectStorage::install(std::make_shared<CloudObjectStorage>());
    platform::setGlobalProviderContainer(container_);
    runUntilComplete(container_.notifier(authControllerProvider).initializeFromSession(), kBound);
    if (signInAtStart_) ASSERT_TRUE(container_.notifier(authControllerProvider).currentUser());
  }
  void TearDown() override {
    window_.reset();
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
    container_.dispose();
    platform::clearGlobalProviderContainer();
    installAuthControllerSeam(nullptr);
    ObjectStorage::install(nullptr);
    CloudClients::install(nullptr);
    useBuiltInDeploymentSettings();
  }

  void show(const std::string& location, bool underChat = false, int width = 1450) {
    present(location, width, [this, underChat]() -> Gtk::Widget& {
      auto* view = Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider));
      if (!underChat) return *view;
      // As the application mounts it: under the chat panel of the pages without a shell.
      auto* chat = Gtk::make_managed<GlobalChatOverlay>(container_, TESSAREL_SOURCE_DIR);
      chat->setContent(*view);
      return *chat;
    });
  }
  // A window at `location` holding what `content` makes (the router is read while the location is set).
  void present(const std::string& location, int width, const std::function<Gtk::Widget&()>& content) {
    g_setenv("TESSAREL_START_LOCATION", location.c_str(), TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1000);
    window_->add(content());
    window_->show_all();
    g_unsetenv("TESSAREL_START_LOCATION");
  }
  std::string location() { return container_.read(authRouterProvider)->location(); }
  // The widget of that name once it is on screen and no page slides any more.
  Gtk::Widget& shown(const std::string& name) {
    Gtk::Widget* found = nullptr;
    const bool on = runLoopUntil(
        [&] {
          found = findWidgetByName(*window_, name);
          return found && found->get_is_drawable() && found->get_allocated_width() > 1 && !pushedPageSliding(*window_);
        },
        kBound);
    EXPECT_TRUE(on) << name << " is not on screen at " << location();
    if (!on) throw std::runtime_error(name);
    return *found;
  }
  void click(const std::string& name) { ASSERT_TRUE(clickInWindow(shown(name))) << name; }
  Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  template <class T>
  T* findAs(const std::string& name) {
    return findWidgetAs<T>(*window_, name);
  }
  bool laidOut(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped() && widget->get_allocated_width() > 1;
  }
  // Scrolls the nearest scrolled window above the control so that the control is at its top.
  void scrollTo(const std::string& name) {
    Gtk::Widget& target = shown(name);
    for (Gtk::Widget* above = target.get_parent(); above; above = above->get_parent()) {
      auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(above);
      if (!scroller) continue;
      int x = 0;
      int y = 0;
      if (target.translate_coordinates(*scroller->get_child(), 0, 0, x, y)) scroller->get_vadjustment()->set_value(y);
      return;
    }
  }
  // The button's own click once it is laid out, for controls a test reaches without the pointer.
  void press(const std::string& name) {
    ASSERT_TRUE(runLoopUntil([&] { return laidOut(name); }, kBound)) << name;
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  bool toasted(const std::string& text) {
    for (const std::string& toast : toastTexts(*window_)) {
      if (toast.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Clicks the control through the X server until `done` holds: a loaded machine may still be moving the page when
  // the first click lands. A control that never takes the click still fails, at the bound. A click that took its
  // control away (a dialog's button) landed: what it started is waited for to the bound, not clicked again, as a
  // sanitized run on a full machine takes longer than a try's 20 s to answer it.
  bool clickOnScreenUntil(const std::string& name, const std::function<bool()>& done) {
    return clickOnScreenUntil([&]() -> Gtk::Widget& { return shown(name); }, done,
                              [&] { return find(name) == nullptr; });
  }
  // The same, for a control found some other way (one of two of the same name); found anew at each try, as the
  // page may build it again.
  bool clickOnScreenUntil(
      const std::function<Gtk::Widget&()>& find, const std::function<bool()>& done,
      const std::function<bool()>& gone = [] { return false; }) {
    const auto end = std::chrono::steady_clock::now() + kBound;
    bool clicked = false;
    while (std::chrono::steady_clock::now() < end) {
      if (clicked && gone()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        return runLoopUntil(done, std::max(left, std::chrono::milliseconds(0)));
      }
      Gtk::Widget& control = find();
      if (waitForPaintedFrame(control) && clickOnScreen(control)) {
        clicked = true;
        if (runLoopUntil(done, std::chrono::seconds(20))) return true;
      }
    }
    return done();
  }
  // Tab moves the focus on until it reaches the control, and Return presses it.
  void pressByKeyboard(const std::string& name) {
    Gtk::Widget& control = shown(name);
    for (int step = 0; step < 60 && window_->get_focus() != &control; ++step) {
      pressKeyInWindow(*window_, GDK_KEY_Tab);
    }
    ASSERT_EQ(window_->get_focus(), &control) << "Tab never reaches " << name;
    pressKeyInWindow(*window_, GDK_KEY_Return);
  }
  // The page's title bar is on screen with its title and back button; its back, by the pointer or the keyboard,
  // returns to `from`, where `fromMark` shows again.
  void goesBack(const std::string& prefix, const std::string& from, const std::string& fromMark, bool keyboard) {
    auto* title = dynamic_cast<Gtk::Label*>(&shown(prefix + "_title"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(runLoopUntil([&] { return !title->get_text().empty(); }, kBound)) << prefix;
    // The page at the widths a user meets it at, the title bar and its back in view at each.
    for (const int width : {1280, 768, 1450}) {
      window_->resize(width, 1000);
      ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
      Gtk::Widget& back = shown(prefix + "_back");
      ASSERT_TRUE(waitForPaintedFrame(back));
      EXPECT_TRUE(saveScreenshot(*window_, "pushed_page_" + prefix + "_" + std::to_string(width)));
    }
    if (keyboard) {
      pressByKeyboard(prefix + "_back");
    } else {
      click(prefix + "_back");
    }
    ASSERT_TRUE(runLoopUntil([&] { return location() == from; }, kBound)) << prefix << " went to " << location();
    shown(fromMark);
  }

  // The notices would stand above the dashboard's cards; the notification tests serve them themselves.
  devbackend::DevBackend backend_{
      {.seedDir = TESSAREL_SOURCE_DIR "/tools/dev_backend/seed", .systemNotifications = false}};
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
  // Off in a subclass's constructor: the test starts signed out, with the identity client configured.
  bool signInAtStart_ = true;
};

}  // namespace tessarel::test
