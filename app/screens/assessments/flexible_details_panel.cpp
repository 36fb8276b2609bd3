/*
 * Fills a details panel from the current selection with one of three contents: a line item view, a
 * damage item view or a hint to select something. Construction and each bind() store the inputs
 * and run build(), which picks the content. A line item view is kept and rebound from one line
 * item to the next, while the other two are made anew. `lineItemView_` is set just while that view
 * is the panel's child.
 */
#include "app/screens/assessments/flexible_details_panel.h"

#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/image_views/damage_item_details_view.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_details_view.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {
namespace {

Gtk::Widget* makeEmptyPanel() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* page = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface});
  page->set_name("details_panel_empty");
  auto* column = makeCentredColumn({});
  column->pack_start(*makeColoredIcon("touch_app", 48, theme.colorScheme.onSurface.withOpacity(0.3)), false, false);
  auto* text = makeStyledLabel("Select an issue or line item to view details", theme.textTheme.bodyLarge,
                               theme.colorScheme.onSurface.withOpacity(0.6), "details_panel_empty_text");
  // The column centres the label as a whole; once the text wraps, its lines need this to be
  // centred against each other.
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_line_wrap(true);
  column->pack_start(*text, false, false, 16);
  page->pack_start(*column, true, true);
  return page;
}

}  // namespace

FlexibleDetailsPanel::FlexibleDetailsPanel(platform::ProviderContainer& container, FlexibleDetailsPanelInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), inputs_(std::move(inputs)) {
  set_name("flexible_details_panel");
  build();
}

// Replaces the inputs as a whole rather than merging them, so an action left out here is gone
// afterwards.
void FlexibleDetailsPanel::bind(FlexibleDetailsPanelInputs inputs) {
  inputs_ = std::move(inputs);
  build();
}

void FlexibleDetailsPanel::build() {
  const std::shared_ptr<LineItem> line = inputs_.selection.lineItem();
  const std::shared_ptr<DamageItem> damage = inputs_.selection.damageItem();
  // Both the type and the item have to be there: a line item selection without its item falls
  // through to the empty panel.
  if (inputs_.selection.type == SelectionType::lineItem && line) {
    if (!lineItemView_) {
      discardChildren(*this);
      lineItemView_ = Gtk::make_managed<LineItemDetailsView>(container_, LineItemDetailsView::Form::bounded);
      pack_start(*lineItemView_, true, true);
    }
    lineItemView_->bind({.lineItem = line,
                         .onUpdate = inputs_.onLineItemUpdate,
                         .onViewCodeCompliance = inputs_.onViewCodeCompliance,
                         .onCitationTap = inputs_.onCitationTap,
                         .onClose = inputs_.onClose,
                         .readOnly = inputs_.readOnly});
    show_all();
    return;
  }
  discardChildren(*this);
  // The view has just been discarded with the other children. A pointer left behind would make the
  // next line item bind a widget that no longer exists.
  lineItemView_ = nullptr;
  if (inputs_.selection.type == SelectionType::damageItem && damage) {
    DamageItemDetailsInputs given{.damageItem = damage, .isReadOnly = inputs_.readOnly};
    // Wrapped only when there is an action: a lambda around an empty function would itself look
    // set, and calling it would throw.
    if (inputs_.onDamageItemUpdate) {
      given.onUpdate = [action = inputs_.onDamageItemUpdate](const Json& changes) { action(changes); };
    }
    given.onCodeComplianceTap = inputs_.onViewCodeCompliance;
    given.onClose = inputs_.onClose;
    pack_start(*Gtk::make_managed<DamageItemDetailsView>(container_, std::move(given)), true, true);
  } else {
    pack_start(*makeEmptyPanel(), true, true);
  }
  show_all();
}

}  // namespace tessarel
