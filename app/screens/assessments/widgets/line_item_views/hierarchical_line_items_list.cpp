/*
 * Shows a tree of line items as recycled rows or as a table, surrounded by filter chips, an
 * outline, review steps, bulk actions and a total. New items, state changes and preference changes
 * lead to rebuild(), which works out the visible rows, binds the surrounding bars and then gives
 * rowList_ its row count. The row callbacks (kindOf, keyOf, contentOf, create, bind, unbind) read
 * rows_ by index, so they depend on the last rebuild. Asynchronous work is spawned on scope_,
 * which the destructor cancels first, and reaches the list through hosts that report whether it is
 * still shown. Scrolling feeds the active outline node, and choosing a node scrolls back to its
 * row.
 */
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"

#include <gtkmm/separator.h>
#include <gtkmm/viewport.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_details_view.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_group_header.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_move_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_tag_picker_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/review_approval_button.h"
#include "app/screens/assessments/widgets/line_item_views/review_outline_spec.h"
#include "app/services/line_items/line_item_citations.h"
#include "app/services/line_items/line_item_list_actions.h"
#include "app/services/line_items/line_item_list_filters.h"
#include "app/services/line_items/line_item_list_totals.h"
#include "app/services/line_items/line_item_outline.h"
#include "app/services/line_items/line_item_outline_navigation.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/services/providers/line_item_editor.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/services/review_mode/review_actions.h"
#include "app/widgets/shared/create_customer_quote_dialog.h"
#include "app/widgets/shared/create_quote_request_dialog.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The "Dependencies (n)" line above an item's dependency rows.
class DependencyBanner : public Gtk::Box {
 public:
  DependencyBanner() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
    label_.set_xalign(0);
    label_.set_margin_top(6);
    label_.set_margin_bottom(4);
    pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
    show_all();
  }
  void bind(const LineItem& item, int level) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    set_name("line_item_dependencies_" + item.id.value_or(""));
    // The indent grows by 16 px a level from a base of 16: level 0 starts at 16, level 2 at 48.
    label_.set_margin_start(16 + 16 * level);
    label_.set_markup(styledText("Dependencies (" + std::to_string(item.dependencyLineItems.size()) + ")",
                                 theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant));
  }

 private:
  Gtk::Label label_;
};

// The ruler a row of an item linked to measurements shows at its end; the row view holds it as its trailing view.
struct RowRuler {
  // The button is built once and serves whichever item its row is bound to. `clicked` keeps the
  // current item's handler so that bindRuler() can drop it before connecting the next.
  RowRuler() {
    button.set_relief(Gtk::RELIEF_NONE);
    button.set_valign(Gtk::ALIGN_CENTER);
    button.set_focus_on_click(false);
    button.add(*makeMaterialIcon("straighten", 16));
    button.show_all();
  }
  Gtk::Button button;
  sigc::connection clicked;
};

// The approval button a row shows in review mode, held by the row as its review view.
struct RowReview {
  ReviewApprovalButton approval;
};

// The two extra bases are found by dynamic_cast in bindRuler() and bindReviewButton(). They follow
// the widget base, so their buttons are destroyed before the card that may hold them.
class ListCard : public LineItemCard, public RowRuler, public RowReview {
 public:
  using LineItemCard::LineItemCard;
};

class ListGroupHeader : public LineItemGroupHeader, public RowRuler, public RowReview {};

// A card or header that can be dragged: the draggable row owns it.
class DraggableSlot : public LineItemDraggableRow {
 public:
  explicit DraggableSlot(std::unique_ptr<Gtk::Widget> inner) : inner_(std::move(inner)) { setChild(*inner_); }
  // With touch rows bind() lends the drag handle to the inner row. A destructor's body runs before
  // its members go, so the handle is taken back while that row still exists.
  ~DraggableSlot() override { returnHandleToLane(); }

  [[nodiscard]] Gtk::Widget& inner() { return *inner_; }

 private:
  std::unique_ptr<Gtk::Widget> inner_;
};

// Gives the row inside a draggable slot, or the widget itself for the other kinds. bind() casts
// the result to the concrete row type, so it must not be handed the slot.
Gtk::Widget& rowOf(Gtk::Widget& widget) {
  auto* slot = dynamic_cast<DraggableSlot*>(&widget);
  return slot ? slot->inner() : widget;
}

// Items without an id share the empty string and cannot be told apart by the maps and keys built
// from it.
std::string idOf(const LineItem& item) { return item.id.value_or(""); }

// The customer quote dialog's answer as the list's actions read it.
platform::Future<std::optional<LineItemCustomerQuoteResult>> customerQuoteMade(
    platform::Future<std::optional<CustomerQuoteDialogResult>> asking) {
  const std::optional<CustomerQuoteDialogResult> made = co_await asking;
  // None means that the dialog gave no result. A result whose mail was neither sent, scheduled nor
  // saved as a draft still counts as made, with the outcome left at its default.
  if (!made) co_return std::nullopt;
  using Outcome = LineItemCustomerQuoteResult::MailOutcome;
  LineItemCustomerQuoteResult result;
  if (made->composeResult == MailboxComposeResult::sent) result.mailOutcome = Outcome::sent;
  if (made->composeResult == MailboxComposeResult::scheduled) result.mailOutcome = Outcome::scheduled;
  if (made->composeResult == MailboxComposeResult::draftSaved) result.mailOutcome = Outcome::draftSaved;
  co_return result;
}

// The list as its drops, moves and bulk actions see it: shown until its scope is cancelled, after which nothing of it
// is touched. It keeps copies of the owner's callbacks.
class ListActionHost : public LineItemListActionHost {
 public:
  // The list and its state are held by reference, while the callbacks and the id are copies. An
  // action that is under way therefore keeps the callbacks it began with, even if the list goes.
  ListActionHost(Gtk::Widget& list, HierarchicalLineItemsListState& state, platform::ProviderContainer& container,
                 std::string assessmentId, const HierarchicalLineItemsListOptions& options,
                 platform::CancellationToken owner)
      : list_(list),
        state_(state),
        container_(container),
        assessmentId_(std::move(assessmentId)),
        deleteLineItems_(options.deleteLineItems),
        onLineItemsChanged_(options.onLineItemsChanged),
        onItemsDeleted_(options.onItemsDeleted),
        onRequestQuote_(options.onRequestQuote),
        onSendToCustomer_(options.onSendToCustomer),
        pickLibraryFiles_(options.pickLibraryFiles),
        owner_(std::move(owner)) {}

  // To be asked after each wait and before the other methods: those use list_ and state_, which
  // are gone once the scope is cancelled.
  bool isShown() const override { return !owner_.isCancelled(); }
  HierarchicalLineItemsListState& state() override { return state_; }
  platform::ProviderContainer& container() override { return container_; }
  void showSuccessToast(const std::string& message) override { tessarel::showSuccessToast(list_, message); }
  void showWarningToast(const std::string& message) override { tessarel::showWarningToast(list_, message); }
  void showErrorToast(const std::string& message) override { tessarel::showErrorToast(list_, message); }
  void showInfoToast(const std::string& message) override { tessarel::showInfoToast(list_, message); }
  platform::Future<bool> confirmDelete(std::string title, std::string message) override {
    return confirm(list_, {.title = std::move(title),
                           .message = std::move(message),
                           .confirmLabel = "Delete",
                           .filledConfirm = true,
                           .name = "line_items_delete_confirmation"});
  }
  platform::Future<std::optional<std::shared_ptr<LineItem>>> pickMoveTarget(std::vector<LineItemMoveTarget> targets,
                                                                            int selectedCount) override {
    return showLineItemMoveDialog(list_, std::move(targets), selectedCount);
  }
  std::optional<platform::Future<void>> deleteLineItems(std::vector<std::string> ids) override {
    // None tells the caller that the owner supplied no way to delete. That differs from a future,
    // which it can await.
    if (!deleteLineItems_) return std::nullopt;
    return deleteLineItems_(std::move(ids));
  }
  void lineItemsChanged() override {
    if (onLineItemsChanged_) onLineItemsChanged_();
  }
  void itemsDeleted() override {
    if (onItemsDeleted_) onItemsDeleted_();
  }
  platform::Future<std::optional<LineItemCustomerQuoteResult>> sendToCustomer(std::vector<std::string> ids) override {
    return customerQuoteMade(CreateCustomerQuoteDialog::show(list_, container_, state_.lineItems(), assessmentId_,
                                                             std::move(ids), pickLibraryFiles_));
  }
  platform::Future<bool> requestQuote(std::vector<std::string> ids) override {
    return quoteRequestMade(
        CreateQuoteRequestDialog::show(list_, container_, state_.lineItems(), assessmentId_, std::move(ids)));
  }
  void sentToCustomer() override {
    if (onSendToCustomer_) onSendToCustomer_();
  }
  void quoteRequested() override {
    if (onRequestQuote_) onRequestQuote_();
  }

