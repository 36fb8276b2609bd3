// The quote requests tab in a real window over the fake backend on loopback.

#include "app/screens/assessments/quotes/quote_requests_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <vector>

#include "app/services/providers/quote_requests_provider.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/widgets/box_children.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/support/accessible_names.h"

namespace tessarel::quote_requests_tab_test {
namespace {

// The same constants are used to set an answer and to count requests, so a count of zero can't
// come from two spellings of a path.
constexpr const char* kListPath = "/go-api/assessments/asm-1/quote-requests";
constexpr const char* kClosePath = "/go-api/quote-requests/qr-1/close";
constexpr const char* kRequestPath = "/go-api/quote-requests/qr-1";

// The status argument changes qr-1 alone; qr-2 is closed in both forms of the list. That lets a
// test serve an open qr-1 first and a closed one for the reload, with everything else equal.
std::string listJson(const std::string& status = "OPEN") {
  return R"({"quoteRequests":[{"id":"qr-1","title":"Roof","status":")" + status +
         R"(","contractorCount":1,"submittedCount":0,"createdAt":"2025-03-07T09:00:00Z"},)"
         R"({"id":"qr-2","title":"Fence","status":"CLOSED","contractorCount":3,"submittedCount":2,)"
         R"("createdAt":"2025-03-08T09:00:00Z"}]})";
}

// Puts the tab into the window of the shared dialog fixture, so dialogs and toasts can be found by
// widget name. A test must set the list answer before open(), because open() waits until that read
// has finished.
class QuoteRequestsTabTest : public test::QuoteDialogsTest {
 protected:
  void open() {
    openWindow(1280, 720);
    // The managed widget belongs to the box it is packed into, so tab_ is a plain pointer that has
    // to be cleared when the tab is discarded. The null assessment is enough for tests that don't
    // follow a tile to its page.
    tab_ = Gtk::make_managed<QuoteRequestsTab>(container_, "asm-1", nullptr);
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*tab_, true, true);
    tab_->show_all();
    loaded();
  }
  void loaded() {
    // Waits for the read to end, not to succeed, so the same step serves lists that fail. The
    // painted frame comes last because the widgets are rebuilt from the finished read.
    test::runLoopUntil([this] { return !container_.read(quoteRequestsProvider("asm-1")).isLoading(); });
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // Goes through the button's popup because a GTK menu lives in a window of its own, outside this
  // window's widget tree. Items are named after their tile, such as
  // "quote_request_tile_qr-1_close". Null means no button, no menu or no such item, and tests use
  // it to show that an action is not offered.
  Gtk::MenuItem* menuItem(const std::string& tile, const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::MenuButton>(*window_, tile + "_actions");
    if (!button || !button->get_popup()) return nullptr;
    for (Gtk::Widget* child : button->get_popup()->get_children()) {
      if (child->get_name() == tile + "_" + name) return static_cast<Gtk::MenuItem*>(child);
    }
    return nullptr;
  }
  // Looks the label up before reading it, because the toast appears some time after the press.
  // Comparing the text inside the wait also lets an earlier toast give way to the expected one.
  bool toastIs(const std::string& expected) {
    return test::runLoopUntil([&] { return find("toast_text") && text("toast_text") == expected; });
  }

  QuoteRequestsTab* tab_ = nullptr;
};

TEST_F(QuoteRequestsTabTest, TheTabShowsTheBetaBandTheCountAndOneTilePerRequest) {
  backend_.respond("GET", kListPath, 200, listJson());
  open();
  EXPECT_EQ(text("quote_requests_beta_badge"), "BETA");
  EXPECT_EQ(text("quote_requests_beta_text"),
            "Quote requests are in beta. Contractor invite flow, status, and schema may change.");
  EXPECT_NE(find("quote_requests_segment_requests"), nullptr);
  EXPECT_NE(find("quote_requests_segment_all_quotes"), nullptr);
  EXPECT_EQ(text("quote_requests_count"), "2 quote requests");
  EXPECT_EQ(text("quote_requests_hint"), "Use the Line Items tab · select items · Request Quote");
  EXPECT_EQ(text("quote_request_tile_qr-1_title"), "Roof");
  EXPECT_EQ(text("quote_request_tile_qr-1_status_text"), "OPEN");
  EXPECT_EQ(text("quote_request_tile_qr-1_subtitle"), "1 contractor · 0 submitted");
  EXPECT_EQ(text("quote_request_tile_qr-2_status_text"), "CLOSED");
  EXPECT_EQ(text("quote_request_tile_qr-2_subtitle"), "3 contractors · 2 submitted");
  EXPECT_EQ(find("quote_request_tile_qr-1_actions")->get_tooltip_text(), "Actions");
  EXPECT_NE(menuItem("quote_request_tile_qr-1", "close"), nullptr);
  EXPECT_NE(menuItem("quote_request_tile_qr-1", "delete"), nullptr);
  EXPECT_EQ(menuItem("quote_request_tile_qr-2", "close"), nullptr) << "a closed request only deletes";
  EXPECT_NE(menuItem("quote_request_tile_qr-2", "delete"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "quote_requests_tab_1280"));
  // Comparing with an empty list, rather than checking for emptiness, makes a failure print the
  // controls that lack an accessible name.
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "quote_requests_tab_1280";
}

