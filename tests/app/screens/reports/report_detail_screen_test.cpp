/*
 * Drives a whole report workspace in a real GTK window against a fake backend and checks which
 * widgets are mapped, what labels say and which requests went out. A test scripts the replies for
 * report r1 first, because showing the screen starts the load, then builds the screen with show()
 * and works on widgets looked up by name. The window owns the screen, so screen_ is good only
 * until window_ is reset. Tests about closing early park a reply in hold_, destroy the window and
 * then release the reply, comparing request and log counts from before and after.
 */
#include "app/screens/reports/report_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/reports/report_html_body.h"
#include "app/services/providers/report_controller.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "app/widgets/layouts/split_view.h"
#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "app/widgets/report_renderer/report_renderer_view.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "platform/webview/web_view.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/models/html_render_payload_fixtures.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_detail_screen_test {
namespace {

// The record has no reportContent, so the workspace shows the empty start page for it. The wire
// status SUBMITTED is what the header words as "Draft", and the assessment's name supplies the
// middle of the breadcrumb. The time is spliced in unescaped, so it must hold no quotes.
std::string draftReport(const std::string& updatedAt) {
  return R"({"id":"r1","name":"Roof report","contentFormat":"HTML","status":"SUBMITTED","updatedAt":")" + updatedAt +
         R"(","assessment":{"id":"a1","name":"12 Harbour St"}})";
}

class ReportDetailScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // A list without roles is enough here, as the tests are about the single report r1.
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
  }
  void TearDown() override {
    // The window goes while the container and the backend still exist, and the pump then runs
    // whatever its destruction queued.
    window_.reset();
    test::pumpEvents();
  }

  // Reckons from the platform clock, so that "Saved 3m ago" holds whenever the test runs.
  // Milliseconds become microseconds before 180'000'000, which is 3 × 60 seconds, is taken off:
  // 1'000'000'000 ms gives 1'000'000'000'000 µs and then 999'820'000'000 µs.
  [[nodiscard]] std::string threeMinutesAgo() const {
    return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000 - 180'000'000, true)
        .toIso8601Utc();
  }

  // Opens the workspace of the report; one shown before is left first, so that its controller goes with it.
  ReportDetailScreen& show(int width, std::shared_ptr<Report> initial = nullptr) {
    if (window_) {
      window_.reset();
      // Loops that show r1 several times rely on this wait: a controller still alive would bring
      // its old state along instead of loading the reply scripted for the next row. It is an
      // EXPECT because a fatal ASSERT cannot stand in a function that returns a value.
      EXPECT_TRUE(test::runLoopUntil([this] { return !container_.exists(reportDetailControllerProvider("r1")); }));
    }
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 720);
    screen_ = Gtk::make_managed<ReportDetailScreen>(container_, "r1", std::move(initial));
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    // Loading also ends when the load fails, so show() serves the tests with a 500 or an empty
    // reply as well. A test that holds back the report itself cannot use it, since this wait would
    // not be met.
    EXPECT_TRUE(test::runLoopUntil([this] { return !screen_->controller().state().isLoading; }));
    settle();
    return *screen_;
  }
  // One layout pass can queue the next, for instance when an allocated width makes the header drop
  // a chip, so several turns are taken. A frame that does not come is ignored here and left to the
  // checks that follow. Needs a living screen_.
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  // Closes the window while the backend holds a reply, then lets the reply go.
  void closeWhileHeld() {
    // The order is the point: with the window gone first, the reply finds no screen. The last pump
    // runs anything the reply set off, so that the caller's counts afterwards would include it.
    // screen_ must not be touched after this call.
    window_.reset();
    hold_.release();
    test::runLoopUntil([this] { return hold_.held() == 0; });
    test::pumpEvents();
  }
  // A widget on a hidden page can have its own visible flag set and still not be mapped, hence
  // both checks. False means either absent or hidden; a test that needs the widget not to exist at
  // all asks findWidgetByName instead.
  [[nodiscard]] bool shown(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string("<none>");
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportDetailScreen* screen_ = nullptr;
  // Copies share one state: the backend handlers capture a copy, while the fixture counts and
  // releases through this one.
  test::FakeHold hold_;
  // Held for the whole test, so that the list's controller stays alive while screens come and go.
  platform::ProviderSubscription watchingList_ = watch(reportControllerProvider);
};

