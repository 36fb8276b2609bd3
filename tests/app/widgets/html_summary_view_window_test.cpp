// The summary view in a real window under Xvfb: each form of a summary is shown by its view, and inside a scroller
// the web-view forms follow the window's height within their bound.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/widgets/html_summary_view.h"
#include "app/widgets/interactive_html/interactive_html_view.h"
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "app/widgets/summary_html/summary_html_body.h"
#include "shared/src/widgets/markdown_view.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/html_render_payload_fixtures.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using namespace std::chrono_literals;

// Starts with a doctype, so without a payload it takes the Interactive form.
constexpr const char* kDocument = "<!DOCTYPE html><html><body><h1>Report</h1></body></html>";

class HtmlSummaryViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useTelemetryInThisTest();
    window_ = std::make_unique<Gtk::Window>();
  }

  // The box belongs to the window but view_ belongs to this fixture, so the view is taken out of
  // the box before either is destroyed. A test that never called show() has both pointers null and
  // skips that step.
  void TearDown() override {
    if (holder_ && view_) holder_->remove(*view_);
    view_.reset();
    window_.reset();
    runPendingEvents();
  }

  // The view in a window `height` high, inside a vertical scroller when `scrolled`.
  void show(HtmlSummaryInputs inputs, int height, bool scrolled) {
    window_->set_default_size(1280, height);
    view_ = std::make_unique<HtmlSummaryView>(std::move(inputs));
    holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    holder_->pack_start(*view_, Gtk::PACK_EXPAND_WIDGET);
    // A vertical scroller gives its content as much height as it asks for, so the view has to
    // limit itself. The box is no scrollable widget, so GTK puts a viewport round it and the
    // scroller is several levels above the view.
    if (scrolled) {
      auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
      scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
      scroller->add(*holder_);
      window_->add(*scroller);
    } else {
      window_->add(*holder_);
    }
    window_->show_all();
    runPendingEvents();
  }

  // Gives a future that has already failed, so the renderer never starts and its error text can be
  // expected.
  static RendererUriResolver failingResolver() {
    return [] {
      return platform::Future<std::string>::failed(std::make_exception_ptr(std::runtime_error("no renderer")));
    };
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* holder_ = nullptr;
  std::unique_ptr<HtmlSummaryView> view_;
};

TEST_F(HtmlSummaryViewWindowTest, APayloadWinsOverAStandAloneDocument) {
  auto payload = std::make_shared<const SummaryHtmlRenderPayload>(
      SummaryHtmlRenderPayload::fromJson(summaryPayload("<p>Summary</p>")));
  show({.text = kDocument, .payload = payload, .resolveRendererUri = failingResolver()}, 1000, false);
  EXPECT_EQ(view_->form(), HtmlSummaryForm::Renderer);
  ASSERT_NE(view_->renderer(), nullptr);
  EXPECT_EQ(view_->interactive(), nullptr);
  // The failed start is reported on a later turn of the loop. Its message appears in the
  // renderer's own view, so a failure does not fall back to the document in `text`.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* label = dynamic_cast<Gtk::Label*>(findWidgetByName(*view_, "embedded_report_renderer_start_error"));
        return label && label->get_text() == "Could not start summary preview.";
      },
      5s));
}

// Here the window owns the view and destroys it along with itself, the path that TearDown avoids
// by removing view_ first.
TEST_F(HtmlSummaryViewWindowTest, AViewThatGoesWithItsWindowLeavesNoWarning) {
  LogCapture::install();
  // The log may already hold lines of earlier tests, so only those from this index on are
  // examined.
  const std::size_t before = LogCapture::lines().size();
  // One text for the Interactive form and one for the Body form. Events run again after the window
  // has gone, so that late callbacks can log before the lines are read.
  for (const char* text : {kDocument, "<p>Fragment</p>"}) {
    window_ = std::make_unique<Gtk::Window>();
    window_->add(*Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = text}));
    window_->show_all();
    runPendingEvents();
    window_.reset();
    runPendingEvents();
  }
  for (std::size_t at = before; at < LogCapture::lines().size(); ++at) {
    EXPECT_EQ(LogCapture::lines()[at].find("CRITICAL"), std::string::npos) << LogCapture::lines()[at];
    EXPECT_EQ(LogCapture::lines()[at].find("gtk_container"), std::string::npos) << LogCapture::lines()[at];
  }
}

// One view goes through three forms by update(), so each change has to put the child of the new
// form in place of the old one.
TEST_F(HtmlSummaryViewWindowTest, EachTextGoesToTheViewOfItsForm) {
  show({.text = kDocument}, 800, false);
  ASSERT_NE(view_->interactive(), nullptr);
  view_->update({.text = "  \n<h2>Fragment</h2><p>Body</p>"});
  EXPECT_EQ(view_->form(), HtmlSummaryForm::Body);
  ASSERT_NE(view_->body(), nullptr);
  // The fragment is wrapped in a document of its own, and the white space before its first tag is
  // gone: the h2 follows the root div directly.
  EXPECT_NE(view_->body()->document().find("<div id=\"__summary_root\"><h2>Fragment</h2>"), std::string::npos);
  view_->update({.text = "# Heading\n\nSome **strong** text."});
  EXPECT_EQ(view_->form(), HtmlSummaryForm::Markdown);
  ASSERT_NE(view_->markdown(), nullptr);
  EXPECT_EQ(view_->markdown()->markdown(), "# Heading\n\nSome **strong** text.");
  runPendingEvents();
  saveScreenshot(*window_, "html_summary_view_markdown_1280");
}

struct BoundCase {
  int windowHeight;
  int bound;
};

// The fixture is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HtmlSummaryViewBoundTest : public HtmlSummaryViewWindowTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(HtmlSummaryViewBoundTest, InsideAScrollerTheWebViewFormsFollowTheWindowHeight) {
  show({.text = kDocument}, GetParam().windowHeight, true);
  // Asserted first because the next line dereferences the optional.
  ASSERT_TRUE(view_->boundedHeight());
  EXPECT_EQ(*view_->boundedHeight(), GetParam().bound);
  int width = 0;
  int height = 0;
  // Reads the size that was requested and not the allocated one, so the check does not depend on
  // the room the scroller gives.
  view_->interactive()->get_size_request(width, height);
  EXPECT_EQ(height, GetParam().bound);
}

// The bounds come from the real window's height: 2000 stops at 1200, and 300 is raised to 320,
// more than the window itself. The suffix, such as Window1000, keeps test names to letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, HtmlSummaryViewBoundTest,
                         ::testing::Values(BoundCase{1000, 750}, BoundCase{2000, 1200}, BoundCase{300, 320}),
                         [](const auto& info) { return "Window" + std::to_string(info.param.windowHeight); });

TEST_F(HtmlSummaryViewWindowTest, OutsideAScrollerTheParentBoundsTheHeight) {
  show({.text = kDocument}, 1000, false);
  // An empty value means that no limit is set and the height the parent allots applies.
  EXPECT_FALSE(view_->boundedHeight());
}

}  // namespace
}  // namespace tessarel::test
