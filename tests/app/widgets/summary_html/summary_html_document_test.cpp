/*
 * Checks the HTML document built around a summary fragment: its stylesheet, its content security
 * policy, its one script and the cleaning of the fragment. Most tests start from one light style
 * and change a single input, then look for exact text in the result. Whole stylesheets are
 * compared with golden files, and the measured document is also parsed again to check its
 * structure. The last table runs fragments through the cleaner on their own.
 */
#include "app/widgets/summary_html/summary_html_document.h"

#include "platform/html/html_document.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>

namespace tessarel {
namespace {

// A complete set of colours and sizes, so a test changes only what it is about. The expected rgba
// values below come from these: 0xFF44474E is written as 68,71,78.
SummaryStyleInputs lightStyle() {
  SummaryStyleInputs style;
  style.colors.primary = Color{0xFF1565C0};
  style.colors.onSurface = Color{0xFF1B1B1F};
  style.colors.onPrimary = kWhite;
  style.colors.onSurfaceVariant = Color{0xFF44474E};
  style.colors.outlineVariant = Color{0xFFC4C6D0};
  style.colors.surface = Color{0xFFFAF9FD};
  style.colors.surfaceContainerHighest = Color{0xFFE3E2E6};
  style.colors.error = Color{0xFFB3261E};
  style.sizes = {16.0, 24.0, 16.0, 14.5};
  return style;
}

// The rule has to fill a whole line, so a longer rule that merely contains the text does not
// count. A rule on the very first line, or on a last line with no line break after it, is not
// found.
bool containsRule(const std::string& sheet, const std::string& ruleText) {
  return sheet.find("\n" + ruleText + "\n") != std::string::npos;
}

TEST(SummaryHtmlDocumentTest, ThemeSizesWithoutBodyLargeFallBackToFifteen) {
  SummaryStyleInputs style = lightStyle();
  // Only this size is removed. The others stay set, which is why h3 below still has 14.5.
  style.sizes.bodyLarge.reset();
  const std::string sheet = summaryStylesheet(style, 0);
  EXPECT_NE(sheet.find("body{font-family:"), std::string::npos);
  EXPECT_NE(sheet.find(";font-size:15.0px;line-height:1.55;"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("table{width:100%;border-collapse:collapse;margin:8px 0 18px;font-size:14.0px;"),
            std::string::npos);
  // The header colour is surfaceContainerHighest, 0xFFE3E2E6, or 227,226,230, written with an
  // opacity of 0.55.
  EXPECT_NE(sheet.find("th{background-color:rgba(227,226,230,0.550);font-weight:700;font-size:12.0px;"),
            std::string::npos);
  EXPECT_TRUE(containsRule(
      sheet, "h3{font-size:14.5px;font-weight:600;color:rgba(68,71,78,1.000);margin-top:16px;margin-bottom:6px}"));
}

TEST(SummaryHtmlDocumentTest, PadsTheRootOnlyForAPositivePadding) {
  // With zero padding the rule is left out altogether, not written as 0px.
  EXPECT_EQ(summaryStylesheet(lightStyle(), 0).find("#__summary_root{"), std::string::npos);
  EXPECT_TRUE(containsRule(summaryStylesheet(lightStyle(), 12), "#__summary_root{padding:12px}"));
  // Padding is written in whole pixels, so 11.6 rounds up to 12.
  EXPECT_TRUE(containsRule(summaryStylesheet(lightStyle(), 11.6), "#__summary_root{padding:12px}"));
}

// The whole stylesheet of a light and a dark theme; TESSAREL_UPDATE_GOLDEN=1 rewrites the files.
TEST(SummaryHtmlDocumentTest, StylesheetsMatchTheirGoldenFiles) {
  // Starts from the light style, so the font sizes are the same in both golden files.
  SummaryStyleInputs dark = lightStyle();
  dark.dark = true;
  dark.colors.primary = Color{0xFF9ECAFF};
  dark.colors.onPrimary = Color{0xFF003258};
  dark.colors.onSurface = Color{0xFFE3E2E6};
  dark.colors.onSurfaceVariant = Color{0xFFC4C6D0};
  dark.colors.outlineVariant = Color{0xFF44474E};
  dark.colors.surface = Color{0xFF1B1B1F};
  dark.colors.surfaceContainerHighest = Color{0xFF35353A};
  dark.colors.error = Color{0xFFFFB4AB};
  // The light sheet has no padding and the dark one has 12, so the two files cover both forms of
  // the root rule.
  for (const auto& [name, style, padding] :
       {std::tuple{"summary_light.css", lightStyle(), 0.0}, std::tuple{"summary_dark_padded.css", dark, 12.0}}) {
    const std::filesystem::path golden = std::filesystem::path(TESSAREL_TEST_DATA_DIR) / "golden" / name;
    const std::string sheet = summaryStylesheet(style, padding);
    // Only the variable's presence counts, so even an empty value or 0 rewrites the files. The
    // comparison still runs afterwards, against the file just written.
    if (std::getenv("TESSAREL_UPDATE_GOLDEN") != nullptr) {
      std::filesystem::create_directories(golden.parent_path());
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before it is opened for reading below.
      std::ofstream(golden) << sheet;
    }
    std::ifstream in(golden);
    // A missing golden file fails the test here and is not mistaken for an empty stylesheet.
    ASSERT_TRUE(in) << golden;
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(sheet, expected.str()) << golden;
  }
}

TEST(SummaryHtmlDocumentTest, AMeasuredDocumentRunsOnlyItsHeightScriptByNonce) {
  // The fragment brings its own script, a click handler and unquoted attributes, so the checks
  // below can tell the document's own script from the fragment's.
  const std::string html = summaryHtmlDocument(
      lightStyle(), "<h2>T</h2><script>evil()</script><a href=https://x.test onclick=y>l</a>", true, 0, "bm9uY2U=");
  // The policy has to stand ahead of the style and the script, because a policy in a meta element
  // governs only what follows it.
  EXPECT_TRUE(
      html.starts_with("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
                       "content=\"width=device-width, initial-scale=1\"><meta http-equiv=\"Content-Security-Policy\" "
                       "content=\"default-src 'none'; script-src 'nonce-bm9uY2U='; style-src 'unsafe-inline'; "
                       "img-src data: blob:; media-src data: blob:; font-src data:; connect-src 'none'; "
                       "form-action 'none'; frame-src 'none'; child-src 'none'; object-src 'none'; "
                       "base-uri 'none'\"><style>"));
  const platform::HtmlDocument document = platform::HtmlDocument::parse(html);
  const auto scripts = document.root().querySelectorAll("script");
  ASSERT_EQ(scripts.size(), 1u);
  // Equal to the nonce in the policy above, which is what allows this script to run while others
  // are blocked.
  EXPECT_EQ(*scripts[0]->attribute("nonce"), "bm9uY2U=");
  EXPECT_EQ(scripts[0]->textContent(), summaryHeightScript());
  const platform::HtmlNode* root = document.root().querySelector("div#__summary_root");
  ASSERT_NE(root, nullptr);
  // The fragment's script and handler are gone and the link is kept. Serializing adds the quotes
  // around the address.
  EXPECT_EQ(platform::HtmlDocument::serializeChildren(*root), "<h2>T</h2><a href=\"https://x.test\">l</a>");
  // The height script comes first in the body, ahead of the summary root, so it cannot count on
  // the root existing when it starts.
  EXPECT_EQ(document.documentChild("body")->children().front().get(), scripts[0]);
}

TEST(SummaryHtmlDocumentTest, AScrollingDocumentRunsNoScriptAtAll) {
  // A nonce is passed but must not matter: the policy blocks scripts outright and no script tag is
  // written.
  const std::string html = summaryHtmlDocument(lightStyle(), "<p>x</p>", false, 12, "unused");
  EXPECT_NE(html.find("script-src 'none'"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_NE(html.find("#__summary_root{padding:12px}"), std::string::npos);
}

TEST(SummaryHtmlDocumentTest, WritesColoursAsRgbaWithThreeDecimals) {
  EXPECT_EQ(cssColor(kWhite, 0.8), "rgba(255,255,255,0.800)");
  // Without an opacity argument the colour's own alpha is used: 0x80 is 128, and 128 / 255 is
  // 0.502.
  EXPECT_EQ(cssColor(Color{0x80102030}), "rgba(16,32,48,0.502)");
  // Rounded to three decimals, 0.0005 becomes 0.001 and does not vanish to zero.
  EXPECT_EQ(cssColor(Color{0xFF102030}, 0.0005), "rgba(16,32,48,0.001)");
  EXPECT_EQ(cssColor(kTransparent), "rgba(0,0,0,0.000)");
}

// A fragment as received and the exact markup expected after cleaning. The label only names the
// case when it fails.
struct FragmentCase {
  const char* label;
  const char* fragment;
  const char* cleaned;
};

class SummaryFragmentTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(SummaryFragmentTest, CleansTheFragmentButKeepsWebLinks) {
  EXPECT_EQ(cleanSummaryFragment(GetParam().fragment), GetParam().cleaned)
      << GetParam().label << ": " << GetParam().fragment;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryFragmentTest,
    ::testing::Values(
        FragmentCase{"web and mail links stay",
                     "<a href='https://x.test/a?b=1&amp;c'>w</a><a href=mailto:a@x.test>m</a>",
                     "<a href=\"https://x.test/a?b=1&amp;c\">w</a><a href=\"mailto:a@x.test\">m</a>"},
        FragmentCase{"scripts and handlers go", "<p onclick=x>t</p><script>alert(1)</script><img src=x onerror=y>",
                     "<p>t</p><img>"},
        FragmentCase{"a script address goes however it is written",
                     "<a href='javascript:go()'>1</a><a href=' java&#9;script:go()'>2</a><a href='JAVASCRIPT:x'>3</a>",
                     "<a>1</a><a>2</a><a>3</a>"},
        FragmentCase{"blanks a browser ignores are dropped", "<a href=' ht&#10;tps://x.test/ '>l</a>",
                     "<a href=\"https://x.test/\">l</a>"},
        FragmentCase{"other schemes and relative links go",
                     "<a href=tel:123>t</a><a href=/x>r</a><a href=data:text/html,x>d</a>", "<a>t</a><a>r</a><a>d</a>"},
        FragmentCase{"only a elements keep a link", "<area href=https://x.test><div href=https://x.test>d</div>",
                     "<area><div>d</div>"},
        FragmentCase{"the class vocabulary and tables stay",
                     "<div class=scope-overview><table><tr><th>A</th></tr></table></div>",
                     "<div class=\"scope-overview\"><table><tbody><tr><th>A</th></tr></tbody></table></div>"}));

}  // namespace
}  // namespace tessarel
