#pragma once

#include <pangomm/layout.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/mindmap/mindmap_parser.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/color.h"

namespace tessarel {

struct MindmapSize {
  double width = 0;
  double height = 0;
  friend bool operator==(const MindmapSize&, const MindmapSize&) = default;
};

// The eight branch colours, in order: blue, orange, emerald, violet, teal, red, indigo and amber of the semantic
// palette (teal and indigo are the palette's general-work and tender type colours, #009688 and #3F51B5).
[[nodiscard]] std::array<Color, 8> branchPalette(const AppSemanticColors& palette);

// One chip of the laid out map: logical pixels, origin at the map's top left.
struct MindmapLayoutNode {
  const MindmapNode* node = nullptr;
  double x = 0, y = 0, width = 0, height = 0;
  Color color;
  bool isRoot = false;
  std::vector<std::size_t> children;  // indices into the layout's nodes
  // The label as measured, which the painter draws; null when a test measured without Pango.
  Glib::RefPtr<Pango::Layout> label;
};

// The laid out map: the nodes in pre-order (a node, then its children's subtrees in order) and the content size.
// It refers to the root it was made from, which must outlive it.
struct MindmapLayout {
  std::vector<MindmapLayoutNode> nodes;
  MindmapSize content;
  // The content with 16 of margin on every side.
  [[nodiscard]] MindmapSize canvas() const { return {content.width + 32, content.height + 32}; }
};

// Measures chips: the label laid out left to right with the text scaling, wrapped at 180; the root's 14 and bold,
// the others 13. A chip is the widest line plus 24 wide and the text plus 16 high, the root 8 more each way.
class MindmapLayoutEngine {
 public:
  static constexpr double kWrapWidth = 180;
  static constexpr double kRootFontSize = 14;
  static constexpr double kFontSize = 13;

  struct Measured {
    MindmapSize text;
    Glib::RefPtr<Pango::Layout> layout;
  };
  // Lays out a label in its font: what tests replace to get exact sizes.
  using Measure = std::function<Measured(const std::string& label, bool root)>;

  MindmapLayoutEngine(double textScaling, std::array<Color, 8> palette, Color onSurface, Measure measure = {});

  [[nodiscard]] double textScaling() const { return textScaling_; }
  [[nodiscard]] const std::array<Color, 8>& palette() const { return palette_; }
  [[nodiscard]] Color onSurface() const { return onSurface_; }
  // The label's Pango layout (default measuring): `fontFamily` empty for the toolkit's default.
  [[nodiscard]] static Measured measureWithPango(const std::string& label, bool root, double textScaling,
                                                 const std::string& fontFamily = "");

  struct Chip {
    MindmapSize size;
    Glib::RefPtr<Pango::Layout> label;
  };
  [[nodiscard]] Chip measureChip(const MindmapNode& node, bool root) const;

 private:
  double textScaling_;
  std::array<Color, 8> palette_;
  Color onSurface_;
  Measure measure_;
};

// Lays the tree out left to right: one column per depth, each as wide as its widest chip and 32 from the next;
// every subtree centred on its children's block, children 12 apart.
[[nodiscard]] std::shared_ptr<const MindmapLayout> computeMindmapLayout(const MindmapNode& root,
                                                                        const MindmapLayoutEngine& engine);

}  // namespace tessarel
