/*
 * Builds the card for one damage and shows it over a screen. showDamageDetailsDialog reads the
 * currency symbol and the window height once and hands the overlay a builder;
 * buildDamageDetailsDialog makes an empty card and registers a theme callback, and fill does the
 * drawing. Each run of fill empties the card and builds its content again from the same captured
 * inputs, so widget state such as the scroll position does not outlast a redraw. Closing runs the
 * other way: the close button calls the callback that completes the overlay, and the waiting
 * future then finishes.
 */
#include "app/screens/assessments/dialogs/damage_details_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <utility>

#include "app/screens/assessments/dialogs/workspace_dialog_parts.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/currency_scope.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

constexpr int kDamageDetailsDialogMaxWidth = 450;

// Both labels stay on one line and are cut at the end, so a long value neither makes the row
// taller nor pushes the other cells aside. Only the value gets the widget name. The box is a
// managed widget, so the caller has to pack it into a container that then owns it.
Gtk::Widget* metadataCell(const std::string& caption, const std::string& value, const std::string& name,
                          const ThemeData& theme) {
  auto* cell = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* top = makeDialogLabel(caption, theme.textTheme.labelSmall, theme.colorScheme.onSurface.withOpacity(0.7));
  top->set_line_wrap(false);
  top->set_ellipsize(Pango::ELLIPSIZE_END);
  auto* shown = makeDialogLabel(value, withWeight(theme.textTheme.bodyMedium, 600), theme.colorScheme.onSurface, name);
  shown->set_line_wrap(false);
  shown->set_ellipsize(Pango::ELLIPSIZE_END);
  cell->pack_start(*top, Gtk::PACK_SHRINK);
  cell->pack_start(*shown, Gtk::PACK_SHRINK);
  return cell;
}

// `close` is copied into the button's handler and so may be called long after this function has
// returned. `symbol` is used for the costs of the line items only.
void fill(DecoratedBox& card, const DamageDetailsDialogInputs& inputs, const std::string& symbol, int maxHeight,
          const std::function<void()>& close, const ThemeData& theme) {
  // Has to come first: the rest only appends, so a second run would otherwise put a second copy of
  // the content under the first.
  discardChildren(card);
  const ColorScheme& scheme = theme.colorScheme;
  card.setDecoration(dialogCardDecoration(theme));
  Gtk::Box* column = addDialogCardBody(card);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* title = makeDialogLabel(inputs.title, withWeight(theme.textTheme.titleLarge, 600), scheme.onSurface,
                                "damage_details_title");
  // Limits the natural width the title asks for, so a long title does not ask for a wider card.
  title->set_max_width_chars(30);
  header->pack_start(*title, Gtk::PACK_EXPAND_WIDGET);
  auto* closeButton = makeDialogCloseButton("damage_details_close", scheme.onSurface);
  closeButton->signal_clicked().connect(close);
  header->pack_end(*closeButton, Gtk::PACK_SHRINK);
  column->pack_start(*header, Gtk::PACK_SHRINK);

  auto* cells = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  // Gives the three cells equal widths, whatever the length of their values.
  cells->set_homogeneous(true);
  cells->pack_start(*metadataCell("Type", inputs.damageType, "damage_details_type", theme), Gtk::PACK_EXPAND_WIDGET);
  cells->pack_start(*metadataCell("Severity", inputs.severity, "damage_details_severity", theme),
                    Gtk::PACK_EXPAND_WIDGET);
  cells->pack_start(
      *metadataCell("Confidence", damageConfidenceText(inputs.confidence), "damage_details_confidence", theme),
      Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*cells, Gtk::PACK_SHRINK);

  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  // An empty description adds no widget, and an empty item list adds neither heading nor rows.
  // With both empty the scrolling area is still there, around an empty box.
  if (!inputs.description.empty()) {
    MarkdownViewOptions options;
    options.body = {.fontSize = theme.textTheme.bodyLarge.fontSize, .color = scheme.onSurface};
    options.strong = {.fontWeight = 700};
    options.bullet = {.fontSize = theme.textTheme.bodyLarge.fontSize, .color = scheme.onSurface};
    auto* description = Gtk::make_managed<MarkdownView>(options);
    description->set_name("damage_details_description");
    description->setMarkdown(inputs.description);
    body->pack_start(*description, Gtk::PACK_SHRINK);
  }
  if (!inputs.lineItems.empty()) {
    body->pack_start(*makeDialogLabel("Related Line Items:", withWeight(theme.textTheme.titleSmall, 600),
                                      scheme.onSurface, "damage_details_related"),
                     Gtk::PACK_SHRINK);
    for (std::size_t i = 0; i < inputs.lineItems.size(); ++i) {
      // The number is the position in this list, from 0, and not the item's own `index`. The
      // second item gives "damage_details_row_1", "damage_details_row_1_description" and
      // "damage_details_row_1_cost".
      const std::string name = "damage_details_row_" + std::to_string(i);
      const DialogPanel row =
          makeDialogPanel(BoxDecoration{.color = scheme.surfaceContainerHighest, .radius = AppShape::mdBorder},
                          Gtk::ORIENTATION_HORIZONTAL, 12, 12);
      row.outer->set_name(name);
      row.inner->pack_start(*makeDialogLabel(inputs.lineItems[i].description, theme.textTheme.bodyMedium,
                                             scheme.onSurface, name + "_description"),
                            Gtk::PACK_EXPAND_WIDGET);
      auto* cost = makeDialogLabel(damageLineItemCostText(symbol, inputs.lineItems[i].cost),
                                   withWeight(theme.textTheme.bodyMedium, 600), scheme.onSurface, name + "_cost");
      // The cost keeps its full width on one line; the description is packed to expand and takes
      // what is left.
      cost->set_line_wrap(false);
      row.inner->pack_end(*cost, Gtk::PACK_SHRINK);
      body->pack_start(*row.outer, Gtk::PACK_SHRINK);
    }
  }
  auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroll->set_name("damage_details_scroll");
  // With no horizontal scrolling, the content has to fit the card's width; only its height may
  // overflow.
  scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the area grow with its content up to the limit set next; without this a scrolled window
  // asks for a small height however long its content is. A maxHeight of 600 gives a limit of 440,
  // and from 240 downwards the limit stays at 80, so a low window still leaves a strip to scroll
  // in.
  scroll->set_propagate_natural_height(true);
  // What the header and the cells leave of the card's height.
  scroll->set_max_content_height(std::max(80, maxHeight - 160));
  scroll->add(*body);
  column->pack_start(*scroll, Gtk::PACK_EXPAND_WIDGET);
  card.show_all();
}

}  // namespace

