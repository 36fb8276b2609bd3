/*
 * Builds two top bars from the same switch, picker and counters. The stand-alone bar is put
 * together in its constructor from the scope it is given, and passes its controls no location of
 * their own. The embedded bar stays empty until it is first mapped, because the scope it shows
 * comes from the router. Texts and colours that depend on the theme are filled in by callbacks, so
 * labels and boxes start out blank.
 */
#include "hub/app/cadix_bar.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/app/cadix_chrome_rules.h"
#include "hub/app/cadix_module_controls.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "platform/router/location.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::ThemeData;

Gtk::Widget* brand() {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_name("cadix_brand");
  // The markup carries theme colours, so the whole text is written again whenever the callback
  // runs.
  tessarel::followScreenTheme(*label, [label](const ThemeData& theme) {
    label->set_markup(
        tessarel::textSpan("Tessarel", {.color = theme.colorScheme.onSurface, .points = 14, .weight = 700}) + " " +
        tessarel::textSpan("Cadix", {.color = theme.colorScheme.primary, .points = 14, .weight = 600}));
  });
  return label;
}

Gtk::Widget* modeTag() {
  auto* tag = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  tag->set_name("cadix_mode_tag");
  tag->set_valign(Gtk::ALIGN_CENTER);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_margin_start(10);
  text->set_margin_end(10);
  text->set_margin_top(4);
  text->set_margin_bottom(4);
  tag->add(*text);
  tessarel::followScreenTheme(*tag, [tag, text](const ThemeData& theme) {
    tag->setDecoration({.color = theme.colorScheme.primary.withOpacity(0.10),
                        .border = cadixChipBorder(theme),
                        .radius = cadixChromeRadius(theme)});
    text->set_markup(tessarel::textSpan("Finance", {.color = theme.colorScheme.primary, .weight = 600}));
  });
  return tag;
}

Gtk::Widget* who(tessarel::platform::ProviderContainer& container) {
  auto* avatar = Gtk::make_managed<tessarel::DecoratedBox>(BoxDecoration{});
  avatar->set_name("cadix_who");
  avatar->set_size_request(30, 30);
  avatar->set_valign(Gtk::ALIGN_CENTER);
  auto* initials = Gtk::make_managed<Gtk::Label>();
  initials->set_name("cadix_who_initials");
  initials->set_hexpand(true);
  avatar->pack_start(*initials, true, true);
  tessarel::platform::bindProvider(
      *avatar, container, tessarel::signedInUserStateProvider,
      [avatar, initials](const tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>& state) {
        // Null has two sources: a state without a value and a value that is an empty pointer.
        // barWhoInitials answers a dash for both.
        const tessarel::User* user = state.value() ? state.value()->get() : nullptr;
        const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
        avatar->setDecoration({.color = theme.colorScheme.secondaryContainer, .circle = true});
        initials->set_markup(tessarel::textSpan(
            barWhoInitials(user), {.color = theme.colorScheme.onSecondaryContainer, .points = 10, .weight = 700}));
      });
  return avatar;
}

}  // namespace

