#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/details_content_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/processing_status.h"

namespace Gtk {
class Button;
class Label;
class ScrolledWindow;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentImage;
class DamageItem;
class HierarchicalLineItemsList;
class LineItem;
class LineItemTotalBar;

// What the Details page's main column is given; absent actions offer nothing.
struct MainContentInputs {
  std::string assessmentId;
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::shared_ptr<AssessmentImage> selectedImage;
  std::vector<std::shared_ptr<DamageItem>> damageItems;
  std::shared_ptr<DamageItem> selectedDamageItem;
  std::optional<std::string> title;
  bool isProcessing = false;
  // A snapshot: the list offers no edits.
  bool readOnly = false;
  std::optional<std::string> unitSystem;
  EffectiveTax tax;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagSelected;
  std::function<void(const std::shared_ptr<AssessmentImage>&)> onImageSelected;
  std::function<void(const std::shared_ptr<LineItem>&)> onLineItemSelected;
  std::function<void(SelectionType)> onSelectionTypeChanged;
  // Receives the view's exit-box-mode operation once, after its first frame.
  std::function<void(std::function<void()>)> onRegisterExitBoxMode;
  std::function<platform::Future<void>(const std::shared_ptr<LineItem>&)> onDeleteLineItem;
  // Present: the items may be edited (and listed as a table when the display mode asks).
  std::function<platform::Future<void>(const std::shared_ptr<LineItem>&, const Json&)> onUpdateLineItem;
  // A box drawn on the image in box mode, as the viewer reports it.
  std::function<void(const Json&)> onNewDamageBox;
  // A new top-level item from "Add"; present: "Add" offers it.
  std::function<platform::Future<void>(LineItem)> onAddLineItem;
  // A new item under a listed one, from a row's "Add subline"; present (and not read-only): the rows offer it.
  std::function<platform::Future<void>(LineItem, std::shared_ptr<LineItem>)> onAddChildLineItem;
  // The viewer's authenticity button.
  std::function<void()> onVerifyImage;
  // A box the viewer moved or resized.
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageItemChanged;
  // A chip's details, edit and delete icons, called with the chip's damage item.
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagDetails;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagEdit;
  std::function<void(const std::shared_ptr<DamageItem>&)> onDamageTagDelete;
  // A customer quote, or a quote request, was made from the list's selection.
  std::function<void()> onCustomerQuoteCreated;
  std::function<void()> onQuoteRequested;
};

// The main column of the Details page ("main_content") for the selected image: a header with the title
// ("main_content_title"), "Processing..." while analysed, the box toggle ("main_content_box_toggle", "Add Damage
// Box" / "Exit Box Mode") and "Maximize"; a scroll area with the image viewer 600 pixels high ("image_viewer"), the
// damage chips ("damage_tag_row", a DamageTags over the damage items: chip "damage_tag_<index>" in tag order, its
// icons "damage_tag_<index>_details", "_edit" and "_delete") and the "Scope of Works (n)" card
// ("scope_of_works_title", its "Add" "scope_of_works_add", which opens "Add New Line Item") with the visible items
// in a HierarchicalLineItemsList embedded in the scroll area (a ruler opens an item's measurement links; a row's
// "Edit" opens "Edit Line Item" and its "Add subline" "Add New Line Item" under it, both in the assessment's unit
// system); and below it the totals bar
// ("main_content_total_bar") where the rules allow.
// "Maximize" ("main_content_maximize") opens EnlargedMainContentDialog over the window; the view closes it when it
// goes.
//
// Reads the assessment's line-item tree and the display preferences, and rebuilds when they change or it is bound
// again; its own state is the box mode, kept across binds. The list is made once and moved into each build, so its
// expansion and ticks survive; it is made again only when its actions change (read-only, delete offered or not).
// Destroyed, it does nothing more: its deferred selection is dropped and the exit-box-mode operation it registered
// does nothing. Main loop only; `container` outlives it.
class MainContent : public Gtk::Box {
 public:
  MainContent(platform::ProviderContainer& container, MainContentInputs inputs);
  ~MainContent() override;

  void bind(MainContentInputs inputs);
  [[nodiscard]] const MainContentInputs& inputs() const { return inputs_; }
  [[nodiscard]] bool boxMode() const { return boxMode_; }
  // The top-level items listed, as of the last build.
  [[nodiscard]] const std::vector<std::shared_ptr<LineItem>>& visibleItems() const { return visible_; }
  [[nodiscard]] HierarchicalLineItemsList& lineItemsList() { return *list_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void scheduleBuild();
  void build();
  // Each build makes a new scroll area: it is brought back to where the last one stood once its content is tall
  // enough, unless the user scrolls first.
  void keepScrollPosition(Gtk::ScrolledWindow& scroll);
  [[nodiscard]] Gtk::Widget* buildHeader();
  [[nodiscard]] Gtk::Widget* buildViewer();
  [[nodiscard]] Gtk::Widget* buildTags();
  [[nodiscard]] Gtk::Widget* buildScopeOfWorks();
  // The list for the current actions, handed the visible items when they changed; out of the last build's card.
  void prepareList();
  void setBoxMode(bool on);
  void registerExitBoxMode();
  // "Maximize": the enlarged view over the window; when it closes, this view's exit-box-mode operation is the
  // screen's again.
  void openEnlarged();
  [[nodiscard]] static platform::Future<void> showEnlarged(MainContent& self, platform::CancellationToken token);
  void handleDamageTagSelection(const std::shared_ptr<DamageItem>& tag);
  void selectLineItemDeferred(const std::shared_ptr<LineItem>& item);
  void deleteLineItem(const std::shared_ptr<LineItem>& item);
  // "Add New Line Item", under `parent` when given; the item goes to the owner while this view lives.
  void addLineItem(std::shared_ptr<LineItem> parent);
  void editLineItem(const std::shared_ptr<LineItem>& item);

  platform::ProviderContainer& container_;
  MainContentInputs inputs_;
  bool boxMode_ = false;
  bool registered_ = false;
  bool buildPending_ = false;
  // The width class the last build laid the totals out for; none before the view was in a window.
  std::optional<bool> builtMobile_;
  Gtk::ScrolledWindow* scroll_ = nullptr;
  double keptScrollTop_ = 0;
  bool restoringScroll_ = false;
  bool settingScroll_ = false;
  // Closes the enlarged view while it is open.
  std::function<void()> closeEnlarged_;
  std::vector<std::shared_ptr<LineItem>> visible_;
  std::unique_ptr<HierarchicalLineItemsList> list_;
  bool listReadOnly_ = false;
  bool listDeletes_ = false;
  bool listEdits_ = false;
  bool listAddsChildren_ = false;
  // The items the list was last handed.
  std::vector<std::shared_ptr<LineItem>> listed_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
