// The summary body in a real window under Xvfb: the measured document reports its height through the bridge and the
// body follows it within the bound; the scrolling document runs no script; a clicked web link goes to the opener; a
// theme change reloads the same web view and keeps the height; destroying the body mid-call ends what it started.

#include "app/widgets/summary_html/summary_html_body.h"

#include "app/widgets/summary_html/summary_html_document.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/webview/web_view.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/widgets/interactive_html/recording_link_opener.h"
#include "tests/platform/webview/web_view_driving.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using namespace std::chrono_literals;

// The script would set the page title if it ran, which the tests use to prove it did not. The link
// carries a query so that a test can check it reaches the opener but stays out of the log.
constexpr const char* kFragment =
    "<div class=\"scope-overview\"><span class=\"scope-caption\">Scope at a glance</span>"
    "<span class=\"scope-root\">Rear extension, 24 m2</span>"
    "<div class=\"scope-branch\"><span class=\"scope-branch-name\"><span class=\"scope-index\">1</span>Groundworks"
    "</span><span class=\"scope-branch-items\">Strip foundations, drainage, slab</span></div>"
    "<div class=\"scope-branch\"><span class=\"scope-branch-name\"><span class=\"scope-index\">2</span>Frame</span>"
    "<span class=\"scope-branch-items\">Blockwork, steel beam, roof joists</span></div></div>"
    "<h2>Deal breakers</h2><div class=\"deal-breakers\"><ul><li>No structural drawings</li></ul></div>"
    "<h2>Risks</h2><div class=\"risk-flags\"><ul><li>Party wall notice not served</li></ul></div>"
    "<table><thead><tr><th>Item</th><th>Qty</th></tr></thead><tbody><tr><td>Blockwork</td><td>42 m2</td></tr>"
    "<tr><td>Steel</td><td>1</td></tr></tbody></table>"
    "<p>See <a id=\"link\" href=\"https://example.test/sheet?sig=secret\">the data sheet</a>.</p>"
    "<script>document.title = 'agent script ran';</script>";

// Puts a summary body in a box inside a scrolled window and talks to its page through script
// calls. show() builds the body and waits for the page, run() evaluates script in it, and report()
// imitates a height message. The fixture owns the body, while the box and scroller are managed by
// the window, so a test can destroy the body alone at a chosen moment.
class SummaryHtmlBodyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useTelemetryInThisTest();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 900);
    scroller_ = Gtk::make_managed<Gtk::ScrolledWindow>();
    // There is no sideways scrolling, so the page is laid out to the window's width, while a body
    // taller than the window can still get its full height.
    scroller_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    box_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    box_->property_margin() = 16;
    scroller_->add(*box_);
    window_->add(*scroller_);
  }

  void TearDown() override {
    // The box does not own the body, so the body is taken out before it is destroyed. It is null
    // here when the test has already destroyed it.
    if (body_) box_->remove(*body_);
    body_.reset();
    window_.reset();
    runPendingEvents();
  }

  void show(const std::string& fragment, bool scrollable) {
    body_ = std::make_unique<SummaryHtmlBody>(fragment, scrollable, links_.opener());
    // A scrolling body fills the space it is given, whereas a measured one takes only the height
    // it asks for.
    box_->pack_start(*body_, scrollable ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK);
    window_->show_all();
    // The page loads asynchronously, so the root element is polled for. Until it exists, scripts
    // that look it up would find nothing.
    ASSERT_TRUE(
        runLoopUntil([&] { return run("return document.getElementById('__summary_root') !== null;") == "true"; }, 20s));
  }

  // Results come back as JSON text: a string keeps its quotes, so an empty title reads as "\"\"",
  // while true and 1 are bare. The script is a function body and has to use return to give a
  // value.
  std::string run(const std::string& body) { return runUntilComplete(body_->webView().callFunction(body, {}), 20s); }

  // A report as the height script makes it, through the bridge's relay.
  void report(const std::string& argument) {
    // The argument is pasted in as script source, so "'tall'" becomes a string and "undefined" the
    // real undefined value, not text.
    run("window.postMessage({tessarelBridge: 'call', id: 9000, name: 'summaryContentHeight', argument: " + argument +
        "}, '*'); return 1;");
  }

  // Clicks the fragment's link until the opener is asked: the web process hit-tests on its own time.
  bool clickLinkUntilOpened() {
    // The link's position is only meaningful once the view has been laid out and painted.
    if (!waitForPaintedFrame(*body_)) return false;
    // Gives the middle of the link in page coordinates as two numbers with a blank between them.
    const std::string rect =
        run("var r = document.getElementById('link').getBoundingClientRect(); return [r.left + r.width / 2, r.top + "
            "r.height / 2].join(' ');");
    double x = 0;
    double y = 0;
    // The pattern starts with a quote because run() returns the string as JSON.
    if (std::sscanf(rect.c_str(), "\"%lf %lf\"", &x, &y) != 2) return false;
    // Clicks again only after a second without an opening, and gives up after ten tries. Stopping
    // at the first opening matters, as the tests expect exactly one entry.
    for (int attempt = 0; attempt < 10 && links_.opened.empty(); ++attempt) {
      clickWebView(body_->webView().widget(), x, y);
      (void)runLoopUntil([&] { return !links_.opened.empty(); }, 1s);
    }
    return !links_.opened.empty();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* box_ = nullptr;
  std::unique_ptr<SummaryHtmlBody> body_;
  // Being the last member, this is destroyed first. TearDown therefore has to drop body_
  // beforehand, since the body was given this opener.
  RecordingLinkOpener links_;
};

