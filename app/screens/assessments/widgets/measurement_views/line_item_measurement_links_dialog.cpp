/*
 * Shows a line item's measurement refs as rows in an overlay dialog and lets the user unlink each
 * one or jump to it. The entry function wraps a card in a builder, and the card subscribes to the
 * assessment's line item tree. Each tree state replaces the shown refs and rebuilds the rows, so
 * an unlink does not edit the list itself: it sends the request, announces the change and lets the
 * tree bring the new refs. Closing destroys the card, so code that runs after a close or a
 * suspension must work from copies or check the cancellation token first.
 */
#include "app/screens/assessments/widgets/measurement_views/line_item_measurement_links_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/measurement_views/link_annotation_dialog.h"
#include "app/services/measurement/annotation_links.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_item_tree_arithmetic.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/workspace_requests.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

using Refs = std::vector<MeasurementRef>;
using Tree = platform::AsyncValue<LineItemsGroupedData>;

constexpr int kContentWidth = 440;
constexpr const char* kName = "line_item_measurement_links_dialog";

// Joins the dialog name and a suffix, so suffix "row_2_title" gives
// "line_item_measurement_links_dialog_row_2_title".
std::string lineItemMeasurementLinksDialogPart(const std::string& suffix) { return std::string(kName) + "_" + suffix; }

