// The authored document view and the embedded renderer in a real window: which state shows while fetches come and
// go, which fetch counts, what a renderer that cannot start shows, and that a refreshed payload reaches the page
// already loaded.

#include "app/widgets/report_renderer/authored_html_document_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "tests/app/widgets/report_renderer/renderer_test_support.h"

namespace tessarel::test::authored_html_document_view_test {
namespace {

using PayloadFuture = platform::Future<std::shared_ptr<const HtmlRenderPayload>>;
using PayloadCompleter = platform::Completer<std::shared_ptr<const HtmlRenderPayload>>;

// Tests hold a completer for each fetch the view starts and answer it when they choose, so that
// every in-between state can be looked at. A fetch is named by its place in fetches_: 0 is the one
// open() causes, 1 the one after the first update or retry.
class AuthoredHtmlDocumentViewTest : public RendererViewFixture {
 protected:
  AuthoredHtmlDocumentInputs documentInputs(const std::string& id, std::int64_t revision = 0) {
    // Both lambdas reach back into the fixture, so the view must be gone before the fixture is.
    // resolver_ is read when the view asks for the address and not here, so a test that wants
    // another resolver sets it before open().
    AuthoredHtmlDocumentInputs inputs = reportDocumentInputs(
        id, revision,
        [this] {
          fetches_.emplace_back();
          return fetches_.back().future();
        },
        [this] { return resolver_(); });
    // The shared inputs leave this builder null. The label gets a name here because shown() finds
    // states by widget name.
    inputs.emptyStateBuilder = [] {
      auto* empty = new Gtk::Label("This report is empty.");
      empty->set_name("report_html_empty");
      return empty;
    };
    return inputs;
  }

  void open(AuthoredHtmlDocumentInputs inputs) {
    document_ = std::make_unique<AuthoredHtmlDocumentView>(std::move(inputs));
    // The window holds one child at a time, so a test that opens a second view first takes the
    // earlier one out of the window.
    window_->add(*document_);
    window_->show_all();
    runPendingEvents();
  }

  void TearDown() override {
    // The view leaves the window while both still exist. The base class then destroys the window,
    // and its own view_ plays no part unless a test lent it a renderer.
    if (document_) window_->remove();
    document_.reset();
    RendererViewFixture::TearDown();
  }

  void answer(std::size_t fetch, std::shared_ptr<const HtmlRenderPayload> payload) {
    // at() throws for a fetch that was never started, so answering number 1 also proves that an
    // update or a retry asked again.
    fetches_.at(fetch).complete(std::move(payload));
    runPendingEvents();
  }
  void fail(std::size_t fetch) {
    // The text of this exception is what the log record is later searched for, after the view's
    // own prefix.
    fetches_.at(fetch).completeError(std::make_exception_ptr(std::runtime_error("backend down")));
    runPendingEvents();
  }

  // The name of the state widget shown, "renderer" for the renderer alone, "banner+renderer" under a banner.
  std::string shown() {
    // Pending events run first, so that a state change queued on the main loop is counted.
    runPendingEvents();
    std::string state;
    for (const char* name :
         {"report_html_loading", "report_html_error", "report_html_empty", "authored_html_document_refresh_banner"}) {
      Gtk::Widget* widget = findWidgetByName(*document_, name);
      // Being in the widget tree is not enough: a state counts only while it is mapped. Names are
      // joined in the order of the list and the renderer comes last, which gives
      // "authored_html_document_refresh_banner+renderer" for a failed refresh.
      if (widget != nullptr && widget->get_mapped()) state += std::string(state.empty() ? "" : "+") + name;
    }
    EmbeddedReportRendererView* embedded = document_->embeddedView();
    if (embedded != nullptr && embedded->get_mapped()) state += state.empty() ? "renderer" : "+renderer";
    return state;
  }