TEST_F(QuoteRequestsTabTest, AFailedReadOffersRetryAndNoRequestsShowTheEmptyState) {
  backend_.respond("GET", kListPath, 500, R"({"message":"down"})");
  open();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_requests_error") != nullptr; }));
  EXPECT_EQ(text("quote_requests_error_title"), "Failed to load quote requests");
  // The new answer has to be in place before the retry is pressed, or the second read would meet
  // the 500 again.
  backend_.respond("GET", kListPath, 200, R"({"quoteRequests":[]})");
  press("quote_requests_retry");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_requests_empty") != nullptr; }));
  EXPECT_EQ(text("quote_requests_count"), "0 quote requests");
  EXPECT_EQ(text("quote_requests_empty_title"), "No quote requests yet");
  EXPECT_EQ(text("quote_requests_empty_text"),
            "Go to Line Items, select the items you want priced, and tap \"Request Quote\" in the selection bar.");
}

TEST_F(QuoteRequestsTabTest, ClosingAsksNamingTheRequestThenToastsAndTheReloadedListShowsItClosed) {
  backend_.respond("GET", kListPath, 200, listJson());
  backend_.respond("POST", kClosePath, 200, "{}");
  open();
  // Activating the item runs its action without popping the menu up on screen.
  menuItem("quote_request_tile_qr-1", "close")->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_close_confirmation_message") != nullptr; }));
  EXPECT_EQ(text("quote_request_close_confirmation_message"),
            "Closing \"Roof\" stops new submissions but keeps existing quotes visible. You can still apply a winning "
            "quote.");
  press("quote_request_close_confirmation_cancel");
  // Lets pending work run before counting, so that a request sent by mistake has a chance to show
  // up.
  settle();
  EXPECT_EQ(backend_.requestCount("POST", kClosePath), 0U) << "cancelling changes nothing";
  EXPECT_EQ(find("toast_text"), nullptr);

  menuItem("quote_request_tile_qr-1", "close")->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_close_confirmation_confirm") != nullptr; }));
  // Changed after the first load and before the confirmation: the tile can read CLOSED just by way
  // of a fresh GET, not from a local edit of the old list.
  backend_.respond("GET", kListPath, 200, listJson("CLOSED"));
  press("quote_request_close_confirmation_confirm");
  EXPECT_TRUE(toastIs("Quote request closed"));
  EXPECT_EQ(backend_.requestCount("POST", kClosePath), 1U);
  // The toast and the reloaded list arrive separately, so the tile gets its own wait, which also
  // allows for the label being absent meanwhile.
  ASSERT_TRUE(test::runLoopUntil([this] {
    return find("quote_request_tile_qr-1_status_text") && text("quote_request_tile_qr-1_status_text") == "CLOSED";
  }));
}

TEST_F(QuoteRequestsTabTest, DeletingAsksThenToastsAndAFailureToastsItsText) {
  backend_.respond("GET", kListPath, 200, listJson());
  backend_.respond("DELETE", kRequestPath, 500, R"({"message":"locked"})");
  open();
  menuItem("quote_request_tile_qr-1", "delete")->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_delete_confirmation_message") != nullptr; }));
  EXPECT_EQ(text("quote_request_delete_confirmation_message"),
            "This permanently hides \"Roof\" and revokes all contractor invite links. This cannot be undone.");
  press("quote_request_delete_confirmation_confirm");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("toast_text") != nullptr; }));
  // rfind with position 0 tests for a prefix. The rest of the toast comes from the error and is
  // left open; the message is printed if the check fails.
  EXPECT_EQ(text("toast_text").rfind("Failed to delete quote request: ", 0), 0U) << text("toast_text");
  EXPECT_NE(find("quote_request_tile_qr-1"), nullptr) << "the list stays as it was";

  // The same action is repeated with a working answer, which shows that a failed delete leaves the
  // tile and its menu usable.
  backend_.respond("DELETE", kRequestPath, 200, "{}");
  menuItem("quote_request_tile_qr-1", "delete")->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_delete_confirmation_confirm") != nullptr; }));
  press("quote_request_delete_confirmation_confirm");
  EXPECT_TRUE(toastIs("Quote request deleted"));
}

