/*
 * Turns a text role into Pango markup in the theme's type and colours, and makes labels that keep
 * to it. makeExportText registers a callback on the label that runs exportMarkup again for each
 * theme it receives. The callback holds its own copy of the text and role, so markup set on the
 * label from elsewhere is replaced at the next theme change.
 */
#include "app/screens/assessments/widgets/integrations/export_text.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

std::string exportMarkup(const std::string& text, ExportTextRole role, const ThemeData& theme) {
  const TextTheme& type = theme.textTheme;
  const ColorScheme& colors = theme.colorScheme;
  switch (role) {
    case ExportTextRole::title:
      return styledText(text, type.titleLarge, colors.onSurface);
    case ExportTextRole::heading:
      return styledText(text, type.titleSmall, colors.onSurface);
    case ExportTextRole::body:
      return styledText(text, type.bodyMedium, colors.onSurface);
    case ExportTextRole::label: {
      // A copy, so that the medium weight does not reach the theme's shared bodySmall.
      TextStyle style = type.bodySmall;
      style.fontWeight = 500;
      return styledText(text, style, colors.onSurface);
    }
    case ExportTextRole::muted:
      return styledText(text, type.bodySmall, colors.onSurface.withOpacity(0.6));
    case ExportTextRole::italic:
      return "<i>" + styledText(text, type.bodySmall, colors.onSurface.withOpacity(0.6)) + "</i>";
    case ExportTextRole::error:
      return styledText(text, type.bodySmall, colors.error);
    case ExportTextRole::errorItalic:
      return "<i>" + styledText(text, type.bodySmall, colors.error) + "</i>";
    case ExportTextRole::link:
      // Leaves the switch for the return below it, so the function ends in a return whatever the
      // role.
      break;
  }
  return "<u>" + styledText(text, type.bodyMedium, colors.primary) + "</u>";
}

}  // namespace

Gtk::Label* makeExportText(const std::string& text, ExportTextRole role, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // Breaks inside a word when it must, so a long address or id without spaces does not force the
  // label wider.
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  followScreenTheme(
      *label, [label, text, role](const ThemeData& theme) { label->set_markup(exportMarkup(text, role, theme)); });
  return label;
}

}  // namespace tessarel
