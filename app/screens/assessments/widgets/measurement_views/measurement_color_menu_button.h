#pragma once

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/menu.h>

#include <functional>
#include <memory>

#include "shared/src/theme/color.h"

namespace tessarel {

// A filled circle of a colour with a thin border, or a 2-pixel primary one when it marks the selected colour.
class MeasurementColorDot : public Gtk::DrawingArea {
 public:
  MeasurementColorDot(Color color, int diameter, bool selected = false);

  [[nodiscard]] Color color() const { return color_; }
  [[nodiscard]] bool isSelected() const { return selected_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
  bool selected_;
};

// The palette menu: one item per palette colour, in palette order, each a dot and the colour's name; the item whose
// ARGB value equals `selected` carries a check mark (a label named "measurement_color_menu_check"). Items are named
// "measurement_color_menu_" + the lower-case colour name. Picking one calls `onSelected` with its colour.
[[nodiscard]] std::unique_ptr<Gtk::Menu> buildMeasurementColorMenu(Color selected,
                                                                   std::function<void(Color)> onSelected);

// An outlined button with a dot of `color` and the text "Color" (only the dot when compact, for the mobile bar); it
// opens the palette menu just below itself. Stateless: the host rebuilds it with the new colour.
class MeasurementColorMenuButton : public Gtk::Button {
 public:
  MeasurementColorMenuButton(Color color, std::function<void(Color)> onSelected, bool compact = false);
  ~MeasurementColorMenuButton() override;

  // The open menu, or null.
  [[nodiscard]] Gtk::Menu* menu() const { return menu_.get(); }

 protected:
  void on_clicked() override;

 private:
  Color color_;
  std::function<void(Color)> onSelected_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace tessarel
