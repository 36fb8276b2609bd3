/*
 * Checks decoding and writing of assessment image records, from an empty object up to one with
 * nested damage items, line items and a parent assessment. Literals pass through one decode
 * helper; the answer to a create request has its own entry point, which accepts an optional body
 * and is tested apart.
 */
#include "shared/src/models/assessment_image.h"

#include <gtest/gtest.h>

#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"

namespace tessarel::assessment_image_test {
namespace {

AssessmentImage assessmentImageDecode(const char* wire) { return AssessmentImage::fromJson(Json::parse(wire)); }

TEST(AssessmentImageTest, AnEmptyObjectWritesIdAndANullCheckMark) {
  const AssessmentImage image = assessmentImageDecode("{}");
  EXPECT_EQ(image.toJson().dump(), R"({"id":"","isChecked":null})");
  EXPECT_TRUE(image.damageItems.empty());
  EXPECT_EQ(image.assessment, nullptr);
}

// A whole number such as 1 is accepted as a score of 1.0, but the text "1" is refused. A stored
// image with only an id fails too; no error type is fixed for that case.
TEST(AssessmentImageTest, ScoresTakeNumbersOnlyAndStoredImagesMustBeComplete) {
  EXPECT_EQ(assessmentImageDecode(R"({"authenticity":1})").authenticity, 1.0);
  EXPECT_THROW((void)assessmentImageDecode(R"({"authenticity":"1"})"), JsonTypeError);
  EXPECT_ANY_THROW((void)assessmentImageDecode(R"({"image":{"id":"s"}})"));
}

TEST(AssessmentImageTest, TheWireFormRoundTripsWithNestedDamageAndLineItems) {
  // Keys stand in the order in which the record writes them, because the whole text is compared.
  // The first line item has a null orderKey and the second has 1, so the null has to be written
  // out, not left off.
  const char* wire =
      R"({"id":"i","name":"n","location":"Kitchen","description":"d","summary":"s","isChecked":true,)"
      R"("damageItems":[{"id":"d","isChecked":true,"lineItems":[{"id":"l1","isChecked":true,"isSelected":false,"orderKey":null},)"
      R"({"id":"l2","isChecked":true,"isSelected":false,"orderKey":1}]}],)"
      R"("assessment":{"id":"a"},"authenticity":0.5,"relevanceScore":0.9,"suggestions":"x",)"
      R"("metadataAnalysisStatus":"IN_PROGRESS","metadataAnalysisError":"e","measurementAnalysisStatus":"DONE",)"
      R"("measurementAnalysisError":"f"})";
  const AssessmentImage image = assessmentImageDecode(wire);
  EXPECT_EQ(image.toJson().dump(), wire);
  // The list is optional, so the assertion stops the test before an absent one is dereferenced.
  ASSERT_TRUE(image.damageItems[0]->lineItems.has_value());
  EXPECT_EQ(image.damageItems[0]->lineItems->size(), 2u);
}

TEST(AssessmentImageTest, ARegistrationAnswerMustBeAnObject) {
  EXPECT_EQ(AssessmentImage::fromCreateResponse(Json::parse(R"({"id":"i"})")).id, "i");
  // An absent body, a JSON null and an array raise the same error type, so a caller needs one
  // handler for an unusable answer.
  EXPECT_THROW((void)AssessmentImage::fromCreateResponse(std::nullopt), JsonTypeError);
  EXPECT_THROW((void)AssessmentImage::fromCreateResponse(Json(nullptr)), JsonTypeError);
  EXPECT_THROW((void)AssessmentImage::fromCreateResponse(Json::array()), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::assessment_image_test
