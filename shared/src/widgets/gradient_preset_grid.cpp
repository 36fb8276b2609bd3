/*
 * Shows the gradient presets as a grid of custom-drawn buttons. The grid owns its tiles and builds
 * them once from GradientPresets::allPresets(). A click only reports the preset through the
 * callback; the mark moves when setSelectedPresetName is called, which passes the new state to the
 * tiles, and a tile redraws itself if its state changed.
 */
#include "shared/src/widgets/gradient_preset_grid.h"

#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/gradient_presets.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {
namespace {

constexpr int kMinimumTile = 48;
constexpr int kNaturalTile = 96;
constexpr double kLabelStrip = 22;
// The margin kept free around the gradient on all sides, where the selected tile's halo shows.
constexpr double kGlow = 3;

}  // namespace

GradientPresetTile::GradientPresetTile(GradientConfig preset, const ColorScheme& scheme)
    : preset_(std::move(preset)), scheme_(scheme) {
  set_name("gradient_preset_" + preset_.presetName.value_or(""));
  set_tooltip_text(preset_.presetName.value_or(""));
  set_relief(Gtk::RELIEF_NONE);
  set_hexpand(true);
}

void GradientPresetTile::setSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  queue_draw();
}

void GradientPresetTile::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = kMinimumTile;
  natural = kNaturalTile;
}

void GradientPresetTile::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  // The height asked for equals the width, which keeps the tile square.
  minimum = natural = width;
}

void GradientPresetTile::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = kMinimumTile;
  natural = kNaturalTile;
}

bool GradientPresetTile::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double width = get_allocated_width(), height = get_allocated_height();
  const PaintRect tile{kGlow, kGlow, width - 2 * kGlow, height - 2 * kGlow};
  // The halo goes first, as a filled shape inset by 1; the gradient, inset by 3, then covers its
  // middle and leaves a ring 2 wide.
  if (selected_) {
    roundedRectanglePath(cr, {1, 1, width - 2, height - 2}, AppShape::mdBorder);
    setColorSource(cr, scheme_.primary.withOpacity(0.35));
    cr->fill();
  }
  // The clip rounds the corners of both the gradient and the label strip. It must be undone before
  // the selection border, whose 2-wide line is centred on the same path and would lose its outer
  // half.
  cr->save();
  roundedRectanglePath(cr, tile, AppShape::mdBorder);
  cr->clip();
  setGradientSource(cr, preset_.toLinearGradient(), tile);
  cr->paint();

  setColorSource(cr, Color{0x8A000000});
  cr->rectangle(tile.x, tile.y + tile.height - kLabelStrip, tile.width, kLabelStrip);
  cr->fill();
  auto layout = create_pango_layout(preset_.presetName.value_or(""));
  Pango::FontDescription font = get_style_context()->get_font();
  // Font sizes are in Pango units, 1024 to the point: a 10 point font goes from 10240 to 8192,
  // which is 8 points.
  font.set_size(static_cast<int>(font.get_size() * 0.8));
  layout->set_font_description(font);
  // The 8 taken off is a gap of 4 on either side, matching the move_to below. Ellipsizing and
  // centring both need this width.
  layout->set_width(static_cast<int>((tile.width - 8) * Pango::SCALE));
  layout->set_ellipsize(Pango::ELLIPSIZE_END);
  layout->set_alignment(Pango::ALIGN_CENTER);
  int textWidth = 0, textHeight = 0;
  layout->get_pixel_size(textWidth, textHeight);
  setColorSource(cr, kWhite);
  // Centres the text in the strip: a text 14 high leaves 4 above and 4 below in the strip's 22.
  cr->move_to(tile.x + 4, tile.y + tile.height - kLabelStrip + (kLabelStrip - textHeight) / 2);
  layout->show_in_cairo_context(cr);
  cr->restore();

  if (selected_) {
    roundedRectanglePath(cr, tile, AppShape::mdBorder);
    setColorSource(cr, scheme_.primary);
    cr->set_line_width(2);
    cr->stroke();
    // The disc stays 4 from the tile's top and right edges. In a 96 wide button the tile spans 3
    // to 93, so the centre is at x 80 and the disc ends at 89.
    const double radius = 9, cx = tile.x + tile.width - radius - 4, cy = tile.y + radius + 4;
    cr->arc(cx, cy, radius, 0, 2 * M_PI);
    setColorSource(cr, kWhite);
    cr->fill();
    setColorSource(cr, scheme_.primary);
    cr->set_line_width(2);
    cr->move_to(cx - 4, cy);
    cr->line_to(cx - 1, cy + 3);
    cr->line_to(cx + 4, cy - 3);
    cr->stroke();
  }
  // Gtk::Button's own drawing is not called, so nothing but the above appears.
  return true;
}

GradientPresetGrid::GradientPresetGrid(std::optional<std::string> selectedPresetName,
                                       std::function<void(const GradientConfig&)> onPresetSelected, int crossAxisCount,
                                       const ColorScheme& scheme)
    : onPresetSelected_(std::move(onPresetSelected)) {
  set_name("gradient_preset_grid");
  set_column_homogeneous(true);
  set_column_spacing(8);
  set_row_spacing(8);
  // At least one column, as the count is a divisor below: with 3 columns, preset 5 goes to column
  // 2, row 1.
  const int columns = std::max(1, crossAxisCount);
  const auto& presets = GradientPresets::allPresets();
  for (std::size_t i = 0; i < presets.size(); ++i) {
    auto tile = std::make_unique<GradientPresetTile>(presets[i], scheme);
    // The handler keeps the index and looks the preset up again on a click, so the preset list
    // must keep its order while the grid lives.
    tile->signal_clicked().connect([this, i] {
      if (onPresetSelected_) onPresetSelected_(GradientPresets::allPresets()[i]);
    });
    attach(*tile, static_cast<int>(i) % columns, static_cast<int>(i) / columns);
    tiles_.push_back(std::move(tile));
  }
  setSelectedPresetName(selectedPresetName);
}

void GradientPresetGrid::setSelectedPresetName(const std::optional<std::string>& name) {
  // An absent name clears the marks. Without the first test it would equal the absent name of an
  // unnamed preset and mark that tile.
  for (auto& tile : tiles_) tile->setSelected(name && tile->preset().presetName == name);
}

}  // namespace tessarel
