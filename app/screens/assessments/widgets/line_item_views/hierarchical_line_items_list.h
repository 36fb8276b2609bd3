#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_bulk_action_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_rail.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_sheet.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_context.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_table_mode.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_wrap_row.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "app/screens/assessments/widgets/line_item_views/review_progress_header.h"
#include "app/services/line_items/hierarchical_line_items_list_state.h"
#include "app/services/line_items/line_item_tag.h"
#include "app/services/review_mode/review_list_rules.h"
#include "app/widgets/email/mailbox_compose_dialog.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/frame_animation.h"
#include "shared/src/widgets/recycling_row_list.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class ReviewActionHost;

struct HierarchicalLineItemsListOptions {
  bool readOnly = false;
  bool allowSelectionWhenReadOnly = false;
  // The empty state's texts; none: "No line items yet" and its subtitle.
  std::optional<std::string> emptyTitle;
  std::optional<std::string> emptySubtitle;
  // The row actions; a missing one leaves its control out.
  LineItemAction onEdit;
  LineItemAction onCreateChild;
  LineItemAction onDelete;
  // Without one, "Details" shows the item read-only in a dialog over the list.
  LineItemAction onDetails;
  // A tap on a card that shows no children of its own; given (or for a writable list of an assessment) the tap first
  // makes the card the chat's selection. Otherwise such a card takes no tap.
  LineItemAction onTap;
  // Opens the measurement links of an item linked to measurements (the measurement-links dialog, from a folder
  // above this one); given, such a row shows a ruler ("line_item_ruler_<id>") whose tooltip lists its links.
  std::function<platform::Future<void>(Gtk::Widget& context, const std::shared_ptr<LineItem>& item)>
      onShowMeasurementLinks;
  // The tender workspace's lists follow the tender's highlighted items and scroll requests (its
  // tenderAssessmentControllerProvider); no other list reads the tender state, as reading it opens a tender.
  bool followsTender = false;
  // The owner reloads its items after a drop or a move (also after a failed one) and after a bulk delete; without
  // `onItemsDeleted` the selection cannot be deleted. `deleteLineItems` replaces the list's own DELETEs.
  std::function<void()> onLineItemsChanged;
  std::function<void()> onItemsDeleted;
  std::function<platform::Future<void>(std::vector<std::string> ids)> deleteLineItems;
  // After a quote request, or a customer quote, was made from the selection.
  std::function<void()> onRequestQuote;
  std::function<void()> onSendToCustomer;
  // "Attach from my files" in the customer quote's e-mail (the file picker dialog, from a folder above this one).
  MailboxLibraryFilePicker pickLibraryFiles;
  // The total line under the rows (outside the table view, while items are present), over the items before any
  // filter; the owner's figures replace the sums outside review mode.
  bool showTotals = false;
  std::optional<double> taxRate;
  std::optional<std::string> taxName;  // none: "GST"
  std::optional<double> totalCost;
  std::optional<double> totalCostBeforeMargin;
  // Laid out inside the nearest scrolled window above it at its estimated full height, binding the rows that window
  // shows; it has no outline rail, and the active outline node does not follow the scroll position.
  bool embedded = false;
  // The table mode, offered only with it on a writable list, edits cells in place through the assessment's
  // LineItemEditor and says so by these toasts.
  std::optional<LineItemSaveToasts> saves;
  std::optional<std::string> unitSystem;  // the table's unit suggestions
};

// The line items of one assessment as a tree of cards and group headers: only the rows in view are made and bound
// (a RecyclingRowList), parents open and shut, items are ticked for the chat, and the controls bar filters by
// tags and warnings, moves the expand level and switches the display preferences. From 900 px of width the outline
// rail stands beside the rows (while the outline is shown), below it a button opens the outline in a sheet. The
// active outline node follows the scroll position, one resolution per frame; choosing a node scrolls its row to
// 5 % below the top. The owner hands it the items; the ticks go to the chat panel under the assessment id, and an id
// the chat drops is unticked. The display preferences are shared by every list. Rows register with rowContexts() while
// bound. Embedded (an option), it scrolls with its owner instead of by itself. Main loop only.
class HierarchicalLineItemsList : public Gtk::Box, private RecyclingRowSource {
 public:
  HierarchicalLineItemsList(platform::ProviderContainer& container, std::string assessmentId,
                            HierarchicalLineItemsListOptions options = {});
  ~HierarchicalLineItemsList() override;

  // The assessment's root items (assessmentLineItemsProvider's tree), each time they change.
  void setLineItems(HierarchicalLineItemsListState::Items items);

