/*
 * Builds the navigation of a module in two shapes, a vertical rail and a horizontal strip, each
 * listing the module's sections with their pending counts. Both classes build their fixed frame in
 * the constructor and then bind their item box to the awaiting counts; each notification throws
 * the items away and makes them anew through fillItems. Counts pass through railPendingCounts,
 * which withholds them unless they are settled. Clicks go to the navigator, through cadixGo for
 * sections and through the config's resolve for pages. Unless the config is embedded, the rail
 * also gets page links and an account foot, and the strip an overflow menu. Colours and fonts are
 * mostly set in theme callbacks, so the widgets are built first and painted there.
 */
#include "hub/app/cadix_rail.h"

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <cmath>
#include <utility>

#include "hub/app/cadix_chrome_rules.h"
#include "hub/providers/cadix_counters.h"
#include "hub/providers/hub_theme_controller.h"
#include "hub/providers/hub_ui_preferences_controller.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_navigation.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "platform/async/owned_work.h"
#include "platform/router/location.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/anchored_popover.h"
#include "shared/src/widgets/appearance_settings_panel.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxBorder;
using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ThemeData;

// Keeps only the path of the navigator's location, so the other parts of the location play no role
// when the rail decides what is selected.
std::string currentPath(Gtk::Widget& view) {
  return tessarel::platform::Location::parse(tessarel::platform::Navigator::of(view).location()).path;
}

// Takes a function that makes the markup and not a finished string, because colour and font size
// come from the theme and have to be worked out again when it changes. Long text ends in an
// ellipsis and does not force the parent wider.
Gtk::Label* styledLabel(const std::string& name, std::function<std::string(const ThemeData&)> markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name(name);
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  tessarel::followScreenTheme(
      *label, [label, markup = std::move(markup)](const ThemeData& theme) { label->set_markup(markup(theme)); });
  return label;
}

// The small, widely spaced label of the module header and the drawing key.
Gtk::Label* spacedCaption(const std::string& name, std::string text) {
  // The text is moved into the closure, which outlives this call. The size is three quarters of
  // the theme's label size, so a size of 12 gives 9 points.
  return styledLabel(name, [text = std::move(text)](const ThemeData& theme) {
    return tessarel::textSpan(text, {.color = theme.colorScheme.onSurfaceVariant,
                                     .points = theme.textTheme.labelSmall.fontSize * 0.75,
                                     .weight = 600,
                                     .letterSpacingPoints = 1.05});
  });
}

Gtk::Separator* railDivider() { return Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL); }

// The outer span sets only the font family and the inner one the colour and size, so the two
// attributes nest without overriding each other.
std::string monoSpan(const std::string& text, Color color, double points) {
  return "<span font_family=\"monospace\">" + tessarel::textSpan(text, {.color = color, .points = points}) + "</span>";
}

