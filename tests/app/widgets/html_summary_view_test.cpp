/*
 * Checks two plain functions without a window: the choice of a summary's form from its text and
 * payload, and the height limit derived from the window's height.
 */
#include "app/widgets/html_summary_view.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel {
namespace {

struct FormCase {
  const char* label;
  const char* text;
  bool hasPayload;
  HtmlSummaryForm form;
};

class HtmlSummaryFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(HtmlSummaryFormTest, ChoosesTheFormByTheFirstRuleThatApplies) {
  EXPECT_EQ(htmlSummaryFormFor(GetParam().text, GetParam().hasPayload), GetParam().form)
      << GetParam().label << ": " << GetParam().text;
}

// Several rows pit two rules against each other, so their order is tested too. A comment may
// precede the html tag, the no-break space \xC2\xA0 counts as white space, and a tag after a
// heading leaves the text markdown.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlSummaryFormTest,
    ::testing::Values(
        FormCase{"a payload wins over a document", "<!DOCTYPE html><html></html>", true, HtmlSummaryForm::Renderer},
        FormCase{"a payload wins over markdown", "# Title", true, HtmlSummaryForm::Renderer},
        FormCase{"a stand-alone document", " <!-- c --><html data-tessarel-summary-shell=1>", false,
                 HtmlSummaryForm::Interactive},
        FormCase{"a fragment after white space", " \n\xC2\xA0<div class=scope-overview>", false, HtmlSummaryForm::Body},
        FormCase{"a markdown heading", "# Scope\n<div>", false, HtmlSummaryForm::Markdown},
        FormCase{"plain text", "Walls and ceilings", false, HtmlSummaryForm::Markdown},
        FormCase{"empty", "", false, HtmlSummaryForm::Markdown}));

// Three quarters of the window, held between 320 and 1200: 1000 gives 750, 2000 would give 1500
// and is cut, 300 would give 225 and is raised.
TEST(HtmlSummaryViewTest, BoundsTheHeightByTheWindowInAnUnboundedParent) {
  EXPECT_EQ(boundedSummaryHeight(1000), 750);
  EXPECT_EQ(boundedSummaryHeight(2000), 1200);
  EXPECT_EQ(boundedSummaryHeight(300), 320);
}

}  // namespace
}  // namespace tessarel
