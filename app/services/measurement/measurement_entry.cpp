/*
 * Derives the list of measurements from the shapes on the canvas and carries out what is asked of
 * its entries. rebuildMeasurementEntries walks the drawables, then the finished polygons, gives
 * each measured shape a label and a summary from MeasurementEntryScale, and puts the user's names
 * back. Other functions read those entries as names for the overlay, as the target of a tap or as
 * the shapes to delete. Entries refer to shapes by position, so they hold only until the canvas
 * changes and must then be rebuilt.
 */
#include "app/services/measurement/measurement_entry.h"

#include <cmath>

#include "app/services/measurement/measurement_painter_mixin.h"
#include "app/services/measurement/measurement_scale.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "shared/src/models/measurement_result.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {}  // namespace

// Only presence is tested, which is what makes the dereferences in the summaries valid; whether
// the paper format has a size is checked apart, in pixelAreaToMM2.
bool MeasurementEntryScale::canComputeMeasurements() const {
  return scaleDenominator && paperFormat && imageSize && viewSize;
}

std::string MeasurementEntryScale::lineSummary(double pixels) const {
  if (!canComputeMeasurements()) return {};
  return formatMeasurement(unitSystem, pixelsToMM(*imageSize, paperFormat, *viewSize, pixels, *scaleDenominator));
}

// Width and height can be negative, since annotationsToDrawables keeps a box saved right to left
// as it is, so their absolute values are measured.
std::string MeasurementEntryScale::rectangleSummary(double width, double height) const {
  if (!canComputeMeasurements()) return {};
  const double widthMM = pixelsToMM(*imageSize, paperFormat, *viewSize, std::abs(width), *scaleDenominator);
  const double heightMM = pixelsToMM(*imageSize, paperFormat, *viewSize, std::abs(height), *scaleDenominator);
  return formatMeasurement(unitSystem, widthMM) + " x " + formatMeasurement(unitSystem, heightMM) + " = " +
         formatArea(unitSystem, widthMM * heightMM);
}

std::string MeasurementEntryScale::areaSummary(const std::vector<Point2D>& points) const {
  if (!canComputeMeasurements() || points.size() < 3) return {};
  return formatArea(unitSystem, pixelAreaToMM2(shoelaceArea(points)));
}

double MeasurementEntryScale::pixelAreaToMM2(double squarePixels) const {
  if (!canComputeMeasurements() || !paperFormatSize(paperFormat)) return 0;
  // An area scales with the square of the length factor: at 2.5 mm per pixel, 100 square pixels
  // are 100 * 2.5 * 2.5 = 625 square millimetres.
  const double millimetresPerPixel = pixelsToMM(*imageSize, paperFormat, *viewSize, 1, *scaleDenominator);
  return squarePixels * millimetresPerPixel * millimetresPerPixel;
}

std::vector<MeasurementEntry> rebuildMeasurementEntries(const DrawableList& drawables,
                                                        const std::set<int>& polygonEdgeIndices,
                                                        const std::vector<std::vector<Point2D>>& completedPolygons,
                                                        const MeasurementEntryScale& scale,
                                                        const std::vector<MeasurementEntry>& previous) {
  std::map<std::string, std::string> customNames;
  for (const MeasurementEntry& entry : previous) {
    if (entry.customName) customNames[entry.label] = *entry.customName;
  }
  std::vector<MeasurementEntry> entries;
  // Closed loops are the fills of polygons restored from a saved result, matched to them below.
  std::vector<std::pair<int, Point2D>> closedLoops;
  int lines = 0;
  int rectangles = 0;
  int shapes = 0;
  for (std::size_t position = 0; position < drawables.size(); ++position) {
    const int index = static_cast<int>(position);
    // Skipped before the counters move, so the edges of a polygon use up no "Line" numbers.
    if (polygonEdgeIndices.contains(index)) continue;
    const Drawable& drawable = *drawables[position];
    if (const auto* line = dynamic_cast<const LineDrawable*>(&drawable)) {
      entries.push_back({.drawableIndex = index,
                         .type = "line",
                         .label = "Line " + std::to_string(++lines),
                         .summary = scale.lineSummary(line->length() * line->scale())});
    } else if (const auto* rectangle = dynamic_cast<const RectangleDrawable*>(&drawable)) {
      entries.push_back({.drawableIndex = index,
                         .type = "rectangle",
                         .label = "Rectangle " + std::to_string(++rectangles),
                         .summary = scale.rectangleSummary(rectangle->size().width * rectangle->scale(),
                                                           rectangle->size().height * rectangle->scale())});
    } else if (const auto* stroke = dynamic_cast<const FreeStyleDrawable*>(&drawable)) {
      const PathPoints& path = stroke->path();
      if (path.size() <= 2) continue;
      // The distance between the ends sorts the strokes: below 0.001 the stroke is a closed loop
      // and is kept for the polygons, up to kLoopCloseDistance it counts as a free-form area, and
      // beyond that it is an open stroke without an entry.
      const double ends = distanceBetween(path.front(), path.back());
      if (ends < 0.001) {
        closedLoops.emplace_back(index, path.front());
      } else if (ends <= MeasurementOverlayState::kLoopCloseDistance) {
        entries.push_back({.drawableIndex = index,
                           .type = "freeform",
                           .label = "Freeform " + std::to_string(++shapes),
                           .summary = scale.areaSummary(std::vector<Point2D>(path.begin(), path.end()))});
      }
    }
  }
  for (std::size_t polygon = 0; polygon < completedPolygons.size(); ++polygon) {
    const std::vector<Point2D>& vertices = completedPolygons[polygon];
    // Stays -1 when no loop starts closer than 2 to the polygon's first vertex. The first loop
    // that does is taken, and its index lets deletion and display names reach the fill.
    int loop = -1;
    for (const auto& [index, first] : closedLoops) {
      if (!vertices.empty() && distanceBetween(first, vertices.front()) < 2) {
        loop = index;
        break;
      }
    }
    // The count goes on from the free-form loops: one loop and two polygons are Freeform 1,
    // Polygon 2 and Polygon 3.
    entries.push_back({.drawableIndex = loop,
                       .polygonIndex = static_cast<int>(polygon),
                       .type = "polygon",
                       .label = "Polygon " + std::to_string(++shapes),
                       .summary = scale.areaSummary(vertices)});
  }
  for (MeasurementEntry& entry : entries) {
    if (auto found = customNames.find(entry.label); found != customNames.end()) entry.customName = found->second;
  }
  return entries;
}