  // The highlighted items (the tender's, or the selected damage item's): cards edged in `color` (none: the accent),
  // and a new token with highlights scrolls the first of them to the middle over 400 ms, once (0 asks no scroll).
  void setHighlights(std::set<std::string> highlights, std::int64_t scrollToken,
                     std::optional<Color> color = std::nullopt);
  [[nodiscard]] const std::set<std::string>& highlights() const { return highlights_; }
  // Replaces the card tap of the options (a host whose taps differ by its width).
  void setTapAction(LineItemAction onTap);

  [[nodiscard]] HierarchicalLineItemsListState& state() { return state_; }
  [[nodiscard]] const std::vector<LineItemVisibleRow>& rows() const { return rows_; }
  [[nodiscard]] RecyclingRowList& rowList() { return rowList_; }
  [[nodiscard]] OutlineLevelControls& levelControls() { return levels_; }
  [[nodiscard]] LineItemBulkActionBar& bulkBar() { return bulkBar_; }
  [[nodiscard]] LineItemTotalBar& totalBar() { return totalBar_; }
  [[nodiscard]] Gtk::ToggleButton& reviewToggle() { return review_; }
  [[nodiscard]] ReviewProgressHeader& reviewHeader() { return reviewHeader_; }
  [[nodiscard]] const ReviewModeLayout& reviewLayout() const { return reviewLayout_; }
  [[nodiscard]] Gtk::ScrolledWindow& scroller() { return scroller_; }
  [[nodiscard]] const LineItemRowContexts& rowContexts() const { return contexts_; }
  // The index of the first row that shows the item itself (not as a dependency), or none.
  [[nodiscard]] std::optional<std::size_t> rowIndexOf(const std::string& id) const;
  [[nodiscard]] bool outlineRailShown() const;
  [[nodiscard]] bool controlsWide() const { return controlsWide_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  // Rows that can be dragged wrap their card or header in a LineItemDraggableRow.
  enum Kind { kCard = 0, kGroup = 1, kBanner = 2, kDraggableCard = 3, kDraggableGroup = 4 };

  [[nodiscard]] int kindOf(std::size_t index) const override;
  [[nodiscard]] std::string keyOf(std::size_t index) const override;
  [[nodiscard]] std::string contentOf(std::size_t index) const override;
  [[nodiscard]] std::unique_ptr<Gtk::Widget> create(int kind) override;
  void bind(Gtk::Widget& widget, std::size_t index) override;
  void unbind(Gtk::Widget& widget, std::size_t index) override;
  [[nodiscard]] int estimateHeight(std::size_t index, int width) const override;
  [[nodiscard]] bool makesWidgetsAhead() const override { return true; }

  void rebuild();
  void bindBulkBar();
  // Drag and drop exists while the list is writable and its rows can be ticked, on rows that show items themselves.
  [[nodiscard]] bool rowsDraggable() const;
  void bindDrag(LineItemDraggableRow& row, const std::shared_ptr<LineItem>& item, bool touch);
  // The grid's row wrapper: its rows drag and take drops as the cards do; none while the rows cannot be dragged.
  [[nodiscard]] std::function<void(LineItemDraggableRow&, const LineItemTableRowData&)> tableRowWrapper();
  [[nodiscard]] std::unique_ptr<Gtk::Widget> holdWhileDragged(std::unique_ptr<LineItemDraggableRow> row);
  void bindTotals();
  // Review mode: the chip, the header, the current step's items in place of all, and after each frame the current
  // step kept on its group (or a neighbour) when the steps changed. Offered with an assessment to a writable list.
  void resolveReview();
  void bindReview();
  void bindReviewButton(Gtk::Widget& row, const LineItemVisibleRow& visible, LineItemRowInputs& inputs);
  // The approval button of `visible` in review mode; none outside it or for a row that is not approved on its own.
  [[nodiscard]] std::optional<ReviewApprovalButtonInputs> reviewButtonFor(const LineItemVisibleRow& visible);
  [[nodiscard]] std::string reviewKeyOf(const LineItemVisibleRow& row) const;
  void reconcileReviewAfterFrame();
  [[nodiscard]] std::shared_ptr<ReviewActionHost> reviewHost();
  [[nodiscard]] ReviewModeController& reviewController();
  // The items the list shows and totals: the current step's in review mode, else all.
  [[nodiscard]] const HierarchicalLineItemsListState::Items& currentItems() const;
  // Embedded: the bar rides in the nearest overlay above the owner's scrolled window, over its top edge and exactly as
  // wide, shown or hidden after the frame so that it follows the page's layout.
  void syncStickyBulkBar(bool visible);
  bool placeStickyBulkBar(Gtk::Widget* child, Gdk::Rectangle& place);
  void leaveStickyHost();
  // Runs a bulk action of the "Actions" menu by its value.
  void runBulkAction(const std::string& value);
  [[nodiscard]] std::shared_ptr<LineItemListActionHost> actionHost();
  // Embedded: follows the nearest scrolled window above it, or none.
  void embedInOwner();
  void bindRuler(Gtk::Widget& row, const std::shared_ptr<LineItem>& item, LineItemRowInputs& inputs);
  void bindControls();
  void bindOutline();
  void placeControls();
  void openTagPicker();
  [[nodiscard]] static platform::Future<void> pickTags(HierarchicalLineItemsList* list,
                                                       platform::CancellationToken owner);
  void onScrolled();
  // Runs once after the next painted frame, while the list is still shown.
  void afterNextFrame(std::function<void()> run);
  // Over 300 ms for a jump (which it settles), 400 ms for a scroll request.
  void scrollToRow(const std::string& id, double alignment, bool settlesJump);
  void stepScroll(double progress);

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  HierarchicalLineItemsListOptions options_;
  HierarchicalLineItemsListState state_;
  HierarchicalLineItemsListState::Items items_;
  std::vector<LineItemVisibleRow> rows_;
  std::unordered_map<std::string, std::size_t> rowIndexById_;
  std::vector<LineItemOutlineNode> outline_;
  // Kept from the last change of the items or the filters.
  bool itemsChanged_ = true;
  std::optional<HierarchicalLineItemsListState::Items> displayRoots_;
  bool filteredWarningsOnly_ = false;
  std::vector<std::string> filteredTagKeys_;
  std::vector<LineItemTag> presentTags_;
  bool anyWarning_ = false;
  std::set<std::string> highlights_;
  std::optional<Color> highlightColor_;
  std::string revision_;  // the display inputs every row key carries
  LineItemRowContexts contexts_;
  bool showMarkup_ = false;
  bool showPreMargin_ = true;
  bool showOutline_ = true;
  // Narrow until the first allocation says otherwise, so the list asks no more width than a narrow one.
  bool railFits_ = false;
  bool controlsWide_ = false;
  // Under 600 px the rows take the touch drop zones and carry their handle inside.
  bool touchRows_ = false;
  bool inRebuild_ = false;
  bool activeOnly_ = false;

  // Computed only while review mode is on: off, every change of the items would pay for steps nobody reads.
  std::shared_ptr<const ReviewSteps> reviewSteps_ = std::make_shared<ReviewSteps>();
  bool reviewStepsStale_ = true;
  std::shared_ptr<const ReviewSteps> lastReviewSteps_;
  ReviewModeState reviewState_;
  ReviewModeLayout reviewLayout_;
  std::string shownReview_;  // the step the display roots were filtered for, "" outside review mode
  bool reconcileScheduled_ = false;

  LineItemBulkActionBar bulkBar_;
  Gtk::Box controlsBar_;
  LineItemWrapRow controls_;
  Gtk::Button tagFilter_;
  Gtk::ToggleButton warnings_;
  OutlineLevelControls levels_;
  Gtk::Button outlineToggle_;
  LineItemOutlineSheetButton outlineSheet_;
  Gtk::ToggleButton review_;
  Gtk::ToggleButton displayMode_;
  Gtk::ToggleButton markup_;
  Gtk::ToggleButton preMargin_;
  ReviewProgressHeader reviewHeader_;
  Gtk::Box body_;
  LineItemOutlineRail rail_;
  Gtk::Box empty_;
  Gtk::Label emptyTitle_;
  Gtk::Label emptySubtitle_;
  Gtk::ScrolledWindow scroller_;
  RecyclingRowList rowList_;
  LineItemTotalBar totalBar_;

  std::vector<std::function<void()>> afterFrame_;
  guint frameTick_ = 0;
  double scrollFrom_ = 0;
  std::string scrollTarget_;
  double scrollAlignment_ = 0;
  bool scrollSettlesJump_ = false;
  int estimatedJumps_ = 0;
  FrameAnimation jumpAnimation_;
  FrameAnimation requestAnimation_;
  FrameAnimation* scrollAnimation_ = &jumpAnimation_;

  Gtk::Widget* owner_ = nullptr;  // the scrolled window the embedded list follows
  Gtk::Overlay* stickyHost_ = nullptr;
  sigc::connection stickyPlacement_;
  platform::ProviderSubscription chat_;
  platform::ProviderSubscription tender_;
  platform::ProviderSubscription reviewSubscription_;
  platform::ProviderSubscription preferences_[4];
  LineItemTableMode tableMode_{body_};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