TEST_F(QuoteRequestsTabTest, ATabThatWentWhileItsDialogWasOpenSendsAndShowsNothing) {
  backend_.respond("GET", kListPath, 200, listJson());
  backend_.respond("POST", kClosePath, 200, "{}");
  open();
  menuItem("quote_request_tile_qr-1", "close")->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_close_confirmation_confirm") != nullptr; }));
  // Takes the tab away while its question is still open. The pointer is cleared at once because
  // the widget it named must not be used again.
  discardChild(*static_cast<Gtk::Box*>(overlay_->get_child()), *tab_);
  tab_ = nullptr;
  settle();
  // The dialog may go with the tab or outlive it; both are accepted. If it is still there it is
  // confirmed, and the answer must then have no effect.
  if (find("quote_request_close_confirmation_confirm")) press("quote_request_close_confirmation_confirm");
  settle();
  EXPECT_EQ(backend_.requestCount("POST", kClosePath), 0U);
  EXPECT_EQ(find("toast_text"), nullptr);
}

TEST_F(QuoteRequestsTabTest, ATileOpensItsRequestWithTheSummaryAndTheAssessment) {
  backend_.respond("GET", kListPath, 200, listJson());
  auto assessment = std::make_shared<Assessment>("asm-1");
  platform::RoutePayload opened;
  platform::RouterConfig config;
  platform::Route tabRoute;
  tabRoute.path = "/tab";
  // The tab is built by the route rather than by open(), so that it sits under a router it can
  // navigate with and has a real assessment to hand on.
  tabRoute.page = [this, assessment](const platform::RouteState&) -> Gtk::Widget* {
    return tab_ = Gtk::make_managed<QuoteRequestsTab>(container_, "asm-1", assessment);
  };
  platform::Route requestRoute;
  requestRoute.path = "/assessments/:id/quotes/:quoteRequestId";
  // Records the payload that came with the navigation and shows the location in a label, standing
  // in for the real request page.
  requestRoute.page = [&opened](const platform::RouteState& state) -> Gtk::Widget* {
    opened = state.payload;
    auto* page = Gtk::make_managed<Gtk::Label>(state.location);
    page->set_name("request_page");
    return page;
  };
  config.routes = {tabRoute, requestRoute};
  // The config is moved into the router, so both routes have to be in it by now. The router is
  // started at the tab's path before a view is made for it.
  std::shared_ptr<platform::Router> router = platform::Router::create(std::move(config));
  router->start("/tab");
  openWindow(1280, 720);
  auto* view = Gtk::make_managed<platform::RouterView>(router);
  static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*view, true, true);
  view->show_all();
  loaded();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_request_tile_qr-1") != nullptr; }));
  press("quote_request_tile_qr-1");
  ASSERT_TRUE(test::runLoopUntil([&] { return router->location() == "/assessments/asm-1/quotes/qr-1"; }));
  // The pointer form of any_cast gives null on a wrong type instead of throwing, so the next line
  // can report it as a failed check.
  const auto* extra = std::any_cast<platform::RoutePayloadMap>(&opened);
  ASSERT_NE(extra, nullptr);
  const auto summary = std::any_cast<std::shared_ptr<QuoteRequestSummary>>(extra->at("summary"));
  EXPECT_EQ(summary->id, "qr-1");
  EXPECT_EQ(summary->title, "Roof");
  // Compares pointers: the page must receive the very assessment the tab was given, not an equal
  // copy. The casts need the exact shared_ptr types, so storing another pointer type in the
  // payload would throw here.
  EXPECT_EQ(std::any_cast<std::shared_ptr<Assessment>>(extra->at("assessment")), assessment);
}

}  // namespace
}  // namespace tessarel::quote_requests_tab_test
