// The interactive HTML view in a real window under Xvfb: an ordinary document shows in its child frame and nothing
// in it loads anything else; a link the user clicks goes to the opener and the view stays; a summary shell shows
// its snapshot with the tab program; destroying the view while it prepares or opens a link ends all it started.

#include "app/widgets/interactive_html/interactive_html_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/interactive_html/interactive_html_document.h"
#include "platform/async/future.h"
#include "platform/webview/web_view.h"
#include "tests/app/widgets/interactive_html/recording_link_opener.h"
#include "tests/platform/webview/web_view_driving.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using namespace std::chrono_literals;

// The whole page is one link, so that a click anywhere follows it.
constexpr const char* kLinkDocument =
    "<!DOCTYPE html><html><body style=\"margin:0\"><a id=\"l\" href=\"https://example.test/page?sig=secret\" "
    "style=\"display:block;height:100vh;background:#1565c0;color:white;font:32px sans-serif\">Open the page</a>"
    "</body></html>";

// Scope starts as the active tab, so a click on Risks causes a visible change. The script would
// replace the title, so the title "Summary" shows that it did not run.
constexpr const char* kShell =
    "<!DOCTYPE html><html data-tessarel-summary-shell=\"1\"><head><title>Summary</title><style>"
    "body{font:18px sans-serif;margin:24px}.tab{padding:8px 16px}.tab.on{background:#1565c0;color:white}"
    "section.panel{display:none;padding:16px}section.panel.on{display:block}</style></head><body>"
    "<div class=\"masthead-tools\"><button id=\"theme-toggle\">Theme</button></div>"
    "<nav><button class=\"tab on\" data-panel=\"scope\">Scope</button>"
    "<button class=\"tab\" data-panel=\"risks\">Risks</button></nav>"
    "<section class=\"panel\" id=\"scope\"><h2>Scope</h2><p>Groundworks and frame.</p></section>"
    "<section class=\"panel\" id=\"risks\"><h2>Risks</h2><p>Late drawings.</p></section>"
    "<script>document.title = 'own script ran';</script></body></html>";

class InteractiveHtmlViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useTelemetryInThisTest();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
  }

  // The window gives up the view before the view is destroyed, and the events still queued run
  // last, so that they do not spill into the next test. The view is null here when a test has
  // destroyed it itself.
  void TearDown() override {
    if (view_) window_->remove();
    view_.reset();
    window_.reset();
    runPendingEvents();
  }

  // Shows a new view and waits in two stages, since the web view exists only after the text has
  // been prepared, and its page loads later still. A failed ASSERT returns from this helper only
  // and the calling test goes on.
  void show(const std::string& text, bool summaryShell) {
    view_ = std::make_unique<InteractiveHtmlView>(text, summaryShell, links_.opener());
    window_->add(*view_);
    window_->show_all();
    ASSERT_TRUE(runLoopUntil([&] { return view_->webView() != nullptr; }, 20s));
    // The view's initial empty page has no title; every document shown here has one.
    ASSERT_TRUE(runLoopUntil([&] { return run("return document.title;") != "\"\""; }, 20s));
  }

  // Results come back as JSON text, so a string carries its quotes, as in "\"Summary\"", while a
  // number such as 0 does not.
  std::string run(const std::string& body) { return runUntilComplete(view_->webView()->callFunction(body, {}), 20s); }

  void clickCentre() {
    GtkWidget* widget = view_->webView()->widget();
    // A frame must have been painted first, so that the page is there to receive the click.
    ASSERT_TRUE(waitForPaintedFrame(*Glib::wrap(widget)));
    clickWebView(widget, gtk_widget_get_allocated_width(widget) / 2.0, gtk_widget_get_allocated_height(widget) / 2.0);
    runPendingEvents();
  }

  // The web process lays the child frame out after the page's load: until then a click lands on nothing.
  bool clickUntilOpened() {
    // Tries up to ten clicks and waits at most a second after each. It stops at the first link
    // recorded, so that the tests can expect exactly one entry.
    for (int attempt = 0; attempt < 10 && links_.opened.empty(); ++attempt) {
      clickCentre();
      (void)runLoopUntil([&] { return !links_.opened.empty(); }, 1s);
    }
    return !links_.opened.empty();
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<InteractiveHtmlView> view_;
  // The view holds an opener that records into this object. Members are destroyed in reverse
  // order, so this one would go before the view if TearDown did not reset the view first.
  RecordingLinkOpener links_;
};

