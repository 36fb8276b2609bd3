#include "app/screens/assessments/widgets/line_item_views/line_item_outline_node_row.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

LineItemOutlineNodeRow::LineItemOutlineNodeRow(const LineItemOutlineNode& node, int depth,
                                               const LineItemOutlineSpec& spec, bool open,
                                               const std::string& subtitleText,
                                               std::function<void(const std::string&)> onSelect,
                                               std::function<void(const std::string&)> onToggle)
    : id_(node.id), titleText_(node.title), parent_(node.hasChildren()), onSelect_(std::move(onSelect)) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  set_name(spec.keyPrefix + node.id);
  auto* surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  surface_ = surface;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_margin_start(16 + 12 * depth);
  row->set_margin_end(8);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  if (spec.leadingBuilder) {
    if (Gtk::Widget* leading = spec.leadingBuilder(node)) row->pack_start(*leading, Gtk::PACK_SHRINK);
  }
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_xalign(0);
  title->set_lines(2);
  title->set_line_wrap(true);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  title_ = title;
  setActive(spec.selectedId == node.id);
  texts->pack_start(*title, Gtk::PACK_SHRINK);
  auto* subtitle = Gtk::make_managed<Gtk::Label>();
  subtitle->set_xalign(0);
  subtitle->set_ellipsize(Pango::ELLIPSIZE_END);
  subtitle->set_markup(styledText(subtitleText, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant));
  texts->pack_start(*subtitle, Gtk::PACK_SHRINK);
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
  if (node.warningCount > 0) {
    auto* badge = Gtk::make_managed<OutlineWarningBadge>();
    badge->bind(node.warningCount);
    row->pack_start(*badge, Gtk::PACK_SHRINK);
  }
  if (node.hasChildren()) {
    auto* chevron = Gtk::make_managed<LineItemIconButton>(open ? "expand_more" : "chevron_right", 14, 32);
    chevron->set_name(spec.keyPrefix + node.id + "_toggle");
    chevron->bind(open ? "expand_more" : "chevron_right", theme.colorScheme.onSurfaceVariant, 1,
                  open ? "Collapse" : "Expand");
    chevron->signal_clicked().connect([onToggle = std::move(onToggle), id = node.id] { onToggle(id); });
    row->pack_start(*chevron, Gtk::PACK_SHRINK);
  }
  surface->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  add(*surface);
  show_all();
}

void LineItemOutlineNodeRow::setActive(bool active) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  surface_->setDecoration(BoxDecoration{active ? theme.colorScheme.primaryContainer.withOpacity(0.4) : kTransparent});
  TextStyle titleStyle = theme.textTheme.bodySmall;
  if (active || parent_) titleStyle.fontWeight = 700;
  title_->set_markup(
      styledText(titleText_, titleStyle, active ? theme.colorScheme.primary : theme.colorScheme.onSurface));
}

bool LineItemOutlineNodeRow::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  if (onSelect_) onSelect_(id_);
  return true;
}

}  // namespace tessarel
