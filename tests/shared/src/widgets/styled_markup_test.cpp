/*
 * Checks the Pango markup built from text and a style, both as exact strings and by letting Pango
 * parse it. The exact strings fix the attribute order and the units; the parse shows that escaping
 * and byte repair leave markup Pango accepts.
 */
#include "shared/src/widgets/styled_markup.h"

#include <gtest/gtest.h>

#include <pango/pango.h>

#include <string>
#include <utility>

namespace tessarel::styled_markup_test {
namespace {

TEST(StyledMarkupTest, StyledTextEscapesItsTextAndDropsTheColoursOpacity) {
  // The size is given in pixels and written in 1024ths of a point: 16 px at 96 dpi is 12 pt, and
  // 12 * 1024 = 12288. The 0x80 alpha byte does not reach the foreground value.
  const std::string markup = styledText("a & <b>", TextStyle{.fontSize = 16, .fontWeight = 600}, Color(0x80FF0000));
  EXPECT_EQ(markup, "<span foreground=\"#FF0000\" font_size=\"12288\" weight=\"600\">a &amp; &lt;b&gt;</span>");
  EXPECT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr));
}

TEST(StyledMarkupTest, BytesThatAreNoUtf8StillMakeMarkupPangoReads) {
  // A lone E9 byte is not valid UTF-8 and would make the parse fail. It is replaced by U+FFFD, the
  // bytes EF BF BD.
  for (const std::string& markup : {styledText("caf\xE9.txt", TextStyle{.fontSize = 16}, Color(0xFF000000)),
                                    textSpan("caf\xE9.txt", SpanStyle{})}) {
    EXPECT_NE(markup.find("caf\xEF\xBF\xBD.txt"), std::string::npos) << markup;
    EXPECT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr)) << markup;
  }
}

TEST(StyledMarkupTest, ASpanSetsOnlyWhatItsStyleNames) {
  // Sizes here are already in points, so 12 gives 12288 directly. Letter spacing uses the same
  // unit and loses its fraction: 1.2 * 1024 = 1228.8 becomes 1228.
  const std::pair<SpanStyle, std::string> cases[] = {
      {{}, "<span>a &amp; b</span>"},
      {{.points = 12, .weight = 700}, "<span font_size=\"12288\" weight=\"700\">a &amp; b</span>"},
      {{.namedSize = "smaller", .weight = 600}, "<span font_size=\"smaller\" weight=\"600\">a &amp; b</span>"},
      {{.color = Color(0x40BA1A1A), .underline = true},
       "<span foreground=\"#BA1A1A\" underline=\"single\">a &amp; b</span>"},
      {{.letterSpacingPoints = 1.2, .lineHeight = 1.4},
       "<span letter_spacing=\"1228\" line_height=\"1.4\">a &amp; b</span>"},
  };
  for (const auto& [style, markup] : cases) {
    EXPECT_EQ(textSpan("a & b", style), markup);
    EXPECT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr)) << markup;
  }
}

}  // namespace
}  // namespace tessarel::styled_markup_test