// The dialog's content. Rows refer to refs by index into shown_, so rows and shown_ have to change
// together, which treeChanged ensures by rebuilding straight after each assignment.
class MeasurementLinksCard : public DecoratedBox {
 public:
  MeasurementLinksCard(std::string assessmentId, const LineItem& lineItem, ShowOnDrawing onShowOnDrawing,
                       platform::ProviderContainer& container, OverlayDialogComplete<bool> complete)
      : DecoratedBox(lineItemDialogDecoration(ThemeStyleProvider::currentTheme())),
        theme_(ThemeStyleProvider::currentTheme()),
        assessmentId_(std::move(assessmentId)),
        lineItemId_(lineItem.id.value_or("")),
        givenRefs_(lineItem.measurementRefs),
        onShowOnDrawing_(std::move(onShowOnDrawing)),
        container_(container),
        complete_(std::move(complete)) {
    set_name(kName);
    auto* column = makeLineItemDialogColumn();
    // 440 is a minimum width; -1 leaves the height to the rows.
    column->set_size_request(kContentWidth, -1);
    const std::string name = lineItem.name ? *lineItem.name : lineItemId_;
    column->pack_start(*measurementLinkLabel(lineItemMeasurementLinksDialogPart("title"),
                                             styledText("Measurements \u2014 " + name, theme_.textTheme.titleLarge,
                                                        theme_.colorScheme.onSurface)),
                       Gtk::PACK_SHRINK);
    column->pack_start(rows_, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* close = Gtk::make_managed<Gtk::Button>("Close");
    close->set_name(lineItemMeasurementLinksDialogPart("close"));
    close->set_relief(Gtk::RELIEF_NONE);
    // The handler holds its own copy of the completion callback and needs nothing else from the
    // card. This button is not in buttons_, so it stays usable while an unlink is running.
    close->signal_clicked().connect([complete = complete_] { complete(true); });
    actions->pack_start(*close, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_SHRINK);
    // Subscribed only after rows_ is packed and the other members are set, because the callback
    // rebuilds the rows through this.
    watching_ = container_.listenWithCurrent(assessmentLineItemsProvider(assessmentId_),
                                             [this](const Tree*, const Tree& tree) { treeChanged(tree); });
    show_all();
  }
  ~MeasurementLinksCard() override {
    // The subscription is dropped first so that no tree change can reach a card being torn down;
    // cancelling the scope then tells a suspended unlink to stop.
    watching_ = {};
    scope_.cancel();
  }

 private:
  // Picks the refs to show. With tree data, the item's refs there win, and an item no longer found
  // gives an empty list; without data, as during a first load, the refs passed at opening stand
  // in.
  void treeChanged(const Tree& tree) {
    if (const LineItemsGroupedData* data = tree.value()) {
      const LineItem* item = findLineItem(data->allItems, lineItemId_);
      shown_ = item ? item->measurementRefs : Refs{};
    } else {
      shown_ = givenRefs_;
    }
    rebuild();
  }

  void rebuild() {
    // These are raw pointers to buttons owned by the rows, so they are forgotten before the rows
    // are discarded; otherwise setBusy would reach destroyed widgets.
    buttons_.clear();
    discardChildren(rows_);
    const ColorScheme& scheme = theme_.colorScheme;
    if (shown_.empty()) {
      auto* empty = Gtk::make_managed<Gtk::Label>();
      empty->set_name(lineItemMeasurementLinksDialogPart("empty"));
      empty->set_markup(styledText("No measurement links", theme_.textTheme.bodyMedium, scheme.onSurfaceVariant));
      empty->set_margin_top(16);
      empty->set_margin_bottom(16);
      rows_.pack_start(*empty, Gtk::PACK_SHRINK);
    }
    for (std::size_t index = 0; index < shown_.size(); ++index) rows_.pack_start(*makeRow(index), Gtk::PACK_SHRINK);
    rows_.show_all();
  }

  Gtk::Widget* makeRow(std::size_t index) {
    // This reference into shown_ is good only while the row is built. The click handlers capture
    // the index instead, since shown_ may be replaced later.
    const MeasurementRef& ref = shown_[index];
    const ColorScheme& scheme = theme_.colorScheme;
    const bool agent = isAgentSource(ref.source);
    const std::string row = "row_" + std::to_string(index);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->set_name(lineItemMeasurementLinksDialogPart(row));
    line->set_margin_top(6);
    line->set_margin_bottom(6);
    Gtk::Label* icon = makeMaterialIcon("straighten", 20);
    icon->override_color(Gdk::RGBA((agent ? scheme.tertiary : scheme.onSurfaceVariant).css()));
    line->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    heading->pack_start(*measurementLinkLabel(lineItemMeasurementLinksDialogPart(row + "_title"),
                                              styledText(ref.label ? *ref.label : ref.annotationId,
                                                         theme_.textTheme.bodyLarge, scheme.onSurface)),
                        Gtk::PACK_SHRINK);
    heading->pack_start(*measurementLinkLabel(lineItemMeasurementLinksDialogPart(row + "_badge"),
                                              styledText(agent ? "Agent" : "Drawn", theme_.textTheme.labelSmall,
                                                         agent ? scheme.tertiary : scheme.onSurfaceVariant)),
                        Gtk::PACK_SHRINK);
    texts->pack_start(*heading, Gtk::PACK_SHRINK);
    texts->pack_start(*measurementLinkLabel(
                          lineItemMeasurementLinksDialogPart(row + "_subtitle"),
                          styledText(measurementRefSubtitle(ref), theme_.textTheme.bodySmall, scheme.onSurfaceVariant)),
                      Gtk::PACK_SHRINK);
    line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    // Without a handler the row gets no such button, so an empty std::function is never called.
    if (onShowOnDrawing_) {
      Gtk::Button* show =
          iconButton(lineItemMeasurementLinksDialogPart(row + "_show"), "my_location", "Show on drawing");
      show->signal_clicked().connect([this, index] { showOnDrawing(index); });
      line->pack_start(*show, Gtk::PACK_SHRINK);
    }
    Gtk::Button* unlink =
        iconButton(lineItemMeasurementLinksDialogPart(row + "_unlink"), "link_off", "Unlink from line item");
    unlink->signal_clicked().connect([this, index] {
      // unlink takes the ref by value, so its copy survives shown_ being replaced while the
      // request is pending.
      if (index < shown_.size()) platform::spawn(scope_, this->unlink(shown_[index]));
    });
    line->pack_start(*unlink, Gtk::PACK_SHRINK);
    return line;
  }

  Gtk::Button* iconButton(const std::string& name, const char* glyph, const char* tooltip) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(name);
    button->set_relief(Gtk::RELIEF_NONE);
    nameIconControl(*button, tooltip);
    button->add(*makeMaterialIcon(glyph, 18));
    // A rebuild may happen during an unlink; buttons created then start disabled like the ones
    // they replace.
    button->set_sensitive(!busy_);
    buttons_.push_back(button);
    return button;
  }

