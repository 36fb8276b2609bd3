/*
 * Lays out the destinations in a scrolling list above a footer and derives the look of both from
 * the current width and the icons-only flag. A preference change arrives through the bound
 * provider and goes to setIconsOnly, which either sets the width at once or starts the animation.
 * Both ways end in applyWidth, which shows or hides the labels and has the footer rebuilt when its
 * shape changes. The toggle does not touch the layout: it writes the preference, and the change
 * comes back through the provider.
 */
#include "app/widgets/navigation/navigation_sidebar.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <cmath>

#include "app/core/package_info.h"
#include "app/widgets/navigation/global_nav_item.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/ui_preferences_controller.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr double kEntryInsets = 16;        // the list's inset, left and right
constexpr double kLabelMinWidth = 102;     // an entry shows its label from this width
// Compared with the full width, while the label and version limits are compared with the width
// less kEntryInsets. While expanding, labels therefore appear at 118, the long version text at 126
// and the footer row at 184.
constexpr double kWideFooterWidth = 184;   // the footer lays its actions out in a row from this width
constexpr double kVersionTextWidth = 110;  // the version reads "Version ..." from this width

double easeInOut(double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }

// A state that carries no value yields the default preferences, so the caller can always lay out
// something.
AppUIPreferences preferencesOf(const platform::AsyncValue<AppUIPreferences>& value) {
  return value.value() ? *value.value() : AppUIPreferences{};
}

}  // namespace

NavigationSidebar::NavigationSidebar(platform::ProviderContainer& container, std::string location,
                                     NavigationChromeParts parts)
    : ChromeGradientSurface(AppUIPreferences{}.getActiveGradient()),
      container_(container),
      location_(std::move(location)),
      parts_(std::move(parts)),
      widthAnimation_(*this, kWidthAnimation, [this](double t) { applyWidth(from_ + (to_ - from_) * easeInOut(t)); }) {
  set_name("navigation_sidebar");
  set_hexpand(false);
  get_style_context()->add_class("chrome-foreground");

  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_vexpand(true);
  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  setWidgetMargin(*list, EdgeInsets::symmetric(8, 12));
  for (const GlobalNavItem& item : globalNavigationItems()) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name("navigation_sidebar_item_" + item.route);
    nameControl(*button, item.label);
    button->get_style_context()->add_class("nav-item");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    content->property_margin() = 12;
    content->pack_start(*makeMaterialIcon(item.icon, 20), false, false);
    auto* label = Gtk::make_managed<Gtk::Label>(item.label);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_xalign(0);
    content->pack_start(*label, true, true);
    button->add(*content);
    const std::string route = item.route;
    button->signal_clicked().connect([button, route] { platform::Navigator::of(*button).go(route); });
    list->pack_start(*button, false, false);
    // The pointers are kept for later restyling; they hold because the list is filled only here
    // and its buttons are not removed afterwards.
    entries_.push_back({item, button, content, label});
  }
  scroller->add(*list);
  pack_start(*scroller, true, true);
  auto* divider = Gtk::make_managed<Gtk::Box>();
  divider->get_style_context()->add_class("chrome-divider");
  divider->set_size_request(-1, 1);
  pack_start(*divider, false, false);
  footer_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  pack_start(*footer_, false, false);
  // The argument is a copy, so moving it back into location_ loses nothing; the call gives the new
  // buttons their active mark.
  setLocation(location_);

  platform::bindProvider(*this, container_, uIPreferencesControllerProvider,
                         [this](const platform::AsyncValue<AppUIPreferences>& next) {
                           const AppUIPreferences preferences = preferencesOf(next);
                           setGradient(preferences.getActiveGradient());
                           // The stored state opens without animation; only later changes animate.
                           const bool animate = known_;
                           // Set after `animate` has been read, so the first real value still
                           // jumps into place; a state without a value does not count as the
                           // first.
                           if (next.value()) known_ = true;
                           setIconsOnly(preferences.showSidebarIconsOnly, animate);
                         });
  applyWidth(width_);
  show_all();
  // show_all() also shows the labels that the first call may have hidden, so the width is applied
  // once more.
  applyWidth(width_);
}

void NavigationSidebar::setLocation(std::string location) {
  location_ = std::move(location);
  for (const Entry& entry : entries_) {
    auto style = entry.button->get_style_context();
    if (isNavItemActive(entry.item, location_)) {
      style->add_class("active");
    } else {
      style->remove_class("active");
    }
  }
}

