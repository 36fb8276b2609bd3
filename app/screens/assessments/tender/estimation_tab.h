#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/estimation_tab_rules.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class ComboBoxText;
class Label;
}  // namespace Gtk

namespace tessarel {

class FileListPanel;
class FlexibleDetailsPanel;
class HierarchicalLineItemsList;
class PageNavigator;
class SplitViewController;
struct PageNavigatorInputs;
struct LineItemCitation;

// What the tender workspace hands its Measure tab.
struct EstimationTabInputs {
  std::string assessmentId;
  std::function<void(std::shared_ptr<AssessmentFile>)> onDownloadFile;
  std::function<void(const LineItemCitation&)> onJumpToCitation;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;
  std::optional<std::string> unitSystem;
  bool readOnly = false;
  // The workspace's delete: it asks, deletes and then says how it went. Not offered while read-only.
  LineItemAction onDeleteLineItem;
};

// The tender's "Measure" tab ("estimation_tab"). Without any file "No file selected" ("estimation_tab_no_file");
// with files but none selected the "Files" list ("estimation_tab_files"); otherwise, from 768 px of its width, the
// page navigator, the file viewer and the line items side by side ("estimation_tab_split", sizes kept for the tab's
// life), below that the viewer alone with a file selector over it for two or more files
// ("estimation_tab_file_selector"). The line items pane ("estimation_tab_line_items") lists the tree under
// "Line Items (n)" with "Add line item" ("estimation_tab_add"), or one item's "Line Item Details" with
// "Back to line items" ("estimation_tab_back"). The tender state is read through three selections (the selected
// file, the page and the files), so the other fields' changes rebuild nothing. Work it started dies with it. Main
// loop only; `container` outlives it.
class EstimationTab : public Gtk::Box {
 public:
  EstimationTab(platform::ProviderContainer& container, EstimationTabInputs inputs);
  ~EstimationTab() override;

  // How often a selection change rebuilt the tab.
  [[nodiscard]] int rebuilds() const { return rebuilds_; }
  [[nodiscard]] const EstimationPageTracker& pages() const { return pages_; }
  [[nodiscard]] EstimationTabView view() const { return view_; }
  [[nodiscard]] const std::shared_ptr<SplitViewController>& splitController() const { return splitController_; }

  // "Add line item": the add dialog, then the create and the refresh.
  void addLineItem();
  void showLineItemDetails(std::shared_ptr<LineItem> item);
  // Saves a partial update of one item; fails with the update's error after saying so.
  [[nodiscard]] platform::Future<void> persistLineItemUpdate(std::shared_ptr<LineItem> item, Json patch);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void selectionChanged();
  void rebuild();
  void build();
  void updateParts();
  [[nodiscard]] Gtk::Widget* buildNoFileSelected();
  [[nodiscard]] Gtk::Widget* buildFileList();
  [[nodiscard]] Gtk::Widget* buildDesktopLayout();
  [[nodiscard]] Gtk::Widget* buildMobileLayout();
  [[nodiscard]] Gtk::Widget* buildViewer();
  [[nodiscard]] PageNavigatorInputs navigatorInputs();
  [[nodiscard]] FileViewer::Options viewerOptions();
  void buildFileSelector();
  void showLineItemsPanel();
  void applyLineItems();
  void totalPagesReported(int count);
  void sheetNamesReported(const std::vector<std::string>& names);
  void editLineItem(const std::shared_ptr<LineItem>& item);
  [[nodiscard]] std::optional<std::string> selectedFileId() const;
  [[nodiscard]] const std::shared_ptr<AssessmentFile>& selectedFile() const;

  [[nodiscard]] static platform::Future<void> runUpdate(EstimationTab* self, platform::CancellationToken token,
                                                        std::string id, Json patch);

  platform::ProviderContainer& container_;
  EstimationTabInputs inputs_;
  std::shared_ptr<SplitViewController> splitController_;
  EstimationFiles selected_;
  std::int64_t selectedPage_ = 0;
  EstimationFiles files_;
  EstimationPageTracker pages_;
  std::vector<std::shared_ptr<LineItem>> roots_;
  std::shared_ptr<LineItem> detailItem_;
  int width_ = 0;
  EstimationTabView view_ = EstimationTabView::noFile;
  bool built_ = false;
  bool rebuildPending_ = false;
  int rebuilds_ = 0;

  FileListPanel* fileList_ = nullptr;
  PageNavigator* navigator_ = nullptr;
  FileViewer* viewer_ = nullptr;
  Gtk::ComboBoxText* fileSelector_ = nullptr;
  Gtk::Box* lineItemsPane_ = nullptr;
  Gtk::Label* lineItemsTitle_ = nullptr;
  HierarchicalLineItemsList* list_ = nullptr;
  FlexibleDetailsPanel* details_ = nullptr;
  bool selectorFilling_ = false;

  platform::ProviderSubscription selectedSubscription_;
  platform::ProviderSubscription pageSubscription_;
  platform::ProviderSubscription filesSubscription_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
