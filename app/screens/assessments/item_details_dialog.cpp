/*
 * Shows one line item or damage item in an overlay dialog, with a title bar above a details panel.
 * The builder makes the page when the overlay asks for it, and the bar's button and the panel's
 * own close action end the dialog through the same completion. For a line item the panel can also
 * be bound to the assessment's tree, so that it is filled again when the tree or the line-items
 * version changes.
 */
#include "app/screens/assessments/item_details_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <utility>

#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

// Rebinds `panel` with the tree's own record of the opened item after every change of the tree.
void followTree(FlexibleDetailsPanel& panel, platform::ProviderContainer& container, const std::string& assessmentId,
                const FlexibleDetailsPanelInputs& opened) {
  const std::shared_ptr<LineItem> item = opened.selection.lineItem();
  // Without an id the item can't be found in the tree, so the panel stays as it was opened.
  if (!item || !item->id) return;
  const auto tree = assessmentLineItemsProvider(assessmentId);
  // The closure keeps copies of the inputs and the id, as it runs long after this function
  // returned. It holds the panel by reference, which works because the bindings belong to that
  // panel.
  const auto rebind = [&panel, &container, tree, opened, id = *item->id] {
    // Each round starts from the inputs as opened, not from the last round, so a record found
    // earlier doesn't linger once the item has left the tree.
    FlexibleDetailsPanelInputs next = opened;
    if (const LineItemsGroupedData* data = container.read(tree).value()) {
      if (std::shared_ptr<LineItem> live = LineItemsComponents::findLineItemByUid(data->allItems, id)) {
        next.selection = SelectionState::ofLineItem(live);
      }
    }
    panel.bind(std::move(next));
  };
  platform::bindProvider(panel, container, tree,
                         [rebind](const platform::AsyncValue<LineItemsGroupedData>&) { rebind(); });
  // A second trigger: a new version refills the panel even when the tree provider itself reports
  // nothing.
  platform::bindProvider(panel, container, lineItemsVersionProvider, [rebind](int) { rebind(); });
}

}  // namespace

platform::Future<void> showItemDetailsDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                             FlexibleDetailsPanelInputs inputs,
                                             std::optional<std::string> followTreeOf) {
  // Mutable, because the builder replaces the close callback in its own copy of the inputs.
  OverlayDialogBuilder<bool> builder = [&container, inputs = std::move(inputs), followTreeOf = std::move(followTreeOf)](
                                           OverlayDialogComplete<bool> complete) mutable {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto page = std::make_unique<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface});
    page->set_name("item_details_dialog");
    page->set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_margin_start(4);
    bar->set_margin_top(4);
    bar->set_margin_bottom(4);
    auto* close = makeIconButton("item_details_dialog_close", "close", "Close");
    close->signal_clicked().connect([complete] { complete(std::nullopt); });
    bar->pack_start(*close, false, false);
    // Every selection type other than a line item gets the damage title.
    const char* title = inputs.selection.type == SelectionType::lineItem ? "Line Item" : "Damage Item";
    bar->pack_start(
        *makeStyledLabel(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface, "item_details_dialog_title"),
        false, false);
    page->pack_start(*bar, false, false);
    // Must be set before the panel is made and followed: both take the inputs as they are then,
    // and a refill with the old callback would leave the panel unable to close this dialog.
    inputs.onClose = [complete] { complete(std::nullopt); };
    auto* panel = Gtk::make_managed<FlexibleDetailsPanel>(container, inputs);
    if (followTreeOf && inputs.selection.type == SelectionType::lineItem) {
      followTree(*panel, container, *followTreeOf, inputs);
    }
    page->pack_start(*panel, true, true);
    page->set_size_request(360, 640);
    page->show_all();
    return page;
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  // The optional result is dropped, since both ways of closing here complete with no value.
  co_await shown;
}

}  // namespace tessarel