 private:
  Gtk::Widget& list_;
  HierarchicalLineItemsListState& state_;
  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::function<platform::Future<void>(std::vector<std::string>)> deleteLineItems_;
  std::function<void()> onLineItemsChanged_;
  std::function<void()> onItemsDeleted_;
  std::function<void()> onRequestQuote_;
  std::function<void()> onSendToCustomer_;
  MailboxLibraryFilePicker pickLibraryFiles_;
  platform::CancellationToken owner_;
};

// The list as its review actions see it, shown until its scope is cancelled.
class ListReviewHost : public ReviewActionHost {
 public:
  // Holds the list by reference like the host above, so the same rule applies: isShown() comes
  // first after a wait.
  ListReviewHost(Gtk::Widget& list, platform::ProviderContainer& container, std::string assessmentId,
                 platform::CancellationToken owner)
      : list_(list), container_(container), assessmentId_(std::move(assessmentId)), owner_(std::move(owner)) {}

  bool isShown() const override { return !owner_.isCancelled(); }
  ReviewModeController& controller() override {
    return container_.notifier(reviewModeControllerProvider(assessmentId_));
  }
  platform::ProviderContainer& container() override { return container_; }
  void showErrorToast(const std::string& message) override { tessarel::showErrorToast(list_, message); }
  // Announces the change for this assessment and leaves the list's own items_ untouched; new items
  // enter through setLineItems().
  void refreshLineItems() override { notifyLineItemsChanged(container_, {.assessmentId = assessmentId_}); }

 private:
  Gtk::Widget& list_;
  platform::ProviderContainer& container_;
  std::string assessmentId_;
  platform::CancellationToken owner_;
};

// Decides two things in bind(): whether a row gets an expander, and whether a card can take a tap.
// Dependencies alone are enough, even without children.
bool hasOpenableContent(const LineItem& item) {
  return !item.childLineItems.empty() || !item.dependencyLineItems.empty();
}

}  // namespace

