/*
 * Reads mind map text into trees of MindmapNode and compares them with trees built by hand. Two
 * tables share one parameterised test, one for text that gives a map and one for text that gives
 * none. Further tests cover the text of a single node and the limit on nesting, where
 * doParseMindmap throws and parseMindmap turns the same failure into a log record and an empty
 * result.
 */
#include "app/widgets/mindmap/mindmap_parser.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel {
namespace {

MindmapNode mindmapParserNode(std::string label, std::vector<MindmapNode> children = {}) {
  return {std::move(label), std::move(children)};
}

// Writes the label and then the children in brackets, calling itself for each child: the site
// visit tree comes out as "Site visit(Roof(Flashing), Walls)".
void PrintTo(const MindmapNode& n, std::ostream* out) {
  *out << n.label;
  if (n.children.empty()) return;
  *out << "(";
  for (std::size_t i = 0; i < n.children.size(); ++i) {
    if (i > 0) *out << ", ";
    PrintTo(n.children[i], out);
  }
  *out << ")";
}

// An empty map means that the text must be refused.
struct ParseCase {
  const char* name;
  const char* text;
  std::optional<MindmapNode> map;
};

// GoogleTest picks this overload up for the parameter, so a failing case is reported by its name
// instead of as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class MindmapParserTest : public testing::TestWithParam<ParseCase> {};

TEST_P(MindmapParserTest, ReadsTheTree) {
  const std::optional<MindmapNode> parsed = parseMindmap(GetParam().text);
  // Once both sides are known to agree, checking the parsed one is enough to dereference both
  // below.
  ASSERT_EQ(parsed.has_value(), GetParam().map.has_value()) << GetParam().text;
  if (parsed) {
    EXPECT_EQ(*parsed, *GetParam().map) << GetParam().text;
  }
}

// Indentation counts relative to the other nodes. A line no deeper than the root still goes under
// it, as there can be only one root: in the A, A1, B, B1 case B becomes A's last child and B1
// hangs below B. In the first tab case the root, the tab and the two blanks all stand at 2, which
// makes A and B siblings under the root.
const ParseCase kMaps[] = {
    {"the site visit tree", "mindmap\n  root((Site visit))\n    Roof\n      Flashing\n    Walls",
     mindmapParserNode("Site visit",
                       {mindmapParserNode("Roof", {mindmapParserNode("Flashing")}), mindmapParserNode("Walls")})},
    {"a tab counts as two blanks", "mindmap\n  root\n\tA\n  B",
     mindmapParserNode("root", {mindmapParserNode("A"), mindmapParserNode("B")})},
    {"a tab deeper than a blank", "mindmap\n root\n\tA", mindmapParserNode("root", {mindmapParserNode("A")})},
    {"a second node at the smallest indentation is the root's last child", "mindmap\nA\n  A1\nB\n  B1",
     mindmapParserNode("A", {mindmapParserNode("A1"), mindmapParserNode("B", {mindmapParserNode("B1")})})},
    {"CR LF line ends", "mindmap\r\n  R\r\n    C\r\n", mindmapParserNode("R", {mindmapParserNode("C")})},
    {"a trailing icon directive goes", "mindmap\n  R\n    Roof ::icon(fa fa-home)",
     mindmapParserNode("R", {mindmapParserNode("Roof")})},
    {"a line of only an icon directive is dropped", "mindmap\n  R\n    A\n  ::icon(fa fa-book)\n    B",
     mindmapParserNode("R", {mindmapParserNode("A"), mindmapParserNode("B")})},
    {"comments anywhere, also before the header", "%% a note\nmindmap\n%% another\n  R\n    %% x\n    C",
     mindmapParserNode("R", {mindmapParserNode("C")})},
    {"blank lines are dropped", "\n\nmindmap\n\n  R\n\n    C\n", mindmapParserNode("R", {mindmapParserNode("C")})},
    {"a header in any case with text after it", "  MindMap something\n  R", mindmapParserNode("R")},
    {"ids other than root stay in the label", "mindmap\n  R\n    a[Label]",
     mindmapParserNode("R", {mindmapParserNode("a[Label]")})},
};

// Text that is no mind map.
const ParseCase kNotMaps[] = {
    {"a flowchart", "flowchart TD\n  A --> B", std::nullopt},
    {"a bare header", "mindmap", std::nullopt},
    {"a header with only comments and icons", "mindmap\n%% nothing\n  ::icon(x)", std::nullopt},
    {"blank text", "  \n\t\n", std::nullopt},
    {"a comment before a flowchart", "%% mindmap\nflowchart LR", std::nullopt},
};

// Both tables run through the same test body; the prefixes have to differ, as they become part of
// the test names.
INSTANTIATE_TEST_SUITE_P(Maps, MindmapParserTest, testing::ValuesIn(kMaps));
INSTANTIATE_TEST_SUITE_P(NotMaps, MindmapParserTest, testing::ValuesIn(kNotMaps));

struct LabelCase {
  const char* text;
  const char* label;
};

// Doubled brackets have to be recognised before single ones: "((Gutters))" taken as a single pair
// would leave "(Gutters)". Brackets that open outwards count as shapes too.
TEST(MindmapNodeTextTest, EveryShapeGivesTheTextInside) {
  // A shape with nothing inside is kept as the label, and so is one that is never closed. The word
  // root is dropped, in any case, only when a shape follows it: "root[]" gives "[]", while "root"
  // and "rooted" stay whole.
  for (const LabelCase& c :
       {LabelCase{"[Gutters]", "Gutters"}, LabelCase{"(Gutters)", "Gutters"}, LabelCase{"((Gutters))", "Gutters"},
        LabelCase{"))Gutters((", "Gutters"}, LabelCase{")Gutters(", "Gutters"}, LabelCase{"{{Gutters}}", "Gutters"},
        LabelCase{"root[Scope]", "Scope"}, LabelCase{"ROOT ((Scope))", "Scope"}, LabelCase{"[]", "[]"},
        LabelCase{"()", "()"}, LabelCase{"root[]", "[]"}, LabelCase{"root", "root"}, LabelCase{"rooted", "rooted"},
        LabelCase{"[half", "[half"}, LabelCase{"plain text", "plain text"}}) {
    EXPECT_EQ(parseMindmapNodeText(c.text), c.label) << c.text;
  }
}

TEST(MindmapParserFailureTest, NestingPastTheBoundIsLoggedAndGivesNoMap) {
  test::useTelemetryInThisTest();
  std::string text = "mindmap\n";
  // Each line is one blank deeper than the line before, so each node is the child of the previous
  // one. Counting from 0 up to and including the bound gives one node too many: 101 for the 100
  // levels in the message.
  for (int level = 0; level <= kMaxMindmapDepth; ++level) text += std::string(level, ' ') + "n\n";
  EXPECT_THROW((void)doParseMindmap(text), std::length_error);
  // The same text that made doParseMindmap throw must come back from here as an empty result, with
  // the reason left in the log.
  EXPECT_FALSE(parseMindmap(text).has_value());
  const Json* trace = test::lastTelemetryRecord("trace");
  // The record is dereferenced below, so a missing one has to stop the test.
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ((*trace)["message"], "MermaidMindmap: parse failed: nodes nested deeper than 100 levels");
  EXPECT_EQ((*trace)["level"], "warn");
}

TEST(MindmapParserFailureTest, NestingAtTheBoundIsAMap) {
  std::string text = "mindmap\n";
  // The loop ends one step earlier than in the test above, which makes the chain exactly as deep
  // as the bound allows.
  for (int level = 0; level < kMaxMindmapDepth; ++level) text += std::string(level, ' ') + "n\n";
  EXPECT_TRUE(parseMindmap(text).has_value());
}

}  // namespace
}  // namespace tessarel