// A section of the rail: number, label, badge; a 2 px primary edge and a tint when selected.
Gtk::Button* navItem(const CadixSection& section, bool selected, std::int64_t pending, std::function<void()> tap) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name("cadix_rail_item_" + std::string(section.id));
  button->set_relief(Gtk::RELIEF_NONE);
  // The accessible name is built from the label and the count together, so the pending number is
  // available without reading the badge.
  tessarel::nameControl(*button, railItemAccessibleName(section.label, pending));
  // The accessible object can be null, hence the test. Selection is otherwise shown by colour and
  // weight alone, so it is also written into the description.
  if (auto accessible = button->get_accessible()) {
    if (selected) accessible->set_description("selected");
  }
  auto* face = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  face->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  face->set_spacing(10);
  // The edge strip is packed for unselected items too and merely painted transparent. Its 2 px and
  // the spacing after it are always there, so the number and label do not shift when the selection
  // changes.
  auto* edge = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  edge->set_size_request(2, -1);
  face->pack_start(*edge, false, false);
  auto* number = Gtk::make_managed<Gtk::Label>();
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  face->pack_start(*number, false, false);
  face->pack_start(*label, true, true);
  // Both pointers stay null when nothing is pending, and the theme callback below tests badge
  // before it touches either. They must be set together.
  tessarel::DecoratedBox* badge = nullptr;
  Gtk::Label* badgeText = nullptr;
  if (pending > 0) {
    badge = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
    badge->set_name("cadix_rail_badge");
    badge->set_valign(Gtk::ALIGN_CENTER);
    badgeText = Gtk::make_managed<Gtk::Label>();
    badgeText->set_margin_start(6);
    badgeText->set_margin_end(6);
    badge->add(*badgeText);
    face->pack_start(*badge, false, false);
  }
  face->set_margin_end(8);
  // Everything is captured by value because the callback runs again after this function has
  // returned. The section's index and label are copied into the closure, so it holds no reference
  // to the section parameter.
  tessarel::followScreenTheme(*face, [=, index = section.indexLabel(),
                                      text = std::string(section.label)](const ThemeData& theme) {
    const auto& scheme = theme.colorScheme;
    const Color ink = selected ? scheme.onSurface : scheme.onSurface.withOpacity(0.7);
    // A dark theme gets the stronger tint, 0.18 of the primary colour against 0.10 in a light one.
    const double tint = theme.brightness == tessarel::Brightness::dark ? 0.18 : 0.10;
    face->setDecoration({.color = selected ? scheme.primary.withOpacity(tint) : tessarel::kTransparent});
    edge->setDecoration({.color = selected ? scheme.primary : tessarel::kTransparent});
    number->set_markup(monoSpan(index, ink, theme.textTheme.labelSmall.fontSize * 0.75));
    label->set_markup(tessarel::textSpan(
        text, {.color = ink, .points = theme.textTheme.bodyMedium.fontSize * 0.75, .weight = selected ? 600 : 400}));
    if (badge) {
      badge->setDecoration({.color = scheme.primary.withOpacity(0.12),
                            .border = cadixChipBorder(theme),
                            .radius = cadixChromeRadius(theme)});
      badgeText->set_markup(
          tessarel::textSpan(std::to_string(pending), {.color = scheme.primary, .points = 10, .weight = 700}));
    }
  });
  button->add(*face);
  // The handler is moved into the signal connection, so it lives as long as the button does and
  // tap must not be used after this line.
  button->signal_clicked().connect(std::move(tap));
  return button;
}

// A page link with an icon, a label and no badge. The key becomes the widget name and the text
// doubles as the accessible name. Whether it is selected is fixed at construction; a change of
// selection needs a new button.
Gtk::Button* utilityItem(const std::string& key, const std::string& icon, const std::string& text, bool selected,
                         std::function<void()> tap) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(key);
  button->set_relief(Gtk::RELIEF_NONE);
  tessarel::nameControl(*button, text);
  auto* face = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  face->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  face->set_spacing(10);
  face->pack_start(*tessarel::makeMaterialIcon(icon, 18), false, false);
  auto* label = Gtk::make_managed<Gtk::Label>();
  face->pack_start(*label, false, false);
  tessarel::followScreenTheme(*face, [face, label, text, selected](const ThemeData& theme) {
    face->setDecoration({.color = selected ? theme.colorScheme.surfaceContainerHigh : tessarel::kTransparent});
    label->set_markup(tessarel::textSpan(
        text, {.color = selected ? theme.colorScheme.onSurface : theme.colorScheme.onSurface.withOpacity(0.7)}));
  });
  button->add(*face);
  button->signal_clicked().connect(std::move(tap));
  return button;
}

