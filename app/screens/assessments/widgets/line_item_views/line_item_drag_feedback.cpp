/*
 * Builds the small card shown under the pointer during a drag. The group is read once, in the
 * constructor, to choose the icon and the text, and the colours come from the theme current at
 * that time, so a later change to either does not reach an existing card. The width override then
 * caps how wide a long name can make it.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_drag_feedback.h"

#include <algorithm>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 320;

BoxDecoration raisedCard(const ThemeData& theme) {
  return BoxDecoration{
      .color = theme.colorScheme.surfaceContainerHigh,
      .radius = BorderRadius::circular(8),
      .shadows = {BoxShadow{.color = theme.colorScheme.shadow.withOpacity(0.28), .offsetY = 3, .blurRadius = 6}}};
}

}  // namespace

std::string lineItemDragFeedbackLabel(const std::vector<std::shared_ptr<LineItem>>& group) {
  // Only the size matters here, so a null entry in a larger group is counted and never
  // dereferenced.
  if (group.size() > 1) return std::to_string(group.size()) + " line items";
  if (group.empty() || !group.front()) return "Line item";
  const LineItem& item = *group.front();
  if (item.name && !item.name->empty()) return *item.name;
  if (item.description && !item.description->empty()) return *item.description;
  return "Line item";
}

LineItemDragFeedback::LineItemDragFeedback(const std::vector<std::shared_ptr<LineItem>>& group)
    : DecoratedBox(raisedCard(ThemeStyleProvider::currentTheme())) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  set_name("line_item_drag_feedback");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(12);
  row->set_margin_end(12);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  Gtk::Label* icon = makeMaterialIcon(group.size() > 1 ? "layers" : "description", 16);
  icon->override_color(Gdk::RGBA(theme.colorScheme.primary.css()));
  // Ellipsizing lets the label shrink below its full text, which the width cap depends on.
  label_.set_ellipsize(Pango::ELLIPSIZE_END);
  label_.set_single_line_mode(true);
  label_.set_xalign(0);
  label_.set_markup(
      styledText(lineItemDragFeedbackLabel(group), theme.textTheme.bodyMedium, theme.colorScheme.onSurface));
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(label_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*row, Gtk::PACK_SHRINK);
  show_all();
  sealLineItemView(*this);
}

void LineItemDragFeedback::get_preferred_width_vfunc(int& minimum, int& natural) const {
  DecoratedBox::get_preferred_width_vfunc(minimum, natural);
  // The cap leaves out the border: with a border of 4, a natural width of 500 becomes 328.
  natural = std::min(natural, kMaxWidth + 2 * static_cast<int>(get_border_width()));
  // GTK expects the minimum not to exceed the natural width, so lowering one may lower the other.
  minimum = std::min(minimum, natural);
}

}  // namespace tessarel
