/*
 * Finds shape tools by key in the menu's table and turns a picked key into a callback. The
 * dispatch functions compare with literals, not with the tables, so a key added or renamed in a
 * table needs the same change here, or its entry does nothing.
 */
#include "app/services/measurement/measurement_toolbar_choices.h"

#include <algorithm>

#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Calling an empty std::function throws, so callbacks left unset are skipped.
void call(const std::function<void()>& callback) {
  if (callback) callback();
}

}  // namespace

bool isMeasurementShapeTool(const std::string& tool) {
  return std::ranges::any_of(kMeasurementShapeTools, [&tool](const auto& choice) { return tool == choice.key; });
}

MeasurementToolChoice activeMeasurementShapeChoice(const std::string& tool) {
  for (const MeasurementToolChoice& choice : kMeasurementShapeTools) {
    if (tool == choice.key) return choice;
  }
  // The key is "draw" even when, say, "select" is active; isMeasurementShapeTool tells whether a
  // shape tool is.
  return {kMeasurementShapeTools.front().key, kMeasurementShapeTools.front().icon, "Shape"};
}

std::string measurementScaleBadgeText(double scaleDenominator, const std::optional<std::string>& paperFormat) {
  std::string text = "1:" + formatFixed(scaleDenominator, 0);
  if (paperFormat) text += " " + *paperFormat;
  return text;
}

// The comparisons go on after a call, so `key` must not refer to a string that the callback
// changes or destroys.
void dispatchMeasurementShapeChoice(const std::string& key, const MeasurementShapeCallbacks& callbacks) {
  if (key == "draw") call(callbacks.onDrawTool);
  if (key == "erase") call(callbacks.onEraseTool);
  if (key == "line") call(callbacks.onLineTool);
  if (key == "rectangle") call(callbacks.onRectangleTool);
  if (key == "polygon") call(callbacks.onPolygonTool);
}

void dispatchMeasurementZoomChoice(const std::string& key, const MeasurementZoomCallbacks& callbacks) {
  if (key == "in") call(callbacks.onZoomIn);
  if (key == "out") call(callbacks.onZoomOut);
  if (key == "reset") call(callbacks.onResetZoom);
}

}  // namespace tessarel
