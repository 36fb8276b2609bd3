#pragma once

#include <gtkmm/box.h>

#include <optional>
#include <string>

#include "app/services/providers/material_list.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

class HierarchicalLineItemsList;

// The tender's "Material List" tab ("material_list_tab"): a header with "Material List", "<n> products"
// ("material_list_tab_count"), the search box "Search..." ("material_list_tab_search", applied 300 ms after the last
// key) and the export button (its icon under 768 px of window width); below it one read-only row per product, whose
// selection can only be deleted, which deletes every purchase behind it. A spinner while the list is derived
// ("material_list_tab_loading") and "Failed to load material list" with the error ("material_list_tab_error").
// It loads nothing itself: it watches the assessment's material list. Main loop only; `container` outlives it.
class MaterialListTab : public Gtk::Box {
 public:
  MaterialListTab(platform::ProviderContainer& container, std::string assessmentId);
  ~MaterialListTab() override;

  [[nodiscard]] const std::string& query() const { return query_; }

 private:
  void onData(const platform::AsyncValue<MaterialListData>& data);
  void showBody();
  void applyRows();
  void typed();
  void placeExport(bool compact);
  Gtk::Widget& header();
  [[nodiscard]] platform::Future<void> deleteRows(std::vector<std::string> rowIds);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  Gtk::Label* count_ = nullptr;
  Gtk::Entry* search_ = nullptr;
  Gtk::Box* headerRow_ = nullptr;
  Gtk::Widget* export_ = nullptr;
  std::optional<bool> exportCompact_;
  Gtk::Box* body_ = nullptr;
  HierarchicalLineItemsList* list_ = nullptr;
  std::optional<platform::AsyncValue<MaterialListData>> data_;
  std::string query_;
  platform::Timer debounce_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
