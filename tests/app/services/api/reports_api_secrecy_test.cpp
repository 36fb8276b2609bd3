// Whatever the backend answers, no token that these clients send reaches a log line or a telemetry record: the
// bearer tokens of the HTTP client and public share tokens.

#include <gtest/gtest.h>

#include <string>

#include "app/services/api/file_process_service.h"
#include "app/services/api/report_templates_api.h"
#include "app/services/api/reports_api.h"
#include "shared/src/api/records/go_api_service.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/html_render_payload.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::reports_api_secrecy_test {
namespace {

using namespace test::api_test_names;

// Not JWT-shaped, so the log layer's last-guard redaction cannot hide a leak from this test.
const std::string kAccessToken = "rest2-access-Vb3q";
const std::string kRefreshedToken = "rest2-refreshed-Nq5w";
const std::string kPublicToken = "rest2-pubtok-Ws4x";

const std::string kPayload =
    R"({"reportUid":"0xAbC","assessmentUid":"","markdown":"","contentFormat":"HTML",)"
    R"("bodySha256":"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855","defaultTemplate":"classic"})";

class ReportsApiSecrecyTest : public test::ApiSecrecyTest {
 protected:
  ReportsApiSecrecyTest() {
    // Tokens without a readable expiry are fetched before every attempt, so the getter hands out the latest one.
    auto refreshed = std::make_shared<bool>(false);
    client_ = std::make_shared<HttpClientWrapper>(
        [refreshed] { return Future<std::optional<std::string>>::ready(*refreshed ? kRefreshedToken : kAccessToken); },
        [refreshed] {
          *refreshed = true;
          return Future<std::optional<std::string>>::ready(kRefreshedToken);
        },
        true);
  }
};

TEST_F(ReportsApiSecrecyTest, NoTokenOfTheseCallsAppearsInAnyLogLineOrTelemetryRecord) {
  // The public calls carry no bearer token, so nothing turns them away first.
  backend_.script("GET", "/go-api/public/reports/" + kPublicToken + "/render-payload",
                  {FakeResponse{.status = 200, .body = kPayload}});
  backend_.script("GET", "/go-api/public/reports/" + kPublicToken + "x/render-payload", {FakeResponse{.status = 500}});
  answer("GET", "/go-api/addresses/search", 500, R"({"error":"search down"})");
  answer("POST", "/go-api/file/rate-book-parser", 200, R"({"success":true})");
  answer("GET", "/go-api/report-templates", 422, R"({"code":"BAD"})");

  EXPECT_EQ(test::runUntilComplete(ReportsApi(client_).getPublicRenderPayload(" " + kPublicToken + " ")).reportUid(),
            "0xAbC");
  (void)test::apiFailureOf(ReportsApi(client_).getPublicRenderPayload(kPublicToken + "x"));
  (void)test::apiFailureOf(GoApiService(client_).addressSearch("Main St"));
  (void)test::runUntilComplete(FileProcessService(client_).uploadRateBook("p.xlsx", "bytes"));
  (void)test::apiFailureOf(ReportTemplatesApi(client_).listReportTemplates());

  // The tokens did travel, so their absence below is not for want of traffic.
  std::string sent;
  for (const FakeRequest& request : backend_.requests()) {
    sent += request.path + " " + request.headers.get("Authorization").value_or("") + "\n";
  }
  for (const std::string& token : {kAccessToken, kRefreshedToken, kPublicToken}) {
    EXPECT_NE(sent.find(token), std::string::npos) << token;
  }

  // And the capture works: what these calls log is found.
  logInfo("[secrecy test] capture check");
  const std::string logged = everythingLogged();
  ASSERT_NE(logged.find("capture check"), std::string::npos);
  ASSERT_NE(logged.find("Starting address search"), std::string::npos);
  for (const std::string& token : {kAccessToken, kRefreshedToken, kPublicToken}) {
    EXPECT_EQ(logged.find(token), std::string::npos) << token << " appears in:\n" << logged;
  }
}

}  // namespace
}  // namespace tessarel::reports_api_secrecy_test
