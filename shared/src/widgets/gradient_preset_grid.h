#pragma once

#include <gtkmm/button.h>
#include <gtkmm/grid.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/color_scheme.h"
#include "shared/src/theme/gradient_config.h"

namespace tessarel {

// One square tile of the preset grid: the preset's gradient, its name on a dark strip, and a check mark
// when selected.
class GradientPresetTile : public Gtk::Button {
 public:
  GradientPresetTile(GradientConfig preset, const ColorScheme& scheme);

  void setSelected(bool selected);
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] const GradientConfig& preset() const { return preset_; }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  GradientConfig preset_;
  ColorScheme scheme_;
  bool selected_ = false;
};

// Every preset in its order, `crossAxisCount` to a row; the tile whose name equals the selected name is marked.
class GradientPresetGrid : public Gtk::Grid {
 public:
  GradientPresetGrid(std::optional<std::string> selectedPresetName,
                     std::function<void(const GradientConfig&)> onPresetSelected, int crossAxisCount,
                     const ColorScheme& scheme);

  void setSelectedPresetName(const std::optional<std::string>& name);

 private:
  std::function<void(const GradientConfig&)> onPresetSelected_;
  std::vector<std::unique_ptr<GradientPresetTile>> tiles_;
};

}  // namespace tessarel
