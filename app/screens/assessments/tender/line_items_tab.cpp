/*
 * Shows a tender's line items in one of two faces chosen by width: wide, with a header and a
 * details panel beside the list, or narrow, with its own search row and details in a dialog.
 * Changes of the tree arrive in onTree, which either updates the widgets in place or calls rebuild
 * to fill `body_` again through showData. The list and the panel are owned by the tab and outlive
 * a rebuild; whatever else sits in `body_` is thrown away each time. The search text lives in the
 * header even while that is hidden. Saves, refreshes and the dialog run as coroutines under
 * `scope_`, which the destructor cancels.
 */
#include "app/screens/assessments/tender/line_items_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <utility>
#include <vector>

#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/item_details_dialog.h"
#include "app/screens/assessments/tender/line_items_tab_rules.h"
#include "app/screens/assessments/tender/tender_action_texts.h"
#include "app/screens/assessments/tender/tender_tab_header.h"
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {

namespace {

// The list and the panel belong to the tab and move between containers; a container must never destroy them.
void detach(Gtk::Widget* widget) {
  // Null and a widget without a parent are both accepted, so callers need not know whether the
  // list or the panel has been made or placed yet.
  if (!widget) return;
  if (auto* parent = dynamic_cast<Gtk::Container*>(widget->get_parent())) parent->remove(*widget);
}

// `label` may be empty for an icon-only button; the image is forced on, as GTK's settings could
// otherwise hide it.
Gtk::Button* addButtonWithIcon(const std::string& name, const std::string& label) {
  Gtk::Button* add = makeRaisedButton(name, label);
  add->set_image_from_icon_name("list-add-symbolic", Gtk::ICON_SIZE_BUTTON);
  add->set_always_show_image(true);
  return add;
}

}  // namespace

// The header and `body_` are made before the providers are bound, because the callbacks end in
// rebuild, applyList or bindPanel, which use them.
LineItemsTab::LineItemsTab(platform::ProviderContainer& container, LineItemsTabInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("line_items_tab");
  makeHeader();
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  platform::bindProvider(*this, container_, assessmentLineItemsProvider(inputs_.assessmentId),
                         [this](const platform::AsyncValue<LineItemsGroupedData>& tree) { onTree(tree); });
  // A bump follows an edit in place (an added child, an optimistic change) that the tree's own value does not
  // announce.
  platform::bindProvider(*body_, container_, lineItemsVersionProvider, [this](int) {
    // Both look the items up again in the current tree, so the list and an open panel show the
    // edit without a rebuild.
    applyList();
    bindPanel();
  });
  // These preferences are read only when the narrow face is built, so the wide face has nothing to
  // redo. Before the first tree value there is nothing to rebuild either.
  const auto narrowRebuild = [this](const auto&) {
    if (!wide_ && tree_) rebuild();
  };
  platform::bindProvider(*header_, container_, lineItemDisplayModeProvider, narrowRebuild);
  platform::bindProvider(*header_, container_, lineItemShowPreMarginCostProvider, narrowRebuild);
  platform::bindProvider(*header_, container_, lineItemShowMarkupProvider, narrowRebuild);
  // The toolkit destroys a container's children before this object goes: the list and the panel leave first.
  destroyHandler_ = g_signal_connect(gobj(), "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                                       auto* tab = static_cast<LineItemsTab*>(self);
                                       detach(tab->list_.get());
                                       detach(tab->panel_.get());
                                     }),
                                     this);
  show_all();
  // Set after the first show_all, which still has to show the header's own children. From here on
  // a show_all from outside cannot bring back a header that rebuild has hidden for the narrow
  // face.
  header_->set_no_show_all(true);
  headerRule_->set_no_show_all(true);
}

LineItemsTab::~LineItemsTab() {
  // Deleted by its owner, the toolkit's "destroy" comes after the members went.
  if (destroyHandler_ != 0 && gobj()) g_signal_handler_disconnect(gobj(), destroyHandler_);
  // Running coroutines and queued calls hold a bare reference to the tab. They check their token
  // after a wait before they touch it, so cancelling has to come before the members go.
  scope_.cancel();
  // Their containers go with the tab; the list and the panel are the tab's own.
  detach(list_.get());
  detach(panel_.get());
}

