/*
 * Turns the chosen options into a report draft and the instruction that has the assessment's agent
 * write it. The coroutine works strictly in sequence: logo lookup, draft creation, panel restore,
 * then the hidden message, because the draft carries the logo id and the message carries the
 * draft's id. The prompt has two forms, chosen by whether a template is set, and they steer the
 * agent to different tools: a whole-body write for an empty draft, small edits for a template's
 * clone.
 */
#include "app/services/report_agent/assessment_report_generation.h"

#include <optional>
#include <string>
#include <utility>

#include "app/services/api/reports_api.h"
#include "app/services/providers/report_controller.h"
#include "app/services/report_agent/default_brand_logo_id.h"
#include "app/services/report_agent/report_document_task_prompt.h"
#include "platform/state/provider_container.h"
#include "platform/state/state_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_template.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {
namespace {

// The naming sentence's example title: the kind of work, an em dash and the place.
constexpr const char* kExampleTitle = "'Roof Replacement — 14 Harbour Street'";

}  // namespace

// Builds the pieces both forms share (quoted ids, title request, schedule call) and then returns
// one of two texts. The ids are inserted as they are between backticks, with no check for an empty
// one, so the caller supplies the uid of a draft that already exists.
std::string ReportGenerationOptions::toPrompt(const std::string& assessmentUid, const std::string& reportUid) const {
  const std::string report = "`" + reportUid + "`";
  const std::string assessment = "Assessment UID: `" + assessmentUid + "`.";
  const std::string title = std::string(
                                "a concise descriptive title for this specific report — the work and its "
                                "subject, not the word \"Report\" alone and not a copy of the assessment name "
                                "(e.g. ") +
                            kExampleTitle + ")";
  // Begins with the tool's name, so it reads correctly only after "call" or "calling"; both forms
  // below splice it in that way.
  const std::string schedule =
      "`embed_report_schedule` with `report_uid` set to " + report + " and `depth` set to `all`";
  // With no template there is no layout to protect, so the agent sends the complete fragment and
  // the name in one update_report call. The template form further down splits these: there the
  // name travels alone, since a body sent with it would replace the cloned stylesheet and
  // wrappers.
  if (!reportTemplate) {
    return "Generate the assessment report by updating the existing HTML draft with report UID " + report + ".\n" +
           "Call `get_report` first and verify its `content_format` is `HTML`. Then call `update_report` with "
           "`report_uid` set to " +
           report +
           ", `content_format` set to `HTML`, and the complete well-formed HTML fragment in `report_content`.\n" +
           "Set `name` in that same `update_report` call to " + title +
           ". The draft has no name yet, so without it the report shows the assessment's own name.\n" +
           "Never call `create_report`, never create another report, and never send Markdown `sections`, "
           "`rendered_markdown`, `report_style`, or `render_template` fields.\n" +
           assessment + "\n\n" +
           "Place exactly one `{{LINE_ITEMS}}` marker where the structured assessment schedule belongs in "
           "`report_content`, then call " +
           schedule +
           ". The schedule display policy is already persisted on the draft; do not change it, and omit `hide_items` "
           "from `update_report`.";
  }
  // The label is only descriptive; the id beside it is what the agent passes to
  // get_report_template. An empty title gives way to the name.
  const std::string label = reportTemplate->title.empty() ? reportTemplate->name : reportTemplate->title;
  return "Generate the assessment report by editing the existing HTML draft with report UID " + report + ".\n" +
         "The draft is an exact clone of saved report template `" + reportTemplate->id + "` (" + label +
         "). Call `get_report_template` with that template id to read its sections and style guide, then call "
         "`read_report` for the cloned HTML.\n\n" +
         "Preserve the template's stylesheet, page wrappers, hierarchy, geometry, `brand-logo:` image references, "
         "fixed terms and disclosure blocks, and source-snippet elements. Replace only neutral sample evidence with "
         "current assessment evidence using the smallest atomic `edit_report` operations. Never call `create_report`, "
         "and never replace the complete body through `update_report.report_content`.\n" +
         assessment + "\n\n" +
         "The draft has no name yet, so it currently shows the assessment's own name. Name it: call `update_report` "
         "with `report_uid` set to " +
         report + " and only the `name` field set to " + title +
         ". Send `name` on its own; do not send `report_content` in that call.\n\n" +
         "Replace the existing `data-template-slot=\"schedule\"` sample with the assessment schedule by calling " +
         schedule +
         ". The schedule display policy is already persisted on the draft; do not change it. Re-read the completed "
         "report and verify no neutral sample values remain while the template presentation, logo reference, terms, "
         "and disclosures remain intact.";
}

