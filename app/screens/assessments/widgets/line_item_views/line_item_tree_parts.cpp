/*
 * Draws the line beside a nested row, builds a parent row's icon with its child-count badge, and
 * indents a row by depth. Both widgets are built once and can be bound again. A bind compares the
 * new colour with the one it holds and leaves out the repaint or restyling when they are equal.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_tree_parts.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

void paintTreeConnector(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, Color color) {
  cr->save();
  setColorSource(cr, color);
  cr->set_line_width(1.5);
  cr->move_to(width / 2, 0);
  cr->line_to(width / 2, height);
  cr->move_to(width / 2, height / 2);
  cr->line_to(width, height / 2);
  // Both segments form one path with one stroke, so a translucent colour is not laid twice where
  // they meet.
  cr->stroke();
  cr->restore();
}

LineItemTreeConnector::LineItemTreeConnector() {
  set_size_request(24, -1);
  sealLineItemView(*this);
}

void LineItemTreeConnector::bind(const ThemeData& theme) {
  if (color_ == theme.dividerColor) return;
  color_ = theme.dividerColor;
  queue_draw();
}

bool LineItemTreeConnector::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  paintTreeConnector(cr, get_allocated_width(), get_allocated_height(), color_);
  return true;
}

namespace {

// The count's pill behind its text.
class CountBadge : public DecoratedBox {
 public:
  // The label belongs to the indicator; the badge only holds it and is given its colour at bind.
  explicit CountBadge(Gtk::Label& text) : DecoratedBox(BoxDecoration{.radius = BorderRadius::circular(7)}) {
    text.set_margin_start(3);
    text.set_margin_end(3);
    pack_start(text, Gtk::PACK_SHRINK);
  }
};

}  // namespace

LineItemParentIndicator::LineItemParentIndicator() : icon_(makeMaterialIcon("account_tree", 18)) {
  set_valign(Gtk::ALIGN_CENTER);
  icon_->set_margin_end(6);
  icon_->set_margin_top(4);
  add(*icon_);
  auto* badge = Gtk::make_managed<CountBadge>(count_);
  badge->set_halign(Gtk::ALIGN_END);
  badge->set_valign(Gtk::ALIGN_START);
  add_overlay(*badge);
  show_all();
  sealLineItemView(*this);
}

void LineItemParentIndicator::bind(int childCount, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  setLineItemMarkup(
      count_, styledText(std::to_string(childCount), TextStyle{.fontSize = 8, .fontWeight = 700}, scheme.onPrimary));
  // The count is set above this check because it can change while the colour stays. An empty tint_
  // equals no colour, so the first bind always styles.
  if (tint_ == scheme.primary) return;
  tint_ = scheme.primary;
  icon_->override_color(Gdk::RGBA(scheme.primary.css()));
  // CountBadge packs the label straight into itself, so the label's parent is the badge. The
  // decoration is replaced whole, hence the radius again.
  if (auto* badge = dynamic_cast<DecoratedBox*>(count_.get_parent())) {
    badge->setDecoration(BoxDecoration{.color = scheme.primary, .radius = BorderRadius::circular(7)});
  }
}

namespace LineItemsComponents {

Gtk::Widget& buildHierarchyIndent(Gtk::Widget& view, int depth) {
  // Depth 3 gives 48 px; a negative depth gives 0.
  view.set_margin_start(depth > 0 ? 16 * depth : 0);
  return view;
}

}  // namespace LineItemsComponents

}  // namespace tessarel