TEST_F(InteractiveHtmlViewTest, AnOrdinaryDocumentShowsInItsChildFrameAndLoadsNothingElse) {
  show(
      "<!DOCTYPE html><html><body style=\"background:#2e7d32;color:white;font:32px sans-serif\">"
      "<h1>Generated document</h1><p>Shown in a sandboxed frame.</p></body></html>",
      false);
  // The prepared document takes one of two forms: a child URL for the frame, or a sanitized
  // summary without one.
  ASSERT_TRUE(view_->prepared()->childDataUrl);
  EXPECT_FALSE(view_->prepared()->usesSanitizedSummary);
  EXPECT_EQ(run("return document.title;"), "\"Generated report snapshot\"");
  EXPECT_EQ(run("return document.querySelector('iframe').src;"), "\"" + *view_->prepared()->childDataUrl + "\"");
  saveScreenshot(*window_, "interactive_html_view_document_1280");
  window_->resize(700, 800);
  ASSERT_TRUE(waitForLayoutAtViewWidth(*view_->webView()));
  saveScreenshot(*window_, "interactive_html_view_document_700");

  // The page itself goes nowhere: not to another document, not to a second about:blank.
  run("location.href = 'data:text/html,elsewhere'; return 1;");
  // The policy lets about:blank through as the initial page, so this checks that the allowance is
  // used up.
  run("location.href = 'about:blank'; return 1;");
  runPendingEvents();
  // Had either navigation gone through, the outer page and its title would be gone.
  EXPECT_EQ(run("return document.title;"), "\"Generated report snapshot\"");
  // The frame loads its document once.
  run("var f = document.querySelector('iframe'); f.src = f.src; return 1;");
  runPendingEvents();
  // Navigations started by script carry no click, so none of them may reach the opener.
  EXPECT_TRUE(links_.opened.empty());
  EXPECT_EQ(countLogLines("InteractiveHtmlView"), 0u);
}

// One way for the opener to finish, and the log line expected from it; an empty string means that
// nothing is logged.
struct OpenCase {
  const char* label;
  std::optional<bool> opened;  // none: the opener fails
  const char* logged;
};

// The fixture is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class InteractiveHtmlViewOpenTest : public InteractiveHtmlViewTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(InteractiveHtmlViewOpenTest, AClickedWebLinkGoesToTheOpenerAndTheViewStays) {
  show(kLinkDocument, false);
  ASSERT_TRUE(clickUntilOpened());
  // The opener receives the whole URL, query included.
  EXPECT_EQ(links_.opened, std::vector<std::string>{"https://example.test/page?sig=secret"});
  if (GetParam().opened) {
    // The opener's future stays pending until the test completes it, so each outcome is produced
    // at a known moment, after the click.
    links_.pending->complete(*GetParam().opened);
  } else {
    links_.pending->completeError(std::make_exception_ptr(std::runtime_error("desktop said no")));
  }
  runPendingEvents();
  EXPECT_EQ(run("return document.title;"), "\"Generated report snapshot\"");
  EXPECT_EQ(run("return document.querySelector('iframe').src;"), "\"" + *view_->prepared()->childDataUrl + "\"");
  // Looks at the first character, which is the terminating zero when the string is empty.
  if (*GetParam().logged) {
    EXPECT_EQ(countLogLines(GetParam().logged), 1u) << GetParam().label;
  } else {
    EXPECT_EQ(countLogLines("InteractiveHtmlView"), 0u) << GetParam().label;
  }
  // The query may hold secrets, so it must not appear in the log for any outcome, although the
  // opener got it.
  EXPECT_EQ(countLogLines("sig=secret"), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InteractiveHtmlViewOpenTest,
    ::testing::Values(OpenCase{"opened", true, ""},
                      OpenCase{"nothing opened it", false,
                               "InteractiveHtmlView: no external handler for https://example.test/page"},
                      OpenCase{"opening failed", std::nullopt,
                               "InteractiveHtmlView: failed to open link https://example.test/page: desktop said no"}),
    [](const auto& info) {
      // Test names may hold only letters and digits and must be unique. The outer condition asks
      // whether there is a result at all, the inner one what it is.
      return std::string(info.param.opened ? (*info.param.opened ? "Opened" : "NoHandler") : "Failed");
    });

