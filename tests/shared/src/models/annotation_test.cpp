/*
 * Checks how annotations of four kinds are read from JSON and written back. Annotation::fromJson
 * picks the concrete class from "type", but first tries a text under "metadata" as a complete
 * nested record and returns to the outer object if that cannot be read. The tests compare written
 * text exactly, name the field blamed for a failed read, and pin the defaults for absent values.
 * The shared paint fragment and the wire helper keep the cases down to the fields that matter.
 */
#include "shared/src/models/annotation.h"

#include <gtest/gtest.h>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/models/freeform_annotation.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/oval_annotation.h"
#include "shared/src/models/rectangle_annotation.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::annotation_test {
namespace {

// The colour is 0xFFFF0000, already opaque, so reading leaves it unchanged.
constexpr const char* kPaint = R"("paint": {"color": 4294901760, "strokeWidth": 2, "style": "stroke"})";

// Adds the paint after a comma, so the fields must not be empty or end in a comma, or parsing
// fails.
Json wire(const std::string& fields) { return Json::parse("{" + fields + ", " + kPaint + "}"); }

// A complete record with its own id and label, so a test can tell which of two nested records a
// value came from.
const char* const kRectangleB =
    R"({"id":"B","type":"AnnotationType.rectangle","rectangle":{"left":0.1,"top":0.2,"right":0.3,"bottom":0.4},)"
    R"("expectedWidth":null,"expectedHeight":null,"unit":null,"referenceSize":null,"label":"Door","metadata":{},)"
    R"("paint":{"color":4294901760,"strokeWidth":2.0,"style":"stroke"}})";

TEST(AnnotationTest, TypeNamesTheKindAndItsMember) {
  const struct {
    // Holds raw JSON including its quotes, which allows a real null as well as a string.
    const char* type;
    AnnotationType member;
    const char* fields;
  } cases[] = {
      {R"("AnnotationType.doubleArrow")", AnnotationType::doubleArrow,
       R"("startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1})"},
      {R"("AnnotationType.arrow")", AnnotationType::arrow,
       R"("startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1})"},
      {R"("line")", AnnotationType::line, R"("startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1})"},
      {R"("annotationtype.oval")", AnnotationType::line,
       R"("startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1})"},
      {"null", AnnotationType::line, R"("startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 1})"},
      {R"("AnnotationType.oval")", AnnotationType::oval,
       R"("boundingRect": {"left": 0, "top": 0, "right": 1, "bottom": 1})"},
      {R"("AnnotationType.rectangle")", AnnotationType::rectangle,
       R"("rectangle": {"left": 0, "top": 0, "right": 1, "bottom": 1})"},
      {R"("AnnotationType.freeform")", AnnotationType::freeform, R"("points": [{"x": 0, "y": 0}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const auto annotation =
        Annotation::fromJson(wire(std::string(R"("id": "a", "type": )") + c.type + ", " + c.fields));
    EXPECT_EQ(annotation->type, c.member);
    // The canonical name is written whatever was read: "line", "annotationtype.oval" and null are
    // unknown types that become a line and are written as "AnnotationType.line".
    EXPECT_EQ(annotation->toJson()["type"], c.member.toJson());
  }
  // The type member alone would not prove which class was built, so the object itself is cast. The
  // temporary owner lives until the end of the full expression, so the pointer is valid for the
  // check.
  EXPECT_TRUE(dynamic_cast<OvalAnnotation*>(
      Annotation::fromJson(
          wire(
              R"("id": "a", "type": "AnnotationType.oval", "boundingRect": {"left": 0, "top": 0, "right": 1, "bottom": 1})"))
          .get()));
}

TEST(AnnotationTest, AStoredRecordIsReadFromItsMetadataTextWithTheOuterId) {
  // The outer object has neither geometry nor paint, so a successful read must come from the text
  // under "metadata". Its kind and label win over the outer line and "outer"; only the outer id is
  // carried over.
  Json stored = {{"id", "A"}, {"type", "AnnotationType.line"}, {"label", "outer"}, {"metadata", kRectangleB}};
  const auto withOuterId = Annotation::fromJson(stored);
  const auto* rectangle = dynamic_cast<const RectangleAnnotation*>(withOuterId.get());
  ASSERT_TRUE(rectangle);
  EXPECT_EQ(rectangle->id, "A");
  EXPECT_EQ(rectangle->label, "Door");
  EXPECT_EQ(rectangle->rectangle, (Rect2D{0.1, 0.2, 0.3, 0.4}));

  // With no outer id to impose, the nested record keeps its own.
  stored.erase("id");
  EXPECT_EQ(Annotation::fromJson(stored)->id, "B");
}

