/*
 * Mounts the detail page of one claim over the fake backend and checks its fields, photos and
 * conversation at a wide and a narrow width. The conversation takes two steps: a POST opens a
 * session whose reply carries a message count, and a GET reads the messages if that count is above
 * zero. Tests register the replies before show() and then run the loop until loadingConversation()
 * turns false. Two tests hold back the session reply to close or rebuild the page in the middle of
 * the read, and check that no extra request follows.
 */
#include "app/screens/claims/event_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "platform/state/provider_container.h"
#include "shared/src/models/event.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/screen_window_frame.h"

namespace tessarel {
namespace {

constexpr const char* kSessions = "/go-api/agent/sessions";

// A claim with nearly every field filled, built through Event::fromJson so that the parsing is
// covered too. Each call returns a separate Event with the same id.
std::shared_ptr<Event> stormClaim() {
  Json images = Json::array();
  for (int i = 0; i < 7; ++i) {
    images.push_back({{"id", "img-" + std::to_string(i)},
                      {"name", "Photo " + std::to_string(i + 1)},
                      {"s3Object", {{"id", "s3-" + std::to_string(i)}, {"key", "claims/hb/photo.jpg"}}}});
  }
  // This eighth image has no s3Object, so it must not be counted: the page shows 7 photos.
  images.push_back({{"id", "img-none"}, {"name", "Without a file"}});
  return std::make_shared<Event>(Event::fromJson(
      {{"id", "ev-storm"},
       {"name", "Storm damage, 14 Kurrajong St"},
       {"claimNumber", "HB-204871"},
       {"status", "IN_PROGRESS"},
       {"eventType", "PROPERTY"},
       {"dateOfLoss", "2025-02-18T15:00:00"},
       {"description", "Hail and wind tore sheets off the roof."},
       {"claimSummary", "Roof and ceiling damage in two bedrooms."},
       {"extractedDetails", R"({"weather":"Hail","propertyOwnerName":"Dana Wright","yearBuilt":0,"roofType":"",)"
                            R"("gutterGuard":false})"},
       {"images", images},
       {"property",
        {{"id", "prop-kurrajong"},
         {"address", "14 Kurrajong St"},
         {"propertyOwner", "Dana Wright"},
         {"insurer", "Harbour Mutual"},
         {"propertyType", "RESIDENTIAL"}}}}));
}

// The count is what makes the page read on: 3 leads to a request for the messages, 0 ends the
// conversation load after the session reply.
std::string sessionCounting(int messages) {
  return R"({"session_id":"s1","created_at":"2025-02-18T10:00:00Z","expires_at":"2025-02-19T10:00:00Z",)"
         R"("message_count":)" +
         std::to_string(messages) + "}";
}

class EventDetailScreenTest : public test::ScreenWindowTest {
 protected:
  EventDetailScreen& show(int width, std::shared_ptr<Event> event) {
    return mount(width, Gtk::make_managed<EventDetailScreen>(container_, std::move(event)));
  }
  // The count goes into the session reply alone. The message list always holds three messages, so
  // with a count of 0 they are there to be read but must not be asked for.
  void serveConversation(int count) {
    backend_.respond("POST", kSessions, 200, sessionCounting(count));
    backend_.respond("GET", "/go-api/agent/sessions/s1/messages", 200,
                     R"({"messages":[{"id":"m1","role":"user","content":"Was the roof insured?"},)"
                     R"({"id":"m2","role":"assistant","content":"Yes, under **Harbour Mutual**."},)"
                     R"({"id":"m3","role":"user","content":"Start the assessment."}]})");
  }
};

// A page without an event has no id to open a session with, so it must stay silent towards the
// backend and offer the way back.
TEST_F(EventDetailScreenTest, WithoutAClaimItSaysEventNotFoundAndAsksNothing) {
  show(1280, nullptr);
  EXPECT_EQ(labelText("event_detail_not_found_title"), "Event not found");
  EXPECT_NE(find("event_detail_back_to_claims"), nullptr);
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(EventDetailScreenTest, TheWidePageShowsTheClaimBesideItsConversation) {
  serveConversation(3);
  EventDetailScreen& screen = show(1280, stormClaim());
  // First the conversation has to arrive, then settle() lets the widgets be laid out; the widths
  // and column counts below are meaningless before that.
  ASSERT_TRUE(test::runLoopUntil([&] { return !screen.loadingConversation(); }));
  settle();
  EXPECT_EQ(labelText("event_detail_title"), "Storm damage, 14 Kurrajong St");
  EXPECT_EQ(labelText("event_detail_claim_number"), "Claim #HB-204871");
  // Raw values are turned into display text: IN_PROGRESS becomes "In Progress", PROPERTY becomes
  // "Property Damage", and the loss timestamp becomes a date without a time.
  EXPECT_EQ(labelText("event_detail_status_badge_text"), "In Progress");
  EXPECT_EQ(labelText("claim_value_Type"), "Property Damage");
  EXPECT_EQ(labelText("claim_value_Date of Loss"), "Feb 18, 2025");
  EXPECT_EQ(labelText("claim_value_Property Type"), "residential");
  EXPECT_EQ(labelText("claim_description_title"), "Incident Description");
  EXPECT_EQ(labelText("claim_summary_title"), "Claim Summary");
  EXPECT_NE(find("claim_extracted_group_OTHER"), nullptr);
  // Zero and false in the extracted details are real values and get a row each, so the page may
  // not drop a detail merely for being falsy. roofType gets no row.
  EXPECT_EQ(labelText("claim_value_Year Built"), "0");
  EXPECT_EQ(labelText("claim_value_Gutter Guard"), "false");
  EXPECT_EQ(find("claim_value_Roof Type"), nullptr);
  EXPECT_EQ(labelText("claim_photos_count_text"), "7");
  EXPECT_EQ(screen.conversation().size(), 3U);
  EXPECT_EQ(labelText("claim_messages_count_text"), "3");
  EXPECT_NE(find("claim_messages_panel"), nullptr);
  EXPECT_NE(find("chat_message_bubble_agent_1"), nullptr);
  const auto* columns = find("event_detail_columns");
  ASSERT_NE(columns, nullptr);
  const int content = find("event_detail_scroller")->get_allocated_width();
  const int panel = find("claim_messages_panel")->get_allocated_width();
  // The content takes 3 shares and the panel 2, and 2 / (3 + 2) is 0.4. The tolerance of 0.02 is
  // about 25 pixels at this width.
  EXPECT_NEAR(static_cast<double>(panel) / (content + panel + 1), 0.4, 0.02) << "2 of 5 shares";
  // 3 shares of 1280 less the cards' insets leave room for 3 or 4 columns of 180.
  EXPECT_EQ(screen.photoColumns(), 3 + (static_cast<int>(find("claim_photos_grid")->get_allocated_width()) >= 720));
  const auto& requests = backend_.requests();
  // Exactly the session POST and the message GET, in that order. The first body ties the session
  // to the claim's id.
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].body, R"({"agent_type":"build","event_uid":"ev-storm"})");
  ASSERT_TRUE(test::saveScreenshot(*window_, "event_detail_1280"));
  // A wider window lays the same tiles out in more columns.
  const int columnsAt1280 = screen.photoColumns();
  window_->resize(1900, 1000);
  // A resize is carried out through the main loop, so the test waits for the new allocation before
  // it settles and counts columns.
  ASSERT_TRUE(test::runLoopUntil([&] { return window_->get_allocated_width() == 1900; }));
  settle();
  // Compared with the count measured earlier, since that may be 3 or 4 depending on the insets.
  EXPECT_GT(screen.photoColumns(), columnsAt1280);
  window_->resize(1280, 1000);
  ASSERT_TRUE(test::runLoopUntil([&] { return window_->get_allocated_width() == 1280; }));
  settle();
  EXPECT_EQ(screen.photoColumns(), columnsAt1280) << "and fewer again when it narrows";
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "event_detail_1280_dark"));
  (void)ThemeStyleProvider::applyToScreen({});
  settle();
}

