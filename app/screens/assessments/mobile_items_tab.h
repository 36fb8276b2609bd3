#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/details_content_rules.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class DamageItem;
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
  // A line item's details action.
  std::function<void(const std::shared_ptr<LineItem>&)> onShowLineItemDetails;
};

// The mobile Items page ("mobile_items_tab"): a centred ring until the assessment id is known; then, in one scroll,
// the "Damage Items" of every image by group ("mobile_damage_items", a group's tag "mobile_damage_tag_<id>"; while
// loading a ring, after a failure "Error loading damage items: <error>", with no groups "No damage items found"), the
// compact totals header ("mobile_items_total_header", 46 high, 60 with a before-margin figure) when there are items
// and the list is no table, pinned at the top ("mobile_items_pinned_slot") once its place ("mobile_items_header_slot")
// has scrolled away, and the line items ("mobile_line_items_list", a row "mobile_line_item_row_<id>"; empty:
// "No line items yet" / "Use the chat to generate line items"). The damage tags and the list are named stand-ins
// until their views land. Reads the tree, the damage items by group and the display preferences; the header is
// rebuilt only when one of its figures changed. Main loop only; `container` outlives it.
class MobileItemsTab : public Gtk::Box {
 public:
  MobileItemsTab(platform::ProviderContainer& container, MobileItemsTabInputs inputs);
  ~MobileItemsTab() override;

  void bind(MobileItemsTabInputs inputs);
  // How many times the pinned header was made.
  [[nodiscard]] int headerBuilds() const { return headerBuilds_; }

 private:
  void bindProviders();
  void scheduleBuild();
  void build();
  [[nodiscard]] Gtk::Widget* buildDamageSection();
  [[nodiscard]] Gtk::Widget* buildLineItems(const std::vector<std::shared_ptr<LineItem>>& roots);
  // Moves the header over the scroll while its place has scrolled out of sight, and back into its place after.
  void placeHeader(Gtk::ScrolledWindow* scroll);

  platform::ProviderContainer& container_;
  MobileItemsTabInputs inputs_;
  std::optional<std::string> boundId_;
  bool buildPending_ = false;
  int headerBuilds_ = 0;
  std::optional<LineItemTotalBarInputs> headerShown_;
  Gtk::Widget* header_ = nullptr;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  Gtk::Box* headerSlot_ = nullptr;
  Gtk::Box* pinnedSlot_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