// The fraction is scaled as it comes, without clamping: 0.5 gives "50.0%".
std::string damageConfidenceText(double confidence) { return formatFixed(confidence * 100, 1) + "%"; }

std::string damageLineItemCostText(const std::string& symbol, double cost) { return symbol + formatFixed(cost, 2); }

std::unique_ptr<Gtk::Widget> buildDamageDetailsDialog(DamageDetailsDialogInputs inputs, std::string currencySymbol,
                                                      int maxHeight, std::function<void()> close) {
  // The empty decoration is a placeholder; fill sets the real one from the theme.
  auto card = std::make_unique<DecoratedBox>(BoxDecoration{});
  card->set_name("damage_details_dialog");
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_halign(Gtk::ALIGN_CENTER);
  card->set_valign(Gtk::ALIGN_CENTER);
  // The callback owns the inputs, the symbol and `close`, because it can run again after this
  // function has returned. It holds the card by raw pointer, since ownership goes to the caller,
  // so it must not outlive the card.
  followScreenTheme(*card, [shown = card.get(), inputs = std::move(inputs), symbol = std::move(currencySymbol),
                            maxHeight, close = std::move(close)](const ThemeData& theme) {
    fill(*shown, inputs, symbol, maxHeight, close, theme);
  });
  // Sets the width alone. The height limit works through fill, which caps the scrolling area.
  requestDrawnSize(*card, kDamageDetailsDialogMaxWidth, -1);
  return card;
}

platform::Future<void> showDamageDetailsDialog(Gtk::Widget& context, DamageDetailsDialogInputs inputs) {
  const std::string symbol = currencySymbol(context);
  Gtk::Widget* top = context.get_toplevel();
  const int height = top ? top->get_allocated_height() : 0;
  // Multiplies before dividing, as 8 / 10 alone is 0 in integers: a height of 1000 gives 800.
  // Without a toplevel or a positive height the limit is 600. It is worked out once, so resizing
  // the window later does not change it.
  const int maxHeight = height > 0 ? height * 8 / 10 : 600;
  OverlayDialogBuilder<bool> builder = [inputs = std::move(inputs), symbol,
                                        maxHeight](OverlayDialogComplete<bool> complete) {
    // The lambda is not mutable, so `inputs` is copied here and the builder keeps its own.
    // Completing with nullopt means closed without a result; the bool is only there to give the
    // overlay a type.
    return buildDamageDetailsDialog(inputs, symbol, maxHeight, [complete] { complete(std::nullopt); });
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  co_await shown;
}

}  // namespace tessarel
