// The renderer view in a real window with real WebKit, against a stub renderer page on a loopback server of the
// test's own: when payloads reach the page, which bridge calls are honoured and answered, where the page may go,
// what a failed load, an ended web process and the page's console errors show and log.

#include "app/widgets/report_renderer/report_renderer_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/widgets/report_renderer/renderer_test_support.h"
#include "tests/support/held_loopback_port.h"

namespace tessarel::test::report_renderer_view_test {
namespace {

// Both helpers run script inside the page and return the answer as JSON text. That is why
// expectations are written as {"ok":true} for an object and as "no reply" with its own quotes for
// a string.
class ReportRendererViewTest : public RendererViewFixture {
 protected:
  std::string callReady() { return run("return await callHost('tessarelReportHostReady');"); }
  // The message is pasted into the script as JavaScript source, not passed as a value, so it has
  // to be an expression: an object literal such as {type: '...'} or the word null. Quotes inside
  // it must not end the surrounding script.
  std::string callEdit(const std::string& message) {
    return run("return await callHost('tessarelReportAnchoredEdit', " + message + ");");
  }
};

TEST_F(ReportRendererViewTest, APayloadReachesThePageOnlyAfterTheHostReadyCallAndOnlyTheLatest) {
  show(inputs(calibrationRenderPayload("0x1")));
  EXPECT_TRUE(view_->isLoading());
  ReportRendererInputs second = inputs(calibrationRenderPayload("0x2"));
  // An update before the ready call replaces the waiting payload instead of queueing behind it.
  // With 0x1, 0x2 and 0x3 given in turn, the first push is 0x3 and the other two are dropped.
  view_->update(second);
  ReportRendererInputs third = inputs(calibrationRenderPayload("0x3"));
  view_->update(third);
  EXPECT_TRUE(pushedUids().empty());

  EXPECT_EQ(callReady(), R"({"ok":true})");
  // The push is not part of the reply to the ready call, so it is polled for instead of being
  // expected at once.
  ASSERT_TRUE(pollUntil([&] { return pushedUids().size() == 1; }));
  EXPECT_EQ(pushedUids(), std::vector<std::string>{"0x3"});
  EXPECT_FALSE(view_->isLoading());

  // A second ready call pushes the current payload again; a change once ready goes at once.
  EXPECT_EQ(callReady(), R"({"ok":true})");
  ReportRendererInputs fourth = inputs(calibrationRenderPayload("0x4"));
  view_->update(fourth);
  ASSERT_TRUE(pollUntil([&] { return pushedUids().size() == 3; }));
  // The list grows over the whole test: 0x3 from the first ready call, 0x3 again from the second,
  // then 0x4 from the update, which needed no further ready call.
  EXPECT_EQ(pushedUids(), (std::vector<std::string>{"0x3", "0x3", "0x4"}));
}

TEST_F(ReportRendererViewTest, AnchoredEditsAreAnsweredOnlyWhenDelivered) {
  // One row gives the payload on show, the callbacks installed and the message sent, then the
  // reply, call counts and log record expected. A null logged means that no rejection may be
  // logged.
  struct Case {
    const char* what;
    std::shared_ptr<const HtmlRenderPayload> payload;
    bool editCallback;
    bool summaryCallback;
    std::string message;
    const char* reply;
    int edits;
    int summaryEdits;
    const char* logged;
  };
  // The spaces around Shorter are deliberate: the end of the loop expects the callback to get the
  // instruction without them.
  const std::string reportEdit =
      R"({type: 'tessarel-render-anchored-edit', instruction: ' Shorter ', anchor: 'block-2', selectedText: 'two',)"
      R"( toolConstraints: {report_edit: {reportUid: '0xab', blockId: 'block-2'}}})";
  const std::string templateEdit =
      R"({type: 'tessarel-render-anchored-edit', instruction: 'Bolder', anchor: 'block-1',)"
      R"( toolConstraints: {report_template_edit: {templateId: '0xcd', blockId: 'block-1'}}})";
  const std::string summaryEdit =
      R"({type: 'tessarel-render-anchored-edit', instruction: 'Add costs', anchor: 'block-1',)"
      R"( toolConstraints: {assessment_summary_edit: {assessmentUid: '0xef', blockId: 'block-1'}}})";
  const char* rejected = "Report renderer rejected malformed or unhandled native anchored edit";
  // A summary edit runs the general edit callback as well as its own, hence 1 and 1 in its first
  // row. Without the summary callback the general one still runs once, yet the edit counts as
  // unhandled: the page gets no reply and the rejection is logged.
  const std::vector<Case> cases = {
      {"a report edit delivered to the edit callback", reportPayload("0xab", {"<p>one</p>", "<p>two</p>"}), true, false,
       reportEdit, R"({"ok":true})", 1, 0, nullptr},
      {"a template edit delivered to the edit callback", templatePayload("0xcd", {"<p>t</p>"}), true, false,
       templateEdit, R"({"ok":true})", 1, 0, nullptr},
      {"a summary edit with its callback", summaryPayload("0xef", {"<p>s</p>"}), true, true, summaryEdit,
       R"({"ok":true})", 1, 1, nullptr},
      {"a summary edit without its callback", summaryPayload("0xef", {"<p>s</p>"}), true, false, summaryEdit,
       "\"no reply\"", 1, 0, rejected},
      {"a report edit without an edit callback", reportPayload("0xab", {"<p>one</p>", "<p>two</p>"}), false, false,
       reportEdit, "\"no reply\"", 0, 0, rejected},
      {"a malformed message", reportPayload("0xab", {"<p>one</p>", "<p>two</p>"}), true, false,
       "{type: 'tessarel-render-anchored-edit', instruction: 'x', anchor: 'block-9'}", "\"no reply\"", 0, 0, rejected},
      {"a report edit shown a template", templatePayload("0xcd", {"<p>t</p>"}), true, false, reportEdit, "\"no reply\"",
       0, 0, rejected},
      {"an edit of a calibration report", calibrationRenderPayload("0x1"), true, true, reportEdit, "\"no reply\"", 0, 0,
       rejected},
      {"an edit without an active payload", nullptr, true, true, reportEdit, "\"no reply\"", 0, 0,
       "Report renderer rejected anchored edit without an active payload"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    // The log starts empty for each row, since a rejection recorded by an earlier row would
    // otherwise satisfy this one or break a row that expects none. Telemetry has to be set up
    // again after the reset.
    AppLoggingService::resetInstance();
    useTelemetryInThisTest();
    int edits = 0;
    int summaryEdits = 0;
    std::string instruction;
    ReportRendererInputs given = inputs(row.payload);
    if (row.editCallback) {
      given.onEdit = [&](const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) {
        ++edits;
        instruction = edit->instruction();
      };
    }
    if (row.summaryCallback) given.onSummaryEdit = [&](const AssessmentSummaryAnchoredEdit&) { ++summaryEdits; };
    // The window lets go of the previous row's view before that view is destroyed. The first row
    // has no view yet, so there is nothing to remove.
    if (view_) window_->remove();
    view_.reset();
    show(given);
    // The ready call comes before the edit, so the reply checked next depends on the edit and the
    // callbacks, not on a host still waiting for its page.
    callReady();
    EXPECT_EQ(callEdit(row.message), row.reply);
    EXPECT_EQ(edits, row.edits);
    EXPECT_EQ(summaryEdits, row.summaryEdits);
    if (row.logged) {
      EXPECT_TRUE(loggedRecord(row.logged).has_value());
    } else {
      // These words begin both rejection messages in the table, so a successful row is checked
      // against either of them.
      EXPECT_FALSE(loggedRecord("Report renderer rejected").has_value());
    }
    // The row is picked by the start of its description. Three rows begin with "a report", but two
    // of them expect no edit, so the check runs for the first row alone.
    if (row.edits > 0 && std::string(row.what).starts_with("a report")) {
      EXPECT_EQ(instruction, "Shorter");
    }
  }
}

TEST_F(ReportRendererViewTest, CallsFromAFrameOfThePageReachNothing) {
  show(inputs(calibrationRenderPayload("0x1")));
  // The frame posts a message shaped like a relayed bridge call and then sets data-posted on the
  // parent. Since the flag is set after the post, waiting for it proves that the message was sent.
  // Its value, the type of window.webkit, is not checked.
  run("const frame = document.createElement('iframe');"
      "frame.srcdoc = \"<script>parent.postMessage({tessarelBridge: 'call', id: 5, name: 'tessarelReportHostReady',"
      " argument: null}, '*'); parent.document.body.dataset.posted = String(typeof window.webkit);</script>\";"
      "document.body.append(frame);"
      "await new Promise((r) => { const t = setInterval(() => { if (document.body.dataset.posted) {"
      " clearInterval(t); r(); } }, 10); });"
      "return 1;");
  // Relayed calls are handled in order: once this one is answered, one from the frame would have been too.
  EXPECT_EQ(callEdit("null"), "\"no reply\"");
  // An honoured ready call would have ended the loading state and pushed 0x1, so these two checks
  // together show that the frame's call had no effect.
  EXPECT_TRUE(view_->isLoading());
  EXPECT_TRUE(pushedUids().empty());
}

TEST_F(ReportRendererViewTest, ThePageMayGoOnlyToItselfAndItsOwnFrames) {
  show(inputs(calibrationRenderPayload("0x1")));
  struct Case {
    std::string target;
    bool proceeds;
    std::string logged;
  };
  const std::string page = origin_ + "/html-host.html";
  // The temporary is gone at the end of this statement and just its number is kept. It differs
  // from the stub server's port, which was in use while this one was held.
  const std::string otherPort = std::to_string(HeldLoopbackPort().port());
  // A different query and fragment on the host page is let through. Another path on the same
  // origin, the same path on another port and another site are blocked. The logged address has its
  // token value replaced by a percent-encoded <redacted>, while other parameters such as x=1 stay
  // readable.
  const std::vector<Case> cases = {
      {page + "?other=1#part", true, ""},
      {origin_ + "/other.html?token=abc123&x=1", false,
       "Report renderer blocked navigation to " + origin_ + "/other.html?token=%3Credacted%3E&x=1"},
      {"http://127.0.0.1:" + otherPort + "/html-host.html?embedded=1", false,
       "Report renderer blocked navigation to http://127.0.0.1:" + otherPort + "/html-host.html?embedded=1"},
      {"https://example.com", false, "Report renderer blocked navigation to https://example.com/"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.target);
    // Dumping the target as JSON gives a quoted and escaped literal that can stand in the script
    // as it is.
    run("window.location = " + Json(row.target).dump() + "; return 1;");
    if (row.proceeds) {
      ASSERT_TRUE(pollUntil([&] { return view_->webView().uri() == row.target; }));
      // The following rows run their script in the page that has just been loaded, so it must be
      // there before the loop goes on.
      waitForPage("/html-host.html");
    } else {
      ASSERT_TRUE(pollUntil([&] { return loggedRecord(row.logged).has_value(); }));
      // The first row left ?other=1#part on the address, so the page is recognised by its
      // beginning and not by equality.
      EXPECT_TRUE(view_->webView().uri().starts_with(page));
    }
  }
  // The search covers the whole log, not just the record matched above, so the token value may not
  // turn up in another message either.
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_TRUE(std::none_of(messages.begin(), messages.end(),
                           [](const std::string& m) { return m.find("abc123") != std::string::npos; }));
  // The address opened here is the host page itself, which the view may navigate to; opening it as
  // a new window is still refused.
  EXPECT_EQ(run("return String(window.open('/html-host.html'));"), "\"null\"");
}

TEST_F(ReportRendererViewTest, AFailedLoadShowsTheErrorViewAndKillsTheOldHandlers) {
  show(inputs(calibrationRenderPayload("0x1")));
  // The generation is noted before the address changes, so the later comparison shows that the
  // update began a new load.
  const std::uint64_t before = view_->loadGeneration();
  // A port that nothing listens on any more.
  auto held = std::make_unique<HeldLoopbackPort>();
  const std::string port = std::to_string(held->port());
  held.reset();
  const std::string failing = "http://127.0.0.1:" + port + "/html-host.html?token=s3cr3t";
  // A page of the old load still holding the handlers: its calls stop being honoured.
  ReportRendererInputs moved = inputs(calibrationRenderPayload("0x1"));
  moved.rendererUri = failing;
  // The payload on show is carried over, so the renderer address is the change that starts the new
  // load.
  moved.payload = view_->activePayload();
  view_->update(moved);
  ASSERT_TRUE(pollUntil([&] { return view_->loadError().has_value(); }, std::chrono::seconds(30)));
  EXPECT_GT(view_->loadGeneration(), before);
  EXPECT_FALSE(view_->isLoading());
  const std::optional<Json> record = loggedRecord("Report renderer failed to load: ");
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ((*record)["url"], "http://127.0.0.1:" + port + "/html-host.html?token=%3Credacted%3E");
  EXPECT_TRUE(record->contains("errorType"));
  // Dumping the complete record checks its other fields too, such as the error text, which could
  // repeat the address with its token.
  EXPECT_EQ(record->dump().find("s3cr3t"), std::string::npos);
  auto* title = findWidgetAs<Gtk::Label>(*view_, "report_renderer_error_title");
  ASSERT_NE(title, nullptr);
  EXPECT_TRUE(title->is_visible());
  EXPECT_EQ(title->get_text(), "Could not load report preview");
  // The label and loadError() have to carry the same string, so the user sees what the view
  // reports to its callers.
  EXPECT_EQ(findWidgetAs<Gtk::Label>(*view_, "report_renderer_error_text")->get_text(), *view_->loadError());
  ASSERT_NE(findWidgetAs<Gtk::Button>(*view_, "report_renderer_try_again"), nullptr);
  saveScreenshot(*window_, "report_renderer_error_view");

  // "Try again" on the renderer page loads it again.
  ReportRendererInputs back = inputs(view_->activePayload());
  // These inputs carry the stub server's address again, so the update itself starts a new load and
  // the button is not needed. Once that page has loaded and called ready, the error must be gone.
  view_->update(back);
  waitForPage("/html-host.html");
  EXPECT_EQ(callReady(), R"({"ok":true})");
  EXPECT_FALSE(view_->loadError().has_value());
}

TEST_F(ReportRendererViewTest, AnEndedWebProcessShowsTheErrorView) {
  show(inputs(calibrationRenderPayload("0x1")));
  // The process ends outside this call and the view hears of it through the main loop, so the
  // error is polled for.
  view_->webView().terminateWebProcess();
  ASSERT_TRUE(pollUntil([&] { return view_->loadError().has_value(); }));
  EXPECT_EQ(*view_->loadError(), "The page's web process was stopped");
  findWidgetAs<Gtk::Button>(*view_, "report_renderer_try_again")->clicked();
  waitForPage("/html-host.html");
  EXPECT_EQ(callReady(), R"({"ok":true})");
  // The page that was stopped had not called ready, so this one push belongs to the page loaded by
  // the button. It also shows that the payload outlived the process.
  EXPECT_EQ(pushedUids(), std::vector<std::string>{"0x1"});
}

TEST_F(ReportRendererViewTest, AReplacedControllerCanNoLongerPushAndTheNewOneWaitsForReady) {
  auto first = std::make_shared<ReportRendererController>();
  ReportRendererInputs given = inputs(calibrationRenderPayload("0x1"));
  given.controller = first;
  show(given);
  callReady();
  ASSERT_TRUE(pollUntil([&] { return pushedUids().size() == 1; }));

  auto second = std::make_shared<ReportRendererController>();
  ReportRendererInputs replaced = inputs(calibrationRenderPayload("0x2"));
  replaced.controller = second;
  view_->update(replaced);
  // The uid 0x9 is used nowhere else, so it would give away a push through the old controller. The
  // pending events are then run to let such a push arrive before the list is read.
  first->pushPayload(calibrationRenderPayload("0x9"));
  runPendingEvents();
  // The missing 0x2 matters as well: the page has not been reloaded, but the new controller still
  // waits for a ready call of its own.
  EXPECT_EQ(pushedUids(), std::vector<std::string>{"0x1"});
  callReady();
  ASSERT_TRUE(pollUntil([&] { return pushedUids().size() == 2; }));
  EXPECT_EQ(pushedUids(), (std::vector<std::string>{"0x1", "0x2"}));
}

TEST_F(ReportRendererViewTest, AReloadKeepsTheControllerReadyAndTheNewPageGetsTheLatestPayload) {
  auto controller = std::make_shared<ReportRendererController>();
  ReportRendererInputs given = inputs(calibrationRenderPayload("0x1"));
  given.controller = controller;
  show(given);
  callReady();
  view_->reload();
  // Readiness belongs to the controller and survives the reload, although the new page has not
  // called yet.
  EXPECT_TRUE(controller->isReady());
  ReportRendererInputs changed = given;
  changed.payload = calibrationRenderPayload("0x2");
  // The change falls between the reload and the new page's ready call, when a push could go to a
  // page that is on its way out.
  view_->update(changed);
  waitForPage("/html-host.html");
  callReady();
  ASSERT_TRUE(pollUntil([&] { return !pushedUids().empty(); }));
  // The last entry alone is checked, so the test holds whether the new page was given the payload
  // once or more often.
  EXPECT_EQ(pushedUids().back(), "0x2");
}

TEST_F(ReportRendererViewTest, ConsoleErrorsAreLoggedByTheirLengthOnly) {
  show(inputs(calibrationRenderPayload("0x1")));
  // Both calls are awaited, so the one with level log has been handled before the records are
  // counted.
  run("await callHost('tessarelConsoleMessage', {level: 'error', messageLength: 17});"
      "await callHost('tessarelConsoleMessage', {level: 'log', messageLength: 3}); return 1;");
  const std::optional<Json> record = loggedRecord("Report renderer console error");
  ASSERT_TRUE(record.has_value());
  // The page sends the number 17 and the record holds it as text.
  EXPECT_EQ((*record)["messageLength"], "17");
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), "Report renderer console error"), 1);
}

