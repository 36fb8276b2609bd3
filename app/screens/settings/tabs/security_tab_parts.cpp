/*
 * Builds small themed GTK widgets and hands each back as a managed widget, so the container it is
 * packed into takes over its lifetime. The chip and the icon tile derive their background from the
 * same colour as their content, at 12% opacity. The banner and the busy button can change after
 * they are built: setText decides whether the banner is visible at all, and setButtonBusy replaces
 * the whole content of a button on each call.
 */
#include "app/screens/settings/tabs/security_tab_parts.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

Gtk::Widget* tintedChip(const std::string& text, Color color, const std::string& name, const std::string& icon,
                        bool monospace) {
  auto* chip = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.12), .radius = BorderRadius::circular(4)});
  chip->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  chip->set_spacing(4);
  chip->property_margin() = 0;
  chip->set_halign(Gtk::ALIGN_START);
  chip->set_valign(Gtk::ALIGN_CENTER);
  // The icon, when there is one, carries the 6 px left inset and the box spacing of 4 separates it
  // from the text. Without an icon the label takes the 6 itself, so the inset is the same either
  // way.
  if (!icon.empty()) {
    auto* image = Gtk::make_managed<Gtk::Image>();
    image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
    image->set_margin_start(6);
    chip->pack_start(*image, false, false);
  }
  auto* label = Gtk::make_managed<Gtk::Label>();
  const std::string span = textSpan(text, {.color = color, .namedSize = "small", .weight = 600});
  label->set_markup(monospace ? "<tt>" + span + "</tt>" : span);
  label->set_margin_start(icon.empty() ? 6 : 0);
  label->set_margin_end(6);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  if (!name.empty()) label->set_name(name);
  chip->pack_start(*label, false, false);
  return chip;
}

Gtk::Widget* tintedIconTile(const std::string& icon, Color color) {
  auto* tile = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.12), .radius = BorderRadius::circular(8)});
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  image->property_margin() = 8;
  tile->pack_start(*image, false, false);
  tile->set_valign(Gtk::ALIGN_START);
  return tile;
}

MessageBanner::MessageBanner(const std::string& icon, Color foreground, Color background, const std::string& name)
    : DecoratedBox(BoxDecoration{.color = background, .radius = BorderRadius::circular(8)}), foreground_(foreground) {
  set_name(name);
  set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  set_spacing(8);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_MENU);
  image->set_margin_start(12);
  image->set_valign(Gtk::ALIGN_START);
  image->set_margin_top(10);
  pack_start(*image, false, false);
  label_ = Gtk::make_managed<Gtk::Label>();
  label_->set_name(name + "_text");
  label_->set_xalign(0);
  label_->set_line_wrap(true);
  label_->property_margin() = 10;
  // Comes after property_margin, which sets all four sides. The gap to the icon is then the box
  // spacing of 8 alone, not 18.
  label_->set_margin_start(0);
  pack_start(*label_, true, true);
  // Keeps a parent's show_all from revealing a banner that has no text yet.
  set_no_show_all(true);
}

void MessageBanner::setText(const std::string& text) {
  label_->set_markup(textSpan(text, {.color = foreground_}));
  if (text.empty()) {
    hide();
    return;
  }
  // show_all on the banner would do nothing because of its no-show-all flag, so the children are
  // shown one by one before the banner itself.
  for (Gtk::Widget* child : get_children()) child->show();
  show();
}

Gtk::Label* monospaceLabel(const std::string& text, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<tt>" + textSpan(text, {.namedSize = "small"}) + "</tt>");
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  if (!name.empty()) label->set_name(name);
  return label;
}

void setButtonBusy(Gtk::Button& button, bool busy, const std::string& label, const std::string& busyLabel) {
  // A button holds a single child, so the old content has to go before a label or a spinner row
  // can be added.
  discardChildren(button);
  button.set_sensitive(!busy);
  if (!busy) {
    button.add(*Gtk::make_managed<Gtk::Label>(label));
    button.show_all();
    return;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->start();
  row->pack_start(*spinner, false, false);
  if (!busyLabel.empty()) row->pack_start(*Gtk::make_managed<Gtk::Label>(busyLabel), false, false);
  button.add(*row);
  button.show_all();
}

}  // namespace tessarel
