/*
 * Checks the conversion of Markdown to Pango markup and to plain text with tables of input and
 * exact expected output. The markup results are also run through Pango's own parser, so a case
 * fails both when the text differs and when Pango would refuse it.
 */
#include "shared/src/widgets/pango_markup.h"

#include <gtest/gtest.h>

#include <pango/pango.h>

#include <regex>
#include <string>

namespace tessarel::pango_markup_test {
namespace {

// With null for the outputs, the parser only reports whether the markup is well formed; -1 tells
// it that the string ends at its null byte.
bool parsesAsMarkup(const std::string& markup) {
  return pango_parse_markup(markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr);
}

// A label takes <a href> itself and hands the rest to Pango.
std::string withoutLinkElements(const std::string& markup) {
  // The pattern reads a target up to the next double quote, so it relies on quotes inside a target
  // being escaped as &quot;.
  return std::regex_replace(markup, std::regex(R"(<a href="[^"]*">|</a>)"), "");
}

TEST(PangoMarkupTest, MarkdownBecomesStyledTextThatPangoAccepts) {
  // The expected colours have six digits: 0xFF112233 appears as #112233, without its leading alpha
  // byte.
  const MarkdownMarkupStyle style{.linkColor = Color(0xFF112233), .codeBackground = Color(0xFFEEEEEE)};
  struct Case {
    std::string markdown;
    std::string markup;
  };
  // Text that looks like HTML has to come out escaped, or Pango would take it for markup. A named
  // entity keeps its letters behind an escaped ampersand, because Pango's parser knows few names,
  // while the numeric &#65; is decoded to A.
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

TEST(PangoMarkupTest, TheGithubFlavourAddsTaskListsAndBareAddressesAndLinksCanCarryTheirTargets) {
  const MarkdownMarkupStyle chat{.linkColor = Color(0xFF112233),
                                 .codeBackground = Color(0xFFEEEEEE),
                                 .githubFlavoured = true,
                                 .linkTargets = true};
  // The styling sits inside the link element, so it is the same for each link and only the target
  // in front of it differs.
  const std::string look = "<span foreground=\"#112233\" underline=\"single\">";
  struct Case {
    std::string markdown;
    std::string markup;
  };
  const Case cases[] = {
      {"- [ ] open\n- [x] done", "• ☐ open\n• ☑ done"},
      {"see https://example.com now",
       "see <a href=\"https://example.com\">" + look + "https://example.com</span></a> now"},
      {"[Insurer instructions, p. 1](citation:?type=assessment_file&file=f1&page=1)",
       "<a href=\"citation:?type=assessment_file&amp;file=f1&amp;page=1\">" + look +
           "Insurer instructions, p. 1</span></a>"},
      {"[x](\"><b>y</b>)", "<a href=\"&quot;&gt;&lt;b&gt;y&lt;/b&gt;\">" + look + "x</span></a>"},  // stays escaped
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
  };
  for (const Case& each : cases) {
    const std::string markup = markdownToPangoMarkup(each.markdown, chat);
    EXPECT_EQ(markup, each.markup) << each.markdown;
    // Pango does not know the link element, so it is removed before the parse; what is left must
    // be valid without it.
    EXPECT_TRUE(parsesAsMarkup(withoutLinkElements(markup))) << markup;
  }
  EXPECT_EQ(markdownToPangoMarkup("- [ ] open"), "• [ ] open") << "plain CommonMark by default";
}

TEST(PangoMarkupTest, ThePlainTextIsWhatAReaderSeesWithoutTheMarks) {
  // Plain text is not escaped: the ampersand and the raw <b> tags come out as typed, and a link
  // leaves its text without the target.
  const struct {
    const char* markdown;
    const char* plain;
  } cases[] = {
      {"Check the **gutters** first.", "Check the gutters first."},
      {"*Ladder* in the `van` & <b>shed</b>", "Ladder in the van & <b>shed</b>"},
      {"[Supplier](https://example.test) ~~old~~", "Supplier old"},
      {"plain", "plain"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(markdownToPlainText(c.markdown), c.plain) << c.markdown;
}

}  // namespace
}  // namespace tessarel::pango_markup_test