// Gives no value both when nothing is selected and when the selected item has no id.
std::optional<std::string> LineItemsTab::selectedId() const {
  if (!selected_) return std::nullopt;
  return selected_->id;
}

// Notes each new width but queues at most one change of face. The queued step compares again with
// the latest `width_`, so a width that crosses the limit and returns within the frame causes no
// rebuild.
void LineItemsTab::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  width_ = allocation.get_width();
  if (lineItemsTabIsWide(width_) == wide_ || rebuildQueued_) return;
  // Never rebuild inside a layout pass: the face changes once this frame is out.
  rebuildQueued_ = true;
  platform::runAfterFrame(scope_, [this] {
    rebuildQueued_ = false;
    const bool wide = lineItemsTabIsWide(width_);
    if (wide == wide_) return;
    wide_ = wide;
    rebuild();
  });
}

// The header holds the only query; the narrow box is a mirror and is never asked for it.
const std::string& LineItemsTab::query() const { return header_->query(); }

// The count starts at zero items and is set again by rebuild once a tree arrives. The header and
// its rule are packed here, ahead of `body_`, so they stay on top; the add button exists only when
// the tab was given a callback for it.
void LineItemsTab::makeHeader() {
  header_ = Gtk::make_managed<TenderTabHeader>(TenderTabHeaderOptions{.name = "line_items_tab",
                                                                      .icon = "list_alt",
                                                                      .title = "Line Items",
                                                                      .count = lineItemCountText(0),
                                                                      .queryOf = lineItemSearchQuery,
                                                                      .onQuery = [this] { queried(); }});
  if (inputs_.onAddLineItem) {
    Gtk::Button* add = addButtonWithIcon("line_items_tab_add", "Add Item");
    add->set_size_request(-1, 36);
    add->signal_clicked().connect([this] { inputs_.onAddLineItem(); });
    header_->pack_end(*add, false, false);
  }
  pack_start(*header_, false, false);
  headerRule_ = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  pack_start(*headerRule_, false, false);
}

// The narrow search row's box mirrors the header's, whose search it types into and whose query it shows.
Gtk::Entry& LineItemsTab::narrowSearchBox() {
  auto* search = Gtk::make_managed<Gtk::Entry>();
  search->set_name("line_items_tab_narrow_search");
  search->set_placeholder_text("Search...");
  search->set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  // Filled in before the changed handler is connected, so carrying the text over from the header
  // does not send it back there.
  search->set_text(header_->text());
  if (!query().empty()) search->set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  // Typing only writes to the header; its onQuery then calls queried, which filters the list and
  // updates this box's clear icon.
  search->signal_changed().connect([this, search] { header_->setText(search->get_text()); });
  search->signal_icon_release().connect([this](Gtk::EntryIconPosition position, const GdkEventButton*) {
    // The search icon at the start also emits this signal and has to be ignored.
    if (position == Gtk::ENTRY_ICON_SECONDARY) header_->clear();
  });
  return *search;
}

