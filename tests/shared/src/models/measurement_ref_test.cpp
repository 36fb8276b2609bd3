/*
 * Checks that a measurement reference survives reading and writing, with lenient handling of nulls
 * but not of wrong JSON types. Only the annotation id is required in the output; unset fields are
 * left out.
 */
#include "shared/src/models/measurement_ref.h"

#include <gtest/gtest.h>

namespace tessarel::measurement_ref_test {
namespace {

TEST(MeasurementRefTest, AnEmptyObjectGivesAnEmptyAnnotationIdAndWritesOnlyThatKey) {
  const MeasurementRef ref = MeasurementRef::fromJson(Json::object());
  EXPECT_EQ(ref.annotationId, "");
  EXPECT_EQ(ref, MeasurementRef{});
  EXPECT_EQ(ref.toJson().dump(), R"({"annotationId":""})");
}

TEST(MeasurementRefTest, EveryFieldRoundTripsInDeclarationOrder) {
  // The keys stand in the writer's order, so the dump can be compared with the input text
  // directly.
  const char* wire = R"({"annotationId":"a","label":"Wall","resultId":"r","source":"pdf","pageId":"p","pageNumber":3,)"
                     R"("fileId":"f","imageId":"i","value":2.5,"unit":"m"})";
  EXPECT_EQ(MeasurementRef::fromJson(Json::parse(wire)).toJson().dump(), wire);
}

// A page number loses its fraction, 3.7 becoming 3, and isn't rounded. The same field given as
// text is refused below.
TEST(MeasurementRefTest, PageNumbersAreTruncatedAndNullsReadAsNone) {
  const MeasurementRef ref =
      MeasurementRef::fromJson(Json::parse(R"({"annotationId": null, "pageNumber": 3.7, "value": 4, "unit": null})"));
  EXPECT_EQ(ref.annotationId, "");
  EXPECT_EQ(ref.pageNumber, 3);
  EXPECT_EQ(ref.value, 4.0);
  EXPECT_EQ(ref.unit, std::nullopt);
}

TEST(MeasurementRefTest, AValueOfAnotherJsonTypeFailsTheRead) {
  for (const char* wire :
       {R"({"annotationId": 5})", R"({"pageNumber": "3"})", R"({"value": true})", R"({"label": {}})"}) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)MeasurementRef::fromJson(Json::parse(wire)), JsonTypeError);
  }
}

}  // namespace
}  // namespace tessarel::measurement_ref_test
