#include "platform/storage/s3_client.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/storage/s3_error.h"
#include "platform/storage/sigv4_signer.h"
#include "tests/platform/storage/soup_exchange.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

using platform::AwsCredentials;
using platform::Bytes;
using platform::S3Client;
using platform::S3ClientConfig;
using platform::S3Error;
using platform::S3NotFoundError;

constexpr const char* kS3ClientRegion = "ap-southeast-2";
constexpr const char* kS3ClientBucket = "tessarel-files";
constexpr std::int64_t kS3ClientStart = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kHour = 3600 * 1000;

AwsCredentials temporaryCredentials(const std::string& suffix, std::int64_t expiration) {
  return AwsCredentials{"ASIATEST" + suffix, "secret-" + suffix, "session-token-" + suffix, expiration};
}

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string textOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What a caller sees of a failed future.
template <class T>
std::exception_ptr failureOf(platform::Future<T> future) {
  EXPECT_TRUE(runLoopUntil([&future] { return future.isReady(); }, 30s));
  return future.error();
}

template <class E>
E errorAs(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const E& typed) {
    return typed;
  } catch (const std::exception& other) {
    ADD_FAILURE() << "unexpected error: " << other.what();
  }
  ADD_FAILURE() << "expected an error";
  throw std::runtime_error("no error of the expected type");
}

// A plain GET without credentials: what a browser does with a presigned URL.
std::pair<unsigned, std::string> fetchPlainly(const std::string& url) {
  return sendAndRead(soup_message_new("GET", url.c_str()));
}

class S3ClientTest : public ::testing::Test {
 protected:
  S3ClientTest() {
    store.createBucket(kS3ClientBucket);
    store.addCredentials(credentials);
  }

  [[nodiscard]] S3ClientConfig config() const {
    return S3ClientConfig{.region = kS3ClientRegion, .endpoint = backend.baseUrl(), .pathStyle = true};
  }

  platform::VirtualClock clock{kS3ClientStart};
  platform::ScopedClock scopedClock{clock};
  FakeBackend backend;
  FakeObjectStore store{backend, kS3ClientRegion};
  AwsCredentials credentials = temporaryCredentials("A", kS3ClientStart + kHour);
  FakeCredentialsProvider provider{credentials};
};

TEST_F(S3ClientTest, AnObjectPutIsReadBackByGetAndHeadThroughTheSignatureCheck) {
  S3Client client(config(), provider);
  const std::string key = "reports/plan v2+final (1)&é.pdf";
  runUntilComplete(client.putObject(kS3ClientBucket, key, bytesOf("%PDF-1.7 body"), "application/pdf"));

  EXPECT_EQ(textOf(runUntilComplete(client.getObject(kS3ClientBucket, key))), "%PDF-1.7 body");
  const platform::S3ObjectInfo info = runUntilComplete(client.headObject(kS3ClientBucket, key));
  EXPECT_EQ(info.size, 13u);
  EXPECT_EQ(info.contentType, "application/pdf");
  ASSERT_TRUE(store.object(kS3ClientBucket, key).has_value());
  EXPECT_EQ(info.etag, store.object(kS3ClientBucket, key)->etag);
  EXPECT_TRUE(store.rejections().empty());
  EXPECT_EQ(backend.requests().front().path, std::string("/") + kS3ClientBucket + "/" + key);
  EXPECT_EQ(provider.calls(), 1);
}

