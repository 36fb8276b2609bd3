/*
 * Paints maps into an in-memory Cairo image and reads single pixels back. The helper paint() lays
 * the tree out with real text measurement and runs the painter over the result; the tests then
 * take chip rectangles from that same layout to decide where to look, so no position is fixed in
 * advance. The last test paints nothing and only asks one painter whether it differs from another.
 */
#include "app/widgets/mindmap/mindmap_painter.h"

#include <cairomm/surface.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

MindmapNode mindmapPainterNode(std::string label, std::vector<MindmapNode> children = {}) {
  return {std::move(label), std::move(children)};
}

constexpr MindmapColors kColors{Color{0xFFD0E4FF}, Color{0xFF001D36}, Color{0xFF1A1C1E}};

struct Painted {
  MindmapNode root;
  std::shared_ptr<const MindmapLayout> layout;
  Cairo::RefPtr<Cairo::ImageSurface> image;
};

// The map painted on a white image of its content size.
Painted paint(MindmapNode root) {
  // The tree is moved in first, so that the layout is computed from the tree that the result holds
  // and not from the emptied parameter.
  Painted out{std::move(root), nullptr, {}};
  const MindmapLayoutEngine engine(1.0, branchPalette(AppSemanticColors::light()), kColors.onSurface);
  out.layout = computeMindmapLayout(out.root, engine);
  // The cast drops any fraction, so the extra pixel keeps the last partly covered column and row
  // inside the image: a content width of 100.6 gives 101.
  out.image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, static_cast<int>(out.layout->content.width) + 1,
                                          static_cast<int>(out.layout->content.height) + 1);
  const Cairo::RefPtr<Cairo::Context> cr = Cairo::Context::create(out.image);
  // A new ARGB32 image starts out transparent; the white ground gives the translucent wash and the
  // rounded corners a known colour to be compared with.
  cr->set_source_rgb(1, 1, 1);
  cr->paint();
  MindmapPainter(out.layout, kColors, 1.0).paint(cr);
  // Cairo may still hold back drawing, so the surface must be flushed before its pixels are read
  // directly.
  out.image->flush();
  return out;
}

Color pixel(const Painted& p, double x, double y) {
  return Color{test::pixelAt(p.image, static_cast<int>(x), static_cast<int>(y))};
}

// Each channel may be off by 3 of 255, which absorbs the rounding of blended colours. Alpha is not
// compared.
void expectNear(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.red(), expected.red(), 3) << what;
  EXPECT_NEAR(actual.green(), expected.green(), 3) << what;
  EXPECT_NEAR(actual.blue(), expected.blue(), 3) << what;
}

TEST(MindmapPainterTest, TheRootIsFilledInThePrimaryContainer) {
  const Painted p = paint(mindmapPainterNode("Site visit", {mindmapPainterNode("Roof")}));
  const MindmapLayoutNode& root = p.layout->nodes[0];
  expectNear(pixel(p, root.x + 4, root.y + root.height / 2), kColors.primaryContainer,
             "inside the root, left of its label");
  EXPECT_EQ(pixel(p, root.x, root.y).argb, 0xFFFFFFFF) << "the corner is rounded off";
}

TEST(MindmapPainterTest, OtherChipsAreWashedAndOutlinedInTheirBranchColour) {
  const Painted p = paint(mindmapPainterNode("R", {mindmapPainterNode("Roof")}));
  const MindmapLayoutNode& chip = p.layout->nodes[1];
  const Color branch = branchPalette(AppSemanticColors::light())[0];
  // For the blue 3B82F6 at 0.12 over white this is about (231, 240, 254); the red, for example, is
  // 59 * 0.12 + 255 * 0.88.
  expectNear(pixel(p, chip.x + 4, chip.y + chip.height / 2), branch.withOpacity(0.12).over(kWhite), "the wash");
  // The outline, 1 wide on the edge: one of the rows about the top edge is drawn in the branch colour itself.
  int nearest = 3 * 255;
  // The chip's top can lie at a fraction of a pixel, so the rows on both sides of it are searched
  // and the closest match is kept.
  for (int row = static_cast<int>(chip.y) - 1; row <= static_cast<int>(chip.y) + 1; ++row) {
    const Color c = pixel(p, chip.x + chip.width / 2, row);
    nearest = std::min(nearest, std::abs(c.red() - branch.red()) + std::abs(c.green() - branch.green()) +
                                    std::abs(c.blue() - branch.blue()));
  }
  // The bound is a sum over three channels. The wash is about 290 away from the branch blue and
  // white is 330 away, so neither of them can pass for the outline.
  EXPECT_LT(nearest, 40);
}

TEST(MindmapPainterTest, ABranchRunsFromTheParentsRightEdgeToTheChildsLeftEdge) {
  const Painted p = paint(mindmapPainterNode("R", {mindmapPainterNode("A"), mindmapPainterNode("B")}));
  const MindmapLayoutNode& root = p.layout->nodes[0];
  // A has no children, so B comes right after it, at index 2.
  const MindmapLayoutNode& b = p.layout->nodes[2];
  // Just left of B's left edge, at its middle, the curve arrives horizontally.
  const Color arriving = pixel(p, b.x - 2, b.y + b.height / 2);
  // White adds up to 765, so anything below 705 has clearly been drawn on.
  EXPECT_LT(arriving.red() + arriving.green() + arriving.blue(), 3 * 255 - 60) << "painted";
  EXPECT_GT(arriving.red(), arriving.blue()) << "in the second child's orange";
  // Halfway between the columns, the curve crosses at the midpoint of the two middles.
  const double middleX = (root.x + root.width + b.x) / 2;
  // The curve is symmetric about its centre, so halfway across it has also covered half of the
  // height between the two middles.
  const double middleY = (root.y + root.height / 2 + b.y + b.height / 2) / 2;
  const Color crossing = pixel(p, middleX, middleY);
  // The bound is looser than at the arrival, 735 against 705, since the probe may hit only the
  // softened edge of the line where it runs at a slant.
  EXPECT_LT(crossing.red() + crossing.green() + crossing.blue(), 3 * 255 - 30);
}

TEST(MindmapPainterTest, ItRepaintsForANewLayoutColoursOrScaling) {
  const MindmapNode root = mindmapPainterNode("R");
  const MindmapLayoutEngine engine(1.0, branchPalette(AppSemanticColors::light()), kBlack);
  const auto layout = computeMindmapLayout(root, engine);
  const MindmapPainter painter(layout, kColors, 1.0);
  EXPECT_FALSE(MindmapPainter(layout, kColors, 1.0).shouldRepaint(painter));
  // The tree and the engine are the same, so the second layout has equal content; being another
  // object is enough to call for a repaint.
  EXPECT_TRUE(MindmapPainter(computeMindmapLayout(root, engine), kColors, 1.0).shouldRepaint(painter));
  EXPECT_TRUE(
      MindmapPainter(layout, {kColors.primaryContainer, kWhite, kColors.onSurface}, 1.0).shouldRepaint(painter));
  EXPECT_TRUE(MindmapPainter(layout, kColors, 1.25).shouldRepaint(painter));
}

}  // namespace
}  // namespace tessarel
