/*
 * Runs CadDrawingsApi against the fixture's fake backend and compares each decoded drawing, or the
 * error the call ends in, with one line of text. Drawings pass through drawingText, so a table row
 * can state request, reply and result together, with failures in the same column. A separate test
 * covers the DXF address, which is built without a request.
 */
#include "app/services/api/cad_drawings_api.h"

#include <gtest/gtest.h>

#include "shared/src/config/config.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::cad_drawings_api_test {
namespace {

using namespace test::api_test_names;

// Units are not printed, so the table sees them only through the error that a non-text value
// raises. Empty id, name and path still leave their separating spaces, which is why an empty
// drawing starts with three spaces.
std::string drawingText(const CadDrawing& drawing) {
  Json sheets = Json::array();
  for (const auto& sheet : drawing.sheets) sheets.push_back(sheet.toJson());
  Json layers = Json::array();
  for (const auto& layer : drawing.layers) layers.push_back(layer.toJson());
  return drawing.id + " " + drawing.name + " " + drawing.dxfPath + " " + std::to_string(drawing.dxfBytes) + " sheets " +
         sheets.dump() + " layers " + layers.dump();
}

class CadDrawingsApiTest : public test::ApiClientTest {};

TEST_F(CadDrawingsApiTest, TheDrawingIsFetchedAndDecodedWithItsDefaults) {
  const auto get = [](ClientPtr c) { return described(CadDrawingsApi(c).getDrawing("f1"), drawingText); };
  const std::string path = "/go-api/assessment-files/f1/cad-drawing";
  // Fractions are cut, not rounded: 1024.9 bytes become 1024 and page 1.5 becomes 1. Entries of
  // the wrong kind in sheets, layers and frozenLayers are dropped, so ["A",3,"B"] gives A and B,
  // but a wrong-typed field inside a layer fails the call. A layer without a plots flag reads as
  // plotting.
  runCases({
      {"a full drawing", "GET", path, "", "",
       reply(200, R"({"id":"d1","name":"Plan","dxfPath":"/cad/d1.dxf","dxfBytes":1024.9,"units":"mm",)"
                  R"("millimetresPerUnit":1,"sheets":[{"page":1.5,"name":"Model","centerX":1,"centerY":2.5,)"
                  R"("viewWidth":10,"viewHeight":20,"paperWidthMm":420,"frozenLayers":["A",3,"B"]},"junk"],)"
                  R"("layers":[{"name":"Walls","entityCount":12,"colorIndex":7.2,"locked":true},4]})"),
       get,
       R"(d1 Plan /cad/d1.dxf 1024 sheets [{"page":1,"name":"Model","centerX":1.0,"centerY":2.5,"viewWidth":10.0,)"
       R"("viewHeight":20.0,"paperWidthMm":420.0,"frozenLayers":["A","B"]}] layers [{"name":"Walls",)"
       R"("entityCount":12,"plots":true,"colorIndex":7,"locked":true}])"},
      {"a drawing without sheets and layers", "GET", path, "", "", reply(200, R"({"id":"d2"})"), get,
       "d2   0 sheets [] layers []"},
      {"a sheet without optional values writes only the fixed keys", "GET", path, "", "",
       reply(200, R"({"sheets":[{}],"layers":[{}]})"), get,
       R"(   0 sheets [{"page":0,"name":"","centerX":0.0,"centerY":0.0,"viewWidth":0.0,"viewHeight":0.0}] )"
       R"(layers [{"name":"","entityCount":0,"plots":true,"colorIndex":0,"locked":false}])"},
      {"units that are no text fail", "GET", path, "", "", reply(200, R"({"units":1})"), get, "JsonTypeError units"},
      {"a name that is no text fails", "GET", path, "", "", reply(200, R"({"layers":[{"name":5}]})"), get,
       "JsonTypeError name"},
      {"a plots flag that is no boolean fails", "GET", path, "", "", reply(200, R"({"layers":[{"plots":"no"}]})"), get,
       "JsonTypeError plots"},
      {"an encoded file id", "GET", "/go-api/assessment-files/f/2/cad-drawing", "", "", reply(200, "{}"),
       [](ClientPtr c) { return described(CadDrawingsApi(c).getDrawing("f/2"), drawingText); },
       "   0 sheets [] layers []"},
  });
}

TEST_F(CadDrawingsApiTest, TheDxfUrlIsTheBaseUrlOfTheMomentThenGoApiThenThePath) {
  CadDrawing drawing;
  drawing.dxfPath = "/cad/d1.dxf";
  EXPECT_EQ(CadDrawingsApi::dxfUrl(drawing), backend_.baseUrl() + "/go-api/cad/d1.dxf");
  // Dropping the override between the two calls shows that dxfUrl reads the configuration on each
  // call; an address kept from the first would fail the second check.
  Config::overrideRestBaseUrl(std::nullopt);
  EXPECT_EQ(CadDrawingsApi::dxfUrl(drawing), Config::goRestUrl() + "/go-api/cad/d1.dxf");
}

}  // namespace
}  // namespace tessarel::cad_drawings_api_test
