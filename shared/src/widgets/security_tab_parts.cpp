/*
 * Builds small tinted widgets whose colours come from the theme through one mapping, tintColor.
 * Most parts are made without their final colour and hand followScreenTheme a function that
 * computes it from the theme it is given. Those functions keep the tint and any text they need,
 * because a repaint builds the markup or picture anew. They also hold plain pointers to the
 * widgets they paint. The banner adds a text that can change, and shows or hides itself with it.
 */
#include "shared/src/widgets/security_tab_parts.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>

#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

Color tintColor(Tint tint, const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  switch (tint) {
    case Tint::primary:
      return scheme.primary;
    case Tint::secondary:
      return scheme.secondary;
    case Tint::secret:
      // An argb of 0 marks a theme that sets no tertiary colour; the secondary one then stands in,
      // as fully transparent black would be invisible.
      return scheme.tertiary.argb != 0 ? scheme.tertiary : scheme.secondary;
    case Tint::error:
      return scheme.error;
    case Tint::warning:
      return AppSemanticColors::forBrightness(theme.brightness).amber;
    case Tint::success:
      return AppSemanticColors::forBrightness(theme.brightness).success;
    case Tint::outline:
      return scheme.outline;
    // Leaves the switch for the return below, which also gives the function a result for a value
    // outside the enum.
    case Tint::onSurface:
      break;
  }
  return scheme.onSurface;
}

Gtk::Widget* tintedChip(const std::string& text, Tint tint, const std::string& name, const std::string& icon,
                        bool monospace) {
  // The pill gets a function instead of a finished colour, so it can ask again for another theme.
  return makeThemedPill(icon, text, [tint](const ThemeData& theme) { return tintColor(tint, theme); }, name,
                        {.radius = 4, .padding = 6, .monospace = monospace});
}

Gtk::Widget* tintedIconTile(const std::string& icon, Tint tint, const std::string& name) {
  auto* tile = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  if (!name.empty()) tile->set_name(name);
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_icon_name(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  image->property_margin() = 8;
  tile->pack_start(*image, false, false);
  tile->set_valign(Gtk::ALIGN_START);
  // The tile starts with an empty decoration; its wash, the tint at 12 percent opacity, is set
  // here.
  followScreenTheme(*tile, [tile, tint](const ThemeData& theme) {
    tile->setDecoration(
        BoxDecoration{.color = tintColor(tint, theme).withOpacity(0.12), .radius = BorderRadius::circular(8)});
  });
  return tile;
}

Gtk::Widget* tintedIcon(const std::string& icon, int size, Tint tint) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_pixel_size(size);
  followScreenTheme(*image, [image, icon, size, tint](const ThemeData& theme) {
    // A drawn copy lends its picture and goes.
    std::unique_ptr<Gtk::Image> drawn(makeSymbolicIcon(icon, size, tintColor(tint, theme)));
    // The picture is reference counted, so the image keeps it after the drawn widget is deleted at
    // the end of this call.
    image->set(drawn->get_pixbuf());
  });
  return image;
}

Gtk::Label* tintedLabel(const std::string& text, Tint tint, SpanStyle style, const std::string& name) {
  Gtk::Label* label = settingsTabLabel(text, style, name);
  // The lambda is mutable because it writes the new colour into its own copy of the style; the
  // other style settings stay as the caller gave them.
  followScreenTheme(*label, [label, text, tint, style](const ThemeData& theme) mutable {
    style.color = tintColor(tint, theme);
    label->set_markup(textSpan(text, style));
  });
  return label;
}

void followCardTheme(ContentCard& card) {
  // The card is captured by reference, so it must stay alive for as long as the follower can run.
  followScreenTheme(card, [&card](const ThemeData& theme) { card.setDecoration(ContentCard::decorationFor(theme)); });
}

ContentCard* themedCard(Gtk::Widget& content, const std::string& name) {
  // The frame is right from the start with the current theme; the follower then takes over.
  auto* card = Gtk::make_managed<ContentCard>(content, ThemeStyleProvider::currentTheme());
  if (!name.empty()) card->set_name(name);
  followCardTheme(*card);
  return card;
}

MessageBanner::MessageBanner(Tint tint, const std::string& name) : DecoratedBox(BoxDecoration{}), tint_(tint) {
  set_name(name);
  set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  set_spacing(8);
  auto* image = Gtk::make_managed<Gtk::Image>();
  // Any tint other than error and warning gets the check mark.
  image->set_from_icon_name(tint == Tint::error     ? "dialog-error-symbolic"
                            : tint == Tint::warning ? "dialog-warning-symbolic"
                                                    : "object-select-symbolic",
                            Gtk::ICON_SIZE_MENU);
  image->set_margin_start(12);
  image->set_valign(Gtk::ALIGN_START);
  image->set_margin_top(10);
  pack_start(*image, false, false);
  label_ = Gtk::make_managed<Gtk::Label>();
  label_->set_name(name + "_text");
  label_->set_xalign(0);
  label_->set_line_wrap(true);
  label_->property_margin() = 10;
  // Must come after the margin on all sides, which would set the start margin back to 10; the
  // icon's spacing already separates the two.
  label_->set_margin_start(0);
  pack_start(*label_, true, true);
  // Keeps a parent's show_all from revealing a banner without text. It also makes show_all on the
  // banner itself do nothing, which is why setText shows the children one by one.
  set_no_show_all(true);
  // Comes last because paint writes to label_, which must exist by then.
  followScreenTheme(*this, [this](const ThemeData& theme) { paint(theme); });
}

// An error takes the theme's container pair of colours; other tints use the tint itself for the
// text and 12 percent of it for the background.
void MessageBanner::paint(const ThemeData& theme) {
  const bool error = tint_ == Tint::error;
  const Color foreground = error ? theme.colorScheme.onErrorContainer : tintColor(tint_, theme);
  setDecoration(BoxDecoration{.color = error ? theme.colorScheme.errorContainer : foreground.withOpacity(0.12),
                              .radius = BorderRadius::circular(8)});
  label_->set_markup(textSpan(text_, {.color = foreground}));
}

void MessageBanner::setText(const std::string& text) {
  text_ = text;
  // The text is painted before the banner is shown, so an older message does not flash up.
  paint(ThemeStyleProvider::currentTheme());
  if (text.empty()) {
    hide();
    return;
  }
  for (Gtk::Widget* child : get_children()) child->show();
  show();
}

Gtk::Label* monospaceLabel(const std::string& text, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  // textSpan makes the text into markup first; the tt tags around it choose the monospace family.
  label->set_markup("<tt>" + textSpan(text, {.namedSize = "small"}) + "</tt>");
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  if (!name.empty()) label->set_name(name);
  return label;
}

}  // namespace tessarel
