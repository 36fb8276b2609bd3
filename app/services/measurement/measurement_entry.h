#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/services/measurement/measurement_overlay_state.h"
#include "canvas/src/controllers/drawables/drawable.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

class MeasurementPainterMixin;
struct MeasurementResult;

// One measurement the user drew, as the list and the chips show it. Derived from the canvas after every change;
// only the custom names travel, by label.
struct MeasurementEntry {
  // -1 when a polygon has no loop drawable.
  int drawableIndex = -1;
  std::optional<int> polygonIndex;
  // "line", "rectangle", "freeform" or "polygon".
  std::string type;
  // "Line 2", "Rectangle 1", "Polygon 3": a position within its kind.
  std::string label;
  std::optional<std::string> customName;
  // Empty when it cannot be computed.
  std::string summary;

  [[nodiscard]] const std::string& shownName() const { return customName ? *customName : label; }

  bool operator==(const MeasurementEntry&) const = default;
};

// What the summaries need; every summary is empty unless all four of scale, paper format and sizes are known.
struct MeasurementEntryScale {
  std::optional<double> scaleDenominator;
  std::optional<std::string> paperFormat;
  std::optional<std::string> unitSystem;
  std::optional<Size2D> imageSize;
  std::optional<Size2D> viewSize;

  [[nodiscard]] bool canComputeMeasurements() const;
  [[nodiscard]] std::string lineSummary(double pixels) const;
  [[nodiscard]] std::string rectangleSummary(double width, double height) const;
  // For polygons and free-form loops alike: empty below 3 points.
  [[nodiscard]] std::string areaSummary(const std::vector<Point2D>& points) const;
  // 0 for a paper format without a size.
  [[nodiscard]] double pixelAreaToMM2(double squarePixels) const;
};

// The entries of the canvas's lines, rectangles, measured free-hand loops and the finished polygons, numbered within
// their kind (free-form loops and polygons share one count); polygon edge lines get none. Custom names carry over
// from `previous` by label.
[[nodiscard]] std::vector<MeasurementEntry> rebuildMeasurementEntries(
    const DrawableList& drawables, const std::set<int>& polygonEdgeIndices,
    const std::vector<std::vector<Point2D>>& completedPolygons, const MeasurementEntryScale& scale,
    const std::vector<MeasurementEntry>& previous);

// Saved names that differ from the entry's label at the same position become custom names.
void restoreCustomNames(std::vector<MeasurementEntry>& entries, const std::vector<MeasurementResult>& measurements);

// Shown names by drawable index and by polygon index, for the overlay's labels.
[[nodiscard]] std::map<int, std::string> buildDrawableDisplayNames(const std::vector<MeasurementEntry>& entries);
[[nodiscard]] std::map<int, std::string> buildPolygonDisplayNames(const std::vector<MeasurementEntry>& entries);

// The first entry of a tapped label, if any.
[[nodiscard]] std::optional<std::size_t> entryForTarget(const std::vector<MeasurementEntry>& entries,
                                                        const LabelHitTarget& target);

// `Rename "<shown name>"`, the first item of a measurement's menu.
[[nodiscard]] std::string renameMenuText(const MeasurementEntry& entry);
// What the rename dialog gives: the text without surrounding blanks, none when nothing is left.
[[nodiscard]] std::optional<std::string> renameResult(const std::string& text);

// Removes the entry's shapes from the canvas: its drawable, and for a polygon also its edge lines. An entry whose
// drawable is gone removes nothing of it.
void deleteMeasurementEntry(MeasurementPainterMixin& painter, const MeasurementEntry& entry);

}  // namespace tessarel