TEST(AnnotationTest, UnreadableMetadataTextFallsBackToTheOuterObjectWhichThenFailsOnItsOwn) {
  // Declared before the scope that refers to it, so it is destroyed after that scope has ended.
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  test::useTelemetryInThisTest("1.0.0");
  // Bound once and read after every attempt in the loop, so the checks rely on this reference
  // following the log buffer as it grows.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  // A text under "metadata" is no metadata map, so the outer read fails even with all its geometry.
  for (const char* metadata : {"not json", "[]", R"({"id": "B"})"}) {
    SCOPED_TRACE(metadata);
    Json stored = wire(R"("id": "A", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0})");
    stored["metadata"] = metadata;
    try {
      (void)Annotation::fromJson(stored);
      ADD_FAILURE() << "no type error";
    } catch (const JsonTypeError& error) {
      // The outer geometry, id and paint are valid, so blaming "metadata" shows that the outer
      // read was reached and stopped there.
      EXPECT_EQ(error.field(), "metadata");
    }
    // Stops the test here if nothing was logged, because back() on an empty container is
    // undefined.
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back()["level"], "warn");
    EXPECT_TRUE(records.back()["message"].get<std::string>().starts_with(kAnnotationMetadataUnreadableLog));
  }
}

TEST(AnnotationTest, AMetadataObjectIsCarriedThroughAsTheMap) {
  // An object, unlike a text, is not tried as a nested record. Its contents come through
  // unchanged, including key order and nested lists.
  const auto annotation = Annotation::fromJson(wire(
      R"("id": "a", "metadata": {"tool": "ruler", "n": [1, 2]}, "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0})"));
  EXPECT_EQ(annotation->metadata.dump(), R"({"tool":"ruler","n":[1,2]})");
}

TEST(AnnotationTest, ColoursAreMadeOpaqueAndStylesMatchExactly) {
  // Alpha is forced to FF: 2164195328 is 0x80FF0000 and becomes 0xFFFF0000, and 255 becomes
  // 0xFF0000FF. The negative -16777216 is read as the 32-bit pattern 0xFF000000. Style names are
  // case-sensitive, so "FILL" gives stroke, the default.
  const struct {
    const char* paint;
    std::uint32_t color;
    PaintStyle style;
  } cases[] = {
      {R"({"color": 2164195328, "strokeWidth": 1, "style": "fill"})", 0xFFFF0000u, PaintStyle::fill},
      {R"({"color": 4294901760, "strokeWidth": 1, "style": "FILL"})", 0xFFFF0000u, PaintStyle::stroke},
      {R"({"color": 255, "strokeWidth": 1.5})", 0xFF0000FFu, PaintStyle::stroke},
      {R"({"color": -16777216, "strokeWidth": 1, "style": "STROKE"})", 0xFF000000u, PaintStyle::stroke},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paint);
    Json object = Json::parse(R"({"id": "a", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0}})");
    object["paint"] = Json::parse(c.paint);
    const auto annotation = Annotation::fromJson(object);
    EXPECT_EQ(annotation->paint.color, c.color);
    EXPECT_EQ(annotation->paint.style, c.style);
  }
  Json object = wire(R"("id": "a", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0})");
  object["paint"]["color"] = 0x80FF0000u;
  // The original transparency is lost for good: what is written back is the opaque 0xFFFF0000.
  EXPECT_EQ(Annotation::fromJson(object)->toJson()["paint"]["color"].dump(), "4294901760");
}

