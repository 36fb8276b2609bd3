/*
 * Tests report snippets at two levels. The table sends ReportSnippetsApi calls to a fake backend
 * and compares requests and decoded replies, including how kinds are normalised on the way out and
 * on the way in. The remaining tests work on ReportSnippetLibrary and ReportSnippet directly,
 * without a backend, and pin the order of kinds, the lookup by kind and the handling of update
 * times.
 */
#include "app/services/api/report_snippets_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/report_snippet.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::report_snippets_api_test {
namespace {

using namespace test::api_test_names;

std::string joined(const std::vector<std::string>& texts) {
  std::string text;
  for (const std::string& t : texts) text += (text.empty() ? "" : ",") + t;
  return text;
}

// The kind is quoted so that stray blanks would show. Of the update time only its presence is
// printed, which keeps the text independent of the machine's time zone.
std::string snippetText(const ReportSnippet& snippet) {
  return snippet.id + " '" + snippet.kind + "' " + snippet.displayLabel() + (snippet.isDefault ? " default" : "") +
         (snippet.updatedAt ? " dated" : " undated");
}

// The kinds come last and are derived from the snippets, so an empty library leaves just "kinds "
// with its trailing blank.
std::string libraryText(const ReportSnippetLibrary& library) {
  std::string text;
  for (const ReportSnippet& snippet : library.snippets) text += snippetText(snippet) + "; ";
  return text + "kinds " + joined(library.kinds());
}

class ReportSnippetsApiTest : public test::ApiClientTest {};

TEST_F(ReportSnippetsApiTest, EverySnippetCallSendsItsRequestAndDecodesItsReply) {
  const auto list = [](ClientPtr c) { return described(ReportSnippetsApi(c).listReportSnippets(), libraryText); };
  const auto create = [](ClientPtr c) {
    // Designated initializers must follow the order in which the fields are declared, so a new
    // field has to be slotted in at its place. The blanks and lower case in the kind are
    // deliberate input: the request must carry "TERMS".
    return described(
        ReportSnippetsApi(c).createReportSnippet(ReportSnippetInput{
            .body = "Pay in 7 days.", .isDefault = true, .kind = " terms ", .name = "T&C", .versionLabel = "v1"}),
        snippetText);
  };
  // Normalising trims, upper-cases and reduces inner runs of blanks to one, so "schedule \t notes"
  // becomes "SCHEDULE NOTES". The label joins name and version with a dash and is the name alone
  // when no version is given. The unreadable date "nope" merely leaves the snippet undated, but a
  // text under isDefault fails the list.
  runCases({
      {"kinds are normalised, labels joined, bad dates dropped and non-objects skipped", "GET",
       "/go-api/report-snippets", "", "",
       reply(200, R"({"snippets":[{"id":"s1","kind":" terms ","name":"T&C","versionLabel":"v2","updatedAt":"nope"},)"
                  R"({"id":"s2","kind":"schedule \t notes","name":"Notes","updatedAt":"2025-03-01T10:00:00Z",)"
                  R"("isDefault":true,"contentFormat":"MARKDOWN"},3],"scope":"user"})"),
       list, "s1 'TERMS' T&C — v2 undated; s2 'SCHEDULE NOTES' Notes default dated; kinds TERMS,SCHEDULE NOTES"},
      {"a library without snippets is empty", "GET", "/go-api/report-snippets", "", "", reply(200, "{}"), list,
       "kinds "},
      {"a text for isDefault is a decoding error", "GET", "/go-api/report-snippets", "", "",
       reply(200, R"({"snippets":[{"id":"s1","isDefault":"yes"}]})"), list, "JsonTypeError isDefault"},
      {"create sends the normalised kind as a markdown snippet", "POST", "/go-api/report-snippets", "",
       R"({"name":"T&C","kind":"TERMS","versionLabel":"v1","body":"Pay in 7 days.","contentFormat":"MARKDOWN",)"
       R"("isDefault":true})",
       reply(201, R"({"id":"s3","kind":"TERMS","name":"T&C","versionLabel":"v1","isDefault":true})"), create,
       "s3 'TERMS' T&C — v1 default undated"},
      {"update only makes the snippet its kind's default", "PATCH", "/go-api/report-snippets/s/1", "",
       R"({"isDefault":true})", reply(200, R"({"id":"s/1","kind":"disclosure","name":"D","isDefault":true})"),
       [](ClientPtr c) { return described(ReportSnippetsApi(c).updateReportSnippet("s/1"), snippetText); },
       "s/1 'DISCLOSURE' D default undated"},
      {"delete", "DELETE", "/go-api/report-snippets/s1", "", "", reply(204),
       [](ClientPtr c) { return done(ReportSnippetsApi(c).deleteReportSnippet("s1")); }, "done"},
      {"an HTTP failure passes unchanged", "POST", "/go-api/report-snippets", "",
       R"({"name":"T&C","kind":"TERMS","versionLabel":"v1","body":"Pay in 7 days.","contentFormat":"MARKDOWN",)"
       R"("isDefault":true})",
       reply(400, R"({"message":"kind too long"})"), create, "ValidationError VALIDATION_ERROR"},
  });
}

TEST(ReportSnippetLibraryTest, KindsPutTermsAndDisclosureFirstThenTheRestInTextOrder) {
  const auto library = [](std::vector<std::string> kinds) {
    ReportSnippetLibrary built;
    // Snippets are built directly rather than decoded, so their kinds stay as written; that is why
    // the lower-case "a" and "b" come back unchanged below.
    for (const std::string& kind : kinds) built.snippets.push_back(ReportSnippet{.id = kind, .kind = kind});
    return built;
  };
  struct Case {
    std::vector<std::string> kinds;
    std::string expectedKinds;
    std::string expectedSuggestions;
  };
  // The kinds list holds only what is present, once each; the suggestions put TERMS and DISCLOSURE
  // in front even when absent. In the first row the second ZETA disappears, DISCLOSURE moves ahead
  // of ALPHA, and only the suggestions gain TERMS.
  const std::vector<Case> cases = {
      {{"ZETA", "DISCLOSURE", "ALPHA", "ZETA"}, "DISCLOSURE,ALPHA,ZETA", "TERMS,DISCLOSURE,ALPHA,ZETA"},
      {{"b", "TERMS", "DISCLOSURE", "a"}, "TERMS,DISCLOSURE,a,b", "TERMS,DISCLOSURE,a,b"},
      {{}, "", "TERMS,DISCLOSURE"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(joined(row.kinds));
    EXPECT_EQ(joined(library(row.kinds).kinds()), row.expectedKinds);
    EXPECT_EQ(joined(library(row.kinds).kindSuggestions()), row.expectedSuggestions);
  }
  const ReportSnippetLibrary mixed = library({"TERMS", "NOTES", "TERMS"});
  // The argument is normalised before the comparison, so "  terms " finds TERMS. Unlike the kinds
  // list, the lookup keeps both snippets of the same kind.
  EXPECT_EQ(mixed.ofKind("  terms ").size(), 2u);
  EXPECT_TRUE(mixed.ofKind("disclosure").empty());
}

TEST(ReportSnippetLibraryTest, AValidUpdateTimeIsHeldInLocalTime) {
  const ReportSnippet snippet = ReportSnippet::fromJson(Json{{"id", "s1"}, {"updatedAt", "2025-03-01T10:00:00Z"}});
  // Must be an ASSERT, since the following lines dereference the optional time.
  ASSERT_TRUE(snippet.updatedAt);
  // Checks the local flag and the moment separately instead of comparing clock hours, which would
  // differ between machines.
  EXPECT_FALSE(snippet.updatedAt->isUtc());
  EXPECT_TRUE(snippet.updatedAt->isAtSameMomentAs(DateTime::utc(2025, 3, 1, 10)));
  // Without a name and a version the label is empty, with no leftover dash.
  EXPECT_EQ(snippet.displayLabel(), "");
}

}  // namespace
}  // namespace tessarel::report_snippets_api_test
