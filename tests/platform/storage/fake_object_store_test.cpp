#include "tests/support/fake_object_store.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <string>

#include "platform/async/clock.h"
#include "platform/digest/sha256.h"
#include "platform/storage/s3_error.h"
#include "platform/storage/sigv4_signer.h"
#include "tests/platform/storage/soup_exchange.h"

namespace tessarel::test {
namespace {

using platform::AwsCredentials;
using platform::SigV4Request;

constexpr const char* kRegion = "eu-central-1";
constexpr std::int64_t kNow = 1767225600000;  // 2026-01-01T00:00:00Z
constexpr std::int64_t kMinute = 60 * 1000;

const AwsCredentials kKnown{"ASIAKNOWN", "known-secret", "known-token", kNow + 60 * kMinute};
const AwsCredentials kExpired{"ASIAEXPIRED", "expired-secret", "expired-token", kNow - kMinute};

// One hand-signed request, changed before or after signing the way a case wants.
struct Draft {
  SigV4Request request;
  std::string body;
  AwsCredentials credentials;
  std::string region;
  std::int64_t signedAt;
};

struct CheckCase {
  const char* name;
  void (*beforeSigning)(Draft&);
  void (*afterSigning)(Draft&);
  unsigned status;
  const char* code;  // empty when accepted
};

void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

void nothing(Draft&) {}

void setHeader(Draft& draft, const std::string& name, const std::string& value) {
  for (auto& field : draft.request.headers) {
    if (g_ascii_strcasecmp(field.first.c_str(), name.c_str()) == 0) field.second = value;
  }
}

// Status and body of the store's answer.
std::pair<unsigned, std::string> send(const std::string& baseUrl, const Draft& draft) {
  SoupMessage* message = soup_message_new(draft.request.method.c_str(), (baseUrl + draft.request.path).c_str());
  for (const auto& [name, value] : draft.request.headers) {
    soup_message_headers_replace(soup_message_get_request_headers(message), name.c_str(), value.c_str());
  }
  GBytes* body = g_bytes_new(draft.body.data(), draft.body.size());
  soup_message_set_request_body_from_bytes(message, nullptr, body);
  g_bytes_unref(body);
  return sendAndRead(message);
}

class FakeObjectStoreCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FakeObjectStoreCheckTest, TheStoreChecksARequestAsTheServiceDoes) {
  platform::VirtualClock clock(kNow);
  platform::ScopedClock scoped(clock);
  FakeBackend backend;
  FakeObjectStore store(backend, kRegion);
  store.createBucket("bucket");
  store.addCredentials(kKnown);
  store.addCredentials(kExpired);

  Draft draft{SigV4Request{"PUT",
                           "/bucket/notes%20v1.txt",
                           {},
                           {{"Host", "127.0.0.1:" + std::to_string(backend.port())},
                            {"Content-Type", "text/plain"},
                            {"x-amz-content-sha256", platform::sha256Hex(std::string_view("hello"))}},
                           platform::sha256Hex(std::string_view("hello"))},
              "hello", kKnown, kRegion, kNow};
  GetParam().beforeSigning(draft);
  platform::SigV4Signer(draft.region, "s3")
      .signHeaders(draft.request, draft.credentials, platform::formatAmzDate(draft.signedAt));
  GetParam().afterSigning(draft);

  const auto [status, body] = send(backend.baseUrl(), draft);
  EXPECT_EQ(status, GetParam().status) << body;
  if (std::string(GetParam().code).empty()) {
    EXPECT_EQ(store.object("bucket", "notes v1.txt")->body, draft.body);
  } else {
    EXPECT_EQ(platform::xmlElementText(body, "Code"), GetParam().code) << body;
    EXPECT_FALSE(store.object("bucket", "notes v1.txt").has_value());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FakeObjectStoreCheckTest,
    ::testing::Values(
        CheckCase{"accepted", nothing, nothing, 200, ""},
        CheckCase{"unsigned_payload_accepted",
                  [](Draft& d) {
                    d.request.payloadHash = "UNSIGNED-PAYLOAD";
                    setHeader(d, "x-amz-content-sha256", "UNSIGNED-PAYLOAD");
                  },
                  nothing, 200, ""},
        CheckCase{"body_changed_after_signing", nothing, [](Draft& d) { d.body = "HELLO"; }, 400,
                  "XAmzContentSHA256Mismatch"},
        CheckCase{"signed_header_changed", nothing, [](Draft& d) { setHeader(d, "Content-Type", "text/html"); }, 403,
                  "SignatureDoesNotMatch"},
        CheckCase{"path_changed", nothing, [](Draft& d) { d.request.path = "/bucket/notes%20v2.txt"; }, 403,
                  "SignatureDoesNotMatch"},
        // Signed with its dot segments, sent without them: the path on the wire is checked, not the routed one.
        CheckCase{"dot_segments_dropped_on_the_way", [](Draft& d) { d.request.path = "/bucket/x/../notes%20v1.txt"; },
                  nothing, 403, "SignatureDoesNotMatch"},
        CheckCase{"unsigned_amz_header", nothing,
                  [](Draft& d) { d.request.headers.emplace_back("x-amz-meta-owner", "someone"); }, 403, "AccessDenied"},
        CheckCase{"signed_sixteen_minutes_ago", [](Draft& d) { d.signedAt -= 16 * kMinute; }, nothing, 403,
                  "RequestTimeTooSkewed"},
        CheckCase{"other_region", [](Draft& d) { d.region = "us-west-2"; }, nothing, 400,
                  "AuthorizationHeaderMalformed"},
        CheckCase{"unknown_key", [](Draft& d) { d.credentials.accessKeyId = "ASIAUNKNOWN"; }, nothing, 403,
                  "InvalidAccessKeyId"},
        CheckCase{"no_session_token", [](Draft& d) { d.credentials.sessionToken.clear(); }, nothing, 403,
                  "InvalidToken"},
        CheckCase{"expired_token", [](Draft& d) { d.credentials = kExpired; }, nothing, 400, "ExpiredToken"},
        CheckCase{"no_content_hash",
                  [](Draft& d) {
                    std::erase_if(d.request.headers, [](const auto& f) { return f.first == "x-amz-content-sha256"; });
                  },
                  nothing, 400, "InvalidRequest"},
        CheckCase{"no_authorization", nothing,
                  [](Draft& d) {
                    std::erase_if(d.request.headers, [](const auto& f) { return f.first == "Authorization"; });
                  },
                  403, "AccessDenied"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessarel::test
