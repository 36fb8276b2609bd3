#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <array>
#include <functional>

#include "shared/src/models/property_type.h"

namespace tessarel {

// "Property Type" and one card per type, the selected one marked; a tap on a card, the selected one too, goes to
// `onChanged`, and the host sets the new type. Cards stack on narrow layouts. Widget names:
// "property_type_card_<residential|commercial|industrial>". Main loop only.
class PropertyTypeSelector : public Gtk::Box {
 public:
  PropertyTypeSelector(PropertyType selected, std::function<void(PropertyType)> onChanged, bool narrow);

  void setSelected(PropertyType selected);
  [[nodiscard]] PropertyType selected() const { return selected_; }

 private:
  PropertyType selected_;
  std::function<void(PropertyType)> onChanged_;
  std::array<Gtk::Button*, 3> cards_{};
};

}  // namespace tessarel
