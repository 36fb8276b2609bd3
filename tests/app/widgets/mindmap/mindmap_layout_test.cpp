/*
 * Lays out small trees with computeMindmapLayout and compares chip positions, sizes, child links
 * and colours with values worked out by hand. The geometry and colour tests hand the engine a
 * lambda in place of real text measurement, so their numbers do not depend on the installed fonts;
 * the Pango test measures real text. The resulting chips form one flat list, depth first with a
 * parent before its children, and links between them are indices into that list.
 */
#include "app/widgets/mindmap/mindmap_layout.h"

#include <gtest/gtest.h>

namespace tessarel {
namespace {

MindmapNode node(std::string label, std::vector<MindmapNode> children = {}) {
  return {std::move(label), std::move(children)};
}

const std::array<Color, 8> kPalette = branchPalette(AppSemanticColors::light());

// Labels 10 wide per character and 20 high, whatever the font: sizes that can be worked by hand.
MindmapLayoutEngine handMeasured() {
  // The flag is ignored, so the root's label measures like any other and the padding alone sets
  // the root apart: one letter gives a chip of 42 by 44 for the root and 34 by 36 elsewhere.
  return MindmapLayoutEngine(1.0, kPalette, kBlack, [](const std::string& label, bool) {
    return MindmapLayoutEngine::Measured{{10.0 * static_cast<double>(label.size()), 20.0}, {}};
  });
}

struct Chip {
  const char* label;
  double x, y, width, height;
};

TEST(MindmapLayoutTest, ColumnsChipsAndSubtreesHaveTheirExactGeometry) {
  const MindmapNode root = node("R", {node("A", {node("A1"), node("A2")}), node("B")});
  const std::shared_ptr<const MindmapLayout> layout = computeMindmapLayout(root, handMeasured());
  // R: 10 + 24 + 8 by 20 + 16 + 8. Columns: 0; 42 + 32 = 74; 74 + 34 + 32 = 140. Subtrees: A 36 + 12 + 36 = 84,
  // R 84 + 12 + 36 = 132. R sits at (132 - 44) / 2, A at (84 - 36) / 2, B below A's 84 and the gap of 12.
  const Chip expected[] = {
      {"R", 0, 44, 42, 44},    {"A", 74, 24, 34, 36}, {"A1", 140, 0, 44, 36},
      {"A2", 140, 48, 44, 36}, {"B", 74, 96, 34, 36},
  };
  // This has to stop the test on a mismatch, because the loop below indexes the expected array by
  // the layout's node count.
  ASSERT_EQ(layout->nodes.size(), std::size(expected));
  for (std::size_t i = 0; i < layout->nodes.size(); ++i) {
    const MindmapLayoutNode& chip = layout->nodes[i];
    EXPECT_EQ(chip.node->label, expected[i].label) << i;
    EXPECT_DOUBLE_EQ(chip.x, expected[i].x) << expected[i].label;
    EXPECT_DOUBLE_EQ(chip.y, expected[i].y) << expected[i].label;
    EXPECT_DOUBLE_EQ(chip.width, expected[i].width) << expected[i].label;
    EXPECT_DOUBLE_EQ(chip.height, expected[i].height) << expected[i].label;
  }
  EXPECT_TRUE(layout->nodes[0].isRoot);
  EXPECT_FALSE(layout->nodes[1].isRoot);
  // A's subtree takes indices 1 to 3, so B, though the root's second child, is found at 4.
  EXPECT_EQ(layout->nodes[0].children, (std::vector<std::size_t>{1, 4}));
  EXPECT_EQ(layout->nodes[1].children, (std::vector<std::size_t>{2, 3}));
  // The right edge of A1 and A2 gives the width, 140 + 44 = 184. The canvas adds 32 in each
  // direction: 184 + 32 = 216 and 132 + 32 = 164.
  EXPECT_EQ(layout->content, (MindmapSize{184, 132}));
  EXPECT_EQ(layout->canvas(), (MindmapSize{216, 164}));
}

TEST(MindmapLayoutTest, AChipTallerThanItsChildrenCentresThem) {
  // P's label is 100 high and becomes a chip of 100 + 16 = 116, more than its child needs, so here
  // the chip and not the children sets the height of the subtree.
  const MindmapLayoutEngine tall(1.0, kPalette, kBlack, [](const std::string& label, bool) {
    return MindmapLayoutEngine::Measured{{10, label == "P" ? 100.0 : 20.0}, {}};
  });
  const MindmapNode root = node("R", {node("P", {node("c")})});
  const std::shared_ptr<const MindmapLayout> layout = computeMindmapLayout(root, tall);
  // P is 116 high, its one child 36: the child's block starts (116 - 36) / 2 down.
  EXPECT_DOUBLE_EQ(layout->nodes[1].y, 0);
  // Positions are absolute, not relative to the parent; the 40 is P's own 0 plus the offset of 40.
  EXPECT_DOUBLE_EQ(layout->nodes[2].y, 40);
  EXPECT_DOUBLE_EQ(layout->nodes[0].y, (116 - 44) / 2.0);
}

TEST(MindmapLayoutTest, RootChildrenTakeThePaletteInTurnAndDeeperNodesInherit) {
  MindmapNode root = node("R");
  // Nine children for eight colours, so that the last one has to wrap round: 8 % 8 = 0. Each has a
  // child of its own to show that the colour is passed down.
  for (int i = 0; i < 9; ++i) root.children.push_back(node("c" + std::to_string(i), {node("g")}));
  const std::shared_ptr<const MindmapLayout> layout = computeMindmapLayout(root, handMeasured());
  EXPECT_EQ(layout->nodes[0].color, kPalette[0]);
  for (std::size_t i = 0; i < 9; ++i) {
    // The grandchildren lie between the children in the flat list, so the child's index is taken
    // from the root's links and is not simply i + 1.
    const std::size_t child = layout->nodes[0].children[i];
    EXPECT_EQ(layout->nodes[child].color, kPalette[i % 8]) << i;
    EXPECT_EQ(layout->nodes[layout->nodes[child].children[0]].color, kPalette[i % 8]) << i;
  }
  EXPECT_EQ(layout->nodes[layout->nodes[0].children[8]].color, AppSemanticColors::light().blue)
      << "the ninth is blue again";
}

TEST(MindmapLayoutTest, TheBranchPaletteInItsOrder) {
  const std::array<Color, 8> expected = {Color{0xFF3B82F6}, Color{0xFFF97316}, Color{0xFF10B981}, Color{0xFF8B5CF6},
                                         Color{0xFF009688}, Color{0xFFEF4444}, Color{0xFF3F51B5}, Color{0xFFF59E0B}};
  EXPECT_EQ(kPalette, expected);
  const std::array<Color, 8> dark = branchPalette(AppSemanticColors::dark());
  // The dark palette must match entry by entry, so that a branch keeps its place in the order, and
  // with it its hue, when the theme changes.
  for (std::size_t i = 0; i < dark.size(); ++i) EXPECT_EQ(dark[i], AppSemanticColors::lighten(expected[i])) << i;
}

TEST(MindmapLayoutTest, PangoWrapsLabelsAtOneHundredAndEightyAndBoldensTheRoot) {
  const auto plain = MindmapLayoutEngine::measureWithPango("Gutters", false, 1.0);
  const auto root = MindmapLayoutEngine::measureWithPango("Gutters", true, 1.0);
  EXPECT_GT(root.text.width, plain.text.width);
  EXPECT_GT(root.text.height, plain.text.height);
  // The line count is read through this pointer next, so an empty one has to end the test here.
  ASSERT_TRUE(plain.layout);
  EXPECT_EQ(plain.layout->get_line_count(), 1);

  const std::string longLabel = "Replace the flashing along the whole north facing roof edge and the valley";
  const auto wrapped = MindmapLayoutEngine::measureWithPango(longLabel, false, 1.0);
  EXPECT_LE(wrapped.text.width, 180);
  EXPECT_GT(wrapped.layout->get_line_count(), 1);
  // The height should be that of one line times the number of lines; the 2 leaves room for
  // rounding.
  EXPECT_NEAR(wrapped.text.height, plain.text.height * wrapped.layout->get_line_count(), 2);

  const auto scaled = MindmapLayoutEngine::measureWithPango("Gutters", false, 1.5);
  // Glyph widths need not grow in exact proportion to the font size, hence 15 percent of slack
  // around one and a half times the width.
  EXPECT_NEAR(scaled.text.width, plain.text.width * 1.5, plain.text.width * 0.15);

  // With no measuring function given, the engine's chips have to agree with measureWithPango,
  // which the sums below rely on.
  const MindmapLayoutEngine engine(1.0, kPalette, kBlack);
  const MindmapLayoutEngine::Chip chip = engine.measureChip(node(longLabel), false);
  // The padding is 24 by 16 for an ordinary chip and 32 by 24 for the root, the same extra 8 each
  // way as in the hand-worked geometry.
  EXPECT_DOUBLE_EQ(chip.size.width, wrapped.text.width + 24);
  EXPECT_DOUBLE_EQ(chip.size.height, wrapped.text.height + 16);
  const MindmapLayoutEngine::Chip rootChip = engine.measureChip(node("Gutters"), true);
  EXPECT_DOUBLE_EQ(rootChip.size.width, root.text.width + 32);
  EXPECT_DOUBLE_EQ(rootChip.size.height, root.text.height + 24);
}

}  // namespace
}  // namespace tessarel
