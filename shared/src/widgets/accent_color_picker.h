#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/theme/color.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {

// One quick pick of the accent picker: a small rounded square of its colour, marked when selected.
class QuickColorSwatch : public Gtk::Button {
 public:
  QuickColorSwatch(const std::string& name, Color color, const ColorScheme& scheme, std::function<void()> onTap);

  void setSelected(bool selected);
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] Color color() const { return color_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
  ColorScheme scheme_;
  bool selected_ = false;
};

// The current accent with its hexadecimal text and a "Change Color" dialog, above the eight quick picks.
class AccentColorPicker : public Gtk::Box {
 public:
  struct QuickPick {
    const char* name;
    Color color;
  };
  static const std::vector<QuickPick>& quickPicks();

  AccentColorPicker(Color currentColor, const ColorScheme& scheme, std::function<void(Color)> onColorChanged);
  ~AccentColorPicker() override;

  void setCurrentColor(Color color);
  [[nodiscard]] Color currentColor() const { return currentColor_; }

 private:
  void openDialog();

  Color currentColor_;
  std::function<void(Color)> onColorChanged_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 12};
  Gtk::DrawingArea swatch_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label caption_{"Current Color"};
  Gtk::Label hex_;
  Gtk::Button change_{"Change Color"};
  Gtk::Label quickHeading_{"Quick Picks"};
  Gtk::FlowBox quickRow_;
  std::vector<std::unique_ptr<QuickColorSwatch>> swatches_;
  // Work this view starts ends with it.
  platform::CancellationScope scope_;
};

}  // namespace tessarel