TEST_F(S3ClientTest, KeysWithDotSegmentsReachTheServiceExactlyAsSigned) {
  S3Client client(config(), provider);
  struct Case {
    std::string key;
    std::string wirePath;
  };
  const std::string prefix = std::string("/") + kS3ClientBucket + "/";
  const std::vector<Case> cases = {
      {"a/./b/../c.txt", prefix + "a/./b/../c.txt"},
      {"./lead", prefix + "./lead"},
      {"../up", prefix + "../up"},
      {"dir/..", prefix + "dir/.."},
      {"a//b", prefix + "a//b"},
      {"%2E/x", prefix + "%252E/x"},
  };
  for (const Case& c : cases) {
    backend.clearRequests();
    runUntilComplete(client.putObject(kS3ClientBucket, c.key, bytesOf("body of " + c.key)));
    EXPECT_EQ(textOf(runUntilComplete(client.getObject(kS3ClientBucket, c.key))), "body of " + c.key) << c.key;
    EXPECT_TRUE(store.object(kS3ClientBucket, c.key).has_value()) << c.key;
    ASSERT_EQ(backend.requests().size(), 2u) << c.key;
    for (const RecordedRequest& request : backend.requests()) EXPECT_EQ(request.rawPath, c.wirePath) << c.key;
  }
  EXPECT_TRUE(store.rejections().empty());
  EXPECT_FALSE(store.object(kS3ClientBucket, "a/c.txt").has_value());
}

TEST_F(S3ClientTest, ADownloadGoesToItsFileAndAMissingOrCutObjectLeavesNoFile) {
  S3Client client(config(), provider);
  const std::filesystem::path folder = sandboxDir() / "s3-downloads";
  std::filesystem::create_directories(folder);
  const std::filesystem::path target = folder / "plan.pdf";
  std::string body(5 * 1024 * 1024 + 3, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 7919) >> 3);
  store.putObject(kS3ClientBucket, "plans/plan.pdf", body);
  runUntilComplete(client.downloadObject(kS3ClientBucket, "plans/plan.pdf", target));
  std::ifstream in(target, std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == body) << "the file differs from the object";
  std::filesystem::remove(target);

  (void)errorAs<S3NotFoundError>(failureOf(client.downloadObject(kS3ClientBucket, "plans/missing.pdf", target)));
  store.setFault([&body](const FakeRequest& request) -> std::optional<FakeResponse> {
    if (request.method != "GET") return std::nullopt;
    return FakeResponse{.body = body, .fault = FakeFault::cutBody};
  });
  EXPECT_EQ(errorAs<S3Error>(failureOf(client.downloadObject(kS3ClientBucket, "plans/plan.pdf", target))).code(),
            "RequestFailed");
  EXPECT_TRUE(std::filesystem::is_empty(folder)) << "nothing stays after a failed download";
}

TEST_F(S3ClientTest, WithoutAContentTypeNoneIsSent) {
  S3Client client(config(), provider);
  runUntilComplete(client.putObject(kS3ClientBucket, "content/sha256/ab", bytesOf("x")));
  EXPECT_FALSE(backend.requests().back().headers.has("Content-Type"));
  EXPECT_EQ(store.object(kS3ClientBucket, "content/sha256/ab")->contentType, "binary/octet-stream");
}

TEST_F(S3ClientTest, AMissingObjectFailsWithATypedNotFoundError) {
  S3Client client(config(), provider);
  const S3NotFoundError get = errorAs<S3NotFoundError>(failureOf(client.getObject(kS3ClientBucket, "missing")));
  EXPECT_EQ(get.code(), "NoSuchKey");
  EXPECT_EQ(get.status(), 404u);
  EXPECT_EQ(get.message(), "The specified key does not exist.");
  const S3NotFoundError head = errorAs<S3NotFoundError>(failureOf(client.headObject(kS3ClientBucket, "missing")));
  EXPECT_EQ(head.code(), "NotFound");
}

