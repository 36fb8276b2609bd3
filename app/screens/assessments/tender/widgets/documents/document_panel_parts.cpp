#include "app/screens/assessments/tender/widgets/documents/document_panel_parts.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/widgets/navigation/material_icon.h"
#include "shared/src/theme/text_style.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Label* documentGlyph(const std::string& glyph, int size, Color color) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(materialIconMarkup(glyph, size, color));
  return label;
}

Gtk::Label* documentText(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  if (!name.empty()) label->set_name(name);
  return label;
}

Gtk::Button* documentGlyphButton(const std::string& name, const std::string& glyph, Color color,
                                 const std::string& tooltip) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_tooltip_text(tooltip);
  button->add(*documentGlyph(glyph, 20, color));
  return button;
}

platform::Future<bool> confirmFileDeletion(Gtk::Widget& context, std::string message, std::string name) {
  ConfirmOptions options;
  options.title = "Delete File";
  options.message = std::move(message);
  options.confirmLabel = "Delete";
  options.filledConfirm = true;
  options.name = std::move(name);
  return confirm(context, std::move(options));
}

}  // namespace tessarel
