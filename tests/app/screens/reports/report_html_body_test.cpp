/*
 * Shows a real report body widget in a window and checks when it fetches its render payload and
 * when a pinned edit scope is let go. The fixture builds the widget and waits for its first fetch,
 * and the tests then act through the provider container or the widget. What the user would see is
 * read from the window, the rest from the backend's request counts and the container.
 */
#include "app/screens/reports/report_html_body.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_edit_scope_provider.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "shared/src/models/report.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_html_body_test {
namespace {

class ReportHtmlBodyTest : public test::GoAgentSessionTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Returns once the first payload request is out, so tests count from 1. The checks are EXPECT
  // because gtest's ASSERT macros need a function returning void.
  ReportHtmlBody& show() {
    window_ = std::make_unique<Gtk::Window>();
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    body_ = Gtk::make_managed<ReportHtmlBody>(
        container_, std::make_shared<const Report>(Report::fromJson(Json::parse(R"({"id":"r1","name":"Roof"})"))));
    overlay->add(*body_);
    window_->add(*overlay);
    window_->show_all();
    EXPECT_TRUE(test::runLoopUntil([this] { return payloadFetches() == 1; }));
    settle();
    return *body_;
  }
  [[nodiscard]] std::size_t payloadFetches() const {
    return backend_.requestCount("GET", "/go-api/reports/r1/render-payload");
  }
  static std::shared_ptr<const ReportAnchoredEdit> edit() {
    return std::make_shared<const ReportAnchoredEdit>("Shorter", "", ReportEditConstraint("r1", "b2"));
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportHtmlBody* body_ = nullptr;
};

TEST_F(ReportHtmlBodyTest, TheCanvasCounterRefetchesTheBodyInTheBackground) {
  show();
  container_.notifier(reportCanvasRefreshProvider("r1")).update([](int& count) { ++count; });
  EXPECT_TRUE(test::runLoopUntil([this] { return payloadFetches() == 2; }));
}

TEST_F(ReportHtmlBodyTest, AFailedEditSendToastsAndUnpinsAndLeavingTheBodyDropsAPin) {
  agent_.failCreations(500);
  ReportHtmlBody& body = show();
  body.dispatchAnchoredEdit(edit());
  ASSERT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(*window_, "toast_text") != nullptr; }));
  auto* toast = test::findWidgetAs<Gtk::Label>(*window_, "toast_text");
  EXPECT_EQ(toast->get_text(), "Could not send the report edit.");
  EXPECT_FALSE(container_.read(reportEditScopeProvider("r1")).has_value());

  // The failed send has already cleared the scope, so it is set again by hand. Destroying the
  // window must then clear it, and the container outlives the widget, which lets the value be read
  // afterwards.
  container_.notifier(reportEditScopeProvider("r1")).set(*edit());
  window_.reset();
  test::pumpEvents();
  EXPECT_FALSE(container_.read(reportEditScopeProvider("r1")).has_value());
}

}  // namespace
}  // namespace tessarel::report_html_body_test
