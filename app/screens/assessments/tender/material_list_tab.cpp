/*
 * Shows an assessment's material list as rows, with the selected row's purchase in a panel beside
 * them or, on a compact body, in an overlay dialog. Provider data enters through onData, which
 * stores it and runs showBody; that picks spinner, error or list, and layoutBody then arranges
 * list and split from selectedRowId_ and bodyWidth_. Layout changes caused by a row tap, the
 * pane's close or a body resize are deferred, so widgets do not move inside their own handlers.
 * Edits and deletions go out through the tender assessment controller.
 */
#include "app/screens/assessments/tender/material_list_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/separator.h>
#include <gtkmm/window.h>

#include <climits>
#include <functional>
#include <utility>

#include "app/screens/assessments/export_button.h"
#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/tender/material_list_tab_rules.h"
#include "app/screens/assessments/tender/tender_tab_header.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr const char* kName = "material_list_tab";

// The details of a product's first purchase; without one the panel's empty state. Its edits start the tab's save,
// which reports its own failure, and the panel does not wait for it.
FlexibleDetailsPanelInputs purchaseDetails(MaterialListTab& tab, platform::CancellationToken token,
                                           std::shared_ptr<LineItem> purchase, std::function<void()> close) {
  FlexibleDetailsPanelInputs inputs{
      .selection = purchase ? SelectionState::ofLineItem(purchase) : SelectionState::empty(),
      .onClose = std::move(close)};
  // Without a purchase no update callback is set, so the empty panel has nothing to save through.
  if (purchase) {
    inputs.onLineItemUpdate = [&tab, token, purchase](const Json& patch) {
      // The tab is captured by reference and the panel holds this callback, so the token is asked
      // first: the tab's destructor cancels it, and after that the reference must not be used.
      if (token.isCancelled()) return;
      platform::spawn(platform::widgetScope(tab), platform::failureOf(tab.persistPurchaseUpdate(purchase, patch)));
    };
  }
  return inputs;
}

}  // namespace

// The split controller belongs to the tab, not to a SplitView, so one controller serves every
// split that layoutBody builds and discards over the tab's life.
MaterialListTab::MaterialListTab(platform::ProviderContainer& container, std::string assessmentId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessmentId_(std::move(assessmentId)),
      splitController_(std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.75, 0.3}, {0.25, 0.15}})) {
  set_name(kName);
  header_ = Gtk::make_managed<TenderTabHeader>(TenderTabHeaderOptions{.name = kName,
                                                                      .icon = "inventory_2",
                                                                      .title = "Material List",
                                                                      .count = materialProductCountText(0),
                                                                      .onQuery = [this] { applyRows(); }});
  pack_start(*header_, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*body_, true, true);
  // The export button follows the window's width, which the body's may not match.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
    const int width = window ? window->get_allocated_width() : get_allocated_width();
    placeExport(materialListExportIsCompact(width));
  });
  body_->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    // Compares the mode before and after the new width is stored, so only a crossing of the
    // threshold asks for a layout. layoutPending_ merges several crossings into one run, and
    // layoutBody reads the width that holds by then.
    const bool wasCompact = compactBody();
    bodyWidth_ = allocation.get_width();
    if (wasCompact == compactBody() || layoutPending_) return;
    // Not while the toolkit lays this out.
    layoutPending_ = true;
    platform::runLater(scope_, [this] { layoutBody(); });
  });
  // Bound only after header_ and body_ exist, because onData writes to both.
  platform::bindProvider(*this, container_, assessmentMaterialListProvider(assessmentId_),
                         [this](const platform::AsyncValue<MaterialListData>& data) { onData(data); });
  placeExport(false);
  show_all();
}

// Cancelling turns every token taken from scope_ to cancelled, which is what the panel callbacks
// and the coroutines check before they touch the tab again.
MaterialListTab::~MaterialListTab() { scope_.cancel(); }

const std::string& MaterialListTab::query() const { return header_->query(); }

