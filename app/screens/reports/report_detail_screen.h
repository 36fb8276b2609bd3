#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>
#include <sigc++/connection.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/report_controllers/report_detail_controller.h"
#include "app/services/report_controllers/report_files_lane_rules.h"
#include "app/widgets/layouts/assessment_header_chrome.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"
#include "shared/src/widgets/subtree_theme.h"
#include "shared/src/widgets/tab_controller.h"

namespace Gtk {
class Menu;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentFile;
class DecoratedBox;
class FilesTabView;
class FloatingChatPanel;
class OverviewFilePanel;
class Report;
class ReportChatAdapter;
class ReportEmptyStartView;
struct ReportEmptyStartInputs;
class ReportSettingsTab;
class SplitView;
class SplitViewController;
class TabBar;
struct FilesSourceAction;
struct OverviewFilePanelInputs;

// The report workspace at "/reports/<id>" and "/assessments/<id>/reports/<id>" ("report_detail_screen"): while the
// first load runs a progress page ("report_detail_loading"); without a report the status page
// ("report_detail_status") with "Back" and its text; else the desktop header ("report_desktop_header") over the
// Report and Settings pages, the report page a split ("report_files_resize_divider") of the files lane
// ("report_files_panel") and the report; under 768 px the workspace header bar with its menu and the title strip
// ("report_mobile_title_strip") under it, and a tab bar ("report_mobile_tabs") chooses among Report, Files
// ("files_tab_view"), Settings and Chat ("report_chat_panel"). The report lane shows the body, the conversion lanes
// ("report_conversion_pending", "report_conversion_failed") or the start view. The header keeps its widgets and only
// changes what they show, so a reload while the title is typed in leaves the field and its focus alone. Main loop
// only; `container` outlives the screen, and nothing it started touches it once it is gone.
class ReportDetailScreen : public Gtk::Box {
 public:
  ReportDetailScreen(platform::ProviderContainer& container, std::string reportId,
                     std::shared_ptr<Report> initial = nullptr);

  ~ReportDetailScreen() override;

  [[nodiscard]] ReportDetailController& controller() { return *controller_; }
  // The report's chat adapter while a report is shown; the same one for every record of one report.
  [[nodiscard]] const std::shared_ptr<const ReportChatAdapter>& chatAdapter() const { return adapter_; }

  // The files lane's actions. Picks files in the file selection dialog and uploads them.
  void pickAndUploadReportFiles();
  // Uploads files dropped on the lane, by path.
  void uploadDroppedReportFiles(std::vector<std::string> paths);
  // Asks "Remove file" (`Remove "<name>" from the report?`, "Cancel" / "Remove"), then takes the file off the report.
  void detachReportFile(std::shared_ptr<const AssessmentFile> file);
  // "From Assessments": picks files of the user's assessments and attaches them, as the lane's first extra action.
  void attachFromAssessments();
  // Opens the file in the file preview.
  void openReportFile(const std::shared_ptr<AssessmentFile>& file);
  // Shows the page "report", "files", "settings" or "chat"; the last two only in the narrow layout.
  void showPage(const std::string& page);

  // The files lane and its split while the wide layout shows them; null otherwise.
  [[nodiscard]] SplitView* filesSplit() const { return filesSplit_; }
  [[nodiscard]] OverviewFilePanel* filesPanel() const { return filesPanel_; }

 protected:
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  // Hands the report's conversation to the app-wide chat panel, in document mode, after the frame.
  void scheduleChatSync();
  void buildHeader();
  void buildMobileHeader();
  [[nodiscard]] std::vector<HeaderMenuEntry> mobileMenuEntries() const;
  void selectMobileMenuEntry(const std::string& value);
  // Puts the title into the desktop header or the mobile strip.
  void placeTitle(bool mobile);
  void refreshMobilePages(bool mobile);
  [[nodiscard]] OverviewFilePanelInputs filesPanelInputs();
  // "From Assessments" and "From Records", leaving out the report's own files; what is picked is attached.
  [[nodiscard]] std::vector<FilesSourceAction> existingFileActions();
  [[nodiscard]] ReportEmptyStartInputs startViewInputs();
  // Sizes the files pane for the split's width, after the frame.
  void sizeFilesSplit(int width);
  void scheduleRefresh();
  void refresh();
  void refreshHeader();
  void applyWidth(int width);
  void refreshLane();
  void refreshSettings();
  [[nodiscard]] Gtk::Widget* buildLane(ReportLane lane);
  [[nodiscard]] Gtk::Widget* buildStatusPage();
  void startEditingName();
  void downloadPdf();
  [[nodiscard]] static platform::Future<void> runDetach(ReportDetailScreen* self,
                                                        std::shared_ptr<const AssessmentFile> file,
                                                        platform::CancellationToken token);
  void showShareDialog();
  [[nodiscard]] static platform::Future<void> runShare(ReportDetailScreen* self, platform::CancellationToken token);
  void deleteReport();
  [[nodiscard]] static platform::Future<void> runDelete(ReportDetailScreen* self, platform::CancellationToken token);
  void handleBack();