TEST_F(SummaryHtmlBodyTest, TheMeasuredBodyFollowsTheContentHeightAndRunsNoAgentScript) {
  show(kFragment, false);
  // 220 is the height before any report, so leaving it shows that the page's first measurement has
  // arrived.
  ASSERT_TRUE(runLoopUntil([&] { return body_->contentHeight().height() != 220.0; }, 20s));
  const double measured = body_->contentHeight().height();
  EXPECT_GT(measured, 300.0);
  // The fragment's script would have set a title. The single script counted next is the document's
  // own height script.
  EXPECT_EQ(run("return document.title;"), "\"\"");
  EXPECT_EQ(run("return document.querySelectorAll('script').length;"), "1");
  // The new height is laid out on a later frame of the toolkit's, which a loaded machine may not have reached yet.
  const int expected = static_cast<int>(std::ceil(measured));
  // Widgets are allocated whole pixels, so a fractional height is rounded up and the last line is
  // not cut off.
  EXPECT_TRUE(runLoopUntil([&] { return body_->get_allocated_height() == expected; }, 5s))
      << body_->get_allocated_height() << " high, not " << expected;
  saveScreenshot(*window_, "summary_html_body_light_1280");
  window_->resize(700, 900);
  ASSERT_TRUE(waitForLayoutAtViewWidth(body_->webView()));
  saveScreenshot(*window_, "summary_html_body_light_700");
  EXPECT_EQ(countLogLines("Summary webview"), 0u);
}

TEST_F(SummaryHtmlBodyTest, HeightReportsTurnScrollingOnAboveTheBoundAndIgnoreWhatIsNoHeight) {
  show("", false);
  EXPECT_EQ(body_->contentHeight().height(), 220.0);
  struct Step {
    const char* argument;
    double height;
    bool overflow;
  };
  // The steps build on each other. 20000 is still within the bound, 20001 is stored as 20000 with
  // overflow, and 500 clears it. Zero, a negative number, a string and undefined all leave 500 in
  // place. 300.6 is less than a pixel from 300 and is ignored, but 301 is not.
  for (const Step& step :
       {Step{"20000", 20000, false}, Step{"20001", 20000, true}, Step{"500", 500, false}, Step{"0", 500, false},
        Step{"-3", 500, false}, Step{"'tall'", 500, false}, Step{"undefined", 500, false}, Step{"300", 300, false},
        Step{"300.6", 300, false}, Step{"301", 301, false}}) {
    report(step.argument);
    // A marker report after each step: the relay passes reports on in order.
    ASSERT_TRUE(runLoopUntil(
        [&] {
          runPendingEvents();
          return body_->contentHeight().height() == step.height && body_->contentHeight().overflow() == step.overflow;
        },
        5s))
        << step.argument << ": " << body_->contentHeight().height();
    // The widget's own scrolling has to switch together with the overflow flag, or content beyond
    // the bound could not be reached.
    EXPECT_EQ(body_->verticalScrolling(), step.overflow) << step.argument;
  }
  // The page's own measuring from here: a made-up report would race the page's next measurement on a resize.
  run("document.getElementById('__summary_root').style.height = '20001px'; return 1;");
  ASSERT_TRUE(runLoopUntil([&] { return body_->contentHeight().overflow(); }, 5s));
  // The page's style is awaited separately from the flag, because it changes in the web process,
  // after this side has learned of the overflow.
  ASSERT_TRUE(runLoopUntil([&] { return run("return document.body.style.overflowY;") == "\"auto\""; }, 5s));
  EXPECT_EQ(run("return document.body.style.overflowX;"), "\"hidden\"");
  run("document.getElementById('__summary_root').style.height = '500px'; return 1;");
  ASSERT_TRUE(runLoopUntil([&] { return !body_->contentHeight().overflow(); }, 5s));
  ASSERT_TRUE(runLoopUntil([&] { return run("return document.body.style.overflowY;") == "\"hidden\""; }, 5s));
}

