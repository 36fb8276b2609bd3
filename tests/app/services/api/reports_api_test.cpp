/*
 * Runs ReportsApi against a fake backend and checks both the request that arrives and what the
 * call makes of the reply. Most calls go through one table, where small text helpers turn the
 * decoded objects into a string that a row can compare. Separate tests cover what such a row does
 * not hold: error messages, a call that must send nothing, the second read after a conversion,
 * time limits on the virtual clock and the cleaning of PDF file names. The tests share the
 * fixture's backend_, client_ and clock_, so replies are registered before the call and requests
 * are inspected after it.
 */
#include "app/services/api/reports_api.h"

#include <gtest/gtest.h>

#include "platform/http/argument_error.h"
#include "platform/state/state_error.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user_role.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel::reports_api_test {
namespace {

using namespace test::api_test_names;

// A valid payload of an empty body.
const std::string kReportsApiPayload =
    R"({"reportUid":"0xAbC","assessmentUid":"","markdown":"","contentFormat":"HTML",)"
    R"("bodySha256":"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855","defaultTemplate":"classic"})";

// A missing id or format shows as a dash, so the reply {"id":"r2"} reads "report r2 -" and cannot
// be mistaken for a report with an empty value.
std::string reportText(const Report& report) {
  return "report " + report.id.value_or("-") + " " +
         (report.contentFormat ? std::string(report.contentFormat->toJson()) : "-");
}

// The count stands before the ids so that dropped list elements show. The reply
// [{"id":"r1"},5,{"id":"r2"}] gives "2 reports r1 r2", because the number is no report.
std::string reportsText(const std::vector<std::shared_ptr<Report>>& reports) {
  return test::idsAfter(std::to_string(reports.size()) + " reports", reports);
}

// With no roles the text is just "0 roles", which is what a reply without a userRoles list must
// give.
std::string rolesText(const std::vector<std::shared_ptr<UserRole>>& roles) {
  return test::idsAfter(std::to_string(roles.size()) + " roles", roles);
}

// The role is printed as its wire value, such as EDITOR, so a row checks the decoding of the enum
// together with the id.
std::string roleText(const UserRole& role) {
  return "role " + role.id.value_or("-") + " " + std::string(role.role ? role.role->toJson() : "-");
}

// The quotes make an empty link visible: a reply without a link reads "link ''".
std::string reportsApiLinkText(const ReportShareLink& link) { return "link '" + link.link + "'"; }

// Adds the error text to what the shared fixture offers. The table's outcomes name the kind of a
// failure, such as "FormatError", but not its message.
class ReportsApiTest : public test::ApiClientTest {
 protected:
  // The message of the error `running` fails with.
  template <class T>
  static std::string failureMessage(platform::Future<T> running) {
    // A failed future surfaces as an exception while it is being waited for, so the wait itself
    // has to stand inside the try.
    try {
      (void)test::runUntilComplete(running, std::chrono::seconds(10));
    } catch (const std::exception& error) {
      return error.what();
    }
    // Reached when no error came. The word matches none of the expected messages, so the
    // comparison fails and prints what happened.
    return "succeeded";
  }
};

// A row holds, in order, its label, the expected method, path, query and request body, the reply
// to give, the call to make and the outcome as text. Some ids and tokens contain a slash, a
// question mark or a percent sign on purpose. Their rows expect these characters in the path and
// an empty query, so a question mark sent unescaped, which would start the query, fails the row.
TEST_F(ReportsApiTest, EveryReportCallSendsItsRequestAndDecodesItsReply) {
  // Shared by the rows for a decoded report, an empty body, an empty list and a 404, so only the
  // reply differs between them. An empty body gives an empty optional, shown as "none", while an
  // empty list is a failure.
  const auto getR1 = [](ClientPtr c) {
    return described(ReportsApi(c).getReport("r1"), [](const std::optional<Report>& report) {
      return report ? reportText(*report) : std::string("none");
    });
  };
  // Joins name and bytes, so one row checks the header and the body at once: "Q1 report.pdf
  // %PDF-1.7".
  const auto pdf = [](ClientPtr c) {
    return described(ReportsApi(c).downloadReportPdf("r1"),
                     [](const ReportPdfDownload& download) { return download.fileName + " " + download.bytes; });
  };
  // Builds the call for one mode. The inner lambda copies the mode because it runs after this
  // function has returned, when a reference to the parameter would dangle.
  const auto share = [](ShareLinkMode mode) {
    return [mode](ClientPtr c) { return done(ReportsApi(c).shareByEmail("r1", "a@b.nz", "See this", mode)); };
  };
  // The flag and the link are shown independently, since a reply may lack either: an empty object
  // reads "inactive no link".
  const auto publicState = [](ClientPtr c) {
    return described(ReportsApi(c).getPublicShareLink("r1"), [](const PublicShareLinkState& state) {
      return std::string(state.active ? "active " : "inactive ") + state.link.value_or("no link");
    });
  };
  // The uid is taken from the decoded payload, so "0xAbC" also shows that its mixed case is kept.
  const auto payload = [](ClientPtr c) {
    return described(ReportsApi(c).getHtmlRenderPayload("r1"),
                     [](const ReportRenderPayload& p) { return "payload " + p.reportUid(); });
  };
  // The blanks around the token must be gone from the requested path, while the slash inside it
  // must survive: " a/b " is requested as a/b.
  const auto publicPayload = [](ClientPtr c) {
    return described(ReportsApi(c).getPublicRenderPayload(" a/b "),
                     [](const ReportRenderPayload& p) { return "payload " + p.reportUid(); });
  };
  // Used by createReport under an assessment and by updateReport. Each lambda captures its own
  // copy, and only the update's expected body has brandLogoId, so the logo must come from the
  // call's third argument.
  const Json fields{{"name", "Q1"}};
  runCases({
      {"an assessment's reports", "GET", "/go-api/assessments/a/1/reports", "", "",
       reply(200, R"({"reports":[{"id":"r1"},5,{"id":"r2"}]})"),
       [](ClientPtr c) { return described(ReportsApi(c).listAssessmentReports("a/1"), reportsText); },
       "2 reports r1 r2"},
      {"the user's report roles, first 20", "GET", "/go-api/reports", "first=20&offset=0", "",
       reply(200, R"({"userRoles":[1,{"id":"u1"}]})"),
       [](ClientPtr c) { return described(ReportsApi(c).listCurrentUserReportRoles(), rolesText); }, "1 roles u1"},
      {"the team's report roles, first 100; an empty object is no role", "GET", "/go-api/reports/team",
       "first=100&offset=0", "", reply(200, "{}"),
       [](ClientPtr c) { return described(ReportsApi(c).listTeamReportRoles(), rolesText); }, "0 roles"},
      {"getReport decodes the report", "GET", "/go-api/reports/r1", "", "",
       reply(200, R"({"id":"r1","contentFormat":"HTML"})"), getR1, "report r1 HTML"},
      {"getReport answered with an empty body gives none", "GET", "/go-api/reports/r1", "", "", reply(200), getR1,
       "none"},
      {"getReport answered with an empty list is a decoding error", "GET", "/go-api/reports/r1", "", "",
       reply(200, "[]"), getR1, "JsonTypeError reply"},
      {"createReport without an assessment", "POST", "/go-api/reports", "", R"({"name":"Q1","contentFormat":"HTML"})",
       reply(201, R"({"id":"r2"})"),
       [](ClientPtr c) {
         // The request carries a contentFormat but the reply does not. The expected "report r2 -"
         // therefore shows that the result is built from the reply and not from the fields sent.
         return described(ReportsApi(c).createReport(Json{{"name", "Q1"}, {"contentFormat", "HTML"}}), reportText);
       },
       "report r2 -"},
      {"createReport under an assessment", "POST", "/go-api/assessments/a1/reports", "", R"({"name":"Q1"})",
       reply(201, R"({"id":"r3"})"),
       [fields](ClientPtr c) { return described(ReportsApi(c).createReport(fields, "a1"), reportText); },
       "report r3 -"},
      {"updateReport adds the brand logo to a copy of the fields", "PATCH", "/go-api/reports/r1", "",
       R"({"name":"Q1","brandLogoId":"logo1"})", reply(200, R"({"id":"r1"})"),
       [fields](ClientPtr c) { return described(ReportsApi(c).updateReport("r1", fields, "logo1"), reportText); },
       "report r1 -"},
      {"deleteReport", "DELETE", "/go-api/reports/r?1", "", "", reply(204),
       [](ClientPtr c) { return done(ReportsApi(c).deleteReport("r?1")); }, "done"},
      {"the PDF's name is the trimmed header", "GET", "/go-api/reports/r1/pdf", "", "",
       FakeResponse{.status = 200,
                    .body = "%PDF-1.7",
                    .contentType = "application/pdf",
                    .headers = {{"X-Report-File-Name", "  Q1 report.pdf  "}}},
       pdf, "Q1 report.pdf %PDF-1.7"},
      {"a PDF without the header is report.pdf", "GET", "/go-api/reports/r1/pdf", "", "",
       FakeResponse{.status = 200, .body = "%PDF-1.7", .contentType = "application/pdf"}, pdf, "report.pdf %PDF-1.7"},
      {"uploaded files and images are attached as id objects", "POST", "/go-api/reports/r1/files", "",
       R"({"files":[{"id":"f1"}],"images":[]})", reply(200, R"({"id":"r1"})"),
       [](ClientPtr c) { return described(ReportsApi(c).attachUploadedFiles("r1", {"f1"}, {}), reportText); },
       "report r1 -"},
      {"existing files are attached by id, the reply unread", "POST", "/go-api/reports/r1/files/attach", "",
       R"({"assessmentFileIds":["f1","f2"]})", reply(200, "{oops"),
       [](ClientPtr c) {
         // The reply "{oops" is no valid JSON, so the call can only end as "done" if it leaves the
         // body undecoded.
         return done(ReportsApi(c).attachExistingFiles("r1", {"f1", "f2"}));
       },
       "done"},
      {"detachFile", "DELETE", "/go-api/reports/r1/files/f/1", "", "", reply(200, R"({"id":"r1"})"),
       [](ClientPtr c) { return described(ReportsApi(c).detachFile("r1", "f/1"), reportText); }, "report r1 -"},
      {"attachReportAssessment", "POST", "/go-api/reports/r1/assessment", "", R"({"assessment":{"id":"a1"}})",
       reply(200, R"({"id":"r1"})"),
       [](ClientPtr c) { return described(ReportsApi(c).attachReportAssessment("r1", "a1"), reportText); },
       "report r1 -"},
      {"detachReportAssessment", "DELETE", "/go-api/reports/r1/assessment", "", "", reply(200, R"({"id":"r1"})"),
       [](ClientPtr c) { return described(ReportsApi(c).detachReportAssessment("r1"), reportText); }, "report r1 -"},
      {"a starting point with neither style nor template is an empty object", "POST",
       "/go-api/reports/r1/starting-point", "", "{}", reply(200, R"({"id":"r1"})"),
       [](ClientPtr c) { return described(ReportsApi(c).applyStartingPoint("r1"), reportText); }, "report r1 -"},
      {"a starting point names the template, then the style", "POST", "/go-api/reports/r1/starting-point", "",
       R"({"templateId":"t1","reportStyle":"classic"})", reply(200, R"({"id":"r1"})"),
       [](ClientPtr c) { return described(ReportsApi(c).applyStartingPoint("r1", "classic", "t1"), reportText); },
       "report r1 -"},
      {"report styles keep their outline's length", "GET", "/go-api/reports/report-styles", "", "",
       reply(200, R"({"styles":[{"name":"classic","sections":[{"key":"a"},3,{"title":"b"}],"scope":"system"}]})"),
       [](ClientPtr c) {
         // Of the three sections in the reply the number is dropped, while the entry with a title
         // but no key is kept, which leaves 2. The checked at(0) turns an empty list into an
         // exception instead of undefined behaviour.
         return described(ReportsApi(c).listReportStyles(), [](const std::vector<std::shared_ptr<ReportStyle>>& s) {
           return s.at(0)->name + " " + std::to_string(s.at(0)->sections.size()) + " sections";
         });
       },
       "classic 2 sections"},
      {"a style section with a number for its key is a decoding error", "GET", "/go-api/reports/report-styles", "", "",
       reply(200, R"({"styles":[{"sections":[{"key":1}]}]})"),
       [](ClientPtr c) { return described(ReportsApi(c).listReportStyles(), [](const auto&) { return "ok"; }); },
       "JsonTypeError key"},
      {"a report's user roles", "GET", "/go-api/reports/r1/user-roles", "", "",
       reply(200, R"({"userRoles":[{"id":"u1"}]})"),
       [](ClientPtr c) { return described(ReportsApi(c).listReportUserRoles("r1"), rolesText); }, "1 roles u1"},
      {"addReportUserRole names the user by id and the role by its wire value", "POST", "/go-api/reports/r1/user-roles",
       "", R"({"user":{"id":"u1"},"role":"EDITOR"})", reply(200, R"({"id":"ur1","role":"EDITOR"})"),
       [](ClientPtr c) { return described(ReportsApi(c).addReportUserRole("r1", "u1", Role::editor), roleText); },
       "role ur1 EDITOR"},
      {"updateReportUserRole", "PATCH", "/go-api/reports/r1/user-roles/ur1", "", R"({"role":"MANAGER"})",
       reply(200, R"({"id":"ur1","role":"MANAGER"})"),
       [](ClientPtr c) { return described(ReportsApi(c).updateReportUserRole("r1", "ur1", Role::manager), roleText); },
       "role ur1 MANAGER"},
      {"deleteReportUserRole", "DELETE", "/go-api/reports/r1/user-roles/ur1", "", "", reply(204),
       [](ClientPtr c) { return done(ReportsApi(c).deleteReportUserRole("r1", "ur1")); }, "done"},
      {"a restricted e-mail share grants the viewer role", "POST", "/go-api/reports/r1/share-email", "",
       R"({"toEmail":"a@b.nz","message":"See this","mode":"RESTRICTED","role":"VIEWER"})", reply(200),
       share(ShareLinkMode::restricted), "done"},
      {"a public e-mail share grants the viewer role too", "POST", "/go-api/reports/r1/share-email", "",
       R"({"toEmail":"a@b.nz","message":"See this","mode":"PUBLIC","role":"VIEWER"})", reply(200),
       share(ShareLinkMode::public_), "done"},
      {"a share link answered with an empty object is the empty link", "POST", "/go-api/reports/r1/share-link", "", "",
       reply(200, "{}"), [](ClientPtr c) { return described(ReportsApi(c).createShareLink("r1"), reportsApiLinkText); },
       "link ''"},
      {"a public share link", "POST", "/go-api/reports/r1/public-share-link", "", "",
       reply(200, R"({"link":"https://s/x","shareRef":"x","type":"PUBLIC","authMode":"NONE"})"),
       [](ClientPtr c) { return described(ReportsApi(c).createPublicShareLink("r1"), reportsApiLinkText); },
       "link 'https://s/x'"},
      {"a number for the link is a decoding error", "POST", "/go-api/reports/r1/public-share-link", "", "",
       reply(200, R"({"link":5})"),
       [](ClientPtr c) { return described(ReportsApi(c).createPublicShareLink("r1"), reportsApiLinkText); },
       "JsonTypeError link"},
      {"the public link state of an empty object is inactive without a link", "GET",
       "/go-api/reports/r1/public-share-link", "", "", reply(200, "{}"), publicState, "inactive no link"},
      {"an unparsable expiry is accepted", "GET", "/go-api/reports/r1/public-share-link", "", "",
       reply(200, R"({"active":true,"link":"https://s/y","expiresAt":"soon"})"), publicState, "active https://s/y"},
      {"revokePublicShareLink", "DELETE", "/go-api/reports/r1/public-share-link", "", "", reply(204),
       [](ClientPtr c) { return done(ReportsApi(c).revokePublicShareLink("r1")); }, "done"},
      {"the render payload is validated", "GET", "/go-api/reports/r1/render-payload", "", "",
       reply(200, kReportsApiPayload), payload, "payload 0xAbC"},
      {"a render payload that is no object is a format error", "GET", "/go-api/reports/r1/render-payload", "", "",
       reply(200, "[]"), payload, "FormatError"},
      {"a public token is trimmed and travels as one segment", "GET", "/go-api/public/reports/a/b/render-payload", "",
       "", reply(200, kReportsApiPayload), publicPayload, "payload 0xAbC"},
      {"a question mark in a public token stays in the path", "GET", "/go-api/public/reports/a?b=%2F/render-payload",
       "", "", reply(200, kReportsApiPayload),
       [](ClientPtr c) {
         // The row expects the question mark and the literal %2F to arrive as part of the path. If
         // the percent sign were sent as it stands, a server that decodes the path would read %2F
         // as a slash.
         return described(ReportsApi(c).getPublicRenderPayload("a?b=%2F"),
                          [](const ReportRenderPayload& p) { return "payload " + p.reportUid(); });
       },
       "payload 0xAbC"},
      {"an HTTP failure passes unchanged", "GET", "/go-api/reports/r1", "", "", reply(404), getR1, "ApiError HTTP_404"},
  });
}

// The two failures have different messages, which keeps "no object at all" apart from "an object
// with unacceptable metadata". Each uses its own report id, so the two registered replies do not
// share a route.
TEST_F(ReportsApiTest, RenderPayloadFailuresCarryTheirMessages) {
  // A successful status with an empty body has no JSON object to offer, so it is refused here,
  // whereas getReport turns the same reply into an empty optional.
  backend_.respond("GET", "/go-api/reports/r1/render-payload", 200, "");
  EXPECT_EQ(failureMessage(ReportsApi(client_).getHtmlRenderPayload("r1")), "HTML render payload must be an object");
  // Starting from the payload that the table accepts leaves the changed field as the sole reason
  // for the refusal.
  Json invalid = Json::parse(kReportsApiPayload);
  // The accepted payload has an empty markdown, so any text put here must be enough to make the
  // metadata invalid.
  invalid["markdown"] = "# old";
  backend_.respond("GET", "/go-api/reports/r2/render-payload", 200, invalid.dump());
  EXPECT_EQ(failureMessage(ReportsApi(client_).getHtmlRenderPayload("r2")), "HTML render payload metadata is invalid");
}

// Since the token is trimmed first, three blanks count as empty. Sent anyway, they would leave the
// path without a token segment.
TEST_F(ReportsApiTest, ABlankPublicTokenFailsWithAnArgumentErrorAndSendsNothing) {
  try {
    (void)test::runUntilComplete(ReportsApi(client_).getPublicRenderPayload("   "));
    // ADD_FAILURE records the failure without leaving the test, so the check for sent requests
    // below still runs.
    ADD_FAILURE() << "the call succeeded";
  } catch (const platform::ArgumentError& error) {
    // The error names the parameter, so a caller can tell which argument was refused.
    EXPECT_EQ(error.name(), "token");
    EXPECT_EQ(error.message(), "must not be empty");
  }
  // No recorded request means that the argument is checked before anything goes to the backend,
  // not after a refused round trip.
  EXPECT_TRUE(backend_.requests().empty());
}

// One conversion as the backend plays it, and what the caller must get from it.
struct ConvertCase {
  std::string label;
  // The reply to the POST that starts the conversion. It must be a JSON object, even an empty one.
  FakeResponse conversion;
  // The reply to the GET that follows. It decides the result, since the report is taken from here
  // and must have the format HTML.
  FakeResponse reread;
  // The report as reportText prints it, or the message of the error.
  std::string outcome;
  // Two when the report is read again, one when the conversion's own reply is already refused.
  std::size_t requests;
};

// convertToNewFormat sends the POST, checks that its reply is an object, then reads the report and
// checks its format. In the row "still markdown" both requests succeed, yet the call fails because
// the second reply says MARKDOWN.
TEST_F(ReportsApiTest, ConversionReadsTheReportAgainAndChecksItIsHtml) {
  // The refused rows also have a second reply, so a wrongly sent GET would be answered, and the
  // count of 1 would expose it.
  const std::vector<ConvertCase> cases = {
      {"converted", reply(200, "{}"), reply(200, R"({"id":"r1","contentFormat":"HTML"})"), "report r1 HTML", 2},
      {"an empty reply is refused without a re-read", reply(200), reply(200, R"({"id":"r1"})"),
       "Convert response must be an object", 1},
      {"a list reply is refused", reply(200, "[]"), reply(200, R"({"id":"r1"})"), "Convert response must be an object",
       1},
      {"still markdown", reply(200, "{}"), reply(200, R"({"id":"r1","contentFormat":"MARKDOWN"})"),
       "Report r1 was not converted", 2},
      {"gone", reply(200, "{}"), reply(200), "Report r1 disappeared during conversion", 2},
  };
  for (const ConvertCase& row : cases) {
    SCOPED_TRACE(row.label);
    // The recorded requests would otherwise add up over the rows: after the first row's 2, the
    // second would count 3 instead of 1.
    backend_.clearRequests();
    // The handler owns a copy of the reply, so it does not depend on the row staying alive.
    backend_.on("POST", "/go-api/reports/r1/convert-format", [r = row.conversion](const FakeRequest&) { return r; });
    backend_.on("GET", "/go-api/reports/r1", [r = row.reread](const FakeRequest&) { return r; });
    platform::Future<Report> converting = ReportsApi(client_).convertToNewFormat("r1");
    std::string outcome;
    // Only the two expected kinds of error are turned into text. Another exception leaves the test
    // body and fails the test.
    try {
      outcome = reportText(test::runUntilComplete(converting, std::chrono::seconds(10)));
    } catch (const platform::StateError& error) {
      outcome = error.what();
    } catch (const FormatError& error) {
      outcome = error.what();
    }
    EXPECT_EQ(outcome, row.outcome);
    // ASSERT and not EXPECT, because the lines below index the first request and need it to exist.
    ASSERT_EQ(backend_.requests().size(), row.requests);
    EXPECT_EQ(backend_.requests()[0].method, "POST");
    // The conversion is posted without a body; the report is named by the path alone.
    EXPECT_EQ(backend_.requests()[0].body, "");
  }
}

// The backend never answers in time: each attempt runs into the call's own limit, and the virtual clock shows which
// limit that was. The PDF makes three attempts (and waits of up to 1 s and 2 s between them); the conversion, a POST
// that may have reached the backend, makes one.
TEST_F(ReportsApiTest, ThePdfAndTheConversionHaveTheirOwnTimeLimits) {
  // The reply would be acceptable in itself, but the hold keeps it back, so the calls can only end
  // by their time limit.
  const auto late = [](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = "{}", .hold = test::FakeHold()};
  };
  backend_.on("GET", "/go-api/reports/r1/pdf", late);
  backend_.on("POST", "/go-api/reports/r1/convert-format", late);

  // The fixture's clock is virtual, so the minutes measured here are not spent for real.
  platform::Clock::TimePoint start = clock_.now();
  EXPECT_EQ(test::apiFailureOf(ReportsApi(client_).downloadReportPdf("r1"))->code(), "TIMEOUT");
  // Three attempts of 240 s make 720 s. The two waits add at most 1 + 2 = 3 s, and at least half
  // of that is required, so the total must lie between 721.5 s and 723 s. A range is needed
  // because the waits are not of fixed length.
  EXPECT_GE(clock_.now() - start, 3 * std::chrono::seconds(240) + std::chrono::milliseconds(1500));
  EXPECT_LE(clock_.now() - start, 3 * std::chrono::seconds(240) + std::chrono::seconds(3));

  // Taken again so that the time of the PDF attempts does not count towards the conversion.
  start = clock_.now();
  EXPECT_EQ(test::apiFailureOf(ReportsApi(client_).convertToNewFormat("r1"))->code(), "TIMEOUT");
  // An exact match is possible here because a single attempt has no waits. A second attempt would
  // add at least another 120 s.
  EXPECT_EQ(clock_.now() - start, std::chrono::seconds(120));
}

// What counts is the part after the last slash or backslash, without surrounding blanks and line
// breaks. If nothing usable is left, the name falls back to report.pdf: "dir/" has an empty last
// part, and ".." names a directory and not a file.
TEST(ReportPdfFileNameTest, TheOfferedNameIsTrimmedAndReducedToASafeBaseName) {
  // Each pair is the header's value and the expected name. An absent header (nullopt) and a blank
  // one are separate cases with the same result.
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"  Q1 report.pdf  ", "Q1 report.pdf"},
      {std::nullopt, "report.pdf"},
      {"   ", "report.pdf"},
      {"../../etc/passwd", "passwd"},
      {"C:\\reports\\q1.pdf", "q1.pdf"},
      {"dir/", "report.pdf"},
      {"..", "report.pdf"},
      {"a\nb.pdf", "ab.pdf"},
  };
  for (const auto& [header, expected] : cases) {
    // The header is added to the failure text because the loop sets no trace, and several rows
    // expect the same name.
    EXPECT_EQ(reportPdfFileName(header), expected) << header.value_or("(none)");
  }
}

}  // namespace
}  // namespace tessarel::reports_api_test