TEST_F(ReportDetailScreenTest, WithoutAReportTheStatusPageSaysWhyAndOffersBack) {
  struct Case {
    unsigned status;
    std::string body;
    std::string text;
  };
  // A successful reply with an empty body counts as a report that does not exist, while a 500
  // counts as a failed load; each gets its own wording on the same status page.
  for (const Case& row : {Case{200, "", "Report not found"}, Case{500, "{}", "Could not load this report."}}) {
    SCOPED_TRACE(row.text);
    backend_.respond("GET", "/go-api/reports/r1", row.status, row.body);
    show(1280);
    EXPECT_TRUE(shown("report_detail_status"));
    EXPECT_TRUE(shown("report_detail_back"));
    EXPECT_EQ(labelText("report_detail_status_title"), "Report");
    // Looks for the sentence inside the text, so the page may say more around it.
    EXPECT_NE(labelText("report_detail_status_text").find(row.text), std::string::npos)
        << labelText("report_detail_status_text");
  }
}

TEST_F(ReportDetailScreenTest, TheHeaderDropsTheSavedChipTheStatusChipAndTheTabsAsTheWindowNarrows) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  struct Case {
    int width;
    bool tabs, status, saved;
  };
  // Each row loses one piece more than the row before: 1049 the saved chip, 929 the status chip
  // too, 809 the tabs as well.
  for (const Case& row : std::vector<Case>{{1280, true, true, true},
                                           {1049, true, true, false},
                                           {929, true, false, false},
                                           {809, false, false, false}}) {
    SCOPED_TRACE(row.width);
    show(row.width);
    EXPECT_EQ(shown("report_header_tabs"), row.tabs);
    // The menu stands in for the tabs, so exactly one of the two is on screen at each width.
    EXPECT_EQ(shown("report_navigation_menu"), !row.tabs);
    EXPECT_EQ(shown("report_status_chip"), row.status);
    EXPECT_EQ(shown("report_saved_chip"), row.saved);
    EXPECT_EQ(labelText("report_title_text"), "Roof report");
    EXPECT_EQ(labelText("report_breadcrumb"), "Assessments / 12 Harbour St / Reports");
    // Checked at 929 and 809 too, where the chip is not shown: the header hides its chips and
    // keeps their text current.
    EXPECT_EQ(labelText("report_status_chip_text"), "Draft");
    EXPECT_EQ(labelText("report_saved_chip_text"), "Saved 3m ago");
    EXPECT_TRUE(shown("report_empty_start_view"));
    auto* back = test::findWidgetByName(*window_, "report_back_button");
    // Stops the test here, as the next lines dereference the pointer.
    ASSERT_NE(back, nullptr);
    // A flat button takes the palette's secondary ink.
    const Gdk::RGBA ink = back->get_style_context()->get_color(Gtk::STATE_FLAG_INSENSITIVE);
    // 0x5B is 91, so red should be near 0.357, and 0x72 is 114, so blue should be near 0.447. The
    // tolerance of 0.01 allows about two and a half steps out of 255.
    EXPECT_NEAR(ink.get_red(), 0x5B / 255.0, 0.01) << "the header wears the workspace palette";
    EXPECT_NEAR(ink.get_blue(), 0x72 / 255.0, 0.01);
    ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_" + std::to_string(row.width)));
  }
}

TEST_F(ReportDetailScreenTest, TheHeaderTabsAndTheNavigationMenuMoveBetweenReportAndSettings) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  show(1280);
  test::findWidgetAs<Gtk::Button>(*window_, "report_header_tab_settings")->clicked();
  settle();
  EXPECT_TRUE(shown("report_settings_tab"));
  test::findWidgetAs<Gtk::Button>(*window_, "report_header_tab_report")->clicked();
  settle();
  EXPECT_TRUE(shown("report_workspace_report_page"));
  // Builds a fresh, narrower workspace, since 809 is a width at which the menu replaces the tabs.
  show(809);
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*window_, "report_navigation_menu");
  ASSERT_NE(menu, nullptr);
  // The popup is not a descendant of the window in the widget tree, so its items are searched from
  // the popup itself.
  dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu->get_popup(), "report_navigation_settings"))->activate();
  settle();
  EXPECT_TRUE(shown("report_settings_tab"));
}

