/*
 * Builds small GTK pieces for views: icons, pills, labels, buttons, centred columns and notices.
 * The builders assemble managed widgets and return plain pointers, so the caller must put the
 * result in a container, which then owns it. Colours are written into the label markup or the box
 * decoration. The themed pill leaves its painting to a theme callback, while the page, column and
 * strip builders that read the current theme do so once and keep those colours.
 */
#include "shared/src/widgets/assessment_view_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "shared/src/theme/text_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/route_placeholder.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/text_length_cap.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

Gtk::Label* makeColoredIcon(const std::string& name, int size, Color color) {
  auto* icon = makeMaterialIcon(name, size);
  // Replaces the plain glyph's markup with one that carries the colour, so the name and size must
  // be given again.
  icon->set_markup(materialIconMarkup(name, size, color));
  return icon;
}

namespace {

constexpr int kPillIconSize = 12;

// Borrowed pointers into one pill, good for as long as its box lives. The glyph is null when the
// pill was built without an icon.
struct TintedPillParts {
  DecoratedBox* box = nullptr;
  Gtk::Label* glyph = nullptr;
  Gtk::Label* label = nullptr;
};

// Builds the structure only. Colour and text come from paintTintedPill, so the same parts can be
// painted again for another theme.
TintedPillParts buildTintedPill(const std::string& icon, const std::string& name, const TintedPillLook& look) {
  TintedPillParts parts;
  parts.box = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  if (!name.empty()) parts.box->set_name(name);
  parts.box->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  parts.box->set_spacing(4);
  if (!icon.empty()) {
    parts.glyph = makeMaterialIcon(icon, kPillIconSize);
    parts.glyph->set_margin_start(look.padding);
    parts.box->pack_start(*parts.glyph, false, false);
  }
  parts.label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) parts.label->set_name(name + "_text");
  // The start padding goes to whichever part comes first. With a padding of 8, an icon pill runs
  // 8, glyph, 4 of spacing, label, 8; without an icon the label carries both 8s.
  parts.label->set_margin_start(icon.empty() ? look.padding : 0);
  parts.label->set_margin_end(look.padding);
  parts.label->set_margin_top(2);
  parts.label->set_margin_bottom(2);
  parts.box->pack_start(*parts.label, false, false);
  parts.box->set_valign(Gtk::ALIGN_CENTER);
  parts.box->set_halign(Gtk::ALIGN_START);
  return parts;
}

void paintTintedPill(const TintedPillParts& parts, const std::string& icon, const std::string& text, Color color,
                     const TextStyle& labelSmall, const TintedPillLook& look) {
  parts.box->setDecoration(
      BoxDecoration{.color = color.withOpacity(0.12), .radius = BorderRadius::circular(look.radius)});
  // The glyph exists only if the build was given an icon, so a name passed only here shows
  // nothing.
  if (parts.glyph) parts.glyph->set_markup(materialIconMarkup(icon, kPillIconSize, color));
  // A copy, so the heavier weight stays out of the caller's style.
  TextStyle style = labelSmall;
  style.fontWeight = 600;
  const std::string markup = styledText(text, style, color);
  // The tags go around the finished markup, not into the text that styledText formats.
  parts.label->set_markup(look.monospace ? "<tt>" + markup + "</tt>" : markup);
}

}  // namespace

Gtk::Widget* makeTintedPill(const std::string& icon, const std::string& text, Color color, const TextStyle& labelSmall,
                            const std::string& name, const TintedPillLook& look) {
  const TintedPillParts parts = buildTintedPill(icon, name, look);
  paintTintedPill(parts, icon, text, color, labelSmall, look);
  return parts.box;
}

Gtk::Widget* makeThemedPill(const std::string& icon, const std::string& text,
                            std::function<Color(const ThemeData&)> colorOf, const std::string& name,
                            const TintedPillLook& look) {
  const TintedPillParts parts = buildTintedPill(icon, name, look);
  // The callback can outlive this call, so it holds copies of its inputs. The part pointers aim
  // into the very box it is registered on.
  followScreenTheme(*parts.box, [parts, icon, text, colorOf = std::move(colorOf), look](const ThemeData& theme) {
    paintTintedPill(parts, icon, text, colorOf(theme), theme.textTheme.labelSmall, look);
  });
  return parts.box;
}

Gtk::Widget* makeAccentStripe(Color color, int height) {
  auto* bar = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color, .radius = BorderRadius::circular(2)});
  bar->set_size_request(4, height);
  // A height of 24 gives a 4 by 24 bar centred in its row; a height of 0 makes the bar stretch to
  // the row's full height.
  bar->set_valign(height > 0 ? Gtk::ALIGN_CENTER : Gtk::ALIGN_FILL);
  return bar;
}

namespace {

Gtk::Label* makeMarkupLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(styledText(text, style, color));
  if (!name.empty()) label->set_name(name);
  return label;
}

}  // namespace

Gtk::Label* makeStyledLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* label = makeMarkupLabel(text, style, color, name);
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  return label;
}

Gtk::Label* makeSingleLineLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  // The cap is applied to the plain text, before the markup is made, so a cut cannot split a tag.
  auto* label = makeMarkupLabel(capShownText(text), style, color, name);
  label->set_xalign(0);
  // Ellipsizing lets the label shrink below the width of its text, so a long text does not force
  // its row wider.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  return label;
}

