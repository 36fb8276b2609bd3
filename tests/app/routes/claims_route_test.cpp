// The claims list, opened from the shell's "Claims" item over the development backend's seeded claims: the storm
// claim's row, a search that matches nothing, the theme changed while the list is shown, and the storm claim's page
// with its drawn photos and its three-message conversation, wide and narrow.

#include "tests/app/routes/signed_in_window_fixture.h"

#include <gtkmm/label.h>
#include <gtkmm/searchentry.h>

#include "shared/src/config/config.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/files/cached_s3_image.h"

namespace tessarel::claims_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using test::runUntilComplete;
using ClaimsRouteTest = test::SignedInWindowTest;

constexpr const char* kStormRow = "claim_row_event-hb-204871";

// Every photo tile of the claim's page shows its decoded picture.
bool photosDrawn(Gtk::Widget& root) {
  auto* grid = test::findWidgetByName(root, "claim_photos_grid");
  if (!grid) return false;
  int drawn = 0;
  std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
    if (auto* image = dynamic_cast<CachedS3Image*>(&widget); image && image->picture()) ++drawn;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) walk(*child);
    }
  };
  walk(*grid);
  return drawn == 6;
}

TEST_F(ClaimsRouteTest, TheShellsClaimsItemListsTheSeededClaimsAndTheStormClaimOpensWithPhotosAndConversation) {
  // The shell offers "Claims" outside production only; a build without a fixed environment reads as production
  // until the user picks one.
  runUntilComplete(Config::setBackendOverride(ConfigEnvironment::dev), kBound);
  ASSERT_FALSE(Config::isProduction());
  show("/dashboard", false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("navigation_bar_item_/claims", [this] { return location() == "/claims"; }))
      << location();
  shown(kStormRow);
  EXPECT_EQ(findAs<Gtk::Label>("claims_showing")->get_text(), "Showing 1-20 of 21+ claims");
  // The row's button reads whole in the Actions column's share.
  auto* create = findAs<Gtk::Widget>("claim_create_assessment_event-hb-204871");
  ASSERT_NE(create, nullptr);
  auto* createLabel = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*create, "assessment_creation_button_label"));
  ASSERT_NE(createLabel, nullptr);
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_EQ(createLabel->get_text(), "Create Assessment");
  EXPECT_FALSE(createLabel->get_layout()->is_ellipsized());
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_1280"));

  findAs<Gtk::SearchEntry>("claims_search")->set_text("no such claim");
  shown("claims_no_match");
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_filtered_empty_1280"));
  ASSERT_TRUE(clickOnScreenUntil("claims_clear_filters", [this] { return find(kStormRow) != nullptr; }));

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  shown(kStormRow);
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_1280_dark"));
  (void)ThemeStyleProvider::applyToScreen({});
  shown(kStormRow);

  ASSERT_TRUE(clickOnScreenUntil("claim_view_details_event-hb-204871", [this] {
    return location() == "/claims/event-hb-204871";
  })) << location();
  shown("chat_message_bubble_agent_2");
  ASSERT_TRUE(runLoopUntil([this] { return photosDrawn(*window_); }, kBound));
  EXPECT_EQ(findAs<Gtk::Label>("event_detail_claim_number")->get_text(), "Claim #HB-204871");
  EXPECT_EQ(findAs<Gtk::Label>("claim_photos_count_text")->get_text(), "6");
  EXPECT_NE(find("claim_extracted_group_OTHER"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "event_detail_route_1280"));

  window_->resize(767, 1000);
  shown("claim_messages_inline");
  ASSERT_TRUE(runLoopUntil([this] { return photosDrawn(*window_); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "event_detail_route_767"));

  ASSERT_TRUE(clickOnScreenUntil("event_detail_back", [this] { return location() == "/claims"; })) << location();
  shown("claim_card_event-hb-204871");
  EXPECT_TRUE(test::saveScreenshot(*window_, "claims_route_767"));
}

}  // namespace
}  // namespace tessarel::claims_route_test
