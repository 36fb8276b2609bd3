/*
 * Covers the calls a visitor makes with a share token: fetching a public record, fetching a public
 * report payload and building a record's public URL. The fetches run against the fake backend,
 * partly through the case table and partly through handlers set up by hand so that headers and
 * request counts can be inspected. The URL builder gets its base as an argument and is tested
 * without a backend. One row changes the global REST base URL and has to restore it for whatever
 * runs next.
 */
#include "app/services/api/public_records_api.h"
#include "app/services/api/reports_api.h"

#include <gtest/gtest.h>

#include "platform/http/argument_error.h"
#include "shared/src/api/api_error_handler.h"
#include "shared/src/config/config.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/utils/number_text.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::public_records_api_test {
namespace {

using namespace test::api_test_names;

// Joins the fields with bars, so empty texts show as bars side by side. A record decoded from {}
// reads "|Voice Recording|-||||0|0.0|-": empty id, default title, no creation time, three empty
// texts, zero speakers, zero seconds, no audio.
std::string recordText(const PublicRecord& record) {
  // The time is printed in UTC, so 12:00 at +02:00 is expected as 10:00:00.000Z whatever the
  // machine's own zone.
  return record.id + "|" + record.title + "|" + (record.createdAt ? record.createdAt->toIso8601Utc() : "-") + "|" +
         record.summary + "|" + record.mindmap + "|" + record.transcriptJson + "|" +
         std::to_string(record.speakerCount) + "|" + formatFixed(record.durationSec, 1) + "|" +
         (record.audio ? record.audio->name + " " + record.audio->signedUrl : "-");
}

class PublicRecordsApiTest : public test::ApiClientTest {};

TEST_F(PublicRecordsApiTest, GetRecordSendsTheTrimmedTokenAsOneSegmentAndDecodesThePublicRecord) {
  // The client argument is ignored because getRecord is static and needs none; it is accepted only
  // to fit the table's call signature.
  const auto get = [](ClientPtr) { return described(PublicRecordsApi::getRecord("tok"), recordText); };
  const std::string path = "/go-api/public/records/tok";
  const std::string base = backend_.baseUrl();
  // The rows draw the line between lenient and strict decoding. An audio value that is a text and
  // an unreadable creation time count as absent, but a number under title or a text under
  // speakerCount fails the record. A speakerCount of 2.7 is cut to 2, not rounded to 3. The
  // default title replaces a missing title only; an empty one is kept.
  runCases({
      {"a full record", "GET", path, "", "",
       reply(200, R"({"id":"p1","title":"Talk","createdAt":"2024-05-01T12:00:00+02:00","updatedAt":"x",)"
                  R"("status":"DONE","summary":"s","mindmap":"m","transcriptJson":"[]","speakerCount":2.7,)"
                  R"("durationSec":65,"audio":{"name":"a.m4a","signedUrl":"https://x/a","contentType":"audio/mp4",)"
                  R"("size":12.0}})"),
       get, "p1|Talk|2024-05-01T10:00:00.000Z|s|m|[]|2|65.0|a.m4a https://x/a"},
      {"an empty object takes every default and the title Voice Recording", "GET", path, "", "", reply(200, "{}"), get,
       "|Voice Recording|-||||0|0.0|-"},
      {"an empty title stays empty", "GET", path, "", "", reply(200, R"({"title":""})"), get, "||-||||0|0.0|-"},
      {"audio given as a text is no audio and an invalid creation time is none", "GET", path, "", "",
       reply(200, R"({"audio":"a.m4a","createdAt":"yesterday"})"), get, "|Voice Recording|-||||0|0.0|-"},
      {"a number under title is a decoding error", "GET", path, "", "", reply(200, R"({"title":5})"), get,
       "JsonTypeError title"},
      {"a text under speakerCount is a decoding error", "GET", path, "", "", reply(200, R"({"speakerCount":"2"})"), get,
       "JsonTypeError speakerCount"},
      {"an empty reply is a decoding error", "GET", path, "", "", reply(200), get, "JsonTypeError reply"},
      {"an unknown token passes the HTTP error on", "GET", path, "", "", reply(404), get, "ApiError HTTP_404"},
      {"blanks around the token are trimmed and its slash, question mark, hash and percent sign stay in one segment",
       "GET", "/go-api/public/records/a/b?c#d%2F", "", "", reply(200, R"({"id":"p2"})"),
       [](ClientPtr) { return described(PublicRecordsApi::getRecord("  a/b?c#d%2F \t"), recordText); },
       "p2|Voice Recording|-||||0|0.0|-"},
      {"the base URL's own path is kept, its empty segments dropped", "GET", "/base/v 1/go-api/public/records/tok", "",
       "", reply(200, R"({"id":"p3"})"),
       [base](ClientPtr) {
         // The doubled and the trailing slash must vanish and %20 must survive as an encoded
         // blank, which the backend reports decoded as "/base/v 1".
         Config::overrideRestBaseUrl(base + "/base//v%201/");
         // The future is held while the old base is restored, and only then awaited. This works
         // only if getRecord reads the base URL during the call itself; restoring late would send
         // later rows to the changed base.
         platform::Future<PublicRecord> sending = PublicRecordsApi::getRecord("tok");
         Config::overrideRestBaseUrl(base);
         return described(sending, recordText);
       },
       "p3|Voice Recording|-||||0|0.0|-"},
  });
}

TEST_F(PublicRecordsApiTest, ABlankTokenFailsWithAnArgumentErrorAndSendsNothing) {
  // The error has to arrive through the returned future. If getRecord threw directly, the
  // exception would escape while this argument is evaluated, before failureOf is entered.
  const platform::ArgumentError error = test::failureOf<platform::ArgumentError>(PublicRecordsApi::getRecord(" \t "));
  EXPECT_EQ(error.name(), "token");
  EXPECT_EQ(error.message(), "must not be empty");
  // The error reports the token as the caller gave it, blanks included, not the trimmed empty text
  // that was rejected.
  EXPECT_EQ(error.invalidValue(), " \t ");
  EXPECT_TRUE(backend_.requests().empty());
}

// A visitor's calls go out without a bearer token, signed in or not, and are asked once.
TEST_F(PublicRecordsApiTest, ThePublicRecordAndReportCallsCarryNoBearerTokenAndAreAskedOnce) {
  backend_.on("GET", "/go-api/public/records/recordpub_a/b",
              [](const FakeRequest&) { return reply(200, R"({"id":"p1"})"); });
  // A 503 is used because a failed reply would reveal a retry as an additional request.
  backend_.on("GET", "/go-api/public/reports/reportpub_x/render-payload",
              [](const FakeRequest&) { return reply(503); });
  EXPECT_EQ(test::runUntilComplete(PublicRecordsApi::getRecord("recordpub_a/b")).id, "p1");
  (void)test::failureOf<ApiError>(ReportsApi::getPublicRenderPayload("reportpub_x"));
  // One request per call: a repeat of the failed report call would raise the count to three.
  ASSERT_EQ(backend_.requests().size(), 2U);
  for (const auto& request : backend_.requests()) {
    EXPECT_FALSE(request.headers.get("Authorization").has_value()) << request.path;
  }
}

TEST(PublicRecordUrlTest, EncodesEverySegmentOnItsOwnAfterTheBaseUrlsSchemeUserInformationHostPortAndPath) {
  struct Case {
    std::string base;
    std::string token;
    std::string url;
  };
  // Characters of the token that would end or split a segment are escaped: "a/b?c#d%" becomes
  // "a%2Fb%3Fc%23d%25". Escapes already in the base are neither doubled nor resolved, so %20 does
  // not turn into %2520 and %2F does not become a separator.
  const std::vector<Case> cases{
      {"https://api.example.com", "t", "https://api.example.com/go-api/public/records/t"},
      {"https://u:p@api.example.com:8443/v1", "t", "https://u:p@api.example.com:8443/v1/go-api/public/records/t"},
      {"http://127.0.0.1:8080/base//v%201/", "a/b?c#d%",
       "http://127.0.0.1:8080/base/v%201/go-api/public/records/a%2Fb%3Fc%23d%25"},
      {"http://[::1]:9000/%2F", "t", "http://[::1]:9000/%2F/go-api/public/records/t"},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(PublicRecordsApi::publicRecordUrl(row.base, row.token), row.url) << row.base << " " << row.token;
  }
}

}  // namespace
}  // namespace tessarel::public_records_api_test
