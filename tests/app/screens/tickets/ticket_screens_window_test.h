#pragma once

// What the ticket screens' window tests share: the development backend's seeded tickets on the fake backend, a window
// whose overlay hosts the toasts, and the controls found by name.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <memory>
#include <string>

#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::test {

class TicketScreensWindowTest : public ProvidersTest {
 protected:
  // With `mappedOnly` a name finds only the widget on show, where a hidden page holds one of that name too.
  explicit TicketScreensWindowTest(bool mappedOnly = false) : mappedOnly_(mappedOnly) {}

  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    routes_.serve(backend_, store_, [](const FakeRequest&) { return true; });
  }
  void TearDown() override {
    window_.reset();
    pumpEvents();
  }

  // A window `width` wide holding `screen` over the toast host, shown.
  void showInWindow(Gtk::Widget& screen, int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    installToastHost(*overlay_);
    overlay_->add(screen);
    window_->add(*overlay_);
    window_->show_all();
  }
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      pumpEvents();
      if (window_) (void)waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const {
    if (!window_) return nullptr;
    return mappedOnly_ ? findMappedWidgetByName(*window_, name) : findWidgetByName(*window_, name);
  }
  [[nodiscard]] Gtk::Widget* findIn(const std::string& parent, const std::string& name) const {
    Gtk::Widget* holder = find(parent);
    return holder ? findWidgetByName(*holder, name) : nullptr;
  }
  [[nodiscard]] std::string text(const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : "<none>";
  }
  [[nodiscard]] std::string textIn(const std::string& parent, const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(findIn(parent, name));
    return label ? std::string(label->get_text()) : "<none>";
  }
  void press(const std::string& name) {
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  void shoot(const std::string& file) { EXPECT_TRUE(saveScreenshot(*window_, file)) << file; }

  devbackend::SeedStore store_ =
      devbackend::SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  devbackend::SeedRoutes routes_ =
      devbackend::SeedRoutes::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "routes");
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;

 private:
  bool mappedOnly_;
};

}  // namespace tessarel::test