CadixBar::CadixBar(tessarel::platform::ProviderContainer& container, const CadixScope& scope)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 12) {
  set_name("cadix_bar");
  // The size request is a minimum: the width is left to the content, and the bar can grow past 56
  // when the group wraps.
  set_size_request(-1, 56);
  get_style_context()->add_class("background");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_margin_start(16);
  row->set_margin_end(16);
  // The group wraps onto a second line rather than hold a narrow window wide.
  auto* group = Gtk::make_managed<Gtk::FlowBox>();
  group->set_name("cadix_bar_group");
  group->set_selection_mode(Gtk::SELECTION_NONE);
  group->set_min_children_per_line(1);
  // Exactly three children are added below, so a wide bar holds them on one line, while the
  // minimum of one lets a narrow bar stack them.
  group->set_max_children_per_line(3);
  group->set_column_spacing(12);
  group->set_row_spacing(4);
  group->set_valign(Gtk::ALIGN_CENTER);
  group->add(*brand());
  group->add(*Gtk::make_managed<CadixModuleSwitch>(container, scope.module, std::nullopt, false, false));
  // Only the project module has a project to pick; otherwise the tag takes the third place.
  if (scope.module == CadixModule::project) {
    group->add(*Gtk::make_managed<CadixProjectPicker>(container, scope, std::nullopt, false));
  } else {
    group->add(*modeTag());
  }
  row->pack_start(*group, true, true);
  // pack_end fills from the right edge inwards: the avatar is outermost, then the awaiting
  // counter, then the override counter. Swapping these calls swaps them on screen.
  row->pack_end(*who(container), false, false);
  row->pack_end(*Gtk::make_managed<CadixAwaitingCounter>(container), false, false);
  row->pack_end(*Gtk::make_managed<CadixOverrideCounter>(container, std::nullopt), false, false);
  pack_start(*row, true, true);
  // Both counters set no-show-all on themselves, so this call does not reveal one that has nothing
  // to count.
  show_all();
}

// Only stores its arguments; the controls come from build(). The container is held by reference
// and must outlive the bar.
CadixEmbeddedMenuBar::CadixEmbeddedMenuBar(tessarel::platform::ProviderContainer& container, std::string path,
                                           bool compact, bool mobile)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      container_(container),
      path_(std::move(path)),
      compact_(compact),
      mobile_(mobile) {
  set_name("cadix_embedded_menu_bar");
  set_valign(Gtk::ALIGN_CENTER);
}

void CadixEmbeddedMenuBar::on_map() {
  Gtk::Box::on_map();
  // The router's location is known once the bar is in the window.
  if (!built_) build();
}

void CadixEmbeddedMenuBar::build() {
  built_ = true;
  // While the router shows the bar's path the controls act from its location as it is when tapped (a panel opened
  // since changes only the query, which rebuilds no bar); else from the path alone.
  const std::string routed = tessarel::platform::Navigator::of(*this).location();
  std::optional<std::string> actsFrom;
  // An empty actsFrom tells the controls to ask the router when they are used. For a bar path
  // "/cadix/a", a router at "/cadix/a?x=1" leaves it empty and the query takes part; a router at
  // "/files" sets it to "/cadix/a".
  if (tessarel::platform::Location::parse(routed).path != path_) actsFrom = path_;
  // This value only decides what is built now; the controls are given actsFrom, not this snapshot,
  // so they can see later query changes.
  const std::string location = actsFrom.value_or(routed);
  auto config = std::make_shared<const CadixConfig>(CadixConfig{.basePath = "/cadix", .embedded = true});
  auto* scope = Gtk::make_managed<CadixConfigScope>(config);
  auto* controls = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  controls->set_name("cadix_embedded_menubar_controls");
  const CadixScope at = CadixScope::fromUri(location);
  controls->pack_start(*Gtk::make_managed<CadixModuleSwitch>(container_, at.module, actsFrom, compact_, mobile_), false,
                       false);
  if (at.module == CadixModule::project) {
    auto* picker = Gtk::make_managed<CadixProjectPicker>(container_, at, actsFrom, compact_);
    picker->set_margin_start(8);
    controls->pack_start(*picker, false, false);
  }
  if (!compact_) {
    auto* overrides = Gtk::make_managed<CadixOverrideCounter>(container_, actsFrom);
    overrides->set_margin_start(8);
    controls->pack_start(*overrides, false, false);
    auto* awaiting = Gtk::make_managed<CadixAwaitingCounter>(container_);
    awaiting->set_margin_start(8);
    controls->pack_start(*awaiting, false, false);
  }
  scope->pack_start(*controls, false, false);
  pack_start(*scope, false, false);
  show_all();
}

}  // namespace cadix
