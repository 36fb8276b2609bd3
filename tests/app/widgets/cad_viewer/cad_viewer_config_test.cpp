// What the CAD page is opened with and what the view makes of the page's reports and navigations, without a window.

#include "app/widgets/cad_viewer/cad_viewer_config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/config/config.h"
#include "shared/src/models/cad_drawing.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {
namespace {

constexpr const char* kDxfUrl = "http://127.0.0.1:8080/go-api/cad-files/file-9/drawing.dxf";

class CadViewerConfigTest : public ::testing::Test {
 protected:
  // Config::goRestUrl() has to share the origin of kDxfUrl, or the token would be left out of the
  // configurations built here. TearDown lifts the override because it is global and would reach
  // later tests.
  void SetUp() override { Config::overrideRestBaseUrl("http://127.0.0.1:8080"); }
  void TearDown() override { Config::overrideRestBaseUrl(std::nullopt); }

  // The layer deliberately says nothing about "plots", so the default can be checked, and the
  // second sheet has frozen layers, so the comparison with its JSON covers them.
  static CadDrawing drawing() {
    return CadDrawing::fromJson(Json::parse(R"({
      "id": "file-9", "name": "Plan.dxf", "dxfPath": "/cad-files/file-9/drawing.dxf", "dxfBytes": 1234,
      "sheets": [{"page": 1, "name": "A3", "centerX": 1, "centerY": 2, "viewWidth": 3, "viewHeight": 4},
                 {"page": 2, "name": "A4", "centerX": 5, "centerY": 6, "viewWidth": 7, "viewHeight": 8,
                  "frozenLayers": ["Notes"]}],
      "layers": [{"name": "Walls", "entityCount": 3, "colorIndex": 7, "locked": false}]})"));
  }

  ColorScheme scheme_ = ColorScheme::tonalSpot(Color{0xFF6750A4}, Brightness::light);
};

TEST_F(CadViewerConfigTest, TheConfigurationHoldsItsKeysInOrderWithTheSheetsLayersAndTheme) {
  const Json config = cad_viewer::config(drawing(), kDxfUrl, "tok", Config::goRestUrl(), 2, scheme_);
  std::vector<std::string> keys;
  for (const auto& [key, value] : config.items()) keys.push_back(key);
  // Comparing a vector makes the order of the keys part of the contract, so a new key has to be
  // added here at its place.
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "dxfUrl", "dxfBytes", "authorization", "initialSheet", "sheets",
                                            "layers", "theme"}));
  EXPECT_EQ(config["dxfUrl"], kDxfUrl);
  EXPECT_EQ(config["dxfBytes"], 1234);
  EXPECT_EQ(config["authorization"], "Bearer tok");
  EXPECT_EQ(config["initialSheet"], 2);
  // Index 1 is page 2. A sheet must appear in the configuration just as the model writes it.
  EXPECT_EQ(config["sheets"][1], drawing().sheets[1].toJson());
  EXPECT_EQ(config["layers"][0]["plots"], true) << "a layer that does not say plots";

  std::vector<std::string> themeKeys;
  for (const auto& [key, value] : config["theme"].items()) {
    themeKeys.push_back(key);
    const std::string hex = value.get<std::string>();
    // Seven characters are "#" and two lower-case hex digits for each of red, green and blue; the
    // alpha of the colour is not written.
    EXPECT_EQ(hex.size(), 7u) << key;
    EXPECT_EQ(hex.find_first_not_of("#0123456789abcdef"), std::string::npos) << key << " " << hex;
  }
  EXPECT_EQ(themeKeys, (std::vector<std::string>{"bg", "fg", "panel", "border", "accent", "muted", "error", "warn"}));
  const Color surface = scheme_.surface;
  // Seven characters and the terminating null.
  char expected[8];
  std::snprintf(expected, sizeof expected, "#%02x%02x%02x", surface.red(), surface.green(), surface.blue());
  EXPECT_EQ(config["theme"]["bg"], expected);
}

