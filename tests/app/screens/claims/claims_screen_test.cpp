/*
 * Mounts the claims page in a GTK window over a fake backend and checks it through widget names,
 * label texts and the requests the backend received. SetUp registers a role list naming one
 * property, then 45 events for that property; show() builds the page at a given width, which
 * decides between the table (1280) and the cards (767). A test that needs another first reply
 * registers it before show(), because mounting the page starts the load. Requests pile up in the
 * backend through a test, so request checks compare against an earlier count or clear the record
 * first.
 */
#include "app/screens/claims/claims_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/searchentry.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/services/providers/all_events_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/screen_window_frame.h"

namespace tessarel {
namespace {

// The property id here must match the one in kEventsPath, since the page learns from the roles
// whose events to ask for.
constexpr const char* kRoles = R"({"userRoles":[{"id":"r1","role":"OWNER","property":{"id":"prop-kurrajong"}}]})";
constexpr const char* kEventsPath = "/go-api/properties/prop-kurrajong/events";

// 45 claims, newest first: every third in progress, claim numbers "HB-20<i>" on the even ones.
std::string claimsReply(int count = 45) {
  // The index alone decides each claim's fields, so a test can work out its matches. Claim 0 is
  // HB-204871 and in progress, claim 1 has no number and succeeded, claim 2 is HB-204873 with no
  // status at all, and claim 6 is HB-204877 and in progress.
  Json events = Json::array();
  for (int i = 0; i < count; ++i) {
    Json event = {
        {"id", "ev-" + std::to_string(i)},
        {"name", i == 0 ? "Storm damage" : "Claim " + std::to_string(i)},
        {"createdAt", "2025-02-" + std::string(i < 18 ? "18" : "01") + "T0" + std::to_string(i % 10) + ":00:00Z"},
        {"property", {{"id", "prop-kurrajong"}, {"address", "14 Kurrajong St"}}}};
    if (i % 2 == 0) event["claimNumber"] = "HB-20" + std::to_string(4871 + i);
    if (i % 3 == 0) event["status"] = "IN_PROGRESS";
    if (i % 3 == 1) event["status"] = "SUCCEEDED";
    events.push_back(event);
  }
  return Json{{"events", events}}.dump();
}

class ClaimsScreenTest : public test::ScreenWindowTest {
 protected:
  void SetUp() override {
    ScreenWindowTest::SetUp();
    // These are defaults: a test may register the same method and path again to replace a reply.
    backend_.respond("GET", "/go-api/properties", 200, kRoles);
    backend_.respond("GET", kEventsPath, 200, claimsReply());
  }

  // The managed widget belongs to the GTK container it is placed in, so the returned reference is
  // good only while that page stays mounted.
  ClaimsScreen& show(int width) { return mount(width, Gtk::make_managed<ClaimsScreen>(container_)); }
};

TEST_F(ClaimsScreenTest, TheWidePageShowsTheTableAndPagesWithoutAskingAgain) {
  show(1280);
  ASSERT_NE(find("claim_row_ev-0"), nullptr);
  EXPECT_EQ(labelText("claims_list_title"), "Claims");
  EXPECT_EQ(labelText("claims_column_0"), "Property Address");
  EXPECT_EQ(labelText("claims_column_4"), "Actions");
  // The total is a lower bound. With 20 claims a page, page 1 ends at 20 and one more is known to
  // follow, giving 21+; page 2 gives 41+, and the last page gives its own end, 45+.
  EXPECT_EQ(labelText("claims_showing"), "Showing 1-20 of 21+ claims");
  EXPECT_EQ(labelText("claims_page_label"), "Page 1");
  EXPECT_FALSE(sensitive("claims_previous"));
  EXPECT_TRUE(sensitive("claims_next"));
  EXPECT_NE(find("claim_create_assessment_ev-0"), nullptr);
  EXPECT_EQ(test::findWidgetAs<Gtk::SearchEntry>(*screen_, "claims_search")->get_placeholder_text(),
            "Search claims by property, claim number, or event...");
  ASSERT_TRUE(test::saveScreenshot(*window_, "claims_1280"));
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The theme is set for the whole GTK screen, not for this window, so the default is applied
  // again after the dark picture to keep it out of later checks.
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "claims_1280_dark"));
  (void)ThemeStyleProvider::applyToScreen({});
  settle();

