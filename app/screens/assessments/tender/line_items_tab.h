#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/measurement_views/line_item_measurement_links_dialog.h"
#include "app/services/providers/line_items_grouped_data.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Entry;
}  // namespace Gtk

namespace tessarel {

class FlexibleDetailsPanel;
class TenderTabHeader;
class HierarchicalLineItemsList;
class LineItemTotalBar;
class SplitViewController;

// What the tender workspace hands its line items tab; an absent action is not offered (no rights, no control).
struct LineItemsTabInputs {
  std::string assessmentId;
  LineItemAction onDeleteLineItem;
  LineItemAction onEditLineItem;
  LineItemAction onAddChildLineItem;
  std::function<void()> onAddLineItem;
  std::function<void()> onShowQuotes;
  std::function<void()> onShowCustomerQuotes;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;
  std::string unitSystem = "metric";
  bool readOnly = false;
  // The ruler of an item linked to measurements opens its links, whose "Show on drawing" lands here.
  ShowOnDrawing onJumpToMeasurement;
  // The source chips of the details.
  LineItemCitationTap onJumpToCitation;
};

// The tender's "Line Items" tab ("line_items_tab"). From 768 px of its own width: a header with "Line Items",
// "<n> items" ("line_items_tab_count"), the search box "Search..." ("line_items_tab_search", applied lower-cased
// 300 ms after the last key, with a clear button while a query applies) and "Add Item" ("line_items_tab_add"); below
// it the empty state "No line items yet" with "Add Item Manually" ("line_items_tab_empty"), or the assessment's list;
// a tap on an item splits the list 0.75 / 0.25 beside its details ("line_items_tab_split",
// "flexible_details_panel"), a second tap on it or the panel's close gives the list the width again. Narrower: the
// compact total bar ("line_items_tab_total_bar", not in table mode), a search row ("line_items_tab_narrow_search",
// with the square add button "line_items_tab_narrow_add") and the list, whose details open full screen as
// "Line Item". Field edits are saved through the tender controller; a failure toasts "Failed to update line item: "
// and the error. A spinner while the tree loads and "Failed to load line items" with the error
// ("line_items_tab_error") after a failure. It loads nothing itself: it watches the assessment's line-item tree.
// Work it started dies with it. Main loop only; `container` outlives it.
class LineItemsTab : public Gtk::Box {
 public:
  LineItemsTab(platform::ProviderContainer& container, LineItemsTabInputs inputs);
  ~LineItemsTab() override;

  // The applied, lower-cased query.
  [[nodiscard]] const std::string& query() const;
  [[nodiscard]] std::optional<std::string> selectedId() const;
  [[nodiscard]] HierarchicalLineItemsList* list() const { return list_.get(); }
  // The shares of the split, once it was shown.
  [[nodiscard]] const std::shared_ptr<SplitViewController>& splitController() const { return splitController_; }

  // What the list's details action does: the split on a wide tab (a second call with the same item closes it),
  // the full-screen details on a narrow one.
  void showDetails(const std::shared_ptr<LineItem>& item);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void onTree(const platform::AsyncValue<LineItemsGroupedData>& tree);
  void rebuild();
  void showData(const LineItemsGroupedData& data);
  void applyList();
  void bindPanel();
  void bindTotalBar();
  void queried();
  void closeDetails();
  void makeHeader();
  Gtk::Entry& narrowSearchBox();
  Gtk::Widget& emptyState();
  Gtk::Widget& narrowControls();
  void ensureList(bool narrow);
  [[nodiscard]] std::shared_ptr<LineItem> liveItem(const std::shared_ptr<LineItem>& item) const;
  [[nodiscard]] const LineItemsGroupedData* data() const;
  [[nodiscard]] bool tableMode() const;
  [[nodiscard]] platform::Future<void> persist(std::shared_ptr<LineItem> item, Json changes);
  [[nodiscard]] static platform::Future<void> runPersist(LineItemsTab& self, platform::CancellationToken token,
                                                         std::string id, Json changes);
  [[nodiscard]] static platform::Future<void> runRefresh(LineItemsTab& self, platform::CancellationToken token,
                                                         bool deleted);
  [[nodiscard]] static platform::Future<void> runDetailsDialog(LineItemsTab& self, platform::CancellationToken token,
                                                               std::shared_ptr<LineItem> item);

  platform::ProviderContainer& container_;
  LineItemsTabInputs inputs_;
  TenderTabHeader* header_ = nullptr;
  Gtk::Widget* headerRule_ = nullptr;
  Gtk::Entry* narrowSearch_ = nullptr;
  LineItemTotalBar* totalBar_ = nullptr;
  Gtk::Box* body_ = nullptr;
  std::unique_ptr<HierarchicalLineItemsList> list_;
  bool listNarrow_ = false;
  bool listTotals_ = false;
  std::unique_ptr<FlexibleDetailsPanel> panel_;
  std::shared_ptr<SplitViewController> splitController_;
  std::optional<platform::AsyncValue<LineItemsGroupedData>> tree_;
  std::shared_ptr<LineItem> selected_;
  bool dialogOpen_ = false;
  int width_ = 0;
  bool wide_ = true;
  bool rebuildQueued_ = false;
  unsigned long destroyHandler_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
