/*
 * Checks the rules behind the template screens without a window or a backend: who may write, which
 * libraries are offered, how titles become keys, when two templates count as equal, and how names
 * and counts are worded. The larger rules are tables of cases that print their label or title on
 * failure. storedTemplate() builds a new value on each call, so one case's change cannot reach the
 * next.
 */
#include "app/screens/reports/report_templates_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "shared/src/models/report_template.h"
#include "shared/src/models/user_role.h"

namespace tessarel::report_templates_rules_test {
namespace {

using RoleValue = platform::AsyncValue<std::shared_ptr<UserRole>>;

// Wraps a role the way a finished load delivers it, so the table can set it beside loading and
// failed values.
RoleValue roleOf(Role role) {
  auto value = std::make_shared<UserRole>(std::string("role-1"));
  value->role = role;
  return RoleValue::data(value);
}

TEST(ReportTemplateRightsTest, OnlyAPersonalAccountOrACompanyOwnerOrAdminWrites) {
  struct Case {
    const char* label;
    RoleValue role;
    bool canWrite;
    bool resolved;
    bool admin;
  };
  // A loaded null means there is no company, so a personal account may write without being an
  // admin. Loading has no role either, but it is unresolved and grants nothing. A failed load
  // counts as resolved yet still refuses writing, so an error never opens the templates to
  // changes.
  const Case cases[] = {
      {"personal", RoleValue::data(nullptr), true, true, false},
      {"member", roleOf(Role::user), false, true, false},
      {"owner", roleOf(Role::owner), true, true, true},
      {"admin", roleOf(Role::admin), true, true, true},
      {"loading", RoleValue::loading(), false, false, false},
      {"failed", RoleValue::error({std::make_exception_ptr(std::runtime_error("down")), ""}), false, true, false},
  };
  for (const Case& c : cases) {
    const ReportTemplateRights rights = ReportTemplateRights::of(c.role);
    EXPECT_EQ(rights.canWrite(), c.canWrite) << c.label;
    EXPECT_EQ(rights.roleResolved, c.resolved) << c.label;
    EXPECT_EQ(rights.isCompanyAdmin, c.admin) << c.label;
  }
}

TEST(ReportTemplateRightsTest, BrandLogosAreOfferedOnlyWithACompanyAndLabelsShortenWhenCompact) {
  // Without a company the exact order is checked; with one, only that a third view joins.
  EXPECT_EQ(availableLibraryViews(false),
            (std::vector<ReportLibraryView>{ReportLibraryView::templates, ReportLibraryView::snippets}));
  EXPECT_EQ(availableLibraryViews(true).size(), 3U);
  EXPECT_EQ(libraryLabel(ReportLibraryView::templates, false), "Templates");
  EXPECT_EQ(libraryLabel(ReportLibraryView::logos, false), "Brand logos");
  EXPECT_EQ(libraryLabel(ReportLibraryView::snippets, false), "Terms & disclosures");
  EXPECT_EQ(libraryLabel(ReportLibraryView::templates, true), "Templates");
  EXPECT_EQ(libraryLabel(ReportLibraryView::logos, true), "Logos");
  EXPECT_EQ(libraryLabel(ReportLibraryView::snippets, true), "Terms");
}

TEST(ReportTemplateSlugTest, TitlesBecomeLowerCaseKeysJoinedByUnderscores) {
  // Every run of characters other than ASCII letters and digits becomes one underscore, with none
  // kept at the ends. In "Café Räume" the é and the space form a single run, and the ä forms
  // another, giving "caf_r_ume". When nothing is left, the fixed "report_template" steps in, so a
  // key is never empty.
  const std::pair<const char*, const char*> cases[] = {
      {"Roof Report (2024)", "roof_report_2024"},
      {"Scope of Works", "scope_of_works"},
      {"  --Leading and trailing--  ", "leading_and_trailing"},
      {"?!()", "report_template"},
      {"", "report_template"},
      {"Café Räume", "caf_r_ume"},
  };
  for (const auto& [title, slug] : cases) EXPECT_EQ(reportTemplateSlug(title), slug) << title;
}

// Fills the fields that the cases below change or remove. Section b has a description so that
// blanking it makes a difference.
ReportTemplate storedTemplate() {
  ReportTemplate value;
  value.id = "0x1";
  value.name = "roof";
  value.title = "Roof";
  value.sections = {{"a", "A", 0, ""}, {"b", "B", 1, "covers b"}};
  value.metadata = Json::parse(R"({"client":"Ann","date":"today"})");
  value.brandLogo = BrandLogo{};
  value.brandLogo->id = "logo-1";
  ReportSnippet terms, disclosure;
  terms.id = "s1";
  disclosure.id = "s2";
  value.reportSnippets = {terms, disclosure};
  return value;
}

// Each case changes one thing in a copy and compares it with the untouched template.
TEST(SameTemplateSnapshotTest, AnyStoredDifferenceButScopeAndOrderOfSetsCounts) {
  struct Case {
    const char* label;
    std::function<void(ReportTemplate&)> change;
    bool same;
  };
  // Snippets and metadata keys are compared as sets, so their order is ignored. Sections are a
  // sequence: swapping two of them counts, even though each takes its own order number along.
  const Case cases[] = {
      {"identical", [](ReportTemplate&) {}, true},
      {"scope", [](ReportTemplate& t) { t.scope = "company"; }, true},
      {"snippet order", [](ReportTemplate& t) { std::swap(t.reportSnippets[0], t.reportSnippets[1]); }, true},
      {"metadata key order", [](ReportTemplate& t) { t.metadata = Json::parse(R"({"date":"today","client":"Ann"})"); },
       true},
      {"title", [](ReportTemplate& t) { t.title = "Roofs"; }, false},
      {"body", [](ReportTemplate& t) { t.body = "<p/>"; }, false},
      {"render layout", [](ReportTemplate& t) { t.renderLayout = "{}"; }, false},
      {"logo removed", [](ReportTemplate& t) { t.brandLogo.reset(); }, false},
      {"snippet dropped", [](ReportTemplate& t) { t.reportSnippets.pop_back(); }, false},
      {"metadata value", [](ReportTemplate& t) { t.metadata["client"] = "Bob"; }, false},
      {"section order", [](ReportTemplate& t) { std::swap(t.sections[0], t.sections[1]); }, false},
      {"section description", [](ReportTemplate& t) { t.sections[1].description = ""; }, false},
      {"section added",
       [](ReportTemplate& t) {
         t.sections.push_back({"c", "C", 2, ""});
       },
       false},
  };
  for (const Case& c : cases) {
    ReportTemplate fresh = storedTemplate();
    c.change(fresh);
    EXPECT_EQ(sameTemplateSnapshot(storedTemplate(), fresh), c.same) << c.label;
  }
  // The counterpart of "logo removed": a logo missing on one side is a difference, but on both
  // sides it is not.
  ReportTemplate noLogo = storedTemplate();
  noLogo.brandLogo.reset();
  EXPECT_TRUE(sameTemplateSnapshot(noLogo, noLogo)) << "two absent logos are equal";
}

TEST(ReportTemplateNamesTest, TheDisplayNameFallsBackToTheNameAndCountsTakeTheirPlural) {
  ReportTemplate value;
  value.name = "plain_name";
  // The title is still empty here, so the name is shown; once a title is set, it wins.
  EXPECT_EQ(templateDisplayName(value), "plain_name");
  value.title = "Shown";
  EXPECT_EQ(templateDisplayName(value), "Shown");
  EXPECT_EQ(countedFiles(1), "1 file");
  EXPECT_EQ(countedFiles(2), "2 files");
  // Zero takes the plural, so only exactly 1 is singular.
  EXPECT_EQ(countedFiles(0), "0 files");
}

}  // namespace
}  // namespace tessarel::report_templates_rules_test