// Runs on each change of the query, whichever box it was typed in, and brings the narrow box, the
// list and the totals in line with the header.
void LineItemsTab::queried() {
  if (narrowSearch_) {
    // Text typed in the narrow box comes back here with both boxes already alike; the comparison
    // ends that round trip and leaves the cursor where it is.
    if (narrowSearch_->get_text() != header_->text()) narrowSearch_->set_text(header_->text());
    if (query().empty()) {
      narrowSearch_->unset_icon(Gtk::ENTRY_ICON_SECONDARY);
    } else {
      narrowSearch_->set_icon_from_icon_name("edit-clear-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    }
  }
  applyList();
  // The narrow bar sums what the search shows.
  bindTotalBar();
}

void LineItemsTab::onTree(const platform::AsyncValue<LineItemsGroupedData>& tree) {
  // A reload keeps the last tree on screen; only its end changes what shows.
  const bool hadData = data() != nullptr;
  tree_ = tree;
  // Updating in place needs data before and after, a list that is on screen and a tree that is not
  // empty. It spares the narrow search box, which rebuild would discard under the user's typing.
  // Loading, an error, the first data and the step to or from the empty page go to rebuild. The
  // `false` leaves the selection out, as only emptiness matters here.
  if (hadData && data() && list_ && list_->get_parent() &&
      lineItemsTabBody(data()->totalCount, false) != LineItemsTabBody::empty) {
    header_->setCount(lineItemCountText(data()->totalCount));
    applyList();
    bindPanel();
    bindTotalBar();
    return;
  }
  rebuild();
}

// Null means no value yet, loading or failed, which callers treat alike as nothing to show. Fetch
// it anew instead of storing it: onTree replaces `tree_`.
const LineItemsGroupedData* LineItemsTab::data() const {
  if (!tree_ || tree_->isLoading() || tree_->hasError()) return nullptr;
  return tree_->value();
}

// Reads the preference once, without following it; the binding in the constructor rebuilds the
// narrow face when it changes.
bool LineItemsTab::tableMode() const {
  return lineItemsNarrowTableMode(inputs_.readOnly,
                                  container_.read(lineItemDisplayModeProvider) == LineItemDisplayMode::table);
}

// Fills `body_` from scratch for the current width, tree and selection. The header is visible in
// the wide face only, as the narrow one brings its own search row.
void LineItemsTab::rebuild() {
  const LineItemsGroupedData* tree = data();
  header_->set_visible(wide_);
  headerRule_->set_visible(wide_);
  header_->setCount(lineItemCountText(tree ? tree->totalCount : 0));
  // Both must be out of `body_` before its children are discarded, or they would be destroyed
  // while the tab still owns them.
  detach(list_.get());
  detach(panel_.get());
  discardChildren(*body_);
  // These two point at widgets that went with the old children. Null tells bindTotalBar and
  // queried that there is none until narrowControls makes new ones.
  totalBar_ = nullptr;
  narrowSearch_ = nullptr;
  if (tree) {
    showData(*tree);
  } else if (!tree_ || tree_->isLoading()) {
    body_->pack_start(*makeTenderTabLoading("line_items_tab"), true, true);
  } else if (const platform::AsyncError* error = tree_->error()) {
    body_->pack_start(*makeTenderTabError("line_items_tab", "Failed to load line items", error->message()), true, true);
  }
  body_->show_all();
}

// The selection counts only in the wide face, where it turns the plain list into list and panel
// side by side. The empty page comes before either face, so it has no search row.
void LineItemsTab::showData(const LineItemsGroupedData& tree) {
  const LineItemsTabBody shown = lineItemsTabBody(tree.totalCount, wide_ && selected_ != nullptr);
  if (shown == LineItemsTabBody::empty) {
    body_->pack_start(emptyState(), true, true);
    return;
  }
  if (!wide_) {
    body_->pack_start(narrowControls(), false, false);
    ensureList(true);
    body_->pack_start(*list_, true, true);
    applyList();
    return;
  }
  // Comes before the packing because it may replace `list_` with a new object.
  ensureList(false);
  applyList();
  if (shown == LineItemsTabBody::list) {
    body_->pack_start(*list_, true, true);
    return;
  }
  // Made empty on the first selection and kept from then on; bindPanel gives it its real inputs
  // each time.
  if (!panel_) panel_ = std::make_unique<FlexibleDetailsPanel>(container_, FlexibleDetailsPanelInputs{});
  bindPanel();
  // The SplitView is new on each rebuild, but the controller is kept, so selecting another item
  // does not start again from 0.75 and 0.25.
  if (!splitController_) {
    splitController_ = std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.75, 0.3}, {0.25, 0.15}});
  }
  auto* split = Gtk::make_managed<SplitView>(splitController_, std::vector<Gtk::Widget*>{list_.get(), panel_.get()},
                                             ThemeStyleProvider::currentTheme().colorScheme);
  split->set_name("line_items_tab_split");
  body_->pack_start(*split, true, true);
}

