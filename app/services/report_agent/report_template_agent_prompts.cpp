/*
 * Builds the prompts and metadata for template work and sends them to the template's agent
 * session. Both public senders go through one dispatch helper; they differ in that an anchored
 * edit is also pinned in the edit scope provider for the template's id, and the pin is withdrawn
 * after a send that reports false. An appearance request leaves that provider alone and picks its
 * prompt by the template's stored format.
 */
#include "app/services/report_agent/report_template_agent_prompts.h"

#include <optional>
#include <utility>

#include "app/services/providers/report_template_edit_scope_provider.h"
#include "app/services/report_agent/report_template_format_upgrade.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report_template.h"
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"

namespace tessarel {
namespace {

// Compares by value, since the provider holds its own edit rather than this send's object. Two
// edits with equal constraint, instruction and selected text are therefore taken for the same one.
bool sameEdit(const ReportTemplateAnchoredEdit& one, const ReportTemplateAnchoredEdit& other) {
  return one.constraint() == other.constraint() && one.instruction() == other.instruction() &&
         one.selectedText() == other.selectedText();
}

// Not a coroutine: it gathers what the dispatch needs and returns its future. Only the id is taken
// from the template, and the lambda captures that by copy, so the template reference need not
// outlive this call. An empty reveal becomes a function that does nothing.
platform::Future<bool> dispatchToTemplate(platform::Ref ref, const ReportTemplate& reportTemplate, std::string prompt,
                                          Json metadata, std::function<void()> reveal, const char* subtype,
                                          platform::CancellationToken token) {
  const std::optional<std::string> id = reportTemplate.id;
  return dispatchAgentDocumentPrompt(
      [](const ChatDomainAdapter& adapter) { return dynamic_cast<const TemplateChatAdapter*>(&adapter) != nullptr; },
      [id] { return std::make_shared<const TemplateChatAdapter>(id); }, std::move(prompt), kReportTemplateBodyLogTag,
      std::move(metadata), reveal ? std::move(reveal) : [] {}, std::move(ref), TemplateChatContext{id}.sessionKey(),
      subtype, std::move(token));
}

platform::Future<bool> runEdit(platform::Ref ref, std::shared_ptr<const ReportTemplate> reportTemplate,
                               ReportTemplateAnchoredEdit edit, std::function<void()> reveal,
                               platform::CancellationToken token) {
  platform::ProviderContainer& container = ref.container();
  const std::string id = reportTemplate->id;
  // The pin goes in before the send, and edit is copied, not moved, because the prompt, the
  // metadata and the comparison after a failure still need it.
  container.notifier(reportTemplateEditScopeProvider(id)).set(edit);
  // ref is copied here as well, since container was obtained from it and is used again after the
  // wait.
  platform::Future<bool> sending =
      dispatchToTemplate(ref, *reportTemplate,
                         anchoredEditPrompt(edit.anchor(), reportTemplateEditSubject(*reportTemplate),
                                            edit.instruction(), edit.selectedText()),
                         reportTemplateAnchoredEditMetadata(*reportTemplate, edit), std::move(reveal),
                         kReportTemplateAnchoredEditSubtype, token);
  const bool sent = co_await sending;
  if (!sent) {
    // The scope is read again because it may have changed during the wait. If edit A is pinned, B
    // replaces it, and then A's send fails, B differs from A and stays; had A still been pinned,
    // it would be cleared.
    const std::optional<ReportTemplateAnchoredEdit>& pinned = container.read(reportTemplateEditScopeProvider(id));
    if (pinned && sameEdit(*pinned, edit)) container.notifier(reportTemplateEditScopeProvider(id)).set(std::nullopt);
  }
  co_return sent;
}

}  // namespace

// A template titled "Survey" with id t1 gives: report template "Survey" (t1). The same wording
// serves the anchored edit and the create request.
std::string reportTemplateEditSubject(const ReportTemplate& reportTemplate) {
  return "report template \"" + reportTemplate.title + "\" (" + reportTemplate.id + ")";
}

Json reportTemplateAnchoredEditMetadata(const ReportTemplate& reportTemplate, const ReportTemplateAnchoredEdit& edit) {
  Json metadata = Json::object();
  metadata["template_id"] = reportTemplate.id;
  metadata["tool_constraints"] = edit.toolConstraints();
  return metadata;
}

std::string reportTemplateCreateAppearancePrompt(const ReportTemplate& reportTemplate) {
  return "Create the HTML appearance for " + reportTemplateEditSubject(reportTemplate) + ".";
}

platform::Future<bool> sendReportTemplateAnchoredEdit(platform::Ref ref,
                                                      std::shared_ptr<const ReportTemplate> reportTemplate,
                                                      ReportTemplateAnchoredEdit edit, std::function<void()> reveal,
                                                      platform::CancellationToken token) {
  return runEdit(std::move(ref), std::move(reportTemplate), std::move(edit), std::move(reveal), std::move(token));
}

// Needs no coroutine of its own: the prompt, metadata and id are all copied out of the template
// before the function returns, so nothing pending refers to it through shown.
platform::Future<bool> sendReportTemplateAppearanceRequest(platform::Ref ref,
                                                           std::shared_ptr<const ReportTemplate> reportTemplate,
                                                           std::function<void()> reveal,
                                                           platform::CancellationToken token) {
  const ReportTemplate& shown = *reportTemplate;
  // The conversion prompt tells the agent that no body exists yet, so it is chosen only when the
  // check confirms a blank body and some older layout data. A template that already has a body, or
  // has nothing to convert, gets the short create request.
  std::string prompt = canUpgradeReportTemplateFormat(shown) ? reportTemplateFormatUpgradePrompt(shown)
                                                             : reportTemplateCreateAppearancePrompt(shown);
  Json metadata = Json::object();
  metadata["template_id"] = shown.id;
  return dispatchToTemplate(std::move(ref), shown, std::move(prompt), std::move(metadata), std::move(reveal),
                            kReportTemplateAppearanceRequestSubtype, std::move(token));
}

}  // namespace tessarel