TEST_F(ReportDetailScreenTest, UnderSevenHundredSixtyEightATabBarChoosesAmongReportFilesSettingsAndChat) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  // One pixel under the limit of 768, the widest window that still gets the phone layout.
  show(767);
  EXPECT_TRUE(shown("report_mobile_tabs"));
  EXPECT_TRUE(shown("assessment_header"));
  auto* back = test::findWidgetByName(*window_, "assessment_header_back");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->get_tooltip_text(), "Back");
  EXPECT_FALSE(shown("report_desktop_header"));
  EXPECT_TRUE(shown("report_mobile_title_strip"));
  // Searched within the strip, because a lookup from the window would be content with a title
  // standing anywhere.
  EXPECT_TRUE(
      test::findWidgetByName(*test::findWidgetByName(*window_, "report_mobile_title_strip"), "report_title_text"))
      << "the title stands under the bar";
  EXPECT_EQ(labelText("report_title_text"), "Roof report");
  for (const char* tab : {"report", "files", "settings", "chat"}) {
    EXPECT_TRUE(shown(std::string("report_mobile_tab_") + tab)) << tab;
  }
  // Asks for absence and not merely for being hidden: the lane must not be built at this width.
  EXPECT_FALSE(test::findWidgetByName(*window_, "report_files_panel")) << "no files lane beside the report";
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_767"));

  test::findWidgetAs<Gtk::Button>(*window_, "report_mobile_tab_files")->clicked();
  settle();
  EXPECT_TRUE(shown("files_tab_view"));
  EXPECT_TRUE(shown("assessment_files_content")) << "the files of the report's assessment";
  // Switches by the screen's own call, whereas the files page above was reached through its tab
  // button.
  screen_->showPage("chat");
  settle();
  EXPECT_TRUE(shown("report_chat_panel"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_767_chat"));
  // Holds both when no context was ever announced and when one was announced but is inactive. The
  // check for a value comes first, as the second half dereferences it.
  EXPECT_TRUE(!container_.read(globalChatContextProvider).has_value() ||
              !container_.read(globalChatContextProvider)->active)
      << "on a phone the global panel stays away";
}

TEST_F(ReportDetailScreenTest, TheMobileMenuOffersRefreshShareThePdfAndDeleteAndRefreshReloads) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  show(767);
  auto* menu = test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_menu");
  ASSERT_NE(menu, nullptr);
  menu->clicked();
  settle();
  // The menu's entries carry the name of the menu plus their own suffix, so "download-pdf" is
  // found as assessment_header_menu_download-pdf.
  for (const char* entry : {"refresh", "share", "download-pdf", "delete"}) {
    EXPECT_TRUE(test::findWidgetByName(*window_, std::string("assessment_header_menu_") + entry)) << entry;
  }
  // The screen has already loaded the report by now, so the refresh is measured as one more than
  // the count so far.
  const std::size_t loads = backend_.requestCount("GET", "/go-api/reports/r1");
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_menu_refresh")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/reports/r1") == loads + 1; }));
}

TEST_F(ReportDetailScreenTest, OnAPhoneAnEmptyBodyOffersOpenChatWhichShowsTheChatTab) {
  // The empty paragraph is content enough to keep the start page away, while the render payload
  // below has an empty body. Together they lead to the HTML body's own empty state.
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Roof report","contentFormat":"HTML","reportContent":"<p></p>"})");
  backend_.respond("GET", "/go-api/reports/r1/render-payload", 200, test::reportPayload("").dump());
  // The narrow width comes last on purpose: the button clicked after the loop exists only in that
  // window.
  for (const int width : {1280, 767}) {
    SCOPED_TRACE(width);
    show(width);
    ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_html_empty"); }));
    EXPECT_EQ(shown("report_html_empty_open_chat"), width < 768);
  }
  test::findWidgetAs<Gtk::Button>(*window_, "report_html_empty_open_chat")->clicked();
  settle();
  EXPECT_TRUE(shown("report_chat_panel"));
}

