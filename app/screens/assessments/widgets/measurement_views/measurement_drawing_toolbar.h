#pragma once

#include <gtkmm/box.h>
#include <gtkmm/menu.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/theme/color.h"

namespace Gtk {
class Button;
}

namespace tessarel {

struct MeasurementToolChoice;

struct MeasurementDrawingToolbarOptions {
  std::string currentTool = "select";
  std::function<void()> onSelectTool, onMoveTool;
  std::function<void()> onDrawTool, onEraseTool, onLineTool, onRectangleTool, onPolygonTool;
  std::function<void()> onUndo, onRedo, onClear;
  std::function<void()> onZoomIn, onZoomOut, onResetZoom;
  Color selectedColor;
  std::function<void(Color)> onColorChanged;
  bool showLabels = true;
  std::function<void(bool)> onShowLabelsChanged;
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  // Without it there is no scale badge.
  std::function<void()> onEditScale;
  // Without them there is no "Links" or "Measure with AI" button.
  std::function<void()> onShowLinks;
  std::function<void()> onMeasureWithAi;
  bool isMobile = false;
};

// The row of measuring controls: tools, colour, zoom, undo, redo, clear, the labels toggle, the optional links and
// AI actions and the scale badge. On the desktop the controls wrap onto further rows; on mobile they sit in one
// 52-pixel bar of 36-pixel icon buttons that scrolls sideways. Stateless: every control calls one of the callbacks,
// and the host builds a new toolbar when its state changes. Controls are named "measurement_toolbar_" + their key.
class MeasurementDrawingToolbar : public Gtk::Box {
 public:
  explicit MeasurementDrawingToolbar(MeasurementDrawingToolbarOptions options);
  ~MeasurementDrawingToolbar() override;

  // The open shape or zoom menu, or null.
  [[nodiscard]] Gtk::Menu* openMenu() const { return menu_.get(); }

 private:
  Gtk::Widget& toolButton(const MeasurementToolChoice& choice, bool active, const std::function<void()>& onClick);
  // An icon and a label (the icon alone on mobile), named "measurement_toolbar_" + `key`.
  Gtk::Button& makeButton(const std::string& key, const std::string& icon, const std::string& label,
                          const std::optional<std::string>& tooltip, bool dropDown);
  Gtk::Widget& actionButton(const std::string& key, const std::string& icon, const std::string& label,
                            std::function<void()> onClick);
  Gtk::Widget& menuButton(const std::string& key, const std::string& icon, const std::string& label,
                          const std::string& tooltip, bool active, std::function<void(Gtk::Widget&)> open);
  Gtk::Widget& scaleBadge();
  void openShapeMenu(Gtk::Widget& anchor);
  void openZoomMenu(Gtk::Widget& anchor);
  void popup(std::unique_ptr<Gtk::Menu> menu, Gtk::Widget& anchor);

  MeasurementDrawingToolbarOptions options_;
  std::unique_ptr<Gtk::Menu> menu_;
};

}  // namespace tessarel