  // Counted after the page has settled, so that any request after this point would come from the
  // paging. Both Next clicks and the Previous click must be served from the 45 events already
  // held.
  const std::size_t asked = backend_.requests().size();
  click("claims_next");
  click("claims_next");
  EXPECT_EQ(labelText("claims_showing"), "Showing 41-45 of 45+ claims");
  EXPECT_FALSE(sensitive("claims_next"));
  click("claims_previous");
  EXPECT_EQ(labelText("claims_showing"), "Showing 21-40 of 41+ claims");
  EXPECT_EQ(backend_.requests().size(), asked);
}

TEST_F(ClaimsScreenTest, SearchAndStatusNarrowTheShownPageAndClearFiltersResetsBoth) {
  ClaimsScreen& screen = show(1280);
  // Matching ignores case and accepts part of a number: "hb-20487" fits HB-204871, 4873, 4875,
  // 4877 and 4879, which are claims 0, 2, 4, 6 and 8. The range shrinks to 1-5, while the total
  // stays 21+ because it describes the unfiltered page.
  screen.searchField().set_text("hb-20487");
  settle();
  EXPECT_NE(find("claim_row_ev-0"), nullptr);
  EXPECT_NE(find("claim_row_ev-8"), nullptr);
  EXPECT_EQ(find("claim_row_ev-1"), nullptr);
  EXPECT_EQ(labelText("claims_showing"), "Showing 1-5 of 21+ claims");
  // The two filters combine. Of the five claims found by the search, only 0 and 6 have an index
  // divisible by 3 and so are in progress; claim 2 has no status and drops out.
  screen.statusMenu().set_active_id("in_progress");
  settle();
  EXPECT_NE(find("claim_row_ev-0"), nullptr);
  EXPECT_NE(find("claim_row_ev-6"), nullptr);
  EXPECT_EQ(find("claim_row_ev-2"), nullptr);
  screen.searchField().set_text("HB-204915");  // claim 44, on the third page only
  settle();
  ASSERT_NE(find("claims_no_match"), nullptr);
  EXPECT_EQ(labelText("claims_no_match_title"), "No claims match your filters");
  ASSERT_TRUE(test::saveScreenshot(*window_, "claims_filtered_empty_1280"));
  // Clearing is offered from the no-match state, and it must reset the widgets themselves as well
  // as the shown list.
  click("claims_clear_filters");
  EXPECT_EQ(screen.searchField().get_text(), "");
  EXPECT_EQ(screen.statusMenu().get_active_text(), "All Status");
  EXPECT_EQ(labelText("claims_showing"), "Showing 1-20 of 21+ claims");
}

TEST_F(ClaimsScreenTest, TheNarrowPageShowsCardsAndThePageOverTheChevrons) {
  show(767);
  ASSERT_NE(find("claim_card_ev-0"), nullptr);
  EXPECT_EQ(find("claim_row_ev-0"), nullptr);
  EXPECT_EQ(find("claims_list_title"), nullptr);
  EXPECT_EQ(labelText("claims_page_label"), "Page 1");
  EXPECT_EQ(labelText("claims_range"), "1-20");
  EXPECT_EQ(find("claims_previous")->get_tooltip_text(), "Previous");
  EXPECT_FALSE(sensitive("claims_previous"));
  auto* card = find("claim_card_ev-0");
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(*card, "claim_card_number"))->get_text(), "HB-204871");
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(*card, "claim_card_status"))->get_text(), "IN_PROGRESS");
  // Claim 1 has an odd index and thus no claim number, so its card falls back to the event id.
  EXPECT_EQ(
      dynamic_cast<Gtk::Label*>(test::findWidgetByName(*find("claim_card_ev-1"), "claim_card_number"))->get_text(),
      "ev-1");
  ASSERT_TRUE(test::saveScreenshot(*window_, "claims_767"));
}

