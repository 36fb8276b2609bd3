#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/layouts/assessment_header_chrome.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class TabController;

// What the tender workspace's header offers; an absent command is not offered. While the assessment loads only
// `onBack` and `onRefresh` are given.
struct TenderHeaderOptions {
  std::shared_ptr<TabController> tabController;
  std::vector<TabBarItem> tabs;
  std::shared_ptr<Assessment> assessment;
  std::function<void()> onBack;
  std::function<void()> onRefresh;
  // Absent without edit rights.
  std::function<void()> onRun;
  // The assessment is QUEUED or IN_PROGRESS.
  bool isRunning = false;
  // A file is indexed and there are no line items yet.
  bool showRunBadge = false;
  std::function<void()> onRetry;
  std::function<void()> onGenerateReport;
  // Absent without edit rights and for a snapshot.
  std::function<void()> onEditAssessment;
  // Absent for a snapshot.
  std::function<void()> onShowSnapshots;
  // Given only on the narrow layout.
  std::function<void()> onClearChat;
  // False while the assessment's agent session is running.
  bool canClearChat = true;
  // The run menu reads the company's prompts from it, and the narrow menu's "run" starts the agent through it.
  platform::ProviderContainer* container = nullptr;
  bool mobile = false;
};

// The narrow menu, in order: the status chip without its retry mark (shown statuses only, never chosen, a divider
// under it), "run" (enabled while not running; its icon in the primary colour for the badge), "snapshots",
// "refresh", "export" (once loaded), "report", "edit" and "clear_chat" (enabled with canClearChat), each when offered.
[[nodiscard]] std::vector<HeaderMenuEntry> tenderMobileMenuEntries(const TenderHeaderOptions& options);

// The tender workspace's header bar: the workspace header over the same chrome, with the status chip
// (TenderStatusChip) before the desktop actions, 12 px from them, and the tender's own narrow menu. Desktop actions
// as the workspace header lays them out: the run menu (dimmed and without its dot while running), "Generate
// Report", "Edit Assessment", "Snapshots", "Refresh" and, once loaded, "Export". Main loop only.
class TenderHeader : public Gtk::Box {
 public:
  explicit TenderHeader(TenderHeaderOptions options);

  [[nodiscard]] AssessmentHeaderChrome& chrome() { return *chrome_; }
  // What a choice of the narrow menu does; an unknown value does nothing.
  void selectMobileEntry(const std::string& value);

 private:
  TenderHeaderOptions options_;
  AssessmentHeaderChrome* chrome_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
