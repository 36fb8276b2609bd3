/*
 * Checks the editable draft of a report template, from the values it takes out of a stored
 * template to the input it builds for saving. Drafts start either from nothing or from stored(),
 * and the tests change their fields directly or through methods such as setTitle. The build
 * functions return JSON as text, and problem() gives the first reason not to save, or nothing.
 */
#include "app/screens/reports/report_template_draft.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/report_template.h"

namespace tessarel::report_template_draft_test {
namespace {

std::vector<std::shared_ptr<RenderTemplateInfo>> layouts() {
  return {std::make_shared<RenderTemplateInfo>(RenderTemplateInfo{"standard", "Standard", ""})};
}

// Holds entries a draft treats differently: a blank theme token, a theme entry that is no token,
// an unknown metadata key, and two snippets of the kind TERMS.
ReportTemplate stored() {
  return ReportTemplate::fromJson(Json::parse(R"({
    "id":"0x2a","name":"roof","title":"Roof","description":"d","renderTemplate":"standard",
    "renderTheme":"{\"primary\":\"#112233\",\"ink\":\"  \",\"logoSize\":\"large\"}",
    "metadata":{"client":"Ann","custom":"dropped"},
    "brandLogo":{"id":"logo-1","name":"Logo"},
    "reportSnippets":[{"id":"s-d","kind":"DISCLOSURE"},{"id":"s-t","kind":"TERMS"},{"id":"s-t2","kind":"TERMS"}],
    "sections":[{"key":"a","title":"A","order":0},{"key":"b","title":"B","order":1},{"key":"c","title":"C","order":2}]
  })"));
}

TEST(ReportTemplateDraftTest, ANewTemplatesNameFollowsItsTitleAndAStoredOneKeepsIt) {
  ReportTemplateDraft fresh(std::nullopt, layouts());
  fresh.setTitle("Roof Report (2024)");
  EXPECT_EQ(fresh.name, "roof_report_2024");
  // A title without a letter or digit leaves nothing to make a name from, so a fixed name steps
  // in.
  fresh.setTitle("?!");
  EXPECT_EQ(fresh.name, "report_template");
  EXPECT_EQ(fresh.renderTemplateId, "standard") << "the first layout";

  ReportTemplateDraft kept(stored(), layouts());
  kept.setTitle("Another title");
  EXPECT_EQ(kept.name, "roof");
}

TEST(ReportTemplateDraftTest, ANewSectionsKeyFollowsItsTitleAndAStoredSectionKeepsItsKey) {
  ReportTemplateDraft draft(stored(), layouts());
  draft.addSection();
  // The stored sections take indexes 0 to 2, so the added one is at 3. Its key keeps following the
  // title through a second change.
  draft.setSectionTitle(3, "Scope of Works");
  EXPECT_EQ(draft.sections[3].key, "scope_of_works");
  draft.setSectionTitle(3, "Exclusions");
  EXPECT_EQ(draft.sections[3].key, "exclusions");
  draft.setSectionTitle(0, "Renamed");
  EXPECT_EQ(draft.sections[0].key, "a");
  draft.sections[1].key = " ";
  EXPECT_EQ(Json::parse(draft.buildSectionsJson())[1]["key"], "b") << "a blank key is the slug of the title";
}

TEST(ReportTemplateDraftTest, MovingTheThirdSectionToTheTopSendsItWithOrderZero) {
  ReportTemplateDraft draft(stored(), layouts());
  // The identity travels with the section, so it can still be recognised after its index has
  // changed.
  const int identity = draft.sections[2].identity;
  draft.reorderSections(2, 0);
  EXPECT_EQ(draft.sections[0].identity, identity);
  // The order is written from the position and not from the stored number: c moves from 2 to 0,
  // and a and b shift to 1 and 2.
  EXPECT_EQ(draft.buildSectionsJson(),
            R"([{"key":"c","title":"C","order":0,"description":""},{"key":"a","title":"A","order":1,"description":""},)"
            R"({"key":"b","title":"B","order":2,"description":""}])");
  draft.removeSection(0);
  EXPECT_EQ(draft.sections.size(), 2U);
  EXPECT_EQ(ReportTemplateDraft(std::nullopt, layouts()).buildSectionsJson(), "[]");
}

TEST(ReportTemplateDraftTest, MetadataCarriesOnlyTheSixKeysAndTheThemeKeepsOtherEntries) {
  ReportTemplateDraft draft(stored(), layouts());
  EXPECT_EQ(draft.buildMetadataJson(), R"({"client":"Ann"})");
  // Slot 0 holds the client. Blanking it removes the key altogether, and an empty object remains.
  draft.metadata[0] = "  ";
  EXPECT_EQ(draft.buildMetadataJson(), "{}");
  // The texts are compared as they stand, so the order of the entries counts too.
  EXPECT_EQ(draft.buildRenderThemeJson(), R"({"logoSize":"large","primary":"#112233"})")
      << "the blank token goes, the other entry stays";
  draft.themeTokens[0] = "";
  EXPECT_EQ(draft.buildRenderThemeJson(), R"({"logoSize":"large"})");
  EXPECT_EQ(ReportTemplateDraft(std::nullopt, layouts()).buildRenderThemeJson(), "") << "an empty theme";
}

TEST(ReportTemplateDraftTest, TheFirstSnippetOfEachKindIsPinnedAndClearingSendsEmptyValues) {
  ReportTemplateDraft draft(stored(), layouts());
  EXPECT_EQ(draft.brandLogoId, "logo-1");
  // There is one slot per kind, so s-t2 is dropped, and TERMS leads although the stored list
  // begins with a disclosure.
  EXPECT_EQ(draft.input("").reportSnippetIds, (std::vector<std::string>{"s-t", "s-d"})) << "TERMS first";
  draft.brandLogoId = "";
  draft.snippetIds = {"", ""};
  const ReportTemplateInput body = draft.input("  guidance  ");
  // A cleared logo is an empty string in the input, while empty snippet slots add no ids at all.
  EXPECT_EQ(body.brandLogoId, "");
  EXPECT_TRUE(body.reportSnippetIds.empty());
  EXPECT_EQ(body.styleGuide, "guidance");
  EXPECT_EQ(body.renderTemplate, "standard");
}

TEST(ReportTemplateDraftTest, ARenderLayoutForcesTheDataDrivenTemplateAndMustBeAnObject) {
  ReportTemplateDraft draft(stored(), layouts());
  draft.renderLayout = R"( {"blocks":[]} )";
  // The stored choice "standard" gives way as soon as a layout is present. The layout itself loses
  // only its outer spaces.
  EXPECT_EQ(draft.input("").renderTemplate, "data-driven");
  EXPECT_EQ(draft.input("").renderLayout, R"({"blocks":[]})");
  EXPECT_EQ(draft.problem(), std::nullopt);
  // The first text is valid JSON but an array, and it gets the same message as the broken one.
  const std::pair<const char*, const char*> problems[] = {
      {"[1,2]", "Render layout is not valid JSON"},
      {"{oops", "Render layout is not valid JSON"},
  };
  for (const auto& [layout, problem] : problems) {
    draft.renderLayout = layout;
    EXPECT_EQ(draft.problem(), problem) << layout;
  }
  // An empty layout is accepted. Clearing it keeps the loop's last bad value from being the
  // problem reported next.
  draft.renderLayout = "";
  draft.title = " ";
  EXPECT_EQ(draft.problem(), "Enter a template title");
  draft.title = "T";
  // A new section starts without a title, which alone is enough to stop the save.
  draft.addSection();
  EXPECT_EQ(draft.problem(), "Enter a section title");
}

}  // namespace
}  // namespace tessarel::report_template_draft_test