// A 22 by 13 swatch of the drawing key.
class Swatch : public Gtk::DrawingArea {
 public:
  // The requested size matches the 22 by 13 coordinates hard-coded in on_draw, so the two have to
  // change together. Centring keeps a taller row from stretching the swatch vertically.
  explicit Swatch(SwatchKind kind) : kind_(kind) {
    set_size_request(22, 13);
    set_valign(Gtk::ALIGN_CENTER);
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    // The theme is read at each draw and not stored, so a redraw is enough to pick up new colours.
    const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
    const auto& scheme = theme.colorScheme;
    const auto fill = [&cr](Color color) { tessarel::setColorSource(cr, color); };
    // The outline is laid down once, before the switch, and each case consumes it. In cairo fill
    // clears the path, while fill_preserve keeps it for the stroke that follows; with a plain fill
    // there, the border would vanish.
    tessarel::roundedRectanglePath(cr, {0, 0, 22, 13}, tessarel::AppShape::xsBorder);
    switch (kind_) {
      case SwatchKind::proposed:
        fill(Color{0xFF3B82F6}.withOpacity(0.16));
        cr->fill();
        break;
      case SwatchKind::set:
        fill(scheme.surfaceContainerHigh);
        cr->fill_preserve();
        fill(scheme.onSurface);
        cr->set_line_width(1.5);
        cr->stroke();
        break;
      case SwatchKind::overridden: {
        fill(scheme.primary.withOpacity(0.14));
        cr->fill();
        fill(scheme.primary);
        cr->set_line_width(1);
        // Adds slanted lines, each rising 13 to the right over the full height. Starting at -13
        // covers the top left corner: x takes -13, -8, -3, 2, 7, 12 and 17, which makes seven
        // lines, the first from (-13, 13) to (0, 0) and the last from (17, 13) to (30, 0). All are
        // gathered in one path and stroked together.
        for (double x = -13; x < 22; x += 5) {
          cr->move_to(x, 13);
          cr->line_to(x + 13, 0);
        }
        cr->stroke();
        // The stroke above has cleared the path, so this fill paints just the solid bar at the
        // left edge, still in the primary colour.
        cr->rectangle(0, 0, 2.8, 13);
        cr->fill();
        break;
      }
      case SwatchKind::contingency:
        fill(scheme.tertiary.withOpacity(0.16));
        cr->fill_preserve();
        fill(scheme.tertiary);
        cr->set_line_width(1.5);
        cr->stroke();
        break;
    }
    // Returning true tells GTK that drawing is done and stops further handlers of the draw signal.
    return true;
  }

 private:
  SwatchKind kind_;
};

// Stacks a divider, a caption and one line per row that the module's key defines; each line pairs
// a swatch with its description.
Gtk::Widget* drawingKey(CadixModule module) {
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  block->set_name("cadix_drawing_key");
  block->pack_start(*railDivider(), false, false);
  auto* caption = spacedCaption("cadix_drawing_key_title", "DRAWING KEY");
  caption->set_margin_start(16);
  caption->set_margin_top(8);
  block->pack_start(*caption, false, false);
  for (const DrawingKeyRow& row : drawingKeyRows(module)) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->set_name("cadix_drawing_key_row");
    line->set_margin_start(16);
    line->pack_start(*Gtk::make_managed<Swatch>(row.kind), false, false);
    // The row's label is copied into the closure, since the theme callback can run long after the
    // loop and its row reference are gone.
    line->pack_start(*styledLabel("cadix_drawing_key_label",
                                  [text = row.label](const ThemeData& theme) {
                                    return tessarel::textSpan(text,
                                                              {.color = theme.colorScheme.onSurfaceVariant,
                                                               .points = theme.textTheme.bodySmall.fontSize * 0.75});
                                  }),
                     false, false);
    block->pack_start(*line, false, false);
  }
  block->set_margin_bottom(12);
  return block;
}