  void showOnDrawing(std::size_t index) {
    if (index >= shown_.size()) return;
    // The dialog goes first; the handler may navigate away.
    const MeasurementRef ref = shown_[index];
    const std::set<std::string> ids = annotationIdsOnSamePage(ref, shown_);
    const ShowOnDrawing handler = onShowOnDrawing_;
    complete_(true);
    handler(ref, ids);
  }

  // Disables the row buttons, sends the request, then reports the outcome in a toast. On success
  // the row disappears only once the changed tree arrives through treeChanged.
  platform::Future<void> unlink(MeasurementRef ref) {
    // Taken before suspending, so it can still be asked after the card is gone.
    const platform::CancellationToken gone = scope_.token();
    MeasurementLinksCard* self = this;
    // Only the buttons change here: the row of the pressed button stays while its click is being handled.
    setBusy(true);
    platform::Future<bool> unlinking =
        workspace_requests::setLineItemAnnotationLink(container_, lineItemId_, ref.annotationId, false);
    const std::exception_ptr failure =
        co_await platform::failureOf(std::move(unlinking), platform::Cancellation::returned);
    // No member may be touched before this check: the dialog can be closed during the request, and
    // then self points to a destroyed card.
    if (platform::isCancellation(failure) || gone.isCancelled()) co_return;
    if (failure) {
      showErrorToast(*self, "Unlink failed: " + describeException(failure).text);
    } else {
      showSuccessToast(*self, "Annotation unlinked");
      notifyLineItemsChanged(self->container_, {.assessmentId = self->assessmentId_});
    }
    self->setBusy(false);
  }

  // Keeps the flag as well as updating the present buttons, because iconButton reads it for rows
  // built later.
  void setBusy(bool busy) {
    busy_ = busy;
    for (Gtk::Button* button : buttons_) button->set_sensitive(!busy);
  }

  ThemeData theme_;
  std::string assessmentId_;
  std::string lineItemId_;
  // The refs at opening, used only while the tree has no data.
  Refs givenRefs_;
  Refs shown_;
  ShowOnDrawing onShowOnDrawing_;
  platform::ProviderContainer& container_;
  OverlayDialogComplete<bool> complete_;
  bool busy_ = false;
  std::vector<Gtk::Button*> buttons_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 0};
  platform::ProviderSubscription watching_;
  platform::CancellationScope scope_;
};

// Drops the dialog's result, so closing by a button and ending without a value complete the future
// alike.
platform::Future<void> awaitClosed(platform::Future<std::optional<bool>> shown) { co_await shown; }

}  // namespace

platform::Future<void> showLineItemMeasurementLinksDialog(std::string assessmentId, Gtk::Widget& context,
                                                          const LineItem& lineItem, ShowOnDrawing onShowOnDrawing,
                                                          platform::ProviderContainer& container) {
  // The item is copied into the builder, which therefore does not depend on the caller's
  // reference; the container is held by reference only.
  OverlayDialogBuilder<bool> builder = [assessmentId = std::move(assessmentId), item = lineItem,
                                        onShowOnDrawing = std::move(onShowOnDrawing),
                                        &container](OverlayDialogComplete<bool> complete) {
    return std::make_unique<MeasurementLinksCard>(assessmentId, item, onShowOnDrawing, container, std::move(complete));
  };
  return awaitClosed(showOverlayDialog<bool>(context, std::move(builder)));
}

}  // namespace tessarel