TEST_F(SummaryHtmlBodyTest, TheScrollingBodyRunsNoScriptAndRegistersNoHeightHandler) {
  show("<p>Scrolling summary</p>", true);
  EXPECT_EQ(body_->document().find("<script"), std::string::npos);
  EXPECT_NE(body_->document().find("#__summary_root{padding:12px}"), std::string::npos);
  // Sends the same message that changes a measured body's height. With no handler registered it
  // has no effect, and the height stays at its starting value.
  report("800");
  runPendingEvents();
  EXPECT_EQ(body_->contentHeight().height(), 220.0);
  // A scrolling body scrolls from the start, without any overflow.
  EXPECT_TRUE(body_->verticalScrolling());
}

TEST_F(SummaryHtmlBodyTest, EachDocumentRunsItsHeightScriptByAFreshNonce) {
  show("<p>one</p>", false);
  // Copied, because update replaces the document that the body holds.
  const std::string first = body_->document();
  body_->update("<p>two</p>", false);
  const auto nonceOf = [](const std::string& document) {
    // Skips the 7 characters of 'nonce- with its opening quote, then reads up to the closing quote
    // in the policy.
    const std::size_t start = document.find("'nonce-") + 7;
    return document.substr(start, document.find('\'', start) - start);
  };
  EXPECT_EQ(nonceOf(first).size(), 22u);
  EXPECT_NE(nonceOf(first), nonceOf(body_->document()));
  // The policy and the script tag have to carry the same nonce, or the browser would refuse to run
  // the height script.
  EXPECT_NE(body_->document().find("<script nonce=\"" + nonceOf(body_->document()) + "\">"), std::string::npos);
}

