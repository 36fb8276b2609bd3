/*
 * Checks the viewer's static rules for zoom, the scale chip and the annotations in use by calling
 * them with plain values. Apart from the small item tree in the last test there is nothing to set
 * up, and no test depends on another.
 */
#include "app/services/measurement/document_viewer_rules.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"

namespace tessarel::document_viewer_rules_test {
namespace {

using Rules = DocumentViewerRules;

TEST(DocumentViewerRules, TheZoomLabelTruncatesToAWholePercentage) {
  // 0.29 is the delicate case: times 100 it lands just below 29 in binary floating point, so
  // cutting off the bare product would read 28%.
  const std::pair<double, const char*> cases[] = {{1.2549, "125%"}, {1.0, "100%"}, {0.5, "50%"},
                                                  {4.0, "400%"},    {0.29, "29%"}, {0.999, "99%"}};
  for (const auto& [zoom, label] : cases) EXPECT_EQ(Rules::zoomLabel(zoom), label) << zoom;
}

TEST(DocumentViewerRules, ZoomStepsOfAQuarterStayWithinHalfAndFour) {
  // 3.9 + 0.25 would be 4.15 and is held at 4.0; 0.6 - 0.25 would be 0.35 and is held at 0.5.
  EXPECT_DOUBLE_EQ(Rules::zoomInTarget(3.9), 4.0);
  EXPECT_DOUBLE_EQ(Rules::zoomInTarget(1.0), 1.25);
  EXPECT_DOUBLE_EQ(Rules::zoomOutTarget(0.6), 0.5);
  EXPECT_DOUBLE_EQ(Rules::zoomOutTarget(1.0), 0.75);
  EXPECT_DOUBLE_EQ(Rules::zoomInTarget(4.0), 4.0);
}

TEST(DocumentViewerRules, AZoomChangeOfAtMostAHundredthKeepsTheLabel) {
  EXPECT_FALSE(Rules::zoomChangeIsShown(1.0, 1.005));
  EXPECT_FALSE(Rules::zoomChangeIsShown(1.0, 0.995));
  EXPECT_TRUE(Rules::zoomChangeIsShown(1.0, 1.02));
  EXPECT_TRUE(Rules::zoomChangeIsShown(1.0, 0.5));
}

TEST(DocumentViewerRules, TheScaleChipReadsTheDenominatorWithoutDecimals) {
  EXPECT_EQ(Rules::scaleChipText(200.0, "A2"), "1:200 · A2");
  EXPECT_EQ(Rules::scaleChipText(100.0, "Unknown"), "1:100 · Unknown");
  // 62.5 fixes the rounding of a half: it goes up to 63, where rounding to even would give 62.
  EXPECT_EQ(Rules::scaleChipText(62.5, "A1"), "1:63 · A1");
}

TEST(DocumentViewerRules, UsedAnnotationIdsWalkChildrenAndSurviveACycle) {
  auto parent = std::make_shared<LineItem>("p");
  auto child = std::make_shared<LineItem>("c");
  auto other = std::make_shared<LineItem>("o");
  // Ids are trimmed before they are collected, and one that is blank after trimming is dropped.
  // The null child below must be skipped as well.
  parent->measurementRefs.push_back({.annotationId = " a1 "});
  parent->measurementRefs.push_back({.annotationId = "   "});
  child->measurementRefs.push_back({.annotationId = "a2"});
  other->measurementRefs.push_back({.annotationId = "a3"});
  parent->childLineItems = {child, nullptr};
  child->childLineItems = {parent};  // a cycle from outside data
  EXPECT_EQ(Rules::usedAnnotationIds({parent, other}), (std::set<std::string>{"a1", "a2", "a3"}));
  EXPECT_TRUE(Rules::usedAnnotationIds({}).empty());
  parent->childLineItems.clear();
  child->childLineItems.clear();  // let the records go
}

}  // namespace
}  // namespace tessarel::document_viewer_rules_test
