/*
 * Checks how tax defaults, the chosen style or template and the user's edits combine into the
 * options for generating a report, and how those options become prompt text and a style menu.
 * Small builders create the models in memory, so no window or backend is involved. The state tests
 * apply choices and edits in sequence and then read lineItemOptions() or generate(); the sequence
 * matters because a template choice can switch prices off and leave them off. The prompt tests
 * compare whole strings, so rewording a prompt means editing the expected text here too.
 */
#include "app/screens/assessments/report_generation_options.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/src/models/assessment.h"
#include "shared/src/models/report_style.h"
#include "shared/src/models/report_template.h"
#include "shared/src/models/user.h"

namespace tessarel::report_generation_options_test {
namespace {

// The source decides the menu group and renderTemplate decides the scope-of-works rule, so the two
// can be varied separately. With the empty default title, a menu entry is labelled by its name.
std::shared_ptr<ReportStyle> style(std::string name, std::string source, std::string renderTemplate = "classic",
                                   std::string title = "") {
  auto made = std::make_shared<ReportStyle>();
  made->name = std::move(name);
  made->title = std::move(title);
  made->source = std::move(source);
  made->renderTemplate = std::move(renderTemplate);
  return made;
}

// The id doubles as the name, so a test that must tell the two apart in the output has to
// overwrite the name itself.
std::shared_ptr<ReportTemplate> reportTemplate(std::string id, std::string renderTemplate) {
  auto made = std::make_shared<ReportTemplate>();
  made->id = std::move(id);
  made->name = made->id;
  made->renderTemplate = std::move(renderTemplate);
  return made;
}

// Stands in for either the company or the user, since both supply tax defaults through the same
// two fields. Rate and name are independent: either may be absent.
std::shared_ptr<User> taxed(std::optional<double> rate, std::optional<std::string> name) {
  auto made = std::make_shared<User>();
  made->taxRate = rate;
  made->taxName = std::move(name);
  return made;
}

std::shared_ptr<Assessment> assessment(std::optional<double> rate = std::nullopt,
                                       std::optional<std::string> name = std::nullopt) {
  auto made = std::make_shared<Assessment>("a1");
  made->taxRate = rate;
  made->taxName = std::move(name);
  return made;
}

// True only when all four price flags are off; a single one left on makes it false. Quantity and
// unit are left out because a scope-of-works report may still show them.
bool pricesOff(const ReportLineItemDisplayOptions& options) {
  return !options.showUnitPrice() && !options.showDiscount() && !options.showTotalPrice() &&
         !options.includeTotalWithTax();
}

// The first six values are inputs in order of precedence (assessment, company, user), rates before
// names. The last two are the expected rate and name.
struct TaxCase {
  const char* label;
  std::optional<double> assessmentRate, companyRate, userRate;
  std::optional<std::string> assessmentName, companyName, userName;
  std::optional<double> rate;
  std::optional<std::string> name;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TaxCase. A failing case is then reported by its label instead of as raw bytes.
void PrintTo(const TaxCase& c, std::ostream* os) { *os << c.label; }

class ReportOptionsTaxDefaultsTest : public testing::TestWithParam<TaxCase> {};

TEST_P(ReportOptionsTaxDefaultsTest, TakeTheFirstRateAndNameFound) {
  const TaxCase& c = GetParam();
  const std::shared_ptr<Assessment> own = assessment(c.assessmentRate, c.assessmentName);
  const std::shared_ptr<User> company = taxed(c.companyRate, c.companyName);
  const std::shared_ptr<User> user = taxed(c.userRate, c.userName);
  // The function takes raw pointers, so the three shared pointers above are kept as locals that
  // outlive the call.
  const ReportLineItemDisplayOptions options = reportOptionsDefaultsWithTax(own.get(), company.get(), user.get());
  EXPECT_EQ(options.taxRate(), c.rate);
  EXPECT_EQ(options.taxName(), c.name);
  // The total with tax follows the rate alone: a name without a rate must not switch it on.
  EXPECT_EQ(options.includeTotalWithTax(), c.rate.has_value());
  EXPECT_TRUE(options.showQuantity() && options.showUnit() && options.showUnitPrice() && options.showTotalPrice());
  EXPECT_FALSE(options.showLevel() || options.showType() || options.showDiscount() || options.showSource() ||
               options.hideLeafItems());
}

// Rate and name are searched for separately. In the fourth case the assessment gives 0.1 but no
// name, and the only name is the user's, so the result is 0.1 with "Tax". In the last case the
// company's "GST" is still returned although no rate exists, and the total stays off.
INSTANTIATE_TEST_SUITE_P(
    Sources, ReportOptionsTaxDefaultsTest,
    testing::Values(TaxCase{"the assessment's own rate wins", 0.1, 0.15, 0.2, "VAT", "GST", "Tax", 0.1, "VAT"},
                    TaxCase{"the company's when the assessment has none", {}, 0.15, 0.2, {}, "GST", "Tax", 0.15, "GST"},
                    TaxCase{"the user's last", {}, {}, 0.2, {}, {}, "Tax", 0.2, "Tax"},
                    TaxCase{"rate and name found apart", 0.1, {}, {}, {}, {}, "Tax", 0.1, "Tax"},
                    TaxCase{"no rate anywhere leaves the total off", {}, {}, {}, {}, "GST", {}, {}, "GST"}));

// The first style in the list is preselected, and its rule applies already in the constructor. The
// spaces around the render template show that it is trimmed before comparison. The 0.15 rate would
// otherwise turn the total with tax on, so the check also proves that the style overrides the tax
// default.
TEST(ReportGenerationOptionsStateTest, AScopeOfWorksFirstStyleStartsWithThePricesOff) {
  const ReportGenerationOptionsState state(
      assessment(0.15), {style("sow", "system", " scope-of-works "), style("classic", "system")}, nullptr, nullptr);
  EXPECT_EQ(state.selectedStyle()->name, "sow");
  EXPECT_TRUE(state.scopeOfWorks());
  EXPECT_TRUE(pricesOff(state.lineItemOptions()));
}

// Both sources carry a rate, so reading back 0.1 and not 0.2 shows that the constructor puts the
// assessment ahead of the company.
TEST(ReportGenerationOptionsStateTest, AnOwnTaxRateTurnsTheTotalWithTaxOn) {
  const std::shared_ptr<User> company = taxed(0.2, "GST");
  const ReportGenerationOptionsState state(assessment(0.1), {style("classic", "system")}, company.get(), nullptr);
  EXPECT_EQ(state.lineItemOptions().taxRate(), 0.1);
  EXPECT_TRUE(state.lineItemOptions().includeTotalWithTax());
}

TEST(ReportGenerationOptionsStateTest, AScopeOfWorksTemplateKeepsThePricesOffBackAtNoTemplate) {
  const std::vector<std::shared_ptr<ReportTemplate>> templates = {reportTemplate("t1", "scope-of-works"),
                                                                  reportTemplate("t2", "")};
  ReportGenerationOptionsState state(assessment(0.15), {style("classic", "system")}, nullptr, nullptr);
  // Prices must start visible, otherwise the later checks would pass without the template having
  // done anything.
  ASSERT_TRUE(state.lineItemOptions().showUnitPrice());
  state.chooseTemplate("t1", templates);
  EXPECT_FALSE(state.showsStyleSection());
  EXPECT_TRUE(pricesOff(state.lineItemOptions()));
  // An empty id means no template. The classic style applies again, yet the prices are not
  // restored: the constraint overwrote the flags and did not merely mask them.
  state.chooseTemplate("", templates);
  EXPECT_EQ(state.selectedTemplate(), nullptr);
  EXPECT_TRUE(state.showsStyleSection());
  EXPECT_TRUE(pricesOff(state.lineItemOptions()));
  // Switching prices off through a template does not count as a user edit, which matters because
  // an edit blocks late company defaults.
  EXPECT_FALSE(state.optionsEdited());
}

// Template t2 has an empty render template while the selected style is scope-of-works. Once a
// template is chosen only its own value counts, even when empty, so scopeOfWorks() turns false.
TEST(ReportGenerationOptionsStateTest, ATemplateNeverFallsBackToTheStyle) {
  const std::vector<std::shared_ptr<ReportTemplate>> templates = {reportTemplate("t2", "")};
  ReportGenerationOptionsState state(assessment(), {style("sow", "system", "scope-of-works")}, nullptr, nullptr);
  ASSERT_TRUE(state.scopeOfWorks());
  state.chooseTemplate("t2", templates);
  EXPECT_FALSE(state.scopeOfWorks());
}

TEST(ReportGenerationOptionsStateTest, GeneratingWithATemplateGivesNoStyle) {
  const std::vector<std::shared_ptr<ReportTemplate>> templates = {reportTemplate("t2", "classic")};
  ReportGenerationOptionsState state(assessment(), {style("classic", "system")}, nullptr, nullptr);
  // The style is present before a template is chosen, so its absence afterwards is caused by the
  // template.
  EXPECT_EQ(state.generate().style->name, "classic");
  state.chooseTemplate("t2", templates);
  const ReportGenerationOptions options = state.generate();
  EXPECT_EQ(options.style, nullptr);
  EXPECT_EQ(options.reportTemplate->id, "t2");
}

TEST(ReportGenerationOptionsStateTest, WithoutStylesThereIsNoStyleSectionAndNoStyle) {
  ReportGenerationOptionsState state(assessment(), {}, nullptr, nullptr);
  EXPECT_FALSE(state.showsStyleSection());
  // Choosing a null style must be harmless when there is nothing to select.
  state.chooseStyle(nullptr);
  EXPECT_EQ(state.generate().style, nullptr);
}

// Company details may arrive after the state was built. Applying them returns true and recomputes
// the tax defaults while the options are untouched; after an edit it returns false and leaves them
// alone.
TEST(ReportGenerationOptionsStateTest, LateCompanyDefaultsApplyOnlyUntilTheUserEdits) {
  const std::shared_ptr<User> company = taxed(0.15, "GST");
  ReportGenerationOptionsState untouched(assessment(), {style("classic", "system")}, nullptr, nullptr);
  EXPECT_FALSE(untouched.lineItemOptions().includeTotalWithTax());
  EXPECT_TRUE(untouched.applyLateCompanyDefaults(company.get(), nullptr));
  EXPECT_EQ(untouched.lineItemOptions().taxRate(), 0.15);
  EXPECT_TRUE(untouched.lineItemOptions().includeTotalWithTax());

  ReportGenerationOptionsState edited(assessment(), {style("classic", "system")}, nullptr, nullptr);
  // The edit concerns the level column, not tax, yet it is enough to block the late rate: 0.15 is
  // not taken over and the level column stays visible.
  edited.changeOptions(edited.lineItemOptions().withFieldVisibility(ReportLineItemField::level, true));
  EXPECT_FALSE(edited.applyLateCompanyDefaults(company.get(), nullptr));
  EXPECT_EQ(edited.lineItemOptions().taxRate(), std::nullopt);
  EXPECT_TRUE(edited.lineItemOptions().showLevel());
  EXPECT_FALSE(edited.applyLateCompanyDefaults(nullptr, nullptr));
}

TEST(ReportGenerationOptionsStateTest, ASchedulingChangeIsConstrainedForTheStyle) {
  ReportGenerationOptionsState state(assessment(), {style("sow", "system", "scope-of-works")}, nullptr, nullptr);
  // The change is recorded as an edit even though the constraint removes the one thing it asked
  // for, so optionsEdited() reflects the user's action and not a difference in the result.
  state.changeOptions(state.lineItemOptions().withFieldVisibility(ReportLineItemField::unitPrice, true));
  EXPECT_TRUE(state.optionsEdited());
  EXPECT_FALSE(state.lineItemOptions().showUnitPrice());
}

// The instructions written out line by line, as the agent receives them.
TEST(ReportGenerationPromptTest, WithoutATemplateTheAgentFillsTheEmptyDraftAndEmbedsTheSchedule) {
  const ReportGenerationOptions options{.style = style("classic", "system")};
  const std::string expected =
      "Generate the assessment report by updating the existing HTML draft with report UID `r9`.\n"
      "Call `get_report` first and verify its `content_format` is `HTML`. Then call `update_report` with "
      "`report_uid` set to `r9`, `content_format` set to `HTML`, and the complete well-formed HTML fragment in "
      "`report_content`.\n"
      "Set `name` in that same `update_report` call to a concise descriptive title for this specific report — the "
      "work and its subject, not the word \"Report\" alone and not a copy of the assessment name (e.g. 'Roof "
      "Replacement — 14 Harbour Street'). The draft has no name yet, so without it the report shows the assessment's "
      "own name.\n"
      "Never call `create_report`, never create another report, and never send Markdown `sections`, "
      "`rendered_markdown`, `report_style`, or `render_template` fields.\n"
      "Assessment UID: `a1`.\n"
      "\n"
      "Place exactly one `{{LINE_ITEMS}}` marker where the structured assessment schedule belongs in "
      "`report_content`, then call `embed_report_schedule` with `report_uid` set to `r9` and `depth` set to `all`. "
      "The schedule display policy is already persisted on the draft; do not change it, and omit `hide_items` from "
      "`update_report`.";
  EXPECT_EQ(options.toPrompt("a1", "r9"), expected);
  // Default options hold neither style nor template and give the same text, so the style has no
  // influence on the prompt.
  EXPECT_EQ(ReportGenerationOptions{}.toPrompt("a1", "r9"), expected) << "neither style nor template";
}

TEST(ReportGenerationPromptTest, WithATemplateTheAgentEditsItsCloneNamedByTitleElseByName) {
  ReportGenerationOptions options{.reportTemplate = reportTemplate("t1", "classic")};
  // Set apart from the id, because the builder makes them equal and the test could not tell which
  // one is printed in the brackets.
  options.reportTemplate->name = "roof";
  const std::string expected =
      "Generate the assessment report by editing the existing HTML draft with report UID `r9`.\n"
      "The draft is an exact clone of saved report template `t1` (roof). Call `get_report_template` with that "
      "template id to read its sections and style guide, then call `read_report` for the cloned HTML.\n"
      "\n"
      "Preserve the template's stylesheet, page wrappers, hierarchy, geometry, `brand-logo:` image references, fixed "
      "terms and disclosure blocks, and source-snippet elements. Replace only neutral sample evidence with current "
      "assessment evidence using the smallest atomic `edit_report` operations. Never call `create_report`, and never "
      "replace the complete body through `update_report.report_content`.\n"
      "Assessment UID: `a1`.\n"
      "\n"
      "The draft has no name yet, so it currently shows the assessment's own name. Name it: call `update_report` "
      "with `report_uid` set to `r9` and only the `name` field set to a concise descriptive title for this specific "
      "report — the work and its subject, not the word \"Report\" alone and not a copy of the assessment name (e.g. "
      "'Roof Replacement — 14 Harbour Street'). Send `name` on its own; do not send `report_content` in that call.\n"
      "\n"
      "Replace the existing `data-template-slot=\"schedule\"` sample with the assessment schedule by calling "
      "`embed_report_schedule` with `report_uid` set to `r9` and `depth` set to `all`. The schedule display policy "
      "is already persisted on the draft; do not change it. Re-read the completed report and verify no neutral "
      "sample values remain while the template presentation, logo reference, terms, and disclosures remain intact.";
  EXPECT_EQ(options.toPrompt("a1", "r9"), expected);
  // With a title set, the brackets hold the title instead of the name "roof". Only that fragment
  // is searched for, as the full text was compared above.
  options.reportTemplate->title = "Roof report";
  EXPECT_NE(options.toPrompt("a1", "r9").find("template `t1` (Roof report)."), std::string::npos);
}

// Flattens the entries to strings and marks headers with "# ", so one vector comparison covers
// grouping, order and labels.
std::vector<std::string> labels(const std::vector<ReportStyleMenuEntry>& entries) {
  std::vector<std::string> out;
  for (const ReportStyleMenuEntry& entry : entries) out.push_back((entry.isHeader() ? "# " : "") + entry.label);
  return out;
}

// System, Company and Personal come in that order whatever the input order, then unknown sources
// under their raw name. Style s1 has an empty source and lands under System beside s2. Within a
// group the input order is kept, and c1 shows its title while c2, having none, shows its name.
TEST(GroupReportStylesTest, GroupsBySourceWithHeadersInTheFixedOrderThenFirstSeen) {
  const auto entries =
      groupReportStyles({style("c1", "company", "", "Company One"), style("s1", ""), style("u1", "user"),
                         style("o1", "other"), style("c2", "company"), style("s2", "system")});
  EXPECT_EQ(labels(entries), (std::vector<std::string>{"# System", "s1", "s2", "# Company", "Company One", "c2",
                                                       "# Personal", "u1", "# other", "o1"}));
}

// Headers appear only when there is more than one group. An empty source and "system" count as the
// same group, so the second list stays flat too.
TEST(GroupReportStylesTest, OneSourceGivesAFlatList) {
  EXPECT_EQ(labels(groupReportStyles({style("a", "company"), style("b", "company")})),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(labels(groupReportStyles({style("a", ""), style("b", "system")})), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace tessarel::report_generation_options_test
