#include "app/widgets/summary_html/summary_html_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel {
namespace {

TEST(SummaryHtmlDocumentTest, WritesColoursAsRgbaWithThreeDecimals) {
  EXPECT_EQ(cssColor(kWhite, 0.8), "rgba(255,255,255,0.800)");
  EXPECT_EQ(cssColor(Color{0x80102030}), "rgba(16,32,48,0.502)");
  EXPECT_EQ(cssColor(Color{0xFF102030}, 0.0005), "rgba(16,32,48,0.001)");
  EXPECT_EQ(cssColor(kTransparent), "rgba(0,0,0,0.000)");
}

struct FragmentCase {
  const char* label;
  const char* fragment;
  const char* cleaned;
};

class SummaryFragmentTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(SummaryFragmentTest, CleansTheFragmentButKeepsWebLinks) {
  EXPECT_EQ(cleanSummaryFragment(GetParam().fragment), GetParam().cleaned) << GetParam().fragment;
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
                     "<div class=\"scope-overview\"><table><tbody><tr><th>A</th></tr></tbody></table></div>"}),
    [](const auto& info) {
      std::string name;
      for (const char* c = info.param.label; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

}  // namespace
}  // namespace tessarel