// Has its own add button because the header with "Add Item" is hidden in the narrow face, and the
// narrow search row is not made for an empty tree.
Gtk::Widget& LineItemsTab::emptyState() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn("line_items_tab_empty");
  column->set_spacing(12);
  column->pack_start(*makeColoredIcon("list_alt", 48, theme.colorScheme.primary), false, false);
  column->pack_start(*makeStyledLabel("No line items yet", theme.textTheme.titleMedium, theme.colorScheme.onSurface,
                                      "line_items_tab_empty_title"),
                     false, false);
  Gtk::Label* text =
      makeStyledLabel("Line items will appear here after you complete\nmeasurements in the Estimation tab",
                      theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, "line_items_tab_empty_text");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*text, false, false);
  if (inputs_.onAddLineItem) {
    Gtk::Button* add = addButtonWithIcon("line_items_tab_add_manually", "Add Item Manually");
    add->set_halign(Gtk::ALIGN_CENTER);
    add->signal_clicked().connect([this] { inputs_.onAddLineItem(); });
    column->pack_start(*add, false, false);
  }
  return *column;
}

// The compact totals over the whole tree (not in table mode, which shows its own), then the search row. The row
// stays above the list, so a search that matches nothing can still be cleared.
Gtk::Widget& LineItemsTab::narrowControls() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  if (!tableMode()) {
    totalBar_ = Gtk::make_managed<LineItemTotalBar>();
    totalBar_->set_name("line_items_tab_total_bar");
    // Works on `totalBar_`, so the member has to be set first.
    bindTotalBar();
    column->pack_start(*totalBar_, false, false);
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->property_margin() = 8;
  // Storing the pointer is what lets queried keep this box in step with the header.
  narrowSearch_ = &narrowSearchBox();
  row->pack_start(*narrowSearch_, true, true);
  if (inputs_.onAddLineItem) {
    // The button shows only its icon, so "Add Item" is given to it as a name instead of a label.
    Gtk::Button* add = addButtonWithIcon("line_items_tab_narrow_add", "");
    nameIconControl(*add, "Add Item");
    add->set_size_request(36, 36);
    add->signal_clicked().connect([this] { inputs_.onAddLineItem(); });
    row->pack_start(*add, false, false);
  }
  column->pack_start(*row, false, false);
  return *column;
}

// Does nothing without a bar or a tree, so callers need not check the face. The count and the
// total cover the whole tree whatever the search; the before-margin figure is the one that is
// handed the items the search leaves.
void LineItemsTab::bindTotalBar() {
  const LineItemsGroupedData* tree = data();
  if (!totalBar_ || !tree) return;
  totalBar_->bind({.itemCount = static_cast<int>(countLineItemsInTree(tree->allItems)),
                   .total = tree->totalCost,
                   .taxRate = inputs_.taxRate,
                   .taxName = inputs_.taxName.value_or("GST"),
                   .beforeMarginTotal = lineItemCompactBeforeMargin(container_.read(lineItemShowPreMarginCostProvider),
                                                                    tree->totalCostBeforeMargin,
                                                                    lineItemsForSearch(tree->allItems, query())),
                   .showMarkup = container_.read(lineItemShowMarkupProvider),
                   .style = LineItemTotalBarStyle::compact});
}