// What the module's appearance preferences are, in a card over the rail's foot.
Gtk::Widget* appearancePopover(tessarel::platform::ProviderContainer& container) {
  auto* card = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  card->set_name("cadix_appearance_popover");
  card->set_size_request(344, -1);
  tessarel::followScreenTheme(*card, [card](const ThemeData& theme) {
    card->setDecoration({.color = theme.colorScheme.surfaceContainerHigh, .radius = tessarel::AppShape::mdBorder});
  });
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // A panel wider than the card scrolls inside it rather than widen it.
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
  // The scroller asks for the height of its content up to the 480 limit below and scrolls beyond
  // that: content 300 high gets 300, content 700 high gets 480. Without this line it would settle
  // for a small minimum height.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(480);
  card->pack_start(*scroller, true, true);
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  slot->set_margin_start(12);
  slot->set_margin_end(12);
  slot->set_margin_top(12);
  slot->set_margin_bottom(12);
  scroller->add(*slot);
  // The binding belongs to the slot, and each state it delivers replaces the slot's whole content.
  // The container is captured by reference and therefore has to outlive the popover.
  tessarel::platform::bindProvider(
      *slot, container, uIPreferencesControllerProvider,
      [slot, &container](const tessarel::platform::AsyncValue<tessarel::UIPreferencesBase>& state) {
        tessarel::discardChildren(*slot);
        // The error is shown only when there is no value to fall back on. A failed reload that
        // still carries earlier preferences goes on to the panel below.
        if (state.hasError() && !state.hasValue()) {
          slot->pack_start(*Gtk::make_managed<Gtk::Label>("Error: " + state.error()->message()), false, false);
        } else if (!state.value()) {
          slot->pack_start(*Gtk::make_managed<Gtk::Spinner>(), false, false);
        } else {
          // The notifiers are fetched once per rebuild and captured as raw pointers, so they are
          // valid only as long as the container keeps those notifiers.
          auto* preferences = &container.notifier(uIPreferencesControllerProvider);
          auto* theme = &container.notifier(themeControllerProvider);
          tessarel::AppearanceSettingsCallbacks callbacks{
              .onThemeModeChanged =
                  [preferences, theme, slot](tessarel::ThemeMode mode) {
                    // The theme mode goes to two controllers, the stored preferences and the theme
                    // itself, as separate pieces of work with no order between their completion.
                    // The other callbacks write to the preferences alone. Each piece is spawned in
                    // the slot's scope, which ties it to that widget.
                    tessarel::platform::spawn(tessarel::platform::widgetScope(*slot), preferences->setThemeMode(mode));
                    tessarel::platform::spawn(tessarel::platform::widgetScope(*slot), theme->setThemeMode(mode));
                  },
              .onAccentColorChanged =
                  [preferences, slot](Color color) {
                    tessarel::platform::spawn(tessarel::platform::widgetScope(*slot),
                                              preferences->setAccentColor(color));
                  },
              .onUseGradientChanged =
                  [preferences, slot](bool on) {
                    tessarel::platform::spawn(tessarel::platform::widgetScope(*slot), preferences->setUseGradient(on));
                  },
              .onGradientChanged =
                  [preferences, slot](const tessarel::GradientConfig& gradient) {
                    tessarel::platform::spawn(tessarel::platform::widgetScope(*slot),
                                              preferences->setGradient(gradient));
                  },
              .onAppStyleChanged =
                  [preferences, slot](tessarel::AppStyle style) {
                    tessarel::platform::spawn(tessarel::platform::widgetScope(*slot), preferences->setAppStyle(style));
                  }};
          // The panel receives the preferences and colour scheme as they are now; new preferences
          // reach it through the next rebuild, not through an update in place.
          slot->pack_start(
              *Gtk::make_managed<tessarel::AppearanceSettingsPanel>(
                  *state.value(), std::move(callbacks), tessarel::ThemeStyleProvider::currentTheme().colorScheme),
              false, false);
        }
        // Children added after the card was first shown start hidden in GTK 3, so every rebuild
        // has to show them again.
        slot->show_all();
      });
  card->show_all();
  // The card stands 8 above the rail's foot button; the anchored popover's own margins place the holder.
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  card->set_margin_bottom(8);
  holder->pack_start(*card, false, false);
  // A plain show is enough, because the card inside was already shown with all its children.
  holder->show();
  return holder;
}

Gtk::Button* footButton(const std::string& key, const std::string& icon, const std::string& tooltip) {
  Gtk::Button* button = tessarel::makeIconButton(*tessarel::makeMaterialIcon(icon, 18), tooltip);
  button->set_name(key);
  return button;
}

