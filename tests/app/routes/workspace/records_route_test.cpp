// The records list, opened from the shell's "Records" item over the development backend's seeded recordings: its
// processing recording completes while the list is shown, and a card opens the record's page.

#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::records_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using RecordsRouteTest = test::SignedInWindowTest;

// Seeded: one recording still processing, finished by the backend 30 s after it started.
constexpr const char* kProcessingCard = "record_card_200764ca-b6bc-4b02-81b9-ef9654a4f9d4";
constexpr const char* kSiteWalkCard = "record_card_32a7cae9-df32-4560-8500-2635f5bffffb";

TEST_F(RecordsRouteTest, TheShellsRecordsItemListsTheRecordingsAndTheProcessingOneCompletes) {
  show("/dashboard");
  click("navigation_sidebar_item_/records");
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/records"; }, kBound)) << location();
  Gtk::Widget& processing = shown(kProcessingCard);
  EXPECT_NE(test::findWidgetByName(processing, "record_card_processing"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "records_route_processing"));
  // The list reloads every 5 s while the recording is processed; the backend finishes it 30 s after its start.
  ASSERT_TRUE(runLoopUntil(
      [this] {
        Gtk::Widget* card = test::findWidgetByName(*window_, kProcessingCard);
        return card && !test::findWidgetByName(*card, "record_card_processing");
      },
      std::chrono::seconds(60)));
  EXPECT_TRUE(test::saveScreenshot(*window_, "records_route_completed"));

  click(kSiteWalkCard);
  ASSERT_TRUE(runLoopUntil([this] { return location() == "/records/32a7cae9-df32-4560-8500-2635f5bffffb"; }, kBound))
      << location();
}

}  // namespace
}  // namespace tessarel::records_route_test