TEST_F(ReportDetailScreenTest, TheFilesLaneListsTheAssessmentsFilesThenTheReportsAndSizesItselfUntilDragged) {
  // The file f1 comes both with the report and with its assessment, so three entries must end up
  // as two tiles, numbered 0 and 1.
  backend_.respond(
      "GET", "/go-api/reports/r1", 200,
      R"({"id":"r1","name":"Roof report","contentFormat":"HTML","status":"SUBMITTED",)"
      R"("reportContent":"<h1>Roof report</h1>","files":[{"id":"f2","name":"gutter.jpg"},{"id":"f1","name":"roof.pdf"}],)"
      R"("assessment":{"id":"a1","name":"12 Harbour St","files":[{"id":"f1","name":"roof.pdf"}]}})");
  backend_.respond(
      "GET", "/go-api/reports/r1/render-payload", 200,
      test::reportPayload("<h1>Roof report</h1>\n<p>The north slope lets water in at the flashing.</p>").dump());
  show(1280);
  ASSERT_NE(screen_->filesSplit(), nullptr);
  ASSERT_NE(screen_->filesPanel(), nullptr);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_html_canvas_r1"); }));
  auto* body = test::findWidgetAs<ReportHtmlBody>(*window_, "report_html_body_r1");
  ASSERT_NE(body, nullptr);
  // The embedded view and its renderer may not exist yet, so each pointer is tested on every turn
  // before the loading state is read.
  ASSERT_TRUE(test::runLoopUntil([body] {
    EmbeddedReportRendererView* embedded = body->document().embeddedView();
    return embedded && embedded->rendererView() && !embedded->rendererView()->isLoading();
  }));
  // The page tells when it has drawn the first payload.
  platform::Future<std::string> drawn = body->document().embeddedView()->rendererView()->webView().callFunction(
      "if (typeof window.__tessarelWhenDrawn !== 'function') return 0; return await window.__tessarelWhenDrawn(1);",
      {});
  ASSERT_TRUE(test::runLoopUntil([&drawn] { return drawn.isReady(); }));
  // The script answers 0 at once if the page lacks the function, so "1" shows both that the
  // function exists and that the first payload was drawn. Without this wait the screenshot below
  // could catch a blank page.
  EXPECT_EQ(drawn.get(), "1");
  settle();
  EXPECT_TRUE(shown("report_files_panel"));
  EXPECT_TRUE(test::findWidgetByName(*window_, "report_files_resize_divider"));
  // Index 1 is the second tile; with f1 counted twice there would be an index 2 as well.
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("overview_file_panel_tile_1"); }));
  EXPECT_FALSE(test::findWidgetByName(*window_, "overview_file_panel_tile_2")) << "each id once";
  // Reads the split afresh on each call, so the same lambda serves before the drag, after it and
  // after the reload.
  const auto filesWidth = [this] { return screen_->filesSplit()->sizes().at(0); };
  const double available = screen_->filesSplit()->get_allocated_width() - SplitView::kDividerThickness;
  // With files the lane takes a fifth of the free width but at most 240: of 1270 a fifth would be
  // 254, so it stops at 240, while of 1000 it would be 200. The tolerance covers rounding to
  // pixels.
  EXPECT_NEAR(filesWidth(), std::min(240.0, available * 0.2), 1.5);
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_files"));

  screen_->filesSplit()->dragDivider(0, 60);
  settle();
  // Taken from the split and not computed as the old width plus 60, so the check does not depend
  // on how the split limits a drag.
  const double dragged = filesWidth();
  // This reply has neither files nor an assessment. On a lane nobody has dragged, that would call
  // for the uncapped fifth, so an unchanged width shows that the drag takes precedence.
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Roof report","contentFormat":"HTML","status":"SUBMITTED",)"
                   R"("reportContent":"<h1>Roof report</h1>"})");
  // Reloads through the controller of the same screen; calling show() again would build a new
  // split that knows nothing of the drag.
  test::runUntilComplete(screen_->controller().loadReport());
  settle();
  EXPECT_NEAR(filesWidth(), dragged, 1.5) << "losing the last file resizes nothing after a drag";
}

TEST_F(ReportDetailScreenTest, WithoutFilesTheLaneTakesAFifth) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  show(1280);
  ASSERT_NE(screen_->filesSplit(), nullptr);
  const double available = screen_->filesSplit()->get_allocated_width() - SplitView::kDividerThickness;
  // Without files the cap of 240 does not apply: of 1270 free pixels the lane gets 254.
  EXPECT_NEAR(screen_->filesSplit()->sizes().at(0), available * 0.2, 1.5);
}

