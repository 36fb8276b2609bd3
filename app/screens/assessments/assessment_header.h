#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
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

// What the workspace header offers; an absent command is not offered.
struct AssessmentHeaderOptions {
  // Absent: no tab bar.
  std::shared_ptr<TabController> tabController;
  std::function<void()> onRefresh;
  std::function<void()> onBack;
  // Of the loaded assessment; absent before it is loaded.
  std::optional<std::string> assessmentId;
  std::shared_ptr<Assessment> assessment;
  std::vector<TabBarItem> tabs;
  std::function<void()> onRunDamageDetection;
  // What a choice of the run menu starts, given the custom prompt's content (none for the plain run); absent, the
  // menu runs the agent itself. The menu reads the company's prompts from `container`.
  std::function<void(std::optional<std::string>)> onRunFromMenu;
  platform::ProviderContainer* container = nullptr;
  std::function<void()> onGenerateReport;
  bool useRunMenu = false;
  std::optional<std::string> category;
  bool hasUnanalysedImages = false;
  bool isProcessing = false;
  std::function<void()> onShowSnapshots;
  std::function<void()> onClearChat;
  bool isAgentIdle = true;
  std::function<void()> onEditAssessment;
  // A workspace's own parts of the bar in place of the defaults: the view before the desktop actions, and the mobile
  // menu with what a choice of it does.
  std::function<Gtk::Widget*()> leading;
  std::function<std::vector<HeaderMenuEntry>()> mobileMenuBuilder;
  std::function<void(const std::string& value)> onMobileMenuSelected;
  // The mobile form of the chrome.
  bool mobile = false;
};

// The run control of the desktop header: offered with a run command; the run menu only with `useRunMenu` and an
// assessment id (and a container to read the prompts from); disabled while an image is being processed; the dot for
// unanalysed images only when none is.
struct HeaderRunControl {
  bool present = false;
  bool menu = false;
  bool enabled = true;
  bool dot = false;

  friend bool operator==(const HeaderRunControl&, const HeaderRunControl&) = default;
};

[[nodiscard]] HeaderRunControl headerRunControl(const AssessmentHeaderOptions& options);

// The mobile menu, in order: "refresh" always; "snapshots", "export" (with an assessment id), "edit" and
// "clear_chat" (enabled only while the agent is idle) when offered.
[[nodiscard]] std::vector<HeaderMenuEntry> headerMobileMenuEntries(const AssessmentHeaderOptions& options);

// The workspace header: one AssessmentHeaderChrome with the commands `options` offers. Desktop actions, left to right
// ("assessment_header_<command>"): the run control ("run": the RunAssessmentMenuButton over a RunMenuTrigger, its
// menu 45 below the chip, or without the menu a plain button with tooltip "Run"; with the 8-pixel dot
// "assessment_header_unanalysed_dot" 6 in from its top right), "generate_report", "edit", "snapshots", "refresh" and,
// with an assessment id, the ExportButton. The mobile menu offers neither Run nor Generate Report. Main loop only.
class AssessmentHeader : public Gtk::Box {
 public:
  explicit AssessmentHeader(AssessmentHeaderOptions options);

  [[nodiscard]] AssessmentHeaderChrome& chrome() { return *chrome_; }
  // What a choice of the mobile menu does.
  void selectMobileEntry(const std::string& value);

 private:
  [[nodiscard]] std::vector<Gtk::Widget*> buildDesktopActions();

  AssessmentHeaderOptions options_;
  AssessmentHeaderChrome* chrome_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
