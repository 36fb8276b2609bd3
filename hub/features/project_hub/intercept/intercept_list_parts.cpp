/*
 * Builds the small themed widgets that the register list and the review sheet are put together
 * from. interceptLabel is the base: the error, empty, caption and field-label builders hand it a
 * closure that returns markup for a given theme, so colours are picked when the closure runs, not
 * when the widget is made. Those closures hold their text by value because they run again after
 * the caller's string is gone. Entries, text areas and buttons work the other way and pass edits
 * and clicks to callbacks or to the form controller.
 */
#include "hub/features/project_hub/intercept/intercept_list_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/providers/intercept_form_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/text_area.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

using tessarel::ThemeData;

// Wrapping is on by default; a caller whose text must stay on one line turns it off on the
// returned label, as interceptCaption does.
Gtk::Label* interceptLabel(const std::string& name, std::function<std::string(const ThemeData&)> markup) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, std::move(markup));
  label->set_halign(Gtk::ALIGN_START);
  label->set_line_wrap(true);
  return label;
}

// Returns markup, not a widget, with the colour already fixed from `theme`; call it inside an
// interceptLabel closure so that a theme change makes it again.
std::string interceptMono(const std::string& text, const ThemeData& theme, double points, double opacity) {
  return "<span font_family=\"monospace\">" +
         tessarel::textSpan(text, {.color = theme.colorScheme.onSurface.withOpacity(opacity), .points = points}) +
         "</span>";
}

Gtk::Widget* interceptListLoading(const std::string& name) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(name);
  spinner->set_size_request(22, 22);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_margin_top(12);
  spinner->set_margin_bottom(12);
  spinner->start();
  return spinner;
}

Gtk::Widget* interceptListError(const std::string& name, const std::string& text) {
  return interceptLabel(
      name, [text](const ThemeData& theme) { return tessarel::textSpan(text, {.color = theme.colorScheme.error}); });
}

Gtk::Widget* interceptListEmpty(const std::string& name, const std::string& text) {
  return interceptLabel(name, [text](const ThemeData& theme) {
    return "<i>" + tessarel::textSpan(text, {.color = theme.colorScheme.onSurfaceVariant}) + "</i>";
  });
}

Gtk::Widget* interceptCaption(const std::string& text) {
  Gtk::Label* caption = interceptLabel("intercept_caption", [text](const ThemeData& theme) {
    return tessarel::textSpan(
        text, {.color = theme.colorScheme.onSurfaceVariant, .points = 10, .weight = 600, .letterSpacingPoints = 1.4});
  });
  // Pango measures a wrapping label without its letter spacing, so a short caption would break.
  caption->set_line_wrap(false);
  return caption;
}

Gtk::Widget* interceptFormPanel(const std::string& name, Gtk::Box& column, bool primaryOutline) {
  auto* panel = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  panel->set_name(name);
  // The margins go on the caller's column rather than on the panel, so the space falls between the
  // outline and the contents.
  column.set_margin_start(14);
  column.set_margin_end(14);
  column.set_margin_top(12);
  column.set_margin_bottom(12);
  panel->pack_start(column, true, true);
  // The panel starts with an empty decoration; fill, border and radius are set here together,
  // since the radius depends on the theme too.
  tessarel::followScreenTheme(*panel, [panel, primaryOutline](const ThemeData& theme) {
    panel->setDecoration(tessarel::BoxDecoration{
        .color = theme.colorScheme.surface,
        .border =
            tessarel::BoxBorder{.color = primaryOutline ? theme.colorScheme.primary : theme.colorScheme.outlineVariant},
        .radius = cadixCardRadius(theme)});
  });
  return panel;
}

Gtk::Widget* interceptField(const std::string& label, Gtk::Widget& input) {
  auto* field = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  field->pack_start(*interceptLabel("intercept_field_label",
                                    [label](const ThemeData& theme) {
                                      return tessarel::textSpan(
                                          label, {.color = theme.colorScheme.onSurfaceVariant, .points = 11});
                                    }),
                    false, false);
  field->pack_start(input, false, false);
  return field;
}

Gtk::Widget* interceptEntry(const std::string& name, const std::string& hint, const std::string& text,
                            std::function<void(std::string)> changed, bool monospace) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_placeholder_text(hint);
  entry->set_text(text);
  if (monospace) {
    // A new Pango attribute spans the whole text by default, so what is typed later is monospace
    // as well.
    Pango::AttrList attributes;
    Pango::Attribute family = Pango::Attribute::create_attr_family("monospace");
    attributes.insert(family);
    entry->set_attributes(attributes);
  }
  // Connected after set_text, so the initial text is not reported as an edit. The slot belongs to
  // the entry's own signal, so the raw `entry` it captures exists whenever it runs.
  entry->signal_changed().connect([entry, changed = std::move(changed)] { changed(std::string(entry->get_text())); });
  return entry;
}

Gtk::Widget* interceptTextArea(const std::string& name, const std::string& hint, const std::string& text, int lines,
                               std::function<void(std::string)> changed) {
  auto* area = Gtk::make_managed<tessarel::TextArea>(name, lines, lines, std::move(changed));
  area->setText(text);
  area->setHint(hint);
  return area;
}

// The label and the enabled flags are read from the form once, when the buttons are made. Whoever
// shows them must build them again when the form changes, as InterceptRegisterList does, or they
// would keep the old busy state. Clicks reach the form through a plain pointer, so it has to
// outlive the buttons.
Gtk::Widget* interceptFormButtons(const std::string& prefix, InterceptFormController& shown) {
  InterceptFormController* form = &shown;
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  buttons->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<CadixButton>(
      "Cancel", [form] { form->close(); },
      CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = !form->busy()});
  cancel->set_name(prefix + "_cancel");
  auto* submit = Gtk::make_managed<CadixButton>(
      form->submitLabel(), [form] { (void)form->submit(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !form->busy()});
  submit->set_name(prefix + "_submit");
  buttons->pack_start(*cancel, false, false);
  buttons->pack_start(*submit, false, false);
  return buttons;
}

}  // namespace cadix