TEST_F(ClaimsScreenTest, AFailedLoadShowsTheErrorAndRetryLoadsFromTheBackendAgain) {
  // The status stays 200, so the error has to come from reading the body and not from the HTTP
  // status.
  backend_.respond("GET", kEventsPath, 200, "");
  show(1280);
  ASSERT_NE(find("claims_error"), nullptr);
  EXPECT_EQ(labelText("claims_error_title"), "Error loading claims");
  // Only the prefix is compared, as the rest of the text comes from the underlying failure.
  EXPECT_TRUE(labelText("claims_error_text").starts_with("Exception: Failed to load all events: "))
      << labelText("claims_error_text");
  backend_.respond("GET", kEventsPath, 200, claimsReply(3));
  click("claims_retry_button");
  // Claim 2 is the last of the three in the new reply, so its row shows that the whole reply has
  // arrived. The two requests counted below are the failed load and the retry.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("claim_row_ev-2") != nullptr; }));
  EXPECT_EQ(backend_.requestCount("GET", kEventsPath), 2U);
  settle();
  EXPECT_EQ(labelText("claims_showing"), "Showing 1-3 of 3+ claims");
}

TEST_F(ClaimsScreenTest, AnEmptyFirstPageSaysNoClaimsFound) {
  // The 45 events from SetUp are still registered, so an empty page shows that claims are looked
  // up through the roles. Having no property is an empty list, not an error.
  backend_.respond("GET", "/go-api/properties", 200, R"({"userRoles":[]})");
  show(1280);
  ASSERT_NE(find("claims_empty"), nullptr);
  EXPECT_EQ(labelText("claims_empty_title"), "No claims found");
  EXPECT_EQ(labelText("claims_empty_text"), "Claims will appear here when events are created");
}

TEST_F(ClaimsScreenTest, AFailedCreationFromARowOrACardsMenuToastsAndLeavesTheList) {
  // Every POST below this prefix fails, so the creation fails whichever endpoint it posts to.
  backend_.onPrefix("POST", "/go-api/", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 500, .body = R"({"error":"Assessments are down"})"};
  });
  for (const int width : {1280, 767}) {
    SCOPED_TRACE(width);
    show(width);
    // Clearing after the page is up leaves only what the creation causes, which lets the last
    // check show that a failure does not reload the events.
    backend_.clearRequests();
    if (width == 1280) {
      click("claim_create_assessment_ev-0");
    } else {
      auto* menu = dynamic_cast<Gtk::MenuButton*>(test::findWidgetByName(*find("claim_card_ev-0"), "claim_card_menu"));
      ASSERT_NE(menu, nullptr);
      ASSERT_NE(menu->get_popup(), nullptr);
      auto* item = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu->get_popup(), "create_assessment"));
      ASSERT_NE(item, nullptr);
      item->activate();
    }
    // The toast appears once the failed reply has come back through the main loop, so the test
    // runs the loop until one of the toasts carries the text.
    ASSERT_TRUE(test::runLoopUntil([&] {
      for (const std::string& toast : test::toastTexts(*window_)) {
        if (toast.find("Failed to create assessment: ") != std::string::npos) return true;
      }
      return false;
    }));
    std::string posted;
    for (const auto& request : backend_.requests()) {
      if (request.method == "POST") posted += request.body;
    }
    EXPECT_NE(posted.find("DAMAGEASSESSMENT"), std::string::npos) << posted;
    settle();
    EXPECT_NE(find(width == 1280 ? "claim_row_ev-0" : "claim_card_ev-0"), nullptr) << "the list stays";
    EXPECT_EQ(backend_.requestCount("GET", kEventsPath), 0U);
  }
}

}  // namespace
}  // namespace tessarel