TEST_F(ReportDetailScreenTest, AManagerAddsFilesFromAssessmentsAndOthersGetNoFileActions) {
  const std::string owned =
      R"({"id":"r1","name":"Roof report","contentFormat":"HTML","files":[{"id":"f1","name":"roof.pdf"}],)"
      R"("userRoles":[{"id":"role-1","role":"OWNER","user":{"id":"user-a"}}]})";
  // The manager's row comes second, so that the window left after the loop is one in which files
  // may be attached.
  for (const bool manages : {false, true}) {
    SCOPED_TRACE(manages);
    backend_.respond("GET", "/go-api/reports/r1", 200,
                     manages ? owned : R"({"id":"r1","name":"Roof report","contentFormat":"HTML"})");
    show(1280);
    // Which upload control appears may vary, so any of the three counts as an offer. The first row
    // must show none of them and the second at least one.
    EXPECT_EQ(shown("overview_file_panel_source_0") || shown("overview_file_panel_empty_upload") ||
                  shown("overview_file_panel_upload"),
              manages);
  }
  // Offers f1, which the report already has, beside f3, which it lacks; only f3 may appear in the
  // picker.
  backend_.respond("GET", "/go-api/user/assessment-files", 200,
                   R"({"files":[{"id":"f1","name":"roof.pdf","assessmentId":"a1","assessmentName":"12 Harbour St"},)"
                   R"({"id":"f3","name":"eaves.jpg","assessmentId":"a1","assessmentName":"12 Harbour St"}]})");
  backend_.respond("POST", "/go-api/reports/r1/files/attach", 200, "{}");
  screen_->attachFromAssessments();
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return test::findWidgetByName(*window_, "assessment_file_picker_file_f3") != nullptr; }));
  settle();
  EXPECT_FALSE(test::findWidgetByName(*window_, "assessment_file_picker_file_f1")) << "attached already";
  auto* add = test::findWidgetAs<Gtk::Button>(*window_, "assessment_file_picker_confirm");
  ASSERT_NE(add, nullptr);
  // Nothing is ticked yet, so there is nothing to confirm.
  EXPECT_FALSE(add->get_sensitive());
  test::findWidgetAs<Gtk::CheckButton>(*window_, "assessment_file_picker_file_f3")->set_active(true);
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_files_from_assessments"));
  add->clicked();
  ASSERT_TRUE(
      test::runLoopUntil([this] { return backend_.requestCount("POST", "/go-api/reports/r1/files/attach") == 1U; }));
  // Read as soon as the POST is counted, while it is still the latest request. Only the id of the
  // ticked file is sent.
  EXPECT_EQ(backend_.requests().back().body, R"({"assessmentFileIds":["f3"]})");
}

TEST_F(ReportDetailScreenTest, AScreenClosedWhileFromAssessmentsStillLoadsSendsShowsAndLogsNothingMore) {
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Roof report","contentFormat":"HTML",)"
                   R"("userRoles":[{"id":"role-1","role":"OWNER","user":{"id":"user-a"}}]})");
  backend_.on("GET", "/go-api/user/assessment-files", [hold = hold_](const test::FakeRequest&) {
    return test::FakeResponse{
        .status = 200, .body = R"({"files":[{"id":"f3","name":"eaves.jpg","assessmentId":"a1"}]})", .hold = hold};
  });
  show(1280);
  screen_->attachFromAssessments();
  // One held reply means that the request has reached the backend and the picker is really
  // waiting.
  ASSERT_TRUE(test::runLoopUntil([this] { return hold_.held() == 1; }));
  EXPECT_TRUE(test::findWidgetByName(*window_, "assessment_file_picker_loading"));
  // Both counts are taken with the request under way, so it is already included and any growth
  // comes from after the close.
  const std::size_t logLines = loggedMessages().size();
  const std::size_t requests = backend_.requests().size();
  closeWhileHeld();
  EXPECT_EQ(backend_.requests().size(), requests);
  EXPECT_EQ(loggedMessages().size(), logLines);
}

