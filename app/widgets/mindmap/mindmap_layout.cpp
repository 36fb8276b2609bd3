/*
 * Measures the labels and gives every chip of the tree its place. build() flattens the tree
 * recursively into one pre-order array, with children as indices and a parallel list of depths.
 * computeMindmapLayout() then needs no recursion: walking the array backwards meets children
 * before parents and yields subtree heights, walking it forwards meets parents first and yields
 * positions. The Pango layout made while measuring travels with its node, so painting uses the
 * same line breaks.
 */
#include "app/widgets/mindmap/mindmap_layout.h"

#include <pango/pangocairo.h>
#include <pangomm/context.h>
#include <pangomm/init.h>

#include <algorithm>

namespace tessarel {
namespace {

// Totals for both sides together. MindmapPainter::paint() places labels at half of them, 12 and 8,
// or 16 and 12 for the root with its extra 8, so a change here needs one there.
constexpr double kChipPaddingX = 24;
constexpr double kChipPaddingY = 16;
constexpr double kRootExtra = 8;
constexpr double kColumnGap = 32;
constexpr double kSiblingGap = 12;

// The one context the labels are measured in, and so laid out for painting: Cairo's font map, on the main loop.
const Glib::RefPtr<Pango::Context>& measuringContext() {
  static const Glib::RefPtr<Pango::Context> context = [] {
    // The wrappers may be asked for before the toolkit started (a painter drawn on an image).
    Pango::init();
    // Returns a new reference, which Glib::wrap() takes over, so nothing has to release it here.
    PangoContext* created = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(created, 96);
    return Glib::wrap(created);
  }();
  return context;
}

std::size_t build(MindmapLayout& layout, std::vector<int>& depths, const MindmapNode& node, int depth, Color color,
                  bool root, const MindmapLayoutEngine& engine) {
  const MindmapLayoutEngine::Chip chip = engine.measureChip(node, root);
  // Pushed before the children are visited, which gives the pre-order the passes below rely on.
  // The node's address is stored, so the caller's tree must stay in place.
  layout.nodes.push_back({&node, 0, 0, chip.size.width, chip.size.height, color, root, {}, chip.label});
  depths.push_back(depth);
  const std::size_t index = layout.nodes.size() - 1;
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    // The root's children take the palette in turn, the ninth starting over with the first colour
    // (8 % 8 = 0); deeper nodes inherit their branch's colour.
    const Color childColor = root ? engine.palette()[i % engine.palette().size()] : color;
    const std::size_t child = build(layout, depths, node.children[i], depth + 1, childColor, false, engine);
    // Looked up again by index, since the recursive call grows the vector and may move its
    // elements.
    layout.nodes[index].children.push_back(child);
  }
  return index;
}

}  // namespace

std::array<Color, 8> branchPalette(const AppSemanticColors& palette) {
  return {palette.blue, palette.orange,     palette.emerald, palette.violet, palette.typeGeneralWork,
          palette.red,  palette.typeTender, palette.amber};
}

MindmapLayoutEngine::MindmapLayoutEngine(double textScaling, std::array<Color, 8> palette, Color onSurface,
                                         Measure measure)
    : textScaling_(textScaling), palette_(palette), onSurface_(onSurface), measure_(std::move(measure)) {}

MindmapLayoutEngine::Measured MindmapLayoutEngine::measureWithPango(const std::string& label, bool root,
                                                                    double textScaling, const std::string& fontFamily) {
  Glib::RefPtr<Pango::Layout> layout = Pango::Layout::create(measuringContext());
  Pango::FontDescription font;
  if (!fontFamily.empty()) font.set_family(fontFamily);
  font.set_absolute_size((root ? kRootFontSize : kFontSize) * textScaling * PANGO_SCALE);
  font.set_weight(root ? Pango::WEIGHT_BOLD : Pango::WEIGHT_NORMAL);
  layout->set_font_description(font);
  // The wrap width is not multiplied by the text scaling: larger text breaks into more lines
  // instead of widening the chip past the limit.
  layout->set_width(static_cast<int>(kWrapWidth * PANGO_SCALE));
  layout->set_wrap(Pango::WRAP_WORD_CHAR);
  layout->set_text(label);
  Pango::Rectangle ink, logical;
  // The logical extents cover the full line height, so a chip's height does not depend on which
  // letters its label has.
  layout->get_extents(ink, logical);
  return {{logical.get_width() / double(PANGO_SCALE), logical.get_height() / double(PANGO_SCALE)}, layout};
}

