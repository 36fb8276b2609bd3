#include "app/services/line_items/line_item_drop_intent.h"

#include <gtest/gtest.h>

namespace tessarel::line_item_drop_intent_test {
namespace {

struct IntentCase {
  const char* label;
  std::optional<double> height;
  double y;
  bool touch;
  LineItemDropIntent intent;
};

TEST(LineItemDropIntentTest, ThePointerHeightPicksAboveMakeChildOrBelow) {
  using enum LineItemDropIntent;
  const IntentCase cases[] = {
      {"48 px row, 10 from the top", 48, 10, false, above},
      {"48 px row, its middle", 48, 24, false, makeChild},
      {"48 px row, 40 from the top", 48, 40, false, below},
      {"48 px row in the touch zones keeps a 24 px middle", 48, 12, true, above},
      {"48 px row in the touch zones, just inside the middle", 48, 13, true, makeChild},
      {"120 px card, on its upper edge", 120, 30, false, above},
      {"120 px card, just past its upper edge", 120, 31, false, makeChild},
      {"120 px card, its lower edge", 120, 90, false, below},
      {"120 px card in the touch zones", 120, 48, true, above},
      {"120 px card in the touch zones, past its edge", 120, 49, true, makeChild},
      {"120 px card in the touch zones, its lower edge", 120, 72, true, below},
      {"a row not laid out yet", std::nullopt, 0, false, makeChild},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(toString(lineItemDropIntentAt(row.height, row.y, row.touch)), toString(row.intent));
  }
}

TEST(LineItemDropIntentTest, EdgesFollowTheRowHeightAndTheLayout) {
  EXPECT_EQ(lineItemDropEdge(48, false), 12);
  EXPECT_EQ(lineItemDropEdge(48, true), 12);
  EXPECT_EQ(lineItemDropEdge(120, false), 30);
  EXPECT_EQ(lineItemDropEdge(120, true), 48);
  EXPECT_EQ(lineItemDropEdge(400, false), 44);
  EXPECT_EQ(lineItemDropEdge(400, true), 96);
  EXPECT_EQ(lineItemDropEdge(20, false), 0);
}

TEST(LineItemDropIntentTest, RowsNarrowerThan600TakeTheTouchZones) {
  EXPECT_TRUE(lineItemUsesTouchDropZones(599));
  EXPECT_FALSE(lineItemUsesTouchDropZones(600));
}

}  // namespace
}  // namespace tessarel::line_item_drop_intent_test