// The signed-in user, the module's appearance and pages, and the sign-out.
Gtk::Widget* accountFoot(tessarel::platform::ProviderContainer& container, const CadixConfig& config) {
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  block->set_name("cadix_account_foot");
  block->pack_start(*railDivider(), false, false);
  auto* tools = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  tools->set_margin_start(12);
  Gtk::Button* appearance = footButton("rail_appearance", "palette", "Appearance");
  // A new popover is built at each click, so nothing is kept between openings. Its work runs in
  // the button's scope.
  appearance->signal_clicked().connect([appearance, &container] {
    tessarel::platform::spawn(tessarel::platform::widgetScope(*appearance),
                              tessarel::showAnchoredPopover(*appearance, *appearancePopover(container)));
  });
  Gtk::Button* profile = footButton("rail_profile", "person", "Profile");
  profile->signal_clicked().connect([profile] {
    // The navigator and the config are looked up from the button at click time, not while
    // building, when the button has no parent yet. The settings button does the same.
    tessarel::platform::Navigator::of(*profile).go(CadixConfigScope::of(*profile).resolve("/profile"));
  });
  Gtk::Button* settings = footButton("rail_settings_shortcut", "settings", "Settings");
  settings->signal_clicked().connect([settings] {
    tessarel::platform::Navigator::of(*settings).go(CadixConfigScope::of(*settings).resolve("/settings"));
  });
  tools->pack_start(*appearance, false, false);
  tools->pack_start(*profile, false, false);
  tools->pack_start(*settings, false, false);
  block->pack_start(*tools, false, false);

  auto* who = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  who->set_margin_start(12);
  who->set_margin_end(8);
  who->set_margin_bottom(12);
  auto* avatar = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  avatar->set_name("cadix_account_avatar");
  avatar->set_size_request(28, 28);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  auto* initials = Gtk::make_managed<Gtk::Label>();
  initials->set_hexpand(true);
  avatar->pack_start(*initials, true, true);
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* name = Gtk::make_managed<Gtk::Label>();
  name->set_name("cadix_account_name");
  name->set_xalign(0);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  auto* email = Gtk::make_managed<Gtk::Label>();
  email->set_name("cadix_account_email");
  email->set_xalign(0);
  email->set_ellipsize(Pango::ELLIPSIZE_END);
  // Keeps the rail's later show_all from revealing this label. Its visibility is decided only by
  // the user binding below.
  email->set_no_show_all(true);
  lines->pack_start(*name, false, false);
  lines->pack_start(*email, false, false);
  who->pack_start(*avatar, false, false);
  who->pack_start(*lines, true, true);
  // Without a sign-out callback in the config no button is made. With one, the function is copied
  // into the handler, so the click does not depend on the config reference still being valid.
  if (config.signOut) {
    Gtk::Button* signOut = footButton("sign_out_button", "logout", "Sign out");
    signOut->signal_clicked().connect([signOut, &container, run = config.signOut] { run(*signOut, container); });
    who->pack_end(*signOut, false, false);
  }
  block->pack_start(*who, false, false);
  tessarel::platform::bindProvider(
      *who, container, tessarel::signedInUserStateProvider,
      [avatar, initials, name, email](const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>& state) {
        // The pointer is null both while no value has arrived and when the value is a null user,
        // so the code below treats "not loaded" and "nobody signed in" alike.
        const tessarel::User* user = state.value() ? state.value()->get() : nullptr;
        // The colours are read when the user state arrives and are set only then; this callback
        // does not follow the theme.
        const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
        avatar->setDecoration({.color = theme.colorScheme.secondaryContainer, .circle = true});
        initials->set_markup(tessarel::textSpan(
            accountFootInitials(user), {.color = theme.colorScheme.onSecondaryContainer, .points = 10, .weight = 700}));
        const std::string line = accountFootNameLine(user);
        name->set_text(line);
        // True when the name line says something other than the email, so that the email is not
        // printed twice. If the line is the email itself, the second line is hidden.
        const bool named = user && line != user->email.value_or("");
        email->set_markup(tessarel::textSpan(
            named ? user->email.value_or("") : "",
            {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.bodySmall.fontSize * 0.75}));
        // The second test matters for a user without an email: a line such as "Sam" differs from
        // the empty fallback, so named is true, yet there is nothing to show.
        email->set_visible(named && user->email);
      });
  return block;
}

}  // namespace

// Returns counts by section id only for a settled, available value. While loading or after an
// error it returns an empty map even if an older value is present, so badges disappear instead of
// showing a stale number. Callers read a missing id as 0.
std::map<std::string, std::int64_t> railPendingCounts(tessarel::platform::ProviderContainer& container) {
  const auto& state = container.read(cadixAwaitingProvider);
  if (!state.value() || state.isLoading() || state.hasError() || state.value()->unavailable) return {};
  return state.value()->bySection;
}

