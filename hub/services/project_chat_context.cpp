/*
 * Maps the name of a finished chat tool to the providers whose data it may have made stale, and
 * invalidates them. Names are matched exactly, and only the first matching branch runs; a name
 * found in no branch invalidates nothing.
 */
#include "hub/services/project_chat_context.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "hub/providers/cadix_attention_provider.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_proposal_providers.h"
#include "hub/providers/cadix_task_providers.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "platform/state/provider_container.h"
#include "platform/state/ref.h"

namespace tessarel {
namespace {

// The size is written out by hand: a ninth name does not compile until it is raised, and a size
// too large leaves empty entries that would match an empty tool name.
constexpr std::array<std::string_view, 8> kWorkTools = {"create_line_items", "update_line_items", "delete_line_items",
                                                        "move_line_items",   "clone_line_items",  "pm_create_tasks",
                                                        "pm_update_tasks",   "pm_delete_tasks"};
constexpr std::array<std::string_view, 3> kProjectTools = {"pm_create_project", "pm_update_project",
                                                           "pm_delete_project"};

}  // namespace

void ProjectChatContext::onToolCompleted(const platform::Ref& ref, const std::string& toolName) const {
  platform::ProviderContainer& container = ref.container();
  if (std::ranges::find(kWorkTools, toolName) != kWorkTools.end()) {
    container.invalidate(cadix::issueProvider(projectId));
    container.invalidate(cadix::myTasksProvider);
    container.invalidate(cadix::todaysTasksProvider);
    // The attention providers are invalidated as a whole family, not just for this project, unlike
    // the finance and schedule providers below, which are picked by projectId.
    container.invalidateFamily(cadix::cadixAttentionProvider);
    container.invalidate(cadix::cadixFinanceMoneyStateProvider(projectId));
    container.invalidate(cadix::cadixFinanceLineItemsProvider(projectId));
    container.invalidate(cadix::cadixFinanceBackCostChartProvider(projectId));
    container.invalidate(cadix::cadixScheduleProjectionProvider(projectId));
  } else if (std::ranges::find(kProjectTools, toolName) != kProjectTools.end()) {
    // Not keyed by projectId, so this also suits a tool call that concerned another project.
    container.invalidate(cadix::projectProvider);
    container.invalidateFamily(cadix::cadixAttentionProvider);
  } else if (toolName == "pm_create_daily_log") {
    container.invalidate(cadix::cadixFinanceDailyLogsProvider(projectId));
    container.invalidate(cadix::cadixFinanceProjectBundleProvider(projectId));
    container.invalidateFamily(cadix::cadixAttentionProvider);
  } else if (toolName == "pm_submit_proposals") {
    container.invalidate(cadix::proposalProvider(projectId));
    container.invalidateFamily(cadix::cadixAttentionProvider);
  }
}

}  // namespace tessarel
