/*
 * Converts CAD drawings, their sheets and their layers from the backend's JSON, and sheets and
 * layers back to JSON. CadDrawing::fromJson is the entry point and decodes the nested lists
 * through valuesUnder. The defaults used in reading match what writing leaves out, so a sheet
 * survives the trip in both directions.
 */
#include "app/services/api/cad_drawing.h"

#include "app/services/api/api_reply.h"
#include "app/services/api/api_wire_readers.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// A missing array gives an empty list. The elements are pointers into object, which must outlive
// the loop; the decoded values are independent of it.
template <class T>
std::vector<T> valuesUnder(const Json& object, std::string_view key) {
  std::vector<T> values;
  const Json* array = readArray(object, key);
  if (!array) return values;
  for (const Json* element : objectElements(*array)) values.push_back(T::fromJson(*element));
  return values;
}

}  // namespace

// Position and view size fall back to 0, but paper size and scale stay unset, which keeps "not
// given" apart from a real 0.
CadDrawingSheet CadDrawingSheet::fromJson(const Json& object) {
  return CadDrawingSheet{
      .page = readTruncatedInt(object, "page").value_or(0),
      .name = readString(object, "name").value_or(""),
      .centerX = readDouble(object, "centerX").value_or(0.0),
      .centerY = readDouble(object, "centerY").value_or(0.0),
      .viewWidth = readDouble(object, "viewWidth").value_or(0.0),
      .viewHeight = readDouble(object, "viewHeight").value_or(0.0),
      .paperWidthMm = readDouble(object, "paperWidthMm"),
      .paperHeightMm = readDouble(object, "paperHeightMm"),
      .scaleDenominator = readDouble(object, "scaleDenominator"),
      .frozenLayers = readStringEntries(object, "frozenLayers").value_or(std::vector<std::string>{}),
  };
}

Json CadDrawingSheet::toJson() const {
  Json object = Json::object();
  object["page"] = page;
  object["name"] = name;
  object["centerX"] = centerX;
  object["centerY"] = centerY;
  object["viewWidth"] = viewWidth;
  object["viewHeight"] = viewHeight;
  putIfSet(object, "paperWidthMm", paperWidthMm);
  putIfSet(object, "paperHeightMm", paperHeightMm);
  putIfSet(object, "scaleDenominator", scaleDenominator);
  // An empty list is left out, and fromJson reads the missing key as an empty list again.
  if (!frozenLayers.empty()) object["frozenLayers"] = frozenLayers;
  return object;
}

// A layer that does not say whether it plots counts as plotting; toJson writes the flag every
// time, so a false is not lost.
CadDrawingLayer CadDrawingLayer::fromJson(const Json& object) {
  return CadDrawingLayer{
      .name = readString(object, "name").value_or(""),
      .entityCount = readTruncatedInt(object, "entityCount").value_or(0),
      .plots = readBool(object, "plots").value_or(true),
      .colorIndex = readTruncatedInt(object, "colorIndex").value_or(0),
      .locked = readBool(object, "locked").value_or(false),
  };
}

Json CadDrawingLayer::toJson() const {
  Json object = Json::object();
  object["name"] = name;
  object["entityCount"] = entityCount;
  object["plots"] = plots;
  object["colorIndex"] = colorIndex;
  object["locked"] = locked;
  return object;
}

// The values of "units" and "millimetresPerUnit" are discarded, so nothing of them reaches the
// result; reading them can only add an error raised by the reader.
CadDrawing CadDrawing::fromJson(const Json& object) {
  (void)readString(object, "units");
  (void)readDouble(object, "millimetresPerUnit");
  return CadDrawing{
      .id = readString(object, "id").value_or(""),
      .name = readString(object, "name").value_or(""),
      .dxfPath = readString(object, "dxfPath").value_or(""),
      .dxfBytes = readTruncatedInt(object, "dxfBytes").value_or(0),
      .sheets = valuesUnder<CadDrawingSheet>(object, "sheets"),
      .layers = valuesUnder<CadDrawingLayer>(object, "layers"),
  };
}

// The path is joined as it stands and must bring its own leading slash: "/cad/7.dxf" gives
// "/go-api/cad/7.dxf".
std::string CadDrawing::dxfUrl() const { return goApiUrl("/go-api" + dxfPath); }

}  // namespace tessarel
