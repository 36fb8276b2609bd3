/*
 * Covers reading of image measurement runs and the single measurements inside them. Input comes in
 * several shapes, with camel-case or snake-case keys and with a plain or an agent form of a
 * measurement, and all of them end up in the same fields. Writing uses only the camel-case form,
 * so a run read from the other keys comes out normalised.
 */
#include "shared/src/models/measurement_result.h"

#include <gtest/gtest.h>

#include <chrono>

#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/pdf_page.h"

namespace tessarel::measurement_result_test {
namespace {

// Uses the system clock in milliseconds since the epoch, so that the value can be compared with an
// id generated from the time.
std::int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Two runs made within the same millisecond must still get different ids, so the clock reading
// alone isn't enough.
TEST(MeasurementResultTest, AnEmptyRunTakesItsIdFromTheClockAndIdsStayUnique) {
  const std::int64_t before = nowMillis();
  const auto first = ImageMeasurementResult::fromJson(Json::object());
  const auto second = ImageMeasurementResult::fromJson(Json::object());
  EXPECT_GE(std::stoll(*first.id), before);
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(first.method, "AI analysis");
  EXPECT_TRUE(first.measurements.empty());
  EXPECT_TRUE(first.annotations.empty());
  EXPECT_EQ(first.toJson().dump(), R"({"id":")" + *first.id + R"(","method":"AI analysis"})");
}

// The choice is made by value, not by presence: a null camel-case key gives way to the snake-case
// 90, whereas 70 beats it. The nested scale reference is flattened into two separate fields.
TEST(MeasurementResultTest, CamelCaseKeysWinOverSnakeCaseAndTheScaleReference) {
  const auto both =
      ImageMeasurementResult::fromJson(Json::parse(R"({"overallConfidence":70,"overall_confidence":90})"));
  EXPECT_EQ(both.overallConfidence, 70);
  const auto fallback =
      ImageMeasurementResult::fromJson(Json::parse(R"({"overallConfidence":null,"overall_confidence":90})"));
  EXPECT_EQ(fallback.overallConfidence, 90);

  const auto scaled = ImageMeasurementResult::fromJson(
      Json::parse(R"({"id":"r","scale_reference":{"detected":true,"type":"drawing_scale"}})"));
  EXPECT_EQ(scaled.scaleReferenceDetected, true);
  EXPECT_EQ(scaled.scaleReferenceType, "drawing_scale");
  EXPECT_EQ(scaled.toJson().dump(),
            R"({"id":"r","method":"AI analysis","scaleReferenceDetected":true,"scaleReferenceType":"drawing_scale"})");
}

// A page without an id is dropped entirely; with one, its id also fills the missing pdfPageId.
TEST(MeasurementResultTest, APageNeedsAnIdToBeReadAndLendsItToThePageId) {
  const auto without = ImageMeasurementResult::fromJson(Json::parse(R"({"pdfPage":{"pageNumber":1}})"));
  EXPECT_EQ(without.pdfPage, nullptr);
  EXPECT_EQ(without.pdfPageId, std::nullopt);
  const auto with = ImageMeasurementResult::fromJson(Json::parse(R"({"pdfPage":{"id":"p1"}})"));
  ASSERT_NE(with.pdfPage, nullptr);
  EXPECT_EQ(with.pdfPageId, "p1");
}

// Having both name and explanation, even as nulls, marks the agent form; a name alone stays plain,
// with linear and cm as defaults. Largest means the highest dimension, not the biggest number: a
// volume of 3 beats an area of 12. Nulls are passed over, and an explicit type such as "custom"
// beats the derived one.
TEST(MeasurementResultTest, TheAgentFormDerivesTheHeadlineFromTheLargestDimension) {
  const struct {
    const char* wire;
    const char* type;
    double value;
    const char* unit;
    const char* description;
  } cases[] = {
      {R"({"name":"Wall","explanation":"e","area":12,"volume":null})", "2d_surface", 12.0, "m²", "Wall"},
      {R"({"name":"Box","explanation":null,"area":12,"volume":3})", "3d_object", 3.0, "m³", "Box"},
      {R"({"name":"Edge","explanation":"e","width":2,"type":"custom"})", "custom", 2.0, "m", "Edge"},
      {R"({"name":null,"explanation":"e"})", "unknown", 0.0, "m", ""},
      {R"({"name":"only a name","value":4})", "linear", 4.0, "cm", ""},
      {R"({})", "linear", 0.0, "cm", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    const auto measurement = MeasurementResult::fromJson(Json::parse(c.wire));
    EXPECT_EQ(measurement.type, c.type);
    EXPECT_EQ(measurement.value, c.value);
    EXPECT_EQ(measurement.unit, c.unit);
    EXPECT_EQ(measurement.description, c.description);
  }
}

// 87.9 is cut to 87. The id is read but not written, so it doesn't survive a round trip.
TEST(MeasurementResultTest, ConfidenceTruncatesAndTheWireFormCarriesNoId) {
  const auto measurement = MeasurementResult::fromJson(Json::parse(R"({"id":"m","confidence":87.9,"value":1})"));
  EXPECT_EQ(measurement.confidence, 87);
  EXPECT_EQ(measurement.toJson().dump(),
            R"({"type":"linear","description":"","value":1.0,"unit":"cm","confidence":87})");
}

// One bad entry in a list fails the whole run rather than being skipped. The overall confidence
// refuses 70.5, although a single measurement's confidence accepts a fraction and cuts it.
TEST(MeasurementResultTest, MistypedValuesFailTheWholeRun) {
  const char* const wires[] = {R"({"id":1})", R"({"overallConfidence":70.5})", R"({"measurements":[{"value":"1"}]})",
                               R"({"measurements":[3]})", R"({"annotations":[{"type":"AnnotationType.line"}]})"};
  for (const char* wire : wires) {
    SCOPED_TRACE(wire);
    EXPECT_ANY_THROW((void)ImageMeasurementResult::fromJson(Json::parse(wire)));
  }
}

}  // namespace
}  // namespace tessarel::measurement_result_test
