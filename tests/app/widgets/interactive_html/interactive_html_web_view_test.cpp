// Interactive HTML in a real web view under Xvfb: a summary snapshot's tab program runs under the summary policy
// (pinned by its hash) while the document's own scripts do not; an ordinary document shows in its child frame
// without running any of its scripts.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"
#include "app/widgets/interactive_html/interactive_html_document.h"
#include "platform/webview/web_view.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

// The Risks tab is marked on but neither panel is, so the program has to bring the panels into
// line itself. The third tab names a panel that does not exist. The script and the error handler
// would each change the title "S" if they ran.
constexpr const char* kInteractiveHtmlWebViewShell =
    "<!DOCTYPE html><html data-tessarel-summary-shell=\"1\"><head><title>S</title></head><body>"
    "<div class=\"masthead-tools\"><button id=\"theme-toggle\">T</button></div>"
    "<nav><button class=\"tab\" data-panel=\"scope\">Scope</button>"
    "<button class=\"tab on\" data-panel=\"risks\">Risks</button>"
    "<button class=\"tab\" data-panel=\"missing\">Missing</button></nav>"
    "<section class=\"panel\" id=\"scope\">scope</section><section class=\"panel\" id=\"risks\">risks</section>"
    "<script>document.title = 'own script ran';</script><img src=x onerror=\"document.title = 'handler ran'\">"
    "</body></html>";

class InteractiveHtmlWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    // The test drives a bare web view with its own callbacks, without InteractiveHtmlView or its
    // navigation policy. What is blocked here is therefore blocked by the documents and their
    // policies.
    view_ = std::make_unique<platform::WebView>(platform::WebViewOptions{},
                                                platform::WebViewCallbacks{.onLoadFinished = [this] { ++loads_; },
                                                                           .allowNavigation =
                                                                               [this](const std::string& url, bool) {
                                                                                 // The URL is recorded before the decision, so a
                                                                                 // refused navigation shows up in the list as well.
                                                                                 navigations_.push_back(url);
                                                                                 return url.starts_with("about:") ||
                                                                                        url.starts_with("data:");
                                                                               }});
    window_->set_default_size(640, 480);
    window_->add(*Glib::wrap(view_->widget()));
    window_->show_all();
  }

  // The callbacks write to members that are declared after the view and would be destroyed before
  // it, so the view is reset here while they still exist.
  void TearDown() override {
    if (view_) window_->remove();
    view_.reset();
    window_.reset();
  }

  void load(const std::string& html) {
    view_->loadHtml(html);
    // The counter is not set back, so this waits properly only for the first load, and each test
    // calls it once.
    ASSERT_TRUE(runLoopUntil([&] { return loads_ > 0; }, std::chrono::seconds(20)));
  }

  std::string run(const std::string& body) {
    return runUntilComplete(view_->callFunction(body, {}), std::chrono::seconds(20));
  }

  // The state of the tabs and panels as "id:on/selected" pairs.
  std::string state() {
    // Elements come in document order, here the three tabs and then the two panels. Each part is
    // added only if it applies: "missing:off/false/hidden" is a tab that is off, not selected and
    // hidden, while "scope:off" without a slash is a panel, which has no aria-selected.
    return run(
        "return Array.from(document.querySelectorAll('.tab, section.panel')).map(function(e) {"
        "  return (e.dataset.panel || e.id) + ':' + (e.classList.contains('on') ? 'on' : 'off') +"
        "    (e.hasAttribute('aria-selected') ? '/' + e.getAttribute('aria-selected') : '') +"
        "    (e.hidden ? '/hidden' : '');"
        "}).join(' ');");
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<platform::WebView> view_;
  int loads_ = 0;
  std::vector<std::string> navigations_;
};

// The snapshot is loaded as the main page, so the policy in its head is enforced by the real
// engine, and the program runs only if its hash is right.
TEST_F(InteractiveHtmlWebViewTest, TheTabProgramAloneRunsAndSwitchesThePanels) {
  const InteractiveHtmlSnapshotDocument snapshot = interactiveHtmlSnapshotDocument(kInteractiveHtmlWebViewShell);
  ASSERT_TRUE(snapshot.summaryShell);
  load(snapshot.html);
  // The title is unchanged, so neither the document's script nor its image error handler has run.
  EXPECT_EQ(run("return document.title;"), "\"S\"");
  EXPECT_EQ(run("return document.documentElement.dataset.theme;"), "\"light\"");
  EXPECT_EQ(run("return document.querySelector('.masthead-tools') === null;"), "true");
  // The tab marked on starts active; a tab without a panel is hidden.
  EXPECT_EQ(state(), "\"scope:off/false risks:on/true missing:off/false/hidden scope:off risks:on\"");
  // The click is dispatched by script, so it needs no painted frame or pointer position, unlike
  // the clicks in the view tests.
  run("document.querySelector('.tab[data-panel=scope]').click(); return 1;");
  // Tab and panel must both change sides, and the tab without a panel stays hidden.
  EXPECT_EQ(state(), "\"scope:on/true risks:off/false missing:off/false/hidden scope:on risks:off\"");
  window_->resize(1280, 800);
  runPendingEvents();
  saveScreenshot(*window_, "summary_snapshot_after_tab_click");
}

TEST_F(InteractiveHtmlWebViewTest, AnOrdinaryDocumentShowsInItsFrameWithoutRunningItsScripts) {
  // Either way of running code in the document would navigate to a URL containing "ran", which the
  // callback would record.
  const std::string child = interactiveHtmlChildDataUrl(
      "<!DOCTYPE html><html><body style=\"background:#2e7d32;color:white;font:32px sans-serif\">"
      "<h1>Generated document</h1><script>location.href = 'data:text/html,script-ran';</script>"
      "<img src=x onerror=\"location.href = 'data:text/html,handler-ran'\"></body></html>");
  load(hardenInteractiveHtmlDocumentWithChildUrl(child));
  EXPECT_EQ(run("return document.title;"), "\"Generated report snapshot\"");
  // An empty string means that the attribute is present without any permission; a missing
  // attribute would give null and no sandbox at all.
  EXPECT_EQ(run("return document.querySelector('iframe').getAttribute('sandbox');"), "\"\"");
  // The frame's own load ends before the page's; a script of the document would have navigated during parsing.
  EXPECT_NE(std::find(navigations_.begin(), navigations_.end(), child), navigations_.end());
  // The recorded child URL is searched too, but the document's own "script-ran" is base64 there
  // and does not match.
  for (const auto& url : navigations_) EXPECT_EQ(url.find("ran"), std::string::npos) << url;
  window_->resize(1280, 800);
  runPendingEvents();
  saveScreenshot(*window_, "interactive_html_document_1280");
  window_->resize(700, 800);
  runPendingEvents();
  saveScreenshot(*window_, "interactive_html_document_700");
}

}  // namespace
}  // namespace tessarel::test
