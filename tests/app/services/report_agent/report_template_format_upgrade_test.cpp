/*
 * Checks which report templates may be converted to an HTML body, and the exact prompt that asks
 * the agent to convert one. The first test runs two predicates, one for an older layout and one
 * for being upgradable, over tables of templates built in memory. The second test puts the
 * expected prompt together from paragraph constants and compares it with the whole generated
 * string. Any change to the generator's wording therefore has to be repeated in those constants,
 * down to spaces and line breaks.
 */
#include "app/services/report_agent/report_template_format_upgrade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/report_template.h"
#include "shared/src/utils/split_text.h"

namespace tessarel {
namespace {

// The parameter is a plain function pointer, so the lambdas passed in must not capture anything.
// Id and name are filled in before the change runs, which lets a case overwrite them, as the one
// with the name " roof " does.
ReportTemplate templateWith(void (*change)(ReportTemplate&)) {
  ReportTemplate made;
  made.id = "t1";
  made.name = "roof";
  change(made);
  return made;
}

TEST(ReportTemplateFormatUpgradeTest, OnlyAnEmptyBodyWithAnOlderLayoutConverts) {
  struct Case {
    const char* label;
    ReportTemplate reportTemplate;
    bool legacy, upgradable;
  };
  // One older field is enough to make a template legacy, and with no real body it is then
  // upgradable as well.
  const std::vector<Case> cases = {
      {"only a style guide", templateWith([](ReportTemplate& t) { t.styleGuide = "Plain words."; }), true, true},
      {"only a section", templateWith([](ReportTemplate& t) { t.sections.push_back({.key = "scope"}); }), true, true},
      {"only a render template and a blank body", templateWith([](ReportTemplate& t) {
         t.renderTemplate = "classic";
         // A body of nothing but whitespace counts as empty, so it does not block the conversion.
         t.body = " \n ";
       }),
       true, true},
      {"only a render layout", templateWith([](ReportTemplate& t) { t.renderLayout = R"({"pages":1})"; }), true, true},
  };
  // A refusal has two forms here: legacy but already with a body (true, false), and not legacy at
  // all (false, false).
  const std::vector<Case> refused = {
      {"a body with a style guide", templateWith([](ReportTemplate& t) {
         // The style guide still makes this one legacy although it has a body, which is why being
         // legacy does not by itself permit the upgrade.
         t.styleGuide = "Plain words.";
         t.body = "<p>x</p>";
       }),
       true, false},
      {"a body alone", templateWith([](ReportTemplate& t) { t.body = "<p>x</p>"; }), false, false},
      {"nothing older", templateWith([](ReportTemplate&) {}), false, false},
      {"only blanks", templateWith([](ReportTemplate& t) {
         // Blank text in an older field counts as no value, so these three fields together still
         // do not make a legacy template.
         t.styleGuide = "  ";
         t.renderTemplate = "\t";
         t.renderLayout = "\n";
       }),
       false, false},
  };
  for (const std::vector<Case>* table : {&cases, &refused}) {
    for (const Case& row : *table) {
      EXPECT_EQ(reportTemplateHasLegacyLayout(row.reportTemplate), row.legacy) << row.label;
      EXPECT_EQ(canUpgradeReportTemplateFormat(row.reportTemplate), row.upgradable) << row.label;
    }
  }
}

// Adjacent literals are joined with nothing between them, so the space at the end of each piece is
// part of the expected text.
const std::string kRead =
    "Call `get_report_template` with that id first. It has no authored body yet: it is a legacy template whose "
    "presentation was left to the Markdown renderer. Read its `sections`, `style_guide`, `metadata`, linked brand "
    "logo, and linked snippets \u2014 they are the brief for the body you are about to author.";
const std::string kAuthor =
    "Author one well-formed HTML fragment that presents this template: explicit balanced tags, at least one visual "
    "top-level element, and no `<!doctype>`, `<html>`, `<head>`, or `<body>` wrapper. Give every stored section a "
    "heading in its `order`, and neutral sample content under it that shows what belongs there \u2014 a template is "
    "a visual sample, so it carries placeholder evidence, never real assessment data.";
const std::string kContract =
    "Keep the template contract intact:\n"
    "- `sections` and `style_guide` are Markdown authoring prompts. Leave them exactly as they are; do not translate "
    "them into the body and do not rewrite them.\n"
    "- Mark the schedule position with a `data-template-slot=\"schedule\"` element holding a neutral sample table, so "
    "a report cloned from this template can replace it with `embed_report_schedule`.\n"
    "- Mark each linked snippet position with the sample element the snippet replaces, so its exact stored body can "
    "be spliced in later.";
// Starts with a line break because it is appended to the contract paragraph as one more list item.
// Joined as a paragraph of its own it would follow a blank line and the comparison would fail.
const std::string kLogoLine =
    "\n- The template has a brand logo linked, so put `<img src=\"brand-logo:\" alt=\"Company logo\">` in the "
    "letterhead \u2014 the renderer substitutes the selected logo for that reference, so never hardcode a logo URL "
    "or embed logo bytes.";
const std::string kPresentation =
    "Give the fragment the presentation a report needs: semantic headings, landmarks, figures, lists and tables; "
    "responsive screen CSS in one inline `<style>`; `@media print` plus `@page` rules so the PDF paginates; and CSS "
    "`break-before: page` where a page deliberately starts.";
// The id `t1` is the one that templateWith sets, so the two have to change together.
const std::string kPersist =
    "Persist the conversion in a single `update_report_template` call with `template_id` set to `t1`, "
    "`content_format` set to `HTML`, and the complete fragment in `body`. Send no `sections` or `style_guide` "
    "\u2014 they are unchanged by this write.";
const std::string kConfirm =
    "Finally, re-read the template and confirm its body renders every stored section, the schedule slot is present, "
    "and the prompt fields survived untouched. Reply in one or two sentences telling the user their template is now "
    "in the new format, without mentioning HTML, Markdown, or tool names.";

// Expects a label that is already trimmed: the title, or the name where the title is blank.
std::string opening(const std::string& label) {
  return "The user asked to convert report template \"" + label + "\" (`t1`) to the HTML format. Carry it out.";
}

TEST(ReportTemplateFormatUpgradeTest, ThePromptIsSevenParagraphsWithTheLogoAndLookAdditionsOnlyWhenThere) {
  struct Case {
    const char* label;
    ReportTemplate reportTemplate;
    std::vector<std::string> paragraphs;
  };
  const std::vector<Case> cases = {
      {"bare, named by its name",
       templateWith([](ReportTemplate& t) {
         // A title of two spaces falls through to the name, and " roof " appears in the prompt as
         // "roof".
         t.title = "  ";
         t.name = " roof ";
         t.styleGuide = "Plain.";
       }),
       {opening("roof"), kRead, kAuthor, kContract, kPresentation, kPersist, kConfirm}},
      {"a logo, a render template and a layout",
       templateWith([](ReportTemplate& t) {
         t.title = " Roof report ";
         // A default-constructed logo, without an id, is enough to bring the logo line into the
         // prompt.
         t.brandLogo = BrandLogo{};
         t.renderTemplate = "classic";
         t.renderLayout = R"({"pages":2})";
       }),
       {opening("Roof report"), kRead, kAuthor, kContract + kLogoLine,
        kPresentation + " Match the look its persisted render template, \"classic\", produced." +
            " Its persisted layout description is a further hint at the intended structure: {\"pages\":2}",
        kPersist, kConfirm}},
      {"a blank render template and only a layout",
       templateWith([](ReportTemplate& t) {
         t.title = "Roof";
         // A blank render template adds no sentence about the look, while the layout sentence
         // still follows. Layout text is quoted as stored, whether it is JSON or, as here, plain
         // words.
         t.renderTemplate = " ";
         t.renderLayout = "two columns";
       }),
       {opening("Roof"), kRead, kAuthor, kContract,
        kPresentation + " Its persisted layout description is a further hint at the intended structure: two columns",
        kPersist, kConfirm}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    // Comparing the whole string also checks the paragraph order and the single blank line between
    // paragraphs, which a search for fragments would miss.
    EXPECT_EQ(reportTemplateFormatUpgradePrompt(row.reportTemplate), joinText(row.paragraphs, "\n\n"));
  }
}

}  // namespace
}  // namespace tessarel
