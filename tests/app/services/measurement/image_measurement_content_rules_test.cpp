/*
 * Checks the rules that turn backend bodies into a saved scale or a page record, and the bodies
 * and texts that go the other way. The functions are static and take and return plain values, so
 * each test feeds JSON in and compares what comes out. Reading a scale answers bad input with an
 * empty value, whereas building a page record throws.
 */
#include "app/services/measurement/image_measurement_content_rules.h"

#include <gtest/gtest.h>

#include <span>

#include "platform/json/format_error.h"
#include "shared/src/models/pdf_page.h"

namespace tessarel::image_measurement_content_rules_test {
namespace {

TEST(ImageMeasurementContentRules, TheCreatedPageIsPageZeroOfTheFileWithNothingMeasuredYet) {
  // Comparing the dumped text fixes the order of the keys and the integer zeros, not just the
  // content.
  EXPECT_EQ(
      ImageMeasurementContentRules::createPageBody("F").dump(),
      R"({"pageNumber":0,"assessmentFile":{"id":"F"},"pageWidth":0,"pageHeight":0,"dpi":0,"status":"NOT_STARTED"})");
}

TEST(ImageMeasurementContentRules, ASavedScaleNeedsADenominatorAboveZeroAndAPaperFormat) {
  struct Case {
    const char* label;
    const char* body;
    std::optional<SavedImageScale> expected;
  };
  const Case cases[] = {
      {"integer denominator", R"({"page":{"PDFPage.scaleDenominator":100,"PDFPage.paperFormat":"A3"}})",
       SavedImageScale{100, "A3"}},
      {"real denominator", R"({"page":{"PDFPage.scaleDenominator":62.5,"PDFPage.paperFormat":"A1"}})",
       SavedImageScale{62.5, "A1"}},
      {"zero", R"({"page":{"PDFPage.scaleDenominator":0,"PDFPage.paperFormat":"A3"}})", std::nullopt},
      {"negative", R"({"page":{"PDFPage.scaleDenominator":-5,"PDFPage.paperFormat":"A3"}})", std::nullopt},
      {"no format", R"({"page":{"PDFPage.scaleDenominator":100}})", std::nullopt},
      {"null format", R"({"page":{"PDFPage.scaleDenominator":100,"PDFPage.paperFormat":null}})", std::nullopt},
      {"no page", R"({})", std::nullopt},
  };
  // Here a value has the wrong type or the body the wrong shape. Reading it as if it were right
  // would raise a JSON error, but the expected answer is the same empty value as for a missing
  // scale.
  const Case mustNotThrow[] = {
      {"page of another shape", R"({"page":[1,2]})", std::nullopt},
      {"denominator as text", R"({"page":{"PDFPage.scaleDenominator":"100","PDFPage.paperFormat":"A3"}})",
       std::nullopt},
      {"format as number", R"({"page":{"PDFPage.scaleDenominator":100,"PDFPage.paperFormat":3}})", std::nullopt},
      {"body not an object", R"([])", std::nullopt},
  };
  // The two tables have different lengths; as spans they can go through one loop.
  for (const std::span<const Case> table : {std::span<const Case>(cases), std::span<const Case>(mustNotThrow)}) {
    for (const Case& c : table) {
      SCOPED_TRACE(c.label);
      EXPECT_EQ(ImageMeasurementContentRules::savedScaleOf(Json::parse(c.body)), c.expected);
    }
  }
}

TEST(ImageMeasurementContentRules, TheLookedUpPageBecomesAPageRecordWithoutItsScale) {
  const Json body = Json::parse(R"({"page":{"uid":"P0","PDFPage.pageNumber":0,"PDFPage.fileName":"photo.jpg",
      "PDFPage.pageWidth":4032,"PDFPage.pageHeight":3024,"PDFPage.dpi":72,"PDFPage.status":"SUCCEEDED",
      "PDFPage.scaleDenominator":100,"PDFPage.paperFormat":"A3"}})");
  const Json record = ImageMeasurementContentRules::pageRecordObject(body, "F");
  // `uid` becomes `id` and the prefix of the other keys is dropped. The file's id comes from the
  // argument, since the body does not name the file.
  EXPECT_EQ(record["id"], "P0");
  EXPECT_EQ(record["assessmentFile"], Json({{"id", "F"}}));
  EXPECT_FALSE(record.contains("scaleDenominator"));
  const PDFPage page = PDFPage::fromJson(record);
  EXPECT_EQ(page.id, "P0");
  EXPECT_EQ(page.pageNumber, 0);

  // Without a page object there is no record to build, so these bodies raise `FormatError`, unlike
  // in the scale lookup.
  for (const char* bad : {R"({})", R"({"page":"P0"})", R"([])"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW((void)ImageMeasurementContentRules::pageRecordObject(Json::parse(bad), "F"), FormatError);
  }
}

TEST(ImageMeasurementContentRules, TheScaleGoesOutAsNumberAndTextAndIsLoggedAsAReal) {
  // A whole number still goes out with a decimal, 100 as 100.0, in the body as well as in the log
  // text.
  EXPECT_EQ(ImageMeasurementContentRules::scaleBody(100, "A3").dump(),
            R"({"scale_denominator":100.0,"paper_format":"A3"})");
  EXPECT_EQ(ImageMeasurementContentRules::scaleText(100, "A3"), "1:100.0 (A3)");
  EXPECT_EQ(ImageMeasurementContentRules::scaleText(62.5, "A1"), "1:62.5 (A1)");
}

}  // namespace
}  // namespace tessarel::image_measurement_content_rules_test
