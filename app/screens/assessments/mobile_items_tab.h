#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/details_content_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class DamageItem;
class HierarchicalLineItemsList;
class LineItem;

}  // namespace tessarel

namespace Gtk {
class ScrolledWindow;
}

namespace tessarel {

// What the mobile Items page is given; absent actions offer nothing.
struct MobileItemsTabInputs {
  std::optional<std::string> assessmentId;
  bool isSnapshot = false;
  EffectiveTax tax;
  std::optional<std::string> unitSystem;
  // A damage tag was tapped: the damage item of its group.
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageItemTapped;
  // A damage tag's edit icon, with the tag's damage item and the items of its group; absent in a snapshot.
  std::function<void(const std::shared_ptr<DamageItem>&, const std::vector<std::shared_ptr<DamageItem>>&)>
      onEditDamageItem;
  // A line item's details action.
  std::function<void(const std::shared_ptr<LineItem>&)> onShowLineItemDetails;
  std::function<platform::Future<void>(const std::shared_ptr<LineItem>&)> onDeleteLineItem;
  // A row's edit and "Add subline"; absent in a snapshot.
  std::function<void(const std::shared_ptr<LineItem>&)> onEditLineItem;
  std::function<void(const std::shared_ptr<LineItem>&)> onAddChildLineItem;
  // After a quote request, or a customer quote, was made from the list's selection.
  std::function<void()> onRequestQuote;
  std::function<void()> onSendToCustomer;
};

// The mobile Items page ("mobile_items_tab"): a centred ring until the assessment id is known; then, in one scroll,
// the "Damage Items" of every image by group ("mobile_damage_items": per group its label and a DamageTags row,
// "mobile_damage_group_<n>", whose tags open the item and whose edit icons edit it; while loading a ring, after a
// failure "Error loading damage items: <error>", with no groups "No damage items found"), the compact totals header
// ("mobile_items_total_header", 46 high, 60 with a before-margin figure) when there are items and the list is no
// table, pinned at the top ("mobile_items_pinned_slot") once its place ("mobile_items_header_slot") has scrolled
// away, and the line items in an embedded HierarchicalLineItemsList ("mobile_line_items_list"; empty: "No line items
// yet" / "Use the chat to generate line items") with its details, delete, edit, add-child, table and quote actions.
// Reads the tree, the damage items by group and the display preferences; the scroll and the list stay across
// rebuilds (the list is made again only when its read-only state, tax, unit system or table mode change), and the
// header is rebuilt only when one of its figures changed. Main loop only; `container` outlives it.
class MobileItemsTab : public Gtk::Box {
 public:
  MobileItemsTab(platform::ProviderContainer& container, MobileItemsTabInputs inputs);
  ~MobileItemsTab() override;

  void bind(MobileItemsTabInputs inputs);
  // How many times the pinned header was made.
  [[nodiscard]] int headerBuilds() const { return headerBuilds_; }
  // Null until the assessment id is known.
  [[nodiscard]] HierarchicalLineItemsList* lineItemsList() const { return list_; }

 private:
  // What the list is made with; another one makes it again.
  struct ListKey {
    bool readOnly = false;
    EffectiveTax tax;
    std::optional<std::string> unitSystem;
    bool tableMode = false;

    bool operator==(const ListKey&) const = default;
  };

  void bindProviders();
  void scheduleBuild();
  void build();
  void buildFrame();
  [[nodiscard]] Gtk::Widget* buildDamageSection();
  void prepareList(const std::vector<std::shared_ptr<LineItem>>& roots, const ListKey& key);
  // Moves the header over the scroll while its place has scrolled out of sight, and back into its place after.
  void placeHeader();

  platform::ProviderContainer& container_;
  MobileItemsTabInputs inputs_;
  std::optional<std::string> boundId_;
  bool buildPending_ = false;
  int headerBuilds_ = 0;
  std::optional<LineItemTotalBarInputs> headerShown_;
  Gtk::Widget* header_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  Gtk::Box* damageSlot_ = nullptr;
  Gtk::Box* headerSlot_ = nullptr;
  Gtk::Box* listSlot_ = nullptr;
  Gtk::Box* pinnedSlot_ = nullptr;
  HierarchicalLineItemsList* list_ = nullptr;
  std::optional<ListKey> listKey_;
  std::vector<std::shared_ptr<LineItem>> listed_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