TEST_F(SummaryHtmlBodyTest, AThemeChangeReloadsTheSameWebViewAndKeepsTheHeight) {
  show(kFragment, false);
  // The theme may only change after a real measurement; otherwise keeping the height would prove
  // no more than that it is still 220.
  ASSERT_TRUE(runLoopUntil([&] { return body_->contentHeight().height() != 220.0; }, 20s));
  const double height = body_->contentHeight().height();
  // Kept to compare identity later: a theme change must load a new document into this view, not
  // build another view.
  platform::WebView* webView = &body_->webView();
  const std::string light = body_->document();
  const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
  ASSERT_NE(sheet, nullptr);
  // A copy, because applying another theme replaces the screen's sheet. The last line of the test
  // uses it to restore the light theme, which is shared by the whole screen.
  const ThemeInputs lightInputs = sheet->inputs;
  ThemeInputs dark = lightInputs;
  dark.brightness = Brightness::dark;
  (void)ThemeStyleProvider::applyToScreen(dark);
  // No events are run between the theme change and these checks, so the body has to react to it
  // synchronously.
  EXPECT_EQ(&body_->webView(), webView);
  EXPECT_NE(body_->document(), light);
  // The height does not drop back to 220 during the reload, so the layout around the summary does
  // not jump.
  EXPECT_EQ(body_->contentHeight().height(), height);
  // The dark document is in once the page's script carries its nonce.
  const std::size_t nonceAt = body_->document().find("<script nonce=\"") + 15;
  // The 15 added above is the length of the searched text, so the nonce starts there and ends at
  // the next quote.
  const std::string nonce = body_->document().substr(nonceAt, body_->document().find('"', nonceAt) - nonceAt);
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // During the reload the light page may still answer with its older nonce, or there may be
        // no script element yet, which gives an empty string. Neither equals the new nonce, so the
        // wait goes on.
        return run("var s = document.querySelector('script'); return s ? s.nonce : '';") == "\"" + nonce + "\"" &&
               run("return document.readyState;") == "\"complete\"";
      },
      20s));
  ASSERT_TRUE(waitForPaintedFrame(*body_));
  // The view paints the dark surface under the page, as the card a summary lies on in the application.
  const Color surface = ThemeStyleProvider::currentTheme().colorScheme.surface;
  GdkRGBA painted{};
  webkit_web_view_get_background_color(body_->webView().webKitView(), &painted);
  // GdkRGBA channels run from 0 to 1, so they are scaled by 255 and rounded before being compared
  // with the theme's whole numbers.
  EXPECT_EQ(static_cast<int>(std::lround(painted.red * 255)), surface.red());
  EXPECT_EQ(static_cast<int>(std::lround(painted.blue * 255)), surface.blue());
  EXPECT_EQ(painted.alpha, 1.0);
  // Gives the box the same surface colour for the screenshots, so the margin around the body
  // matches it.
  box_->override_background_color(Gdk::RGBA(cssColor(surface)));
  saveScreenshot(*window_, "summary_html_body_dark_1280");
  window_->resize(700, 900);
  ASSERT_TRUE(waitForLayoutAtViewWidth(body_->webView()));
  saveScreenshot(*window_, "summary_html_body_dark_700");
  (void)ThemeStyleProvider::applyToScreen(lightInputs);
}

TEST_F(SummaryHtmlBodyTest, AClickedWebLinkOpensOutsideAndAFailureIsLogged) {
  show(kFragment, false);
  ASSERT_TRUE(runLoopUntil([&] { return body_->contentHeight().height() != 220.0; }, 20s));
  ASSERT_TRUE(clickLinkUntilOpened());
  ASSERT_EQ(links_.opened, std::vector<std::string>{"https://example.test/sheet?sig=secret"});
  // The recorded opener leaves its future pending, so the test decides when and how opening the
  // link fails.
  links_.pending->completeError(std::make_exception_ptr(std::runtime_error("no browser")));
  runPendingEvents();
  // The logged address ends before the query. The opener received the full address, so the
  // shortening applies to the log alone.
  EXPECT_EQ(countLogLines("Failed to open summary link https://example.test/sheet: no browser"), 1u);
  EXPECT_EQ(countLogLines("sig=secret"), 0u);
  // The summary is still on the page, so the click did not navigate the view away from it.
  EXPECT_EQ(run("return document.getElementById('__summary_root') !== null;"), "true");
}

TEST_F(SummaryHtmlBodyTest, DestroyedWhileALinkOpensItLogsNothing) {
  show(kFragment, false);
  ASSERT_TRUE(runLoopUntil([&] { return body_->contentHeight().height() != 220.0; }, 20s));
  ASSERT_TRUE(clickLinkUntilOpened());
  // The body is destroyed while the opener's future is still pending, so the failure that follows
  // arrives when nobody is left to handle it.
  box_->remove(*body_);
  body_.reset();
  links_.pending->completeError(std::make_exception_ptr(std::runtime_error("no browser")));
  runPendingEvents();
  // Both spellings are counted because log messages may use the word with or without a capital.
  EXPECT_EQ(countLogLines("Summary"), 0u);
  EXPECT_EQ(countLogLines("summary"), 0u);
  EXPECT_EQ(links_.opened.size(), 1u);
}

TEST_F(SummaryHtmlBodyTest, DestroyedWhileItsDocumentLoadsItReportsNothing) {
  // Built by hand because show() waits for the page to load, and this test has to destroy the body
  // before that.
  body_ = std::make_unique<SummaryHtmlBody>(kFragment, false, links_.opener());
  box_->pack_start(*body_, Gtk::PACK_SHRINK);
  window_->show_all();
  box_->remove(*body_);
  body_.reset();
  runPendingEvents();
  // Leaving off the first letter covers "Summary" and "summary" in one search.
  EXPECT_EQ(countLogLines("ummary"), 0u);
}

}  // namespace
}  // namespace tessarel::test
