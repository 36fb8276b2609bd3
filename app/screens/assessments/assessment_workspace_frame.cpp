#include "app/screens/assessments/assessment_workspace_frame.h"

#include <algorithm>

#include "app/core/record_permissions.h"
#include "app/services/providers/assessment_detail_state.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {
namespace {

// `tabs` must hold at least one tab, since the insertion point is one past the beginning; both
// callers pass fixed lists.
std::vector<TabBarItem> withTodos(std::vector<TabBarItem> tabs, bool hasTodos, TabBarItem todos) {
  if (hasTodos) tabs.insert(tabs.begin() + 1, std::move(todos));
  return tabs;
}

// Some image has no status yet, or has not been started.
bool hasUnanalysedImages(const AssessmentDetailState& state) {
  // An image without an id is looked up as "".
  return std::any_of(state.images.begin(), state.images.end(), [&state](const auto& image) {
    const auto status = state.processingStatus.find(image->id.value_or(""));
    return status == state.processingStatus.end() || status->second == ProcessingStatus::notStarted;
  });
}

}  // namespace

std::vector<TabBarItem> desktopWorkspaceTabs(bool hasTodos) {
  return withTodos({{"Details", {}},
                    {"Material List", {}},
                    {"Measure", {}},
                    {"Files", {}},
                    {"Team", {}},
                    {"Memory", {}},
                    {"Reports", {}},
                    {"Quote Requests", {}},
                    {"Customer Quotes", {}}},
                   hasTodos, {"Todos", {}});
}

std::vector<TabBarItem> mobileWorkspaceTabs(bool hasTodos) {
  return withTodos({{"Images", "photo_library"},
                    {"Items", "list_alt"},
                    {"Chat", "chat"},
                    {"Materials", "inventory_2"},
                    {"Files", "folder"},
                    {"Team", "group"},
                    {"Memory", "psychology"},
                    {"Reports", "description"},
                    {"Quote Requests", "request_quote"},
                    {"Customer Quotes", "receipt_long"}},
                   hasTodos, {"Todos", "checklist"});
}

int mobileChatTabIndex(bool hasTodos) { return hasTodos ? 3 : 2; }

int workspaceTabIndex(const std::string& label, bool mobile, bool hasTodos) {
  const std::vector<TabBarItem> tabs = mobile ? mobileWorkspaceTabs(hasTodos) : desktopWorkspaceTabs(hasTodos);
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i].label == label) return static_cast<int>(i);
  }
  return -1;
}

int syncedTabIndex(int current, int count, bool changed, bool hasTodos) {
  int index = current;
  if (changed && hasTodos) {
    if (index >= 1) ++index;
  } else if (changed) {
    index = index <= 1 ? 0 : index - 1;
  }
  // The inner max keeps the upper bound at 0 for an empty tab set, as std::clamp needs bounds that
  // are not reversed.
  return std::clamp(index, 0, std::max(count - 1, 0));
}

std::vector<SplitArea> workspaceSplitAreas(double windowWidth) {
  if (windowWidth >= kWorkspaceWideSplitWidth) return {{0.125, 0.08}, {0.875, 0.5}};
  return {{0.15, 0.08}, {0.85, 0.5}};
}

WorkspaceFrame workspaceFrameFor(const WorkspaceInputs& inputs) {
  // Stands in for a null state, so the code below reads `state` without null checks; being static,
  // it outlives the reference.
  static const AssessmentDetailState kEmpty;
  const AssessmentDetailState& state = inputs.state ? *inputs.state : kEmpty;
  const Assessment* loaded = state.assessment.get();
  const Assessment* shown = loaded ? loaded : inputs.opened;
  WorkspaceFrame frame;
  // Loading wins over an error, but only until an assessment is there: a reload keeps the
  // workspace up.
  if (state.isLoading && !loaded) {
    frame.page = WorkspacePage::loading;
  } else if (state.error) {
    frame.page = WorkspacePage::error;
    frame.error = *state.error;
  }
  frame.isBasic = shown && isBasicAssessment(*shown);
  frame.hasTodos = inputs.hasTodos;
  // Editing needs the loaded record; the one the screen was opened with is not enough. The test of
  // `loaded` also guards the dereference after it.
  frame.canEdit = !inputs.isSnapshot && loaded && canEditAssessment(*loaded, inputs.user);
  frame.mayChat = frame.canEdit || inputs.roleMayEditAssessments;
  frame.hasImages = !state.images.empty();
  frame.imageCount = state.images.size();
  frame.chatAvailable = !inputs.isSnapshot && frame.hasImages && loaded && frame.mayChat;
  frame.isMobile = inputs.width > 0 && isMobileWidth(inputs.width);
  frame.body =
      !frame.hasImages ? WorkspaceBody::emptyUpload : (frame.isMobile ? WorkspaceBody::mobile : WorkspaceBody::desktop);
  frame.snapshotStrip = inputs.isSnapshot;
  frame.bottomBar = frame.isMobile && frame.hasImages;
  frame.headerTabs = frame.hasImages && !frame.isMobile;
  frame.run = frame.canEdit && !frame.isBasic;
  frame.generateReport = frame.canEdit;
  frame.editAssessment = frame.canEdit;
  frame.snapshots = !inputs.isSnapshot;
  frame.clearChat = frame.isMobile && frame.chatAvailable;
  frame.hasUnanalysedImages = hasUnanalysedImages(state);
  frame.isProcessing = state.hasActiveProcessing();
  frame.isAgentIdle = !inputs.agentRunning;
  if (loaded) frame.assessmentId = loaded->id;
  if (shown) frame.category = shown->category;
  // A loaded assessment without a name shows its id, and without both an empty text.
  frame.emptyStateName = loaded ? loaded->name.value_or(loaded->id.value_or("")) : "Loading...";
  return frame;
}

}  // namespace tessarel
