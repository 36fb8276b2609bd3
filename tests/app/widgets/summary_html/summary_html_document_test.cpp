#include "app/widgets/summary_html/summary_html_document.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

TEST(SummaryHtmlDocumentTest, WritesColoursAsRgbaWithThreeDecimals) {
  EXPECT_EQ(cssColor(kWhite, 0.8), "rgba(255,255,255,0.800)");
  EXPECT_EQ(cssColor(Color{0x80102030}), "rgba(16,32,48,0.502)");
  EXPECT_EQ(cssColor(Color{0xFF102030}, 0.0005), "rgba(16,32,48,0.001)");
  EXPECT_EQ(cssColor(kTransparent), "rgba(0,0,0,0.000)");
}

}  // namespace
}  // namespace tessarel
