#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/screens/assessments/assessment_chat_intent.h"
#include "app/screens/assessments/tender/tender_screen_rules.h"
#include "app/screens/assessments/tender/tender_tab_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class LineItem;
struct LineItemCitation;
struct MeasurementRef;
class AssessmentChatAdapter;
class AssessmentFile;
class AssessmentSummaryAnchoredEdit;
class FloatingChatPanel;
class ImageMeasurementContent;
class OverviewTab;
class TabController;
class TenderHeader;
struct TenderAssessmentState;

// The workspace of one tender assessment ("tender_assessment_detail_screen"). While the tender loads: the header with
// back and refresh over "Loading tender assessment..." ("tender_loading_page"); after a failed first load "Error
// loading assessment" with the error and "Back to Assessments" ("tender_error_page"); a later failure keeps the
// tabs. Loaded: for a snapshot "Snapshot - Read Only", the tender header with the wide tab bar
// ("assessment_header_tab_*"), the pages ("tender_page_*": the Overview tab, the kept Measure, Line Items and Material
// List pages, the workspace's Files, Team and other pages), the todo banner, and below 768 px the bottom tab bar
// ("tender_mobile_tab_*") with the chat embedded as a page ("tender_chat_panel").
// Both tab sets gain and lose the Todos tab with the todo count, keeping the page shown; a tab change records its
// number in the tender state, and each new navigation request moves the pages once. While an image is measured the
// measurement view ("Measure — <name>", "tender_close_measurement") replaces all of it, and closing it shows the tab
// shown before.
//
// The data is the tender controller's (tenderAssessmentControllerProvider of the id), loaded after the first frame
// once the route's chat intent is applied; a tender without files whose tree has items then opens on its line items
// unless the intent asks for the chat. On wide windows, with the chat allowed, the assessment's chat (document mode,
// with the open file and page while the Measure tab was chosen) goes to the one chat panel after each build; on
// narrow ones, without files or for a snapshot the panel is given back. When an agent run ends the measured image
// reloads what the agent saved. The commands go to the controller, the run
// menu, the agent instruction dialog and the workspace dialogs, each reporting its outcome in a toast; without edit
// rights or for a snapshot the editing ones are not offered. Work it starts belongs to its scope: once it is gone
// nothing more is shown, while the uploads and deletes the user asked for run to their end in the controller. Main
// loop only; `container` outlives it.
class TenderAssessmentDetailScreen : public Gtk::Box {
 public:
  TenderAssessmentDetailScreen(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                               bool isSnapshot, std::optional<AssessmentChatIntent> chatIntent = std::nullopt);
  ~TenderAssessmentDetailScreen() override;

  // The file commands, by file id or path, for every surface that lists files. A file the tender no longer holds
  // does nothing.
  // Opens the file picker and uploads the supported files chosen; a call while a picker upload runs is ignored.
  void uploadFromPicker();
  // Uploads the supported files of a desktop drop, folders by the files inside them.
  void uploadDropped(std::vector<std::string> paths);
  // Offers the file's stored bytes in the save dialog.
  void downloadFile(const std::string& fileId);
  // Deletes without asking.
  void deleteFile(const std::string& fileId);
  void retryIndex(const std::string& fileId);
  // Adds files the user picked from other assessments or records; a failure is only logged.
  void attachExistingFiles(std::vector<std::shared_ptr<AssessmentFile>> files);