TEST(AnnotationTest, EachKindWritesItsKeysInOrderWithNullsForNone) {
  const struct {
    const char* name;
    // The owning pointers make the rows impossible to copy, so the loop below has to take them by
    // reference.
    std::unique_ptr<Annotation> annotation;
    const char* json;
  } cases[] = {
      {"line",
       std::make_unique<LinearAnnotation>("l", AnnotationPaint{}, AnnotationType::arrow, Point2D{0, 0.5},
                                          Point2D{1, 0.5}),
       R"({"id":"l","type":"AnnotationType.arrow","startPoint":{"x":0.0,"y":0.5},"endPoint":{"x":1.0,"y":0.5},)"
       R"("expectedLength":null,"unit":null,"referenceSize":null,"label":null,"metadata":{},)"
       R"("paint":{"color":4278190080,"strokeWidth":1.0,"style":"stroke"}})"},
      {"oval",
       std::make_unique<OvalAnnotation>("o", AnnotationPaint{0xFF00FF00u, 2.5f, PaintStyle::fill}, Rect2D{0, 0, 1, 1}),
       R"({"id":"o","type":"AnnotationType.oval","boundingRect":{"left":0.0,"top":0.0,"right":1.0,"bottom":1.0},)"
       R"("expectedRadius":null,"unit":null,"referenceSize":null,"label":null,"metadata":{},)"
       R"("paint":{"color":4278255360,"strokeWidth":2.5,"style":"fill"}})"},
      {"freeform", std::make_unique<FreeformAnnotation>("f", AnnotationPaint{}, std::vector<Point2D>{{0, 0}}, true),
       R"({"id":"f","type":"AnnotationType.freeform","points":[{"x":0.0,"y":0.0}],"isClosed":true,)"
       R"("expectedPerimeter":null,"expectedArea":null,"unit":null,"referenceSize":null,"label":null,"metadata":{},)"
       R"("paint":{"color":4278190080,"strokeWidth":1.0,"style":"stroke"}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Comparing text instead of JSON values pins key order and number form, such as 0.0 for a
    // whole coordinate. Unset optional values appear as null, but an unset createdAt leaves no key
    // at all.
    EXPECT_EQ(c.annotation->toJson().dump(), c.json);
  }
}

TEST(AnnotationTest, WritingAndReadingBackGivesEqualFields) {
  RectangleAnnotation rectangle("r", AnnotationPaint{0xFF123456u, 3, PaintStyle::fill}, Rect2D{0.25, 0.25, 0.75, 0.5});
  rectangle.expectedWidth = 3.5;
  rectangle.unit = "m";
  rectangle.referenceSize = Size2D{80, 60};
  rectangle.label = "Window";
  rectangle.metadata = {{"k", "v"}};
  rectangle.createdAt = DateTime::utc(2024, 5, 1, 10);
  const Json json = rectangle.toJson();
  // createdAt is written as the last key, after paint, which is why back() finds it.
  EXPECT_EQ(json.back(), "2024-05-01T10:00:00.000Z");
  const auto back = Annotation::fromJson(json);
  // Compares the written forms, so a field lost or altered by the read shows up here.
  EXPECT_EQ(back->toJson(), json);

  FreeformAnnotation freeform("f", AnnotationPaint{}, {{0, 0}, {0.5, 0.5}}, false);
  freeform.expectedArea = 2;
  EXPECT_EQ(Annotation::fromJson(freeform.toJson())->toJson(), freeform.toJson());
}

TEST(AnnotationTest, MissingOrMistypedRequiredValuesFailTheRead) {
  // The error names the innermost field: a text inside startPoint is reported as "x". A colour
  // must be an integer, so 1.0 and true are both refused, and an absent required value raises the
  // same error type as a mistyped one.
  const struct {
    Json object;
    const char* field;
  } cases[] = {
      {wire(R"("startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0})"), "id"},
      {wire(R"("id": 5, "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0})"), "id"},
      {wire(R"("id": "a", "endPoint": {"x": 1, "y": 0})"), "startPoint"},
      {wire(R"("id": "a", "startPoint": {"x": "0", "y": 0}, "endPoint": {"x": 1, "y": 0})"), "x"},
      {Json::parse(R"({"id": "a", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0}})"), "paint"},
      {Json::parse(R"({"id": "a", "paint": {"color": 1.0, "strokeWidth": 1}, "startPoint": {"x": 0, "y": 0},
                       "endPoint": {"x": 1, "y": 0}})"),
       "color"},
      {Json::parse(R"({"id": "a", "paint": {"color": true, "strokeWidth": 1}, "startPoint": {"x": 0, "y": 0},
                       "endPoint": {"x": 1, "y": 0}})"),
       "color"},
      {wire(R"("id": "a", "type": "AnnotationType.freeform", "points": {"x": 0})"), "points"},
      {wire(R"("id": "a", "type": "AnnotationType.freeform", "points": [], "isClosed": "yes")"), "isClosed"},
      {wire(R"("id": "a", "startPoint": {"x": 0, "y": 0}, "endPoint": {"x": 1, "y": 0}, "metadata": [])"), "metadata"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object.dump());
    try {
      (void)Annotation::fromJson(c.object);
      ADD_FAILURE() << "no type error";
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), c.field);
    }
  }
}

TEST(AnnotationTest, OptionalValuesDefaultWhenAbsentOrNull) {
  const auto annotation = Annotation::fromJson(
      wire(R"("id": "a", "type": "AnnotationType.freeform", "points": [], "isClosed": null, "referenceSize": null)"));
  const auto* freeform = dynamic_cast<const FreeformAnnotation*>(annotation.get());
  ASSERT_TRUE(freeform);
  EXPECT_FALSE(freeform->isClosed);
  EXPECT_EQ(freeform->referenceSize, std::nullopt);
  EXPECT_EQ(freeform->label, std::nullopt);
  // Absent metadata becomes an empty object and not null, so it can be used as a map without a
  // check.
  EXPECT_EQ(freeform->metadata, Json::object());
  // Access by field name gives a std::any, and any_cast needs the exact stored type. This holds
  // only if the enumeration itself is stored, not its wire text.
  EXPECT_EQ(std::any_cast<AnnotationType>((*freeform)["type"]), AnnotationType::freeform);
}

}  // namespace
}  // namespace tessarel::annotation_test
