#include "shared/src/widgets/pango_markup.h"

#include <gtest/gtest.h>

#include <pango/pango.h>

#include <string>

namespace tessarel {
namespace {

bool parsesAsMarkup(const std::string& markup) {
  return pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr);
}

TEST(PangoMarkupTest, MarkdownBecomesStyledTextThatPangoAccepts) {
  const MarkdownMarkupStyle style{.linkColor = Color(0xFF112233), .codeBackground = Color(0xFFEEEEEE)};
  struct Case {
    std::string markdown;
    std::string markup;
  };
  const Case cases[] = {
      {"Plain text", "Plain text"},
      {"**bold** and *italic*", "<b>bold</b> and <i>italic</i>"},
      {"`a < b`", "<tt><span background=\"#EEEEEE\">a &lt; b</span></tt>"},
      {"~~gone~~", "<s>gone</s>"},
      {"[site](https://example.com) & more",
       "<span foreground=\"#112233\" underline=\"single\">site</span> &amp; more"},
      {"<b>raw</b> html", "&lt;b&gt;raw&lt;/b&gt; html"},
      {"- one\n- two", "• one\n• two"},
      {"1. first\n2. second", "1. first\n2. second"},
      {"para one\n\npara two", "para one\n\npara two"},
      {"line\nwrapped", "line wrapped"},
      {"## Heading\ntext", "<span size=\"large\" weight=\"bold\">Heading</span>\n\ntext"},
      {"&copy; &#65;", "&amp;copy; A"},
  };
  for (const Case& each : cases) {
    const std::string markup = markdownToPangoMarkup(each.markdown, style);
    EXPECT_EQ(markup, each.markup) << each.markdown;
    EXPECT_TRUE(parsesAsMarkup(markup)) << markup;
  }
}

}  // namespace
}  // namespace tessarel