TEST_F(ReportDetailScreenTest, AFailedConversionShowsTryAgainWhichSendsItOnceMore) {
  // A report in MARKDOWN is sent for conversion as soon as it is shown; no click precedes the
  // first POST.
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Old","contentFormat":"MARKDOWN","overview":"Leak"})");
  backend_.respond("POST", "/go-api/reports/r1/convert-format", 500, "{}");
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_conversion_failed"); }));
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_conversion_failed"));
  auto* retry = test::findWidgetAs<Gtk::Button>(*window_, "report_conversion_retry");
  ASSERT_NE(retry, nullptr);
  retry->clicked();
  settle();
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_conversion_failed"); }));
  // The failure view was on screen before the retry as well, so it is this count that proves the
  // second attempt: one from opening, one from the button.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/convert-format"), 2U);
}

TEST_F(ReportDetailScreenTest, WhileConvertingThePendingViewShows) {
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Old","contentFormat":"MARKDOWN","overview":"Leak"})");
  // The held reply keeps the conversion open for as long as the test needs to see the pending
  // view.
  backend_.on("POST", "/go-api/reports/r1/convert-format", [hold = hold_](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = "{}", .hold = hold};
  });
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_conversion_pending"); }));
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_conversion"));
  // The window closes before the reply is let go, so the conversion does not finish into a living
  // screen, and the loop drains the hold before the test ends.
  window_.reset();
  hold_.release();
  test::runLoopUntil([this] { return hold_.held() == 0; });
}

TEST_F(ReportDetailScreenTest, TheTitleRenamesOnDoneOnceAndFocusLossAfterwardsSendsNothing) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  backend_.respond("PATCH", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Gutters","contentFormat":"HTML","status":"SUBMITTED"})");
  show(1280);
  auto* title = test::findWidgetAs<Gtk::Button>(*window_, "report_title_button");
  ASSERT_NE(title, nullptr);
  title->clicked();
  settle();
  auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "report_title_field");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(test::runLoopUntil([this] { return shown("report_title_field"); }));
  EXPECT_EQ(field->get_text(), "Roof report");
  // The spaces around the name check the trimming: the request below carries just "Gutters".
  field->set_text("  Gutters ");
  // Activating the entry is what Enter does. The field then goes away and loses the focus, which
  // must not count as a second commit; the single PATCH below shows that it does not.
  field->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return labelText("report_title_text") == "Gutters"; }));
  settle();
  EXPECT_FALSE(shown("report_title_field"));
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), 1U);
  EXPECT_EQ(backend_.requests().back().body, R"({"name":"Gutters"})");
  EXPECT_TRUE(test::findWidgetByName(*window_, "toast_text") != nullptr);
}

TEST_F(ReportDetailScreenTest, OnDesktopTheReportsConversationGoesToTheGlobalPanelInDocumentModeUntilTheScreenGoes) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  show(1280);
  const std::optional<GlobalChatContextState>& announced = container_.read(globalChatContextProvider);
  ASSERT_TRUE(announced.has_value());
  // The session key is the word "report", a colon and the report's id, so each report has its own
  // conversation.
  EXPECT_EQ(announced->sessionKey, "report:r1");
  EXPECT_EQ(announced->mode, ChatPanelMode::document);
  EXPECT_TRUE(announced->active);
  EXPECT_EQ(announced->adapter, screen_->chatAdapter());
  // Set aside before the reload for comparison: a new adapter for the same report would be a
  // different one to the global panel.
  const auto adapter = screen_->chatAdapter();
  test::runUntilComplete(screen_->controller().loadReport());
  settle();
  EXPECT_EQ(screen_->chatAdapter(), adapter) << "a reloaded record of the same report keeps its adapter";
  window_.reset();
  test::pumpEvents();
  // Leaving the screen does not clear the announced context but marks it inactive, so the value
  // can still be read afterwards.
  test::runLoopUntil([this] { return !container_.read(globalChatContextProvider)->active; });
  EXPECT_FALSE(container_.read(globalChatContextProvider)->active);
}

