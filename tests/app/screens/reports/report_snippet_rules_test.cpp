/*
 * Checks the plain functions behind the snippet library, which need no window or backend:
 * ordering, save checks and display texts. Libraries are built from JSON through the model's own
 * parser, and rows are compared by id.
 */
#include "app/screens/reports/report_snippet_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/report_snippet.h"

namespace tessarel::report_snippet_rules_test {
namespace {

ReportSnippetLibrary library(const char* json) { return ReportSnippetLibrary::fromJson(Json::parse(json)); }

std::vector<std::string> ids(const std::vector<ReportSnippet>& rows) {
  std::vector<std::string> out;
  for (const ReportSnippet& row : rows) out.push_back(row.id);
  return out;
}

TEST(ReportSnippetRulesTest, GroupsFollowTheLibrarysKindOrderAndRowsPutDefaultsThenNewerThenLabels) {
  const ReportSnippetLibrary mixed = library(R"({"snippets":[
    {"id":"w1","name":"Warranty","kind":"WARRANTY"},
    {"id":"d-old","name":"B","kind":"DISCLOSURE","updatedAt":"2025-01-01T00:00:00Z"},
    {"id":"d-new","name":"C","kind":"DISCLOSURE","updatedAt":"2025-03-01T00:00:00Z"},
    {"id":"d-default","name":"Z","kind":"DISCLOSURE","isDefault":true,"updatedAt":"2024-01-01T00:00:00Z"},
    {"id":"a2","name":"Beta","kind":"ADDENDUM"},
    {"id":"a1","name":"Alpha","kind":"ADDENDUM"}]})");
  // Neither the array's order nor the alphabet gives this result, as ADDENDUM would lead
  // alphabetically.
  EXPECT_EQ(mixed.kinds(), (std::vector<std::string>{"DISCLOSURE", "ADDENDUM", "WARRANTY"}));
  // The default comes first although it has the oldest date and the last label. After it the date
  // decides: C from March stands before B from January.
  EXPECT_EQ(ids(snippetGroupRows(mixed, "DISCLOSURE")), (std::vector<std::string>{"d-default", "d-new", "d-old"}));
  // The kind is matched without regard to case.
  EXPECT_EQ(ids(snippetGroupRows(mixed, "addendum")), (std::vector<std::string>{"a1", "a2"}))
      << "undated rows by their labels";
}

TEST(ReportSnippetRulesTest, ASaveStopsAtTheFirstMissingValue) {
  struct Case {
    const char* name;
    const char* body;
    std::string kind;
    std::optional<std::string> problem;
  };
  // The limit is inclusive: 64 characters pass and 65 do not. Values holding only spaces or line
  // breaks count as missing.
  const Case cases[] = {
      {" ", "text", "TERMS", "Give this version a name"},
      {"Name", " \n ", "TERMS", "Add snippet content"},
      {"Name", "text", "   ", "Enter a kind up to 64 characters"},
      {"Name", "text", std::string(65, 'k'), "Enter a kind up to 64 characters"},
      {"Name", "text", std::string(64, 'k'), std::nullopt},
      {"Name", "text", " extended  warranty ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(snippetSaveProblem(c.name, c.body, c.kind), c.problem) << c.kind;
}

TEST(ReportSnippetRulesTest, TextsForTheEditorAndTheRows) {
  EXPECT_EQ(snippetPreselectSubtitle("terms"), "Shown first when inserting terms & conditions.");
  EXPECT_EQ(snippetPreselectSubtitle(""), "Shown first when inserting .");
  EXPECT_EQ(snippetPreview("  line one\nline two\r\n"), "line one line two");
  // A null library is allowed and leaves the two built-in kinds. A loaded one adds its own after
  // them, and the typed text then filters the list, trimmed and in either case: " war" leaves
  // WARRANTY.
  EXPECT_EQ(snippetKindOptions(nullptr, ""), (std::vector<std::string>{"TERMS", "DISCLOSURE"}));
  const ReportSnippetLibrary loaded = library(R"({"snippets":[{"id":"w","kind":"WARRANTY"}]})");
  EXPECT_EQ(snippetKindOptions(&loaded, ""), (std::vector<std::string>{"TERMS", "DISCLOSURE", "WARRANTY"}));
  EXPECT_EQ(snippetKindOptions(&loaded, " war"), (std::vector<std::string>{"WARRANTY"}));
}

}  // namespace
}  // namespace tessarel::report_snippet_rules_test
