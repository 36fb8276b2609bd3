/*
 * Decides whether a template can be converted to an HTML body and writes the instruction for doing
 * so. A template qualifies when its body is blank but it still has older layout data to work from.
 * The prompt combines fixed paragraphs with lines that depend on the linked logo, render template
 * and layout description, and it tells the agent to leave the older prompt fields unchanged.
 */
#include "app/services/report_agent/report_template_format_upgrade.h"

#include <vector>

#include "shared/src/models/report_template.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Text of whitespace alone counts as missing, so a field holding just a newline neither qualifies
// a template nor adds a hint to the prompt.
bool isBlank(const std::string& text) { return trimText(text).empty(); }

// States as fact that the template has no authored body, which holds only for templates that pass
// canUpgradeReportTemplateFormat.
constexpr const char* kReadParagraph =
    "Call `get_report_template` with that id first. It has no authored body yet: it is a legacy template whose "
    "presentation was left to the Markdown renderer. Read its `sections`, `style_guide`, `metadata`, linked brand "
    "logo, and linked snippets — they are the brief for the body you are about to author.";

constexpr const char* kAuthorParagraph =
    "Author one well-formed HTML fragment that presents this template: explicit balanced tags, at least one visual "
    "top-level element, and no `<!doctype>`, `<html>`, `<head>`, or `<body>` wrapper. Give every stored section a "
    "heading in its `order`, and neutral sample content under it that shows what belongs there — a template is a "
    "visual sample, so it carries placeholder evidence, never real assessment data.";

constexpr const char* kContractParagraph =
    "Keep the template contract intact:\n"
    "- `sections` and `style_guide` are Markdown authoring prompts. Leave them exactly as they are; do not translate "
    "them into the body and do not rewrite them.\n"
    "- Mark the schedule position with a `data-template-slot=\"schedule\"` element holding a neutral sample table, so "
    "a report cloned from this template can replace it with `embed_report_schedule`.\n"
    "- Mark each linked snippet position with the sample element the snippet replaces, so its exact stored body can "
    "be spliced in later.";

// Starts with a newline and a dash because it is appended to the contract paragraph as one more
// item of its list, not joined as a paragraph of its own.
constexpr const char* kContractLogoLine =
    "\n- The template has a brand logo linked, so put `<img src=\"brand-logo:\" alt=\"Company logo\">` in the "
    "letterhead — the renderer substitutes the selected logo for that reference, so never hardcode a logo URL or "
    "embed logo bytes.";

constexpr const char* kPresentationParagraph =
    "Give the fragment the presentation a report needs: semantic headings, landmarks, figures, lists and tables; "
    "responsive screen CSS in one inline `<style>`; `@media print` plus `@page` rules so the PDF paginates; and CSS "
    "`break-before: page` where a page deliberately starts.";

constexpr const char* kConfirmParagraph =
    "Finally, re-read the template and confirm its body renders every stored section, the schedule slot is present, "
    "and the prompt fields survived untouched. Reply in one or two sentences telling the user their template is now "
    "in the new format, without mentioning HTML, Markdown, or tool names.";

}  // namespace

// One of the four fields is enough. A template with no sections and blank render fields still
// counts if its style guide has text.
bool reportTemplateHasLegacyLayout(const ReportTemplate& reportTemplate) {
  return !reportTemplate.sections.empty() || !isBlank(reportTemplate.styleGuide) ||
         !isBlank(reportTemplate.renderTemplate) || !isBlank(reportTemplate.renderLayout);
}

// The body is tested first and overrules the rest: a template with three sections and a blank body
// can be converted, while the same template with any visible text in its body cannot.
bool canUpgradeReportTemplateFormat(const ReportTemplate& reportTemplate) {
  return isBlank(reportTemplate.body) && reportTemplateHasLegacyLayout(reportTemplate);
}

// Does not test whether the template qualifies; the caller checks canUpgradeReportTemplateFormat
// beforehand.
std::string reportTemplateFormatUpgradePrompt(const ReportTemplate& reportTemplate) {
  const std::string& id = reportTemplate.id;
  // A blank title, not just an empty one, gives way to the name, and whichever is used is trimmed
  // before it goes between the quotes.
  const std::string label(trimText(isBlank(reportTemplate.title) ? reportTemplate.name : reportTemplate.title));
  // Copied into a string so that the logo item can be added for this template without touching the
  // shared constant; presentation is copied for the same reason.
  std::string contract = kContractParagraph;
  if (reportTemplate.brandLogo) contract += kContractLogoLine;
  std::string presentation = kPresentationParagraph;
  // Both hints begin with a space because they continue the presentation paragraph. They are
  // independent: a template may add neither, either or both, and the stored text is inserted
  // untrimmed.
  if (!isBlank(reportTemplate.renderTemplate)) {
    presentation +=
        " Match the look its persisted render template, \"" + reportTemplate.renderTemplate + "\", produced.";
  }
  if (!isBlank(reportTemplate.renderLayout)) {
    presentation +=
        " Its persisted layout description is a further hint at the intended structure: " + reportTemplate.renderLayout;
  }
  // The list order is the order of work for the agent: read, author, keep the contract, style,
  // save once, confirm. It always yields seven paragraphs, because the optional text was merged
  // into contract and presentation above and so leaves no empty entries.
  return joinText(
      {
          "The user asked to convert report template \"" + label + "\" (`" + id +
              "`) to the HTML format. Carry it out.",
          kReadParagraph,
          kAuthorParagraph,
          contract,
          presentation,
          "Persist the conversion in a single `update_report_template` call with `template_id` set to `" + id +
              "`, `content_format` set to `HTML`, and the complete fragment in `body`. Send no `sections` or "
              "`style_guide` — they are unchanged by this write.",
          kConfirmParagraph,
      },
      "\n\n");
}

}  // namespace tessarel
