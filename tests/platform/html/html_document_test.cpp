/*
 * Parses short pieces of HTML and mostly compares the text serialized back, which shows the whole
 * tree in one string. Two tables feed the parameterised tests, one for parsing and one for the
 * nesting bound, so a new case is a new row whose label is printed on failure. The remaining tests
 * look at nodes directly: selector lookup, moving a node, and the depth left after parsing a very
 * deep input.
 */
#include "platform/html/html_document.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::platform {
namespace {

// `serialized` is the exact text expected, including the html, head and body elements that the
// parser adds by itself.
struct RoundTripCase {
  const char* label;
  const char* input;
  const char* serialized;
};

class HtmlDocumentRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(HtmlDocumentRoundTripTest, SerialisesTheTreeTheHtml5RulesBuild) {
  EXPECT_EQ(HtmlDocument::parse(GetParam().input).serialize(), GetParam().serialized)
      << GetParam().label << ": " << GetParam().input;
}

// Some rows need the HTML5 rules to follow. In the misnested row `</b>` arrives while i is open,
// so i is closed inside b and opened again for y. In the table row x may not stand directly in a
// table, so it moves in front, and the row gains a tbody. In the last row `--!>` already ends the
// comment, so `b-->` becomes body text with its `>` escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlDocumentRoundTripTest,
    ::testing::Values(
        RoundTripCase{"implied elements", "hi", "<html><head></head><body>hi</body></html>"},
        RoundTripCase{"doctype kept by name", "<!DOCTYPE html><p>x",
                      "<!DOCTYPE html><html><head></head><body><p>x</p></body></html>"},
        RoundTripCase{"text and attributes escaped", "<p title='a\"&lt;'>1 &lt; 2 &amp; 3&nbsp;</p>",
                      "<html><head></head><body><p title=\"a&quot;&lt;\">1 &lt; 2 &amp; 3&nbsp;</p></body></html>"},
        RoundTripCase{"void elements have no end tag", "<br><img src=a>",
                      "<html><head></head><body><br><img src=\"a\"></body></html>"},
        RoundTripCase{"raw text stays raw", "<style>a>b{}</style>",
                      "<html><head><style>a>b{}</style></head><body></body></html>"},
        RoundTripCase{"misnested formatting is mended as browsers do", "<b><i>x</b>y</i>",
                      "<html><head></head><body><b><i>x</i></b><i>y</i></body></html>"},
        RoundTripCase{
            "svg names keep their case", "<svg viewbox='0 0 1 1'><foreignobject></foreignobject></svg>",
            "<html><head></head><body><svg viewBox=\"0 0 1 1\"><foreignObject></foreignObject></svg></body></html>"},
        RoundTripCase{"xlink attributes keep their prefix", "<svg><a xlink:href=x></a></svg>",
                      "<html><head></head><body><svg><a xlink:href=\"x\"></a></svg></body></html>"},
        RoundTripCase{"a table moves stray text out", "<table>x<tr><td>1</table>",
                      "<html><head></head><body>x<table><tbody><tr><td>1</td></tr></tbody></table></body></html>"},
        RoundTripCase{"a comment that would end early is left out", "<!--a--!>b-->",
                      "<!--a--><html><head></head><body>b--&gt;</body></html>"}));

TEST(HtmlDocumentTest, ParsesAFragmentAsTheContentOfADiv) {
  // No html, head or body is added around a fragment. The td tags are dropped outside a table, so
  // b joins the text a, while title stays where it was written.
  const HtmlDocument fragment = HtmlDocument::parseFragment("<style>p{}</style><p>a<td>b</td><title>t</title>");
  EXPECT_EQ(fragment.serialize(), "<style>p{}</style><p>ab<title>t</title></p>");
  EXPECT_EQ(fragment.documentElement()->tag(), "style");
  EXPECT_EQ(HtmlDocument::parseFragment("").serialize(), "");
}

TEST(HtmlDocumentTest, MatchesCompoundSelectorsInDocumentOrder) {
  const HtmlDocument document = HtmlDocument::parse(
      "<div class='tab on' data-panel=a id=t1></div><section class=panel id=a></section>"
      "<section class='panel'></section><div class=tab data-panel=b></div>");
  const auto tabs = document.root().querySelectorAll(".tab[data-panel]");
  // Stops the test here on a wrong count, because the lines below index both entries.
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_EQ(*tabs[0]->attribute("id"), "t1");
  // Both sections have the class, but only the first has an id, so one is left.
  EXPECT_EQ(document.root().querySelectorAll("section.panel[id]").size(), 1u);
  EXPECT_EQ(document.root().querySelector("#t1"), tabs[0]);
  EXPECT_EQ(document.root().querySelector("[data-panel=b]"), tabs[1]);
  // The classes are named in the reverse of their order in the attribute `tab on`, and still
  // match.
  EXPECT_EQ(document.root().querySelector("div.on.tab"), tabs[0]);
  EXPECT_EQ(document.root().querySelector("#missing"), nullptr);
}

