/*
 * Sets label markup, fixes how a view is shown, and builds the card and column of a dialog.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/widget.h>

#include "shared/src/theme/app_shape.h"

namespace tessarel {

void setLineItemMarkup(Gtk::Label& label, const std::string& markup) {
  // A label holding the same string as plain text would show the tags, so the markup flag is
  // checked too.
  if (label.get_use_markup() && label.get_label() == markup) return;
  label.set_markup(markup);
}

void sealLineItemView(Gtk::Widget& view) {
  // Shown here by hand, since a show_all() of its holder passes the view over once the next line
  // has run.
  view.show();
  view.set_no_show_all(true);
}

BoxDecoration lineItemDialogDecoration(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  // A fully transparent dialog colour counts as none.
  return BoxDecoration{
      .color = theme.dialogTheme.backgroundColor.alpha() > 0 ? theme.dialogTheme.backgroundColor : scheme.surface,
      .radius = AppShape::mdBorder,
      .shadows = {BoxShadow{.color = scheme.shadow.withOpacity(0.24), .offsetY = 3, .blurRadius = 10}},
  };
}

Gtk::Box* makeLineItemDialogColumn() {
  // Managed, so the container it is added to will delete it.
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_margin_start(24);
  column->set_margin_end(24);
  column->set_margin_top(20);
  column->set_margin_bottom(12);
  return column;
}

}  // namespace tessarel