// state_ is initialised from options_, since the `options` parameter has been moved from by then.
// options_ must therefore stay ahead of state_ in the order of declaration. Within the body the
// widgets are built and packed before anything is subscribed to, because a subscription can call
// rebuild().
HierarchicalLineItemsList::HierarchicalLineItemsList(platform::ProviderContainer& container, std::string assessmentId,
                                                     HierarchicalLineItemsListOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      options_(std::move(options)),
      state_({.readOnly = options_.readOnly, .allowSelectionWhenReadOnly = options_.allowSelectionWhenReadOnly}),
      controlsBar_(Gtk::ORIENTATION_HORIZONTAL, 8),
      controls_(8, 6, Gtk::ALIGN_START),
      body_(Gtk::ORIENTATION_HORIZONTAL),
      rail_([this] { container_.notifier(lineItemShowOutlineProvider).set(false); }),
      empty_(Gtk::ORIENTATION_VERTICAL, 6),
      rowList_(*this),
      jumpAnimation_(*this, std::chrono::milliseconds(kOutlineJumpMilliseconds),
                     [this](double progress) { stepScroll(progress); }),
      requestAnimation_(*this, std::chrono::milliseconds(kScrollRequestMilliseconds),
                        [this](double progress) { stepScroll(progress); }) {
  set_name("hierarchical_line_items_list");
  controlsBar_.set_name("line_item_controls");
  controlsBar_.set_margin_start(8);
  controlsBar_.set_margin_end(8);
  controlsBar_.set_margin_top(6);
  controlsBar_.set_margin_bottom(6);
  tagFilter_.set_name("line_item_tag_filter");
  tagFilter_.signal_clicked().connect([this] { openTagPicker(); });
  warnings_.set_name("line_item_warnings_filter");
  warnings_.set_label("Warnings");
  warnings_.signal_toggled().connect([this] {
    // bindControls() sets the chip during a rebuild, which emits this signal too. The flag keeps
    // such a change from being written back as if the user had made it, and the comparison skips a
    // toggle that changes nothing.
    if (!inRebuild_ && warnings_.get_active() != state_.showWarningsOnly()) {
      state_.setShowWarningsOnly(warnings_.get_active());
    }
  });
  outlineToggle_.set_name("line_item_outline_toggle");
  outlineToggle_.signal_clicked().connect(
      [this] { container_.notifier(lineItemShowOutlineProvider).update([](bool& shown) { shown = !shown; }); });
  review_.set_name("review_mode_toggle");
  review_.set_label("Review");
  review_.set_tooltip_text("Review mode");
  review_.signal_toggled().connect([this] {
    // Any tap flips the assessment's review mode; the rebuild sets the chip from it.
    if (!inRebuild_) container_.notifier(reviewModeControllerProvider(assessmentId_)).toggle();
  });
  displayMode_.set_name("line_item_display_mode");
  displayMode_.signal_toggled().connect([this] {
    // The same guard as for the warnings chip: a toggle made by bindControls() must not set the
    // preference it was just read from.
    if (inRebuild_) return;
    container_.notifier(lineItemDisplayModeProvider)
        .set(displayMode_.get_active() ? LineItemDisplayMode::table : LineItemDisplayMode::cards);
  });
  markup_.set_name("margin_markup_toggle");
  markup_.signal_toggled().connect([this] {
    if (!inRebuild_) container_.notifier(lineItemShowMarkupProvider).set(markup_.get_active());
  });
  preMargin_.set_name("cost_before_margin_toggle");
  preMargin_.signal_toggled().connect([this] {
    if (!inRebuild_) container_.notifier(lineItemShowPreMarginCostProvider).set(preMargin_.get_active());
  });
  // The warnings chip is not in this list: placeControls() moves it between this wrapping group
  // and the end of the bar as the width changes.
  for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{
           &tagFilter_, &levels_, &outlineToggle_, &outlineSheet_, &review_, &displayMode_, &markup_, &preMargin_}) {
    controls_.append(*control);
  }
  // An embedded list does not pack the bar at all; syncStickyBulkBar() puts it into an overlay
  // above the owner's scrolled window.
  if (!options_.embedded) pack_start(bulkBar_, Gtk::PACK_SHRINK);
  bulkBar_.setSticky(options_.embedded);
  controlsBar_.pack_start(controls_, Gtk::PACK_EXPAND_WIDGET);
  controlsBar_.pack_end(warnings_, Gtk::PACK_SHRINK);
  pack_start(controlsBar_, Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), Gtk::PACK_SHRINK);
  pack_start(reviewHeader_, Gtk::PACK_SHRINK);

  empty_.set_name("line_items_empty_state");
  empty_.set_valign(Gtk::ALIGN_CENTER);
  emptyTitle_.set_name("line_items_empty_title");
  emptySubtitle_.set_name("line_items_empty_subtitle");
  emptySubtitle_.set_justify(Gtk::JUSTIFY_CENTER);
  empty_.pack_start(emptyTitle_, Gtk::PACK_SHRINK);
  empty_.pack_start(emptySubtitle_, Gtk::PACK_SHRINK);
  scroller_.set_name("line_items_scroller");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  rail_.set_hexpand(false);  // its tree would hand it the rows' share
  body_.pack_start(rail_, Gtk::PACK_SHRINK);
  // Embedded rows scroll in the owner's window, so they go straight into the body and the list's
  // own scroller stays unused and hidden.
  if (options_.embedded) {
    body_.pack_start(rowList_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    scroller_.add(rowList_);
    body_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  }
  body_.pack_start(empty_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(body_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(totalBar_, Gtk::PACK_SHRINK);
  show_all();
  // Shown or hidden by every rebuild alone.
  for (Gtk::Widget* held :
       std::initializer_list<Gtk::Widget*>{&tagFilter_, &warnings_, &levels_, &outlineToggle_, &outlineSheet_, &review_,
                                           &reviewHeader_, &rail_, &empty_, &emptySubtitle_, &scroller_, &rowList_}) {
    // Set after the show_all() above, which has to reach the children of these widgets once; a
    // widget that already carries the flag is skipped together with its children.
    held->set_no_show_all(true);
  }

  rowList_.scrollAdjustment()->signal_value_changed().connect([this] { onScrolled(); });
  state_.setOnRebuild([this] { rebuild(); });
  state_.setOnSelectionPublished([this](std::vector<std::string> ids) {
    container_.notifier(floatingChatPanelControllerProvider).setSelectedLineItemUidsForChat(assessmentId_, ids);
  });

  const auto reread = [this](const bool*, const bool&) { rebuild(); };
  preferences_[0] = container_.listen(lineItemDisplayModeProvider,
                                      [this](const LineItemDisplayMode*, const LineItemDisplayMode&) { rebuild(); });
  preferences_[1] = container_.listen(lineItemShowMarkupProvider, reread);
  preferences_[2] = container_.listen(lineItemShowPreMarginCostProvider, reread);
  preferences_[3] = container_.listen(lineItemShowOutlineProvider, reread);
  // The selection goes out to the chat panel through the callback above and is matched here
  // against what the panel still holds, so an id removed over there does not stay ticked in the
  // rows.
  chat_ = container_.listen(floatingChatPanelControllerProvider,
                            [this](const FloatingChatPanelState*, const FloatingChatPanelState& next) {
                              state_.pruneSelectionTo(next.selectedLineItemUidsFor(assessmentId_));
                            });
  // Without an assessment, or on a read-only list, reviewState_ keeps its initial value. The
  // current state is delivered at once, so this callback can already run a rebuild within the
  // constructor.
  if (!assessmentId_.empty() && !options_.readOnly) {
    reviewSubscription_ = container_.listenWithCurrent(reviewModeControllerProvider(assessmentId_),
                                                       [this](const ReviewModeState*, const ReviewModeState& next) {
                                                         reviewState_ = next;
                                                         rebuild();
                                                       });
  }
  if (options_.followsTender) {
    using Highlights = std::pair<std::set<std::string>, std::int64_t>;
    // Only the highlights and the scroll token are picked out of the tender's state, since
    // setHighlights() needs nothing else from it.
    tender_ = container_.selectWithCurrent(
        tenderAssessmentControllerProvider(assessmentId_),
        [](const TenderAssessmentState& tender) {
          return Highlights{tender.highlightedLineItemIds, tender.lineItemScrollToken};
        },
        [this](const Highlights*, const Highlights& next) { setHighlights(next.first, next.second); });
  }
  // Needed for lists that took neither of the two optional subscriptions above, whose first
  // rebuild this is.
  rebuild();
}

// The scope goes first, so that spawned work and its hosts see the list as gone before anything is
// taken apart. The subscriptions and the state's callbacks capture `this` and are cut before the
// members are destroyed.
HierarchicalLineItemsList::~HierarchicalLineItemsList() {
  scope_.cancel();
  // The bulk bar is a member but may sit in an overlay that belongs to someone else, so it has to
  // leave that overlay before it is destroyed.
  leaveStickyHost();
  chat_.close();
  tender_.close();
  reviewSubscription_.close();
  for (auto& preference : preferences_) preference.close();
  // gobj() is null when the GTK object is already gone, and then there is no widget left to remove
  // the callback from.
  if (frameTick_ && gobj()) remove_tick_callback(frameTick_);
  state_.setOnRebuild(nullptr);
  state_.setOnSelectionPublished(nullptr);
}

void HierarchicalLineItemsList::setLineItems(HierarchicalLineItemsListState::Items items) {
  items_ = std::move(items);
  // Raised before state_ gets the items: should that call lead into rebuild(), the pass already
  // sees them as new. The rebuild below then finds the flag down and reuses what was computed.
  itemsChanged_ = true;
  state_.setLineItems(items_);
  rebuild();
}

void HierarchicalLineItemsList::setHighlights(std::set<std::string> highlights, std::int64_t scrollToken,
                                              std::optional<Color> color) {
  // A token of 0 carries no scroll request, so with equal highlights and colour there is nothing
  // to do. Any other token goes on to state_, even when the highlights are the same.
  if (highlights == highlights_ && color == highlightColor_ && scrollToken == 0) return;
  highlights_ = std::move(highlights);
  highlightColor_ = color;
  const std::optional<std::string> target = state_.takeScrollRequest(scrollToken, highlights_);
  rebuild();
  if (!target) return;
  // Waits for a frame after the rebuild, so the rows it brought in can be laid out before the
  // scroll is aimed. The id is copied because `target` ends with this call.
  afterNextFrame([this, id = *target] { scrollToRow(id, kScrollRequestAlignment, false); });
}

void HierarchicalLineItemsList::setTapAction(LineItemAction onTap) {
  options_.onTap = std::move(onTap);
  rebuild();
}

// Brings rows and bars in line with items, filters, preferences and review state. The order
// matters: selection and review first, then the filtered roots, the rows made from them, the bars,
// and the row list at the end.
void HierarchicalLineItemsList::rebuild() {
  // Binding sets toggles and state whose handlers lead back here, and a nested pass would work on
  // half-updated rows.
  if (inRebuild_) return;
  if (activeOnly_) {
    // A scroll moved the active node alone: the shown rail marks it without binding every node again.
    if (rail_.get_visible() && !reviewLayout_.on) {
      rail_.select(state_.activeOutlineId());
    } else {
      bindOutline();
    }
    return;
  }
  inRebuild_ = true;
  // Read once for the whole pass, so that the row keys, the row binding and the totals cannot
  // disagree about a preference.
  showMarkup_ = container_.read(lineItemShowMarkupProvider);
  showPreMargin_ = container_.read(lineItemShowPreMarginCostProvider);
  showOutline_ = container_.read(lineItemShowOutlineProvider);
  state_.refreshSelectionStates();
  // What follows from the items and the filters alone is computed when one of them changes, not for every open,
  // tick or scroll.
  const bool filtersChanged = filteredWarningsOnly_ != state_.showWarningsOnly() ||
                              filteredTagKeys_ != state_.selectedTagKeys() || !displayRoots_;
  // The stale flag for the review steps has to be raised before resolveReview(), which recomputes
  // the steps by it.
  if (itemsChanged_) {
    presentTags_ = presentLineItemTags(items_);
    anyWarning_ = anyLineItemHasWarning(items_);
    reviewStepsStale_ = true;
  }
  resolveReview();
  // The bar sets a step apart from review mode being off, even for a step without an id: "s1"
  // gives "s1|", an empty id gives "|", and off gives an empty string.
  const std::string shownReview =
      reviewLayout_.on ? reviewSteps_->steps[reviewLayout_.stepIndex].id + "|" : std::string();
  const bool outlineChanged = itemsChanged_ || filtersChanged || shownReview != shownReview_;
  if (outlineChanged) {
    filteredWarningsOnly_ = state_.showWarningsOnly();
    filteredTagKeys_ = state_.selectedTagKeys();
    shownReview_ = shownReview;
    // With review on, currentItems() holds the shown step's items alone, so a change of step has
    // to refilter just as a change of items does.
    displayRoots_ = state_.displayRoots(currentItems());
    std::vector<std::string> nodeIds;
    if (reviewLayout_.on) {
      // The rail lists the steps; without a second step there is no outline at all.
      outline_ = reviewLayout_.showsOutline ? reviewSteps_->nodes : std::vector<LineItemOutlineNode>{};
      for (const ReviewStep& step : reviewSteps_->steps) nodeIds.push_back(step.id);
    } else {
      outline_ = buildLineItemOutline(*displayRoots_);
      for (const LineItemOutlineNode* node : flattenLineItemOutline(outline_)) nodeIds.push_back(node->id);
    }
    state_.setOutlineNodeIds(std::move(nodeIds));
  }
  itemsChanged_ = false;
  const HierarchicalLineItemsListState::Items& roots = *displayRoots_;
  rows_ = state_.visibleRows(roots);
  rowIndexById_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // A banner row carries the item it belongs to, and a dependency can repeat an item found
    // elsewhere. Leaving both out makes a jump by id land on the item's own row.
    if (!rows_[i].lineItem || rows_[i].isDependency || rows_[i].isDependencyBanner) continue;
    // emplace() keeps the first entry, so of several rows with one id the topmost is the one to
    // scroll to.
    rowIndexById_.emplace(idOf(*rows_[i].lineItem), i);
  }
  // Part of every row's key: a change here gives all rows new keys. Markup on, pre-margin cost off
  // and review on start it with "101", followed by a hash of the theme's primary colour.
  revision_ = std::to_string(showMarkup_) + std::to_string(showPreMargin_) + std::to_string(reviewLayout_.on) +
              std::to_string(std::hash<std::string>()(ThemeStyleProvider::currentTheme().colorScheme.primary.css()));

  const bool empty = rows_.empty();
  // Tells "nothing matches the filters" from "there are no items": this is true only when items
  // exist and a filter hides them all.
  const bool filteredEmpty = empty && !currentItems().empty() && state_.filterActive();
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  emptyTitle_.set_markup(styledText(filteredEmpty ? std::string(kLineItemsFilteredEmptyTitle)
                                                  : options_.emptyTitle.value_or(std::string(kLineItemsEmptyTitle)),
                                    theme.textTheme.titleMedium, theme.colorScheme.onSurface));
  emptySubtitle_.set_markup(styledText(options_.emptySubtitle.value_or(std::string(kLineItemsEmptySubtitle)),
                                       theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant));
  emptySubtitle_.set_visible(!filteredEmpty);
  empty_.set_visible(empty);
  // The table keeps pointers to rows_ and state_, so both are members refilled in place. The
  // result tells whether the table is on show, which hides the row list and its scroller below.
  const bool table = tableMode_.bind(
      {.tableMode = container_.read(lineItemDisplayModeProvider) == LineItemDisplayMode::table,
       .roots = roots,
       .rows = &rows_,
       .state = &state_,
       .options = {
           .saves = options_.saves ? container_.notifier(lineItemEditorProvider(assessmentId_)).queue() : nullptr,
           .saveToasts = options_.saves.value_or(LineItemSaveToasts{}),
           .unitSystem = options_.unitSystem,
           .readOnly = options_.readOnly,
           .showTotals = options_.showTotals,
           .showMarkup = showMarkup_,
           .showCostBeforeMargin = showPreMargin_,
           .taxRate = options_.taxRate,
           .taxName = options_.taxName,
           .rowWrapper = tableRowWrapper(),
           .onRegisterRowContext = [this](const std::string& id, Gtk::Widget& row) { contexts_.registerRow(id, row); },
           .onUnregisterRowContext = [this](const std::string& id,
                                            Gtk::Widget& row) { contexts_.unregisterRow(id, row); },
           .embedded = options_.embedded,
           .onToggleExpansion = [this](const std::string& id) { state_.toggleParentExpansion(id); },
           .onOpenDetails = options_.onDetails,
           .onEditInDialog = options_.onEdit,
           .onDelete = options_.onDelete},
       .reviewActionFor = [this](const LineItemVisibleRow& row) { return reviewButtonFor(row); }});
  rowList_.set_visible(!empty && !table);
  scroller_.set_visible(!empty && !options_.embedded && !table);
  bindControls();
  bindReview();
  bindBulkBar();
  bindTotals();
  bindOutline();
  inRebuild_ = false;
  // Comes last because the row callbacks read rows_, revision_ and reviewLayout_, which all have
  // to stem from the same pass.
  rowList_.setRowCount(rows_.size());
}

void HierarchicalLineItemsList::bindBulkBar() {
  const bool shown = state_.selectionEnabled() && state_.hasSelection();
  if (options_.embedded) {
    // A rebuild can run inside on_size_allocate(), where the widget tree should not change, so
    // moving the bar into the overlay waits for the frame to end. The bar's contents are still
    // bound right away below.
    platform::runAfterFrame(scope_, [this, shown] { syncStickyBulkBar(shown); });
  } else {
    bulkBar_.set_visible(shown);
  }
  if (!shown) return;
  bulkBar_.bind(
      state_.selectedIds().size(),
      lineItemBulkMenuEntries(options_.readOnly, !assessmentId_.empty(), options_.onItemsDeleted != nullptr),
      [this] { state_.clearSelection(); }, [this](const std::string& value) { runBulkAction(value); });
}

void HierarchicalLineItemsList::bindTotals() {
  const bool table = container_.read(lineItemDisplayModeProvider) == LineItemDisplayMode::table;
  // The table receives showTotals among its own options, so this bar is for the cards alone.
  const bool shown = options_.showTotals && !table && !currentItems().empty();
  totalBar_.set_visible(shown);
  if (!shown) return;
  // The owner's figures are for all items; a review step is summed from its own.
  const LineItemListTotals totals = lineItemListTotals(
      currentItems(), !reviewLayout_.on, {options_.totalCost, options_.totalCostBeforeMargin}, showPreMargin_);
  totalBar_.bind({.itemCount = totals.itemCount,
                  .total = totals.total,
                  .totalUnavailable = totals.totalUnavailable,
                  .taxRate = options_.taxRate,
                  .taxName = options_.taxName.value_or("GST"),
                  .beforeMarginTotal = totals.beforeMarginTotal,
                  .showMarkup = showMarkup_,
                  .style = LineItemTotalBarStyle::full});
}

// With review on this relies on resolveReview() having run: reviewSteps_ must be set and stepIndex
// must lie within its steps.
const HierarchicalLineItemsListState::Items& HierarchicalLineItemsList::currentItems() const {
  return reviewLayout_.on ? reviewSteps_->steps[reviewLayout_.stepIndex].items : items_;
}

void HierarchicalLineItemsList::resolveReview() {
  if (!reviewState_.enabled) {
    // Off, the layout reads only whether there is a step to offer, and every top-level item makes one.
    static const std::vector<ReviewStep> kSomeStep(1);
    static const std::vector<ReviewStep> kNoStep;
    // Null entries do not count, so a list of nothing but nulls offers no review.
    const bool anyItem = std::any_of(items_.begin(), items_.end(), [](const auto& item) { return item != nullptr; });
    reviewLayout_ =
        reviewModeLayout(!assessmentId_.empty(), options_.readOnly, reviewState_, anyItem ? kSomeStep : kNoStep);
    return;
  }
  // While review is off the flag just stays up, and the steps are computed on the first pass that
  // needs them, however often the items changed before.
  if (reviewStepsStale_) {
    // A new object is made instead of changing the old one: reconcileReviewAfterFrame() recognises
    // a refresh by the pointer, and handlers may still hold the former steps.
    reviewSteps_ = std::make_shared<const ReviewSteps>(computeReviewSteps(items_));
    reviewStepsStale_ = false;
  }
  reviewLayout_ = reviewModeLayout(!assessmentId_.empty(), options_.readOnly, reviewState_, reviewSteps_->steps);
}

ReviewModeController& HierarchicalLineItemsList::reviewController() {
  return container_.notifier(reviewModeControllerProvider(assessmentId_));
}

void HierarchicalLineItemsList::bindReview() {
  reviewHeader_.set_visible(reviewLayout_.on);
  if (!reviewLayout_.on) {
    // Switching review mode on again never reconciles against an old list.
    lastReviewSteps_.reset();
    return;
  }
  const std::vector<ReviewStep>& steps = reviewSteps_->steps;
  const ReviewStep& step = steps[reviewLayout_.stepIndex];
  ReviewProgressHeaderInputs header{.step = step,
                                    .stepIndex = reviewLayout_.stepIndex,
                                    .stepCount = steps.size(),
                                    .hasPrevious = reviewLayout_.hasPrevious,
                                    .hasNext = reviewLayout_.hasNext};
  // The steps are taken when the button is pressed: the items may have been refreshed since this bind.
  header.onPrevious = [this] { reviewController().previous(reviewSteps_->steps); };
  header.onNext = [this] {
    // The header shows the first step while none is current, and the controller's next would only make it current.
    ReviewModeController& controller = reviewController();
    const std::string& shownId = reviewSteps_->steps[reviewLayout_.stepIndex].id;
    if (controller.state().currentStepId != shownId) controller.goTo(shownId);
    controller.next(reviewSteps_->steps);
  };
  // `step` is captured by value, so the mark goes to the step the header showed, while the list of
  // steps is read at the press to find what comes next.
  header.onMarkReviewedAndNext = [this, step] {
    platform::spawn(scope_, markReviewedAndNextWithToast(reviewHost(), step, reviewSteps_->steps));
  };
  // Left empty when there is nothing to unmark.
  if (reviewLayout_.canUnmark) {
    header.onUnmark = [this, step] { platform::spawn(scope_, unmarkReviewedWithToast(reviewHost(), step)); };
  }
  reviewHeader_.bind(std::move(header));
  reconcileReviewAfterFrame();
}

// Compares the steps last seen with the present ones after a refresh of the items. The flag folds
// several rebuilds of one frame into a single run.
void HierarchicalLineItemsList::reconcileReviewAfterFrame() {
  if (reconcileScheduled_) return;
  reconcileScheduled_ = true;
  platform::runAfterFrame(scope_, [this] {
    // Lowered before the early return, or leaving review mode within the same frame would block
    // each later run.
    reconcileScheduled_ = false;
    if (!reviewLayout_.on) return;
    // The first run after switching on finds no earlier steps and merely remembers these. If steps
    // A are then replaced by B, the controller gets B and A; a further run with B finds the same
    // pointer and does nothing.
    std::shared_ptr<const ReviewSteps> previous = std::exchange(lastReviewSteps_, reviewSteps_);
    if (previous && previous != reviewSteps_)
      reviewController().reconcileAfterRefresh(reviewSteps_->steps, previous->steps);
  });
}

// Each action gets a host of its own, tied to the list's scope by its token.
std::shared_ptr<ReviewActionHost> HierarchicalLineItemsList::reviewHost() {
  return std::make_shared<ListReviewHost>(*this, container_, assessmentId_, scope_.token());
}

// The review part of a row's key, so that a changed approval gives the row a new key. It is empty
// with review off, "-" for a row without an approval, and otherwise A or O for approved or open
// plus the caption: an open one captioned "2/5" gives "O2/5".
std::string HierarchicalLineItemsList::reviewKeyOf(const LineItemVisibleRow& row) const {
  if (!reviewLayout_.on) return "";
  const std::optional<ReviewApproval> approval =
      reviewApprovalForRow(*row.lineItem, row.isDependency, row.level == 0 || row.parentIsGroup);
  if (!approval) return "-";
  return std::string(approval->approved ? "A" : "O") + approval->caption.value_or("");
}

// Serves the cards and the table alike, so both offer the same approval. The last argument of
// reviewApprovalForRow() is true for a top-level row and for a direct child of a group.
std::optional<ReviewApprovalButtonInputs> HierarchicalLineItemsList::reviewButtonFor(
    const LineItemVisibleRow& visible) {
  if (!reviewLayout_.on) return std::nullopt;
  const std::shared_ptr<LineItem>& item = visible.lineItem;
  const std::optional<ReviewApproval> approval =
      reviewApprovalForRow(*item, visible.isDependency, visible.level == 0 || visible.parentIsGroup);
  if (!approval) return std::nullopt;
  ReviewApprovalButtonInputs button{
      .id = idOf(*item), .scope = approval->scope, .approved = approval->approved, .caption = approval->caption};
  if (approval->scope == ReviewApprovalScope::group) {
    // The handler shares ownership of the item, which thus outlives a replacement of the list's
    // items while the action runs.
    button.onChanged = [this, item](bool approved) {
      platform::spawn(scope_, setGroupReviewedWithToast(reviewHost(), item, approved));
    };
  } else {
    button.onChanged = [this, item](bool approved) {
      platform::spawn(scope_, setItemReviewedWithToast(reviewHost(), item, approved));
    };
  }
  return button;
}

void HierarchicalLineItemsList::bindReviewButton(Gtk::Widget& row, const LineItemVisibleRow& visible,
                                                 LineItemRowInputs& inputs) {
  auto* review = dynamic_cast<RowReview*>(&row);
  if (!review) return;
  std::optional<ReviewApprovalButtonInputs> button = reviewButtonFor(visible);
  // inputs.reviewButton is then left unset, although the recycled row still owns a button from an
  // earlier item.
  if (!button) return;
  review->approval.bind(std::move(*button));
  inputs.reviewButton = &review->approval;
}

// Puts the bulk bar of an embedded list into the nearest overlay above the owner's scrolled
// window, so it stays in place while the rows scroll. Without an owner or an overlay the bar is
// hidden.
void HierarchicalLineItemsList::syncStickyBulkBar(bool visible) {
  auto* host = owner_ ? dynamic_cast<Gtk::Overlay*>(owner_->get_ancestor(GTK_TYPE_OVERLAY)) : nullptr;
  if (!visible || !host) {
    if (bulkBar_.get_visible()) bulkBar_.hide();
    return;
  }
  // Entered only when the overlay has changed; a widget can have one parent, so the bar leaves the
  // old overlay before it joins the new one.
  if (host != stickyHost_) {
    leaveStickyHost();
    stickyHost_ = host;
    host->add_overlay(bulkBar_);
    // The false connects the handler ahead of the default one, so a true result decides the place.
    stickyPlacement_ = host->signal_get_child_position().connect(
        [this](Gtk::Widget* child, Gdk::Rectangle& place) { return placeStickyBulkBar(child, place); }, false);
  }
  if (!bulkBar_.get_visible()) bulkBar_.show();
  // The selection count can change the bar's height, and a resize makes the overlay ask for its
  // place again.
  stickyHost_->queue_resize();
}

// Pins the bar to the top edge of the owner's window at its full width. An owner at (0, 56) in the
// overlay, 900 px wide, with a bar of natural height 48 gives the rectangle (0, 56, 900, 48).
bool HierarchicalLineItemsList::placeStickyBulkBar(Gtk::Widget* child, Gdk::Rectangle& place) {
  // False leaves the overlay's other children to the default placement.
  if (child != &bulkBar_ || !owner_ || !stickyHost_) return false;
  int x = 0;
  int y = 0;
  if (!owner_->translate_coordinates(*stickyHost_, 0, 0, x, y)) return false;
  int minimum = 0;
  int natural = 0;
  const int width = owner_->get_allocated_width();
  bulkBar_.get_preferred_height_for_width(width, minimum, natural);
  place = Gdk::Rectangle(x, y, width, natural);
  return true;
}

void HierarchicalLineItemsList::leaveStickyHost() {
  stickyPlacement_.disconnect();
  // The cast reaches Container's remove(Widget&), which the remove() without arguments in Gtk::Bin
  // hides. The parent is compared first, since the bar may no longer be in that overlay.
  if (stickyHost_ && bulkBar_.get_parent() == stickyHost_) static_cast<Gtk::Container*>(stickyHost_)->remove(bulkBar_);
  stickyHost_ = nullptr;
}

// The options are copied at this moment, so an action works with the callbacks that were set when
// it began.
std::shared_ptr<LineItemListActionHost> HierarchicalLineItemsList::actionHost() {
  return std::make_shared<ListActionHost>(*this, state_, container_, assessmentId_, options_, scope_.token());
}

// The values are those of the bulk menu's entries; an unknown one does nothing. The coroutines run
// on scope_ and therefore end with the list.
void HierarchicalLineItemsList::runBulkAction(const std::string& value) {
  if (value == "delete") {
    platform::spawn(scope_, deleteSelectedLineItems(actionHost()));
  } else if (value == "move_to_parent") {
    platform::spawn(scope_, moveSelectedLineItemsToParent(actionHost()));
  } else if (value == "request_quote") {
    platform::spawn(scope_, requestQuoteForSelectedLineItems(actionHost(), !assessmentId_.empty()));
  } else if (value == "send_to_customer") {
    platform::spawn(scope_, sendSelectedLineItemsToCustomer(actionHost(), !assessmentId_.empty()));
  }
}

// Called from rebuild() alone, with inRebuild_ raised: set_active() emits toggled, and the
// handlers ignore it for that reason.
void HierarchicalLineItemsList::bindControls() {
  tagFilter_.set_label(lineItemTagFilterLabel(state_.selectedTagKeys().size()));
  // Stays visible while a tag is selected even if no item carries one any more, as the filter
  // could not be cleared otherwise. The warnings chip below follows the same rule.
  tagFilter_.set_visible(!presentTags_.empty() || !state_.selectedTagKeys().empty());
  warnings_.set_active(state_.showWarningsOnly());
  warnings_.set_visible(state_.showWarningsOnly() || anyWarning_);
  levels_.bind(OutlineLevelOperations{
                   .currentLevel = state_.currentExpandLevel(),
                   .maxLevel = state_.maxExpandLevel(),
                   .canCollapse = !state_.expandedIds().empty() || !state_.expandedDependencyIds().empty(),
                   .expandOneLevel = [this] { state_.expandOneLevel(); },
                   .collapseOneLevel = [this] { state_.collapseOneLevel(); },
                   .expandAll = [this] { state_.expandAll(); },
                   .collapseAll = [this] { state_.collapseAll(); },
               },
               "line_item_");
  outlineToggle_.set_label(showOutline_ ? "Hide outline" : "Show outline");
  // The toggle concerns the rail alone, so it is hidden where the rail does not fit and the sheet
  // takes over.
  outlineToggle_.set_visible(railFits_ && !outline_.empty());
  review_.set_visible(reviewLayout_.offered);
  review_.set_active(reviewLayout_.on);
  displayMode_.set_label("Table view");
  displayMode_.set_active(container_.read(lineItemDisplayModeProvider) == LineItemDisplayMode::table);
  markup_.set_label(std::string(lineItemMarginToggleLabel(showMarkup_)));
  markup_.set_active(showMarkup_);
  preMargin_.set_label(std::string(lineItemPreMarginToggleLabel(showMarkup_)));
  preMargin_.set_active(showPreMargin_);
}

// Builds one description of the outline for either place that can show it: the rail beside the
// rows, or the sheet button among the controls. In review mode its nodes are steps and choosing
// one changes the step; otherwise choosing one scrolls to the row.
void HierarchicalLineItemsList::bindOutline() {
  LineItemOutlineSpec spec;
  if (reviewLayout_.on) {
    spec = reviewOutlineSpec(
        reviewSteps_->steps[reviewLayout_.stepIndex].id,
        [this](const std::string& id) {
          // Out of the tapped row's handler: the rebuild replaces the rail's rows.
          platform::runLater(scope_, [this, id] { reviewController().goTo(id); });
        },
        outline_, reviewSteps_->steps, currencySymbol(*this));
  } else {
    spec.nodes = outline_;
    spec.selectedId = state_.activeOutlineId();
    spec.onSelect = [this](const std::string& id) {
      // Out of the tapped row's handler: the rebuild replaces the rail's rows.
      platform::runLater(scope_, [this, id] {
        // The jump is announced to state_ before the scroll is queued, and the wait for a frame
        // lets the rows settle first. scrollToRow() gets true as its last argument because this
        // jump has to be settled at its end.
        state_.beginOutlineJump(id);
        afterNextFrame([this, id] { scrollToRow(id, kOutlineJumpAlignment, true); });
      });
    };
  }
  // railFits_ decides between rail and sheet, so the two are not shown together. An embedded list
  // has railFits_ false and uses the sheet.
  const bool rail = railFits_ && showOutline_ && !outline_.empty();
  rail_.set_visible(rail);
  if (rail) rail_.bind(spec);
  outlineSheet_.set_visible(!railFits_ && !outline_.empty());
  if (!railFits_) outlineSheet_.bind(std::move(spec));
}

bool HierarchicalLineItemsList::outlineRailShown() const { return rail_.get_visible(); }

// None for an id whose row is not visible now, such as a child under a collapsed parent or an item
// that a filter hides.
std::optional<std::size_t> HierarchicalLineItemsList::rowIndexOf(const std::string& id) const {
  const auto found = rowIndexById_.find(id);
  return found != rowIndexById_.end() ? std::optional<std::size_t>(found->second) : std::nullopt;
}

// Turns the width into three layout flags and rebuilds only when one of them flips, so an ordinary
// resize does not bind everything anew.
void HierarchicalLineItemsList::on_size_allocate(Gtk::Allocation& allocation) {
  if (options_.embedded) embedInOwner();
  const bool fits = !options_.embedded && allocation.get_width() >= kLineItemOutlineRailMinListWidth;
  const bool wide = allocation.get_width() >= kLineItemControlsWideWidth;
  const bool touch = lineItemUsesTouchDropZones(allocation.get_width());
  if (fits != railFits_ || wide != controlsWide_ || touch != touchRows_) {
    // Placed before the children are allocated, so the rows are measured once, at the width they keep.
    railFits_ = fits;
    controlsWide_ = wide;
    touchRows_ = touch;
    placeControls();
    rebuild();
  }
  Gtk::Box::on_size_allocate(allocation);
}

void HierarchicalLineItemsList::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // A move to another page can change the scrolled window around the list, so the owner is looked
  // up here as well as at the next allocation.
  if (options_.embedded) embedInOwner();
}

