#include "shared/src/widgets/styled_markup.h"

#include <gtest/gtest.h>

#include <pango/pango.h>

#include <string>

namespace tessarel {
namespace {

TEST(StyledMarkupTest, StyledTextEscapesItsTextAndDropsTheColoursOpacity) {
  const std::string markup = styledText("a & <b>", TextStyle{.fontSize = 16, .fontWeight = 600}, Color(0x80FF0000));
  EXPECT_EQ(markup, "<span foreground=\"#FF0000\" font_size=\"12288\" weight=\"600\">a &amp; &lt;b&gt;</span>");
  EXPECT_TRUE(pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr));
}

}  // namespace
}  // namespace tessarel
