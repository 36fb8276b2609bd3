/*
 * Lays out a list of file source actions as buttons beneath an "or" divider and wires each button
 * to its action. Widgets are created as managed, so the container they are packed into owns them;
 * the returned column is left for the caller to pack. Names derive from the given one, so "upload"
 * yields "upload_or", "upload_0", "upload_1".
 */
#include "app/widgets/files/file_source_buttons.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <algorithm>

#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/files/files_view.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"

namespace tessarel {

Gtk::Widget* makeFileSourceButtons(const std::vector<FilesSourceAction>& actions, const std::string& name,
                                   bool stacked) {
  // The caller has to handle null: without actions not even the divider is made.
  if (actions.empty()) return nullptr;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name(name);
  auto* divider = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  divider->set_name(name + "_or");
  divider->pack_start(*Gtk::make_managed<Gtk::Separator>(), true, true);
  divider->pack_start(*makeStyledLabel("or", theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant), false,
                      false);
  divider->pack_start(*Gtk::make_managed<Gtk::Separator>(), true, true);
  // Centring keeps the separator lines level with the middle of the word instead of filling the
  // row's height.
  for (Gtk::Widget* child : divider->get_children()) child->set_valign(Gtk::ALIGN_CENTER);
  column->pack_start(*divider, false, false);
  auto* group = Gtk::make_managed<Gtk::FlowBox>();
  group->set_selection_mode(Gtk::SELECTION_NONE);
  if (stacked) {
    group->set_max_children_per_line(1);
  } else {
    // One action gives a minimum of 1, two or more give 2, so a lone button doesn't reserve a
    // second column.
    group->set_halign(Gtk::ALIGN_CENTER);
    // Side by side while the width allows.
    group->set_min_children_per_line(std::min<guint>(actions.size(), 2));
  }
  group->set_column_spacing(8);
  group->set_row_spacing(8);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    auto* button = Gtk::make_managed<Gtk::Button>(actions[i].label);
    button->set_name(name + "_" + std::to_string(i));
    // A zero glyph means no icon, and the button then shows just its label.
    if (actions[i].glyph) button->set_image(*makeLineIcon(actions[i].glyph, 18, theme.colorScheme.primary));
    nameControl(*button, actions[i].label);
    // GTK can otherwise hide the image of a button that also has a label, depending on the user's
    // settings.
    button->set_always_show_image(true);
    button->set_size_request(-1, 40);
    // The callback is copied, so the buttons don't depend on the `actions` vector after this
    // function returns. Capturing the raw button pointer works because the handler belongs to that
    // button's own signal.
    button->signal_clicked().connect([action = actions[i].onSelected, button] {
      if (action) action(*button);
    });
    group->add(*button);
  }
  column->pack_start(*group, false, false);
  return column;
}

FilesSourceViews fileSourceViews() { return {.buttons = makeFileSourceButtons}; }

}  // namespace tessarel
