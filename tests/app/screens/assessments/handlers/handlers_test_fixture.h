#pragma once

// The frame of the workspace handlers' tests: the loaded assessment "a1" with the image "i1" selected, its line-item
// tree kept as a screen keeps it, and a stand-in of the workspace screen in a real GTK window with the root's
// overlay, whose scope a test cancels to make the screen go.

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/screens/assessments/handlers/workspace_screen_context.h"
#include "app/services/providers/assessment_line_items.h"
#include "platform/async/cancellation_scope.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

class HandlersTest : public AssessmentDetailTest {
 protected:
  HandlersTest() {
    images = Json::array({imageJson("i1"), imageJson("i2")});
    tree = Json::parse(R"({"allItems":[{"id":"l1","description":"Patch ceiling","assessmentImage":{"id":"i1"},
                                        "quantity":2,"unitPrice":10}]})");
  }
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1024, 768);
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    screen_ = Gtk::make_managed<Gtk::Box>();
    screen_->set_size_request(1024, 768);
    root->add(*screen_);
    window_->add(*root);
    window_->show_all();
    ASSERT_TRUE(waitForPaintedFrame(*window_));
    load();
    treeWatch_ = watch(assessmentLineItemsProvider("a1"));
    ASSERT_TRUE(runLoopUntil([this] { return treeLoaded(); }));
  }
  void TearDown() override {
    treeWatch_.close();
    window_.reset();
    settle();
  }

  [[nodiscard]] WorkspaceScreenContext context() const { return {.screen = screen_, .token = screenScope_.token()}; }
  // The screen goes; what it started goes on.
  void screenGoes() { screenScope_.cancel(); }

  [[nodiscard]] bool treeLoaded() {
    const auto& value = container_.read(assessmentLineItemsProvider("a1"));
    return value.value() != nullptr;
  }
  [[nodiscard]] const Json* lastBody(const std::string& method, const std::string& path) {
    for (auto request = backend_.requests().rbegin(); request != backend_.requests().rend(); ++request) {
      if (request->method == method && request->path == path) {
        lastParsed_ = Json::parse(request->body);
        return &lastParsed_;
      }
    }
    return nullptr;
  }
  Gtk::Widget* find(const std::string& name) { return window_ ? findWidgetByName(*window_, name) : nullptr; }
  std::string text(const std::string& name) {
    auto* label = findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "";
  }
  std::string toast() { return window_ ? text("toast_text") : ""; }
  // Presses a button of a dialog once it is shown.
  bool press(const std::string& name) {
    if (!runLoopUntil([&] { return find(name) != nullptr; })) return false;
    auto* button = dynamic_cast<Gtk::Button*>(find(name));
    if (!button) return false;
    button->clicked();
    return true;
  }
  template <class T>
  T complete(platform::Future<T> future) {
    return withTimePassing(std::move(future));
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* screen_ = nullptr;
  platform::CancellationScope screenScope_;
  platform::ProviderSubscription treeWatch_;
  Json lastParsed_;
};

}  // namespace tessarel::test
