#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/material_list.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

namespace tessarel {

class FlexibleDetailsPanel;
class HierarchicalLineItemsList;
class LineItem;
class SplitView;
class SplitViewController;
class TenderTabHeader;

// The tender's "Material List" tab ("material_list_tab"): a header with "Material List", "<n> products"
// ("material_list_tab_count"), the search box "Search..." ("material_list_tab_search", applied 300 ms after the last
// key) and the export button (its icon under 768 px of window width); below it one read-only row per product, whose
// selection can only be deleted, which deletes every purchase behind it. From 768 px of the body's own width a tap on
// a row, or its details action, sets a product's details beside the list ("material_list_tab_split", sizes kept for
// the tab's life) and a second one closes them; below that a tap selects nothing and the details action opens the
// full-window "Product" dialog ("product_dialog"). Edits go to
// the product's first purchase. A spinner while the list is derived ("material_list_tab_loading") and
// "Failed to load material list" with the error ("material_list_tab_error"). It loads nothing itself: it watches the
// assessment's material list. Work it started dies with it. Main loop only; `container` outlives it.
class MaterialListTab : public Gtk::Box {
 public:
  MaterialListTab(platform::ProviderContainer& container, std::string assessmentId);
  ~MaterialListTab() override;

  [[nodiscard]] const std::string& query() const;
  [[nodiscard]] const std::optional<std::string>& selectedRowId() const { return selectedRowId_; }
  [[nodiscard]] const std::shared_ptr<SplitViewController>& splitController() const { return splitController_; }

  // A row's details action: the dialog on a compact body, else a tap on the row.
  void showDetails(const std::string& rowId);
  // Saves a product's edit on its first purchase; fails with the update's error after saying so.
  [[nodiscard]] platform::Future<void> persistPurchaseUpdate(std::shared_ptr<LineItem> purchase, Json patch);

 private:
  void onData(const platform::AsyncValue<MaterialListData>& data);
  void showBody();
  void applyRows();
  void layoutBody();
  void placeExport(bool compact);
  [[nodiscard]] bool compactBody() const;
  [[nodiscard]] const MaterialListData* data() const;
  [[nodiscard]] std::shared_ptr<LineItem> selectedPurchase() const;
  [[nodiscard]] platform::Future<void> deleteRows(std::vector<std::string> rowIds);
  [[nodiscard]] static platform::Future<void> runProductDialog(MaterialListTab* self, platform::CancellationToken token,
                                                               std::string rowId);
  [[nodiscard]] static platform::Future<void> runUpdate(MaterialListTab* self, platform::CancellationToken token,
                                                        std::string id, Json patch);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::shared_ptr<SplitViewController> splitController_;
  TenderTabHeader* header_ = nullptr;
  Gtk::Widget* export_ = nullptr;
  std::optional<bool> exportCompact_;
  Gtk::Box* body_ = nullptr;
  int bodyWidth_ = 0;
  HierarchicalLineItemsList* list_ = nullptr;
  SplitView* split_ = nullptr;
  FlexibleDetailsPanel* details_ = nullptr;
  bool layoutPending_ = false;
  // Whether the list's row tap was set for a compact body; none before it was set.
  std::optional<bool> tapCompact_;
  std::optional<platform::AsyncValue<MaterialListData>> data_;
  std::optional<std::string> selectedRowId_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