// The flag changes at once and the width follows. On collapsing, labels vanish while the sidebar
// is still wide; on expanding, they wait until the width has room for them. A call with an
// unchanged flag, as after a change to another preference, goes straight to the target width and
// ends a running animation.
void NavigationSidebar::setIconsOnly(bool iconsOnly, bool animate) {
  const double target = iconsOnly ? kCollapsedWidth : kExpandedWidth;
  const bool changed = iconsOnly != iconsOnly_;
  iconsOnly_ = iconsOnly;
  for (const Entry& entry : entries_) {
    entry.button->set_tooltip_text(iconsOnly_ ? entry.item.label : "");
    entry.button->set_has_tooltip(iconsOnly_);
  }
  if (!animate || !changed) {
    widthAnimation_.stop();
    from_ = to_ = target;
    applyWidth(target);
    return;
  }
  // Starting from the current width keeps a reversal smooth: a collapse requested at 150 on the
  // way out runs from 150 to 64.
  from_ = width_;
  to_ = target;
  widthAnimation_.start();
  // Shows the new flag right away at the old width, without waiting for the first frame.
  applyWidth(width_);
}

void NavigationSidebar::applyWidth(double width) {
  width_ = width;
  set_size_request(static_cast<int>(std::lround(width)), -1);
  const double inner = width - kEntryInsets;
  const bool labels = !iconsOnly_ && inner >= kLabelMinWidth;
  for (const Entry& entry : entries_) {
    entry.label->set_visible(labels);
    entry.content->set_halign(labels ? Gtk::ALIGN_FILL : Gtk::ALIGN_CENTER);
  }
  const bool wide = !iconsOnly_ && width >= kWideFooterWidth;
  // This runs on every animation frame, so the footer is rebuilt only when its shape differs. An
  // expansion goes from (false, true) to (false, false) and, at 184, to (true, false). The empty
  // optional equals no pair, which makes the first call build it.
  if (footerShape_ != std::make_pair(wide, iconsOnly_)) buildFooter(wide);
  if (version_) {
    const std::string version = PackageInfo::version();
    version_->set_markup(
        textSpan(inner >= kVersionTextWidth ? "Version " + version : "v" + version, {.namedSize = "smaller"}));
  }
}

void NavigationSidebar::buildFooter(bool wide) {
  footerShape_ = std::make_pair(wide, iconsOnly_);
  discardChildren(*footer_);
  // The old label was among the discarded children. The new one gets its text from applyWidth,
  // right after this method returns, and the pointer stays null when there is no version.
  version_ = nullptr;
  const std::string version = PackageInfo::version();
  if (!version.empty()) {
    version_ = Gtk::make_managed<Gtk::Label>();
    version_->set_name("navigation_sidebar_version");
    version_->set_tooltip_text("Version " + version);
    version_->set_ellipsize(Pango::ELLIPSIZE_END);
    version_->get_style_context()->add_class("chrome-muted");
    version_->set_margin_start(8);
    version_->set_margin_end(8);
    version_->set_margin_top(4);
    footer_->pack_start(*version_, false, false);
  }
  auto* actions = Gtk::make_managed<Gtk::Box>(wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL, 4);
  setWidgetMargin(*actions, EdgeInsets::symmetric(8, 4));
  if (parts_.utilityActions) {
    if (Gtk::Widget* utilities =
            parts_.utilityActions(wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL)) {
      utilities->set_halign(wide ? Gtk::ALIGN_START : Gtk::ALIGN_CENTER);
      actions->pack_start(*utilities, false, false);
    }
  }
  auto* toggle = Gtk::make_managed<Gtk::Button>();
  toggle->set_name("navigation_sidebar_toggle");
  toggle->get_style_context()->add_class("chrome-button");
  toggle->set_size_request(32, 32);
  toggle->add(*makeMaterialIcon(iconsOnly_ ? "chevron_right" : "chevron_left", 18));
  nameIconControl(*toggle, iconsOnly_ ? "Expand sidebar" : "Collapse sidebar");
  toggle->set_halign(Gtk::ALIGN_CENTER);
  toggle->signal_clicked().connect([this] {
    platform::spawn(platform::widgetScope(*this),
                    container_.notifier(uIPreferencesControllerProvider).setShowSidebarIconsOnly(!iconsOnly_));
  });
  // In a row the toggle sits at the far end, opposite the utility actions; in a column it comes
  // below them.
  if (wide) {
    actions->pack_end(*toggle, false, false);
  } else {
    actions->pack_start(*toggle, false, false);
  }
  footer_->pack_start(*actions, false, false);
  if (parts_.accountMenu) {
    // The wide shape doubles as the request for the identity tile; the narrow ones take the avatar
    // alone.
    if (Gtk::Widget* account = parts_.accountMenu(wide)) footer_->pack_start(*account, false, false);
  }
  footer_->show_all();
}

}  // namespace tessarel
