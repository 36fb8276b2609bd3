#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tessarel {

// A tool or zoom entry of the measurement toolbar: its key, its icon (a ligature of the icon font) and its label.
struct MeasurementToolChoice {
  const char* key;
  const char* icon;
  const char* label;
};

inline constexpr MeasurementToolChoice kMeasurementSelectTool{"select", "near_me", "Select"};
inline constexpr MeasurementToolChoice kMeasurementMoveTool{"move", "pan_tool", "Move"};
// The shape menu, in the order it lists them.
inline constexpr std::array<MeasurementToolChoice, 5> kMeasurementShapeTools{{
    {"draw", "edit", "Draw"},
    {"erase", "auto_fix_normal", "Erase"},
    {"line", "horizontal_rule", "Line"},
    {"rectangle", "crop_square", "Rectangle"},
    {"polygon", "pentagon", "Polygon"},
}};
inline constexpr std::array<MeasurementToolChoice, 3> kMeasurementZoomChoices{{
    {"in", "zoom_in", "Zoom In"},
    {"out", "zoom_out", "Zoom Out"},
    {"reset", "fit_screen", "Reset"},
}};

// The active tool is one of the shape menu's.
[[nodiscard]] bool isMeasurementShapeTool(const std::string& tool);
// What the shape menu button shows: the active shape tool's icon and label, or the draw icon and "Shape".
[[nodiscard]] MeasurementToolChoice activeMeasurementShapeChoice(const std::string& tool);

// "1:100 A1": the denominator rounded to a whole number, then the paper format when there is one.
[[nodiscard]] std::string measurementScaleBadgeText(double scaleDenominator,
                                                    const std::optional<std::string>& paperFormat);

// The callbacks the shape and zoom menus dispatch to; an unknown key calls none.
struct MeasurementShapeCallbacks {
  std::function<void()> onDrawTool, onEraseTool, onLineTool, onRectangleTool, onPolygonTool;
};
void dispatchMeasurementShapeChoice(const std::string& key, const MeasurementShapeCallbacks& callbacks);

struct MeasurementZoomCallbacks {
  std::function<void()> onZoomIn, onZoomOut, onResetZoom;
};
void dispatchMeasurementZoomChoice(const std::string& key, const MeasurementZoomCallbacks& callbacks);

}  // namespace tessarel
