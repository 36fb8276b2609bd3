/*
 * Pins default settings and the rules by which settings records are copied. A copy replaces the
 * part it is given and leaves the source record as it was. The numbers are compared exactly, so
 * changing a default means changing the expectation here.
 */
#include "canvas/src/controllers/settings/painter_settings.h"

#include <gtest/gtest.h>

#include "canvas/src/controllers/factories/line_factory.h"
#include "canvas/src/controllers/factories/rectangle_factory.h"

namespace tessarel {
namespace {

const Paint kPaint{.color = Color{0xFF00AA00}, .strokeWidth = 3, .style = PaintStyle::stroke};

TEST(PainterSettingsTest, AShapeSettingsCopyKeepsItsFactoryUnlessGivenOneOrNullAndAlwaysItsPaint) {
  const auto line = std::make_shared<const LineFactory>();
  const auto rectangle = std::make_shared<const RectangleFactory>();
  const ShapeSettings settings{.factory = line, .paint = kPaint};
  // The factory argument has three states: left out keeps the line factory, a factory replaces it,
  // and an explicit null clears it. Treating null as left out would make it impossible to drop a
  // factory through a copy.
  EXPECT_EQ(settings.copyWith().factory, line);
  EXPECT_EQ(settings.copyWith(rectangle).factory, rectangle);
  EXPECT_EQ(settings.copyWith(nullptr).factory, nullptr);
  for (const auto& copy : {settings.copyWith(), settings.copyWith(rectangle), settings.copyWith(nullptr)}) {
    EXPECT_EQ(copy.paint, kPaint);
  }
}

TEST(PainterSettingsTest, ACopyWithNewShapeSettingsKeepsTheOtherFour) {
  PainterSettings settings;
  settings.freeStyleSettings = {.mode = FreeStyleMode::draw, .color = Color{0xFF112233}, .strokeWidth = 3};
  settings.textSettings.textStyle.fontSize = 16;
  // The braces build a whole ShapeSettings, which takes the place of the old one; the free-style
  // and text values set above must come through untouched.
  const PainterSettings copy = settings.copyWith({.factory = std::make_shared<const LineFactory>(), .paint = kPaint});
  EXPECT_EQ(copy.freeStyleSettings.mode, FreeStyleMode::draw);
  EXPECT_EQ(copy.freeStyleSettings.color, Color{0xFF112233});
  EXPECT_EQ(copy.textSettings.textStyle.fontSize, 16);
  EXPECT_FALSE(copy.scaleSettings.enabled);
  EXPECT_TRUE(copy.shapeSettings.factory);
  EXPECT_FALSE(settings.shapeSettings.factory) << "the record copied from is unchanged";
}

TEST(PainterSettingsTest, OnTheDesktopHandlesAreNotEnlargedAndScaleAndRotationHandlesShow) {
  const ObjectSettings& settings = PainterSettings().objectSettings;
  EXPECT_FALSE(settings.enlargeControls());
  EXPECT_TRUE(settings.showScaleRotationControls());
  // The same address on both calls shows that the standard settings are one shared object rather
  // than a new one each time.
  EXPECT_EQ(&ObjectSettings::standard(), &ObjectSettings::standard());
}

TEST(PainterSettingsTest, TheLayoutAssistsSnapWithTheirFixedDistancesAndAngles) {
  const ObjectLayoutAssistSettings& assist = ObjectSettings::standard().layoutAssist;
  EXPECT_TRUE(assist.enabled);
  EXPECT_EQ(assist.hapticFeedback, HapticFeedbackSettings::medium);
  // Release lies above engage for both position (10 against 1) and rotation, which leaves a band
  // between catching and letting go.
  EXPECT_EQ(assist.positionalEngageDistance, 1.0);
  EXPECT_EQ(assist.positionalReleaseDistance, 10.0);
  EXPECT_EQ(assist.rotationalEngageAngle, 0.039269908169872414);
  EXPECT_EQ(assist.rotationalReleaseAngle, 0.19634954084936207);
}

TEST(PainterSettingsTest, ModesAndFeedbackReadAsTheirMemberNames) {
  EXPECT_EQ(toString(FreeStyleMode::none), "FreeStyleMode.none");
  EXPECT_EQ(toString(FreeStyleMode::draw), "FreeStyleMode.draw");
  EXPECT_EQ(toString(FreeStyleMode::erase), "FreeStyleMode.erase");
  EXPECT_EQ(toString(HapticFeedbackSettings::medium), "HapticFeedbackSettings.medium");
}

}  // namespace
}  // namespace tessarel
