#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// The readers below throw JsonTypeError for a text field holding no text, a number field no number, a boolean
// field no boolean. Integers take any number, truncated.

// One sheet or layout of a CAD drawing.
struct CadDrawingSheet {
  [[nodiscard]] static CadDrawingSheet fromJson(const Json& object);
  // The six fixed keys, then the paper size and scale when present, then "frozenLayers" when not empty: the form
  // in which the viewer passes a sheet on.
  [[nodiscard]] Json toJson() const;

  std::int64_t page = 0;
  std::string name;
  double centerX = 0.0;
  double centerY = 0.0;
  double viewWidth = 0.0;
  double viewHeight = 0.0;
  std::optional<double> paperWidthMm;
  std::optional<double> paperHeightMm;
  std::optional<double> scaleDenominator;
  std::vector<std::string> frozenLayers;
};

// One layer of a CAD drawing.
struct CadDrawingLayer {
  [[nodiscard]] static CadDrawingLayer fromJson(const Json& object);
  // All five keys, in field order.
  [[nodiscard]] Json toJson() const;

  std::string name;
  std::int64_t entityCount = 0;
  bool plots = true;
  std::int64_t colorIndex = 0;
  bool locked = false;
};

// A CAD drawing as the backend has read it, for the CAD viewer.
struct CadDrawing {
  // "units" and "millimetresPerUnit" are checked for their types but not kept; sheet and layer elements that are
  // no objects are skipped.
  [[nodiscard]] static CadDrawing fromJson(const Json& object);

  std::string id;
  std::string name;
  // Below "/go-api"; CadDrawingsApi::dxfUrl makes the address of it.
  std::string dxfPath;
  std::int64_t dxfBytes = 0;
  std::vector<CadDrawingSheet> sheets;
  std::vector<CadDrawingLayer> layers;
};

}  // namespace tessarel