void HierarchicalLineItemsList::embedInOwner() {
  auto* owner = dynamic_cast<Gtk::ScrolledWindow*>(get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  // Both callers run often; with an unchanged owner there is nothing to do.
  if (owner == owner_) return;
  owner_ = owner;
  if (stickyHost_) {  // the bar follows the list to its new page
    leaveStickyHost();
    bindBulkBar();
  }
  Gtk::Widget* content = owner ? owner->get_child() : nullptr;
  // The window wraps a plain child in a viewport, which the rows' offsets must not be measured against.
  if (auto* viewport = dynamic_cast<Gtk::Viewport*>(content); viewport && viewport->get_child()) {
    content = viewport->get_child();
  }
  // The rows take their scroll position from the owner's adjustment and measure their offset
  // against its content. Without an owner they have to let go of the former one.
  if (content) {
    rowList_.embedIn(owner->get_vadjustment(), *content);
  } else {
    rowList_.leaveOwner();
  }
}

void HierarchicalLineItemsList::placeControls() {
  Gtk::Container* parent = warnings_.get_parent();
  // Nothing to do when the chip already is where it belongs. With controlsWide_ false and the bar
  // as parent the comparison is false against true, so the chip moves into the wrapping group.
  if (controlsWide_ == (parent == &controlsBar_)) return;
  // The chip is a member, not a managed widget, so leaving its container does not destroy it.
  parent->remove(warnings_);
  if (controlsWide_) {
    controlsBar_.pack_end(warnings_, Gtk::PACK_SHRINK);
  } else {
    controls_.append(warnings_);
  }
}

void HierarchicalLineItemsList::openTagPicker() { platform::spawn(scope_, pickTags(this, scope_.token())); }

// Static and given the token by value, so the check after the wait does not touch the list. The
// dialog's arguments are read from the list before the first suspension.
platform::Future<void> HierarchicalLineItemsList::pickTags(HierarchicalLineItemsList* list,
                                                           platform::CancellationToken owner) {
  platform::Future<std::optional<std::vector<std::string>>> shown = showLineItemTagPickerDialog(
      *list, owner, list->presentTags_, lineItemTagCounts(list->items_), list->state_.selectedTagKeys());
  std::optional<std::vector<std::string>> keys = co_await shown;
  // None means the dialog gave no choice and the filter stays. An empty vector is a choice: it
  // passes this test and clears the filter.
  if (owner.isCancelled() || !keys) co_return;
  list->state_.setSelectedTagKeys(std::move(*keys));
}

// A widget is recycled only for rows of its kind, and bind() relies on this for its static casts.
// Dependency rows get the plain kinds even on a draggable list.
int HierarchicalLineItemsList::kindOf(std::size_t index) const {
  const LineItemVisibleRow& row = rows_[index];
  if (row.isDependencyBanner) return kBanner;
  const bool group = row.lineItem && row.lineItem->isGroupItem();
  if (!row.isDependency && rowsDraggable()) return group ? kDraggableGroup : kDraggableCard;
  return group ? kGroup : kCard;
}

// Sums up the position and state of a row, so that equal keys mean an equal look apart from the
// item's own data, which contentOf() covers. An item "a1" at level 1, collapsed and unticked,
// gives "a1:1", then revision_, then "su".
std::string HierarchicalLineItemsList::keyOf(std::size_t index) const {
  const LineItemVisibleRow& row = rows_[index];
  const LineItem& item = *row.lineItem;
  const std::string id = idOf(item);
  std::string key = id + ":" + std::to_string(row.level) + (row.isDependency ? "d" : "") + (touchRows_ ? "T" : "") +
                    (row.isDependencyBanner ? "b" : "") + (row.isLastInRoot ? "l" : "") + revision_;
  // A banner has no expander, checkbox, highlight or approval, so the rest does not apply to it.
  if (row.isDependencyBanner) return key;
  key += state_.isExpanded(id) ? "o" : "s";
  const LineItemCheckState checked = state_.selectionStateFor(item);
  // "p" stands for a partly selected item, whose state holds no value; "t" is ticked and "u"
  // unticked.
  key += !checked ? "p" : (*checked ? "t" : "u");
  if (highlights_.contains(id)) key += "h" + (highlightColor_ ? std::to_string(highlightColor_->argb) : "");
  return key + reviewKeyOf(row);
}

// The store edits items in place, and a new tree holds new items with the same ids: what a row shows is told by its
// item's own fields and the types and costs of its children (a group's breakdown).
std::string HierarchicalLineItemsList::contentOf(std::size_t index) const {
  const LineItemVisibleRow& row = rows_[index];
  const LineItem& item = *row.lineItem;
  if (row.isDependencyBanner) return std::to_string(item.dependencyLineItems.size());
  // Clearing the lists of this copy leaves the item as it is and keeps the dump to the item's own
  // fields instead of its whole subtree.
  LineItem own = item;
  own.childLineItems.clear();
  own.dependencyLineItems.clear();
  std::string content = own.toJson().dump();
  // A child enters with its id, type and cost alone. A missing cost is written as 0, so a change
  // from none to 0 does not show in this text.
  for (const auto& child : item.childLineItems) {
    if (child)
      content += '|' + idOf(*child) + child->lineItemType.value_or("") + std::to_string(child->cost().value_or(0));
  }
  content += '|' + std::to_string(item.dependencyLineItems.size());
  return content;
}

// Makes an empty widget of the wanted kind; bind() gives it an item later, possibly many in turn.
std::unique_ptr<Gtk::Widget> HierarchicalLineItemsList::create(int kind) {
  if (kind == kBanner) return std::make_unique<DependencyBanner>();
  if (kind == kGroup) return std::make_unique<ListGroupHeader>();
  if (kind == kDraggableGroup)
    return holdWhileDragged(std::make_unique<DraggableSlot>(std::make_unique<ListGroupHeader>()));
  if (kind == kDraggableCard) {
    return holdWhileDragged(std::make_unique<DraggableSlot>(std::make_unique<ListCard>(&container_)));
  }
  return std::make_unique<ListCard>(&container_);
}

std::unique_ptr<Gtk::Widget> HierarchicalLineItemsList::holdWhileDragged(std::unique_ptr<LineItemDraggableRow> row) {
  // GTK reads the dragged item from the handle the drag started on: that row must not be bound to another item
  // before the drag ends, whatever scrolls or reloads meanwhile.
  LineItemDraggableRow* source = row.get();
  // The raw pointer is enough here: the handle belongs to the row, so its signals stop when the
  // row is destroyed.
  source->handle().signal_drag_begin().connect(
      [this, source](const Glib::RefPtr<Gdk::DragContext>&) { rowList_.hold(*source); });
  source->handle().signal_drag_end().connect([this, source](const Glib::RefPtr<Gdk::DragContext>&) {
    // After the drop's own handlers have read it.
    platform::runLater(scope_, [this, source] {
      // A new drag may have put its hold on another row by the time this runs, and that hold must
      // stay.
      if (rowList_.holds(*source)) rowList_.releaseHold();
    });
  });
  return row;
}

// Asked by kindOf() and tableRowWrapper() alike, so cards and table agree on whether rows can be
// dragged.
bool HierarchicalLineItemsList::rowsDraggable() const { return !options_.readOnly && state_.selectionEnabled(); }

std::function<void(LineItemDraggableRow&, const LineItemTableRowData&)> HierarchicalLineItemsList::tableRowWrapper() {
  // No wrapper at all tells the table that its rows are not draggable.
  if (!rowsDraggable()) return nullptr;
  return [this](LineItemDraggableRow& wrapper, const LineItemTableRowData& data) {
    // Dependency rows stand in the grid's handle lane too, but neither drag nor take drops, as among the cards.
    if (data.row.isDependency) {
      wrapper.bind(data.row.lineItem, {}, {}, false);
    } else {
      bindDrag(wrapper, data.row.lineItem, false);
    }
  };
}

// Connects one row as drag source and as drop target. The checks run while something hovers over
// it, and the drop itself is a coroutine that reports through an action host.
void HierarchicalLineItemsList::bindDrag(LineItemDraggableRow& row, const std::shared_ptr<LineItem>& item, bool touch) {
  // The dragged item is looked up by id when it arrives, so a drag outlives the rows recycled under it.
  const auto dragged = [this](const std::string& id) {
    return LineItemsComponents::findLineItemByUid(state_.lineItems(), id);
  };
  LineItemDropRowCallbacks callbacks;
  callbacks.canDropRelativeTo = [this, dragged, item](const std::string& id) {
    const std::shared_ptr<LineItem> moving = dragged(id);
    // An id that is no longer in the tree yields null and is refused, as an item removed during
    // the drag would be.
    return moving && state_.canDropRelativeTo(moving, *item);
  };
  callbacks.canDropOnParent = [this, dragged, item](const std::string& id) {
    const std::shared_ptr<LineItem> moving = dragged(id);
    return moving && state_.canDropOnParent(moving, *item);
  };
  callbacks.onDropRelativeTo = [this, dragged, item](const std::string& id, LineItemDropPosition position) {
    // The item is looked up again at the drop instead of being kept from the hover checks, so a
    // tree replaced in between supplies its present object.
    platform::spawn(scope_, dropLineItemRelativeTo(actionHost(), dragged(id), item, position));
  };
  callbacks.onDropOnParent = [this, dragged, item](const std::string& id) {
    platform::spawn(scope_, dropLineItemOnParent(actionHost(), dragged(id), item));
  };
  row.bind(item, state_.dragGroupFor(item), std::move(callbacks), touch);
}

// Fills a recycled widget with the row at `index`. `slot` is what the row list holds and `widget`
// the card, header or banner in it. The inputs start empty each time, so nothing of the former
// item is carried over in them.
void HierarchicalLineItemsList::bind(Gtk::Widget& slot, std::size_t index) {
  Gtk::Widget& widget = rowOf(slot);
  const LineItemVisibleRow& row = rows_[index];
  const std::shared_ptr<LineItem>& item = row.lineItem;
  const std::string id = idOf(*item);
  // Leaves before the name and the registration below, so a banner does not pass for the row of
  // the item it belongs to.
  if (row.isDependencyBanner) {
    static_cast<DependencyBanner&>(widget).bind(*item, row.level);
    return;
  }
  // unbind() reads the id back from this name, so the prefix has to be the same in both.
  widget.set_name("line_item_row_" + id);
  LineItemRowInputs inputs;
  if (hasOpenableContent(*item)) {
    inputs.onToggleExpand = [this, id] { state_.toggleParentExpansion(id); };
    inputs.isExpanded = state_.isExpanded(id);
  }
  const bool writable = !options_.readOnly;
  // On a read-only list these callbacks stay empty.
  if (writable) {
    inputs.onEdit = options_.onEdit;
    inputs.onCreateChild = options_.onCreateChild;
    inputs.onDelete = options_.onDelete;
  }
  inputs.onDetails = [this, item] {
    // A list whose owner shows no details of its own shows them read-only over it.
    if (options_.onDetails) {
      options_.onDetails(item);
    } else {
      showLineItemDetailsDialog(*this, container_, item);
    }
  };
  // Dependency rows get no checkbox: they cannot be selected on their own.
  if (state_.selectionEnabled() && !row.isDependency) {
    inputs.onSelectionChanged = [this, id](bool value) { state_.onCheckboxChanged(id, value); };
    inputs.selectionState = state_.selectionStateFor(*item);
    // A partly selected state can arise only for an item with children.
    inputs.isTristate = !item->childLineItems.empty();
  }
  inputs.showMarkup = showMarkup_;
  inputs.showCostBeforeMargin = showPreMargin_;
  inputs.citations = item->citations;
  // Null for the plain kinds. With touch rows the handle moves into the card or header itself;
  // otherwise it stays with the slot.
  auto* draggable = dynamic_cast<LineItemDraggableRow*>(&slot);
  if (draggable && touchRows_) inputs.dragHandle = &draggable->handle();
  bindRuler(widget, item, inputs);
  bindReviewButton(widget, row, inputs);
  if (kindOf(index) == kGroup || kindOf(index) == kDraggableGroup) {
    LineItemGroupHeaderInputs header;
    // The common part is moved into the header's base and the header's own fields are added after
    // it. `inputs` is spent from here on; the card branch does the same.
    static_cast<LineItemRowInputs&>(header) = std::move(inputs);
    header.depth = row.level;
    static_cast<LineItemGroupHeader&>(widget).bind(item, std::move(header));
  } else {
    LineItemCardInputs card;
    static_cast<LineItemRowInputs&>(card) = std::move(inputs);
    const bool tapSelects = !row.isDependency && state_.selectionEnabled();
    // A row that opens is given no tap action. For the others an owner's action is enough; without
    // one, a tap has to be able to select, which takes an assessment, a writable list, selection
    // and a row that is no dependency.
    if (!hasOpenableContent(*item) && (options_.onTap || (!assessmentId_.empty() && writable && tapSelects))) {
      card.onTap = [this, id, item, tapSelects] {
        // Looked up at the tap, so an action set later through setTapAction() is the one that
        // runs. The selection changes first, and the owner's action then finds the tapped row
        // already selected.
        const LineItemAction tap = options_.onTap;
        if (tapSelects) state_.replaceSelectionWith(id);
        if (tap) tap(item);
      };
    }
    // The second argument is true only for a child of an item that is not a group: level 1 below a
    // plain item gives true, level 1 below a group or level 0 gives false.
    card.config =
        LineItemCardConfig{}.copyWith(row.level, row.level > 0 && !row.parentIsGroup,
                                      writable && options_.onEdit != nullptr, writable && options_.onDelete != nullptr);
    card.isHighlighted = highlights_.contains(id);
    card.highlightColor = highlightColor_;
    static_cast<LineItemCard&>(widget).bind(item, std::move(card));
  }
  // The inner widget is registered, not the slot, and unbind() has to name the same one.
  contexts_.registerRow(id, widget);
  if (draggable) bindDrag(*draggable, item, touchRows_);
}

void HierarchicalLineItemsList::bindRuler(Gtk::Widget& row, const std::shared_ptr<LineItem>& item,
                                          LineItemRowInputs& inputs) {
  auto* ruler = dynamic_cast<RowRuler*>(&row);
  if (!ruler) return;
  // Dropped before the early return: a recycled row would otherwise still open the measurements of
  // its former item.
  ruler->clicked.disconnect();
  if (item->measurementRefs.empty() || !options_.onShowMeasurementLinks) return;
  ruler->button.set_name("line_item_ruler_" + idOf(*item));
  nameIconControl(ruler->button, lineItemMeasurementRefsTooltip(*item));
  ruler->clicked = ruler->button.signal_clicked().connect(
      [this, item] { platform::spawn(scope_, options_.onShowMeasurementLinks(*this, item)); });
  // Set only for an item with measurements and an owner who can show them; otherwise the row gets
  // no trailing view.
  inputs.trailing = &ruler->button;
}

void HierarchicalLineItemsList::unbind(Gtk::Widget& slot, std::size_t index) {
  Gtk::Widget& widget = rowOf(slot);
  // rows_ may already be that of a newer rebuild and shorter than before, so the index is checked,
  // and the item found may not be the one this widget was bound to.
  if (index < rows_.size() && rows_[index].lineItem) contexts_.unregisterRow(idOf(*rows_[index].lineItem), widget);
  // The row may have been bound to another index's item before the rows changed: drop whatever it holds.
  if (!widget.get_name().empty()) {
    const std::string name = widget.get_name();
    const std::string prefix = "line_item_row_";
    // Takes the id from the name bind() gave: "line_item_row_a1" yields "a1". A banner's name has
    // another prefix and is passed over.
    if (name.starts_with(prefix)) contexts_.unregisterRow(name.substr(prefix.size()), widget);
  }
}

// Rough heights by kind. Positions that rest on them can shift once the rows are measured, which
// is why stepScroll() checks its target again at the end.
int HierarchicalLineItemsList::estimateHeight(std::size_t index, int /*width*/) const {
  switch (kindOf(index)) {
    case kBanner:
      return 28;
    case kGroup:
    case kDraggableGroup:
      return 60;
    default:
      return 84;
  }
}

void HierarchicalLineItemsList::onScrolled() {
  // The spy is not run for an embedded list. When state_ declines, nothing is queued for this
  // scroll event.
  if (options_.embedded || !state_.scheduleOutlineSpy()) return;
  afterNextFrame([this] {
    const Glib::RefPtr<Gtk::Adjustment> adjustment = rowList_.scrollAdjustment();
    // Converts the scroll value into the row list's own coordinates. At value 500 with the list
    // starting at 100 the top is 400, so a row at 420 lies 20 px below the visible edge.
    const double top = adjustment->get_value() - rowList_.offsetInScrolledContent();
    const auto rowTop = [this, top](const std::string& id) -> std::optional<double> {
      const std::optional<std::size_t> index = rowIndexOf(id);
      // Rows that are collapsed away or have no widget at the moment report no position.
      if (!index || !rowList_.isBound(*index)) return std::nullopt;
      const std::optional<std::int64_t> at = rowList_.rowTop(*index);
      return at ? std::optional<double>(static_cast<double>(*at) - top) : std::nullopt;
    };
    // Only the active node can change here: the rows stay as they are, the outline alone is bound again.
    activeOnly_ = true;
    // This can call rebuild() through the state's callback, where activeOnly_ selects the short
    // path.
    state_.finishOutlineSpy(resolveOutlineActiveId(state_.outlineNodeIds(), rowTop, 0));
    // Lowered at once: a rebuild that finds it raised returns before it updates any row.
    activeOnly_ = false;
  });
}

// Queues work for the next frame. One tick callback serves however many calls arrive before it
// fires, and they run in the order in which they were queued.
void HierarchicalLineItemsList::afterNextFrame(std::function<void()> run) {
  afterFrame_.push_back(std::move(run));
  if (frameTick_) return;
  frameTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    // The id is cleared and the queue emptied before anything runs, so work that queues more gets
    // a new tick for the following frame instead of being lost.
    frameTick_ = 0;
    std::vector<std::function<void()>> pending = std::exchange(afterFrame_, {});
    // A hidden list cannot scroll, so its queued work is dropped. The jump and the spy that state_
    // may be waiting for are still finished, the spy with the node that was active before.
    if (!get_mapped()) {
      state_.settleOutlineJump();
      state_.finishOutlineSpy(state_.activeOutlineId());
      return false;
    }
    for (const auto& each : pending) each();
    // Returning false removes the tick callback, which matches the cleared id.
    return false;
  });
}