// Everything but the container is taken by value, so the coroutine frame keeps the assessment and
// options alive across the three waits; options is still read after the last but one, when the
// prompt is built.
platform::Future<std::shared_ptr<Report>> startAssessmentReportGeneration(platform::ProviderContainer& container,
                                                                          std::shared_ptr<Assessment> assessment,
                                                                          ReportGenerationOptions options) {
  // Awaited before the draft is created because the logo id is one of the draft's fields. A
  // listing that fails yields no id rather than an error, so it does not stop the generation.
  platform::Future<std::optional<std::string>> resolving = resolveDefaultBrandLogoId(container);
  std::optional<std::string> logoId = co_await resolving;
  NewReportFields fields;
  fields.hideItems = options.lineItemOptions.mergeIntoHideItems();
  // The agent's generation sets the status itself.
  fields.initialStatus = std::nullopt;
  // Field by field the template's value, else the style's: a template without a render template keeps the style's.
  const auto templateOrStyle = [&options](const std::string& fromTemplate,
                                          const std::string& fromStyle) -> std::optional<std::string> {
    // Each field is chosen separately, and an empty string counts as not given. For example, a
    // template named "Survey" with an empty render template, beside a style whose render template
    // is "classic", gives reportStyle "Survey" and renderTemplate "classic". With neither value
    // the field stays unset.
    if (options.reportTemplate && !fromTemplate.empty()) return fromTemplate;
    if (options.style && !fromStyle.empty()) return fromStyle;
    return std::nullopt;
  };
  // Stands in for the strings of a null template or style, so that the arguments below never
  // dereference a null pointer; being empty, it is passed over by the lambda.
  const std::string none;
  fields.reportStyle = templateOrStyle(options.reportTemplate ? options.reportTemplate->name : none,
                                       options.style ? options.style->name : none);
  fields.renderTemplate = templateOrStyle(options.reportTemplate ? options.reportTemplate->renderTemplate : none,
                                          options.style ? options.style->renderTemplate : none);
  // Only a template sets an id here; a style contributes nothing but its name and render template.
  if (options.reportTemplate) fields.templateId = options.reportTemplate->id;
  fields.brandLogoId = std::move(logoId);
  // Must be read before the assessment is moved into createReport on the next statement. A null
  // assessment or one without an id gives an empty string.
  const std::string assessmentId = assessment ? assessment->id.value_or("") : "";
  platform::Future<std::shared_ptr<Report>> creating =
      container.notifier(reportControllerProvider).createReport(std::move(assessment), std::move(fields));
  std::shared_ptr<Report> report = co_await creating;
  // Stops before the panel or the agent session is touched, so without a draft no message is sent.
  if (!report) throw platform::StateError("Could not create the report draft");
  FloatingChatPanelController& panel = container.notifier(floatingChatPanelControllerProvider);
  if (panel.state().isMinimized) panel.setMinimized(false, {});  // restoring never reads the size
  // A session of the assessment that never started fails here; the draft stays.
  platform::Future<void> sending = container.notifier(goAgentSessionControllerProvider(assessmentId))
                                       .sendMessage(options.toPrompt(assessmentId, report->id.value_or("")),
                                                    {.messageSubtype = std::string(kHiddenContinueSubtype)});
  // The report is handed back only after the send has completed; an exception from the send leaves
  // through this await in place of the report.
  co_await sending;
  co_return report;
}

}  // namespace tessarel