TEST_F(S3ClientTest, ALargeBodyGoesUpInPartsOfAtLeastFiveMebibytes) {
  S3ClientConfig multipart = config();
  multipart.multipartThreshold = 6 * platform::kMebibyte;
  multipart.partSize = 5 * platform::kMebibyte;
  S3Client client(multipart, provider);
  Bytes body(12 * platform::kMebibyte);
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);

  runUntilComplete(client.putObject(kS3ClientBucket, "big.bin", body, "application/octet-stream"), 30s);

  std::vector<std::string> calls;
  for (const RecordedRequest& request : backend.requests()) {
    calls.push_back(request.method + " " + std::to_string(request.body.size()));
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"POST 0", "PUT 5242880", "PUT 5242880", "PUT 2097152",
                                             "POST " + std::to_string(backend.requests().back().body.size())}));
  const std::optional<FakeStoredObject> stored = store.object(kS3ClientBucket, "big.bin");
  ASSERT_TRUE(stored.has_value());
  EXPECT_TRUE(stored->body == std::string(body.begin(), body.end()));
  EXPECT_TRUE(stored->etag.ends_with("-3\"")) << stored->etag;
  EXPECT_EQ(store.openUploads(), 0u);
  EXPECT_TRUE(store.rejections().empty());
}

TEST_F(S3ClientTest, AFileGoesUpFromTheDiskInOnePutOrInPartsAsItsSizeAsks) {
  S3ClientConfig multipart = config();
  multipart.multipartThreshold = 6 * platform::kMebibyte;
  multipart.partSize = 5 * platform::kMebibyte;
  S3Client client(multipart, provider);
  struct Case {
    std::size_t size;
    std::vector<std::string> calls;  // method and body size of each request
  };
  const std::vector<Case> cases{
      {6 * platform::kMebibyte, {"PUT 6291456"}},
      {1, {"PUT 1"}},
      {12 * platform::kMebibyte + 5, {"POST 0", "PUT 5242880", "PUT 5242880", "PUT 2097157", "POST"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    backend.clearRequests();
    const std::filesystem::path file = sandboxDir() / "recording.m4a";
    std::string body(c.size, '\0');
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 13 + i / 4096 + c.size);
    std::ofstream(file, std::ios::binary) << body;

    runUntilComplete(client.putFile(kS3ClientBucket, "files/u/records/a.m4a", file, "audio/mp4"), 30s);

    std::vector<std::string> calls;
    for (const RecordedRequest& request : backend.requests()) {
      const bool completion = request.method == "POST" && request.queryParams.count("uploadId") != 0;
      calls.push_back(request.method + (completion ? "" : " " + std::to_string(request.body.size())));
    }
    EXPECT_EQ(calls, c.calls);
    const std::optional<FakeStoredObject> stored = store.object(kS3ClientBucket, "files/u/records/a.m4a");
    ASSERT_TRUE(stored.has_value());
    EXPECT_TRUE(stored->body == body) << "the stored object differs from the file";
    EXPECT_EQ(stored->contentType, "audio/mp4");
  }
  EXPECT_TRUE(store.rejections().empty());
  EXPECT_EQ(store.openUploads(), 0u);

  backend.clearRequests();
  (void)errorAs<std::filesystem::filesystem_error>(
      failureOf(client.putFile(kS3ClientBucket, "files/u/records/b.m4a", sandboxDir() / "missing.m4a")));
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(S3ClientTest, AFailedPartAbortsTheMultipartUpload) {
  S3ClientConfig multipart = config();
  multipart.multipartThreshold = 6 * platform::kMebibyte;
  multipart.partSize = 5 * platform::kMebibyte;
  S3Client client(multipart, provider);
  store.setFault([](const FakeRequest& request) -> std::optional<FakeResponse> {
    if (request.method != "PUT" || request.queryParams.count("partNumber") == 0 ||
        request.queryParams.at("partNumber") != "2") {
      return std::nullopt;
    }
    return FakeResponse{.status = 500,
                        .body =
                            "<Error><Code>InternalError</Code><Message>We encountered an internal error. Please "
                            "try again.</Message></Error>",
                        .contentType = "application/xml"};
  });

  const S3Error error =
      errorAs<S3Error>(failureOf(client.putObject(kS3ClientBucket, "big.bin", Bytes(11 * platform::kMebibyte))));
  EXPECT_EQ(error.code(), "InternalError");
  EXPECT_EQ(error.status(), 500u);
  EXPECT_EQ(backend.requests().back().method, "DELETE");
  EXPECT_EQ(store.openUploads(), 0u);
  EXPECT_FALSE(store.object(kS3ClientBucket, "big.bin").has_value());
}

TEST_F(S3ClientTest, ACancelledMultipartUploadSendsNothingMoreNotEvenItsAbort) {
  S3ClientConfig multipart = config();
  multipart.multipartThreshold = 6 * platform::kMebibyte;
  multipart.partSize = 5 * platform::kMebibyte;
  S3Client client(multipart, provider);
  platform::CancellationScope scope;
  store.setFault([&scope](const FakeRequest& request) -> std::optional<FakeResponse> {
    if (request.queryParams.count("partNumber") != 0) scope.cancel();
    return std::nullopt;
  });

  (void)errorAs<platform::CancelledError>(
      failureOf(client.putObject(kS3ClientBucket, "big.bin", Bytes(11 * platform::kMebibyte), {}, scope.token())));
  runLoopUntil([] { return !g_main_context_pending(nullptr); });

  std::vector<std::string> calls;
  for (const RecordedRequest& request : backend.requests()) calls.push_back(request.method);
  EXPECT_EQ(calls, (std::vector<std::string>{"POST", "PUT"}));
  EXPECT_EQ(store.openUploads(), 1u);
}

TEST_F(S3ClientTest, AWrongSecretIsRejectedAsSignatureDoesNotMatchWithoutEchoingTheRequest) {
  AwsCredentials wrong = credentials;
  wrong.secretAccessKey = "not-the-secret";
  FakeCredentialsProvider wrongProvider(wrong);
  S3Client client(config(), wrongProvider);

  const S3Error error = errorAs<S3Error>(failureOf(client.putObject(kS3ClientBucket, "a.txt", bytesOf("a"))));
  EXPECT_EQ(error.code(), "SignatureDoesNotMatch");
  EXPECT_EQ(error.status(), 403u);
  EXPECT_EQ(error.message(),
            "The request signature we calculated does not match the signature you provided. Check your key and "
            "signing method.");
  // The service's answer echoes the canonical request, session token included; none of it is kept.
  const std::string text = error.what();
  EXPECT_EQ(text.find("session-token"), std::string::npos) << text;
  EXPECT_EQ(text.find("AWS4-HMAC-SHA256"), std::string::npos) << text;
  EXPECT_EQ(text.find("not-the-secret"), std::string::npos) << text;
  EXPECT_EQ(store.rejections(), std::vector<std::string>{"SignatureDoesNotMatch"});
}

TEST_F(S3ClientTest, CredentialsAreCachedAndAskedForAnewOnceTheyExpire) {
  S3Client client(config(), provider);
  store.putObject(kS3ClientBucket, "a.txt", "a");
  runUntilComplete(client.getObject(kS3ClientBucket, "a.txt"));
  runUntilComplete(client.getObject(kS3ClientBucket, "a.txt"));
  EXPECT_EQ(provider.calls(), 1);

  clock.advance(std::chrono::hours(2));
  const AwsCredentials renewed = temporaryCredentials("B", kS3ClientStart + 4 * kHour);
  store.addCredentials(renewed);
  provider.set(renewed);
  EXPECT_EQ(textOf(runUntilComplete(client.getObject(kS3ClientBucket, "a.txt"))), "a");
  EXPECT_EQ(provider.calls(), 2);
  EXPECT_TRUE(store.rejections().empty());
}

TEST_F(S3ClientTest, CredentialsTheServiceCallsExpiredAreAskedForAnewByTheNextRequest) {
  store.addCredentials(temporaryCredentials("C", kS3ClientStart - 1));  // the service's view: already expired
  FakeCredentialsProvider stale(temporaryCredentials("C", kS3ClientStart + kHour));
  S3Client client(config(), stale);
  store.putObject(kS3ClientBucket, "a.txt", "a");
  EXPECT_EQ(errorAs<S3Error>(failureOf(client.getObject(kS3ClientBucket, "a.txt"))).code(), "ExpiredToken");

  stale.set(credentials);
  EXPECT_EQ(textOf(runUntilComplete(client.getObject(kS3ClientBucket, "a.txt"))), "a");
  EXPECT_EQ(stale.calls(), 2);
}

TEST_F(S3ClientTest, ARegionGivenForOneDownloadSignsForThatRegion) {
  S3Client client(config(), provider);
  store.putObject(kS3ClientBucket, "a.txt", "a");
  const S3Error error = errorAs<S3Error>(failureOf(client.getObject(kS3ClientBucket, "a.txt", "us-west-2")));
  EXPECT_EQ(error.code(), "AuthorizationHeaderMalformed");
  EXPECT_NE(error.message().find("the region 'us-west-2' is wrong"), std::string::npos) << error.message();
}

TEST_F(S3ClientTest, APresignedUrlWorksForAPlainClientUntilItExpires) {
  S3Client client(config(), provider);
  store.putObject(kS3ClientBucket, "shared/photo 1.jpg", "jpeg bytes", "image/jpeg");
  const std::string url =
      runUntilComplete(client.presignGetUrl(kS3ClientBucket, "shared/photo 1.jpg", std::chrono::seconds(60)));
  EXPECT_TRUE(url.starts_with(backend.baseUrl() + "/" + kS3ClientBucket + "/shared/photo%201.jpg?X-Amz-Algorithm="))
      << url;

  EXPECT_EQ(fetchPlainly(url), std::make_pair(200u, std::string("jpeg bytes")));

  std::string tampered = url;
  tampered.replace(tampered.find("photo%201"), 9, "photo%202");
  EXPECT_EQ(fetchPlainly(tampered).first, 403u);

  clock.advance(std::chrono::seconds(61));
  const auto [status, body] = fetchPlainly(url);
  EXPECT_EQ(status, 403u);
  EXPECT_NE(body.find("Request has expired"), std::string::npos) << body;
  EXPECT_EQ(store.rejections(), (std::vector<std::string>{"SignatureDoesNotMatch", "AccessDenied"}));
}

TEST(S3ClientAddressingTest, AVirtualHostedPresignedUrlMatchesTheS3DocumentationExample) {
  platform::VirtualClock clock(1369353600000);  // 2013-05-24T00:00:00Z
  platform::ScopedClock scoped(clock);
  FakeCredentialsProvider provider(
      AwsCredentials{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", "", std::nullopt});
  S3Client client(S3ClientConfig{.region = "us-east-1", .endpoint = "https://s3.amazonaws.com"}, provider);
  EXPECT_EQ(runUntilComplete(client.presignGetUrl("examplebucket", "test.txt", std::chrono::hours(24))),
            "https://examplebucket.s3.amazonaws.com/test.txt?X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential="
            "AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2Faws4_request&X-Amz-Date=20130524T000000Z&"
            "X-Amz-Expires=86400&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404&"
            "X-Amz-SignedHeaders=host");
}

TEST_F(S3ClientTest, DestroyingTheClientCancelsARequestInFlight) {
  store.putObject(kS3ClientBucket, "a.txt", "a");
  auto client = std::make_unique<S3Client>(config(), provider);
  platform::Future<Bytes> reading = client->getObject(kS3ClientBucket, "a.txt");
  client.reset();
  EXPECT_NO_THROW(errorAs<platform::CancelledError>(failureOf(reading)));
}

TEST(S3ClientConfigTest, PartsSmallerThanFiveMebibytesAndNonHttpEndpointsAreRefused) {
  FakeCredentialsProvider provider(temporaryCredentials("A", kS3ClientStart));
  EXPECT_THROW(
      S3Client(S3ClientConfig{.region = kS3ClientRegion, .partSize = platform::kMinimumPartSize - 1}, provider),
      std::invalid_argument);
  EXPECT_THROW(S3Client(S3ClientConfig{.region = kS3ClientRegion, .endpoint = "ftp://127.0.0.1"}, provider),
               std::invalid_argument);
}

}  // namespace
}  // namespace tessarel::test