  // Appending to a deque leaves its elements where they are, so a fetch started while an earlier
  // completer is being completed does not move that completer.
  std::deque<PayloadCompleter> fetches_;
  // Never resolves by default: the state tests need no page.
  std::vector<platform::Completer<std::string>> pendingUris_;
  // The completers are kept in pendingUris_ and not answered, so the embedded view stays in place
  // with no address to load.
  std::function<platform::Future<std::string>()> resolver_ = [this] {
    pendingUris_.emplace_back();
    return pendingUris_.back().future();
  };
  std::unique_ptr<AuthoredHtmlDocumentView> document_;
};

TEST_F(AuthoredHtmlDocumentViewTest, ARefreshKeepsTheRendererAndAFailedOneAddsTheBanner) {
  open(documentInputs("0x1"));
  EXPECT_EQ(shown(), "report_html_loading");
  answer(0, reportPayload("0x1", {"<p>a</p>"}));
  EXPECT_EQ(shown(), "renderer");
  // Kept to compare after the failed refresh: the same pointer means that the view was neither
  // rebuilt nor swapped.
  EmbeddedReportRendererView* renderer = document_->embeddedView();

  document_->update(documentInputs("0x1", 1));
  EXPECT_EQ(shown(), "renderer");
  fail(1);
  EXPECT_EQ(shown(), "authored_html_document_refresh_banner+renderer");
  EXPECT_EQ(document_->embeddedView(), renderer);
  EXPECT_EQ(findWidgetAs<Gtk::Label>(*document_, "authored_html_document_refresh_error")->get_text(),
            "Could not refresh this report.");
  auto* retry = findWidgetAs<Gtk::Button>(*document_, "authored_html_document_retry_refresh");
  EXPECT_EQ(retry->get_tooltip_text(), "Retry document refresh");
  EXPECT_TRUE(loggedRecord("AuthoredHtmlDocumentView: payload fetch failed: backend down").has_value());

  // Retrying the refresh shows no progress indicator; its success takes the banner away.
  retry->clicked();
  // The retry is fetch 2 and still open here, so the banner has to stay until that fetch is
  // answered.
  EXPECT_EQ(shown(), "authored_html_document_refresh_banner+renderer");
  answer(2, reportPayload("0x1", {"<p>b</p>"}));
  EXPECT_EQ(shown(), "renderer");
}

TEST_F(AuthoredHtmlDocumentViewTest, AnotherDocumentShowsTheProgressAgainAndNeverTheOldPayload) {
  open(documentInputs("0x1"));
  answer(0, reportPayload("0x1", {"<p>a</p>"}));
  // The revision is 0 in both inputs, so the new id alone has to cause the fetch and drop the old
  // payload.
  document_->update(documentInputs("0x2"));
  EXPECT_EQ(shown(), "report_html_loading");
  EXPECT_EQ(document_->payload(), nullptr);
  EXPECT_EQ(document_->embeddedView(), nullptr);
  answer(1, reportPayload("0x2", {"<p>b</p>"}));
  EXPECT_EQ(shown(), "renderer");
}

TEST_F(AuthoredHtmlDocumentViewTest, TryAgainShowsTheProgressAfterAFirstFailure) {
  open(documentInputs("0x1"));
  fail(0);
  EXPECT_EQ(shown(), "report_html_error");
  EXPECT_EQ(findWidgetAs<Gtk::Label>(*document_, "authored_html_document_error_text")->get_text(),
            "Could not load this report.");
  saveScreenshot(*window_, "authored_document_load_error");
  findWidgetAs<Gtk::Button>(*document_, "authored_html_document_try_again")->clicked();
  EXPECT_EQ(shown(), "report_html_loading");
  // The click started fetch 1; fetch 0 is the one that failed.
  answer(1, reportPayload("0x1", {"<p>a</p>"}));
  EXPECT_EQ(shown(), "renderer");
}

TEST_F(AuthoredHtmlDocumentViewTest, OnlyTheLatestOfTwoQuickFetchesCounts) {
  struct Case {
    const char* what;
    bool firstSucceeds;
    bool secondSucceeds;
    std::string payloadUid;
    std::string state;
  };
  // Each row opens 0x1 with fetch 0, starts fetches 1 and 2 by two updates, then answers 2 before
  // 1. The payload uids 0x2 and 0x3 differ from the document's id on purpose, so the uid left at
  // the end tells which fetch won. In the last row fetch 2 fails, so 0x1 stays under the banner
  // and the late 0x2 is ignored.
  const std::vector<Case> cases = {
      {"the first succeeds late", true, true, "0x3", "renderer"},
      {"the first fails late", false, true, "0x3", "renderer"},
      {"the first succeeds late after the second failed", true, false, "0x1",
       "authored_html_document_refresh_banner+renderer"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    // The rows share one fixture. The old view goes first, then its completers, so that the
    // numbering starts at 0 again for the next row.
    if (document_) window_->remove();
    document_.reset();
    fetches_.clear();
    open(documentInputs("0x1"));
    answer(0, reportPayload("0x1", {"<p>a</p>"}));
    document_->update(documentInputs("0x1", 1));
    document_->update(documentInputs("0x1", 2));
    if (row.secondSucceeds) {
      answer(2, reportPayload("0x3", {"<p>c</p>"}));
    } else {
      fail(2);
    }
    if (row.firstSucceeds) {
      answer(1, reportPayload("0x2", {"<p>b</p>"}));
    } else {
      fail(1);
    }
    // A null payload also gives a null pointer here, so the assertion below covers both a missing
    // payload and one of another type.
    const auto* report = dynamic_cast<const ReportRenderPayload*>(document_->payload().get());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->reportUid(), row.payloadUid);
    EXPECT_EQ(shown(), row.state);
  }
}

TEST_F(AuthoredHtmlDocumentViewTest, ABlankPayloadShowsTheEmptyState) {
  open(documentInputs("0x1"));
  // No blocks make an empty html string and an empty anchor list.
  answer(0, reportPayload("0x1", {}));
  EXPECT_EQ(shown(), "report_html_empty");
  EXPECT_EQ(document_->embeddedView(), nullptr);
}

TEST_F(AuthoredHtmlDocumentViewTest, ARendererThatCannotStartShowsItsTextAndLogsOnce) {
  // Set before open(), because the address is asked for as soon as a payload brings up the
  // embedded view.
  resolver_ = [] {
    return platform::Future<std::string>::failed(std::make_exception_ptr(
        platform::StateError("no free loopback port for the report renderer (tried 47831, 47832, 47833, 47834)")));
  };
  open(documentInputs("0x1"));
  answer(0, reportPayload("0x1", {"<p>a</p>"}));
  runPendingEvents();
  auto* text = findWidgetAs<Gtk::Label>(*document_, "embedded_report_renderer_start_error");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "Could not start report preview.");
  // A refresh pushes into the same view and starts nothing anew.
  document_->update(documentInputs("0x1", 1));
  // The second payload arrives after the failed start. Were the renderer started again, the same
  // message would be logged twice and the count below would be 2.
  answer(1, reportPayload("0x1", {"<p>b</p>"}));
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(),
                       "EmbeddedReportRendererView: renderer could not start: no free loopback port for the report "
                       "renderer (tried 47831, 47832, 47833, 47834)"),
            1);
}

