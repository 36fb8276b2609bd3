#include "platform/storage/sigv4_signer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/digest/sha256.h"
#include "tests/support/compiled_locale.h"

namespace tessarel::test {
namespace {

using platform::AwsCredentials;
using platform::SigV4Request;
using platform::SigV4Signer;

constexpr const char* kEmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// The example credentials of the published Signature Version 4 test suite and of the S3 documentation.
const AwsCredentials kSuiteCredentials{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "", std::nullopt};
const AwsCredentials kS3DocCredentials{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", "",
                                       std::nullopt};

struct PublishedExample {
  const char* name;
  AwsCredentials credentials;
  const char* region;
  const char* service;
  const char* amzDate;
  SigV4Request request;  // before signing: the signer adds X-Amz-Date
  const char* signature;
};

void PrintTo(const PublishedExample& example, std::ostream* out) { *out << example.name; }

class PublishedExampleTest : public ::testing::TestWithParam<PublishedExample> {};

TEST_P(PublishedExampleTest, SigningGivesThePublishedAuthorization) {
  const PublishedExample& example = GetParam();
  SigV4Request request = example.request;
  SigV4Signer(example.region, example.service).signHeaders(request, example.credentials, example.amzDate);
  ASSERT_FALSE(request.headers.empty());
  EXPECT_EQ(request.headers.back().first, "Authorization");
  const std::string& authorization = request.headers.back().second;
  EXPECT_TRUE(authorization.starts_with("AWS4-HMAC-SHA256 Credential=" + example.credentials.accessKeyId + "/" +
                                        std::string(example.amzDate, 8) + "/" + example.region + "/" + example.service +
                                        "/aws4_request, SignedHeaders="))
      << authorization;
  EXPECT_TRUE(authorization.ends_with(std::string(", Signature=") + example.signature)) << authorization;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PublishedExampleTest,
    ::testing::Values(
        PublishedExample{"get_vanilla", kSuiteCredentials, "us-east-1", "service", "20150830T123600Z",
                         SigV4Request{"GET", "/", {}, {{"Host", "example.amazonaws.com"}}, kEmptyHash},
                         "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
        PublishedExample{"get_vanilla_query_order_key_case", kSuiteCredentials, "us-east-1", "service",
                         "20150830T123600Z",
                         SigV4Request{"GET",
                                      "/",
                                      {{"Param2", "value2"}, {"Param1", "value1"}},
                                      {{"Host", "example.amazonaws.com"}},
                                      kEmptyHash},
                         "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
        PublishedExample{"post_vanilla", kSuiteCredentials, "us-east-1", "service", "20150830T123600Z",
                         SigV4Request{"POST", "/", {}, {{"Host", "example.amazonaws.com"}}, kEmptyHash},
                         "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
        PublishedExample{"iam_list_users", kSuiteCredentials, "us-east-1", "iam", "20150830T123600Z",
                         SigV4Request{"GET",
                                      "/",
                                      {{"Action", "ListUsers"}, {"Version", "2010-05-08"}},
                                      {{"Host", "iam.amazonaws.com"},
                                       {"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}},
                                      kEmptyHash},
                         "5d672d79c15b13162d9279b0855cfba6789a8edb4c82c400e06b5924a6f2b5d7"},
        PublishedExample{"s3_get_object", kS3DocCredentials, "us-east-1", "s3", "20130524T000000Z",
                         SigV4Request{"GET",
                                      "/test.txt",
                                      {},
                                      {{"Host", "examplebucket.s3.amazonaws.com"},
                                       {"Range", "bytes=0-9"},
                                       {"x-amz-content-sha256", kEmptyHash}},
                                      kEmptyHash},
                         "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
        PublishedExample{
            "s3_put_object", kS3DocCredentials, "us-east-1", "s3", "20130524T000000Z",
            SigV4Request{"PUT",
                         "/test%24file.text",
                         {},
                         {{"Host", "examplebucket.s3.amazonaws.com"},
                          {"Date", "Fri, 24 May 2013 00:00:00 GMT"},
                          {"x-amz-storage-class", "REDUCED_REDUNDANCY"},
                          {"x-amz-content-sha256", "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"}},
                         "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072"},
            "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd"},
        PublishedExample{
            "s3_get_bucket_lifecycle", kS3DocCredentials, "us-east-1", "s3", "20130524T000000Z",
            SigV4Request{"GET",
                         "/",
                         {{"lifecycle", ""}},
                         {{"Host", "examplebucket.s3.amazonaws.com"}, {"x-amz-content-sha256", kEmptyHash}},
                         kEmptyHash},
            "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"},
        PublishedExample{
            "s3_list_objects", kS3DocCredentials, "us-east-1", "s3", "20130524T000000Z",
            SigV4Request{"GET",
                         "/",
                         {{"max-keys", "2"}, {"prefix", "J"}},
                         {{"Host", "examplebucket.s3.amazonaws.com"}, {"x-amz-content-sha256", kEmptyHash}},
                         kEmptyHash},
            "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"}),
    [](const ::testing::TestParamInfo<PublishedExample>& info) { return std::string(info.param.name); });

TEST(SigV4SignerTest, TheVanillaExampleHasThePublishedCanonicalRequestAndStringToSign) {
  SigV4Request request{
      "GET", "/", {}, {{"Host", "example.amazonaws.com"}, {"X-Amz-Date", "20150830T123600Z"}}, kEmptyHash};
  const std::string canonical = SigV4Signer::canonicalRequest(request);
  EXPECT_EQ(canonical,
            "GET\n/\n\nhost:example.amazonaws.com\nx-amz-date:20150830T123600Z\n\nhost;x-amz-date\n"
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SigV4Signer("us-east-1", "service").stringToSign("20150830T123600Z", canonical),
            "AWS4-HMAC-SHA256\n20150830T123600Z\n20150830/us-east-1/service/aws4_request\n"
            "bb579772317eb040ac9ed261061d46c1f17a8133879d6129b6e1c25292927e63");
}

TEST(SigV4SignerTest, SigningKeysMatchThePublishedDerivations) {
  const auto hex = [](const std::string& raw) {
    std::string out;
    for (unsigned char c : raw) {
      static constexpr char kDigits[] = "0123456789abcdef";
      out += kDigits[c >> 4];
      out += kDigits[c & 0x0f];
    }
    return out;
  };
  EXPECT_EQ(hex(SigV4Signer("us-east-1", "iam").signingKey(kSuiteCredentials.secretAccessKey, "20120215")),
            "f4780e2d9f65fa895f9c67b32ce1baf0b0d8a43505a000a1a9e090d414db404d");
  EXPECT_EQ(hex(SigV4Signer("us-east-1", "iam").signingKey(kSuiteCredentials.secretAccessKey, "20150830")),
            "c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9");
}

TEST(SigV4SignerTest, PresigningTheS3DocumentationExampleGivesItsPublishedSignature) {
  SigV4Request request{
      "GET", "/test.txt", {}, {{"Host", "examplebucket.s3.amazonaws.com"}}, std::string(platform::kUnsignedPayload)};
  SigV4Signer("us-east-1", "s3").presign(request, kS3DocCredentials, "20130524T000000Z", std::chrono::hours(24));
  EXPECT_EQ(SigV4Signer::canonicalQueryString(request.query),
            "X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2F"
            "aws4_request&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-Signature="
            "aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404&X-Amz-SignedHeaders=host");
}

TEST(SigV4SignerTest, ASessionTokenIsSignedAsAHeaderAndAsAPresignedParameter) {
  AwsCredentials temporary = kS3DocCredentials;
  temporary.sessionToken = "token/with+chars";
  SigV4Request headed{"GET", "/a", {}, {{"Host", "h"}}, kEmptyHash};
  SigV4Signer("us-east-1", "s3").signHeaders(headed, temporary, "20130524T000000Z");
  EXPECT_NE(headed.headers.back().second.find("SignedHeaders=host;x-amz-date;x-amz-security-token,"),
            std::string::npos);

  SigV4Request presigned{"GET", "/a", {}, {{"Host", "h"}}, std::string(platform::kUnsignedPayload)};
  SigV4Signer("us-east-1", "s3").presign(presigned, temporary, "20130524T000000Z", std::chrono::seconds(60));
  EXPECT_NE(SigV4Signer::canonicalQueryString(presigned.query).find("X-Amz-Security-Token=token%2Fwith%2Bchars"),
            std::string::npos);
}

TEST(SigV4SignerTest, PresignRejectsExpiriesOutsideOneSecondToSevenDays) {
  SigV4Request request{"GET", "/a", {}, {{"Host", "h"}}, std::string(platform::kUnsignedPayload)};
  const SigV4Signer signer("us-east-1", "s3");
  EXPECT_THROW(signer.presign(request, kS3DocCredentials, "20130524T000000Z", std::chrono::seconds(0)),
               std::invalid_argument);
  EXPECT_THROW(signer.presign(request, kS3DocCredentials, "20130524T000000Z", std::chrono::seconds(604801)),
               std::invalid_argument);
}

TEST(SigV4SignerTest, CanonicalHeadersAreLowerCasedSortedTrimmedAndFolded) {
  SigV4Request request{"GET", "/", {}, {{"X-B", "  two   words "}, {"host", "h"}, {"x-b", "again"}}, kEmptyHash};
  EXPECT_EQ(SigV4Signer::canonicalRequest(request),
            std::string("GET\n/\n\nhost:h\nx-b:two words,again\n\nhost;x-b\n") + kEmptyHash);
}

struct EncodingCase {
  const char* input;
  bool keepSlash;
  const char* encoded;
};

void PrintTo(const EncodingCase& c, std::ostream* out) { *out << '"' << c.input << '"'; }

class UriEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(UriEncodingTest, EncodesEverythingButUnreservedCharacters) {
  EXPECT_EQ(platform::awsUriEncode(GetParam().input, GetParam().keepSlash), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Cases, UriEncodingTest,
                         ::testing::Values(EncodingCase{"content/sha256/ab", true, "content/sha256/ab"},
                                           EncodingCase{"a/b", false, "a%2Fb"},
                                           EncodingCase{"A-z_0.9~", false, "A-z_0.9~"},
                                           EncodingCase{"plan v2+final.pdf", true, "plan%20v2%2Bfinal.pdf"},
                                           EncodingCase{"é", true, "%C3%A9"},
                                           EncodingCase{"test$file=?&*", true, "test%24file%3D%3F%26%2A"}));

TEST(UriEncodingTest, ANonUtf8LocaleChangesNeitherKeysNorQueryValues) {
  CompiledLocale latin1("de_DE", "ISO-8859-1");
  if (latin1.skipReason()) GTEST_SKIP() << *latin1.skipReason();
  const std::string text = "caf\xC3\xA9 \xE2\x9C\x93";
  EXPECT_EQ(platform::awsUriEncode(text, true), "caf%C3%A9%20%E2%9C%93");
  EXPECT_EQ(platform::awsUriEncode("a/" + text, false), "a%2Fcaf%C3%A9%20%E2%9C%93");
  EXPECT_EQ(SigV4Signer::canonicalQueryString({{text, text}}), "caf%C3%A9%20%E2%9C%93=caf%C3%A9%20%E2%9C%93");
  SigV4Request request{"GET", "/", {}, {{"X-\xC9", "v"}, {"Host", "h"}}, kEmptyHash};
  EXPECT_NE(SigV4Signer::canonicalRequest(request).find("\nx-\xC9:v\n"), std::string::npos);
}

TEST(SigV4SignerTest, AmzDatesAreUtcAndTheSha256OfAKnownBodyMatches) {
  EXPECT_EQ(platform::formatAmzDate(1369353600000), "20130524T000000Z");
  EXPECT_EQ(platform::formatAmzDate(1440938160999), "20150830T123600Z");
  EXPECT_EQ(platform::sha256Hex(std::string_view("Welcome to Amazon S3.")),
            "44ce7dd67c959e0d3524ffac1771dfbba87d2b6b4b4e99e42034a8b803f8b072");
}

}  // namespace
}  // namespace tessarel::test