bool MaterialListTab::compactBody() const {
  // Before the first layout the width is unbounded.
  return !materialListBodyIsWide(bodyWidth_ > 0 ? bodyWidth_ : INT_MAX);
}

// Gives the data only in a settled state: null before the first delivery, while loading and after
// an error. Callers therefore need a single null check.
const MaterialListData* MaterialListTab::data() const {
  return data_ && !data_->isLoading() && !data_->hasError() ? data_->value() : nullptr;
}

// Looks the purchase up in the current data on each call instead of keeping a pointer, so after a
// reload the pane is bound to the reloaded item.
std::shared_ptr<LineItem> MaterialListTab::selectedPurchase() const {
  const MaterialListData* shown = data();
  if (!shown || !selectedRowId_) return nullptr;
  return materialPrimaryPurchaseForRow(*shown, *selectedRowId_);
}

void MaterialListTab::placeExport(bool compact) {
  // Size allocations come often, so the button is replaced only when the mode changes. The
  // constructor's call places the first one before any allocation.
  if (exportCompact_ == compact) return;
  exportCompact_ = compact;
  if (export_) discardChild(*header_, *export_);
  export_ = Gtk::make_managed<ExportButton>(assessmentId_, nullptr, compact);
  header_->pack_end(*export_, false, false);
  export_->show_all();
}

void MaterialListTab::onData(const platform::AsyncValue<MaterialListData>& data) {
  data_ = data;
  showBody();
}

// Keeps the existing list when settled data arrives, so a refresh only swaps its rows. In every
// other case the body is emptied first and then filled with the spinner, the error or a new list.
void MaterialListTab::showBody() {
  const MaterialListData* shown = data();
  header_->setCount(materialProductCountText(shown ? shown->productCount() : 0));
  if (shown && list_) {
    applyRows();
    layoutBody();
    return;
  }
  discardChildren(*body_);
  // All three widgets sat in the body that was just emptied, so the pointers are cleared before
  // anything can reach the old widgets through them.
  list_ = nullptr;
  split_ = nullptr;
  details_ = nullptr;
  if (!data_ || data_->isLoading()) {
    body_->pack_start(*makeTenderTabLoading(kName), true, true);
  } else if (const platform::AsyncError* error = data_->error()) {
    logError(std::string(kMaterialListFailedLog) + error->message());
    body_->pack_start(*makeTenderTabError(kName, kMaterialListFailedTitle, error->message()), true, true);
  } else {
    // The list is read-only, yet its rows stay selectable, since the selection is what deleteRows
    // receives as row ids.
    HierarchicalLineItemsListOptions options{.readOnly = true,
                                             .allowSelectionWhenReadOnly = true,
                                             .emptyTitle = std::string(kNoProductsTitle),
                                             .emptySubtitle = std::string(kNoProductsText),
                                             .showTotals = true};
    options.onDetails = [this](const std::shared_ptr<LineItem>& row) {
      if (row && row->id) showDetails(*row->id);
    };
    // The rows behind the deleted selection are gone; their purchases' reload is the delete's.
    options.onItemsDeleted = [this] {
      selectedRowId_.reset();
      layoutBody();
    };
    options.deleteLineItems = [this](std::vector<std::string> rowIds) { return deleteRows(std::move(rowIds)); };
    list_ = Gtk::make_managed<HierarchicalLineItemsList>(container_, std::string(), std::move(options));
    // A new list has no tap action yet. Forgetting the last mode makes layoutBody install one even
    // if the body is as wide as before.
    tapCompact_.reset();
    applyRows();
    layoutBody();
    return;
  }
  body_->show_all();
}

void MaterialListTab::applyRows() {
  // The header's search can fire while the spinner or an error is shown; there is no list to fill
  // then, and the query is read again once one is created.
  if (!list_ || !data()) return;
  list_->setLineItems(materialDisplayRows(*data(), header_->query()));
}

