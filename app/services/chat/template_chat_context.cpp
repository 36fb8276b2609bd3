/*
 * Ties a template's chat to that template's pending block edit: the edit's constraints go out with
 * a message, the edit shows as a removable chip, and it is dropped once the HTML edit tool
 * completes. These steps reach it through one provider keyed by the template id, so removing the
 * chip also takes the constraints off the next message. The context itself holds nothing but the
 * id.
 */
#include "app/services/chat/template_chat_context.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/services/chat/pinned_block_label.h"
#include "app/services/providers/report_canvas_refresh_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/services/providers/report_template_edit_scope_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace tessarel {
namespace {

constexpr std::array<std::string_view, 5> kTemplateTools = {"create_report_template", "update_report_template",
                                                            "delete_report_template", "extract_render_template",
                                                            "edit_report_template_html"};

}  // namespace

Json TemplateChatContext::buildMessageMetadata(const platform::Ref& ref, const ChatMessageDraft& draft) const {
  Json metadata = Json::object();
  if (templateId) {
    metadata["template_id"] = *templateId;
    // Read, not watched: the metadata is a snapshot for one message, while chips() watches the
    // same provider so that the chip follows the edit.
    if (const auto& edit = ref.read(reportTemplateEditScopeProvider(*templateId))) {
      metadata["tool_constraints"] = edit->toolConstraints();
    }
  }
  if (!draft.attachmentUids.empty()) metadata["attachment_uids"] = draft.attachmentUids;
  return metadata;
}

std::vector<ScreenChatChip> TemplateChatContext::chips(const platform::Ref& ref) const {
  if (!templateId) return {};
  const auto& edit = ref.watch(reportTemplateEditScopeProvider(*templateId));
  if (!edit) return {};
  // The key carries the template id and not the block, so pinning another block of the same
  // template keeps the chip and changes its label.
  return {{.key = "report_template_edit_scope_" + *templateId,
           .label = pinnedBlockLabel(edit->anchor()),
           .icon = ScreenChatChipIcon::pushPin,
           .removeTooltip = "Clear pinned template block",
           .remove = [id = *templateId](platform::ProviderContainer& container) {
             // The id is copied into the action, which may run after this context is gone.
             container.notifier(reportTemplateEditScopeProvider(id)).set(std::nullopt);
           }}};
}

void TemplateChatContext::onToolCompleted(const platform::Ref& ref, const std::string& toolName) const {
  if (std::ranges::find(kTemplateTools, toolName) == kTemplateTools.end()) return;
  platform::ProviderContainer& container = ref.container();
  // Raised before the check for an open template: "create_report_template" with none open still
  // raises the version, then stops at the next line.
  container.notifier(reportTemplatesVersionProvider).update([](int& version) { ++version; });
  if (!templateId) return;
  container.notifier(reportTemplateCanvasRefreshProvider(*templateId)).update([](int& count) { ++count; });
  if (toolName == "edit_report_template_html") {
    container.notifier(reportTemplateEditScopeProvider(*templateId)).set(std::nullopt);
  }
}

}  // namespace tessarel
