/*
 * Reads CAD drawings with their sheets and layers from JSON, using one field table per type.
 * Sheets and layers can also be written back through the table that read them, whereas a drawing
 * can only be read. Each reader fills a local value that starts with the in-class defaults, so a
 * failed read hands nothing half-filled to the caller.
 */
#include "shared/src/models/cad_drawing.h"

#include "platform/json/json_rules.h"

namespace tessarel {

namespace {

// The paper size, the scale and the frozen layers are written only when set.
constexpr auto kSheetFields = recordFields(
    field("page", &CadDrawingSheet::page, truncatedInteger), field("name", &CadDrawingSheet::name, text),
    field("centerX", &CadDrawingSheet::centerX, number), field("centerY", &CadDrawingSheet::centerY, number),
    field("viewWidth", &CadDrawingSheet::viewWidth, number), field("viewHeight", &CadDrawingSheet::viewHeight, number),
    field("paperWidthMm", &CadDrawingSheet::paperWidthMm, number),
    field("paperHeightMm", &CadDrawingSheet::paperHeightMm, number),
    field("scaleDenominator", &CadDrawingSheet::scaleDenominator, number),
    field("frozenLayers", &CadDrawingSheet::frozenLayers, textEntries));

// `plots` falls back to true, matching its in-class default, so a layer that does not mention it
// counts as plotted. `locked` has no such fallback and starts false.
constexpr auto kLayerFields = recordFields(field("name", &CadDrawingLayer::name, text),
                                           field("entityCount", &CadDrawingLayer::entityCount, truncatedInteger),
                                           field("plots", &CadDrawingLayer::plots, flag.orElse(true)),
                                           field("colorIndex", &CadDrawingLayer::colorIndex, truncatedInteger),
                                           field("locked", &CadDrawingLayer::locked, flag));

// "units" and "millimetresPerUnit" are checked, not kept; sheets and layers that are no objects are skipped.
constexpr auto kDrawingFields =
    recordFields(checked("units", text), checked("millimetresPerUnit", number), field("id", &CadDrawing::id, text),
                 field("name", &CadDrawing::name, text), field("dxfPath", &CadDrawing::dxfPath, text),
                 field("dxfBytes", &CadDrawing::dxfBytes, truncatedInteger),
                 field("sheets", &CadDrawing::sheets, objectEntries<CadDrawingSheet>),
                 field("layers", &CadDrawing::layers, objectEntries<CadDrawingLayer>));

}  // namespace

CadDrawingSheet CadDrawingSheet::fromJson(const Json& object) {
  CadDrawingSheet sheet;
  readFields<kSheetFields>(sheet, object);
  return sheet;
}

// Zero is written like any other number for the fixed keys: a sheet with just page 1 and name "A1"
// still gets its centre and view size as 0. The paper size and scale are optionals, so an unset
// one is left out rather than written as 0.
Json CadDrawingSheet::toJson() const { return writeFields<kSheetFields>(*this); }

CadDrawingLayer CadDrawingLayer::fromJson(const Json& object) {
  CadDrawingLayer layer;
  readFields<kLayerFields>(layer, object);
  return layer;
}

Json CadDrawingLayer::toJson() const { return writeFields<kLayerFields>(*this); }

// The result keeps no trace of the units, so code that needs them cannot get them from this
// record. Skipped sheet or layer elements also shift the later ones: if the first of three sheets
// is no object, the second becomes `sheets[0]`.
CadDrawing CadDrawing::fromJson(const Json& object) {
  CadDrawing drawing;
  readFields<kDrawingFields>(drawing, object);
  return drawing;
}

}  // namespace tessarel
