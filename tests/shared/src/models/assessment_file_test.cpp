/*
 * Reads assessment file records from JSON literals and checks both the resulting fields and the
 * JSON they write back. Tests that start from wire text go through one decode helper, while one
 * builds the record in code to show that its defaults differ from decoded ones. Where dumped text
 * is compared, the order of the keys is fixed as well as their values.
 */
#include "shared/src/models/assessment_file.h"

#include <gtest/gtest.h>

#include "shared/src/models/s3_object.h"
#include "shared/src/models/user_role.h"

namespace tessarel::assessment_file_test {
namespace {

AssessmentFile decode(const char* wire) { return AssessmentFile::fromJson(Json::parse(wire)); }

TEST(AssessmentFileTest, AnEmptyObjectWritesIdAndANullCheckMark) {
  const AssessmentFile file = decode("{}");
  EXPECT_EQ(file.toJson().dump(), R"({"id":"","isChecked":null})");
  EXPECT_TRUE(file.speakerLabels.empty());
}

TEST(AssessmentFileTest, AFileBuiltInCodeIsChecked) {
  const AssessmentFile file(std::make_shared<S3Object>("s", "b", "k"), "f", "Plan");
  EXPECT_EQ(file.toJson().dump(),
            R"({"id":"f","name":"Plan","file":{"id":"s","bucket":"b","key":"k"},"isChecked":true})");
}

TEST(AssessmentFileTest, SpeakerLabelsTravelAsTheTextOfAnObject) {
  // Labels arrive as a string whose content is itself JSON. A key that is not a number is dropped
  // alone, so "host" vanishes while "0" stays; text that is no JSON object, or a real nested
  // object, gives an empty map instead of an error.
  const struct {
    const char* wire;
    AssessmentFile::SpeakerLabels labels;
  } cases[] = {
      {R"({"speakerLabels":"{\"0\":\"A\"}"})", {{0, "A"}}},
      {R"({"speakerLabels":"{\"1\":\"B\",\"0\":\"A\"}"})", {{1, "B"}, {0, "A"}}},
      {R"({"speakerLabels":"{\"host\":\"H\",\"0\":\"A\"}"})", {{0, "A"}}},
      {R"({"speakerLabels":"not json"})", {}},
      {R"({"speakerLabels":"[1]"})", {}},
      {R"({"speakerLabels":{"0":"A"}})", {}},
      {R"({"speakerLabels":""})", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(decode(c.wire).speakerLabels, c.labels);
  }
  const AssessmentFile file = decode(R"({"speakerLabels":"{\"0\":\"A\"}"})");
  EXPECT_EQ(file.toJson()["speakerLabels"], Json(R"({"0":"A"})"));
}

TEST(AssessmentFileTest, NumbersAndListsDecodeByTheirKind) {
  // 2.9 is cut to 2 for the speaker count and the integer 3 widens to 3.0 for the duration,
  // whereas totalPages below refuses even 3.0.
  const AssessmentFile file = decode(R"({"speakerCount":2.9,"durationSec":3,"lineItems":[],"pages":[{"id":"p"}]})");
  EXPECT_EQ(file.speakerCount, 2);
  EXPECT_EQ(file.durationSec, 3.0);
  EXPECT_FALSE(file.toJson().contains("lineItems"));
  EXPECT_EQ(file.pages.size(), 1u);
  EXPECT_THROW((void)decode(R"({"totalPages":3.0})"), JsonTypeError);
  EXPECT_THROW((void)decode(R"({"name":1})"), JsonTypeError);
}

TEST(AssessmentFileTest, TheUsersListIsTheFilesOwn) {
  // The getter must hand out a reference to the record's own list; a copy would leave userRoles
  // empty after the push.
  AssessmentFile file = decode("{}");
  file.getAssessmentFileUsers().push_back(std::make_shared<UserRole>("r"));
  EXPECT_EQ(file.userRoles.size(), 1u);
}

}  // namespace
}  // namespace tessarel::assessment_file_test
