#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/assessment_chat_intent.h"
#include "app/screens/assessments/assessment_workspace_frame.h"
#include "app/screens/assessments/selection_state.h"
#include "app/services/chat/assessment_chat_context.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class AssessmentChatAdapter;
class AssessmentDetailController;
class AssessmentImage;
class DamageItem;
class FilesTabView;
class FlexibleDetailsPanel;
class MainContent;
class MeasurementsTabView;
class GroupedImagePanel;
class MobileItemsTab;
class ResponsiveAssessmentLayout;
class AssessmentTeamTab;
struct AssessmentDetailState;
struct MainContentInputs;
class CurrencyScope;
class DamageItemHandler;
class DialogHandler;
class ImageUploadHandler;
class LineItem;
class LineItemHandler;
class SplitViewController;
class TabController;
struct ThemeSheet;

class FloatingChatPanel;

// Makes the Material List page for an assessment id: the tender's MaterialListTab, whose folder stands above this
// one, so the route table hands the maker in.
using MaterialListPageMaker = std::function<std::unique_ptr<Gtk::Widget>(const std::string& assessmentId)>;

// The workspace of one assessment of any category but "TENDERASSESSMENT" ("assessment_detail_screen"). Top to
// bottom: for a snapshot the strip "Snapshot - Read Only" ("assessment_snapshot_strip"), the AssessmentHeader, the
// todo banner ("AssessmentTodoBanner"), and the body ("assessment_workspace_body"): the desktop split of the image
// panel and the desktop tab pages, the mobile tab pages with the bottom tab bar ("mobile_bottom_tab_bar") under a
// width of 768, or, while the assessment has no images, the upload empty state ("empty_state_upload_widget").
// Before the assessment is loaded it shows the loading page ("assessment_loading_page"), after a failed load the
// error page ("assessment_error_page", its button "assessment_error_retry"); a reload of a loaded assessment keeps
// the workspace. The Todos and Memory pages are named stand-ins until their parts of the workspace come. The Measure
// page holds the ImageMeasurementView of the selected image, made anew for another image, and the chat's annotations
// are read from it while it lives. The Material List page (the mobile "Materials") is one page made once by
// `materialList` and kept for the screen's life in both layouts; the mobile Chat page is one embedded
// FloatingChatPanel ("floating_chat_panel"), kept as well, holding the assessment's conversation with the adapter
// of the moment.
//
// All of the assessment's data is its AssessmentDetailController's (assessmentDetailControllerProvider of the id);
// the screen keeps view state only. When made it creates the two tab controllers and the default split and keeps the
// assessment's line-item tree loaded while it lives. After its first frame it sets the split by the window's width,
// starts the controller's load and applies the chat intent (the question is focused; on a mobile width the pages
// move to "Chat", on a desktop one a minimised chat panel is restored). The tab controllers are replaced, inside a
// build and before the views that show them, when the Todos tab comes or goes, keeping the page shown.
//
// Provider changes, width classes crossed and theme changes rebuild once per turn, after the frame, and only the
// parts of the frame that changed. Destroyed or taken off its parent, it drops its bindings (the per-assessment
// providers go once nothing else watches them, which stops the controller's poll and change stream) and its deferred
// work. Main loop only; `container` outlives the screen.
class AssessmentDetailScreen : public Gtk::Box {
 public:
  AssessmentDetailScreen(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment,
                         bool isSnapshot, std::optional<AssessmentChatIntent> chatIntent,
                         MaterialListPageMaker materialList);
  ~AssessmentDetailScreen() override;

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }
  [[nodiscard]] bool isSnapshot() const { return isSnapshot_; }
  [[nodiscard]] const std::optional<AssessmentChatIntent>& chatIntent() const { return chatIntent_; }
  // How many builds ran, the first included.
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }
  // The frame of the last build.
  [[nodiscard]] const WorkspaceFrame& frame() const { return frame_; }
  [[nodiscard]] const std::shared_ptr<TabController>& tabController() const { return tabController_; }
  [[nodiscard]] const std::shared_ptr<TabController>& mobileTabController() const { return mobileTabController_; }
  [[nodiscard]] bool showsTodosTab() const { return showTodosTab_; }
  [[nodiscard]] const std::shared_ptr<SplitViewController>& splitController() const { return splitController_; }
  // The split inside the Details page: main content 0.65 (at least 0.3), details panel 0.35 (at least 0.2); made
  // on first use.
  [[nodiscard]] const std::shared_ptr<SplitViewController>& detailsTabSplitController();
  [[nodiscard]] SelectionType selectionType() const { return selectionType_; }
  [[nodiscard]] const std::shared_ptr<LineItem>& selectedLineItem() const { return selectedLineItem_; }
  // The exit-box-mode operation of the view that registered one last; empty before any did.
  [[nodiscard]] const std::function<void()>& exitBoxModeCallback() const { return exitBoxModeCallback_; }

  // The todo banner's command (a tap on it runs this with the frame's images and width class, read-only without the
  // right to edit): with images the tab pages move to the Todos tab, otherwise the todos open in a dialog
  // ("assessment_todos_dialog", at most 920 by 760, "Close" at its top right).
  void openTodos(bool hasImages, bool isMobile, bool readOnly);
  // The line-item lists' commands after a quote request or a send to the customer: the tab pages of the width class
  // move to "Quote Requests" or "Customer Quotes".
  void showQuotes();
  void showCustomerQuotes();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_style_updated() override;
  // Taken off its parent (the router's view, or the route page that held it), the screen stops for good.
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  // Ends the bindings, subscriptions and deferred work, and releases the chat panel; later calls do nothing.
  void stop();
  [[nodiscard]] AssessmentDetailController& controller();
  [[nodiscard]] WorkspaceInputs readInputs() const;
  void scheduleRebuild();
  void rebuild();
  // Replaces a controller whose tab count changed, at the index that keeps its page; true when one was replaced.
  bool syncTabControllers(int desktopCount, int mobileCount, bool hasTodos);
  void afterFirstFrame();
  void applyChatIntent();
  // Offers the assessment's chat to the one chat panel on a desktop width with chat available, else releases it.
  void syncGlobalChat();
  // The assessment's chat adapter for the selected image, made again only when that changes.
  [[nodiscard]] std::shared_ptr<const AssessmentChatAdapter> chatAdapter();

  // The pages kept for the screen's life, taken out of the body before it goes.
  void releaseKeptPages();
  [[nodiscard]] Gtk::Widget& materialListPage();
  [[nodiscard]] Gtk::Widget& mobileChatPage();
  // The pages that are ours, kept while the body stays and rebound with every build.
  void bindPages();
  void bindImagePanel(const AssessmentDetailState& state);
  void bindDetailsPage(const AssessmentDetailState& state);
  void bindMeasurePage(const AssessmentDetailState& state);
  void bindMobileItemsPage(const AssessmentDetailState& state);
  // The full-screen details of a damage item (given) or of the selected line item.
  void showMobileItemDetails(SelectionState selection);
  // The Items page's edit and "Add subline" dialogs, in the assessment's unit system.
  void showEditLineItemDialog(const std::shared_ptr<LineItem>& item);
  void showAddChildLineItemDialog(const std::shared_ptr<LineItem>& parent);
  // Saves the selected line item's changes from a details view.
  [[nodiscard]] std::function<void(const Json&)> lineItemUpdateAction();
  [[nodiscard]] MainContentInputs mainContentInputs(const AssessmentDetailState& state);
  [[nodiscard]] static platform::Future<void> updatedThenRebuilt(AssessmentDetailScreen& self,
                                                                 platform::CancellationToken token,
                                                                 std::shared_ptr<LineItem> item, Json patch);
  [[nodiscard]] static platform::Future<void> addedThenRebuilt(AssessmentDetailScreen& self,
                                                               platform::CancellationToken token, LineItem item,
                                                               std::shared_ptr<LineItem> parent);
  [[nodiscard]] static platform::Future<void> deleteLineItem(AssessmentDetailScreen& self,
                                                             platform::CancellationToken token,
                                                             std::shared_ptr<LineItem> item);
  void setSelection(SelectionType type, std::shared_ptr<LineItem> item);
  // A tag of a damage item on another image clears the selection, selects that image and, a frame after its data
  // arrived, the damage item; any other tag selects its damage item at once.
  void selectDamageTag(const std::shared_ptr<DamageItem>& tag);
  [[nodiscard]] static platform::Future<void> switchToTagImage(AssessmentDetailScreen& self,
                                                               platform::CancellationToken token,
                                                               std::shared_ptr<AssessmentImage> image,
                                                               std::shared_ptr<DamageItem> found);
  void finishTagSwitch(const std::shared_ptr<DamageItem>& found);

  void buildStatusPage();
  void buildWorkspace(bool headerChanged, bool bodyChanged);
  [[nodiscard]] Gtk::Widget* buildHeader(bool minimal);
  [[nodiscard]] Gtk::Widget* buildBody();
  [[nodiscard]] Gtk::Widget* buildBottomBar();
  [[nodiscard]] Gtk::Widget* buildSnapshotStrip();

  // The commands the header offers. Each reads the assessment's state when it runs and touches the screen after a
  // wait only while the screen lives.
  void handleRefresh();
  void handleBack();
  void handleLoad();
  void handleRunDamageDetection();
  void handleRunFromMenu(std::optional<std::string> customPrompt);
  void handleGenerateReport();
  void handleShowSnapshots();
  void handleClearChat();
  void handleEditAssessment();
  void showTab(const std::string& label);
  [[nodiscard]] static platform::Future<void> refreshWorkspace(AssessmentDetailScreen& self,
                                                               platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> editAssessment(AssessmentDetailScreen& self,
                                                             platform::CancellationToken token,
                                                             std::shared_ptr<Assessment> assessment);
  [[nodiscard]] static platform::Future<void> showSnapshots(AssessmentDetailScreen& self,
                                                            platform::CancellationToken token,
                                                            std::shared_ptr<Assessment> assessment);
  [[nodiscard]] static platform::Future<void> showTodosDialog(AssessmentDetailScreen& self, bool readOnly);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::string assessmentId_;
  bool isSnapshot_;
  std::optional<AssessmentChatIntent> chatIntent_;
  MaterialListPageMaker materialListMaker_;
  std::unique_ptr<Gtk::Widget> materialList_;
  std::unique_ptr<FloatingChatPanel> mobileChat_;
  std::shared_ptr<const AssessmentChatAdapter> mobileChatAdapter_;

  std::shared_ptr<SplitViewController> splitController_;
  std::shared_ptr<SplitViewController> detailsTabSplitController_;
  std::shared_ptr<TabController> tabController_;
  std::shared_ptr<TabController> mobileTabController_;
  SelectionType selectionType_ = SelectionType::none;
  std::shared_ptr<LineItem> selectedLineItem_;
  bool showTodosTab_ = false;

  WorkspaceFrame frame_;
  std::optional<WorkspaceFrame> built_;
  const ThemeSheet* builtSheet_ = nullptr;
  bool splitReplaced_ = false;
  std::size_t rebuilds_ = 0;
  bool rebuildPending_ = false;
  bool firstFrameSeen_ = false;
  bool chatSyncPending_ = false;
  std::shared_ptr<const AssessmentChatAdapter> chatAdapter_;
  GlobalChatHost chatHost_{container_};

  std::function<void()> exitBoxModeCallback_;
  Gtk::Box* detailsContent_ = nullptr;
  MainContent* mainContent_ = nullptr;
  ResponsiveAssessmentLayout* detailsLayout_ = nullptr;
  FlexibleDetailsPanel* detailsPanel_ = nullptr;
  FilesTabView* filesTab_ = nullptr;
  AssessmentTeamTab* teamTab_ = nullptr;
  MeasurementsTabView* measureTab_ = nullptr;
  MobileItemsTab* itemsTab_ = nullptr;
  GroupedImagePanel* imagePanel_ = nullptr;
  std::optional<std::string> measuredImageId_;
  bool measureBound_ = false;
  // The annotations of the Measure page's view, none once that view is gone; the chat adapter reads them live.
  AssessmentChatAnnotationsGetter measureAnnotations_;

  CurrencyScope* currency_ = nullptr;
  Gtk::Box* page_ = nullptr;
  Gtk::Box* headerSlot_ = nullptr;
  Gtk::Box* bodySlot_ = nullptr;
  Gtk::Box* bottomSlot_ = nullptr;

  platform::ProviderSubscription lineItems_;
  platform::ProviderSubscription damageItemsVersion_;
  platform::CancellationScope scope_;

  // What the layouts' changes go through; they hold the screen through scope_'s token.
  std::unique_ptr<DialogHandler> dialogHandler_;
  std::unique_ptr<ImageUploadHandler> imageUploadHandler_;
  std::unique_ptr<DamageItemHandler> damageItemHandler_;
  std::unique_ptr<LineItemHandler> lineItemHandler_;
};

}  // namespace tessarel