// Keeps the present list while both the face and the need for totals are unchanged, and otherwise
// makes a new one, as these options are given at construction. The wide list always shows totals;
// the narrow one does so only in table mode, where narrowControls leaves out the bar. Going from
// wide to narrow table mode keeps totals on but still makes a new list, since the face differs.
void LineItemsTab::ensureList(bool narrow) {
  const bool totals = !narrow || tableMode();
  if (list_ && listNarrow_ == narrow && listTotals_ == totals) return;
  detach(list_.get());
  HierarchicalLineItemsListOptions options{.readOnly = inputs_.readOnly,
                                           .onEdit = inputs_.onEditLineItem,
                                           .onCreateChild = inputs_.onAddChildLineItem,
                                           .onDelete = inputs_.onDeleteLineItem,
                                           .followsTender = true,
                                           .onRequestQuote = inputs_.onShowQuotes,
                                           .onSendToCustomer = inputs_.onShowCustomerQuotes,
                                           .showTotals = totals,
                                           .taxRate = inputs_.taxRate,
                                           .taxName = inputs_.taxName,
                                           .unitSystem = inputs_.unitSystem};
  // The callbacks may hold `this` because the tab owns the list.
  options.onDetails = [this](const std::shared_ptr<LineItem>& item) { showDetails(item); };
  options.pickLibraryFiles = &FilePickerDialog::show;
  // The two refreshes differ only in the last argument: a deletion also announces a change to the
  // lists of assessments.
  options.onLineItemsChanged = [this] { platform::spawn(scope_, runRefresh(*this, scope_.token(), false)); };
  options.onItemsDeleted = [this] { platform::spawn(scope_, runRefresh(*this, scope_.token(), true)); };
  // The grid saves through the assessment's line-item editor, never through this tab.
  if (!inputs_.readOnly) options.saves = LineItemSaveToasts{.failurePrefix = kLineItemUpdateFailedToastPrefix};
  // Without a jump callback the option stays empty, so the list is not given a dialog whose links
  // could lead nowhere.
  if (inputs_.onJumpToMeasurement) {
    options.onShowMeasurementLinks = [this](Gtk::Widget& context, const std::shared_ptr<LineItem>& item) {
      return showLineItemMeasurementLinksDialog(inputs_.assessmentId, context, *item, inputs_.onJumpToMeasurement,
                                                container_);
    };
  }
  list_ = std::make_unique<HierarchicalLineItemsList>(container_, inputs_.assessmentId, std::move(options));
  listNarrow_ = narrow;
  listTotals_ = totals;
  list_->show_all();
}

// Brings the list's items and its highlight up to date from the tree, the query and the selection.
// It can be called at any time: without a list or data it does nothing. At most one id is
// highlighted, and a selected item without an id gives none.
void LineItemsTab::applyList() {
  if (!list_ || !data()) return;
  const LineItemsGroupedData& tree = *data();
  list_->setLineItems(lineItemsForSearch(tree.allItems, query()));
  std::set<std::string> highlighted;
  if (selected_ && selected_->id) highlighted.insert(*selected_->id);
  list_->setHighlights(std::move(highlighted), 0);
}

// A reload can bring new objects for the same items, so a stored pointer may be out of date. This
// finds the current one by id and falls back to the given item when it has no id, no tree is
// loaded or the id is gone from the tree.
std::shared_ptr<LineItem> LineItemsTab::liveItem(const std::shared_ptr<LineItem>& item) const {
  if (!item || !item->id || !data()) return item;
  std::shared_ptr<LineItem> live = LineItemsComponents::findLineItemByUid(data()->allItems, *item->id);
  return live ? live : item;
}

// Gives the panel a complete new set of inputs, so it can be called after any change to the tree
// or the selection. Without a panel or a selection it does nothing.
void LineItemsTab::bindPanel() {
  if (!panel_ || !selected_) return;
  const std::shared_ptr<LineItem> shown = liveItem(selected_);
  FlexibleDetailsPanelInputs given{.selection = SelectionState::ofLineItem(shown),
                                   .onClose = [this] { closeDetails(); },
                                   .readOnly = inputs_.readOnly};
  given.onCitationTap = inputs_.onJumpToCitation;
  // When read-only, the update callback is left empty as well as the flag being set.
  if (!inputs_.readOnly) {
    given.onLineItemUpdate = [this](const Json& changes) {
      // Started, not waited for: its failure has its toast.
      if (std::shared_ptr<LineItem> live = liveItem(selected_)) {
        // The item is looked up when the save happens, not when the panel was bound. failureOf
        // turns the exception that runPersist throws on into a value, so it does not escape the
        // spawned work.
        platform::spawn(scope_, platform::failureOf(persist(live, changes)));
      }
    };
  }
  panel_->bind(std::move(given));
}

// Items without an id are ignored, because the selection is compared by id. In the narrow face the
// details open as a dialog and the list stays as it is.
void LineItemsTab::showDetails(const std::shared_ptr<LineItem>& item) {
  if (!item || !item->id) return;
  if (!wide_) {
    platform::spawn(scope_, runDetailsDialog(*this, scope_.token(), item));
    return;
  }
  // The answer decides between selecting the tapped item and clearing the selection; the rebuild
  // then switches between the plain list and the split.
  selected_ = lineItemSelectionAfterTap(selectedId(), *item->id) ? item : nullptr;
  rebuild();
}

