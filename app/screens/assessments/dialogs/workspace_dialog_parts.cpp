/*
 * Turns text, theme styles and colours into small GTK widgets for dialogs to pack. The widgets are
 * managed, so the caller has to add them to a container, which then owns them. Colours go into the
 * markup when a widget is made, so a new colour needs new markup.
 */
#include "app/screens/assessments/dialogs/workspace_dialog_parts.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Label* makeDialogLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_markup(styledText(text, style, color));
  made->set_xalign(0);
  made->set_line_wrap(true);
  if (!name.empty()) made->set_name(name);
  return made;
}

TextStyle withWeight(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

// The first call makes the glyph label, and the second markup replaces its content with the same
// glyph in `color`.
Gtk::Label* makeDialogIcon(const std::string& name, int size, Color color) {
  auto* made = makeMaterialIcon(name, size);
  made->set_markup(materialIconMarkup(name, size, color));
  return made;
}

DialogPanel makeDialogPanel(BoxDecoration decoration, Gtk::Orientation orientation, int spacing, int padding) {
  auto* outer = Gtk::make_managed<DecoratedBox>(std::move(decoration));
  auto* inner = Gtk::make_managed<Gtk::Box>(orientation, spacing);
  inner->set_margin_start(padding);
  inner->set_margin_end(padding);
  inner->set_margin_top(padding);
  inner->set_margin_bottom(padding);
  outer->pack_start(*inner, Gtk::PACK_EXPAND_WIDGET);
  return {outer, inner};
}

// The border has two edges per axis and is counted twice, hence the 4: with a border width of 10,
// a width of 480 requests 520. A negative size stays -1, since adding the border would turn "its
// own size" into a real one.
void requestDrawnSize(DecoratedBox& card, int width, int height) {
  const int border = 4 * static_cast<int>(card.get_border_width());
  card.set_size_request(width < 0 ? -1 : width + border, height < 0 ? -1 : height + border);
}

Gtk::Button* makeDialogCloseButton(const std::string& name, Color color) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_START);
  button->add(*makeDialogIcon("close", 20, color));
  return button;
}

}  // namespace tessarel
