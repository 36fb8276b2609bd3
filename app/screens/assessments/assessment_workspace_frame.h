#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/layouts/split_view.h"
#include "shared/src/widgets/tab_bar.h"

namespace tessarel {

class Assessment;
class User;
struct AssessmentDetailState;

// The decisions of the assessment workspace's frame, kept apart from its widgets so that tables can check them.

// The desktop tabs, text only: "Details", "Material List", "Measure", "Files", "Team", "Memory", "Reports", "Quote
// Requests", "Customer Quotes"; with todos "Todos" at index 1.
[[nodiscard]] std::vector<TabBarItem> desktopWorkspaceTabs(bool hasTodos);
// The mobile tabs, each with an icon: "Images", "Items", "Chat", "Materials", "Files", "Team", "Memory", "Reports",
// "Quote Requests", "Customer Quotes"; with todos "Todos" at index 1, so that "Chat" moves from 2 to 3.
[[nodiscard]] std::vector<TabBarItem> mobileWorkspaceTabs(bool hasTodos);
[[nodiscard]] int mobileChatTabIndex(bool hasTodos);

// The index of the tab labelled `label` ("Quote Requests", "Customer Quotes", ...) in the mobile or desktop tab set;
// -1 when the set has none.
[[nodiscard]] int workspaceTabIndex(const std::string& label, bool mobile, bool hasTodos);

// A tab set's index after the Todos tab at index 1 came (`changed` and `hasTodos`: from 1 up one more) or went
// (`changed` and not `hasTodos`: 0 and 1 become 0, the others one less), clamped into `count` tabs; unchanged
// otherwise. So the page shown stays shown, and only a Todos page that goes falls back to the first.
[[nodiscard]] int syncedTabIndex(int current, int count, bool changed, bool hasTodos);

// From this window width on the workspace's split gives the image panel its smaller share.
inline constexpr double kWorkspaceWideSplitWidth = 1200;

// The split of the image panel and the pages by the window's width at the first frame: from 1200 on 0.125 and
// 0.875, below 0.15 and 0.85; minimums 0.08 and 0.5.
[[nodiscard]] std::vector<SplitArea> workspaceSplitAreas(double windowWidth);

enum class WorkspacePage { loading, error, workspace };
enum class WorkspaceBody { emptyUpload, desktop, mobile };

// What one build of the workspace reads.
struct WorkspaceInputs {
  const AssessmentDetailState* state = nullptr;
  // The record the screen was opened with.
  const Assessment* opened = nullptr;
  bool isSnapshot = false;
  const User* user = nullptr;
  // The signed-in user's role may edit assessments.
  bool roleMayEditAssessments = false;
  // The todos are known and there is at least one.
  bool hasTodos = false;
  bool agentRunning = false;
  // The window's width; 0 while the screen is in no window (then read as desktop).
  double width = 0;
};

// What the frame shows.
struct WorkspaceFrame {
  WorkspacePage page = WorkspacePage::workspace;
  WorkspaceBody body = WorkspaceBody::emptyUpload;
  bool isBasic = false;
  bool hasTodos = false;
  bool canEdit = false;
  bool mayChat = false;
  bool hasImages = false;
  std::size_t imageCount = 0;
  bool chatAvailable = false;
  bool isMobile = false;
  bool snapshotStrip = false;
  bool bottomBar = false;
  // The header's commands and flags.
  bool headerTabs = false;
  bool run = false;
  bool generateReport = false;
  bool editAssessment = false;
  bool snapshots = false;
  bool clearChat = false;
  bool hasUnanalysedImages = false;
  bool isProcessing = false;
  bool isAgentIdle = true;
  std::optional<std::string> assessmentId;
  std::optional<std::string> category;
  // The error page's text.
  std::string error;
  // The name the upload empty state is given: the loaded assessment's, or "Loading..." before it is loaded.
  std::string emptyStateName;

  friend bool operator==(const WorkspaceFrame&, const WorkspaceFrame&) = default;
};

// The loading page while loading with no assessment yet; else the error page while there is an error text (also over
// a loaded assessment); else the workspace. Snapshots offer no command that changes anything and no chat.
[[nodiscard]] WorkspaceFrame workspaceFrameFor(const WorkspaceInputs& inputs);

}  // namespace tessarel