TEST_F(ReportDetailScreenTest, ShareOpensTheShareDialogForTheAssessmentAskingOnceForThePublicLink) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  // An inactive public link is what leads to the "Only people with access" line checked below.
  backend_.respond("GET", "/go-api/reports/r1/public-share-link", 200, R"({"active":false})");
  backend_.respond("GET", "/go-api/reports/r1/user-roles", 200,
                   R"({"userRoles":[{"id":"role-1","role":"OWNER","user":{"id":"user-a","firstName":"Ann",)"
                   R"("lastName":"Lee","email":"a@b.nz"}}]})");
  show(1280);
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*window_, "report_more_actions");
  ASSERT_NE(menu, nullptr);
  auto* share = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu->get_popup(), "report_action_share"));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->get_label(), "Share");
  share->activate();
  ASSERT_TRUE(
      test::runLoopUntil([this] { return test::findWidgetByName(*window_, "user_role_team_panel") != nullptr; }));
  settle();
  // The dialog names the assessment and not the report, whose own name is "Roof report".
  EXPECT_EQ(labelText("share_dialog_title"), "Share \"12 Harbour St\"");
  EXPECT_EQ(labelText("share_dialog_link_description"), "Only people with access can open the link.");
  // Opening the dialog must ask for the link and for the roles one time each, however often it
  // draws itself meanwhile.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/public-share-link"), 1U);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/user-roles"), 1U);
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_share"));
  test::findWidgetAs<Gtk::Button>(*window_, "share_dialog_close")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(*window_, "share_dialog") == nullptr; }));
}

TEST_F(ReportDetailScreenTest, RemovingAFileAsksFirstAndCancellingSendsNothing) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  backend_.respond("DELETE", "/go-api/reports/r1/files/f1", 200, draftReport(threeMinutesAgo()));
  show(1280);
  auto file = std::make_shared<AssessmentFile>(AssessmentFile::fromJson(Json{{"id", "f1"}, {"name", "roof.pdf"}}));
  // Cancelling comes first and confirming second, so a total of one DELETE after both passes can
  // only mean that the cancelled pass sent none.
  for (const char* answer : {"remove_report_file_confirmation_cancel", "remove_report_file_confirmation_confirm"}) {
    SCOPED_TRACE(answer);
    screen_->detachReportFile(file);
    ASSERT_TRUE(test::runLoopUntil([this, answer] { return test::findWidgetByName(*window_, answer) != nullptr; }));
    EXPECT_EQ(labelText("remove_report_file_confirmation_title"), "Remove file");
    EXPECT_EQ(labelText("remove_report_file_confirmation_message"), "Remove \"roof.pdf\" from the report?");
    test::findWidgetAs<Gtk::Button>(*window_, answer)->clicked();
    // Waits for the controller to be idle too, so that the next pass does not begin while a file
    // action is still running.
    ASSERT_TRUE(test::runLoopUntil([this] {
      return test::findWidgetByName(*window_, "remove_report_file_confirmation_card") == nullptr &&
             !screen_->controller().state().fileActionBusy;
    }));
  }
  test::runLoopUntil([this] { return backend_.requestCount("DELETE", "/go-api/reports/r1/files/f1") == 1U; });
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/files/f1"), 1U) << "only the confirmed one";
}

TEST_F(ReportDetailScreenTest, AScreenDestroyedMidLoadSendsShowsAndLogsNothingMore) {
  // The parked reply is a failure, which a living screen would report in the log.
  backend_.on("GET", "/go-api/reports/r1", [hold = hold_](const test::FakeRequest&) {
    return test::FakeResponse{.status = 500, .body = "{}", .hold = hold};
  });
  // Built by hand because show() waits for the load to end, and here the load stays open until
  // after the close.
  window_ = std::make_unique<Gtk::Window>();
  screen_ = Gtk::make_managed<ReportDetailScreen>(container_, "r1");
  window_->add(*screen_);
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([this] { return hold_.held() == 1; }));
  const std::size_t logLines = loggedMessages().size();
  const std::size_t requests = backend_.requests().size();
  closeWhileHeld();
  EXPECT_EQ(backend_.requests().size(), requests);
  // Looks only at lines added since the close and rejects just those about a failed report load;
  // other log lines are allowed.
  for (std::size_t at = logLines; at < loggedMessages().size(); ++at) {
    EXPECT_FALSE(loggedMessages()[at].starts_with(kReportLoadFailedLog)) << loggedMessages()[at];
  }
}

}  // namespace
}  // namespace tessarel::report_detail_screen_test
