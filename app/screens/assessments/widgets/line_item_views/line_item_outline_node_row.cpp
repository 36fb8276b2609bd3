/*
 * Builds one outline row from a fixed set of child widgets and refills them for each node the row
 * is given. bind keeps the node's id, title and parent flag, swaps the leading view and writes the
 * texts. setActive redraws from that kept state, so the highlight can move without the node at
 * hand. Chevron clicks and button releases both report the kept id through the handlers of the
 * latest bind.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_node_row.h"

#include <utility>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemOutlineNodeRow::LineItemOutlineNodeRow()
    : surface_(BoxDecoration{}),
      row_(Gtk::ORIENTATION_HORIZONTAL, 6),
      texts_(Gtk::ORIENTATION_VERTICAL, 0),
      chevron_("chevron_right", 14, 32) {
  row_.set_margin_end(8);
  row_.set_margin_top(6);
  row_.set_margin_bottom(6);
  title_.set_xalign(0);
  // The two-line limit takes effect only on a label that both wraps and ellipsizes, so the next
  // two settings belong with it.
  title_.set_lines(2);
  title_.set_line_wrap(true);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  subtitle_.set_xalign(0);
  subtitle_.set_ellipsize(Pango::ELLIPSIZE_END);
  texts_.pack_start(title_, Gtk::PACK_SHRINK);
  texts_.pack_start(subtitle_, Gtk::PACK_SHRINK);
  row_.pack_start(texts_, Gtk::PACK_EXPAND_WIDGET);
  row_.pack_start(badge_, Gtk::PACK_SHRINK);
  row_.pack_start(chevron_, Gtk::PACK_SHRINK);
  // Copies: the owner binds this row again from inside the call.
  chevron_.signal_clicked().connect([this] {
    if (auto toggle = onToggle_) toggle(std::string(id_));
  });
  surface_.pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
  add(surface_);
  show_all();
  // Set after the row's own show_all: from here a show_all on an ancestor skips these two, and
  // bind alone decides whether they show.
  badge_.set_no_show_all(true);
  chevron_.set_no_show_all(true);
}

// The leading view was made with new by the outline's builder.
LineItemOutlineNodeRow::~LineItemOutlineNodeRow() { delete leading_; }

void LineItemOutlineNodeRow::bind(const LineItemOutlineNode& node, int depth, const LineItemOutlineSpec& spec,
                                  bool open, const std::string& subtitleText,
                                  std::function<void(const std::string&)> onSelect,
                                  std::function<void(const std::string&)> onToggle) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  id_ = node.id;
  titleText_ = node.title;
  parent_ = node.hasChildren();
  onSelect_ = std::move(onSelect);
  onToggle_ = std::move(onToggle);
  set_name(spec.keyPrefix + node.id);
  // 12 px per level on top of 16: a root starts at 16, a node at depth 2 at 40.
  row_.set_margin_start(16 + 12 * depth);
  delete leading_;  // leaves the row as it goes
  // The builder must return null or a fresh widget that this row may delete at the next bind or in
  // the destructor.
  leading_ = spec.leadingBuilder ? spec.leadingBuilder(node) : nullptr;
  if (leading_) {
    row_.pack_start(*leading_, Gtk::PACK_SHRINK);
    row_.reorder_child(*leading_, 0);
    leading_->show();
  }
  // Needs titleText_ and parent_ from above. Without a selection the comparison is false for every
  // id.
  setActive(spec.selectedId == node.id);
  subtitle_.set_markup(styledText(subtitleText, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant));
  badge_.set_visible(node.warningCount > 0);
  if (node.warningCount > 0) badge_.bind(node.warningCount);
  chevron_.set_visible(parent_);
  // A leaf clears the name, or a recycled row would keep the toggle name of the parent it showed
  // before.
  chevron_.set_name(parent_ ? spec.keyPrefix + node.id + "_toggle" : "");
  if (parent_) {
    chevron_.bind(open ? "expand_more" : "chevron_right", theme.colorScheme.onSurfaceVariant, 1,
                  open ? "Collapse" : "Expand");
  }
}

void LineItemOutlineNodeRow::unbind() {
  set_name("");
  chevron_.set_name("");
  onSelect_ = nullptr;
  onToggle_ = nullptr;
}

void LineItemOutlineNodeRow::setActive(bool active) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  surface_.setDecoration(BoxDecoration{active ? theme.colorScheme.primaryContainer.withOpacity(0.4) : kTransparent});
  TextStyle titleStyle = theme.textTheme.bodySmall;
  if (active || parent_) titleStyle.fontWeight = 700;
  title_.set_markup(
      styledText(titleText_, titleStyle, active ? theme.colorScheme.primary : theme.colorScheme.onSurface));
}

bool LineItemOutlineNodeRow::on_button_release_event(GdkEventButton* event) {
  // Other buttons are left unhandled, so the event travels on to the parent widgets; a primary
  // release stops here even when no handler is set.
  if (event->button != 1) return false;
  if (auto select = onSelect_) select(std::string(id_));
  return true;
}

}  // namespace tessarel