TEST(HtmlDocumentTest, RefusesSelectorsOutsideTheCompoundForm) {
  const HtmlDocument document = HtmlDocument::parse("<div class=a><p class=b></p></div>");
  // The markup has a p as the first child of a div, so `div p`, `div > p` and `p:first-child`
  // would find a node if they were understood. Null therefore shows a refusal, not a lack of
  // matches.
  for (const char* selector : {"div p", "div > p", "[class", ".", "p:first-child", "a,b"}) {
    EXPECT_EQ(document.root().querySelector(selector), nullptr) << selector;
  }
}

TEST(HtmlDocumentTest, EditsTheTreeAndKeepsParentsRight) {
  HtmlDocument document = HtmlDocument::parse("<p id=a>x</p><p id=b>y</p>");
  HtmlNode* body = document.documentChild("body");
  ASSERT_NE(body, nullptr);
  // detach gives the ownership of the node to the caller, and insertChild takes it over again.
  std::unique_ptr<HtmlNode> moved = body->querySelector("#b")->detach();
  body->insertChild(0, std::move(moved));
  // The attribute was written `id`, so removing `ID` also checks that the case of the name is
  // ignored.
  body->querySelector("#a")->removeAttribute("ID");
  EXPECT_EQ(HtmlDocument::serializeChildren(*body), "<p id=\"b\">y</p><p>x</p>");
  EXPECT_EQ(body->children()[0]->parent(), body);
  EXPECT_EQ(body->textContent(), "yx");
}

TEST(HtmlDocumentTest, BoundsTheNestingDepthBeforeParsing) {
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<div>";
  deep += "x";
  for (int i = 0; i < 100000; ++i) deep += "</div>";
  const HtmlDocument document = HtmlDocument::parse(deep);
  std::size_t depth = 0;
  // Goes down the first children and counts one step per level. With a bound of 2 it would pass
  // div, div and x, which makes 3, hence the bound plus one below.
  for (const HtmlNode* node = document.root().querySelector("body"); node && !node->children().empty();
       node = node->children().front().get()) {
    ++depth;
  }
  EXPECT_EQ(depth, kMaxHtmlNestingDepth + 1);  // the divs and the text below the last
  EXPECT_EQ(document.root().textContent(), "x");
}

struct DepthCase {
  const char* label;
  const char* input;
  const char* bounded;
};

class HtmlNestingDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(HtmlNestingDepthTest, DropsOnlyTagsBeyondTheBound) {
  // The bound is 2 in each case. In `<a><b><c><d>x` a and b fill both levels, so c and d go
  // together with their end tags, and x stays.
  EXPECT_EQ(boundHtmlNestingDepth(GetParam().input, 2), GetParam().bounded)
      << GetParam().label << ": " << GetParam().input;
}

// In the svg row svg and g fill both levels, and the self-closed paths add none. In the last row
// the quoted `>` does not end the tag of b, so c is a third level and its whole tag goes; ending
// it at the first `>` would leave a piece of it in the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlNestingDepthTest,
    ::testing::Values(DepthCase{"within the bound", "<a><b>x</b></a>", "<a><b>x</b></a>"},
                      DepthCase{"beyond the bound", "<a><b><c><d>x</d></c></b></a>", "<a><b>x</b></a>"},
                      DepthCase{"siblings are not depth", "<a></a><a></a><a></a>", "<a></a><a></a><a></a>"},
                      DepthCase{"optional end tags are not counted", "<ul><li><li><li><p><p>",
                                "<ul><li><li><li><p><p>"},
                      DepthCase{"self-closing counts only outside svg", "<svg><g><path/><path/></g></svg>",
                                "<svg><g><path/><path/></g></svg>"},
                      DepthCase{"tags inside scripts and comments are text", "<a><script><b><c></script><!--<b><c>-->",
                                "<a><script><b><c></script><!--<b><c>-->"},
                      DepthCase{"quoted greater-than signs stay in the tag", "<a><b title='>'><c title=\">\">x",
                                "<a><b title='>'>x"}));

}  // namespace
}  // namespace tessarel::platform
