#pragma once

#include <gtkmm/menu.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/theme/color.h"

namespace tessarel {

// One row of a measurement menu: an icon of the icon font and a text, 48 pixels high.
struct MeasurementMenuItem {
  std::string key;
  std::string icon;
  std::string label;
  // A tick at the end, and the icon in the active colour.
  bool checked = false;
  // The icon's own colour; none takes the text's.
  std::optional<Color> iconColor;
  int iconSize = 20;
};

// The menus of the measuring tools, the zoom and a measurement: one item per entry, named `name` + "_" + its key;
// the tick is `name` + "_check". Choosing an item calls `onChoose` with its key; a dismissed menu calls nothing.
[[nodiscard]] std::unique_ptr<Gtk::Menu> buildMeasurementMenu(const std::string& name,
                                                              const std::vector<MeasurementMenuItem>& items,
                                                              std::function<void(const std::string&)> onChoose);

}  // namespace tessarel