  // The header's commands.
  void refresh();
  void showSnapshots();
  void editAssessment();
  void generateReport();
  void instructAgent();
  // Starts the summary run; one the server scheduled says when it runs.
  void regenerateSummary();
  // Asks for the run's instructions, then runs the scope generation in the chat under its delivery choice.
  void runScopeGeneration();
  // Asks before clearing the chat's history; nothing while the agent runs.
  void clearChat();
  // Pins the edit to the summary and sends it to the assessment's chat.
  void editSummary(const AssessmentSummaryAnchoredEdit& edit);
  // The line-item views' commands. A delete asks first and tells only a delete that worked; a citation shows its
  // page or item, opens a file the tender no longer lists in the file preview, or a web page in the browser.
  void deleteLineItem(std::shared_ptr<LineItem> item);
  // Highlights the measurement's annotations at its page and shows the Measure tab.
  void jumpToMeasurement(const MeasurementRef& reference, std::set<std::string> annotationIds);
  void jumpToCitation(const LineItemCitation& citation);
  // The pages move to the quote requests or the customer quotes.
  void showQuotes();
  void showCustomerQuotes();

  // What the tests read.
  [[nodiscard]] const std::shared_ptr<TabController>& tabController() const { return tabController_; }
  [[nodiscard]] const std::shared_ptr<TabController>& mobileTabController() const { return mobileTabController_; }
  [[nodiscard]] bool showsTodosTab() const { return todosVisible_; }
  // How often the Measure, Line Items and Material List pages were made.
  [[nodiscard]] int heavyTabsMade() const { return heavyTabsMade_; }
  [[nodiscard]] int materialListsMade() const { return materialListsMade_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  // The layout a build chose; a change of it builds the frame again, any other change only its contents.
  struct Shape {
    enum class Page : std::uint8_t { loading, error, workspace, measuring } page = Page::loading;
    bool mobile = false;
    bool todosVisible = false;
    bool canEdit = false;
    bool chatAllowed = false;
    std::string measuredFileId;
    bool operator==(const Shape&) const = default;
  };

  void stop();
  void show(const TenderAssessmentState& state);
  [[nodiscard]] Shape shapeOf(const TenderAssessmentState& state) const;
  void buildFrame(const TenderAssessmentState& state);
  void buildStatusPage(const TenderAssessmentState& state);
  void buildMeasurementView(const TenderAssessmentState& state);
  void buildWorkspace(const TenderAssessmentState& state);
  void updateHeader(const TenderAssessmentState& state);
  void updateOverview(const TenderAssessmentState& state);
  [[nodiscard]] Gtk::Widget& page(TenderPage page);
  // The narrow chat tab: the chat panel embedded, or "Upload files to start chatting" while it is not allowed.
  [[nodiscard]] Gtk::Widget& chatPage();
  void updateEmbeddedChat(const TenderAssessmentState& state);
  // The kept pages leave the frame before it goes.
  void releaseKeptPages();
  void syncHeavyTabs(const TenderHeavyTabsKey& key);
  // Replaces both tab controllers when the Todos tab comes or goes, keeping the page shown.
  void syncTabControllers(bool todosVisible);
  void listenToTabs();
  void onTabChanged(bool narrow);
  [[nodiscard]] TenderTabLayout currentLayout() const;
  [[nodiscard]] std::shared_ptr<TabController>& currentController();
  void moveTo(TenderPage page);
  void followNavigation(const TenderAssessmentState& state);
  void applyChatIntent();
  void revealChat();
  void syncGlobalChat();
  [[nodiscard]] std::shared_ptr<const AssessmentChatAdapter> chatAdapter(const TenderAssessmentState& state);
  [[nodiscard]] static platform::Future<void> runDeleteLineItem(TenderAssessmentDetailScreen& self,
                                                                platform::CancellationToken token,
                                                                std::shared_ptr<LineItem> item);
  [[nodiscard]] static platform::Future<void> openFileCitation(TenderAssessmentDetailScreen& self,
                                                               platform::CancellationToken token, std::string fileId);
  [[nodiscard]] static platform::Future<void> runRegenerateSummary(TenderAssessmentDetailScreen& self,
                                                                   platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> startUp(TenderAssessmentDetailScreen& self,
                                                      platform::CancellationToken token);
  [[nodiscard]] std::shared_ptr<AssessmentFile> heldFile(const std::string& fileId) const;
  // Stands in for an upload of `count` files under the progress dialog, then the result's toast.
  [[nodiscard]] static platform::Future<void> uploadWithProgress(TenderAssessmentDetailScreen& self,
                                                                 platform::CancellationToken token, std::size_t count,
                                                                 std::function<platform::Future<void>()> upload);
  [[nodiscard]] static platform::Future<void> runPickerUpload(TenderAssessmentDetailScreen& self,
                                                              platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runDropUpload(TenderAssessmentDetailScreen& self,
                                                            platform::CancellationToken token,
                                                            std::vector<std::string> paths);
  [[nodiscard]] static platform::Future<void> runDownload(TenderAssessmentDetailScreen& self,
                                                          platform::CancellationToken token,
                                                          std::shared_ptr<AssessmentFile> file);
  [[nodiscard]] static platform::Future<void> runFileChange(TenderAssessmentDetailScreen& self,
                                                            platform::CancellationToken token,
                                                            platform::Future<void> change, std::string done,
                                                            std::string failedPrefix);
  [[nodiscard]] static platform::Future<void> runRefresh(TenderAssessmentDetailScreen& self,
                                                         platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSnapshots(TenderAssessmentDetailScreen& self,
                                                           platform::CancellationToken token, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> runEdit(TenderAssessmentDetailScreen& self,
                                                      platform::CancellationToken token, std::string assessmentId);
  [[nodiscard]] static platform::Future<void> runAttach(TenderAssessmentDetailScreen& self,
                                                        platform::CancellationToken token,
                                                        std::vector<std::shared_ptr<AssessmentFile>> files);
  [[nodiscard]] static platform::Future<void> runScope(TenderAssessmentDetailScreen& self,
                                                       platform::CancellationToken token, std::string assessmentId,
                                                       std::optional<std::string> category);
  [[nodiscard]] static platform::Future<void> runSummaryEdit(TenderAssessmentDetailScreen& self,
                                                             platform::CancellationToken token,
                                                             AssessmentSummaryAnchoredEdit edit);
  // After an agent run the measured image shows what the agent saved; nothing without a canvas.
  void reloadMeasurements();
  [[nodiscard]] static platform::Future<void> runInstruction(TenderAssessmentDetailScreen& self,
                                                             platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::string assessmentId_;
  bool isSnapshot_ = false;
  std::optional<AssessmentChatIntent> chatIntent_;
  bool isUploading_ = false;
  bool rebuildQueued_ = false;
  bool chatSyncQueued_ = false;
  std::optional<Shape> shape_;
  bool todosVisible_ = false;
  std::shared_ptr<TabController> tabController_;
  std::shared_ptr<TabController> mobileTabController_;
  sigc::connection wideChanged_;
  sigc::connection narrowChanged_;
  TenderNavigationFollower navigation_;
  Gtk::Box* headerSlot_ = nullptr;
  TenderHeader* header_ = nullptr;
  // Kept across builds; the frames show them but do not own them.
  std::unique_ptr<OverviewTab> overview_;
  std::unique_ptr<Gtk::Widget> estimationTab_;
  std::unique_ptr<Gtk::Widget> lineItemsTab_;
  std::unique_ptr<Gtk::Widget> materialListTab_;
  std::optional<TenderHeavyTabsKey> heavyTabsKey_;
  int heavyTabsMade_ = 0;
  int materialListsMade_ = 0;
  std::shared_ptr<const AssessmentChatAdapter> chatAdapter_;
  std::optional<TenderChatContext> chatAdapterContext_;
  platform::ProviderSubscription lineItemTree_;
  platform::ProviderSubscription agentRunning_;
  ImageMeasurementContent* measurementContent_ = nullptr;
  FloatingChatPanel* embeddedChat_ = nullptr;
  std::shared_ptr<const AssessmentChatAdapter> embeddedAdapter_;
  GlobalChatHost chatHost_{container_};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