// The selection is cleared at once but the rebuild waits. If another item was selected in the
// meantime, the later check leaves that one's panel alone.
void LineItemsTab::closeDetails() {
  if (!selected_) return;
  selected_ = nullptr;
  // The panel's own button is what asks; it goes once its handler is done.
  platform::runLater(scope_, [this] {
    if (!selected_) rebuild();
  });
}

// Shows one item's details over the narrow face and highlights its row meanwhile. It is static and
// takes the token by value, so it can tell after the wait whether `self` still exists.
platform::Future<void> LineItemsTab::runDetailsDialog(LineItemsTab& self, platform::CancellationToken token,
                                                      std::shared_ptr<LineItem> item) {
  // One dialog at a time: a second tap while one is open ends here without touching the selection.
  if (self.dialogOpen_) co_return;
  self.dialogOpen_ = true;
  self.selected_ = item;
  self.applyList();
  FlexibleDetailsPanelInputs given{.selection = SelectionState::ofLineItem(self.liveItem(item)),
                                   .readOnly = self.inputs_.readOnly};
  given.onCitationTap = self.inputs_.onJumpToCitation;
  if (!self.inputs_.readOnly) {
    given.onLineItemUpdate = [&self, token, item](const Json& changes) {
      // The dialog keeps this callback, so the token is checked before `self` is used.
      if (token.isCancelled()) return;
      platform::spawn(self.scope_, platform::failureOf(self.persist(self.liveItem(item), changes)));
    };
  }
  platform::Future<void> shown =
      showItemDetailsDialog(self, self.container_, std::move(given), self.inputs_.assessmentId);
  // A failure to show the dialog must not skip the lines below, or `dialogOpen_` would stay true
  // and no further dialog could open.
  co_await platform::failureOf(std::move(shown));
  if (token.isCancelled()) co_return;
  self.dialogOpen_ = false;
  self.selected_ = nullptr;
  self.applyList();
}

// Passes on the id rather than the item, so a save under way does not depend on an object that a
// reload may replace.
platform::Future<void> LineItemsTab::persist(std::shared_ptr<LineItem> item, Json changes) {
  return runPersist(*this, scope_.token(), item ? item->id.value_or("") : "", std::move(changes));
}

// Saves the changes through the tender's controller, shows a toast on failure and still reports
// that failure to whoever waits.
platform::Future<void> LineItemsTab::runPersist(LineItemsTab& self, platform::CancellationToken token, std::string id,
                                                Json changes) {
  platform::Future<void> saving =
      self.container_.notifier(tenderAssessmentControllerProvider(self.inputs_.assessmentId))
          .updateLineItem(id, std::move(changes));
  // Taken as a value instead of an exception, so the toast can be shown before the failure is
  // thrown on.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  if (!failure) co_return;
  // Only the toast needs the tab; the failure is thrown on even when the tab has gone.
  if (!token.isCancelled()) {
    showErrorToast(self, std::string(kLineItemUpdateFailedToastPrefix) + describeException(failure).text);
  }
  // The grid offers the row again; the panel's saves drop it.
  std::rethrow_exception(failure);
}

// Reloads the items first and announces the change afterwards, so listeners act on the new state.
// If the reload fails or the tab goes meanwhile, nothing is announced.
platform::Future<void> LineItemsTab::runRefresh(LineItemsTab& self, platform::CancellationToken token, bool deleted) {
  platform::ProviderContainer& container = self.container_;
  platform::Future<void> refreshing =
      container.notifier(tenderAssessmentControllerProvider(self.inputs_.assessmentId)).refreshLineItems();
  co_await refreshing;
  if (token.isCancelled()) co_return;
  // A deletion also marks the lists of assessments as changed; other edits send the notice with
  // its defaults.
  if (deleted) {
    notifyLineItemsChanged(container, {.assessmentLists = true});
  } else {
    notifyLineItemsChanged(container, {});
  }
}

}  // namespace tessarel