TEST_F(EventDetailScreenTest, TheNarrowPageHoldsTheConversationInlineAndAnEmptySessionAsksOnce) {
  serveConversation(0);
  // Details that cannot be parsed as JSON leave out the extracted section and do not stop the page
  // from building.
  auto bare = std::make_shared<Event>(Event::fromJson({{"id", "ev-bare"}, {"extractedDetails", "not json"}}));
  EventDetailScreen& screen = show(767, bare);
  ASSERT_TRUE(test::runLoopUntil([&] { return !screen.loadingConversation(); }));
  settle();
  // With no name the title falls back to "Claim Details". A missing claim number or status removes
  // its header widget, while the table below keeps its rows and fills them with "Unknown" and
  // "N/A".
  EXPECT_EQ(labelText("event_detail_title"), "Claim Details");
  EXPECT_EQ(find("event_detail_claim_number"), nullptr);
  EXPECT_EQ(find("event_detail_status_badge"), nullptr);
  EXPECT_EQ(find("claim_extracted_details"), nullptr);
  EXPECT_EQ(labelText("claim_photos_empty_text"), "No photos attached");
  EXPECT_NE(find("claim_messages_inline"), nullptr);
  EXPECT_EQ(labelText("claim_messages_empty_text"), "No conversation yet");
  EXPECT_EQ(labelText("claim_value_Status"), "Unknown");
  EXPECT_EQ(labelText("claim_value_Type"), "N/A");
  EXPECT_EQ(backend_.requests().size(), 1U);

  // Replaces the session reply before the second page is mounted. The request count was checked
  // above because this page adds its own requests to the same record.
  serveConversation(3);
  EventDetailScreen& storm = show(767, stormClaim());
  ASSERT_TRUE(test::runLoopUntil([&] { return !storm.loadingConversation(); }));
  settle();
  EXPECT_EQ(storm.photoColumns(), 3);
  EXPECT_NE(find("chat_message_bubble_agent_2"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "event_detail_767"));
}

