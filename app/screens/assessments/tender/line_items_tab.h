#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/services/providers/line_items_grouped_data.h"
#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

class HierarchicalLineItemsList;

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
};

// The tender's "Line Items" tab ("line_items_tab"): a header with "Line Items", "<n> items"
// ("line_items_tab_count"), the search box "Search..." ("line_items_tab_search", applied lower-cased 300 ms after
// the last key, with a clear button while a query applies) and "Add Item" ("line_items_tab_add"); below it the
// empty state "No line items yet" with "Add Item Manually" ("line_items_tab_empty"), or the assessment's list,
// which follows the tender's highlighted items and scroll requests. A spinner while the tree loads and "Failed to
// load line items" with the error ("line_items_tab_error") after a failure. It loads nothing itself: it watches the
// assessment's line-item tree. Main loop only; `container` outlives it.
class LineItemsTab : public Gtk::Box {
 public:
  LineItemsTab(platform::ProviderContainer& container, LineItemsTabInputs inputs);
  ~LineItemsTab() override;

  // The applied, lower-cased query.
  [[nodiscard]] const std::string& query() const { return query_; }
  [[nodiscard]] const std::optional<std::string>& selectedId() const { return selectedId_; }

 private:
  void onTree(const platform::AsyncValue<LineItemsGroupedData>& tree);
  void showBody();
  void applyList();
  void typed();
  Gtk::Widget& header();

  platform::ProviderContainer& container_;
  LineItemsTabInputs inputs_;
  Gtk::Label* count_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::Box* body_ = nullptr;
  HierarchicalLineItemsList* list_ = nullptr;
  std::optional<platform::AsyncValue<LineItemsGroupedData>> tree_;
  std::string query_;
  std::optional<std::string> selectedId_;
  platform::Timer debounce_;
};

}  // namespace tessarel
