/*
 * Checks how a summary's height follows the heights its page reports, and which addresses count as
 * the summary document itself. The height starts at 220, is capped at 20000 and raises an overflow
 * flag above that cap. Each table row feeds a series of reports to one object and checks the
 * stored state and the returned change flags after every step.
 */
#include "app/widgets/summary_html/summary_content_height.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tessarel {
namespace {

// One reported value and what should hold right after it. The two change flags describe this
// report only, while height and overflow are the lasting state.
struct Report {
  std::optional<double> value;
  double height;
  bool overflow;
  bool overflowChanged;
  bool resized;
};

// The reports run in order on the same object, so each expectation builds on the reports before
// it.
struct HeightCase {
  const char* label;
  std::vector<Report> reports;
};

class SummaryContentHeightTest : public ::testing::TestWithParam<HeightCase> {};

TEST_P(SummaryContentHeightTest, FollowsTheReportedHeightsWithinTheBound) {
  // Every case starts from a fresh object, so 220 is the height that a first report is compared
  // with.
  SummaryContentHeight height;
  EXPECT_EQ(height.height(), 220.0);
  EXPECT_FALSE(height.overflow());
  for (std::size_t i = 0; i < GetParam().reports.size(); ++i) {
    const Report& report = GetParam().reports[i];
    const auto outcome = height.report(report.value);
    EXPECT_EQ(height.height(), report.height) << GetParam().label << ", report " << i;
    EXPECT_EQ(height.overflow(), report.overflow) << GetParam().label << ", report " << i;
    EXPECT_EQ(outcome.overflowChanged, report.overflowChanged) << GetParam().label << ", report " << i;
    EXPECT_EQ(outcome.resized, report.resized) << GetParam().label << ", report " << i;
  }
}

// A report of 20001 is stored as 20000 with overflow set; 500 then clears it, so both steps flag a
// change. After 300, a report of 300.6 is less than a pixel away and the stored height stays 300,
// while 301 is a whole pixel away and resizes. Likewise 220.4 is too close to the starting 220 to
// count.
INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryContentHeightTest,
    ::testing::Values(
        HeightCase{"the bound itself keeps overflow clear", {{20000.0, 20000.0, false, false, true}}},
        HeightCase{"above the bound stores the bound and overflows, a later 500 ends it",
                   {{20001.0, 20000.0, true, true, true}, {500.0, 500.0, false, true, true}}},
        HeightCase{"less than a pixel changes nothing",
                   {{300.0, 300.0, false, false, true}, {300.6, 300.0, false, false, false}}},
        HeightCase{"a whole pixel resizes", {{300.0, 300.0, false, false, true}, {301.0, 301.0, false, false, true}}},
        HeightCase{"zero negative none and not-a-number are ignored",
                   {{0.0, 220.0, false, false, false},
                    {-5.0, 220.0, false, false, false},
                    {std::nullopt, 220.0, false, false, false},
                    {std::numeric_limits<double>::quiet_NaN(), 220.0, false, false, false}}},
        HeightCase{"a report at the current height changes nothing", {{220.4, 220.0, false, false, false}}}));

// The scheme is matched whatever its case. An empty address and a bare "about" without its colon
// are both refused.
TEST(SummaryDocumentUriTest, OnlyTheDocumentItselfReportsHeights) {
  for (const char* uri : {"about:blank", "ABOUT:blank", "data:text/html;base64,AA==", "Data:text/html,x"}) {
    EXPECT_TRUE(isSummaryDocumentUri(uri)) << uri;
  }
  for (const char* uri : {"http://example.test/", "https://example.test/", "file:///tmp/x.html", "", "about"}) {
    EXPECT_FALSE(isSummaryDocumentUri(uri)) << uri;
  }
}

}  // namespace
}  // namespace tessarel