TEST_F(EventDetailScreenTest, APageClosedWhileItsSessionIsAskedForAsksNothingMore) {
  // Copies of a hold share one state: the handler and the response each carry a copy, and the test
  // counts and releases through its own.
  test::FakeHold hold;
  backend_.on("POST", kSessions, [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = sessionCounting(3);
    response.hold = hold;
    return response;
  });
  show(1280, stormClaim());
  // Waits until the backend has the request in hand; closing earlier could end the page before
  // anything was asked.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1U; }));
  // Destroying the window takes the page with it. The reply is released only afterwards and
  // announces 3 messages, which would make a live page send the GET, so a second request would
  // show that the read went on.
  window_.reset();
  test::pumpEvents();
  hold.release();
  test::runUntilIdle();
  EXPECT_EQ(backend_.requests().size(), 1U) << "no messages are read for a page that is gone";
}

TEST_F(EventDetailScreenTest, APageBuiltAgainWhileItsConversationIsReadShowsThatReadAndAsksOnce) {
  test::FakeHold hold;
  backend_.on("POST", kSessions, [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = sessionCounting(3);
    response.hold = hold;
    return response;
  });
  backend_.respond("GET", "/go-api/agent/sessions/s1/messages", 200,
                   R"({"messages":[{"id":"m1","role":"user","content":"Was the roof insured?"},)"
                   R"({"id":"m2","role":"assistant","content":"Yes."},{"id":"m3","role":"user","content":"Go."}]})");
  show(1280, stormClaim());
  // The second page must be built while the first page's read is still open, otherwise there would
  // be nothing to join.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1U; }));
  // The page made anew in place of the first, as the route does.
  EventDetailScreen& again = show(767, stormClaim());
  // The new page reports loading although it sent no session request of its own. Its Event is a
  // different object from the first page's, so the shared read cannot depend on the pointer.
  EXPECT_TRUE(again.loadingConversation());
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !again.loadingConversation(); }));
  settle();
  EXPECT_EQ(again.conversation().size(), 3U);
  EXPECT_NE(find("chat_message_bubble_agent_2"), nullptr);
  std::size_t sessions = 0;
  // The full path is compared, so the GET for the messages, whose path merely begins the same way,
  // is not counted.
  for (const test::FakeRequest& request : backend_.requests()) sessions += request.path == kSessions ? 1U : 0U;
  EXPECT_EQ(sessions, 1U) << "one session is asked for, whatever page of the claim is shown";
}

}  // namespace
}  // namespace tessarel