TEST_F(InteractiveHtmlViewTest, ClickedLinksToOtherSchemesOpenNothing) {
  for (const char* href : {"mailto:someone@example.test", "tessarel-custom:open"}) {
    std::string text = kLinkDocument;
    // The link is 36 characters long, and each round starts again from a new copy of the document.
    text.replace(text.find("https://example.test/page?sig=secret"), 36, href);
    // A window holds one child, so the view of the round before has to leave before show adds the
    // next.
    if (view_) window_->remove();
    show(text, false);
    clickCentre();
    runPendingEvents();
    // An unchanged source shows that the frame element still points at its document after the
    // click.
    EXPECT_EQ(run("return document.querySelector('iframe').src;"), "\"" + *view_->prepared()->childDataUrl + "\"");
  }
  EXPECT_TRUE(links_.opened.empty());
}

TEST_F(InteractiveHtmlViewTest, ASummaryShellShowsItsSnapshotWithTheTabProgram) {
  show(kShell, true);
  EXPECT_TRUE(view_->prepared()->usesSanitizedSummary);
  EXPECT_FALSE(view_->prepared()->childDataUrl);
  EXPECT_EQ(run("return document.title;"), "\"Summary\"");
  // A summary is shown as the page itself and needs no frame, because its own scripts have been
  // taken out.
  EXPECT_EQ(run("return document.querySelectorAll('iframe').length;"), "0");
  run("document.querySelector('.tab[data-panel=risks]').click(); return 1;");
  // Checks both effects of the tab program's click handler: the tab is marked as selected and its
  // panel gets the class that the style sheet makes visible.
  EXPECT_EQ(run("return document.querySelector('.tab[data-panel=risks]').getAttribute('aria-selected') + ' ' + "
                "document.getElementById('risks').classList.contains('on');"),
            "\"true true\"");
  saveScreenshot(*window_, "interactive_html_view_summary_after_tab_click_1280");
  window_->resize(700, 800);
  ASSERT_TRUE(waitForLayoutAtViewWidth(*view_->webView()));
  saveScreenshot(*window_, "interactive_html_view_summary_after_tab_click_700");
}

TEST_F(InteractiveHtmlViewTest, AnotherDocumentMakesAFreshWebViewAndTheSameKeepsIt) {
  show("<!DOCTYPE html><p>one</p>", false);
  // Kept only for comparing addresses; it must not be used after the document has been replaced.
  platform::WebView* first = view_->webView();
  view_->setDocument("<!DOCTYPE html><p>one</p>", false);
  EXPECT_EQ(view_->webView(), first);
  view_->setDocument(kShell, true);
  // The old web view is gone as soon as setDocument returns, before the new one has been prepared,
  // so callers must expect null in between.
  EXPECT_EQ(view_->webView(), nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return view_->webView() != nullptr; }, 20s));
  EXPECT_TRUE(view_->prepared()->usesSanitizedSummary);
}

TEST_F(InteractiveHtmlViewTest, DestroyedWhilePreparingItMakesNoWebView) {
  // show is not used here because it waits for the web view, and this test needs the view to die
  // before there is one.
  view_ = std::make_unique<InteractiveHtmlView>(kShell, true, links_.opener());
  window_->add(*view_);
  window_->remove();
  view_.reset();
  // Gives a late result of the preparation the chance to arrive after the view has gone.
  runPendingEvents();
  EXPECT_EQ(countLogLines("InteractiveHtmlView"), 0u);
}

TEST_F(InteractiveHtmlViewTest, DestroyedWhileALinkOpensItLogsNothing) {
  show(kLinkDocument, false);
  ASSERT_TRUE(clickUntilOpened());
  window_->remove();
  view_.reset();
  // With a living view, false leads to the "no external handler" line, so the silence checked
  // below comes from the view's destruction.
  links_.pending->complete(false);
  runPendingEvents();
  EXPECT_EQ(countLogLines("InteractiveHtmlView"), 0u);
  EXPECT_EQ(links_.opened.size(), 1u);
}

}  // namespace
}  // namespace tessarel::test