TEST_F(CadViewerConfigTest, TheTokenGoesOnlyToTheBackendThatIssuedIt) {
  struct Case {
    const char* what;
    const char* restBase;
    std::optional<std::string> token;
    const char* authorization;
  };
  // The token goes out when the REST base has the same scheme, host and port as the drawing's URL;
  // a path on the base makes no difference. With 9090 against 8080, an empty base or no token, the
  // authorization is an empty string, not a missing key.
  const Case cases[] = {
      {"the same origin", "http://127.0.0.1:8080", "tok", "Bearer tok"},
      {"the same origin with a path", "http://127.0.0.1:8080/", "tok", "Bearer tok"},
      {"another port", "http://127.0.0.1:9090", "tok", ""},
      {"another host", "https://api.example.com", "tok", ""},
      {"no base at all", "", "tok", ""},
      {"no token", "http://127.0.0.1:8080", std::nullopt, ""},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(cad_viewer::config(drawing(), kDxfUrl, row.token, row.restBase, 1, scheme_)["authorization"],
              row.authorization)
        << row.what;
  }
}

TEST_F(CadViewerConfigTest, TheDrawingKeyIgnoresOnlyTheInitialSheet) {
  // The two differ in the initial sheet alone. If the key changed with it, each change of sheet
  // would count as a new drawing. Sheet 4 does not exist in this drawing, and config() still
  // accepts it.
  const Json first = cad_viewer::config(drawing(), kDxfUrl, "tok", Config::goRestUrl(), 1, scheme_);
  const Json fourth = cad_viewer::config(drawing(), kDxfUrl, "tok", Config::goRestUrl(), 4, scheme_);
  const Json dark = cad_viewer::config(drawing(), kDxfUrl, "tok", Config::goRestUrl(), 1,
                                       ColorScheme::tonalSpot(Color{0xFF6750A4}, Brightness::dark));
  EXPECT_EQ(cad_viewer::drawingKey(first), cad_viewer::drawingKey(fourth));
  EXPECT_NE(cad_viewer::drawingKey(first), cad_viewer::drawingKey(dark)) << "a theme change opens the drawing again";
  // The key is searched as text, so the sheet's field must be absent altogether, not just set to a
  // common value.
  EXPECT_EQ(cad_viewer::drawingKey(first).find("initialSheet"), std::string::npos);
}

TEST(CadViewerReportTest, OnlyASheetReportWithANumberIsASheet) {
  // A fraction is cut towards zero, so 2.7 gives 2 and -1.5 gives -1, not -2. A number in quotes
  // is no number, and 1e300 does not fit 64 bits, so it is refused before any conversion. Arrays,
  // null and text that is not JSON give no sheet and must not throw, as the argument comes from
  // the page.
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {R"({"type": "cad-viewer-sheet", "page": 2})", 2},
      {R"({"type": "cad-viewer-sheet", "page": 2.7})", 2},
      {R"({"type": "cad-viewer-sheet", "page": 2.0})", 2},
      {R"({"type": "cad-viewer-sheet", "page": -1.5})", -1},
      {R"({"type": "cad-viewer-sheet", "page": "2"})", std::nullopt},
      {R"({"type": "cad-viewer-sheet"})", std::nullopt},
      {R"({"type": "other", "page": 2})", std::nullopt},
      {R"({"page": 2})", std::nullopt},
      {R"({"type": "cad-viewer-sheet", "page": 1e300})", std::nullopt},
      {"[1, 2]", std::nullopt},
      {"null", std::nullopt},
      {"not json", std::nullopt},
  };
  for (const auto& [argument, sheet] : cases) EXPECT_EQ(cad_viewer::reportedSheet(argument), sheet) << argument;
}

TEST(CadViewerNavigationTest, ThePageStaysOnItsOwnOrigin) {
  const std::string page = "http://127.0.0.1:47823/index.html";
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:47823/index.html", true},
      {"http://127.0.0.1:47823/other/path?x=1#y", true},
      {"HTTP://127.0.0.1:47823/", true},
      {"http://127.0.0.1:47824/index.html", false},
      {"https://127.0.0.1:47823/index.html", false},
      {"http://localhost:47823/index.html", false},
      {"http://example.invalid", false},
      {"about:blank", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& [target, allowed] : cases) EXPECT_EQ(cad_viewer::allowsNavigation(target, page), allowed) << target;
}

}  // namespace
}  // namespace tessarel