// Scope and config are moved into the members, so the body must use scope_ and config_; the config
// parameter is null by then. The container is held by reference and must outlive the rail.
CadixRail::CadixRail(tessarel::platform::ProviderContainer& container, CadixScope scope,
                     std::shared_ptr<const CadixConfig> config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), scope_(std::move(scope)), config_(std::move(config)) {
  set_name("cadix_rail");
  set_size_request(kWidth, -1);
  set_hexpand(false);
  set_halign(Gtk::ALIGN_START);
  get_style_context()->add_class("background");
  auto* header = spacedCaption("cadix_rail_header", railHeader(scope_.module));
  header->set_margin_start(16);
  header->set_margin_top(16);
  header->set_margin_bottom(8);
  pack_start(*header, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("cadix_rail_items");
  // Sections scroll vertically and never sideways. The bar is always present and, with overlay
  // scrolling off, takes up its own width, so the items do not change width as the list grows.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_ALWAYS);
  scroller->set_overlay_scrolling(false);
  items_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  scroller->add(*items_);
  // This is the one child that expands, so it takes the spare height and pushes the drawing key
  // and the account foot to the bottom.
  pack_start(*scroller, true, true);
  pack_start(*drawingKey(scope_.module), false, false);
  if (!config_->embedded) pack_start(*accountFoot(container_, *config_), false, false);
  show_all();
  // Comes last because fillItems uses items_, scope_ and config_. It is the only place that calls
  // fillItems, so the item list depends entirely on this binding; attaching it to items_, a child
  // of the rail, ties it to the widget that the callback fills.
  tessarel::platform::bindProvider(*items_, container_, cadixAwaitingProvider,
                                   [this](const tessarel::platform::AsyncValue<AwaitingCounts>&) { fillItems(); });
}

// Reports the same minimum and natural width whatever the children ask for. A size request alone
// sets only a lower bound, so a long label could still widen the rail; this way it is cut with an
// ellipsis.
void CadixRail::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = kWidth;
  natural = kWidth;
}

// GTK may ask for the width at a given height instead, and this override keeps that answer equal
// to the other one.
void CadixRail::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

// Rebuilds every item, so selection and counts are worked out afresh from the current path and the
// latest counts.
void CadixRail::fillItems() {
  tessarel::discardChildren(*items_);
  const std::map<std::string, std::int64_t> counts = railPendingCounts(container_);
  const std::string path = currentPath(*this).empty() ? "" : currentPath(*this);
  // The selection is derived from the path together with the scope and may be empty. Comparing an
  // empty optional with a section id yields false, so in that case no item is marked.
  const std::optional<std::string> selected = railSelectedSection(path, scope_);
  for (const CadixSection& section : sectionsOf(scope_.module)) {
    const auto count = counts.find(std::string(section.id));
    // The click handler needs its own copy of the section, because the loop variable is a
    // reference that ends with the iteration.
    CadixSection target = section;
    Gtk::Button* item =
        navItem(section, selected == section.id, count == counts.end() ? 0 : count->second, [this, target] {
          // The project id of the scope goes along, so moving between sections stays within the
          // same project.
          cadixGo(*this, scope_.module, CadixGoOptions{.section = target, .projectId = scope_.projectId});
        });
    items_->pack_start(*item, false, false);
  }
  if (!config_->embedded) {
    items_->pack_start(*railDivider(), false, false);
    // Makes a click handler for a page. It keeps the bare character pointer, which holds only
    // because the callers pass string literals; a temporary string's c_str() would dangle by the
    // time of the click. The config resolves the page at click time.
    const auto go = [this](const char* page) {
      return [this, page] { tessarel::platform::Navigator::of(*this).go(config_->resolve(page)); };
    };
    items_->pack_start(*utilityItem("rail_files", "folder", "Files", railPathStartsWith(path, "/files"), go("/files")),
                       false, false);
    // The link is labelled Contacts, but its route and its selection test both use "/crm", and the
    // two have to stay in step.
    items_->pack_start(
        *utilityItem("rail_contacts", "contacts", "Contacts", railPathStartsWith(path, "/crm"), go("/crm")), false,
        false);
    items_->pack_start(*railDivider(), false, false);
    items_->pack_start(
        *utilityItem("rail_settings", "tune", "Settings", railPathStartsWith(path, "/settings"), go("/settings")),
        false, false);
  }
  items_->show_all();
}