// Brings tap action, highlight and split in line with the current width and selection. It can be
// called at any time, and returns early when the widgets already stand as needed.
void MaterialListTab::layoutBody() {
  layoutPending_ = false;
  if (!list_) return;
  // A tap on a row opens its details beside the list; on a compact body only the details action opens them.
  if (tapCompact_ != compactBody()) {
    tapCompact_ = compactBody();
    list_->setTapAction(*tapCompact_ ? LineItemAction() : LineItemAction([this](const std::shared_ptr<LineItem>& row) {
      if (row && row->id) showDetails(*row->id);
    }));
  }
  // The highlight follows the selected row even when that row has no purchase and so opens no
  // pane.
  list_->setHighlights(selectedRowId_ ? std::set<std::string>{*selectedRowId_} : std::set<std::string>{}, 0);
  // A compact body drops the pane but keeps selectedRowId_, so widening the tab again brings the
  // same details back.
  std::shared_ptr<LineItem> purchase = compactBody() ? nullptr : selectedPurchase();
  const auto close = [this, token = scope_.token()] {
    if (token.isCancelled()) return;
    // The close button goes with the pane: not inside its own handler.
    platform::runLater(scope_, [this] {
      selectedRowId_.reset();
      layoutBody();
    });
  };
  // With the split already up, only the panel gets new contents: going from one product to another
  // leaves list and split where they are.
  if (purchase && split_) {
    details_->bind(purchaseDetails(*this, scope_.token(), std::move(purchase), close));
    return;
  }
  // Nothing to do when the list already fills the body alone. A list just created has no parent
  // yet, so it passes this check and is packed below.
  if (!purchase && !split_ && list_->get_parent() == body_) return;
  // The list keeps its scroll position and selection across the change.
  list_->reference();
  // The list may sit in the body or inside the split. It has to leave its parent before the body
  // is emptied, or it would be discarded along with the split; the extra reference keeps it alive
  // while it has no parent.
  if (Gtk::Container* parent = list_->get_parent()) parent->remove(*list_);
  discardChildren(*body_);
  split_ = nullptr;
  details_ = nullptr;
  if (purchase) {
    details_ =
        Gtk::make_managed<FlexibleDetailsPanel>(container_, purchaseDetails(*this, scope_.token(), purchase, close));
    split_ = Gtk::make_managed<SplitView>(splitController_, std::vector<Gtk::Widget*>{list_, details_},
                                          ThemeStyleProvider::currentTheme().colorScheme);
    split_->set_name("material_list_tab_split");
    body_->pack_start(*split_, true, true);
  } else {
    body_->pack_start(*list_, true, true);
  }
  // The new parent holds its own reference by now, so the temporary one can go.
  list_->unreference();
  body_->show_all();
}

// A compact body opens the dialog and leaves the selection to runProductDialog; a wide one changes
// the selection here and lets layoutBody open, rebind or close the pane.
void MaterialListTab::showDetails(const std::string& rowId) {
  if (compactBody()) {
    platform::spawn(scope_, runProductDialog(this, scope_.token(), rowId));
    return;
  }
  selectedRowId_ = materialSelectionAfterTap(selectedRowId_, rowId);
  // The tap came from a row of the list that may move now.
  platform::runLater(scope_, [this] { layoutBody(); });
}

