/*
 * Checks how S3Object and BrandLogo, with ShareInvite beside them, are read from JSON, merged,
 * written back and listed as a field map. Expected output is compared as dumped text, so key order
 * and the absence of unset keys count as much as the values. A missing required part throws
 * FormatError with a fixed message, and a wrong JSON type throws JsonTypeError. One test passes
 * such failures on to ApiErrorHandler to see which error comes out.
 */
#include "shared/src/models/s3_object.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/json/format_error.h"

#include "shared/src/api/api_error_handler.h"
#include "shared/src/config/config.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/share_invite.h"

namespace tessarel::s3_object_test {
namespace {

S3Object s3ObjectDecode(const char* wire) { return S3Object::fromJson(Json::parse(wire)); }

TEST(S3ObjectTest, ARecordWithIdBucketAndKeyWritesExactlyThose) {
  EXPECT_EQ(s3ObjectDecode(R"({"id":"s","bucket":"b","key":"content/sha256/ab"})").toJson().dump(),
            R"({"id":"s","bucket":"b","key":"content/sha256/ab"})");
}

// An absent or null bucket is replaced, but blank text is not: two spaces come back as two spaces,
// untrimmed. An empty bucket is refused instead, as the rejection table below shows.
TEST(S3ObjectTest, AMissingBucketTakesTheConfiguredOne) {
  EXPECT_EQ(s3ObjectDecode(R"({"id":"s","key":"k"})").bucket, Config::bucket());
  EXPECT_EQ(s3ObjectDecode(R"({"id":"s","bucket":null,"key":"k"})").bucket, Config::bucket());
  EXPECT_EQ(s3ObjectDecode(R"({"id":"s","bucket":"  ","key":"k"})").bucket, "  ");
}

TEST(S3ObjectTest, DecodingRejectsMissingPartsWithTheirMessages) {
  // The last message is put together at run time because it quotes the configured bucket between
  // the empty received one and the JSON.
  const struct {
    Json json;
    std::string message;
  } cases[] = {
      {Json(), "S3Object JSON cannot be null"},
      {Json::parse(R"({"key":"k"})"), R"(S3Object id cannot be null. Received JSON: {"key":"k"})"},
      {Json::parse(R"({"id":"s"})"), R"(S3Object key cannot be null. Received JSON: {"id":"s"})"},
      {Json::parse(R"({"id":"s","bucket":"","key":"k"})"),
       "S3Object bucket cannot be null or empty. Database bucket: , Config.bucket: " + Config::bucket() +
           R"(. Received JSON: {"id":"s","bucket":"","key":"k"})"},
  };
  for (const auto& c : cases) {
    try {
      (void)S3Object::fromJson(c.json);
      // Reached only when decoding returns. Without it a decoder that accepts bad input would
      // pass, since the comparison sits in the catch block.
      ADD_FAILURE() << "no error for " << c.json.dump();
    } catch (const FormatError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
  // size has to be a whole JSON number: the text "12" is not parsed and 1.5 is not rounded.
  EXPECT_THROW((void)s3ObjectDecode(R"({"id":"s","key":"k","size":"12"})"), JsonTypeError);
  EXPECT_THROW((void)s3ObjectDecode(R"({"id":"s","key":"k","size":1.5})"), JsonTypeError);
}

// A file nested in a record from outside fails as every other decoder does, so the error table shows the user its
// text for malformed data rather than the raw message.
TEST(S3ObjectTest, AFileOrLogoOrInviteWithoutItsIdReachesTheErrorTableAsMalformedData) {
  // Wrapping the decoders in functions lets one loop run three types. An empty invite id and a
  // null document have to end in the same error as an absent id.
  const std::function<void()> decoders[] = {
      [] { (void)S3Object::fromJson(Json::parse(R"({"key":"k"})")); },
      [] { (void)BrandLogo::fromJson(Json::parse(R"({"name":"n"})")); },
      [] { (void)ShareInvite::fromJson(Json::parse(R"({"id":""})")); },
      [] { (void)ShareInvite::fromJson(Json()); },
  };
  for (const auto& decode : decoders) {
    try {
      decode();
      ADD_FAILURE() << "decoded";
    } catch (...) {
      // std::current_exception() is null outside a handler, so the mapping has to happen inside
      // this catch block.
      const auto mapped = ApiErrorHandler::handleException(std::current_exception());
      EXPECT_EQ(mapped->errorTypeName(), "ValidationError");
      EXPECT_EQ(mapped->code(), "VALIDATION_ERROR");
    }
  }
}

TEST(S3ObjectTest, EveryFieldRoundTripsInKeyOrder) {
  const char* wire =
      R"({"id":"s","bucket":"b","key":"k","url":"https://x","contentType":"image/png","fileHash":"ab",)"
      R"("size":12,"totalPages":3,"sourceFileId":"f","pageIndex":1,"createdAt":"2024-05-01T10:00:00.000Z"})";
  EXPECT_EQ(s3ObjectDecode(wire).toJson().dump(), wire);
}

// A merge touches the keys the patch names. size is not among them and stays 12, while a null url
// clears the link and a null bucket keeps "b".
TEST(S3ObjectTest, MergingKeepsBucketAndKeyOnNullAndClearsTheRest) {
  S3Object record = s3ObjectDecode(R"({"id":"s","bucket":"b","key":"k","url":"https://x","size":12})");
  record.updateFromJson(Json::parse(R"({"bucket":null,"key":"k2","url":null,"fileHash":"ab"})"));
  EXPECT_EQ(record.bucket, "b");
  EXPECT_EQ(record.key, "k2");
  EXPECT_EQ(record.url, std::nullopt);
  EXPECT_EQ(record.size, 12);
  EXPECT_EQ(record.fileHash, "ab");
}

// url, contentType and fileHash are unset here and get no entry. The six keys after size are just
// as unset, yet they are listed.
TEST(S3ObjectTest, TheFieldMapListsTheOptionalHeadOnlyWhenSet) {
  const FieldMap map = s3ObjectDecode(R"({"id":"s","bucket":"b","key":"k","size":5})").toMap();
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "bucket", "key", "size", "totalPages", "sourceFileId", "pageIndex",
                                            "createdAt", "updatedAt", "deletedAt"}));
}

TEST(BrandLogoTest, ALogoNeedsAnIdAndWritesOnlyWhatIsSet) {
  EXPECT_EQ(BrandLogo::fromJson(Json::parse(R"({"id":"b"})")).toJson().dump(), R"({"id":"b"})");
  EXPECT_EQ(BrandLogo::fromJson(Json::parse(R"({"id":"b","name":"N","imageUrl":"u"})")).toJson().dump(),
            R"({"id":"b","name":"N","imageUrl":"u"})");
  try {
    (void)BrandLogo::fromJson(Json::parse(R"({"name":"N"})"));
    ADD_FAILURE() << "no error";
  } catch (const FormatError& error) {
    EXPECT_STREQ(error.what(), R"(BrandLogo id cannot be null. Received JSON: {"name":"N"})");
  }
  // A null document is a format failure, while a logo that has its id but a number for a name is a
  // type failure.
  EXPECT_THROW((void)BrandLogo::fromJson(Json()), FormatError);
  EXPECT_THROW((void)BrandLogo::fromJson(Json::parse(R"({"id":"b","name":3})")), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::s3_object_test
