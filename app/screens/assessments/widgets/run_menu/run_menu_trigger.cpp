/*
 * Builds the run chip as one row of icon, bold word and chevron inside a tinted, rounded box. The
 * constructor reads the applied theme, derives a single ink from it and gives that ink to all
 * three parts. Nothing is recomputed afterwards, so another theme or dimming state takes a new
 * trigger.
 */
#include "app/screens/assessments/widgets/run_menu/run_menu_trigger.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr double kDimmedOpacity = 0.4;
constexpr double kTintOpacity = 0.12;

Gtk::Image* tintedIcon(const char* name, int size, Color color) {
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(name, Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(size);
  // GTK paints symbolic icons in the widget's foreground colour, so this override is what gives
  // the icon its ink.
  icon->override_color(Gdk::RGBA(color.css()));
  return icon;
}

}  // namespace

RunMenuTrigger::RunMenuTrigger(bool dimmed)
    : DecoratedBox(
          BoxDecoration{.color = ThemeStyleProvider::currentTheme().colorScheme.primary.withOpacity(kTintOpacity),
                        .radius = AppShape::smBorder}),
      dimmed_(dimmed) {
  set_name("run_menu_trigger");
  set_tooltip_text("Run assessment");
  // The box's own border is its shadow's room; the chip's padding is the row's.
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_margin_start(10);
  row->set_margin_end(8);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  pack_start(*row, Gtk::PACK_SHRINK);
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  const Color primary = theme.colorScheme.primary;
  // Dimming changes the ink alone; the box keeps its 12 % tint either way.
  const Color ink = dimmed ? primary.withOpacity(kDimmedOpacity) : primary;
  row->pack_start(*tintedIcon("media-playback-start-symbolic", 15, ink), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name("run_menu_trigger_label");
  TextStyle style = theme.textTheme.labelLarge;
  style.fontWeight = 700;
  label->set_markup(styledText("Run", style, ink));
  row->pack_start(*label, Gtk::PACK_SHRINK);
  row->pack_start(*tintedIcon("pan-down-symbolic", 14, ink), Gtk::PACK_SHRINK);
  show_all();
}

}  // namespace tessarel