TEST_F(AuthoredHtmlDocumentViewTest, ARefreshedPayloadIsPushedIntoThePageAlreadyLoaded) {
  resolver_ = [this] { return platform::Future<std::string>::ready(rendererUri_); };
  open(documentInputs("0x1"));
  answer(0, reportPayload("0x1", {"<p>a</p>"}));
  ASSERT_NE(document_->embeddedView(), nullptr);
  // The renderer view appears only after the address has been resolved, which takes turns of the
  // main loop.
  ASSERT_TRUE(runLoopUntil([&] { return document_->embeddedView()->rendererView() != nullptr; }));
  ReportRendererView* renderer = document_->embeddedView()->rendererView();
  EXPECT_EQ(renderer->get_name(), "report_html_canvas_0x1");
  view_.reset();
  // The fixture's helpers drive the page of the document's renderer.
  struct Borrowed {
    std::unique_ptr<ReportRendererView>& slot;
    // The document owns the renderer, so the slot has to let go without deleting it. Doing this in
    // a destructor also covers the early return of a failed ASSERT.
    ~Borrowed() { (void)slot.release(); }
  } borrowed{view_};
  view_.reset(renderer);
  waitForPage("/html-host.html");
  // The stub page does not announce itself, so the test makes the ready call in its place and then
  // waits for the first push.
  EXPECT_EQ(run("return await callHost('tessarelReportHostReady');"), R"({"ok":true})");
  ASSERT_TRUE(pollUntil([&] { return pushedUids().size() == 1; }));
  const std::uint64_t generation = renderer->loadGeneration();
  document_->update(documentInputs("0x1", 1));
  answer(1, reportPayload("0x1", {"<p>b</p>"}));
  ASSERT_TRUE(pollUntil([&] { return pushedUids().size() == 2; }));
  // An unchanged generation together with two entries in window.pushes shows that the page was not
  // loaded again: a new load would start with an empty list.
  EXPECT_EQ(renderer->loadGeneration(), generation);
  EXPECT_EQ(run("return window.pushes[1].html;"), "\"<p>b</p>\"");
}

// A state built in code lives in the view's own box: it must go when the view does, not stay behind unparented.
TEST_F(AuthoredHtmlDocumentViewTest, TheStateItShowsGoesWithTheView) {
  for (const bool failed : {false, true}) {
    const char* state = failed ? "report_html_error" : "report_html_loading";
    open(documentInputs("0x1"));
    // fetches_ is not cleared between the rounds, so the current fetch is the last one: number 1
    // in the second round.
    if (failed) fail(fetches_.size() - 1);
    Gtk::Widget* widget = findWidgetByName(*document_, state);
    ASSERT_NE(widget, nullptr) << state;
    // The watch has to be set while the widget is still alive.
    GoneWatch watch(*widget);
    window_->remove();
    document_.reset();
    runPendingEvents();
    EXPECT_TRUE(watch.gone()) << state;
  }
}

TEST_F(AuthoredHtmlDocumentViewTest, AViewDestroyedDuringItsFetchShowsAndLogsNothingMore) {
  open(documentInputs("0x1"));
  answer(0, reportPayload("0x1", {"<p>a</p>"}));
  document_->update(documentInputs("0x1", 1));
  // Counted after the refresh has started, so that only records written once the view is gone
  // could change the number.
  const std::size_t logged = logRecords().size();
  window_->remove();
  document_.reset();
  fail(1);
  answer(0, nullptr);
  EXPECT_EQ(logRecords().size(), logged);
}

}  // namespace
}  // namespace tessarel::test::authored_html_document_view_test
