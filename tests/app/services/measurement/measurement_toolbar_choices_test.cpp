/*
 * Checks what the measurement toolbar shows and calls: the label and icon of the shape button, the
 * text of the scale badge, and the callback run for a menu key. The menu test walks the same
 * tables that define the choices, so the tables' order and contents are checked along with the
 * dispatch.
 */
#include "app/services/measurement/measurement_toolbar_choices.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessarel::measurement_toolbar_choices_test {
namespace {

TEST(MeasurementToolbarChoicesTest, TheShapeButtonShowsTheActiveShapeToolOrShape) {
  struct Case {
    std::string tool;
    bool shapeTool;
    std::string label;
    std::string icon;
  };
  // Tools that are no shape tools, and unknown ones such as "lasso", fall back to the generic
  // entry. "draw" shares that entry's icon, so there it is the label that tells them apart.
  const Case cases[] = {
      {"select", false, "Shape", "edit"},
      {"move", false, "Shape", "edit"},
      {"draw", true, "Draw", "edit"},
      {"erase", true, "Erase", "auto_fix_normal"},
      {"line", true, "Line", "horizontal_rule"},
      {"rectangle", true, "Rectangle", "crop_square"},
      {"polygon", true, "Polygon", "pentagon"},
      {"lasso", false, "Shape", "edit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(isMeasurementShapeTool(c.tool), c.shapeTool);
    const MeasurementToolChoice choice = activeMeasurementShapeChoice(c.tool);
    EXPECT_EQ(choice.label, c.label);
    EXPECT_EQ(choice.icon, c.icon);
  }
}

TEST(MeasurementToolbarChoicesTest, TheScaleBadgeRoundsTheDenominatorAndAddsThePaperFormat) {
  EXPECT_EQ(measurementScaleBadgeText(100, "A1"), "1:100 A1");
  EXPECT_EQ(measurementScaleBadgeText(100, std::nullopt), "1:100");
  EXPECT_EQ(measurementScaleBadgeText(99.6, std::nullopt), "1:100");
  // A half is rounded up: 50.5 becomes 51, where rounding to the even neighbour would give 50.
  EXPECT_EQ(measurementScaleBadgeText(50.5, "A3"), "1:51 A3");
}

TEST(MeasurementToolbarChoicesTest, MenuChoicesCallTheirOneCallbackAndUnknownKeysNone) {
  std::vector<std::string> calls;
  // The returned callback copies the name, because the parameter is gone by the time the callback
  // runs, and refers to the one shared list of calls.
  auto record = [&calls](std::string name) { return [&calls, name] { calls.push_back(name); }; };
  const MeasurementShapeCallbacks shapes{record("draw"), record("erase"), record("line"), record("rectangle"),
                                         record("polygon")};
  const MeasurementZoomCallbacks zoom{record("in"), record("out"), record("reset")};
  // Each key in the table must reach its own callback. A choice added to a table adds a call here
  // and needs a matching entry in the expected list.
  for (const auto& choice : kMeasurementShapeTools) dispatchMeasurementShapeChoice(choice.key, shapes);
  for (const auto& choice : kMeasurementZoomChoices) dispatchMeasurementZoomChoice(choice.key, zoom);
  dispatchMeasurementShapeChoice("select", shapes);
  dispatchMeasurementZoomChoice("fit", zoom);
  // A known key whose callback is not set must do nothing: no call is recorded and no exception is
  // thrown.
  dispatchMeasurementShapeChoice("line", {});
  EXPECT_EQ(calls, (std::vector<std::string>{"draw", "erase", "line", "rectangle", "polygon", "in", "out", "reset"}));
}

}  // namespace
}  // namespace tessarel::measurement_toolbar_choices_test
