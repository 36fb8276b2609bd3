// The tab program of a summary snapshot in a real web view under Xvfb: it runs under the summary policy (pinned by
// its hash) while the document's own scripts do not, and it switches the panels.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"
#include "platform/webview/web_view.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

// Risks carries the on class although Scope comes first, so the starting tab shows whether the
// mark is honoured. The Missing tab has no section with its id. The script and the broken image's
// handler would each write their own title, so a title that is still S proves neither of them ran.
constexpr const char* kShell =
    "<!DOCTYPE html><html data-tessarel-summary-shell=\"1\"><head><title>S</title></head><body>"
    "<div class=\"masthead-tools\"><button id=\"theme-toggle\">T</button></div>"
    "<nav><button class=\"tab\" data-panel=\"scope\">Scope</button>"
    "<button class=\"tab on\" data-panel=\"risks\">Risks</button>"
    "<button class=\"tab\" data-panel=\"missing\">Missing</button></nav>"
    "<section class=\"panel\" id=\"scope\">scope</section><section class=\"panel\" id=\"risks\">risks</section>"
    "<script>document.title = 'own script ran';</script><img src=x onerror=\"document.title = 'handler ran'\">"
    "</body></html>";

class SummarySnapshotTabProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    view_ = std::make_unique<platform::WebView>(platform::WebViewOptions{},
                                                platform::WebViewCallbacks{.onLoadFinished = [this] { ++loads_; }});
    window_->set_default_size(640, 480);
    window_->add(*Glib::wrap(view_->widget()));
    window_->show_all();
  }

  void TearDown() override {
    // view_ is still null if SetUp ended before making it, and window_ may then be null too, hence
    // the check. The widget is taken out of the window first, so the view is not destroyed while
    // it is still a child.
    if (view_) window_->remove();
    view_.reset();
    window_.reset();
  }

  void load(const std::string& html) {
    // Meant for one call in a test: loads_ counts up and is not set back, so the wait below can
    // tell only the first finished load.
    view_->loadHtml(html);
    ASSERT_TRUE(runLoopUntil([&] { return loads_ > 0; }, std::chrono::seconds(20)));
  }

  std::string run(const std::string& body) {
    // The result comes back as JSON text, so a string keeps its quotes ("\"S\"") while a boolean
    // reads plain true.
    return runUntilComplete(view_->callFunction(body, {}), std::chrono::seconds(20));
  }

  // The state of the tabs and panels as "id:on/selected" pairs.
  std::string state() {
    // querySelectorAll answers in document order, so the three tabs come first and the two
    // sections after them. An active tab reads risks:on/true and its section risks:on, which
    // carries no aria-selected.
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
};

TEST_F(SummarySnapshotTabProgramTest, TheTabProgramAloneRunsAndSwitchesThePanels) {
  const InteractiveHtmlSnapshotDocument snapshot = interactiveHtmlSnapshotDocument(kShell);
  ASSERT_TRUE(snapshot.summaryShell);
  load(snapshot.html);
  EXPECT_EQ(run("return document.title;"), "\"S\"");
  EXPECT_EQ(run("return document.documentElement.dataset.theme;"), "\"light\"");
  EXPECT_EQ(run("return document.querySelector('.masthead-tools') === null;"), "true");
  // The tab marked on starts active; a tab without a panel is hidden.
  EXPECT_EQ(state(), "\"scope:off/false risks:on/true missing:off/false/hidden scope:off risks:on\"");
  // click() runs its handlers before it returns, so the next call already sees the switched
  // panels.
  run("document.querySelector('.tab[data-panel=scope]').click(); return 1;");
  EXPECT_EQ(state(), "\"scope:on/true risks:off/false missing:off/false/hidden scope:on risks:off\"");
  window_->resize(1280, 800);
  runPendingEvents();
  saveScreenshot(*window_, "summary_snapshot_after_tab_click");
}

}  // namespace
}  // namespace tessarel::test