// Runs the dialog from opening to close. The arguments are taken by value so that the coroutine
// keeps its own copies while it is suspended.
platform::Future<void> MaterialListTab::runProductDialog(MaterialListTab* self, platform::CancellationToken token,
                                                         std::string rowId) {
  // Selecting the row highlights it behind the dialog; on a compact body layoutBody opens no split
  // for it.
  self->selectedRowId_ = rowId;
  self->layoutBody();
  platform::ProviderContainer& container = self->container_;
  const std::string assessmentId = self->assessmentId_;
  // The dialog is sized to the whole window. Without a toplevel both sizes stay 0 and no size is
  // requested.
  const Gtk::Widget* window = self->get_toplevel();
  const int width = window ? window->get_allocated_width() : 0;
  const int height = window ? window->get_allocated_height() : 0;
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
      *self, [self, token, &container, assessmentId, rowId, width, height](OverlayDialogComplete<bool> complete) {
        const ThemeData& theme = ThemeStyleProvider::currentTheme();
        auto dialog = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
        dialog->set_name("product_dialog");
        dialog->get_style_context()->add_class("background");
        if (width > 0 && height > 0) dialog->set_size_request(width, height);
        auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        bar->property_margin() = 8;
        Gtk::Button* close = makeIconButton("product_dialog_close", "close", "Close");
        close->signal_clicked().connect([complete] { complete(false); });
        bar->pack_start(*close, false, false);
        TextStyle title = theme.textTheme.titleMedium;
        title.fontWeight = 600;
        bar->pack_start(*makeStyledLabel("Product", title, theme.colorScheme.onSurface, "product_dialog_title"), false,
                        false);
        dialog->pack_start(*bar, false, false);
        dialog->pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);
        // The panel starts without a purchase, and the binding below fills it.
        auto* panel = Gtk::make_managed<FlexibleDetailsPanel>(
            container, purchaseDetails(*self, token, nullptr, [complete] { complete(false); }));
        dialog->pack_start(*panel, true, true);
        // The dialog follows the list itself; while it loads or after a failure it shows the empty panel.
        platform::bindProvider(
            *panel, container, assessmentMaterialListProvider(assessmentId),
            [self, token, panel, rowId, complete](const platform::AsyncValue<MaterialListData>& data) {
              const MaterialListData* shown = !data.isLoading() && !data.hasError() ? data.value() : nullptr;
              std::shared_ptr<LineItem> purchase = shown ? materialPrimaryPurchaseForRow(*shown, rowId) : nullptr;
              // Each delivery builds new inputs, so an edit made after a reload is saved against
              // the purchase now shown, and a row without one falls back to the empty panel.
              panel->bind(purchaseDetails(*self, token, std::move(purchase), [complete] { complete(false); }));
            });
        return dialog;
      });
  // failureOf hands an error back as a value instead of throwing, so the selection is cleared
  // however the dialog ended. The token comes next, since the tab may have gone during the wait.
  co_await platform::failureOf(std::move(shown));
  if (token.isCancelled()) co_return;
  self->selectedRowId_.reset();
  self->layoutBody();
}

platform::Future<void> MaterialListTab::persistPurchaseUpdate(std::shared_ptr<LineItem> purchase, Json patch) {
  // A purchase without an id cannot be addressed at the controller, so the call completes at once
  // and saves nothing.
  if (!purchase || !purchase->id) return platform::Future<void>::ready();
  return runUpdate(this, scope_.token(), *purchase->id, std::move(patch));
}

// Saves one patch and reports a failure twice: as a toast for the user and as an exception for
// whoever awaits the future. The panel's callback wraps that future in failureOf, so there the
// toast is the only report.
platform::Future<void> MaterialListTab::runUpdate(MaterialListTab* self, platform::CancellationToken token,
                                                  std::string id, Json patch) {
  platform::Future<void> updating = self->container_.notifier(tenderAssessmentControllerProvider(self->assessmentId_))
                                        .updateLineItem(std::move(id), std::move(patch));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(updating));
  if (!failure) co_return;
  // The toast needs a living tab. After cancellation it is left out, but the error is still
  // rethrown.
  if (!token.isCancelled()) {
    showErrorToast(*self, kProductUpdateFailedToastPrefix + describeException(failure).text);
  }
  std::rethrow_exception(failure);
}

platform::Future<void> MaterialListTab::deleteRows(std::vector<std::string> rowIds) {
  // Asks for the value directly, not through data(), so a value that is still held while a reload
  // is marked as running can be used. With none, the row ids are resolved against an empty list.
  const MaterialListData data = data_ && data_->value() ? *data_->value() : MaterialListData::empty();
  // The workspace's controller deletes and reloads: it outlives the tab.
  return container_.notifier(tenderAssessmentControllerProvider(assessmentId_))
      .deleteLineItems(materialPurchaseIdsForRows(data, rowIds));
}

}  // namespace tessarel