Gtk::Button* makeIconButton(const std::string& name, const std::string& icon, const std::string& tooltip) {
  // Calls the overload that takes an icon widget, not this function again.
  auto* button = makeIconButton(*makeMaterialIcon(icon, 20), tooltip);
  button->set_name(name);
  button->set_size_request(40, 40);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

Gtk::Button* makeColoredIconButton(const std::string& name, const std::string& icon, Color color,
                                   const std::string& tooltip) {
  auto* button = makeIconButton(*makeColoredIcon(icon, 20, color), tooltip);
  button->set_name(name);
  return button;
}

Gtk::Button* makeIconTextButton(const std::string& name, const std::string& icon, const std::string& text) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // Glyph and text share a box as the button's child, so get_label on the button does not return
  // the text.
  if (!icon.empty()) face->pack_start(*makeMaterialIcon(icon, 16), false, false);
  face->pack_start(*Gtk::make_managed<Gtk::Label>(text), false, false);
  button->add(*face);
  return button;
}

Gtk::Button* makeRaisedButton(const std::string& name, const std::string& label) {
  auto* button = Gtk::make_managed<Gtk::Button>(label);
  button->set_name(name);
  button->set_halign(Gtk::ALIGN_CENTER);
  // The GTK style class by which themes mark the main action.
  button->get_style_context()->add_class("suggested-action");
  return button;
}

Gtk::Box* makeCentredColumn(const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  if (!name.empty()) column->set_name(name);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  return column;
}

// The parts are named after the column: "empty" gives "empty_title" and "empty_text". The column
// is returned without being shown, unlike the page and the placeholder below, so the caller has to
// show it.
Gtk::Box* makeIconNoteColumn(const std::string& name, const std::string& icon, Color iconColor,
                             const std::string& title, const std::string& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn(name);
  column->set_spacing(8);
  column->pack_start(*makeColoredIcon(icon, 64, iconColor), false, false);
  auto* heading = makeStyledLabel(title, theme.textTheme.titleMedium, theme.colorScheme.onSurface, name + "_title");
  heading->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*heading, false, false);
  auto* body = makeStyledLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant, name + "_text");
  body->set_justify(Gtk::JUSTIFY_CENTER);
  body->set_line_wrap(true);
  column->pack_start(*body, false, false);
  return column;
}

Gtk::Widget* makeIconMessagePage(const std::string& name, const std::string& icon, const std::string& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* page = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLowest});
  page->set_name(name);
  auto* column = makeCentredColumn({});
  column->set_spacing(16);
  column->pack_start(*makeColoredIcon(icon, 64, theme.colorScheme.outline), false, false);
  column->pack_start(*makeStyledLabel(text, theme.textTheme.bodyLarge, theme.colorScheme.outline, name + "_text"),
                     false, false);
  // Expand and fill give the column the whole page to sit in, and its own centre alignment then
  // places it in the middle.
  page->pack_start(*column, true, true);
  page->show_all();
  return page;
}

Gtk::Widget* makeWorkspacePlaceholder(const std::string& name, const std::string& view,
                                      const std::vector<std::pair<std::string, std::string>>& given) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = makeCentredColumn(name);
  column->set_spacing(6);
  const PlaceholderWords words = placeholderWords(view);
  column->pack_start(*makeStyledLabel(words.heading, theme.textTheme.titleMedium, theme.colorScheme.onSurfaceVariant),
                     false, false);
  auto* sentence = makeStyledLabel(words.sentence, theme.textTheme.bodyMedium, theme.colorScheme.outline);
  sentence->set_line_wrap(true);
  // A wrapping label still asks for a wide natural size; the limit of 48 characters keeps the
  // sentence a narrow block.
  sentence->set_max_width_chars(48);
  sentence->set_justify(Gtk::JUSTIFY_CENTER);
  column->pack_start(*sentence, false, false);
  for (const auto& [key, value] : given) {
    // Pairs keep the order given: a key "id" with the value "7" reads "id: 7".
    column->pack_start(*makeStyledLabel(key + ": " + value, theme.textTheme.bodySmall, theme.colorScheme.outline),
                       false, false);
  }
  column->show_all();
  return column;
}

// Returned without being shown, so the caller has to show the strip and its contents.
Gtk::Widget* makeSnapshotStrip() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // A fully transparent tertiary counts as absent and secondary takes its place; any other alpha
  // keeps tertiary. The same tint then colours the icon and the text, and at 15% opacity the
  // background.
  const Color tint = scheme.tertiary.alpha() ? scheme.tertiary : scheme.secondary;
  auto* strip = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = tint.withOpacity(0.15)});
  strip->set_name("assessment_snapshot_strip");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_halign(Gtk::ALIGN_CENTER);
  row->set_margin_top(6);
  row->set_margin_bottom(6);
  row->pack_start(*makeColoredIcon("visibility", 14, tint), false, false);
  TextStyle style = theme.textTheme.bodySmall;
  style.fontWeight = 600;
  row->pack_start(*makeStyledLabel("Snapshot - Read Only", style, tint, "assessment_snapshot_text"), false, false);
  strip->pack_start(*row, true, true);
  return strip;
}

}  // namespace tessarel