CadixRailStrip::CadixRailStrip(tessarel::platform::ProviderContainer& container, CadixScope scope,
                               std::shared_ptr<const CadixConfig> config)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      container_(container),
      scope_(std::move(scope)),
      config_(std::move(config)) {
  set_name("cadix_rail_strip");
  // Fixes only the minimum height at 44; the width is left to the parent, and the items scroll
  // sideways when they do not fit.
  set_size_request(-1, 44);
  get_style_context()->add_class("background");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  items_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  scroller->add(*items_);
  pack_start(*scroller, true, true);
  // The strip has no room for the page links, so they go into a menu, which an embedded module
  // does without, as the rail does with its links and account foot.
  if (!config_->embedded) {
    auto* more = Gtk::make_managed<Gtk::MenuButton>();
    more->set_name("rail_overflow");
    tessarel::nameIconControl(*more, "More");
    more->add(*tessarel::makeMaterialIcon("more_horiz", 20));
    auto* menu = Gtk::make_managed<Gtk::Menu>();
    for (const auto& [text, page] : std::vector<std::pair<std::string, std::string>>{
             {"Files", "/files"}, {"Contacts", "/crm"}, {"Settings", "/settings"}, {"Profile", "/profile"}}) {
      auto* entry = Gtk::make_managed<Gtk::MenuItem>(text);
      // The page is captured by copy, because the list of pairs is a temporary that is destroyed
      // when the loop ends, long before an entry is activated.
      entry->signal_activate().connect(
          [this, page] { tessarel::platform::Navigator::of(*this).go(config_->resolve(page)); });
      menu->append(*entry);
    }
    // The menu is a popup and not a child in the strip's widget tree, so the show_all on the strip
    // would not reach its entries.
    menu->show_all();
    more->set_popup(*menu);
    pack_end(*more, false, false);
  }
  show_all();
  tessarel::platform::bindProvider(*items_, container_, cadixAwaitingProvider,
                                   [this](const tessarel::platform::AsyncValue<AwaitingCounts>&) { fillItems(); });
}

// Rebuilds the strip's buttons at each notification of the awaiting counts, following the same
// rule as the rail: a missing count is 0.
void CadixRailStrip::fillItems() {
  tessarel::discardChildren(*items_);
  const std::map<std::string, std::int64_t> counts = railPendingCounts(container_);
  for (const CadixSection& section : sectionsOf(scope_.module)) {
    const auto found = counts.find(std::string(section.id));
    const std::int64_t count = found == counts.end() ? 0 : found->second;
    // Selection comes from the scope's own section and not from the navigator's path, as in the
    // rail, so it stays the same for the life of the strip unless scope_ changes.
    const bool selected = section.id == scope_.section.id;
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("cadix_strip_item_" + std::string(section.id));
    button->set_relief(Gtk::RELIEF_NONE);
    tessarel::nameControl(*button, railItemAccessibleName(section.label, count));
    auto* face = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
    face->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    face->set_spacing(6);
    auto* label = Gtk::make_managed<Gtk::Label>();
    auto* number = Gtk::make_managed<Gtk::Label>();
    face->pack_start(*label, false, false);
    // The number is packed only for a positive count, so a section with nothing pending shows its
    // label alone, with no "0" beside it.
    if (count > 0) face->pack_start(*number, false, false);
    // The closure copies the label text, the count and the widget pointers, so a later theme
    // callback can repaint the button without the section or the counts map.
    tessarel::followScreenTheme(*face, [face, label, number, selected, count,
                                        text = std::string(section.label)](const ThemeData& theme) {
      const auto& scheme = theme.colorScheme;
      face->setDecoration({.color = tessarel::kTransparent});
      label->set_markup(tessarel::textSpan(
          text,
          {.color = selected ? scheme.onSurface : scheme.onSurface.withOpacity(0.7), .weight = selected ? 600 : 400}));
      number->set_markup(monoSpan(std::to_string(count), scheme.primary, theme.textTheme.labelSmall.fontSize * 0.75));
      if (selected) face->set_name("cadix_strip_item_selected");
    });
    button->add(*face);
    CadixSection target = section;
    button->signal_clicked().connect([this, target] {
      cadixGo(*this, scope_.module, CadixGoOptions{.section = target, .projectId = scope_.projectId});
    });
    items_->pack_start(*button, false, false);
  }
  // The new buttons start hidden, and the constructor's show_all ran before they existed, so they
  // are shown here.
  items_->show_all();
}

}  // namespace cadix