// Starts a scroll that puts the row at the given alignment. The target is kept by id because a
// rebuild during the animation can move the row to another index.
void HierarchicalLineItemsList::scrollToRow(const std::string& id, double alignment, bool settlesJump) {
  scrollTarget_ = id;
  scrollAlignment_ = alignment;
  scrollSettlesJump_ = settlesJump;
  estimatedJumps_ = 0;
  if (!rowIndexOf(id)) {
    // With no row to reach, the jump still has to be settled, as no animation will do it later.
    if (settlesJump) state_.settleOutlineJump();
    return;
  }
  scrollFrom_ = rowList_.scrollAdjustment()->get_value();
  // Both animations drive stepScroll() and share the scroll fields, so the other one is stopped
  // before this one starts.
  scrollAnimation_ = settlesJump ? &jumpAnimation_ : &requestAnimation_;
  (settlesJump ? requestAnimation_ : jumpAnimation_).stop();
  scrollAnimation_->start();
}

// One step of either animation. The target is worked out anew each time, since rows measured on
// the way change the offsets.
void HierarchicalLineItemsList::stepScroll(double progress) {
  const std::optional<std::size_t> index = rowIndexOf(scrollTarget_);
  const Glib::RefPtr<Gtk::Adjustment> adjustment = rowList_.scrollAdjustment();
  // The row can vanish in mid-scroll, for instance through a collapse or a filter.
  if (!index) {
    if (scrollSettlesJump_) state_.settleOutlineJump();
    return;
  }
  const double viewportTop = adjustment->get_value();
  const double rowTop = static_cast<double>(rowList_.rowTop(*index).value_or(0)) + rowList_.offsetInScrolledContent();
  // The upper limit is raised to the lower one when the content is shorter than the page: a range
  // of 0 to 300 with a page of 500 would give -200, and the limit becomes 0.
  const double target = rowScrollOffset(
      viewportTop, rowTop, viewportTop, adjustment->get_page_size(), scrollAlignment_, adjustment->get_lower(),
      std::max(adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size()));
  const double eased = easeOutCubic(progress);
  // Moves from the fixed start towards the current target: from 200 to 1000 with an eased progress
  // of 0.875 the value is 900.
  adjustment->set_value(scrollFrom_ + (target - scrollFrom_) * eased);
  if (progress < 1) return;
  // Lays out the rows at the final position now, so that the position read next rests on measured
  // heights.
  rowList_.layoutNow();
  // Rows measured on the way may have moved the target: jump again, a few times at most.
  const double settled = static_cast<double>(rowList_.rowTop(*index).value_or(0)) + rowList_.offsetInScrolledContent();
  // Half a pixel of drift is accepted. The counter rises before the comparison, so a limit of 3
  // would allow two restarts, after which the scroll ends where it is.
  if (std::abs(settled - rowTop) > 0.5 && ++estimatedJumps_ < kMaxEstimatedJumps) {
    scrollFrom_ = adjustment->get_value();
    // Put off to the next frame because this code runs inside the last step of the animation it
    // wants to start again.
    afterNextFrame([this] { scrollAnimation_->start(); });
    return;
  }
  // Reached once the target holds still or the restarts are used up, so a jump is settled in
  // either case. A requested scroll has no jump to settle.
  if (scrollSettlesJump_) state_.settleOutlineJump();
}

}  // namespace tessarel