// Pairs by position and stops at the shorter list, so the saved measurements must be in the order
// rebuildMeasurementEntries produces. A name equal to the label is left out, as it would otherwise
// turn an automatic label into a custom name.
void restoreCustomNames(std::vector<MeasurementEntry>& entries, const std::vector<MeasurementResult>& measurements) {
  for (std::size_t i = 0; i < entries.size() && i < measurements.size(); ++i) {
    const std::optional<std::string>& name = measurements[i].name;
    if (name && *name != entries[i].label) entries[i].customName = *name;
  }
}

// A polygon without a loop has index -1 and gets no name here; one with a loop is named under both
// its drawable and its polygon index.
std::map<int, std::string> buildDrawableDisplayNames(const std::vector<MeasurementEntry>& entries) {
  std::map<int, std::string> names;
  for (const MeasurementEntry& entry : entries) {
    if (entry.drawableIndex >= 0) names[entry.drawableIndex] = entry.shownName();
  }
  return names;
}

std::map<int, std::string> buildPolygonDisplayNames(const std::vector<MeasurementEntry>& entries) {
  std::map<int, std::string> names;
  for (const MeasurementEntry& entry : entries) {
    if (entry.polygonIndex) names[*entry.polygonIndex] = entry.shownName();
  }
  return names;
}

std::optional<std::size_t> entryForTarget(const std::vector<MeasurementEntry>& entries, const LabelHitTarget& target) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const MeasurementEntry& entry = entries[i];
    // Each comparison first asks for a real index. Without that, two empty polygon indices or two
    // drawable indices of -1 would be equal and match an unrelated entry.
    if ((target.polygonIndex && target.polygonIndex == entry.polygonIndex) ||
        (target.drawableIndex >= 0 && target.drawableIndex == entry.drawableIndex)) {
      return i;
    }
  }
  return std::nullopt;
}

std::string renameMenuText(const MeasurementEntry& entry) { return "Rename \"" + entry.shownName() + "\""; }

std::optional<std::string> renameResult(const std::string& text) {
  const std::string_view trimmed = trimText(text);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

void deleteMeasurementEntry(MeasurementPainterMixin& painter, const MeasurementEntry& entry) {
  const PainterController* controller = painter.painterController();
  if (!controller) return;
  // The index dates from the last rebuild and may lie outside the list by now. The size is cast to
  // int so that the comparison stays signed.
  if (entry.drawableIndex >= 0 && entry.drawableIndex < static_cast<int>(controller->drawables().size())) {
    // A copy: the removal replaces the list.
    const DrawablePtr drawable = controller->drawables()[entry.drawableIndex];
    painter.removeDrawableByRef(drawable);
  }
  // Runs also when the polygon has no loop drawable, as its edge lines must go in either case.
  if (entry.type == "polygon" && entry.polygonIndex) painter.removePolygonAt(*entry.polygonIndex);
}

}  // namespace tessarel