  platform::ProviderContainer& container_;
  // The report's controller (reportDetailControllerProvider), bound for the screen's life.
  ReportDetailController* controller_ = nullptr;
  // The controller's chatReveals() this screen has followed.
  int shownChatReveals_ = 0;
  Gtk::Stack root_;
  Gtk::Box statusPage_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box workspace_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Stack pages_;
  Gtk::Box reportPage_{Gtk::ORIENTATION_VERTICAL};
  std::shared_ptr<TabController> desktopTabController_ = std::make_shared<TabController>(2);
  TabBar* tabs_ = nullptr;
  sigc::connection desktopTabChanged_;
  Gtk::MenuButton navigationMenu_;
  std::unique_ptr<Gtk::Menu> navigationItems_;
  Gtk::Stack titleStack_;
  Gtk::Button titleButton_;
  Gtk::Label titleText_;
  Gtk::Spinner titleSpinner_;
  Gtk::Image titleEditIcon_;
  Gtk::Entry titleField_;
  Gtk::Label breadcrumb_;
  DecoratedBox* statusChip_ = nullptr;
  Gtk::Label statusChipText_;
  DecoratedBox* savedChip_ = nullptr;
  Gtk::Label savedChipText_;
  Gtk::Button refreshButton_;
  Gtk::MenuButton moreActions_;
  std::unique_ptr<Gtk::Menu> moreActionsItems_;
  Gtk::MenuItem* downloadPdfItem_ = nullptr;
  Gtk::MenuItem* deleteItem_ = nullptr;
  DecoratedBox* desktopHeader_ = nullptr;
  SubtreeTheme headerTheme_;
  Gtk::Box* desktopTitleSlot_ = nullptr;
  AssessmentHeaderChrome* mobileHeader_ = nullptr;
  Gtk::Box* mobileTitleStrip_ = nullptr;
  std::shared_ptr<TabController> mobileTabController_ = std::make_shared<TabController>(4);
  TabBar* mobileTabs_ = nullptr;
  sigc::connection mobileTabChanged_;
  Gtk::Box settingsPage_{Gtk::ORIENTATION_VERTICAL};
  ReportSettingsTab* settingsTab_ = nullptr;
  std::string settingsReportId_;
  Gtk::Box filesPage_{Gtk::ORIENTATION_VERTICAL};
  FilesTabView* filesTab_ = nullptr;
  Gtk::Box chatPage_{Gtk::ORIENTATION_VERTICAL};
  // Made when the narrow layout first shows; holds the report's conversation only while it shows.
  FloatingChatPanel* chatPanel_ = nullptr;
  std::string chatPanelKey_;
  // What the report page shows now: its lane, the report it was built for and whether the files lane stands beside.
  std::optional<ReportLane> shownLane_;
  std::string shownLaneReportId_;
  bool shownWithFiles_ = false;
  Gtk::Widget* lane_ = nullptr;
  std::shared_ptr<SplitViewController> filesSplitController_;
  ReportFilesSplitMemory filesSplitMemory_;
  SplitView* filesSplit_ = nullptr;
  OverviewFilePanel* filesPanel_ = nullptr;
  ReportEmptyStartView* startView_ = nullptr;
  int width_ = 0;
  bool refreshDue_ = false;
  std::shared_ptr<const ReportChatAdapter> adapter_;
  std::string adapterReportId_;
  GlobalChatHost chatHost_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