TEST_F(ReportRendererViewTest, AViewDestroyedWhileItsPageCallsLogsAndDeliversNothingMore) {
  int edits = 0;
  ReportRendererInputs given = inputs(reportPayload("0xab", {"<p>one</p>"}));
  given.onEdit = [&edits](const auto&) { ++edits; };
  show(given);
  callReady();
  // The baseline is taken after the ready call, so records made while the page was loading do not
  // count against the view.
  const std::size_t logged = logRecords().size();
  // The page's call is still in flight when the view goes (no loop turn between): whenever it lands, nothing
  // reaches the callback and nothing is logged.
  platform::Future<std::string> late =
      view_->webView().callFunction("callHost('tessarelReportAnchoredEdit', {}); return 1;", {});
  window_->remove();
  view_.reset();
  // The result is ignored on purpose: the call may or may not complete once its web view is gone.
  // Half a second just gives it time to land.
  pollUntil([&late] { return late.isReady(); }, 500ms);
  runPendingEvents();
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(logRecords().size(), logged);
}

TEST_F(ReportRendererViewTest, ThePageGoesWithTheView) {
  show(inputs(reportPayload("0xab", {"<p>one</p>"})));
  callReady();
  // Object data goes only when the last reference does: destroyed but still referenced, the page would keep all it
  // holds.
  auto finalized = std::make_shared<bool>(false);
  // The flag is held through a heap-allocated shared_ptr that the destroy function deletes, so it
  // stays valid even if the widget outlives this test body. The plus sign turns the lambda into
  // the plain function pointer that GObject takes.
  g_object_set_data_full(
      G_OBJECT(view_->webView().widget()), "finalized", new std::shared_ptr<bool>(finalized), +[](gpointer flag) {
        auto* held = static_cast<std::shared_ptr<bool>*>(flag);
        **held = true;
        delete held;
      });
  window_->remove();
  view_.reset();
  EXPECT_TRUE(pollUntil([&finalized] { return *finalized; }, 5s)) << "a reference kept the page alive";
}

}  // namespace
}  // namespace tessarel::test::report_renderer_view_test
