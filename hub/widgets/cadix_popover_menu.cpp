/*
 * Builds a vertical list of buttons and shows it through the popover, handing back one string when
 * the user picks a row. The entries and the list name move into a builder callback, which turns
 * each entry into a row and gives that row a copy of the completion callback. Clicking a row
 * completes the popover's future with that entry's value, while a result without a value means no
 * row was chosen.
 */
#include "hub/widgets/cadix_popover_menu.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "hub/widgets/cadix_popover.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

constexpr int kMenuRowHeight = 36;

// The returned row is managed, so the container it is packed into owns it and the caller has to
// pack it.
Gtk::Widget* menuRow(const CadixMenuEntry& entry, const tessarel::ThemeData& theme,
                     const tessarel::OverlayDialogComplete<std::string>& complete) {
  auto* row = Gtk::make_managed<Gtk::Button>();
  row->set_name(entry.name);
  row->set_relief(Gtk::RELIEF_NONE);
  row->set_size_request(-1, kMenuRowHeight);
  row->set_sensitive(entry.enabled);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(entry.name + "_label");
  const tessarel::Color ink = entry.enabled ? theme.colorScheme.onSurface : theme.colorScheme.onSurfaceVariant;
  label->set_markup(tessarel::styledText(entry.label, theme.textTheme.bodyMedium, ink));
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_single_line_mode(true);
  content->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
  if (entry.checked) {
    auto* check = Gtk::make_managed<Gtk::Label>();
    check->set_name(entry.name + "_check");
    check->set_markup(tessarel::materialIconMarkup("check", 16, theme.colorScheme.primary));
    content->pack_end(*check, Gtk::PACK_SHRINK);
  }
  row->add(*content);
  // The click comes long after this function has returned, so the handler holds its own copies of
  // the callback and the value instead of referring to entry. A disabled entry's button is
  // insensitive and emits no click, so it cannot complete the menu.
  row->signal_clicked().connect([complete, value = entry.value] { complete(value); });
  return row;
}

}  // namespace

tessarel::platform::Future<std::optional<std::string>> showCadixMenu(Gtk::Widget& anchor, std::string listName,
                                                                     std::vector<CadixMenuEntry> entries, double width,
                                                                     double maxHeight) {
  return showPopover<std::string>(
      anchor,
      [listName = std::move(listName),
       entries = std::move(entries)](tessarel::OverlayDialogComplete<std::string> complete) {
        // The theme is read once here, so the rows keep the colours that were current when the
        // menu was built.
        const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
        auto list = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        list->set_name(listName);
        list->set_margin_top(6);
        list->set_margin_bottom(6);
        for (const CadixMenuEntry& entry : entries)
          list->pack_start(*menuRow(entry, theme, complete), Gtk::PACK_SHRINK);
        list->show_all();
        return std::unique_ptr<Gtk::Widget>(std::move(list));
      },
      width, maxHeight);
}

}  // namespace cadix