// A text of 100 by 20 gives a chip of 124 by 36, or 132 by 44 for the root. Without a measuring
// function Pango measures in the default family.
MindmapLayoutEngine::Chip MindmapLayoutEngine::measureChip(const MindmapNode& node, bool root) const {
  const Measured measured = measure_ ? measure_(node.label, root) : measureWithPango(node.label, root, textScaling_);
  const double extra = root ? kRootExtra : 0;
  return {{measured.text.width + kChipPaddingX + extra, measured.text.height + kChipPaddingY + extra}, measured.layout};
}

std::shared_ptr<const MindmapLayout> computeMindmapLayout(const MindmapNode& root, const MindmapLayoutEngine& engine) {
  auto layout = std::make_shared<MindmapLayout>();
  std::vector<int> depths;
  build(*layout, depths, root, 0, engine.palette()[0], true, engine);
  std::vector<MindmapLayoutNode>& nodes = layout->nodes;

  // One column per depth, as wide as its widest chip.
  const int deepest = *std::max_element(depths.begin(), depths.end());
  std::vector<double> widest(static_cast<std::size_t>(deepest) + 1, 0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    double& column = widest[static_cast<std::size_t>(depths[i])];
    column = std::max(column, nodes[i].width);
  }
  std::vector<double> columnX(widest.size(), 0);
  // With a root 132 wide and a second column 124 wide, the columns start at 0, 164 and 320.
  for (std::size_t d = 1; d < widest.size(); ++d) columnX[d] = columnX[d - 1] + widest[d - 1] + kColumnGap;

  // Subtree heights, children before parents: the reverse of pre-order.
  std::vector<double> subtree(nodes.size(), 0);
  // The index is tested before it is decremented, so the unsigned counter stops after 0 without
  // wrapping round.
  for (std::size_t i = nodes.size(); i-- > 0;) {
    const MindmapLayoutNode& node = nodes[i];
    if (node.children.empty()) {
      subtree[i] = node.height;
      continue;
    }
    double block = kSiblingGap * static_cast<double>(node.children.size() - 1);
    for (std::size_t child : node.children) block += subtree[child];
    // Two leaves 36 high make a block of 36 + 12 + 36 = 84, which outweighs a parent 44 high.
    subtree[i] = std::max(node.height, block);
  }

  // Tops, parents before children: pre-order.
  std::vector<double> top(nodes.size(), 0);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    MindmapLayoutNode& node = nodes[i];
    node.x = columnX[static_cast<std::size_t>(depths[i])];
    // In that example the parent's y is (84 - 44) / 2 = 20 and the children's tops are 0 and 48,
    // so its centre, 42, is midway between theirs, 18 and 66.
    node.y = top[i] + (subtree[i] - node.height) / 2;
    if (node.children.empty()) continue;
    double block = kSiblingGap * static_cast<double>(node.children.size() - 1);
    for (std::size_t child : node.children) block += subtree[child];
    // Matters when the chip is taller than its children's block: beside a parent 60 high, a single
    // child 36 high starts 12 down.
    double running = top[i] + (subtree[i] - block) / 2;
    for (std::size_t child : node.children) {
      top[child] = running;
      running += subtree[child] + kSiblingGap;
    }
  }

  // No x or y is negative, so the far edges alone give the content size.
  for (const MindmapLayoutNode& node : nodes) {
    layout->content.width = std::max(layout->content.width, node.x + node.width);
    layout->content.height = std::max(layout->content.height, node.y + node.height);
  }
  return layout;
}

}  // namespace tessarel
