/*
 * Decodes short JSON texts through ClaimPhoto::fromJson and checks the result by its fields,
 * toJson() and displayName(). The cases centre on loosely typed input, where a value may arrive in
 * its own type or as text. No state passes between the tests, so they run in any order.
 */
#include "shared/src/models/claim_photo.h"

#include <gtest/gtest.h>

#include "shared/src/models/s3_object.h"

namespace tessarel::claim_photo_test {
namespace {

ClaimPhoto decode(const char* wire) { return ClaimPhoto::fromJson(Json::parse(wire)); }

TEST(ClaimPhotoTest, AnEmptyObjectIsAnUnnamedEvidencePhoto) {
  const ClaimPhoto photo = decode("{}");
  EXPECT_EQ(photo.toJson().dump(), R"({"id":""})");
  EXPECT_EQ(photo.displayName(), "Evidence Photo");
}

TEST(ClaimPhotoTest, MetadataReadsFromAnObjectOrItsTextAndIsWrittenAsText) {
  const ClaimPhoto fromObject = decode(R"({"metadata":{"a":1}})");
  const ClaimPhoto fromText = decode(R"({"metadata":"{\"a\":1}"})");
  EXPECT_EQ(fromObject.metadata, fromText.metadata);
  EXPECT_EQ(fromObject.toJson()["metadata"], Json(R"({"a":1})"));
  EXPECT_EQ(ClaimPhoto::fromJson(fromObject.toJson()).metadata, fromObject.metadata);
  // Text that isn't JSON, text holding an array, a bare array and a number each read as an empty
  // object rather than an error.
  const char* const empties[] = {R"({"metadata":"nope"})", R"({"metadata":"[1]"})", R"({"metadata":[1]})",
                                 R"({"metadata":3})"};
  for (const char* wire : empties) {
    SCOPED_TRACE(wire);
    EXPECT_EQ(decode(wire).metadata, Json::object());
  }
}

TEST(ClaimPhotoTest, ScoresTakeNumbersOrNumericText) {
  EXPECT_EQ(decode(R"({"qualityScore":"0.5"})").qualityScore, 0.5);
  EXPECT_EQ(decode(R"({"qualityScore":"good"})").qualityScore, std::nullopt);
  // Unreadable text only leaves the score unset, but a boolean is a type error.
  EXPECT_THROW((void)decode(R"({"qualityScore":true})"), JsonTypeError);
}

TEST(ClaimPhotoTest, TheLabelIsTheNameElseTheKeysLastPart) {
  // An empty name still counts as a name, so it hides the key. Without a name the label is what
  // follows the last slash: "dir/" gives "" and "plain" stays whole.
  const struct {
    const char* wire;
    const char* label;
  } cases[] = {
      {R"({"name":""})", ""},
      {R"({"s3Object":{"id":"s","bucket":"b","key":"content/sha256/abc"}})", "abc"},
      {R"({"s3Object":{"id":"s","bucket":"b","key":"plain"}})", "plain"},
      {R"({"s3Object":{"id":"s","bucket":"b","key":"dir/"}})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(decode(c.wire).displayName(), c.label);
  }
}

}  // namespace
}  // namespace tessarel::claim_photo_test
